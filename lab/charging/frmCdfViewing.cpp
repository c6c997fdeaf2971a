/*
 * Read-only dialog for five CDF amounts. The setters only store doubles. showEvent fills the text
 * boxes from them, formatted by Amount, so the values must be set before the window is shown.
 */
#include "lab/charging/frmCdfViewing.h"

#include "lab/shared/globals.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace lab {

frmCdfViewing& frmCdfViewing::instance() {
    return runWindow<frmCdfViewing>([] { return new frmCdfViewing(); });
}

frmCdfViewing::frmCdfViewing() {
    setObjectName(QStringLiteral("frmCdfViewing"));
    setWindowTitle(QStringLiteral("CDF"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("CDF Details"), this);
    header->setObjectName(QStringLiteral("lblHeader"));
    header->setStyleSheet(QStringLiteral("background: #000080; color: white; font: bold 12pt 'Arial'; padding: 6px"));
    root->addWidget(header);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    // Each box is read-only, right-aligned and added as a labelled row, so the order of the calls
    // below is the order on screen.
    auto box = [&](QLineEdit*& edit, const char* name, const char* caption) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        form->addRow(QString::fromLatin1(caption), edit);
    };
    box(txtHospBill, "txtHospBill", "Hospital Bill :");
    box(txtTotalCDF, "txtTotalCDF", "Total CDF :");
    box(txtPaidCDF, "txtPaidCDF", "Utilized CDF :");
    box(txtCDFBalance, "txtCDFBalance", "CDF Balance :");
    box(txtNetHospBill, "txtNetHospBill", "Net Hosp. Bill After CDF :");
    root->addLayout(form);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    // Close simply rejects the dialog; nothing is saved.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    root->addWidget(cmdClose, 0, Qt::AlignRight);
    resize(330, 232);
}

QString frmCdfViewing::Amount(double value) {
    QLocale regional;
    // Group separators are forced on even where the locale's default options leave them out. For
    // example, in a locale with commas, -1234.5 gives "(1,234.50)" and 1234.5 gives "1,234.50".
    regional.setNumberOptions(regional.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString digits = regional.toString(std::fabs(value), 'f', 2);
    return value < 0 ? QStringLiteral("(") + digits + u')' : digits;
}

void frmCdfViewing::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events from the window system, such as a restore, leave the boxes as they are. Only a
    // show the program asks for refills them, so an amount set while the window is open appears at
    // the next such show.
    if (event->spontaneous()) return;
    txtHospBill->setText(Amount(m_hospBill));
    txtTotalCDF->setText(Amount(m_totalCDF));
    txtPaidCDF->setText(Amount(m_paidCDF));
    txtCDFBalance->setText(Amount(m_cdfBalance));
    txtNetHospBill->setText(Amount(m_netHospBill));
}

}  // namespace lab
