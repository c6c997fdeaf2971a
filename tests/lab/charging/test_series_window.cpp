// The charge-slip series window: a free number is stored as the series, a used one moves on to the
// first free number (also for an employee who has no series yet), another employee's series needs
// the right to change it, and every change is written to the audit trail.
#include "lab/charging/frmChargeSlipVerification.h"
#include "lab/shared/modGlobal.h"
#include "tests/lab/charging/requests_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace requeststest {
namespace {

using lab::frmChargeSlipVerification;

class SeriesWindowTest : public RequestsTest {
protected:
    frmChargeSlipVerification& w() { return frmChargeSlipVerification::instance(); }
    QStringList audit() {
        QStringList out;
        for (const auto& call : support::loggedCalls(conn, QString::fromLatin1(modGlobal::kAuditProcedure))) out << call.params.value(2).toString();
        return out;
    }
};

TEST_F(SeriesWindowTest, SavingStoresTheFirstFreeNumberOfTheSeries) {
    w().Form_Activate();
    EXPECT_EQ(w().txtChargeSlip->text(), "30001");  // RC01's last number is 30000
    EXPECT_EQ(w().txtEmployeeID->text(), "RC01");

    struct Case {
        QString employee, typed;
        int stored;          // the employee's last used number afterwards
        QString available;   // the number the message names
    };
    const QVector<Case> cases = {
        {"RC01", "4500", 4499, "4500"},
        {"ADMIN", "1001", 1003, "1004"},  // C1001L to C1003L are used
        {"NEW2", "1002", 1003, "1004"},   // no series yet: created, without testing one number for ever
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.employee.toStdString());
        platform.dialogs().clearMessages();
        w().txtEmployeeID->setText(c.employee);
        w().txtChargeSlip->setText(c.typed);
        EXPECT_TRUE(w().SaveSeries());
        EXPECT_EQ(counter(c.employee), c.stored);
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Available Charge Slip Number : " + c.available);
    }
    EXPECT_EQ(audit(), (QStringList{"CHANGED CHARGE SLIP SERIES OF RC01 TO 4500", "CHANGED CHARGE SLIP SERIES OF ADMIN TO 1004",
                                    "CHANGED CHARGE SLIP SERIES OF NEW2 TO 1004"}));
}

TEST_F(SeriesWindowTest, RefusedNumbersAndRights) {
    // A user without right A or J changes only the user's own series.
    user->employeeCode = QStringLiteral("RC01");
    struct NoRights : sharedtest::FakeCurrentUser {
        bool Have_Rights(const QString&) const override { return false; }
    };
    auto clerk = std::make_shared<NoRights>();
    clerk->connection = conn;
    clerk->employeeCode = QStringLiteral("RC01");
    lab::G().gobjCurrentUser = clerk;
    w().txtEmployeeID->setText("ADMIN");
    w().txtChargeSlip->setText("9000");
    EXPECT_FALSE(w().SaveSeries());
    EXPECT_EQ(counter("ADMIN"), 10000);
    // Texts that are no whole number, and an empty box.
    w().txtEmployeeID->setText("RC01");
    for (const QString& typed : {QStringLiteral("12.5"), QStringLiteral("3/4")}) {
        w().txtChargeSlip->setText(typed);
        EXPECT_FALSE(w().SaveSeries());
    }
    w().txtChargeSlip->clear();
    EXPECT_EQ(w().txtChargeSlip_KeyPress(13), 0);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Invalid Chargeslip Number!");
    EXPECT_EQ(w().txtChargeSlip_KeyPress('7'), '7');
    EXPECT_EQ(counter("RC01"), 30000);
    EXPECT_TRUE(audit().isEmpty());
}

// The window's keys as the user presses them: digits and the signs the box accepts are typed, any
// other key saves and keeps the window open, Escape closes without saving; "Save" saves and closes,
// also with an empty box after saying so; Enter in the employee box shows that employee's name.
TEST_F(SeriesWindowTest, TheKeysOfTheWindow) {
    auto key = [](QWidget* target, int k, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    };
    auto type = [&](const QString& text) {
        for (const QChar c : text) key(w().txtChargeSlip, 0, QString(c));
    };
    platform.dialogs().onModal(QStringLiteral("lab::frmChargeSlipVerification"), [&](QWidget*) {
        w().txtChargeSlip->clear();
        type("45/.7");
        EXPECT_EQ(w().txtChargeSlip->text(), "45/.7");
        key(w().txtChargeSlip, Qt::Key_Backspace);
        w().txtChargeSlip->setText("4600");
        type("x");  // not typed: it saves, and the window stays
        EXPECT_EQ(w().txtChargeSlip->text(), "4600");
        EXPECT_TRUE(w().isVisible());
        EXPECT_EQ(counter("RC01"), 4599);
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Available Charge Slip Number : 4600");
        // Another employee's name by Enter in the employee box, and an unknown code.
        w().txtEmployeeID->setText("MT01");
        key(w().txtEmployeeID, Qt::Key_Return, "\r");
        const QString mt01 = w().lblEmployeeName1->text();
        EXPECT_FALSE(mt01.isEmpty());
        w().txtEmployeeID->setText("NOBODY");
        key(w().txtEmployeeID, Qt::Key_Return, "\r");
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(
            "There is no employee number record that matched the code entered."));
        EXPECT_EQ(w().lblEmployeeName1->text(), mt01);
        w().txtEmployeeID->setText("RC01");
        w().txtChargeSlip->setText("4700");
        key(w().txtChargeSlip, Qt::Key_Escape);
        EXPECT_FALSE(w().isVisible());
    });
    platform::showModal(&w());
    EXPECT_EQ(counter("RC01"), 4599) << "Escape saves nothing";

    platform.dialogs().onModal(QStringLiteral("lab::frmChargeSlipVerification"), [&](QWidget*) {
        w().txtChargeSlip->clear();
        w().cmdSave->click();
        EXPECT_FALSE(w().isVisible());
    });
    platform.dialogs().clearMessages();
    platform::showModal(&w());
    EXPECT_EQ(platform.dialogs().prompts(), QStringList{"Invalid Chargeslip Number!"});
    EXPECT_EQ(counter("RC01"), 4599);
}

}  // namespace
}  // namespace requeststest
