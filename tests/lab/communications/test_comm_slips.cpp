// The charge slip a communication shows after its posting, as the user reads it: the date of the
// charges and the doctor who requested them, for a ward, an emergency-room and a sent-for-payment
// request.
#include "tests/lab/communications/comm_fixture.h"

namespace commtest {
namespace {

using platform::MsgResult;

class CommSlip : public CommWindowTest {};

TEST_F(CommSlip, TheSlipShowsTheDateOfItsChargesAndTheRequestingDoctor) {
    struct Case {
        const char* what;
        const char* id;
        const char* department;
        const char* type;
        const char* doctor;
        bool forPayment;
        const char* line;
    } cases[] = {
        {"ward request", "2612015", "MED", "I", "8201", false, "Date: 12/07/2026 9:30:00 AM   Requesting Doctor: DELA PAZ, ANTONIO"},
        {"emergency room", "2612040B", "ER", "O", "8205", false, "Date: 12/07/2026 9:30:00 AM   Requesting Doctor: TAN, VINCENT"},
        // The assessment lines of a send for payment carry the workstation's date alone.
        {"sent for payment", "2612012", "OB", "I", "8204", true, "Date: 12/07/2026   Requesting Doctor: CASTILLO, ELENA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->opened.clear();
        open(c.id, c.department, c.type, c.doctor);
        if (c.forPayment) {
            platform.dialogs().answer(MsgResult::Yes);
            w().cmdForPayment->click();
        } else {
            w().cmdPrint->click();
        }
        ASSERT_FALSE(engine->opened.empty());
        ASSERT_EQ(reportsOpened().first(), "LabChargeslip_NewFormat.rpt");
        const QString page = engine->opened[0]->renderedText(1);
        EXPECT_TRUE(page.contains(QString::fromLatin1(c.line))) << page.toStdString();
    }
}

}  // namespace
}  // namespace commtest
