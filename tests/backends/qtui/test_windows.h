// Small windows whose class names the scripted dialogs key their handlers on.
#pragma once

#include <QDialog>
#include <QMainWindow>

class frmOuterTest : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
};

class frmInnerTest : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
};

class frmPlainTest : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;
};
