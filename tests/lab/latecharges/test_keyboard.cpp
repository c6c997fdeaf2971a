// The late-charge and manual request windows driven from the keyboard alone, as the key reaches the
// window: the billed-patient list picked with Enter, the keyboard then in the Doctor box the save
// asks for; Tab from OR # on to the exams; an access key that never types its letter.
#include "tests/lab/latecharges/latecharges_fixture.h"
#include "tests/support/keyboard.h"

namespace latecharges {
namespace {

using support::pressKey;
using support::typeKeys;

class KeyboardTest : public LateChargesTest {
protected:
    void TearDown() override {
        QApplication::setActiveWindow(nullptr);  // the keys made the windows active
        LateChargesTest::TearDown();
    }
    static bool keyboardIn(const QWidget* w) {
        const QWidget* f = QApplication::focusWidget();
        return f && (f == w || w->isAncestorOf(f));
    }
};

// The admission typed and Enter; in the billed-patient list the lit admission is taken with Enter
// (in the search box the list opened with, or in the list itself); the admission names no doctor,
// so the keyboard is in the Doctor box: the doctor typed there is the slip's.
TEST_F(KeyboardTest, ThePatientPickedWithEnterThenTheDoctorTyped) {
    const auto pick = [&](bool inTheList) {
        SCOPED_TRACE(inTheList ? "Enter in the list" : "Enter in the search box");
        grantLate();
        const int searches = platform.dialogs().modalCount(QStringLiteral("lab::frmReceivableSearch"));
        platform.dialogs().onModal(QStringLiteral("lab::frmReceivableSearch"), [&](QWidget* w) {
            auto& s = static_cast<lab::frmReceivableSearch&>(*w);
            ASSERT_GT(s.grdTable->rowCount(), 0);
            s.txtSearch->setFocus();
            if (inTheList) pressKey(&s, Qt::Key_Down);
            pressKey(&s, Qt::Key_Return);
            EXPECT_FALSE(s.isVisible());
        });
        runLate([&] {
            late().txtRequestEntry[0]->setFocus();
            typeKeys(&late(), QStringLiteral("2611032"));
            pressKey(&late(), Qt::Key_Return);
            EXPECT_EQ(late().lblRequestEntry[5]->text(), "DIZON, ARTURO PINEDA");
            typeKeys(&late(), QStringLiteral("8201"));
            EXPECT_EQ(late().txtDoctorID->text(), "8201");
            EXPECT_TRUE(late().grdInput->Get_CellText(1, 1).isEmpty());
            late().cmdExit_Click();
        });
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReceivableSearch")), searches + 1)
            << platform.dialogs().prompts().join(" | ").toStdString();
    };
    pick(false);
    TearDown();
    SetUp();
    pick(true);
}

// Enter in OR # shows the exams and keeps the keyboard there; Tab goes on to the exams, where the
// code typed is the first row's.
TEST_F(KeyboardTest, TabFromTheORNumberReachesTheExams) {
    runManual([&] {
        fillManualHeader("126", QString());
        manual().txtORNum->setFocus();
        typeKeys(&manual(), QStringLiteral("OR80"));
        pressKey(&manual(), Qt::Key_Return);
        ASSERT_TRUE(manual().grdInput->widget()->isVisible());
        EXPECT_TRUE(keyboardIn(manual().txtORNum));
        pressKey(&manual(), Qt::Key_Tab);
        EXPECT_TRUE(keyboardIn(manual().grdInput->widget()));
        typeKeys(&manual(), QStringLiteral("1001"));
        pressKey(&manual(), Qt::Key_Return);
        EXPECT_EQ(manual().grdInput->Get_CellText(1, 1), "1001");
        manual().cmdExit_Click();
    });
}

// Alt and the letter of a button that is off (Save/&Next, Sa&ve/Exit before a patient) does nothing:
// the letters never go into the box that has the keyboard.
TEST_F(KeyboardTest, AnAccessKeyNeverTypesItsLetter) {
    runManual([&] {
        manual().txtLName->setFocus();
        ASSERT_FALSE(manual().cmdSaveNext->isEnabled());
        pressKey(&manual(), Qt::Key_N, Qt::AltModifier);
        pressKey(&manual(), Qt::Key_V, Qt::AltModifier);
        EXPECT_EQ(manual().txtLName->text(), "");
        typeKeys(&manual(), QStringLiteral("de"));
        EXPECT_EQ(manual().txtLName->text(), "DE");
        manual().cmdExit_Click();
    });
    grantLate();
    runLate([&] {
        late().txtRequestEntry[0]->setFocus();
        pressKey(&late(), Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(late().txtRequestEntry[0]->text(), "");
        late().cmdExit_Click();
    });
    EXPECT_TRUE(platform.dialogs().prompts().filter(QStringLiteral("save"), Qt::CaseInsensitive).isEmpty())
        << platform.dialogs().prompts().join(" | ").toStdString();
}

}  // namespace
}  // namespace latecharges
