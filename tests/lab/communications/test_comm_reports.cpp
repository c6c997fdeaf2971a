// The request form's definition serves the communication window's 22 parameters and the blood-bank
// window's 18, from the same staged rows.
#include "tests/lab/communications/comm_fixture.h"

#include <algorithm>

namespace commtest {
namespace {

class CommReports : public CommWindowTest {};

// Each value of either call is read under a caption naming what it holds, and a call that does not
// pass a value shows no caption for it. The values differ from each other, so a value under another's
// caption shows.
TEST_F(CommReports, TheRequestFormTakesTheLongAndTheShortCall) {
    conn->call("Lab_CleanUp_tbLabRequestForm", {"RC01"});
    conn->call("Lab_SaveRequestForm", {"LB", "1001", "01", "RC01", "HEMA", "JOCELYN ROBLES, RN", "STAT", "", "RQ-1",
                                       "patient's remarks", "", "", "C3002L"});
    const QVariantList shared = {lab::G().gstrAddress, QString(), "0010001", "2612015", "DELA CRUZ, JUAN", "45",
                                 "M", "MED101", "WARD"};
    const QStringList everyCall = {"Name: DELA CRUZ, JUAN", "Hospital No.: 0010001", "Admission No.: 2612015",
                                   "Age: 45", "Sex: M", "Room: MED101", "Classification: WARD",
                                   "Reference No.: C3002L", "Request Type: STAT", "Transplant: Transplant",
                                   "Dialysis: Pre-Dialysis", "Physician: REYES, ANA", "Patient Type: IN-PATIENT"};
    struct Case {
        const char* what;
        QVariantList params;
        QStringList shown;   // caption and value as a user reads them
        QStringList absent;  // captions of values the call does not pass
    };
    const Case cases[] = {
        {"22 parameters (the communication window)",
         shared + QVariantList{"OR-0045077", "STAT", "Transplant", "Pre-Dialysis", "REYES, ANA", "IN-PATIENT",
                               QDate(1981, 3, 2), "Pneumonia", QDate(2026, 12, 4), "Married", "RC01", "HEMA",
                               "C3002L"},
         everyCall + QStringList{"Section: HEMA", "O.R. No.: OR-0045077", "Civil Status: Married",
                                 "Birth Date: 03/02/1981", "Admitted: 12/04/2026", "Diagnosis: Pneumonia"},
         {}},
        {"18 parameters (the blood bank)",
         shared + QVariantList{"C3002L", "", "STAT", "Transplant", "Pre-Dialysis", "REYES, ANA", "IN-PATIENT",
                               "RC01", "BBNK"},
         everyCall + QStringList{"Section: BBNK"},
         {"O.R. No.", "Civil Status", "Birth Date", "Admitted", "Diagnosis"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto report = lab::G().reportEngine->open("LabRequestForm.rpt");
        report->setDocumentText("SAN ISIDRO MEDICAL CENTER");
        for (int i = 0; i < c.params.size(); ++i) report->setParameter(i, c.params[i]);
        const QString page = report->renderedText(1);
        // The row names who asked for it: the ward's nurse, whom the windows stage in the doctor's place.
        EXPECT_TRUE(page.contains("Code | Examination | Type | Specimen | Section | Requested By\n"
                                  "1001 | COMPLETE BLOOD COUNT (CBC) | STAT | WHOLE BLOOD (EDTA) | HEMA | JOCELYN ROBLES, RN"))
            << page.toStdString();
        // Read as the page reads: each caption with the value after it, on one line.
        const QStringList lines = page.split(QLatin1Char('\n'));
        for (const QString& pair : c.shown) {
            const bool found = std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
                return (QLatin1String("   ") + l + QLatin1String("   ")).contains(QLatin1String("   ") + pair + QLatin1String("   "));
            });
            EXPECT_TRUE(found) << pair.toStdString() << "\n" << page.toStdString();
        }
        for (const QString& caption : c.absent)
            EXPECT_FALSE(page.contains(caption + QLatin1Char(':'))) << caption.toStdString() << "\n" << page.toStdString();
    }
}

}  // namespace
}  // namespace commtest
