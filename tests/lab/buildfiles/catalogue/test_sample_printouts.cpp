// The sample print-outs against the demo hospital and the program's own report definitions: each
// opens its report with the heading values in its order, its sub-reports, its caption, and shows a
// readable first page; a missing report stops with the opener's message.
#include "backends/reporting/ReportEngine.h"
#include "lab/buildfiles/catalogue/modPrintOut_Sample.h"
#include "lab/shared/reportout.h"
#include "platform/reporting.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/print_keeping.h"

#include <QDir>
#include <QTemporaryDir>

namespace sampletest {

namespace s = modPrintOut_Sample;

class SamplePrintOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        lab::resetGlobals();
        conn = support::demoDatabase();
        auto& g = lab::G();
        g.gcnnMain = conn;
        user->connection = conn;
        g.gobjCurrentUser = user;
        g.gstrCompany = "DEMO GENERAL HOSPITAL";
        g.gstrAddress = "12 Main Street";
        g.reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
    }
    void TearDown() override { lab::resetGlobals(); }

    support::PlatformScope platform;
    std::shared_ptr<localdb::LocalConnection> conn;
    std::shared_ptr<sharedtest::FakeCurrentUser> user = std::make_shared<sharedtest::FakeCurrentUser>();
};

// Each row gives the print routine, the report file it must open (compared without regard to
// case), the viewer caption, the leading heading parameters, one line its first page must show,
// and the sub-reports whose first two parameters are read while the viewer is open.
TEST_F(SamplePrintOutTest, EachSampleShowsItsReportWithTheHeadingAndItsCaption) {
    // A is the address, C the company and E an empty string, so {C, A, E, E, E} means the company
    // first, the address second and three empty values after them.
    const QString A = "12 Main Street", C = "DEMO GENERAL HOSPITAL", E;
    const struct {
        std::function<void()> routine;
        QString file, caption;
        QVariantList parameters;
        QString shows;  // a line of its first page
        QStringList subreports;
    } cases[] = {
        {s::PrintSampleAPTT, "LabPrint_APTT.RPT", "APTT Result", {A, E}, "APTT (patient)", {}},
        {s::PrintSampleCrossmatch, "LabPrint_Crossmatch.RPT", "Crossmatch Result", {C, A, E, E, E}, "Major crossmatch", {}},
        {s::PrintSampleFlowCytometry, "LabPrint_FlowCytometry.RPT", "Flowcytometry Result", {C, A, E, E, E}, "CD4", {}},
        {s::PrintSampleHLAScreening, "LabPrint_HLA_Screening.RPT", "HLA Antibody Screening Result", {C, A, E, E, E},
         "Panel reactive antibody", {}},
        {s::PrintSampleHLASpecific, "LabPrint_HLA_Specific.RPT", "HLA Antibody Specific Result", {C, A, E, E, E}, "HLA-DQ", {}},
        {s::PrintSampleCultureSensitivity, "LabPrint_CS.RPT", "Kirby - Bauer Method", {E, A}, "CEFTRIAXONE", {"Antibiotic"}},
        {s::PrintSampleHistopath, "LabPrint_Histopath.RPT", "Surgical Pathology / Cytology Report",
         {C, A, E, E, E, "X", "False"}, "CHRONIC CHOLECYSTITIS", {}},
        {s::PrintSampleUrinalysis, "LabPrint_Urinalysis.RPT", "", {A, E}, "Specific gravity", {}},
        {s::PrintSampleWidal, "LabPrint_Widal.RPT", "", {A, E}, "O antigen", {}},
        {s::PrintSampleStoneAnalysis, "LabPrint_StoneAnalysis.RPT", "Stone Analysis Result", {C, A, E, E, E},
         "Calcium oxalate", {}},
        {s::PrintSamplePapSmear, "LabPrint_Papsmear.RPT", "Department of Laboratory Medicine", {C, A, E, E, E},
         "Maturation index", {}},
        {[] { s::PrintSamplePreFormatted("P"); }, "LabPrint_PreFormattedExams.RPT", "Department of Laboratory Medicine",
         {C, A, E, E, E}, "Dengue NS1 antigen",
         {"ShortForm.rpt", "NormalValueFormat.rpt", "ConversionFactor.rpt", "SpecificColumn1.rpt", "SpecificColumn2.rpt",
          "NormalValueRangeFormat.rpt"}},
        {s::PrintSampleLupus, "LabPrint_Lupus.RPT", "CYA Result", {C, A, E, E, E}, "dRVVT screen", {}},
        {s::PrintSampleWithNormalValues, "LabPrint_With_NormalValues.RPT", "Laboratory Result", {A, E}, "mmol/L",
         {"Conversion", "SI"}},
        {[] { s::PrintSampleFecalysis("T"); }, "LabPrint_Fecalysis.RPT", "Clinical Microscopy Result", {A, E},
         "NO OVA OR PARASITE SEEN", {}},
        {[] { s::PrintSampleFecalysis("F"); }, "LabPrint_FecalOccult.RPT", "Clinical Microscopy Result", {C, A, E, E, E},
         "Occult blood", {}},
        {s::PrintSampleWithCutOff, "LabPrint_WithCutOff.RPT", "Laboratory Result", {A, E}, "HBsAg (ELISA)", {}},
        {s::PrintSampleShortFormWithRemark, "LabPrint_ShortFormWIthRemark.RPT", "Laboratory Result", {C, A, E, E, E, "1"},
         "Pregnancy test", {}},
        {s::PrintSampleWithInterpretation, "LabPrint_WithInterpretation.RPT", "Laboratory Result With Interpretation",
         {C, A, E, E, E}, "Anti-HAV IgM", {}},
        {s::PrintSampleSemenAnalysis, "LabPrint_SemenAnalysis.RPT", "Semen Analysis Report", {A, E}, "Sperm count", {}},
    };
    // Each case installs a viewer handler, runs its routine and then checks what the handler
    // captured, because the report is only reachable through lab::G().gobjReport while the viewer
    // is open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QString caption, file, text;
        QVariantList parameters;
        QStringList subParameters;
        // The handler copies the caption, file name, every parameter, each sub-report's first two
        // parameters joined by "/", and page 1 as text, so the checks below can run after the
        // modal viewer has closed.
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* viewer) {
            auto& report = *lab::G().gobjReport;
            caption = viewer->windowTitle();
            file = report.fileName();
            for (int i = 0; i < report.parameterCount(); ++i) parameters << report.parameter(i);
            // Only the number of these joined entries is compared below, not their text, so a
            // listed sub-report just has to be openable with two readable parameters.
            for (const QString& sub : c.subreports)
                subParameters << report.openSubreport(sub).parameter(0).toString() + "/" +
                                     report.openSubreport(sub).parameter(1).toString();
            text = report.renderedText(1);
        });
        // The audit row count is taken before the print so that the final check proves the routine
        // adds exactly one audit row, not merely that one with the right remark exists.
        const int before = support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate");
        c.routine();
        // ASSERT, not EXPECT: any prompt means the viewer likely never opened, so the captured
        // strings would be empty and every later check would only repeat that failure.
        ASSERT_EQ(platform.dialogs().prompts(), QStringList());
        EXPECT_EQ(file.toLower(), c.file.toLower());
        EXPECT_EQ(caption, c.caption);
        // Only the first c.parameters.size() report parameters are compared; for the
        // histopathology case that is seven values, ending with "X" and "False", and any
        // parameters beyond those are not checked.
        EXPECT_EQ(parameters.mid(0, c.parameters.size()), c.parameters);
        EXPECT_EQ(subParameters.size(), c.subreports.size());
        // Every first page must carry the company, the address, the case's own line and the
        // signature caption.
        for (const QString& line : {QString("DEMO GENERAL HOSPITAL"), QString("12 Main Street"), c.shows,
                                    QString("Medical Technologist")})
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
        // The signature lines close the result, below every sub-report's lines.
        const int signedAt = text.indexOf(QStringLiteral("Medical Technologist"));
        // If either text is absent, indexOf or lastIndexOf returns -1, so this check fails
        // whenever the signature is missing.
        EXPECT_GT(signedAt, text.lastIndexOf(c.shows)) << text.toStdString();
        // Only the normal-values report is also checked for an SI units block, which must also sit
        // above the signature.
        if (c.file == QLatin1String("LabPrint_With_NormalValues.RPT")) {
            EXPECT_GT(signedAt, text.lastIndexOf(QStringLiteral("SI UNITS"))) << text.toStdString();
        }
        // The remark is "OPENED REPORT " followed by the file name spelled exactly as in the
        // table, so each print must log its own report by name.
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate", "Remarks = ?",
                                    {QString("OPENED REPORT ") + c.file}),
                  1);
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), before + 1);
    }
    // The pre-formatted sample gives each of its sub-reports an empty value and "1".
    QStringList subs;
    // A second handler reads only the SpecificColumn2 sub-report's second parameter, and the
    // routine is called with "2" instead of "P".
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) {
        subs << lab::G().gobjReport->openSubreport("SpecificColumn2.rpt").parameter(1).toString();
    });
    s::PrintSamplePreFormatted("2");
    EXPECT_EQ(subs, QStringList{"1"});
    // The placeholder prints nothing and says nothing.
    s::PrintSamplePlaceholder("");
    // Counting every viewer the test opened, one per case plus one for the "2" call, shows that
    // the placeholder opened none.
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), int(std::size(cases)) + 1);
}

// The stool examination's sample goes straight to the printer: what it prints is the report's
// heading and the demo's stool examination lines.
TEST_F(SamplePrintOutTest, TheStoolExaminationSampleIsPrintedWithItsLines) {
    // The keeping engine wraps the fixture's engine and keeps the last report it handled, with its
    // print count and printed text, so a report sent straight to the printer can still be
    // inspected.
    auto engine = std::make_shared<support::PrintKeepingEngine>(lab::G().reportEngine);
    // Replacing the global engine is what makes the routine use the wrapper.
    lab::G().reportEngine = engine;
    s::PrintSampleStoolExam();
    EXPECT_EQ(platform.dialogs().prompts(), QStringList());
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0) << "printed, not previewed";
    // ASSERT guards the dereferences below: a null last means no report went through the engine.
    ASSERT_NE(engine->last, nullptr);
    EXPECT_EQ(engine->last->fileName().toLower(), QStringLiteral("labprint_stoolexam.rpt"));
    EXPECT_EQ(engine->last->prints, 1);
    // Unlike most previewed samples, whose first parameter is the company, this report's first
    // parameter is the address.
    EXPECT_EQ(engine->last->parameter(0), "12 Main Street");
    const QString text = engine->last->printedText;
    for (const char* line : {"DEMO GENERAL HOSPITAL", "12 Main Street", "STOOL ANALYSIS RESULT", "GROSS", "Color", "BROWN",
                             "Consistency", "FORMED", "Medical Technologist"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
}

TEST_F(SamplePrintOutTest, AMissingReportStopsWithTheOpenersMessageBeforeItsSubReports) {
    // The temporary program folder has an empty Reports subfolder, so no report definition can be
    // found in it.
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath("Reports"));
    platform.environment().setProgramFolder(program.path());
    // The engine is rebuilt because the one from SetUp was given the reports folder of the old
    // program folder.
    lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
    const int audit = support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate");
    // The queued OK answers the single missing-report message the routine is expected to show.
    platform.dialogs().answer(platform::MsgResult::OK);
    s::PrintSampleWithNormalValues();
    ASSERT_EQ(platform.dialogs().prompts().size(), 1);
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.endsWith("LabPrint_With_NormalValues.RPT\" is missing or has been deleted."))
        << platform.dialogs().lastMessage().prompt.toStdString();
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
    // An unchanged audit count shows that no "OPENED REPORT" line is written when the report could
    // not be opened.
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), audit);
}

}  // namespace sampletest
