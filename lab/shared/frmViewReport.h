// A second report viewer window that nothing in the program opens: its viewer control never
// receives a report. Closing it asks "Are you sure you want to exit?" and it stays open on No.
#pragma once

#include <QMainWindow>

namespace lab {

class frmViewReport : public QMainWindow {
    Q_OBJECT
public:
    explicit frmViewReport(QWidget* parent = nullptr);

    void Form_Load() {}  // loads nothing into the viewer

    QWidget* CRViewer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace lab
