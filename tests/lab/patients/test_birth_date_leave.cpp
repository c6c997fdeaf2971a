// A walk-in's birth date typed and the entry saved at once, as a clerk does: the age stored is the
// birth date's, however Save is pressed while the birth date still has the keyboard (its access key,
// a click during which the age's message comes up, Enter then the access key); and a birth date
// after today is refused by name at Save in every window that stores one, with nothing stored.
#include "lab/patients/frmAddWalkIn.h"
#include "lab/patients/frmRegisterOPD.h"
#include "lab/patients/frmWalkInUpdate.h"
#include "platform/dialogs.h"
#include "tests/lab/patients/patients_fixture.h"
#include "tests/support/keyboard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace patientstest;
using lab::frmAddWalkIn;
using lab::frmRegisterOPD;
using lab::frmWalkInUpdate;

namespace {

const QString kUpdate = QStringLiteral("lab::frmWalkInUpdate");
const QString kAgeMessage = QStringLiteral("The patient's age will be updated to 56.");
const QString kUpdated = QStringLiteral("Patient's information has been updated.");

// How the clerk presses Save with the keyboard still in the birth date.
enum class Press { AccessKey, Click, EnterThenAccessKey };

class BirthDateLeft : public PatientsTest {
protected:
    void TearDown() override {
        QApplication::setActiveWindow(nullptr);
        PatientsTest::TearDown();
    }
    QStringList row(const QString& hospNum) {
        const platform::Recordset r =
            conn->queryNative("SELECT BirthDate, Age FROM Patient_Data.tbCashPatient WHERE HospNum = ?1", {hospNum});
        if (r.eof()) return {QStringLiteral("(no patient)")};
        return {r.isNull(0) ? QStringLiteral("(none)") : r.text(0), r.text(1)};
    }
    // Clicks into the date box, as the clerk does, and types the date key by key.
    static void typeDate(QWidget* box, const QString& date) {
        QApplication::setActiveWindow(box->window());
        support::clickOnScreen(box);
        EXPECT_TRUE(box->hasFocus());
        support::typeKeys(box, date);
    }
    // Presses `save` as `how` says. A click's release reaches the window while the first message the
    // press brought up is still up, as it does under a modal message box.
    void press(QPushButton* save, Press how) {
        QWidget* w = save->window();
        switch (how) {
        case Press::AccessKey: support::pressKey(w, Qt::Key_S, Qt::AltModifier); break;
        case Press::EnterThenAccessKey:
            support::pressKey(w, Qt::Key_Return);
            support::pressKey(w, Qt::Key_S, Qt::AltModifier);
            break;
        case Press::Click: {
            bool held = true;
            platform.dialogs().whileShown = [&](const support::RecordedMessage&) {
                if (!held) return;
                held = false;
                support::releaseOnScreen(save);
            };
            support::pressOnScreen(save);
            if (held) support::releaseOnScreen(save);
            platform.dialogs().whileShown = nullptr;
            break;
        }
        }
    }
    // Lists the walk-ins named MORALES in Update Walk-In File and edits W1001 (born 07/07/1979, 47).
    void editMorales(frmWalkInUpdate& w) {
        QApplication::setActiveWindow(&w);
        support::typeKeys(&w, QStringLiteral("MORALES"));
        support::pressKey(&w, Qt::Key_Return);
        pick(w.grdTable, 1, QStringLiteral("W1001"));
        support::pressKey(&w, Qt::Key_E, Qt::AltModifier);
        ASSERT_EQ(w.ssWalkIn->currentIndex(), 1);
        ASSERT_EQ(w.txtHospNum->text(), "W1001");
    }
    void closeUpdate(frmWalkInUpdate& w) {
        platform.dialogs().answer(platform::MsgResult::Yes);
        w.cmdClose->click();
    }
};

TEST_F(BirthDateLeft, UpdateWalkInFileStoresTheAgeOfTheBirthDateHoweverSaveIsPressed) {
    const struct {
        const char* name;
        Press how;
    } cases[] = {
        {"Alt+S", Press::AccessKey},
        {"a click whose release comes while the age's message is up", Press::Click},
        {"Enter, then Alt+S", Press::EnterThenAccessKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        conn->execNative("UPDATE Patient_Data.tbCashPatient SET BirthDate = '1979-07-07 00:00:00', Age = '47' "
                         "WHERE HospNum = 'W1001'");
        QStringList said;
        platform.dialogs().onModal(kUpdate, [&](QWidget* window) {
            auto& w = *qobject_cast<frmWalkInUpdate*>(window);
            editMorales(w);
            platform.dialogs().clearMessages();
            typeDate(w.dtpBirthDate, QStringLiteral("1/1/1970"));
            press(w.cmdSave, c.how);
            said = platform.dialogs().prompts();
            closeUpdate(w);
        });
        platform::showModal(&frmWalkInUpdate::instance());
        // The age is put right before the save, which then runs and says so: one press is enough.
        EXPECT_EQ(said, (QStringList{kAgeMessage, kUpdated}));
        EXPECT_EQ(row(QStringLiteral("W1001")), (QStringList{"1970-01-01 00:00:00", "56"}));
    }
}

// Close is no leaving of the birth date for the next box: it asks its question alone, at one click.
TEST_F(BirthDateLeft, UpdateWalkInFileClosesAtOneClickWithoutPuttingTheAgeRight) {
    bool closed = false;
    platform.dialogs().onModal(kUpdate, [&](QWidget* window) {
        auto& w = *qobject_cast<frmWalkInUpdate*>(window);
        editMorales(w);
        platform.dialogs().clearMessages();
        typeDate(w.dtpBirthDate, QStringLiteral("1/1/1970"));
        platform.dialogs().answer(platform::MsgResult::Yes);
        support::clickOnScreen(w.cmdClose);
        closed = !w.isVisible();
        if (!closed) closeUpdate(w);
    });
    platform::showModal(&frmWalkInUpdate::instance());
    EXPECT_TRUE(closed);
    EXPECT_EQ(platform.dialogs().prompts(), QStringList{"Are you sure you want to exit?"});
    EXPECT_EQ(row(QStringLiteral("W1001")), (QStringList{"1979-07-07 00:00:00", "47"}));
}

// A birth date after today (12/07/2026 on the workstation) is named at Save, in each window that
// stores one; nothing is stored, and the keyboard is back in the box with the date selected. Today
// itself is a birth date (a newborn, age 0).
TEST_F(BirthDateLeft, ABirthDateAfterTodayIsRefusedByNameAtSaveInEveryWindowThatStoresOne) {
    struct Window {
        const char* name;
        QString title;  // of the refusal
        // Opens the window, types the date into its birth date, presses its Save (Alt+S) and then
        // leaves; gives what the box showed selected after the save, when the window stayed open.
        std::function<QString(const QString& date)> enter;
        QString hospNum;  // the walk-in whose row the save writes
    };
    int registered = 3;
    const auto nextNumber = [&] { return QStringLiteral("W%1").arg(1001 + registered); };
    const Window windows[] = {
        {"Walk-In Patients", QStringLiteral("Warning"),
         [&](const QString& date) {
             QString selected;
             platform.dialogs().onModal(QStringLiteral("lab::frmAddWalkIn"), [&](QWidget* window) {
                 auto& f = *qobject_cast<frmAddWalkIn*>(window);
                 QApplication::setActiveWindow(&f);
                 f.txtLastName->setFocus();
                 support::typeKeys(&f, QStringLiteral("SANTOS"));
                 typeDate(f.mskBdate, date);
                 support::pressKey(&f, Qt::Key_S, Qt::AltModifier);
                 if (!f.isVisible()) return;
                 selected = f.mskBdate->hasFocus() ? f.mskBdate->selectedText() : QStringLiteral("(not in the box)");
                 platform.dialogs().answer(platform::MsgResult::Yes);
                 f.cmdExit->click();
             });
             frmAddWalkIn::instance().Show();
             return selected;
         },
         {}},
        {"Register Walk-in", platform::programTitle(),
         [&](const QString& date) {
             QString selected;
             platform.dialogs().onModal(QStringLiteral("lab::frmRegisterOPD"), [&](QWidget* window) {
                 auto& r = *qobject_cast<frmRegisterOPD*>(window);
                 QApplication::setActiveWindow(&r);
                 support::typeKeys(&r, QStringLiteral("SANTOS"));
                 typeDate(r.txtBirth, date);
                 support::pressKey(&r, Qt::Key_S, Qt::AltModifier);
                 if (!r.isVisible()) return;
                 selected = r.txtBirth->hasFocus() ? r.txtBirth->selectedText() : QStringLiteral("(not in the box)");
                 platform.dialogs().answer(platform::MsgResult::Yes);
                 r.cmdOPD[1]->click();
             });
             frmRegisterOPD::instance().Show();
             return selected;
         },
         {}},
        {"Update Walk-In File", QStringLiteral("Update Walk-In File"),
         [&](const QString& date) {
             QString selected;
             platform.dialogs().onModal(kUpdate, [&](QWidget* window) {
                 auto& w = *qobject_cast<frmWalkInUpdate*>(window);
                 editMorales(w);
                 typeDate(w.dtpBirthDate, date);
                 support::pressKey(&w, Qt::Key_S, Qt::AltModifier);
                 const bool inBox = w.ssWalkIn->currentIndex() == 1 && w.dtpBirthDate->hasFocus();
                 if (w.ssWalkIn->currentIndex() == 1)
                     selected = inBox ? w.dtpBirthDate->selectedText() : QStringLiteral("(not in the box)");
                 closeUpdate(w);
             });
             platform::showModal(&frmWalkInUpdate::instance());
             return selected;
         },
         QStringLiteral("W1001")},
    };
    const struct {
        const char* date;
        bool refused;
    } dates[] = {{"03/15/2062", true}, {"01/01/2090", true}, {"12/08/2026", true}, {"12/07/2026", false}};
    for (const Window& window : windows) {
        for (const auto& d : dates) {
            const QString date = QString::fromLatin1(d.date);
            SCOPED_TRACE(std::string(window.name) + " " + d.date);
            conn->execNative("UPDATE Patient_Data.tbCashPatient SET BirthDate = '1979-07-07 00:00:00', Age = '47' "
                             "WHERE HospNum = 'W1001'");
            const int patients = support::rowCount(conn, "Patient_Data.tbCashPatient");
            const QString counter = conn->queryNative("SELECT lastopd FROM Patient_Data.tbLastWalkInNum").text(0);
            platform.dialogs().clearMessages();
            const QString selected = window.enter(date);
            const QString refusal = date + QStringLiteral(" is not a possible birth date: it is after today, 12/07/2026. "
                                                          "Type the date the patient was born, or leave the box empty "
                                                          "if it is not known.");
            if (d.refused) {
                ASSERT_FALSE(platform.dialogs().messages().empty());
                EXPECT_EQ(platform.dialogs().messages().front().prompt, refusal);
                EXPECT_EQ(platform.dialogs().messages().front().title, window.title);
                EXPECT_FALSE(platform.dialogs().shown(kUpdated));
                EXPECT_EQ(selected, date);
                EXPECT_EQ(support::rowCount(conn, "Patient_Data.tbCashPatient"), patients);
                EXPECT_EQ(conn->queryNative("SELECT lastopd FROM Patient_Data.tbLastWalkInNum").text(0), counter);
                EXPECT_EQ(row(QStringLiteral("W1001")), (QStringList{"1979-07-07 00:00:00", "47"}));
            } else {
                EXPECT_FALSE(platform.dialogs().shown(QStringLiteral("is not a possible")));
                const QString stored = window.hospNum.isEmpty() ? nextNumber() : window.hospNum;
                if (window.hospNum.isEmpty()) ++registered;
                EXPECT_EQ(row(stored), (QStringList{"2026-12-07 00:00:00", "0"}));
            }
        }
    }
}

}  // namespace
