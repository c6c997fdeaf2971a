/*
 * Builds the antibiogram window and runs its report. The constructor only lays out the controls,
 * in twips. The first showing puts the server's date in both pickers and fills the specimen and
 * organism lists from the interpretation table. "&Ok" turns the dates, with their times of day,
 * plus the company, the address and the two typed texts into one launch that asks nothing more.
 * m_listsFilled stops later showings from reading again, and Form_Load clears it so that a newly
 * loaded window reads once more.
 */
#include "lab/reportlaunchers/frmAntiBiogram.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportfailure.h"
#include "lab/shared/reportout.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace lab {

using modGlobal::PlaceTwips;
using modGlobal::TwipsToPixels;

namespace {

// Interpretations of one kind: 2 the specimens, 4 the organisms.
constexpr const char* kInterpretations = "SELECT * from LABORATORY..tbLab_BuildInterpretations where criteria1 = ?";

// The kind is bound as text. An empty result returns before clear(), so the list keeps the items
// it already had. Otherwise every item is replaced by the rows' Interpretation values, in the
// order the query returns them.
void fillList(QComboBox* list, int kind) {
    platform::Recordset rs = db().query(QString::fromLatin1(kInterpretations), {QString::number(kind)});
    if (rs.eof()) return;
    list->clear();
    for (; !rs.eof(); rs.moveNext()) list->addItem(rs.text(QStringLiteral("Interpretation")));
}

// The C locale keeps the AM/PM marker and the digits the same whatever the user's locale is. For
// example, 5 December 2026 with 23:59 gives "12/05/2026 11:59 PM".
QString withTime(const QDate& date, const QTime& time) {
    return QLocale::c().toString(QDateTime(date, time), QStringLiteral("MM/dd/yyyy hh:mm AP"));
}

}  // namespace

frmAntiBiogram& frmAntiBiogram::instance() {
    return loadedInstance<frmAntiBiogram>([] { return new frmAntiBiogram(); });
}

frmAntiBiogram::frmAntiBiogram() {
    setObjectName(QStringLiteral("frmAntiBiogram"));
    setWindowTitle(QStringLiteral("Date Entry"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(5400), TwipsToPixels(3600));
    modGlobal::FillBackground(this, Qt::white);

    lblTitle = addTitleStrip(5400, false);
    lblTitle->setText(QStringLiteral("AntiBiogram Generation Report"));

    fraList = new QFrame(this);
    fraList->setObjectName(QStringLiteral("fraList"));
    fraList->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(fraList, 60, 480, 5280, 1020);
    addCaption(fraList, QStringLiteral("Specimen : "), 150, 1200);
    addCaption(fraList, QStringLiteral("Organism : "), 570, 1200);
    // The box is editable with NoInsert, so typed text becomes currentText() for the report but is
    // never added to the list.
    auto combo = [this](const QString& name, int top) {
        auto* c = new QComboBox(fraList);
        c->setObjectName(name);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        PlaceTwips(c, 1380, top, 3780, 315);
        return c;
    };
    cmbSpecimen = combo(QStringLiteral("cmbSpecimen"), 120);
    cmbOrganism = combo(QStringLiteral("cmbOrganism"), 540);

    fraDate = new QFrame(this);
    fraDate->setObjectName(QStringLiteral("fraDate"));
    fraDate->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(fraDate, 60, 1560, 5280, 900);
    addCaption(fraDate, QStringLiteral("Start Date"), 150, 1200);
    addCaption(fraDate, QStringLiteral("End Date"), 510, 1200);
    dtStart = addDatePicker(fraDate, QStringLiteral("dtStart"), 1380, 120);
    dtEnd = addDatePicker(fraDate, QStringLiteral("dtEnd"), 1380, 480);

    // The button's index goes to cmdDate_Click: 0 for Ok, 1 for Cancel.
    cmdDate = addOkCancel(2900, 2600, [this](int i) { cmdDate_Click(i); });
}

// Loading reads nothing: the dates and lists are filled when the window is first shown.
void frmAntiBiogram::Form_Load() { m_listsFilled = false; }

// The base class handles the event first. After a successful fill, later showings read nothing, so
// a window left open keeps the dates and texts the user set.
void frmAntiBiogram::showEvent(QShowEvent* event) {
    ReportParameterDialog::showEvent(event);
    if (m_listsFilled) return;
    platform::runInSession([this] {
        try {
            // If this throws, the message is shown and m_listsFilled stays false, because only a
            // complete FillLists sets it. The next showing then tries again.
            FillLists();
        } catch (...) {
            platform::msgBox(modGlobal::ReportFailureText(std::current_exception()), platform::MsgButtons::OK,
                             platform::MsgIcon::Exclamation);
        }
    });
}

void frmAntiBiogram::FillLists() {
    // The dates are set before the queries, so they already hold today even when a list query
    // fails.
    const QDate today = modGlobal::GetServerDate().date();
    dtStart->setDate(today);
    dtEnd->setDate(today);
    fillList(cmbSpecimen, 2);
    fillList(cmbOrganism, 4);
    m_listsFilled = true;
}

QString frmAntiBiogram::StartText() const { return withTime(dtStart->date(), QTime(0, 0)); }
QString frmAntiBiogram::EndText() const { return withTime(dtEnd->date(), QTime(23, 59)); }

void frmAntiBiogram::cmdDate_Click(int index) {
    if (index == 1) {
        done(QDialog::Rejected);
        return;
    }
    // When possibleDates refuses, nothing is launched and the window stays as it is.
    if (!possibleDates({dtStart, dtEnd})) return;
    const auto& g = G();
    modGlobal::ReportLaunch launch;
    launch.dialog = modGlobal::ReportDialog::None;
    launch.fileName = QStringLiteral("LabReport_Antibiogram.rpt");
    launch.database = QStringLiteral("Laboratory");
    // The typed specimen and organism are values of the report, bound as its parameters.
    const QVariantList params{StartText(), EndText(), g.gstrCompany, g.gstrAddress, cmbSpecimen->currentText(),
                              cmbOrganism->currentText()};
    launch.parameters = [params] { return params; };
    launch.caption = QStringLiteral("Laboratory Antibiogram Report");
    modGlobal::LaunchReport(launch);
}

}  // namespace lab
