// The late-charge and manual request windows driven from the keyboard alone, as the key reaches the
// window: the billed-patient list picked with Enter, the keyboard then in the Doctor box the save
// asks for; Tab from OR # on to the exams; an access key that never types its letter;
// the window left as it looks up the patient.
#include "tests/lab/latecharges/latecharges_fixture.h"
#include "tests/support/keyboard.h"

#include <QTimer>

namespace latecharges {
namespace {

using platform::MsgResult;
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

// OR # left by Enter (the exams show, the keyboard stays, then Tab) or by Tab alone: either way the
// exams' grid shows and Tab takes the keyboard on to it, where the code typed is the first row's.
TEST_F(KeyboardTest, TabFromTheORNumberReachesTheExams) {
    const auto road = [&](bool enterFirst) {
        SCOPED_TRACE(enterFirst ? "Enter, then Tab" : "Tab alone");
        runManual([&] {
            manual().optPatientType[2]->setChecked(true);
            manual().txtLName->setText(QStringLiteral("2612015"));
            manual().txtLName_Enter();
            manual().txtDoctorID->setText(QStringLiteral("8201"));
            manual().txtDoctorID_Enter();
            manual().txtCSNum->setFocus();
            typeKeys(&manual(), QStringLiteral("126"));
            pressKey(&manual(), Qt::Key_Tab);
            ASSERT_TRUE(keyboardIn(manual().txtORNum));
            EXPECT_FALSE(manual().grdInput->widget()->isVisible());
            typeKeys(&manual(), QStringLiteral("OR80"));
            if (enterFirst) {
                pressKey(&manual(), Qt::Key_Return);
                ASSERT_TRUE(manual().grdInput->widget()->isVisible());
                EXPECT_TRUE(keyboardIn(manual().txtORNum));
            }
            pressKey(&manual(), Qt::Key_Tab);
            EXPECT_TRUE(manual().grdInput->widget()->isVisible());
            EXPECT_TRUE(manual().fraTable->isEnabled());
            EXPECT_TRUE(keyboardIn(manual().grdInput->widget()));
            EXPECT_FALSE(keyboardIn(manual().txtHospNum));
            typeKeys(&manual(), QStringLiteral("1001"));
            pressKey(&manual(), Qt::Key_Return);
            EXPECT_EQ(manual().grdInput->Get_CellText(1, 1), "1001");
            EXPECT_EQ(manual().txtORNum->text(), "OR80");
            manual().cmdExit_Click();
        });
    };
    road(true);
    TearDown();
    SetUp();
    road(false);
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

// The admission typed and Enter: the window answers once more before the billed-patient list opens
// (it lets the events run). Left then (Exit by its Alt+X, Esc, the close box, the exit confirmed), the
// window is gone and its Enter goes no further: no list opens over a window that is gone, no patient
// is taken. Opened again, the same Enter opens the list and takes the patient.
TEST_F(KeyboardTest, TheWindowLeftAsItLooksUpThePatientOpensNoList) {
    enum class Way { AltX, Esc, CloseBox };
    const struct {
        const char* name;
        Way way;
    } cases[] = {{"Alt+X", Way::AltX}, {"Esc", Way::Esc}, {"close box", Way::CloseBox}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grantLate();
        searchChooses(QStringLiteral("2611032"));
        const int searches = platform.dialogs().modalCount(QStringLiteral("lab::frmReceivableSearch"));
        bool goneAtOnce = false;
        runLate([&] {
            late().txtRequestEntry[0]->setFocus();
            typeKeys(&late(), QStringLiteral("2611032"));
            QTimer::singleShot(0, &late(), [&] {
                platform.dialogs().answer(MsgResult::Yes);  // exit without saving
                switch (c.way) {
                case Way::AltX: pressKey(&late(), Qt::Key_X, Qt::AltModifier); break;
                case Way::Esc: pressKey(&late(), Qt::Key_Escape); break;
                case Way::CloseBox: support::closeOnScreen(&late()); break;
                }
                goneAtOnce = !late().isVisible();
            });
            pressKey(&late(), Qt::Key_Return);
        });
        EXPECT_TRUE(goneAtOnce);
        EXPECT_EQ(platform.dialogs().pendingAnswers(), 0);
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReceivableSearch")), searches);
        EXPECT_TRUE(late().lblRequestEntry[5]->text().isEmpty()) << late().lblRequestEntry[5]->text().toStdString();

        runLate([&] {
            late().txtRequestEntry[0]->setFocus();
            typeKeys(&late(), QStringLiteral("2611032"));
            pressKey(&late(), Qt::Key_Return);
            EXPECT_EQ(late().lblRequestEntry[5]->text(), "DIZON, ARTURO PINEDA");
            platform.dialogs().answer(MsgResult::Yes);
            late().cmdExit_Click();
        });
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReceivableSearch")), searches + 1);
        EXPECT_FALSE(late().isVisible());
    }
}

}  // namespace
}  // namespace latecharges
