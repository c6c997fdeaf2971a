// One test of the report output: a fresh stand-in database as the shared connection, a signed-in
// user, scripted dialogs, and a program folder of its own whose Reports folder holds the test's
// report definitions, read by the real report engine.
#pragma once

#include "backends/reporting/ReportEngine.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/components.h"
#include "platform/reporting.h"
#include "tests/lab/shared/doubles.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>

// Readable failure output for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace reportout_test {

// Answers doctor look-ups from a table of codes; records every search.
class TestCodeSearch : public platform::CodeSearch {
public:
    // One row of the look-up table. SearchListing matches the searched text against code exactly,
    // with no trimming, so " 0 " does not match "0".
    struct DoctorRow {
        QString code, lastName, firstName;
    };
    // Scanned in order on each doctor search; the first row whose code equals the text wins.
    QVector<DoctorRow> doctors;
    // Every SearchListing call appends its text here, whatever the kind and whether or not it
    // matched. Tests clear it between cases.
    QStringList searches;  // the texts searched
    // Returned as is by Cancelled(); a test sets it to act as if the user dismissed the search.
    bool cancelled = false;
    // Only stored by setSearchMode and read back by SearchMode; nothing else here uses it.
    bool interactive = false;
    // doctor keeps the last match: a miss does not clear it, so DoctorRecord() still returns the
    // earlier hit. empty is a default record given for every other look-up.
    platform::Record doctor, empty;

    void setMTS_Server(const QString&) override {}
    void Initialize_Classes() override {}
    void setCompanyName(const QString&) override {}
    void setSearchMode(bool on) override { interactive = on; }
    bool SearchMode() const override { return interactive; }
    void setConnection(std::shared_ptr<platform::Connection>) override {}
    // The text is recorded before the kind is checked. For example, searching "8201" as a Doctor
    // with the row {8201, REYES, JOSE} fills ResultCode, LastName and FirstName and returns true.
    // Any kind other than Doctor returns false.
    bool SearchListing(const QString& text, long kind) override {
        searches << text;
        if (kind != platform::CodeSearch::Doctor) return false;
        for (const auto& d : doctors)
            if (d.code == text) {
                // Starting from a new record keeps fields of an earlier match from lingering in
                // this one.
                doctor = platform::Record();
                doctor.set(QStringLiteral("ResultCode"), d.code);
                doctor.set(QStringLiteral("LastName"), d.lastName);
                doctor.set(QStringLiteral("FirstName"), d.firstName);
                return true;
            }
        return false;
    }
    bool Cancelled() const override { return cancelled; }
    const platform::Record& AddressRecord() const override { return empty; }
    const platform::Record& DoctorRecord() const override { return doctor; }
    const platform::Record& LABExamRecord() const override { return empty; }
    const platform::Record& LABSectionRecord() const override { return empty; }
};

// A logbook grouped by section over the laboratory's charged exams of a date range; the dates are
// the dialog's texts.
inline const char* kSectionLogbook = R"json({
  "title": "Section Logbook",
  "parameters": ["StartDate", "EndDate", "Address"],
  "data": {
    "sql": "select SectionID, RefNum, ItemID, Amount from {db}..tbLabMaster where Cancelled = 0 and RequestDate >= convert(datetime, ?) and RequestDate < dateadd(day, 1, convert(datetime, ?)) order by SectionID, RefNum, ItemID",
    "args": ["param:StartDate", "param:EndDate"]
  },
  "header": [
    {"text": "{company}", "style": "large"},
    "{param:Address}",
    {"text": "{title}", "style": "bold"},
    "From {param:StartDate} to {param:EndDate}"
  ],
  "groups": [{"field": "SectionID", "header": "Section: {value}", "footer": "Total for {value} ({count} exams)"}],
  "columns": [
    {"field": "RefNum", "heading": "Charge Slip", "width": 90},
    {"field": "ItemID", "heading": "Exam", "width": 90},
    {"field": "Amount", "heading": "Amount", "width": 90, "align": "right", "format": "#,##0.00"}
  ],
  "totals": [{"column": "Amount", "function": "sum"}],
  "grandTotal": "GRAND TOTAL ({count} exams)"
})json";

// Four parameter fields and no data: the header shows what each field received.
inline const char* kFourFields = R"json({
  "title": "Four Fields",
  "parameters": ["First", "Second", "Third", "Fourth"],
  "header": ["{company}", "1=[{param:0}] 2=[{param:1}] 3=[{param:2}] 4=[{param:3}]"],
  "columns": [{"field": "X", "heading": "X", "width": 60}]
})json";

// Charges read from whichever database the report is pointed at.
inline const char* kBillCharges = R"json({
  "title": "Bill Charges",
  "parameters": ["RefNum"],
  "data": {"sql": "select RefNum, ItemID, Amount from {db}..tbBillDailyBill where RefNum = ? order by ItemID", "args": ["param:RefNum"]},
  "columns": [
    {"field": "RefNum", "heading": "Charge Slip", "width": 90},
    {"field": "ItemID", "heading": "Item", "width": 90},
    {"field": "Amount", "heading": "Amount", "width": 90, "align": "right", "format": "#,##0.00"}
  ],
  "totals": [{"column": "Amount", "function": "sum"}],
  "grandTotal": "TOTAL"
})json";

// A charge slip with its readers' fees as a sub-report.
inline const char* kSlipWithFees = R"json({
  "title": "Charge Slip",
  "parameters": ["RefNum"],
  "data": {"sql": "select ItemID, Amount from {db}..tbLabMaster where RefNum = ? order by ItemID", "args": ["param:RefNum"]},
  "header": ["{company}", "Charge Slip No. {param:RefNum}"],
  "columns": [
    {"field": "ItemID", "heading": "Exam", "width": 90},
    {"field": "Amount", "heading": "Amount", "width": 90, "align": "right", "format": "#,##0.00"}
  ],
  "subreports": [{
    "name": "ReaderFees",
    "title": "Readers' Fees",
    "parameters": ["RefNum"],
    "data": {"sql": "select ReaderID, PF from {db}..tbLabMaster where RefNum = ? and PF <> 0", "args": ["param:RefNum"]},
    "columns": [
      {"field": "ReaderID", "heading": "Reader", "width": 90},
      {"field": "PF", "heading": "Fee", "width": 90, "align": "right", "format": "#,##0.00"}
    ]
  }]
})json";

// Each test gets its own temporary program folder with a Reports folder, a fresh database, and
// globals pointing at them.
class ReportOutTest : public ::testing::Test {
protected:
    // SetUp resets the globals first. It creates the program folder and writes the four report
    // definitions before the engine is built. The engine is made last, from the same connection
    // and from ModGlobal::ReportsFolder() as it reads after the program folder was set. An ASSERT
    // failing here stops the test before the globals are filled.
    void SetUp() override {
        lab::resetGlobals();
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("Reports")));
        platform.environment().setProgramFolder(program.path());
        define(QStringLiteral("SectionLogbook.json"), kSectionLogbook);
        define(QStringLiteral("FourFields.json"), kFourFields);
        define(QStringLiteral("BillCharges.json"), kBillCharges);
        define(QStringLiteral("SlipWithFees.json"), kSlipWithFees);

        // This one connection is shared by the user, the main-connection global and the report
        // engine, so rows inserted by a test are what the engine queries.
        conn = support::freshDatabase();
        user->connection = conn;
        auto& g = lab::G();
        g.gobjCurrentUser = user;
        g.gcnnMain = conn;
        g.gobjCodeSearch = codeSearch;
        // The header lines of the definitions use {company} and {param:Address}; these texts give
        // them known values.
        g.gstrCompany = QStringLiteral("St. Example General Hospital");
        g.gstrAddress = QStringLiteral("12 Main Street, Example City");
        g.reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
    }
    // Resetting again keeps this test's user, connection and engine out of the globals of the next
    // test.
    void TearDown() override { lab::resetGlobals(); }

    // Writes json under Reports/ in the program folder. WriteOnly truncates, so a second define of
    // the same name replaces the file. The file is closed when f leaves scope.
    void define(const QString& fileName, const char* json) {
        QFile f(QDir(program.path()).filePath(QStringLiteral("Reports/") + fileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }

    // The platform's scripted dialogs: tests register onModal handlers by class name and read the
    // message boxes shown.
    support::ScriptedDialogs& dialogs() { return platform.dialogs(); }

    // The remarks of every audit line written so far.
    QStringList auditRemarks() const {
        QStringList out;
        // Reads the calls logged on conn to the audit procedure, in call order, and keeps the
        // third parameter of each.
        for (const auto& call : support::loggedCalls(conn, QString::fromLatin1(modGlobal::kAuditProcedure)))
            out << call.params.value(2).toString();
        return out;
    }

    // Charged exams of the laboratory: section, charge slip, exam, amount, request date.
    void chargeExam(const QString& section, const QString& refNum, const QString& item, double amount,
                    const QString& requestDate, const QString& hospNum = QStringLiteral("0010001"),
                    double readerFee = 0) {
        // Inserts one charged exam. IDNum, PatientType and RoomID are fixed. ReaderID is "8102"
        // only when readerFee is nonzero and null otherwise, so the fee sub-report's PF <> 0
        // filter sees only rows given a fee.
        support::insertRow(conn, QStringLiteral("Laboratory.tbLabMaster"),
                           {{QStringLiteral("HospNum"), hospNum},
                            {QStringLiteral("IDNum"), QStringLiteral("2612015")},
                            {QStringLiteral("ItemID"), item},
                            {QStringLiteral("Amount"), amount},
                            {QStringLiteral("RefNum"), refNum},
                            {QStringLiteral("RequestDate"), requestDate},
                            {QStringLiteral("SectionID"), section},
                            {QStringLiteral("PatientType"), QStringLiteral("I")},
                            {QStringLiteral("RoomID"), QStringLiteral("MED101")},
                            {QStringLiteral("ReaderID"), readerFee != 0 ? QVariant(QStringLiteral("8102")) : QVariant()},
                            {QStringLiteral("PF"), readerFee}});
    }

    // Declared first, so it is destroyed last, after the platform scope that was pointed at its
    // path.
    QTemporaryDir program;
    support::PlatformScope platform;
    std::shared_ptr<localdb::LocalConnection> conn;
    std::shared_ptr<sharedtest::FakeCurrentUser> user = std::make_shared<sharedtest::FakeCurrentUser>();
    // Created anew for each test and installed as the code-search global in SetUp, so doctors,
    // searches and cancelled start empty and false.
    std::shared_ptr<TestCodeSearch> codeSearch = std::make_shared<TestCodeSearch>();
};

}  // namespace reportout_test
