// "CDF": the patient's CDF against the hospital bill, five amounts shown read-only. A caller sets
// the amounts it has, then shows the window modally; an amount not set shows as zero.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lab {

class frmCdfViewing : public QDialog {
    Q_OBJECT
public:
    static frmCdfViewing& instance();

    void setHospBill(double v) { m_hospBill = v; }
    void setTotalCDF(double v) { m_totalCDF = v; }
    void setPaidCDF(double v) { m_paidCDF = v; }
    void setCDFBalance(double v) { m_cdfBalance = v; }
    void setNetHospBill(double v) { m_netHospBill = v; }

    // Two decimals, grouped thousands, a negative amount in parentheses without its sign.
    static QString Amount(double value);

    QLineEdit* txtHospBill = nullptr;
    QLineEdit* txtTotalCDF = nullptr;
    QLineEdit* txtPaidCDF = nullptr;
    QLineEdit* txtCDFBalance = nullptr;
    QLineEdit* txtNetHospBill = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    frmCdfViewing();
    double m_hospBill = 0, m_totalCDF = 0, m_paidCDF = 0, m_cdfBalance = 0, m_netHospBill = 0;
};

}  // namespace lab
