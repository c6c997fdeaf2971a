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
