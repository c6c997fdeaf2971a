/*
 * Fills the shared patient pick list with registered out-patient or ER visits. The constructor
 * adds two check boxes to the base's list frame and an ER legend to its button row. Form_Load, an
 * entered search and either check box all lead to LoadRegisteredOutpatients or LoadERPatients.
 * Both pass a cursor to list, which converts each row and marks ER rows with a warning icon.
 * Closing through cmdClose_Click clears gblnCashSearch before the base closes the window.
 */
#include "lab/patients/frmRegisteredOPD.h"
#include "platform/dialogs.h"

#include "lab/patients/clsOutpatientSearch.h"
#include "lab/patients/patients.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

frmRegisteredOPD& frmRegisteredOPD::instance() {
    return runWindow<frmRegisteredOPD>([] { return new frmRegisteredOPD(); });
}

frmRegisteredOPD::frmRegisteredOPD()
    : PatientPickList(QStringLiteral("frmRegisteredOPD"), {QStringLiteral("Last Name"), QStringLiteral("Admission #")}, 2) {
    setWindowTitle(QStringLiteral("Registered Outpatients"));
    setBanner(QStringLiteral("Registered Outpatients    "));
    chkCurrent = new QCheckBox(QStringLiteral("Current &Registration Only"), fraList);
    chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    chkCurrent->setChecked(true);
    chkER = new QCheckBox(QStringLiteral("&ER Patients Only"), fraList);
    chkER->setObjectName(QStringLiteral("chkER"));
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(chkCurrent);
    boxes->addWidget(chkER);
    boxes->addStretch(1);
    listLayout->addLayout(boxes);
    connect(chkCurrent, &QCheckBox::clicked, this,
            platform::inSession([this] { chkCurrent_Click(); }));
    connect(chkER, &QCheckBox::clicked, this,
            platform::inSession([this] { chkER_Click(); }));

    auto* legendPicture = new QLabel(this);
    legendPicture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    lblERLegend = new QLabel(QStringLiteral("ER Patients"), this);
    lblERLegend->setObjectName(QStringLiteral("lblERLegend"));
    buttonsLayout->insertWidget(0, legendPicture);
    buttonsLayout->insertWidget(1, lblERLegend);
}

void frmRegisteredOPD::Form_Load() {
    cmbSearch->setCurrentIndex(0);
    // The search starts from m_patientRecord's text, with the first search choice selected.
    txtSearch->setText(m_patientRecord);
    LoadRegisteredOutpatients();
}

QString frmRegisteredOPD::currentArgument() const {
    // "1" limits the query to current registrations and "0" includes earlier ones.
    return chkCurrent->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void frmRegisteredOPD::LoadRegisteredOutpatients() {
    // Arguments: the current-only flag, the search choice index (0 last name, 1 admission number)
    // and the trimmed search text.
    list(clsOutpatientSearch::spOutpatient(currentArgument(), QString::number(cmbSearch->currentIndex()),
                                           txtSearch->text().trimmed()));
}

void frmRegisteredOPD::LoadERPatients() {
    list(clsOutpatientSearch::spERpatient(currentArgument(), QString::number(cmbSearch->currentIndex()),
                                          txtSearch->text().trimmed()));
}

void frmRegisteredOPD::list(std::unique_ptr<platform::Cursor> rows) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor however list ends, including when showRows throws.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // Seven columns. Column 0 is blank and holds the ER picture; column 1 has width 0, so its
    // field stays hidden while its value still decides the picture.
    patients::RowsToShow shown{{500, 0, 1000, 2000, 2000, 2000, 1500},
                               {QString(), QString(), QStringLiteral("Adm #"), QStringLiteral("Last Name"),
                                QStringLiteral("First Name"), QStringLiteral("Middle Name"), QStringLiteral("Adm. Date")},
                               {}};
    // At most six fields are copied. A cursor with fewer fields simply gives shorter rows.
    const int fields = std::min(6, rows->fieldCount());
    showRows(
        shown, std::move(rows),
        [fields](const QVector<QVariant>& values) {
            // The leading empty cell shifts field c into column c+1.
            QStringList row{QString()};
            for (int c = 0; c < fields; ++c) row << (values.value(c).isNull() ? QString() : values.value(c).toString());
            // The admission date and time in the general date form the program shows everywhere.
            constexpr int admissionDate = 6;
            // Field 5 lands in column 6. Its text is replaced by the general date form only when
            // six fields were copied and the value reads as a valid date and time; otherwise the
            // plain text stays.
            const QDateTime admitted = values.value(admissionDate - 1).toDateTime();
            if (row.size() > admissionDate && admitted.isValid()) row[admissionDate] = vb::GeneralDate(admitted);
            return row;
        },
        [this](int r, const QStringList& cells) {
            // The ER picture beside each ER visit.
            if (cells.value(1) == QLatin1String("*"))
                grdTable->item(r, 0)->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        });
}

void frmRegisteredOPD::chkCurrent_Click() {
    // The ER box decides which procedure runs. Both check boxes reload through here, so each keeps
    // the other's setting.
    if (chkER->isChecked()) LoadERPatients();
    else LoadRegisteredOutpatients();
}

void frmRegisteredOPD::chkER_Click() { chkCurrent_Click(); }

void frmRegisteredOPD::cmdClose_Click() {
    // The cash-search flag is cleared before the base's close runs.
    G().gblnCashSearch = false;
    PatientPickList::cmdClose_Click();
}

}  // namespace lab
