// "List of Charges": the charges picker of the credit memo window. By patient (mode "1") it lists
// the patient's charge slips and the items of the slip selected; in any other mode the items of one
// given slip. A double click or Enter on a slip chooses the slip alone, on an item the item; the
// caller reads the choice from the result properties after the modal show returns. Closing the
// window in any other way ("&Close", its title-bar button) is a cancel.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lab {

class frmListCharges : public QDialog {
    Q_OBJECT
public:
    static frmListCharges& instance();

    // In.
    QString IdNum;
    QString SearchID;
    QString SectionID;
    QString RefNum;
    // Out.
    bool Cancel = false;
    QString CSNumber;
    QString Code;
    QString Description;
    int Quantity = 0;
    double Amount = 0;
    QString RevenueID;

    void Form_Load();
    void grdCSList_Click();
    void grdCSList_Choose();
    void grdDetails_Click();
    void grdDetails_Choose();
    void cmdClose_Click();

    QLabel* lblHeader0 = nullptr;
    QGroupBox* fraSlips = nullptr;
    QLineEdit* txtInvSearch = nullptr;
    QTableWidget* grdCSList = nullptr;
    QGroupBox* fraDetails = nullptr;
    QTableWidget* grdDetails = nullptr;
    QLabel* lblPatientName = nullptr;
    QLabel* lblPreparedBy = nullptr;
    QLabel* lblTransDate = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmListCharges();
    void ListChargeSlips(const QString& idNum, const QString& sectionID);
    void ListChargeItems(const QString& chargeSlip);
    QString slipCell(int column) const;
};

}  // namespace lab
