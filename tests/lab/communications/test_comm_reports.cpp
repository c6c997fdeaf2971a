// The request form's definition serves the communication window's 22 parameters and the blood-bank
// window's 18, from the same staged rows.
#include "tests/lab/communications/comm_fixture.h"

namespace commtest {
namespace {

class CommReports : public CommWindowTest {};

TEST_F(CommReports, TheRequestFormTakesTheLongAndTheShortCall) {
    conn->call("Lab_CleanUp_tbLabRequestForm", {"RC01"});
    conn->call("Lab_SaveRequestForm", {"LB", "1001", "01", "RC01", "HEMA", "JOCELYN ROBLES, RN", "STAT", "", "RQ-1",
                                       "patient's remarks", "", "", "C3002L"});
    const QVariantList shared = {lab::G().gstrAddress, QString(), "0010001", "2612015", "DELA CRUZ, JUAN", "45",
                                 "M", "MED101", "WARD"};
    struct Case {
        const char* what;
        QVariantList params;
        QString transplantLine;
    };
    const QVariantList longCall = shared + QVariantList{"", "STAT", "Transplant", "Pre-Dialysis", "REYES, ANA",
                                                         "IN-PATIENT", QDate(1981, 3, 2), "Pneumonia",
                                                         QDate(2026, 12, 4), "Married", "RC01", "HEMA", "C3002L"};
    const QVariantList shortCall = shared + QVariantList{"C3002L", "", "STAT", "Transplant", "Pre-Dialysis",
                                                          "REYES, ANA", "IN-PATIENT", "RC01", "HEMA"};
    for (const Case& c : {Case{"22 parameters", longCall, {}}, Case{"18 parameters", shortCall, {}}}) {
        SCOPED_TRACE(c.what);
        auto report = lab::G().reportEngine->open("LabRequestForm.rpt");
        report->setDocumentText("SAN ISIDRO MEDICAL CENTER");
        for (int i = 0; i < c.params.size(); ++i) report->setParameter(i, c.params[i]);
        const QString page = report->renderedText(1);
        EXPECT_TRUE(page.contains("COMPLETE BLOOD COUNT")) << page.toStdString();
        EXPECT_TRUE(page.contains("Transplant: Transplant   Dialysis: Pre-Dialysis")) << page.toStdString();
        EXPECT_TRUE(page.contains("Physician: REYES, ANA")) << page.toStdString();
        EXPECT_TRUE(page.contains("Request Type: STAT")) << page.toStdString();
    }
}

}  // namespace
}  // namespace commtest
