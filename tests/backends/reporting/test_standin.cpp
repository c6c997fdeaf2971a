// The example definitions run on the embedded stand-in database: their commands are T-SQL the
// stand-in understands and their fields exist in its tables.
#include "report_fixture.h"

#include "backends/reporting/ReportDefinition.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/query_plans.h"

#include <QDir>
#include <QHash>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace reporting_test;

namespace {

void addCharge(localdb::LocalConnection& db, int id, const char* section, const char* refNum, const char* exam,
               const QDateTime& when, int quantity, double amount, double pf = 0, const char* reader = nullptr) {
    support::insertRow(db, "Laboratory.tbLabMaster",
                       {{"LabMasterID", id}, {"HospNum", "000123"}, {"IDNum", "A1"}, {"ItemID", exam}, {"Amount", amount},
                        {"RefNum", refNum}, {"Quantity", quantity}, {"RequestDate", when}, {"SectionID", section},
                        {"PF", pf}, {"ReaderID", reader ? QVariant(reader) : QVariant()},
                        {"DoctorName", reader ? QVariant("Dr. Example") : QVariant()}});
}

}  // namespace

TEST(ExampleReportsOnTheStandIn, LogbookReadsTheDateRangeGroupedBySection) {
    auto db = support::freshDatabase();
    addCharge(*db, 1, "HEM", "C2L", "CBC", QDateTime(QDate(2026, 12, 2), QTime(8, 0)), 1, 150);
    addCharge(*db, 2, "CHE", "C1L", "FBS", QDateTime(QDate(2026, 12, 1), QTime(9, 0)), 1, 120.5);
    addCharge(*db, 3, "CHE", "C3L", "BUN", QDateTime(QDate(2026, 12, 3), QTime(10, 0)), 2, 200);
    addCharge(*db, 4, "CHE", "C9L", "FBS", QDateTime(QDate(2026, 11, 30), QTime(23, 59)), 1, 999);  // before the range
    addCharge(*db, 5, "HEM", "C4L", "ESR", QDateTime(QDate(2026, 12, 31), QTime(15, 0)), 1, 80);     // the whole last day counts
    addCharge(*db, 6, "HEM", "C5L", "ESR", QDateTime(QDate(2027, 1, 1), QTime(0, 0)), 1, 999);       // after the range

    reporting::DefinitionEngine engine(db, QStringLiteral(LAB_SOURCE_DIR "/reports"));
    auto report = engine.open("ExampleGroupedLogbook.rpt");
    report->setDatabase("LABORATORY");
    report->setParameter(0, "12/01/2026");
    report->setParameter(1, "12/31/2026");
    const QString text = report->renderedText(1);
    EXPECT_TRUE(text.contains("12/31/2026 | C4L | 000123 | A1 | ESR | 1 | 80.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Total for CHE (2 exams) |  |  |  |  |  | 3 | 320.50")) << text.toStdString();
    EXPECT_TRUE(text.contains("Total for HEM (2 exams) |  |  |  |  |  | 2 | 230.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("GRAND TOTAL (4 exams) |  |  |  |  |  | 5 | 550.50")) << text.toStdString();
}

TEST(ExampleReportsOnTheStandIn, ChargeSlipAndItsReadersFees) {
    auto db = support::freshDatabase();
    const QDateTime when(QDate(2026, 12, 2), QTime(8, 0));
    addCharge(*db, 1, "HEM", "C2L", "CBC", when, 1, 150, 300, "D01");
    addCharge(*db, 2, "HEM", "C2L", "ESR", when, 1, 80);
    addCharge(*db, 3, "HEM", "C3L", "CBC", when, 1, 150, 300, "D02");

    reporting::DefinitionEngine engine(db, QStringLiteral(LAB_SOURCE_DIR "/reports"));
    auto report = engine.open("ExampleChargeSlip.rpt");
    report->setParameter(0, "C2L");
    report->openSubreport("ReaderFees").setParameter(0, "C2L");
    const QString text = report->renderedText(1);
    EXPECT_TRUE(text.contains("TOTAL |  |  |  | 230.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("D01 | Dr. Example | 300.00")) << text.toStdString();
    EXPECT_FALSE(text.contains("D02")) << text.toStdString();
}

TEST(ReportsOnTheStandIn, PriceListGroupsActiveExamsBySectionWithTheirRates) {
    auto db = support::freshDatabase();
    support::insertRow(*db, "Build_File.tbCoLabSection", {{"LabSectionID", "HEMA"}, {"LabSection", "HEMATOLOGY"}});
    support::insertRow(*db, "Build_File.tbCoLabSection", {{"LabSectionID", "CHEM"}, {"LabSection", "CLINICAL CHEMISTRY"}});
    support::insertRows(*db, "Build_File.tbCoLabExam", {"LabExamID", "LabExam", "SectionID", "RateA", "RateI", "Status"},
                        {{"CBC", "COMPLETE BLOOD COUNT", "HEMA", 250, 300.5, "Active"},
                         {"FBS", "FASTING BLOOD SUGAR", "CHEM", 180, 0, "Active"},
                         {"OLD", "RETIRED EXAM", "CHEM", 90, 0, "Inactive"}});

    reporting::DefinitionEngine engine(db, QStringLiteral(LAB_SOURCE_DIR "/reports"));
    auto report = engine.open("C:\\Lab\\ListExamsLab.rpt");
    report->setDatabase("Build_File");
    for (int i = 0; i < 4; ++i)
        report->setParameter(i, QStringList{"Laboratory Department Price List", "LB", "12 Main Street", ""}.at(i));
    const QString text = report->renderedText(1);
    EXPECT_TRUE(text.contains("Laboratory Department Price List")) << text.toStdString();
    EXPECT_TRUE(text.contains("CBC | COMPLETE BLOOD COUNT | 250.00 | 0.00 | 0.00 | 0.00 | 0.00 | 300.50")) << text.toStdString();
    EXPECT_LT(text.indexOf("CLINICAL CHEMISTRY"), text.indexOf("HEMATOLOGY")) << text.toStdString();
    EXPECT_FALSE(text.contains("RETIRED EXAM")) << text.toStdString();
    EXPECT_TRUE(text.contains("2 exams in all")) << text.toStdString();
}

// The reports (file/definition name) whose order no index gives, so that SQLite sorts the rows in
// range before the first page can show, each with why that is no wait for the user (or why no index
// can give the order).
static const QHash<QString, QString>& sortedWhole() {
    static const QHash<QString, QString> reasons = {
        {"CommRequestPerPatient/CommRequestPerPatient", "one admission's requests, found by an index, then sorted"},
        {"LRA_Logbook_PerPatient/LRA_Logbook_PerPatient", "one patient's requests in a date range, found by an index, then sorted"},
        {"PatientLedger/PatientLedger", "one admission's charges, found by an index, then sorted"},
        {"StatementOfAccountPatientsLedgerByDepartment/StatementOfAccountPatientsLedgerByDepartment",
         "one admission's bill lines of two tables, found by their indexes, then sorted together"},
        {"StatementOfAccountPatientsLedgerByDepartment/MedicalFee", "one admission's readers' fees, totalled and sorted"},
        {"StatementOfAccountPatientsLedgerByDepartment/HospitalBill", "one admission's charges, totalled and sorted"},
        {"Chargeslip/Chargeslip", "one assessment's lines, found by an index, then sorted"},
        {"ItemsExamsList/ItemsExamsList", "the exam list, kept by hand, sorted by section name"},
        {"ListExamsLab/ListExamsLab", "the exam list, kept by hand, sorted by section name"},
        {"LabProfileExams/LabProfileExams", "the profiles of the exam list, kept by hand, sorted by profile and line"},
        {"LabReport_UserLogs/LabReport_UserLogs", "the lines this workstation has just put in its own scratch table"},
        {"FinishedResults/FinishedResults",
         "the results entered in a date range and the results deleted in it, each found by its date index, then sorted together"},
        // The rows of a date range grouped by section: an index led by the section would be read
        // whole for any range (a full scan), and one led by the date gives no section order.
        {"ExampleGroupedLogbook/ExampleGroupedLogbook", "a date range grouped by section: no index serves both"},
        // Summaries: each line is a total of the period or year, known only once its last row is
        // read, whatever the order; the totals are then put in the order the report prints them.
        {"ComparativeReportOnWorkloadAndIncome_Month/ComparativeReportOnWorkloadAndIncome_Month",
         "two years' monthly statistics of one division, totalled per month"},
        {"ComparativeReportOnWorkloadAndIncome_MonthPatientType/ComparativeReportOnWorkloadAndIncome_MonthPatientType",
         "two years' monthly statistics of one division, totalled per month and patient type"},
        {"ComparativeReportOnWorkloadAndIncome_SectionMonth/ComparativeReportOnWorkloadAndIncome_SectionMonth",
         "two years' monthly statistics of one division, totalled per section and month"},
        {"GraphAnnualExaminations_Dept/GraphAnnualExaminations_Dept", "a year's monthly statistics, totalled per month"},
        {"GraphAnnualIncome_Dept/GraphAnnualIncome_Dept", "a year's monthly statistics, totalled per month"},
        {"DoctorsCommisionReport/DoctorsCommisionReport", "a period's charges totalled per requesting doctor, ordered by name"},
        {"DoctorsCommisionPaid/DoctorsCommisionPaid", "a period's paid assessments totalled per doctor, ordered by name"},
        {"DoctorsContribution_NoHeading/DoctorsContribution_NoHeading", "a period's readers' fees totalled per reader, ordered by name"},
        {"Reagent Report per Section/Reagent Report per Section", "a period's reagent use totalled per section and reagent"},
        {"Reagent Report per Item/Reagent Report per Item", "a period's reagent use totalled per reagent and section"},
    };
    return reasons;
}

// Every report of reports/, whoever adds it: its data commands (and those of its sub-reports) are
// served by an index on the tables that grow, at each database the report may be pointed at.
TEST(ReportsOnTheStandIn, EveryDataCommandUsesAnIndexOnGrowingTables) {
    auto db = support::freshDatabase();
    const QDir folder(QStringLiteral(LAB_SOURCE_DIR "/reports"));
    const auto files = folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& info : files) {
        QFile file(info.absoluteFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QVector<std::shared_ptr<const reporting::Definition>> pending = {
            reporting::parseDefinition(file.readAll(), info.completeBaseName(), info.fileName())};
        while (!pending.isEmpty()) {
            const auto def = pending.takeLast();
            pending += def->subreports;
            if (def->data.isEmpty() || def->data.isProcedure) continue;  // procedures have a check of their own
            // A report without a database of its own is pointed at one by its window: the first
            // where its command compiles is the one meant.
            const QStringList databases =
                def->database.isEmpty() ? platform::reportDatabaseNames() : QStringList{def->database};
            bool compiled = false;
            for (const QString& database : databases) {
                QString sql = def->data.text;
                sql.replace(QLatin1String("{db}"), database, Qt::CaseInsensitive);
                QVector<support::FullScan> scans;
                try {
                    scans = support::growingTableScansOfStatement(*db, sql);
                } catch (const platform::DatabaseError&) {
                    continue;
                }
                compiled = true;
                EXPECT_TRUE(scans.isEmpty()) << info.fileName().toStdString() << "\n" << support::describe(scans).toStdString();
                // A report shows its first page at once only when an index gives its order; one whose
                // order no index can give says why here.
                const bool sorts = support::sortsBeforeTheFirstRow(*db, sql);
                const QString name = info.completeBaseName() + u'/' + def->name;
                EXPECT_EQ(sorts, sortedWhole().contains(name))
                    << name.toStdString() << (sorts ? ": sorts its whole range before the first row; serve its order by an "
                                                      "index, or say in sortedWhole() why none can"
                                                    : ": no longer sorts; take it out of sortedWhole()");
                break;
            }
            EXPECT_TRUE(compiled) << info.fileName().toStdString() << ": " << def->data.text.toStdString();
        }
    }
}

// A report definition is text from outside the program: its data command may only read, and never
// the password hashes. Nothing of the database changes whatever the definition says.
TEST(ReportsOnTheStandIn, HostileDataCommandsAreRefusedAndChangeNothing) {
    auto db = support::freshDatabase();
    support::insertRow(*db, "Password.tbPasswordMaster",
                       {{"EmployeeID", "E1"}, {"UserID", "ANA"}, {"PasswordHash", "$argon2id$stand-in"}, {"Active", 1}});
    support::insertRow(*db, "Build_File.tbBuild_LogUserUpdate",
                       {{"TransDate", "2026-12-01 08:00:00"}, {"UserId", "E1"}, {"Department", "LB"}, {"Remarks", "LOGGED ON"}});
    const auto snapshot = [&] {
        return db->queryNative("SELECT (SELECT group_concat(PasswordHash) FROM Password.tbPasswordMaster) || '/' || "
                               "(SELECT count(*) FROM Build_File.tbBuild_LogUserUpdate)")
            .text(0);
    };
    const QString before = snapshot();

    const char* const hostile[] = {
        "select EmployeeID as A from Password..tbPasswordMaster; delete from Build_File..tbBuild_LogUserUpdate",
        "delete from Build_File..tbBuild_LogUserUpdate",
        "update Password..tbPasswordMaster set PasswordHash = ''",
        "insert into Build_File..tbBuild_LogUserUpdate (TransDate, UserId, Department) select getdate(), EmployeeID, 'LB' from Password..tbPasswordMaster",
        "select PasswordHash as A from Password..tbPasswordMaster",
        "select A from (select PasswordHash as A from Password..tbPasswordMaster) x",
        "select [fts3_tokenizer]('simple') as A",
        "select [hex]([randomblob](8)) as A",
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    reporting::DefinitionEngine engine(db, folder.path());
    for (const char* sql : hostile) {
        SCOPED_TRACE(sql);
        QFile f(folder.filePath("Hostile.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(QJsonObject{{"title", "Hostile"},
                                          {"data", QJsonObject{{"sql", sql}}},
                                          {"columns", QJsonArray{QJsonObject{{"field", "A"}}}}})
                    .toJson());
        f.close();
        try {
            engine.open("Hostile.rpt")->renderedText(1);
            ADD_FAILURE() << "the data command ran";
        } catch (const std::exception& e) {
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains("$argon2id$")) << e.what();
        }
        EXPECT_EQ(snapshot(), before);
    }
}

// The list of report procedures is the procedures the shipped definitions call, no more: each one
// a shipped definition names is on it, and each on it is named by one. Every shipped statement also
// passes the check a SQL Server connection makes of it, so that the reports run on both backends.
TEST(ReportsOnTheStandIn, ShippedDefinitionsCallOnlyReportProceduresAndPassTheServersCheck) {
    const QDir folder(QStringLiteral(LAB_SOURCE_DIR "/reports"));
    QStringList named;
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(info.absoluteFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QVector<std::shared_ptr<const reporting::Definition>> pending = {
            reporting::parseDefinition(file.readAll(), info.completeBaseName(), info.fileName())};
        while (!pending.isEmpty()) {
            const auto def = pending.takeLast();
            pending += def->subreports;
            if (def->data.isEmpty()) continue;
            if (def->data.isProcedure) {
                EXPECT_TRUE(reporting::isReportProcedure(def->data.text)) << info.fileName().toStdString();
                named << def->data.text.mid(def->data.text.lastIndexOf(QLatin1Char('.')) + 1);
                continue;
            }
            QString sql = def->data.text;
            sql.replace(QLatin1String("{db}"), QStringLiteral("Laboratory"), Qt::CaseInsensitive);
            EXPECT_NO_THROW(platform::requireReadingStatement(sql)) << info.fileName().toStdString() << ": " << sql.toStdString();
        }
    }
    for (const QString& p : reporting::reportProcedures())
        EXPECT_TRUE(named.contains(p, Qt::CaseInsensitive)) << p.toStdString() << " is called by no shipped definition";
}

// Whatever database a definition names before it, a procedure off the list is refused when the
// report opens and nothing of it runs; one on the list runs.
TEST(ReportsOnTheStandIn, OnlyAProcedureOnTheListRuns) {
    auto db = support::freshDatabase();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    reporting::DefinitionEngine engine(db, folder.path(), {QStringLiteral("Lab_Report_Fees")});
    struct Case {
        const char* procedure;
        bool runs;
    };
    for (const Case& c : {Case{"{db}..Lab_Report_Fees", true}, Case{"Laboratory.dbo.lab_report_fees", true},
                          Case{"Lab_Report_Fees", true}, Case{"Laboratory..Lab_LabUserSave", false},
                          Case{"BUILD_FILE..spBuild_LogUserUpdate", false}, Case{"Password..Lab_Report_Fees", false},
                          Case{"Lab_Report_Fees; DROP TABLE x", false}, Case{"Lab_Report_Fees_Save", false}}) {
        SCOPED_TRACE(c.procedure);
        QFile f(folder.filePath("Forged.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(QJsonObject{{"title", "Forged"}, {"data", QJsonObject{{"procedure", c.procedure}}}}).toJson());
        f.close();
        db->clearCommandLog();
        try {
            engine.open("Forged.rpt")->pageCount();
            EXPECT_TRUE(c.runs);
        } catch (const platform::ReportError& e) {
            EXPECT_FALSE(c.runs) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains("which is not a report procedure")) << e.description().toStdString();
            EXPECT_TRUE(db->commandLog().isEmpty());
        } catch (const platform::DatabaseError& e) {
            // On the list, but the stand-in has no such procedure: it was called.
            EXPECT_TRUE(c.runs) << e.description().toStdString();
        }
    }
}
