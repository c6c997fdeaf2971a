// The in-patient census: the day's census prepared on the server's date and previewed by station or
// by name, each under its own title.
#include "backends/reporting/ReportEngine.h"
#include "lab/patients/frmInPatientCensus.h"
#include "lab/shared/reportout.h"
#include "platform/reporting.h"
#include "tests/lab/patients/patients_fixture.h"
#include "tests/support/menu_window.h"

#include <QPushButton>
#include <QRadioButton>

using namespace patientstest;

// The census fixture adds a report engine over the program's report definitions folder, so each
// preview renders a real report against the fixture's patients.
class Census : public PatientsTest {
protected:
    void SetUp() override {
        PatientsTest::SetUp();
        // The engine is built after the base SetUp because `conn` is only ready once that has run.
        lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
    }
};

// Each case checks one radio button, and that choice alone decides which procedure runs, which
// report file is previewed and what caption the viewer gets.
TEST_F(Census, EachKindPreparesTheServersDayAndPreviewsItsReportUnderItsOwnTitle) {
    struct Case {
        bool byStation;
        const char* procedure;
        const char* title;
        const char* report;
    };
    const Case cases[] = {
        {true, "Patient_Data..sp_adm_censusbystation", "Census By Station", "CensusByStation_Jvq.RPT"},
        {false, "Patient_Data..sp_adm_censusallpatient", "Grand Census (Sorted By Name)", "GrandCensus_JVQ.RPT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The log is cleared for each case, so the procedure call read back at the end comes from
        // this case's preview only.
        conn->clearCommandLog();
        lab::frmInPatientCensus& w = lab::frmInPatientCensus::instance();
        (c.byStation ? w.optByStation : w.optByName)->setChecked(true);
        QString caption, page, file;
        QVariantList params;
        // The viewer hook runs while the preview is modal and records its caption, the first
        // page's text, the file name and every parameter.
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* viewer) {
            caption = viewer->windowTitle();
            platform::Report& r = *lab::G().gobjReport;
            page = r.renderedText(1);
            file = r.fileName();
            for (int i = 0; i < r.parameterCount(); ++i) params << r.parameter(i);
        });
        // A Yes is queued for the exit question, which the last check expects as the final
        // message.
        platform.dialogs().answer(platform::MsgResult::Yes);
        w.cmdDate[0]->click();
        EXPECT_EQ(caption, QString::fromLatin1(c.title));
        // Each kind its own report, for the server's day (not the workstation's).
        EXPECT_TRUE(file.endsWith(QString::fromLatin1(c.report), Qt::CaseInsensitive)) << file.toStdString();
        // The report gets the server's day as yyyy/MM/dd; the procedure gets that same day plus an
        // empty second argument.
        EXPECT_EQ(params, (QVariantList{"2026/12/07"}));
        EXPECT_EQ(support::loggedCalls(conn, c.procedure).value(0).params, (QVariantList{"2026/12/07", ""}));
        // In the hospital that day: the ward patient, not the one discharged two days before.
        EXPECT_TRUE(page.contains("DE LEON, RICARDO MANALO")) << page.toStdString();
        // GARCIANO's admission 2612007 was discharged on 2026-12-05, two days before the census
        // day of 12/07, so he must not be listed.
        EXPECT_FALSE(page.contains("GARCIANO")) << page.toStdString();
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Are you sure you want to exit?");
    }
}

TEST_F(Census, AMissingReportShowsNothingElseAndNoKeepsTheWindow) {
    // The engine points at a folder that does not exist, so the census report cannot be found.
    lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, QStringLiteral("/nonexistent"));
    lab::frmInPatientCensus& w = lab::frmInPatientCensus::instance();
    w.cmdDate[0]->click();
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains("is missing or has been deleted"));
    // Answering No to the exit question must keep the window, and it is shown as a menu window
    // first so that `isVisible` has meaning.
    platform.dialogs().answer(platform::MsgResult::No);
    support::showAsMenuWindow(w);
    w.cmdDate[1]->click();
    EXPECT_TRUE(w.isVisible());
}
