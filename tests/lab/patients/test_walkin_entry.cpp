// The walk-in entry window: the next number of the walk-in counter, skipping numbers already held,
// and the patient stored in one transaction that a failure at any command leaves untouched.
#include "lab/patients/frmAddWalkIn.h"
#include "tests/lab/patients/patients_fixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace patientstest;
using lab::frmAddWalkIn;

namespace {
const QString kWalkInWindow = QStringLiteral("lab::frmAddWalkIn");
}  // namespace

class WalkInEntry : public PatientsTest {
protected:
    void setCounter(const QString& last) {
        conn->execNative("UPDATE Patient_Data.tbLastWalkInNum SET lastopd = ?1", {last});
        conn->clearCommandLog();
    }
    QString counter() { return conn->queryNative("SELECT lastopd FROM Patient_Data.tbLastWalkInNum").text(0); }
    // Opens the window, types a patient and saves.
    void enterAndSave(std::function<void(frmAddWalkIn&)> beforeSave = {}) {
        platform.dialogs().onModal(kWalkInWindow, [&](QWidget* w) {
            auto& f = *qobject_cast<frmAddWalkIn*>(w);
            EXPECT_FALSE(f.cmdSave->isEnabled());
            f.txtLastName->setText(QStringLiteral(" SANTOS "));
            f.optCivil[5]->setChecked(true);
            if (beforeSave) beforeSave(f);
            f.cmdSave->click();
        });
        frmAddWalkIn::instance().Show();
    }
};

TEST_F(WalkInEntry, NextNumbersFromTheCounter) {
    struct Case {
        const char* counter;
        QStringList taken;
        const char* given;
    };
    const Case cases[] = {
        {"A000123", {}, "A124"},                // the zeros of the number part are not kept
        {"A", {}, "A1"},                        // a lone prefix
        {"B123", {"B124", "B125"}, "B126"},     // numbers a walk-in holds are skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        setCounter(QString::fromLatin1(c.counter));
        for (const QString& h : c.taken)
            support::insertRow(conn, "Patient_Data.tbCashPatient", {{"HospNum", h}, {"LastName", "X"}, {"FirstName", "Y"}});
        enterAndSave();
        EXPECT_TRUE(frmAddWalkIn::instance().NewEntry());
        EXPECT_EQ(frmAddWalkIn::instance().LastHospitalNumber(), QString::fromLatin1(c.given));
        EXPECT_EQ(counter(), QString::fromLatin1(c.given));
        const platform::Recordset row = conn->queryNative(
            "SELECT LastName, FirstName, Sex, CivilStatus, BirthDate FROM Patient_Data.tbCashPatient WHERE HospNum = ?1",
            {QString::fromLatin1(c.given)});
        ASSERT_FALSE(row.eof());
        EXPECT_EQ(row.text(0), "SANTOS");
        EXPECT_EQ(row.text(1), "");
        EXPECT_EQ(row.text(2), "M");
        EXPECT_EQ(row.text(3), "5");
        EXPECT_TRUE(row.isNull(4));
    }
}

TEST_F(WalkInEntry, AFailureAtEachCommandUsesUpNoNumberAndLeavesNoPatient) {
    // The commands of a save: begin, read the counter, move it, count the number, look it up, store
    // the patient, commit.
    for (int step = 1; step <= 7; ++step) {
        SCOPED_TRACE(step);
        setCounter(QStringLiteral("W1003"));
        platform.dialogs().clearMessages();
        platform.dialogs().answer({platform::MsgResult::OK, platform::MsgResult::Yes});  // then leave the unsaved entry
        enterAndSave([&](frmAddWalkIn&) { conn->failCommand(step, QStringLiteral("Network error")); });
        ASSERT_FALSE(platform.dialogs().messages().empty());
        EXPECT_EQ(platform.dialogs().messages().front().prompt, "Data Not Successfully Saved!");
        EXPECT_EQ(platform.dialogs().messages().front().title, "Warning");
        EXPECT_EQ(counter(), "W1003");
        EXPECT_EQ(support::rowCount(conn, "Patient_Data.tbCashPatient"), 3);
        EXPECT_FALSE(conn->inTransaction());
    }
    // The next save offers the same number again.
    setCounter(QStringLiteral("W1003"));
    enterAndSave();
    EXPECT_EQ(frmAddWalkIn::instance().LastHospitalNumber(), "W1004");
}

// A save the database refuses until the program is started again (its file lost its locks) says so
// in the database's words, not as a failure to try again; nothing is stored.
TEST_F(WalkInEntry, ASaveRefusedUntilTheProgramStartsAgainSaysWhatToDo) {
    const QString restart = QStringLiteral("This save was not made: ... Close the program and start it again, then save again.");
    setCounter(QStringLiteral("W1003"));
    platform.dialogs().answer({platform::MsgResult::OK, platform::MsgResult::Yes});  // then leave the unsaved entry
    enterAndSave([&](frmAddWalkIn&) { conn->failCommand(7, restart, platform::DatabaseError::Kind::RestartNeeded); });
    ASSERT_FALSE(platform.dialogs().messages().empty());
    EXPECT_EQ(platform.dialogs().messages().front().prompt, restart);
    EXPECT_EQ(counter(), "W1003");
    EXPECT_EQ(support::rowCount(conn, "Patient_Data.tbCashPatient"), 3);
}

TEST_F(WalkInEntry, TheOrNumberGoesToTheOutPatientEntryAndClosingAsksOnlyWhenUnsaved) {
    QString shownOrNumber = QStringLiteral("(none)");
    frmAddWalkIn::setAfterSave([&](const QString& orNumber) { shownOrNumber = orNumber; });
    frmAddWalkIn::instance().setPatOrNum(QStringLiteral("OR-5512"));
    enterAndSave();
    EXPECT_EQ(shownOrNumber, "OR-5512");
    EXPECT_FALSE(platform.dialogs().shown("Are you sure you want to exit without saving?"));
    frmAddWalkIn::setAfterSave({});

    platform.dialogs().onModal(kWalkInWindow, [&](QWidget* w) {
        auto& f = *qobject_cast<frmAddWalkIn*>(w);
        f.txtZipCode->setText(QStringLiteral("4300"));
        f.txtLastName->setText(QStringLiteral("CRUZ"));
        f.cmdIgnore->click();  // clears all but the zip code
        EXPECT_EQ(f.txtLastName->text(), "");
        EXPECT_EQ(f.txtZipCode->text(), "4300");
        EXPECT_TRUE(f.optCivil[1]->isChecked());
        EXPECT_FALSE(f.cmdSave->isEnabled());
        f.txtFirstName->setText(QStringLiteral("ANA"));
        platform.dialogs().answer(platform::MsgResult::No);
        f.cmdExit->click();
        EXPECT_TRUE(f.isVisible());
        platform.dialogs().answer(platform::MsgResult::Yes);
        f.cmdExit->click();
        EXPECT_FALSE(f.isVisible());
    });
    frmAddWalkIn::instance().Show();
    EXPECT_FALSE(frmAddWalkIn::instance().NewEntry());
    EXPECT_EQ(support::rowCount(conn, "Patient_Data.tbCashPatient", "LastName = 'CRUZ'"), 0);
}

namespace {

// An address search that answers every look-up with one town and counts the look-ups.
class OneTownSearch : public sharedtest::RecordingCodeSearch {
public:
    platform::Record town = sharedtest::record(
        {{QStringLiteral("ResultCode"), QStringLiteral("4301")}, {QStringLiteral("Town"), QStringLiteral("PAGBILAO")},
         {QStringLiteral("Province"), QStringLiteral("QUEZON")}});
    QStringList looked;
    bool SearchListing(const QString& text, long kind) override {
        looked << QStringLiteral("%1|%2").arg(text).arg(kind);
        return true;
    }
    const platform::Record& AddressRecord() const override { return town; }
};

}  // namespace

// Leaving the town box for another box looks the address up, as "..." does; leaving it for "...",
// Clear or Exit does not.
TEST_F(WalkInEntry, LeavingTheTownBoxLooksTheAddressUp) {
    auto search = std::make_shared<OneTownSearch>();
    lab::G().gobjCodeSearch = search;
    platform.dialogs().onModal(kWalkInWindow, [&](QWidget* w) {
        auto& f = *qobject_cast<frmAddWalkIn*>(w);
        QApplication::setActiveWindow(&f);
        struct Case {
            const char* to;
            QWidget* next;
            bool looks;
        } cases[] = {{"the house box", f.txtHouse, true},
                     {"the last name box", f.txtLastName, true},
                     {"...", f.cmdTown, false},
                     {"Clear", f.cmdIgnore, false},
                     {"Exit", f.cmdExit, false}};
        for (const Case& c : cases) {
            search->looked.clear();
            f.txtTown->clear();
            f.txtZipCode->clear();
            f.txtTown->setFocus();
            ASSERT_TRUE(f.txtTown->hasFocus());
            c.next->setFocus();
            EXPECT_EQ(search->looked, c.looks ? QStringList{QStringLiteral("|0")} : QStringList{}) << c.to;
            EXPECT_EQ(f.txtTown->text(), c.looks ? "PAGBILAO, QUEZON" : "") << c.to;
            EXPECT_EQ(f.txtZipCode->text(), c.looks ? "4301" : "") << c.to;
            EXPECT_TRUE(c.next->hasFocus()) << c.to << ": the focus goes where the user sent it";
        }
        f.txtLastName->clear();
        f.txtTown->clear();
        f.close();
    });
    frmAddWalkIn::instance().Show();
}

// A key typed on a sex or civil-status option moves on to the next control.
TEST_F(WalkInEntry, AKeyTypedOnAnOptionMovesOn) {
    platform.dialogs().onModal(kWalkInWindow, [&](QWidget* w) {
        auto& f = *qobject_cast<frmAddWalkIn*>(w);
        QApplication::setActiveWindow(&f);
        f.setBirthDate(QDate(1990, 1, 1));  // the picker is never left empty
        for (QRadioButton* option : {f.optSex[0], f.optSex[1], f.optCivil[0], f.optCivil[3], f.optCivil[5]}) {
            for (const auto& [key, text] : {std::pair{Qt::Key_F, QStringLiteral("f")}, std::pair{Qt::Key_1, QStringLiteral("1")},
                                            std::pair{Qt::Key_Return, QStringLiteral("\r")}}) {
                option->setFocus();
                ASSERT_TRUE(option->hasFocus()) << option->objectName().toStdString() << " " << text.toStdString() << " focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("none"));
                pressKey(option, key, text);
                EXPECT_FALSE(option->hasFocus()) << option->objectName().toStdString() << " " << text.toStdString();
            }
        }
        f.close();
    });
    frmAddWalkIn::instance().Show();
}
