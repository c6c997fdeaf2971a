/*
 * Pick list for the cash and regular patient look-ups, built on PatientPickList. The constructor
 * adds a name hint, a "current registration" check box and a walk-in button to the base window's
 * layouts. Form_Load applies the caption, check-box caption and first search text the caller set,
 * then fills the grid through ShowList. ShowList takes the procedure name from the caller's
 * command template and binds the check box state, the search-by position and the search text in
 * the order their placeholders stand. It then hands the open cursor to the base's showRows.
 * Ticking the check box and Enter in the search box both list again.
 */
#include "lab/patients/frmPatientList.h"
#include "platform/dialogs.h"

#include "lab/patients/frmRegisterOPD.h"
#include "lab/patients/patients.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace lab {

frmPatientList& frmPatientList::instance() {
    return runWindow<frmPatientList>([] { return new frmPatientList(); });
}

frmPatientList::frmPatientList()
    : PatientPickList(QStringLiteral("frmPatientList"), {QStringLiteral("Last Name"), QStringLiteral("Hospital #")}, 1) {
    auto* hint = new QHBoxLayout;
    lblHint = new QLabel(QStringLiteral("For easier searching, you can type Patient's LastName, FirstName, MiddleName.  Be "
                                        "sure that it is always separated by comma(,).  example:"),
                         fraSearch);
    lblHint->setWordWrap(true);
    auto* example = new QLabel(QStringLiteral("BALTOR REMIS, O"), fraSearch);
    example->setStyleSheet(QStringLiteral("QLabel { color: purple; font-weight: bold; }"));
    hint->addWidget(lblHint, 1);
    hint->addWidget(example);
    searchLayout->addLayout(hint);

    chkCurrent = new QCheckBox(QStringLiteral("Current Registration Only"), fraList);
    chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    // Starts ticked. When Form_Load hides the box for an empty caption, nothing unticks it, so
    // "#1" is then always "1".
    chkCurrent->setChecked(true);
    listLayout->addWidget(chkCurrent);
    connect(chkCurrent, &QCheckBox::clicked, this,
            platform::inSession([this] { chkCurrent_Click(); }));

    cmdAddWalkIn = new QPushButton(QStringLiteral("&Add Walk-In Patient"), this);
    cmdAddWalkIn->setObjectName(QStringLiteral("cmdAddWalkIn"));
    cmdAddWalkIn->setAutoDefault(false);
    buttonsLayout->insertWidget(0, cmdAddWalkIn);
    connect(cmdAddWalkIn, &QPushButton::clicked, this, platform::inSession([this] { cmdAddWalkIn_Click(); }));
}

void frmPatientList::setAddWalkInVisible(bool visible) { cmdAddWalkIn->setVisible(visible); }

void frmPatientList::Form_Load() {
    cmbSearch->setCurrentIndex(0);
    setWindowTitle(m_listCaption);
    setBanner(m_listCaption + QStringLiteral("    "));
    // The box's visibility follows the caption on every load, so one caller's caption does not
    // carry over to a caller that gives none.
    chkCurrent->setVisible(!m_currentCaption.isEmpty());
    if (!m_currentCaption.isEmpty()) chkCurrent->setText(m_currentCaption);
    // The search box starts with the caller's patient record text, and the grid is filled at once
    // with it trimmed.
    txtSearch->setText(m_patientRecord);
    ShowList(txtSearch->text().trimmed());
}

// Only a readable rendering of the command; ShowList binds values instead. Example:
// "Lab_SearchCashPatients '#1','#2','#3'" with "1", "0", "SMITH" gives "Lab_SearchCashPatients
// '1','0','SMITH'". The replacements run in order, so a "#2" or "#3" inside an earlier value would
// be replaced too.
QString frmPatientList::spPatientList(const QString& strCurrent, const QString& strType, const QString& strCriteria) const {
    QString s = m_patientQuery;
    s.replace(QStringLiteral("#1"), strCurrent);
    s.replace(QStringLiteral("#2"), strType);
    s.replace(QStringLiteral("#3"), strCriteria);
    return s;
}

void frmPatientList::ShowList(const QString& strSearch) {
    // The Restore guard puts the cursor back however the method ends, including when opening the
    // cursor throws.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // Index 0, 1 and 2 hold the values for "#1", "#2" and "#3"; the placeholder digit minus one
    // picks the value.
    const QString values[] = {chkCurrent->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                              QString::number(cmbSearch->currentIndex()), strSearch};
    // The procedure is the template's first word; its placeholders give the bound values' order.
    const QString procedure = m_patientQuery.section(QLatin1Char(' '), 0, 0);
    QVariantList params;
    static const QRegularExpression placeholder(QStringLiteral("#([123])"));
    // Each placeholder found adds one bound value, in template order. Example: "P '#3','#1'" binds
    // the search text first, then "1" or "0". A repeated placeholder binds its value twice.
    for (auto it = placeholder.globalMatch(m_patientQuery); it.hasNext();)
        params << values[it.next().captured(1).toInt() - 1];
    auto rows = patients::userConnection().openCallCursor(procedure, params);

    // Six widths: the first for a leading blank column with an empty heading, the rest for up to
    // five data columns.
    patients::RowsToShow shown{{200, 1000, 2000, 2000, 2000, 1500}, {QString()}, {}};
    // At most five of the cursor's fields are shown, fewer when it has fewer.
    const int fields = std::min(5, rows->fieldCount());
    for (int c = 0; c < fields; ++c) shown.headings << rows->fieldNames().at(c);
    showRows(shown, std::move(rows), [fields](const QVector<QVariant>& values) {
        QStringList row{QString()};
        // Each row starts with an empty cell under the blank heading. Null fields show as empty
        // text.
        for (int c = 0; c < fields; ++c) row << (values.value(c).isNull() ? QString() : values.value(c).toString());
        return row;
    });
}

void frmPatientList::searchEntered() { ShowList(txtSearch->text().trimmed()); }

void frmPatientList::chkCurrent_Click() { ShowList(txtSearch->text().trimmed()); }

// The registration window opens here; the list is refilled only when that window calls ShowList on
// closing.
void frmPatientList::cmdAddWalkIn_Click() { frmRegisterOPD::instance().Show(); }

}  // namespace lab
