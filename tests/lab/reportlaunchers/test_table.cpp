// One walk over every row of the launcher table, reached as a user reaches it (menu item, key's
// entry, or the action where nothing reaches it): the dialog and its title, then the previewed
// report (file, database, typed parameters in order, sub-reports, caption, group tree) showing the
// demo hospital's rows; and the same launch cancelled: nothing opened, no audit line.
#include "launchers_fixture.h"

#include "lab/reportlaunchers/frmDailyReport.h"
#include "platform/vb.h"

#include <QDateEdit>
#include <QPushButton>

namespace launcherstest {
namespace {

using lab::reportlaunchers::launcherRows;

struct Case {
    const char* reach;   // "item:<menu item>", "entry:<mode>.<index>" or "action:<shell action>"
    const char* dialog;  // the dialog's class, "" for none
    const char* title;   // the dialog's title
    const char* file;
    const char* database;
    QVariantList parameters;  // "{S}"/"{E}" stored dates, "{MS}"/"{ME}" mm/dd/yyyy, "{C}" company, "{A}" address, "{T}" title, "{U}" user
    QMap<QString, QVariantList> subreports = {};
    const char* caption;
    bool groupTree = false;
    QStringList sections = {};  // answers of the section search
    bool stat = false;     // the main window's STAT flag set by the item
};

const QVector<Case>& cases() {
    static const QVector<Case> table = {
        // LRA logbooks, turnaround time and census
        {"item:mRep_LRAIn", "lab::frmDateEntry", "LRA Logbook", "LRA_Logbook_In.RPT", "LABORATORY", {"{A}", "{MS}", "{ME}"},
         {{"SummaryReport", {"{C}", "{A}", "{MS}", "{ME}"}}}, "LRA Logbook"},
        {"item:mRep_LRAOut", "lab::frmDateEntry", "LRA Logbook", "LRA_Logbook_Out.RPT", "LABORATORY", {"{A}", "{MS}", "{ME}"},
         {{"SummaryReport", {"{C}", "{A}", "{MS}", "{ME}"}}}, "LRA Logbook"},
        {"item:mRep_LRASummaryIn", "lab::frmDateEntry", "LRA Summary Report", "LRA_Logbook_SummaryIn.RPT", "LABORATORY",
         {"{A}", "{MS}", "{ME}"}, {}, "LRA Logbook"},
        {"item:mRep_LRASummaryOut", "lab::frmDateEntry", "LRA Summary Report", "LRA_Logbook_SummaryOut.RPT", "LABORATORY",
         {"{A}", "{MS}", "{ME}"}, {}, "LRA Logbook"},
        {"item:mRepTurnAround_DetailedRoutine", "lab::frmDateEntry", "Turnaround Time Report (Routine)",
         "LabReport_TurnAroundTime.RPT", "LABORATORY", {"CHEM", "{S}", "{E}", "0", "{C}", "{A}"}, {},
         "Quality Control: Detailed Turnaround-Time for Laboratory Procedures (Routine)", true, {"CHEM"}},
        {"item:mRepTurnAround_DetailedStat", "lab::frmDateEntry", "Turnaround Time Report (STAT)", "LabReport_TurnAroundTime.RPT",
         "LABORATORY", {"CHEM", "{S}", "{E}", "1", "{C}", "{A}"}, {},
         "Quality Control: Detailed Turnaround-Time for Laboratory Procedures (STAT)", true, {"CHEM"}, true},
        {"item:mRepCensus_Routine", "lab::frmDateEntry", "Census Report", "XKZ Report Census.rpt", "LABORATORY",
         {"Census Report-ROUTINE Procedures", "{S}", "{E}", "HEMA", "N"}, {}, "Census Report-ROUTINE Procedures", false, {"HEMA"}},
        {"item:mRepCensus_Stat", "lab::frmDateEntry", "Census Report", "XKZ Report Census.rpt", "LABORATORY",
         {"Census Report-STAT Procedures", "{S}", "{E}", "HEMA", "Y"}, {}, "Census Report-STAT Procedures", false, {"HEMA"}, true},
        // request and result lists
        {"item:mRep_FinishedResults", "lab::frmDateEntry", "List of Requests With Results", "FinishedResults.RPT", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}"}, {}, "List of Requests With Results"},
        {"item:mRep_PendingResults", "lab::frmDateEntry", "List of Requests Without Results", "PendingResults.RPT", "Laboratory",
         {"{C}", "{A}", "{S}", "{E}"}, {}, "List of Requests Without Results"},
        {"item:mRep_ProcessedComm", "lab::frmDateEntry", "Inpatient Processed Requests", "LabReport_InpatientProcessedRequests.rpt",
         "Laboratory", {"{S}", "{E}", "{C}", "{A}"}, {}, "List of Processed Requests From Stations"},
        {"item:mRepNursing_Pending", "lab::frmDateEntry", "Communication Requests", "CommRequest.rpt", "Laboratory",
         {"U", "{S}", "{E}", "{C}", "{A}", "Pending Requests"}, {}, "Laboratory Communication Request"},
        {"item:mRep_AllCommRequest", "lab::frmDateEntry", "Communication Requests", "CommRequest.rpt", "Laboratory",
         {"A", "{S}", "{E}", "{C}", "{A}", "Communication Requests"}, {}, "Laboratory Communication Request"},
        {"item:mRep_CommRequest", "lab::frmDateEntry", "Communication Requests", "CommRequest.rpt", "Laboratory",
         {"P", "{S}", "{E}", "{C}", "{A}", "Processed Requests"}, {}, "Laboratory Communication Request"},
        {"item:mRep_StatRequests", "lab::frmDateEntry", "Communication Requests", "CommRequest.rpt", "Laboratory",
         {"S", "{S}", "{E}", "{C}", "{A}", "STAT Requests"}, {}, "Laboratory Communication Request"},
        {"item:mRep_RoutineRequests", "lab::frmDateEntry", "Communication Requests", "CommRequest.rpt", "Laboratory",
         {"R", "{S}", "{E}", "{C}", "{A}", "ROUTINE Requests"}, {}, "Laboratory Communication Request"},
        {"item:mRepTurnAround_Routine", "lab::frmDateEntry", "Turnaround Time (Summary)", "LabReport_TurnAroundTimeSummary.RPT",
         "LABORATORY", {"", "{S}", "{E}", "0", "{C}", "{A}"},
         {{"SubReport_TurnAroundTimeOut.rpt", {"", "{S}", "{E}", "0"}}, {"SubReport_TurnAroundTimeIN.rpt", {"", "{S}", "{E}", "0"}}},
         "Quality Control: Turnaround-Time for Laboratory Procedures (Summary)"},
        {"action:report:LabReport_CommunicationPendingRequests.RPT", "", "", "LabReport_CommunicationPendingRequests.RPT",
         "Laboratory", {"{A}"}, {}, "List of Pending Requests"},
        {"action:report:LabReport_CommunicationProcessedRequests.RPT", "lab::frmDateEntry", "Processed Requests",
         "LabReport_CommunicationProcessedRequests.RPT", "Laboratory", {"{S}", "{E}", "{A}"}, {}, "List of Processed Requests"},
        // exam catalogue listings
        {"item:mRep_ExamSpecimen", "", "", "LabExamWithSpecimen.rpt", "Laboratory", {"{A}", "Laboratory Exams With Specimen"}, {},
         "Laboratory Exams With Specimen"},
        {"item:mRep_ProfileExams", "", "", "LabProfileExams.rpt", "Laboratory", {"{A}", "Laboratory Profile Exams With Specimen"},
         {}, "Laboratory Profile Exams With Specimen"},
        {"item:mRep_ResultEntryProfile", "", "", "ResultEntryProfile.rpt", "Laboratory", {"{C}", "{A}"}, {},
         "Laboratory Profiles Report"},
        {"item:mRep_NormalValues", "", "", "ResultNormalValues.rpt", "Laboratory", {"{C}", "{A}"}, {},
         "Laboratory Normal Values Report"},
        // logbooks
        {"item:mRep_LogbookShortForm", "lab::frmDateEntry", "Logbook", "Logbook_ShortForm.RPT", "Laboratory",
         {"CHEM", "{S}", "{E}", "{C}", "{A}", "{U}"}, {}, "Logbook Report", false, {"CHEM"}},
        {"item:mRep_LogbookNV", "lab::frmDateEntry", "NV Format Logbook", "Logbook_NVExams.RPT", "Laboratory",
         {"HEMA", "{S}", "{E}", "{C}", "{A}", "{U}"}, {}, "Logbook Normal Values Report", false, {"HEMA"}},
        {"item:mRep_LogbookUrinalysis", "lab::frmDateEntry", "Urinalysis Logbook", "LabLogbookUrinalysis.rpt", "Laboratory",
         {"{C}", "{A}", "B", "URINALYSIS", "{S}", "{E}"}, {{"Urinalysis2", {"B", "{S}", "{E}"}}}, "Urinalysis Logbook"},
        {"item:mRep_LogbookStool", "lab::frmDateEntry", "Stool Logbook", "LabLogbookStool.rpt", "Laboratory",
         {"{C}", "{A}", "", "PARASITOLOGY", "{S}", "{E}"}, {}, "Fecalysis Logbook"},
        {"item:mRep_LogbookABG", "lab::frmDateEntry", "ABG Logbook", "LabLogbookABG.rpt", "Laboratory",
         {"{C}", "{A}", "", "CHEMISTRY", "{S}", "{E}"}, {}, "ABG Logbook"},
        {"item:mRep_Logbook", "lab::frmDateEntry", "Laboratory Logbook Report", "LogbookReport.rpt", "Laboratory",
         {"{C}", "{A}", "Laboratory Logbook Report", "{S}", "{E}"}, {}, "Laboratory Logbook Report"},
        {"item:mnuPhilhealthin", "lab::frmDateEntry", "Laboratory Philhealth Logbook", "Lab_PhilHealthLogbook.rpt", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}", "Laboratory Philhealth Logbook", 1}, {}, "Laboratory Philhealth Logbook"},
        {"item:mnuPhilhealthout", "lab::frmDateEntry", "Laboratory Philhealth Logbook", "Lab_PhilHealthLogbook.rpt", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}", "Laboratory Philhealth Logbook", 2}, {}, "Laboratory Philhealth Logbook"},
        {"item:mnuPhilhealthall", "lab::frmDateEntry", "Laboratory Philhealth Logbook", "Lab_PhilHealthLogbook.rpt", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}", "Laboratory Philhealth Logbook", 3}, {}, "Laboratory Philhealth Logbook"},
        {"entry:3.5", "lab::frmDateEntry", "Laboratory Philhealth Logbook", "Lab_PhilHealthLogbook.rpt", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}", "Laboratory Philhealth Logbook", 3}, {}, "Laboratory Philhealth Logbook"},
        {"action:report:Lab_Report_Electrolytes.rpt", "lab::frmDateEntry", "ELECTROLYTES TEST", "Lab_Report_Electrolytes.rpt",
         "Laboratory", {"{S}", "{E}", "{C}", "{A}", "REPORT FOR ELECTROLYTES TEST"}, {}, "ELECTROLYTES TEST"},
        // statistical, daily, monthly and audit reports
        {"item:mFin_Daily", "lab::frmDailyReport", "", "DailyReport.RPT", "Laboratory",
         {"{D}", "{D}", "3", "{T}", "{A}", "ALL-PATIENT TRANSACTIONS"}, {}, "Daily Transactions Report"},
        {"item:mFin_StatDaily", "lab::frmDateEntry", "Statistical Report", "DailyStatistical.RPT", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}"}, {}, "Daily Statistical Report"},
        {"item:mFin_StatDetailed", "lab::frmDateEntry", "Detailed Statistical Report", "Monthly_Report.RPT", "Laboratory",
         {"{S}", "{E}", "L", "{C}", "{A}", ""}, {}, "Detailed Statistical Report"},
        {"entry:3.1", "lab::frmDateEntry", "Detailed Statistical Report", "Monthly_Report.RPT", "Laboratory",
         {"{S}", "{E}", "L", "{C}", "{A}", ""}, {}, "Detailed Statistical Report"},
        {"item:mRep_DOHMonthly", "lab::frmDateEntry", "Statistical Report", "DOH_Monthly_Report.RPT", "Laboratory",
         {"{S}", "{E}", "L", "{C}", "{A}"}, {}, "Monthy Report of Laboratory Examinations"},
        {"action:report:Report_SendOuts.RPT", "lab::frmDateEntry", "Send Outs Report", "Report_SendOuts.RPT", "Laboratory",
         {"{S}", "{E}", "L", "{C}", "{A}", "%%"}, {}, "Send Outs Report"},
        {"item:mFin_Audit", "lab::frmDateEntry", "Laboratory Audit Report", "Laboratory_Audit.rpt", "Laboratory",
         {"{C}", "{A}", "Laboratory Audit Report", "LB", "{S}", "{E}"}, {}, "Laboratory Audit Report"},
    };
    return table;
}

class LauncherTableTest : public LaunchersTest {
protected:
    QDate day() const { return end.addDays(-2); }

    QVariant expand(const QVariant& v) const {
        if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray && v.typeId() != QMetaType::Char) return v;
        const auto& g = lab::G();
        QString s = v.toString();
        const QString mm = QStringLiteral("MM/dd/yyyy");
        s.replace(QStringLiteral("{S}"), vb::ShortDate(start)).replace(QStringLiteral("{E}"), vb::ShortDate(end));
        s.replace(QStringLiteral("{MS}"), start.toString(mm)).replace(QStringLiteral("{ME}"), end.toString(mm));
        s.replace(QStringLiteral("{D}"), vb::ShortDate(day()));
        s.replace(QStringLiteral("{C}"), g.gstrCompany).replace(QStringLiteral("{A}"), g.gstrAddress);
        s.replace(QStringLiteral("{T}"), g.gstrTitle).replace(QStringLiteral("{U}"), user->name);
        return s;
    }
    QVariantList expand(const QVariantList& list) const {
        QVariantList out;
        for (const QVariant& v : list) out << expand(v);
        return out;
    }

    void reach(const Case& c) {
        codeSearch->sections.assign(c.sections.begin(), c.sections.end());
        const QString how = QString::fromLatin1(c.reach);
        if (how.startsWith(QLatin1String("item:"))) {
            item(how.mid(5).toLatin1().constData())->trigger();
        } else if (how.startsWith(QLatin1String("entry:"))) {
            const QStringList parts = how.mid(6).split(QLatin1Char('.'));
            main->RunMenuEntry(parts[0].toInt(), parts[1].toInt());
        } else {
            // Not reachable from the menus (or hidden and disabled there): the launcher itself.
            if (how.contains(QLatin1String("SendOuts"))) platform.dialogs().answer(platform::MsgResult::No);
            ASSERT_TRUE(shell::runAction(how.mid(7)) || !shell::isActionAvailable(how.mid(7)));
            if (!shell::isActionAvailable(how.mid(7))) lab::reportlaunchers::runRow(*lab::reportlaunchers::findRow(how.mid(7)));
        }
    }

    void scriptDialog(const Case& c, bool ok) {
        dialogTitle.clear();
        if (QLatin1String(c.dialog) == QLatin1String("lab::frmDailyReport")) {
            platform.dialogs().onModal(QStringLiteral("lab::frmDailyReport"), [this, ok](QWidget* w) {
                auto& d = static_cast<lab::frmDailyReport&>(*w);
                d.dtpReportDate->setDate(day());
                d.cmdOptions[ok ? 3 : 4]->click();
            });
        } else if (ok) {
            answerDates();
        } else {
            cancelDates();
        }
    }
};

TEST_F(LauncherTableTest, EveryRowOpensItsReportWithItsParametersAndDemoRowsAndACancelOpensNothing) {
    QSet<QString> walked;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.reach);
        // As after a start without any section choice (the turnaround summary passes it unchanged).
        lab::G().gstrSectionID.clear();
        // ---- OK in the dialog
        shown.clear();
        scriptDialog(c, true);
        const int modalsBefore = int(platform.dialogs().modalWindows().size());
        const int auditBefore = int(auditOpened().size());
        reach(c);
        const QStringList modals = platform.dialogs().modalWindows().mid(modalsBefore);
        if (*c.dialog) {
            EXPECT_TRUE(modals.contains(QString::fromLatin1(c.dialog))) << modals.join(QLatin1Char(',')).toStdString();
            if (QLatin1String(c.dialog) == QLatin1String("lab::frmDateEntry")) {
                EXPECT_EQ(dialogTitle, QString::fromLatin1(c.title));
            }
        } else {
            EXPECT_FALSE(modals.contains(QStringLiteral("lab::frmDateEntry")));
        }
        ASSERT_EQ(shown.size(), 1) << platform.dialogs().lastMessage().prompt.toStdString();
        const Shown& s = shown.front();
        EXPECT_EQ(s.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(s.file.toLower(), QString::fromLatin1(c.file).toLower());
        EXPECT_EQ(s.database, QString::fromLatin1(c.database));
        EXPECT_EQ(s.groupTree, c.groupTree);
        const QVariantList expected = expand(c.parameters);
        ASSERT_GE(s.parameters.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(s.parameters[i], expected[i]) << "parameter " << i;
            EXPECT_EQ(s.parameters[i].typeId(), expected[i].typeId()) << "parameter " << i << " is typed as given";
        }
        for (auto it = c.subreports.cbegin(); it != c.subreports.cend(); ++it) {
            ASSERT_TRUE(s.subreportParameters.contains(it.key())) << it.key().toStdString();
            const QVariantList subExpected = expand(it.value());
            EXPECT_EQ(s.subreportParameters.value(it.key()).mid(0, subExpected.size()), subExpected) << it.key().toStdString();
        }
        EXPECT_EQ(s.subreportTitles.size(), c.subreports.size());
        EXPECT_GT(s.details, 0) << "the demo hospital's rows";
        EXPECT_EQ(auditOpened().mid(auditBefore), QStringList{QStringLiteral("OPENED REPORT ") + QString::fromLatin1(c.file)});
        walked << QString::fromLatin1(c.file);

        // ---- Cancel in the dialog
        if (!*c.dialog) continue;
        shown.clear();
        scriptDialog(c, false);
        const int auditAfter = int(auditOpened().size());
        reach(c);
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(auditOpened().size(), auditAfter);
    }
    // No row of this table is left out of the walk.
    for (const auto& row : launcherRows())
        EXPECT_TRUE(walked.contains(row.file) || !row.action.startsWith(QLatin1String("report:"))) << row.action.toStdString();
}

}  // namespace
}  // namespace launcherstest
