// The section result logbooks, the laboratory logbook, the PhilHealth logbook and the electrolytes
// report. The section logbooks are entered through ShowResultLogbook, which settles the section
// (fixed for urinalysis, stool and blood gas; chosen in the code search for the other two) with the
// hourglass up until the launch has ended.
#include "lab/reportlaunchers/LauncherTable.h"

#include "lab/shared/globals.h"
#include "lab/shell/frmLABMain.h"
#include "platform/components.h"

#include <stdexcept>

namespace lab::reportlaunchers {

namespace {

// The section step of ShowResultLogbook for one kind: 1 blood gas, 2 stool, 3 normal values,
// 4 short form, 5 urinalysis. False when no section was chosen.
bool ShowResultLogbook(int kind) {
    // The hourglass goes up before any branch. A cancelled search, a refused step or a throw
    // therefore all leave it on until the row's `after` step unsets it.
    frmLABMain::instance().setCursor(Qt::WaitCursor);
    auto& g = G();
    // Kinds 1, 2 and 5 fix the section without a search. Blood gas and stool clear the section ID
    // and keep only a name, while urinalysis sets ID "B". Kinds 3 and 4 fall through to the code
    // search.
    switch (kind) {
    case 1:
        g.gstrSectionID.clear();
        g.gstrSectionName = QStringLiteral("CHEMISTRY");
        return true;
    case 2:
        g.gstrSectionID.clear();
        g.gstrSectionName = QStringLiteral("PARASITOLOGY");
        return true;
    case 5:
        g.gstrSectionID = QStringLiteral("B");
        g.gstrSectionName = QStringLiteral("URINALYSIS");
        return true;
    default: break;
    }
    // Without a code search object this throws instead of returning false, so the caller sees an
    // error rather than a cancel.
    if (!g.gobjCodeSearch) throw std::runtime_error("Object variable or With block variable not set");
    g.gobjCodeSearch->setSearchMode(true);
    // A cancelled search returns false and leaves the section ID and name as they were before the
    // call.
    if (!g.gobjCodeSearch->SearchListing(QString(), platform::CodeSearch::LabSection)) return false;
    const platform::Record& section = g.gobjCodeSearch->LABSectionRecord();
    // The picked record's ResultCode becomes the section ID and its LabSection becomes the name.
    // The parameter functions read both after the dialog has closed.
    g.gstrSectionID = section.text(QStringLiteral("ResultCode"));
    g.gstrSectionName = section.text(QStringLiteral("LabSection"));
    return true;
}

// Section logbooks keep the default date-range dialog. `before` settles the section and `after`
// takes the hourglass down again, so each logbook run is wrapped by both steps.
LauncherRow sectionLogbook(int kind, const QString& file, const QString& title, const QString& caption,
                           std::function<QVariantList()> parameters) {
    LauncherRow r;
    r.action = QStringLiteral("report:") + file;
    r.dialogTitle = title;
    r.file = file;
    r.database = QStringLiteral("Laboratory");
    r.parameters = std::move(parameters);
    r.caption = caption;
    r.before = [kind] { return ShowResultLogbook(kind); };
    r.after = [] {
        frmLABMain::instance().unsetCursor();
    };
    return r;
}

// This is used by the short-form and normal-values logbooks, whose section comes from the search.
// The section ID goes first, and the last value is the signed-in user's employee name, read at
// launch.
QVariantList chosenSectionFirst() {
    const auto& g = G();
    return {g.gstrSectionID, g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress,
            lab::currentUser().EmployeeName()};
}

// This is used by the urinalysis, stool and blood-gas logbooks. It passes company and address
// first, then the fixed section's ID and name, then the dates.
QVariantList fixedSection() {
    const auto& g = G();
    return {g.gstrCompany, g.gstrAddress, g.gstrSectionID, g.gstrSectionName, g.gstrStartDate, g.gstrEndDate};
}

// All three PhilHealth items open the same file, so the patient type is added after "|" to keep
// their actions distinct. For example, type 2 gives "report:Lab_PhilHealthLogbook.rpt|2".
LauncherRow philHealth(int patientType) {
    LauncherRow r;
    r.action = QStringLiteral("report:Lab_PhilHealthLogbook.rpt|%1").arg(patientType);
    r.dialogTitle = QStringLiteral("Laboratory Philhealth Logbook");
    r.file = QStringLiteral("Lab_PhilHealthLogbook.rpt");
    r.database = QStringLiteral("Laboratory");
    // The patient type goes to the report as a number.
    r.parameters = [patientType] {
        const auto& g = G();
        return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress,
                            QStringLiteral("Laboratory Philhealth Logbook"), patientType};
    };
    r.caption = QStringLiteral("Laboratory Philhealth Logbook");
    return r;
}

}  // namespace

QVector<LauncherRow> logbookRows() {
    QVector<LauncherRow> rows;
    rows << sectionLogbook(4, QStringLiteral("Logbook_ShortForm.RPT"), QStringLiteral("Logbook"),
                           QStringLiteral("Logbook Report"), chosenSectionFirst)
         << sectionLogbook(3, QStringLiteral("Logbook_NVExams.RPT"), QStringLiteral("NV Format Logbook"),
                           QStringLiteral("Logbook Normal Values Report"), chosenSectionFirst);
    LauncherRow urinalysis = sectionLogbook(5, QStringLiteral("LabLogbookUrinalysis.rpt"), QStringLiteral("Urinalysis Logbook"),
                                            QStringLiteral("Urinalysis Logbook"), fixedSection);
    // The Urinalysis2 sub-report gets the section ID and the two dates. For this row the ID is
    // always "B", as set by kind 5.
    urinalysis.subreports = {{QStringLiteral("Urinalysis2"), [] {
                                  const auto& g = G();
                                  return QVariantList{g.gstrSectionID, g.gstrStartDate, g.gstrEndDate};
                              }}};
    rows << urinalysis
         << sectionLogbook(2, QStringLiteral("LabLogbookStool.rpt"), QStringLiteral("Stool Logbook"),
                           QStringLiteral("Fecalysis Logbook"), fixedSection)
         << sectionLogbook(1, QStringLiteral("LabLogbookABG.rpt"), QStringLiteral("ABG Logbook"), QStringLiteral("ABG Logbook"),
                           fixedSection);

    // The general laboratory logbook has no `before` step. It picks no section and passes no
    // section values.
    LauncherRow lab;
    lab.action = QStringLiteral("report:LogbookReport.rpt");
    lab.dialogTitle = QStringLiteral("Laboratory Logbook Report");
    lab.file = QStringLiteral("LogbookReport.rpt");
    lab.database = QStringLiteral("Laboratory");
    lab.parameters = [] {
        const auto& g = G();
        return QVariantList{g.gstrCompany, g.gstrAddress, QStringLiteral("Laboratory Logbook Report"), g.gstrStartDate,
                            g.gstrEndDate};
    };
    lab.caption = QStringLiteral("Laboratory Logbook Report");
    // The rows go into the table in type order: 1, 2, 3.
    rows << lab << philHealth(1) << philHealth(2) << philHealth(3);

    // The electrolytes report is a plain date-range row. Its printed heading, passed last, differs
    // from its caption.
    LauncherRow electrolytes;
    electrolytes.action = QStringLiteral("report:Lab_Report_Electrolytes.rpt");
    electrolytes.dialogTitle = QStringLiteral("ELECTROLYTES TEST");
    electrolytes.file = QStringLiteral("Lab_Report_Electrolytes.rpt");
    electrolytes.database = QStringLiteral("Laboratory");
    electrolytes.parameters = [] {
        const auto& g = G();
        return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress,
                            QStringLiteral("REPORT FOR ELECTROLYTES TEST")};
    };
    electrolytes.caption = QStringLiteral("ELECTROLYTES TEST");
    rows << electrolytes;
    return rows;
}

}  // namespace lab::reportlaunchers
