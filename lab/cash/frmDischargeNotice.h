// "Discharge Notice": the wards' discharge notices for the laboratory, each marked cleared or not,
// from which the user hands one to the clearance window. The main window opens it modally with its
// notice poll switched off, and switches the poll on again when the list closes.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace lab {

class frmDischargeNotice : public QDialog {
    Q_OBJECT
    // What the main window reads after the list closes. The list hands the chosen notice to the
    // clearance window itself, so IdNum stays empty: the main window opens the clearance window a
    // second time only for a number it is given, never for an empty one.
    Q_PROPERTY(QString IdNum READ IdNum)
    Q_PROPERTY(bool Valid READ Valid)
public:
    static frmDischargeNotice& instance();

    QString IdNum() const { return m_idNum; }
    bool Valid() const { return m_valid; }

    // Reads the notices again; IdNum empty, Valid false.
    void LoadNotices();
    // "&Select" (also a double-click or Enter in the list).
    void cmdSelect_Click();
    // "&Close" (also Escape).
    void cmdClose_Click();

    // The status pictures of a notice, by key.
    static QIcon Picture(const QString& key);

    QTreeWidget* lvwRequest = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* imgClear = nullptr;
    QLabel* imgOpen = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmDischargeNotice();

    QString m_idNum;
    bool m_valid = false;
};

}  // namespace lab
