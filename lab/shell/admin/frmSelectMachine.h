// "Select Machine": the instruments of a section; the one picked is kept in the workstation user's
// registry and named on the main window.
#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace lab {

class frmSelectMachine : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString wSectionID MEMBER wSectionID)
    Q_PROPERTY(bool OK READ isOK)
public:
    static frmSelectMachine& instance();

    QTableWidget* msfgSearch;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QString wSectionID;
    bool OK = false;
    bool isOK() const { return OK; }

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    frmSelectMachine();
    void FormatMachineGrid();
};

}  // namespace lab
