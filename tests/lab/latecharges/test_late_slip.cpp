// The slip of a late charge as the clerk reads it in the viewer: the date of the charges and the
// doctor who requested them.
#include "tests/lab/latecharges/latecharges_fixture.h"

#include <QLineEdit>

namespace latecharges {
namespace {

TEST_F(LateChargesTest, ALateChargesSlipShowsItsDateAndTheRequestingDoctor) {
    QString firstPage;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"),
                               [&](QWidget* v) { firstPage = reportOf(v)->renderedText(1); });
    grantLate();
    runLate([&] {
        pickBilled("2611031");
        late().SearchDoctor("8204");
        addCode(late(), "1001");
        late().cmdSavePrint_Click();
    });
    EXPECT_TRUE(firstPage.contains("Date: 12/07/2026 9:30:00 AM   Requesting Doctor: CASTILLO, ELENA\n"))
        << firstPage.toStdString();
}

}  // namespace
}  // namespace latecharges
