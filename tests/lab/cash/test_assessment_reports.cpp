// The cash print-outs' report definitions over the demo hospital: each, given the parameters its
// window passes, prints the demo rows it is for (and no other user's or assessment's).
#include "backends/reporting/ReportEngine.h"
#include "lab/shared/reportout.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/localdb_fixture.h"

#include <gtest/gtest.h>

namespace cashtest {
namespace {

// Four cash report definitions are opened over the demo database, each given its window's
// parameters; each case's strings must appear in the rendered text, and the row staged below must
// never appear.
TEST(AssessmentReports, EachSlipPrintsTheDemoRowsItsParametersName) {
    support::PlatformScope platform;
    auto db = support::demoDatabase();
    // A staged slip of another user, which must not show.
    db->execNative("INSERT INTO Laboratory.tbLabChargeSlip (UserId, ItemID, Description, Quantity, Amount, Remarks) "
                   "VALUES ('MT01', '7002', 'GRAM STAIN', 1, 250, '')");
    reporting::DefinitionEngine engine(db, modGlobal::ReportsFolder());
    // The list has 21 slots, and the unset ones stay as empty QVariants. The count must match the
    // definition, as checked at the start of each case, so both lists change together.
    QVariantList staged(21);
    staged[0] = "FLORES, ANNA MARIE CRUZ";
    staged[3] = "LB704";
    staged[4] = "OPD-PAY";
    staged[10] = "DEPARTMENT OF PATHOLOGY";
    staged[12] = "Original Copy";
    staged[18] = "ADMIN";
    // AssessSlip takes 17 parameters. The user's name sits at index 15 here, but at index 18 in
    // the staged list.
    QVariantList assessSlip(17);
    assessSlip[0] = "FLORES, ANNA MARIE CRUZ";
    assessSlip[3] = "LB704";
    assessSlip[10] = "DEPARTMENT OF PATHOLOGY";
    assessSlip[12] = "Duplicate Copy";
    assessSlip[15] = "ADMIN";
    struct Case {
        const char* file;
        QVariantList params;
        QStringList shown;
    } cases[] = {
        {"LabChargeSlip.RPT", staged, {"FASTING BLOOD SUGAR (FBS)", "SALAZAR,RENATO", "Professional Fee", "OPD-PAY", "LB704", "2,471.00", "DEPARTMENT OF PATHOLOGY"}},
        {"AssessSlip.RPT", assessSlip, {"HISTOPATHOLOGY (SMALL SPECIMEN)", "Duplicate Copy", "LB704", "DEPARTMENT OF PATHOLOGY"}},
        {"Chargeslip.RPT", {"LABORATORY ASSESSMENT SLIP LB704", "TW1002C", "LB704"},
         {"LABORATORY ASSESSMENT SLIP LB704", "FASTING BLOOD SUGAR (FBS)", "SALAZAR,RENATO", "2,471.00"}},
        {"LabChargeslip_NewFormat.rpt", {"415 Rizal Avenue", "Original Copy", "TW1003C", "LB703"},
         {"HEPATITIS B SURFACE ANTIGEN (HBSAG)", "DIMAANO, RODEL CASTRO", "427.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto report = engine.open(QString::fromLatin1(c.file));
        ASSERT_TRUE(report);
        // Checking the count first means the parameter loop never indexes past what the definition
        // declares.
        ASSERT_EQ(report->parameterCount(), c.params.size());
        // Points the report at the Laboratory database, which holds the tbLabChargeSlip row
        // inserted above.
        report->setDatabase(QStringLiteral("Laboratory"));
        for (int i = 0; i < c.params.size(); ++i) report->setParameter(i, c.params[i]);
        const QString text = report->renderedText(1);
        // On a miss, the whole rendered text is printed, so the output shows what the report did
        // print.
        for (const QString& s : c.shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        // Every report is checked against MT01's GRAM STAIN row, so a slip that drops its user
        // filter fails here.
        EXPECT_FALSE(text.contains("GRAM STAIN")) << text.toStdString();
    }
}

}  // namespace
}  // namespace cashtest
