// A walk-in's birth date typed key by key, as a clerk types it, into the entry window and into the
// master file: the birth date stored is the date typed, or the date (one that is no date, or a day
// after today) is refused with a message that names what the box shows and nothing is stored. An
// empty birth date stays possible in both.
#include "lab/patients/frmAddWalkIn.h"
#include "lab/patients/frmWalkInUpdate.h"
#include "tests/lab/patients/patients_fixture.h"
#include "tests/support/typed_dates.h"
#include "tests/support/menu_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace patientstest;
using lab::frmAddWalkIn;
using lab::frmWalkInUpdate;

namespace {

// The table, and a birth date left empty: stored as none.
QVector<typeddates::TypedDate> casesWithEmpty() {
    QVector<typeddates::TypedDate> cases = typeddates::table();
    cases.push_back({"left empty", QString(), true, std::nullopt});
    return cases;
}

class TypedBirthDates : public PatientsTest {
protected:
    QString birthDateOf(const QString& hospNum) {
        const platform::Recordset row =
            conn->queryNative("SELECT BirthDate FROM Patient_Data.tbCashPatient WHERE HospNum = ?1", {hospNum});
        return row.eof() ? QStringLiteral("(no patient)") : row.isNull(0) ? QStringLiteral("(none)") : row.text(0);
    }
};

TEST_F(TypedBirthDates, TheWalkInEntryStoresTheBirthDateTypedOrNamesItAndStoresNothing) {
    int number = 2000;
    for (const auto& c : casesWithEmpty()) {
        SCOPED_TRACE(c.name);
        const QString next = QStringLiteral("W%1").arg(++number);
        conn->execNative("UPDATE Patient_Data.tbLastWalkInNum SET lastopd = ?1", {QStringLiteral("W%1").arg(number - 1)});
        const int patients = support::rowCount(conn, "Patient_Data.tbCashPatient");
        platform.dialogs().clearMessages();
        QString boxShows;
        bool waited = false;
        platform.dialogs().onModal(QStringLiteral("lab::frmAddWalkIn"), [&](QWidget* w) {
            auto& f = *qobject_cast<frmAddWalkIn*>(w);
            f.txtLastName->setText(QStringLiteral("SANTOS"));
            if (c.keys.isEmpty()) f.mskBdate->clear();
            else typeddates::type(f.mskBdate, c);
            boxShows = f.mskBdate->text();
            f.cmdSave->click();
            waited = f.isVisible();
            if (waited) {
                // Refused: the keyboard is back in the birth date box, its text selected; the user leaves.
                EXPECT_TRUE(f.mskBdate->hasFocus() || !QApplication::focusWidget());
                EXPECT_EQ(f.mskBdate->selectedText(), boxShows);
                platform.dialogs().answer(platform::MsgResult::Yes);
                f.cmdExit->click();
            }
        });
        frmAddWalkIn::instance().Show();
        platform.dialogs().clearModalHandler(QStringLiteral("lab::frmAddWalkIn"));
        EXPECT_EQ(boxShows, c.keys);
        if ((c.date && !typeddates::afterToday(c)) || c.keys.isEmpty()) {
            EXPECT_FALSE(waited);
            EXPECT_EQ(birthDateOf(next), c.date ? c.date->toString(QStringLiteral("yyyy-MM-dd 00:00:00")) : "(none)");
        } else {
            EXPECT_TRUE(waited);
            ASSERT_FALSE(platform.dialogs().messages().empty());
            // A day that has not come is no birth date either.
            const QString refusal = typeddates::afterToday(c) ? typeddates::birthDateRefusal(c) : typeddates::refusal(c);
            EXPECT_EQ(platform.dialogs().messages().front().prompt, refusal);
            EXPECT_EQ(platform.dialogs().messages().front().title, "Warning");
            EXPECT_EQ(support::rowCount(conn, "Patient_Data.tbCashPatient"), patients);
            EXPECT_EQ(birthDateOf(next), "(no patient)");
        }
    }
}

class TypedBirthDatesInTheMasterFile : public PatientWindowsTest {
protected:
    void TearDown() override {
        platform.dialogs().answer(platform::MsgResult::Yes);
        w().close();
        PatientWindowsTest::TearDown();
    }
    frmWalkInUpdate& w() { return frmWalkInUpdate::instance(); }
};

TEST_F(TypedBirthDatesInTheMasterFile, TheSaveStoresTheBirthDateTypedOrNamesItAndStoresNothing) {
    support::showAsMenuWindow(w());
    for (const auto& c : casesWithEmpty()) {
        SCOPED_TRACE(c.name);
        w().txtSearch->setText(QStringLiteral("MORALES"));
        pressKey(w().txtSearch, Qt::Key_Return);
        pick(w().grdTable, 1, QStringLiteral("W1002"));
        w().cmdEdit->click();
        ASSERT_EQ(w().ssWalkIn->currentIndex(), 1);
        conn->clearCommandLog();
        platform.dialogs().clearMessages();
        if (c.keys.isEmpty()) w().dtpBirthDate->clear();
        else typeddates::type(w().dtpBirthDate, c);
        EXPECT_EQ(w().dtpBirthDate->text(), c.keys);
        w().cmdSave->click();
        const auto saves = support::loggedCalls(conn, "Patient_Data..spGlobal_UpdateWalkIn");
        if ((c.date && !typeddates::afterToday(c)) || c.keys.isEmpty()) {
            ASSERT_EQ(saves.size(), 1);
            EXPECT_EQ(saves[0].params.value(4).toString(), c.date ? c.date->toString(QStringLiteral("MM/dd/yyyy")) : "");
            EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Patient's information has been updated.");
        } else {
            EXPECT_TRUE(saves.isEmpty());
            ASSERT_EQ(platform.dialogs().messages().size(), 1u);
            // A day that has not come is no birth date either.
            const QString refusal = typeddates::afterToday(c) ? typeddates::birthDateRefusal(c) : typeddates::refusal(c);
            EXPECT_EQ(platform.dialogs().lastMessage().prompt, refusal);
            EXPECT_EQ(w().ssWalkIn->currentIndex(), 1);  // the entry stays on its page
            EXPECT_EQ(w().dtpBirthDate->selectedText(), c.keys);
            w().ssWalkIn->setCurrentIndex(0);
        }
    }
}

}  // namespace
