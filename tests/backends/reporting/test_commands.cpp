// Opening by name, the database a report reads, parameters, options and failures.
#include "report_fixture.h"

#include <QPrinterInfo>

using namespace reporting_test;

// Each spelling must find LabRequestForm.json: the engine is expected to drop any folder written
// with backslashes or slashes, ignore case, and accept the name with or without ".rpt".
TEST_F(ReportFixture, ReportsOpenByTheLaboratorysFileNameInAnyCaseAndFolder) {
    define("LabRequestForm.json", R"({"title": "Request Form"})");
    for (const QString name : {"LabRequestForm.rpt", "LABREQUESTFORM.RPT", "labrequestform", "C:\\Lab\\Reports\\LabRequestForm.RPT",
                               "/opt/lab/labRequestForm.rpt", "C:\\Program Files\\Lab\\LabRequestForm.rpt"}) {
        EXPECT_TRUE(engine->exists(name)) << name.toStdString();
        auto report = engine->open(name);
        EXPECT_EQ(report->title(), "Request Form") << name.toStdString();
    }
}

TEST_F(ReportFixture, UnknownReportIsAClearError) {
    define("LabRequestForm.json", R"({"title": "Request Form"})");
    // "LabRequestForm2.rpt" differs from the defined file by one character, so a prefix match
    // would wrongly find it; the empty name must be refused as well.
    for (const QString name : {"C:\\Lab\\Reports\\NoSuchReport.rpt", "LabRequestForm2.rpt", ""}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(engine->exists(name));
        try {
            engine->open(name);
            FAIL() << "opened";
        } catch (const platform::ReportError& e) {
            EXPECT_TRUE(e.description().contains("is not defined")) << e.what();
            if (!name.isEmpty()) {
                // section('\\', -1) keeps what follows the last backslash, e.g. "NoSuchReport.rpt"
                // from the first name, so the message must name the file but need not repeat the
                // caller's folder.
                EXPECT_TRUE(e.description().contains(name.section('\\', -1))) << e.what();
            }
        }
    }
}

TEST_F(ReportFixture, FaultyDefinitionsAreClearErrorsWhenOpened) {
    struct Case {
        const char* json;
        const char* says;
    };
    // Each definition is broken in one way, and the expected text is only a fragment of the error:
    // the cut-off JSON must be reported by its file name, and the third binds one argument to two
    // placeholders.
    const Case cases[] = {
        {R"({"title": "x",)", "Broken.json"},
        {R"({"parameters": ["A"], "header": ["{param:B}"]})", "\"B\" names no parameter field"},
        {R"({"parameters": ["A"], "data": {"sql": "select * from t where a = ? and b = ?", "args": ["param:0"]}})", "placeholders"},
        {R"({"data": {"sql": "select 1", "args": ["whatever"]}})", "data argument"},
        {R"({"columns": [{"field": "A"}], "totals": [{"column": "B"}]})", "names no column"},
        {R"({"columns": [{"field": "A"}], "totals": [{"column": "A", "function": "avg"}]})", "avg"},
        {R"({"database": "Radiology"})", "unknown database"},
        {R"({"subreports": [{"title": "no name"}]})", "needs a \"name\""},
        {R"({"columns": [{"field": "Remarks", "wrap": "yes"}]})", "\"wrap\" of the column \"Remarks\" is true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Writing the same file name each round replaces the previous case's definition, so each
        // open reads only the current JSON.
        define("Broken.json", c.json);
        try {
            engine->open("Broken.rpt");
            FAIL() << "opened";
        } catch (const platform::ReportError& e) {
            EXPECT_TRUE(e.description().contains(c.says)) << e.what();
        }
    }
}

TEST_F(ReportFixture, DataCommandReadsTheGivenDatabaseWithBoundParameters) {
    auto report = openLogbook({});
    // Each name, whatever its case, is put in place of {db} exactly as given, e.g. "LABORATORY"
    // gives "from LABORATORY..tbLabMaster", while the bound parameters stay the two dates and
    // never include the address.
    for (const QString name : {"Laboratory", "LABORATORY", "Build_File", "BILLING", "STATION", "Patient_Data"}) {
        report->setDatabase(name);
        // pageCount makes the data command run, so the log's last entry is built with the database
        // just set.
        report->pageCount();
        ASSERT_FALSE(db->log.isEmpty());
        EXPECT_EQ(db->log.last().text,
                  "select Section, RefNum, Exam, Amount from " + name + "..tbLabMaster where RequestDate between ? and ? order by Section");
        EXPECT_EQ(db->log.last().params, (QVariantList{"12/01/2026", "12/31/2026"}));
        EXPECT_EQ(report->database(), name);
    }
}

TEST_F(ReportFixture, DatabaseNameOutsideTheHospitalsListIsRefused) {
    auto report = openLogbook({});
    report->setDatabase("BILLING");
    // Each name is either not an allowed database or would add text to the command (a semicolon, a
    // space, a literal "{db}"), and each must throw without changing the database already set.
    for (const QString name : {"Radiology", "", "Laboratory..tbLabMaster; drop table tbLabMaster --", "Lab oratory", "master",
                               "{db}"}) {
        EXPECT_THROW(report->setDatabase(name), platform::ReportError) << name.toStdString();
    }
    EXPECT_EQ(report->database(), "BILLING");
    report->pageCount();
    EXPECT_TRUE(db->log.last().text.contains("from BILLING..tbLabMaster"));
}

TEST_F(ReportFixture, DefinitionsDatabaseIsUsedUntilTheCallerNamesOne) {
    // setDatabase is never called, so the definition's own "database" fills {db}.
    define("Build.json", R"({"database": "Build_File", "data": {"sql": "select * from {db}..tbCoLabSection"}})");
    auto report = engine->open("Build.rpt");
    report->pageCount();
    EXPECT_EQ(db->log.last().text, "select * from Build_File..tbCoLabSection");
}

TEST_F(ReportFixture, ProcedureGetsItsArgumentsInTheDefinitionsOrder) {
    // The args mix a parameter by name, one by index, a literal value and "company", which
    // resolves to the document text; they are sent in args order, so To (31) comes before From.
    define("Daily.json", R"({"parameters": ["From", "To"],
      "data": {"procedure": "{db}..Lab_Report_Daily", "args": ["param:To", "param:0", {"value": 5}, "company"]}})");
    auto report = engine->open("Daily.rpt");
    report->setDocumentText("St. Example General Hospital");
    report->setDatabase("LABORATORY");
    report->setParameter(0, "12/01/2026");
    // The int reaches the procedure as an int, not as text, as the expected QVariantList shows.
    report->setParameter(1, 31);
    report->pageCount();
    ASSERT_EQ(db->log.size(), 1);
    EXPECT_TRUE(db->log[0].procedure);
    EXPECT_EQ(db->log[0].text, "LABORATORY..Lab_Report_Daily");
    EXPECT_EQ(db->log[0].params, (QVariantList{31, "12/01/2026", 5, "St. Example General Hospital"}));
}

TEST_F(ReportFixture, ParameterFieldsOutsideTheCountAreRefused) {
    auto report = openLogbook({});
    EXPECT_EQ(report->parameterCount(), 3);
    EXPECT_EQ(report->parameterNames(), (QStringList{"StartDate", "EndDate", "Address"}));
    // Valid indices are 0 to 2 for the three parameters; writing outside them throws, while
    // reading index 3 gives an invalid QVariant instead.
    for (int index : {-1, 3, 100}) EXPECT_THROW(report->setParameter(index, "x"), platform::ReportError) << index;
    EXPECT_FALSE(report->parameter(3).isValid());
}

TEST_F(ReportFixture, FieldGivenNoValuePrintsEmpty) {
    define("Logbook.json", kLogbook);
    // Neither the document text nor the Address parameter is set; the header line at index 1 must
    // still render, with empty text rather than an error.
    db->respond = [](const Command&) { return table({"Section", "RefNum", "Exam", "Amount"}, {}); };
    auto report = engine->open("Logbook.rpt");
    report->setParameter(0, "12/01/2026");
    report->setParameter(1, "12/31/2026");
    const auto rows = report->renderedPage(1).rows;
    EXPECT_EQ(rows[1].kind, Kind::HeaderLine);
    EXPECT_EQ(rows[1].text, "");
}

// EndDate, parameter 1, is left unset although the data command binds it; the error must name it,
// and the empty log shows the check comes before anything is sent.
TEST_F(ReportFixture, DataCommandNeedingAFieldWithoutValueNamesTheField) {
    define("Logbook.json", kLogbook);
    auto report = engine->open("Logbook.rpt");
    report->setParameter(0, "12/01/2026");
    try {
        report->pageCount();
        FAIL() << "no error";
    } catch (const platform::ReportError& e) {
        EXPECT_TRUE(e.description().contains("EndDate")) << e.what();
    }
    EXPECT_TRUE(db->log.isEmpty());
}

TEST_F(ReportFixture, FailingDataCommandGivesTheServersMessageNotABlankPage) {
    auto report = openLogbook({});
    // failWith makes the scripted connection fail, and the server's message must come back
    // unchanged as a DatabaseError.
    db->failWith = "Invalid object name 'Laboratory..tbLabMaster'.";
    try {
        report->hasPage(1);
        FAIL() << "no error";
    } catch (const platform::DatabaseError& e) {
        EXPECT_EQ(e.description(), "Invalid object name 'Laboratory..tbLabMaster'.");
    }
    // No page is counted after the failure, and an export of the same report throws too and leaves
    // no file behind.
    EXPECT_EQ(report->pageCountSoFar(), 0);
    const QString pdf = folder.filePath("out.pdf");
    EXPECT_THROW(report->exportTo(pdf, platform::ExportFormat::Pdf), platform::DatabaseError);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ReportFixture, MissingFieldInTheDataNamesTheField) {
    define("Logbook.json", kLogbook);
    // The data lacks "Exam", which a column of kLogbook reads, so the error must name that field
    // in quotes.
    db->respond = [](const Command&) { return table({"Section", "RefNum", "Amount"}, {{"CHE", "C1", 1}}); };
    auto report = engine->open("Logbook.rpt");
    report->setParameter(0, "a");
    report->setParameter(1, "b");
    try {
        report->pageCount();
        FAIL() << "no error";
    } catch (const platform::ReportError& e) {
        EXPECT_TRUE(e.description().contains("\"Exam\"")) << e.what();
    }
}

TEST_F(ReportFixture, OptionsAreOnAtOpeningAndUnknownNamesAreRefused) {
    auto report = openLogbook({});
    // Both options start true, and setting one through its lowercase name still changes it; a name
    // outside the known options throws.
    for (const QString& name : {platform::ReportOptions::ParameterPrompting, platform::ReportOptions::ProgressDialog}) {
        EXPECT_TRUE(report->option(name));
        report->setOption(name.toLower(), false);
        EXPECT_FALSE(report->option(name));
    }
    EXPECT_THROW(report->setOption("DiscardSavedData", false), platform::ReportError);
}

TEST_F(ReportFixture, PrintWithoutADefaultPrinterIsAnError) {
    // Skipped where a default printer exists, since print would then reach a real printer.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
    auto report = openLogbook({});
    EXPECT_THROW(report->print(), platform::ReportError);
}
