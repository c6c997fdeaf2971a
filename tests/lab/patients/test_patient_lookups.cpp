// The cash and regular patient look-ups with their pick list, the walk-in registration, and the
// ledger's out-patient and cash patient record.
#include "lab/patients/clsAssessInfo.h"
#include "lab/patients/clsOutpatientSearch.h"
#include "lab/patients/clsPatientSearch.h"
#include "lab/patients/frmPatientList.h"
#include "lab/patients/frmRegisterOPD.h"
#include "lab/patients/patients.h"
#include "lab/shared/datebox.h"
#include "tests/lab/patients/patients_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/typed_dates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace patientstest;
using lab::frmPatientList;

namespace {

const QString kCashList = QStringLiteral("lab::frmPatientList");
const QString kRegister = QStringLiteral("lab::frmRegisterOPD");

}  // namespace

class PatientLookups : public PatientsTest {
protected:
    QVector<QVariantList> calls(const QString& procedure) {
        QVector<QVariantList> out;
        for (const auto& c : support::loggedCalls(conn, procedure)) out << c.params;
        return out;
    }
};

TEST_F(PatientLookups, OneHospitalNumberIsTakenAtOnceForBothLookUps) {
    lab::clsCashPatientSearch cash;
    ASSERT_TRUE(cash.ValidatePatient(QStringLiteral("W1001"), true));
    EXPECT_EQ(cash.Idnumber(), "W1001");
    EXPECT_EQ(cash.HospitalNumber(), "W1001");
    EXPECT_EQ(cash.LastName(), "MORALES");
    EXPECT_EQ(cash.Town(), "LUCENA CITY");
    EXPECT_EQ(cash.Age(), "47");
    EXPECT_EQ(calls("Lab_SearchCashPatients"), (QVector<QVariantList>{{"", "1", "W1001"}}));

    lab::clsRegularPatientSearch regular;
    ASSERT_TRUE(regular.ValidatePatient(QStringLiteral("1"), QStringLiteral("0010002"), true));
    EXPECT_EQ(regular.Idnumber(), "T0010002C");
    EXPECT_EQ(regular.AdmNumber(), "");
    EXPECT_EQ(calls("spGlobal_RegularPatients"), (QVector<QVariantList>{{"", "1", "0010002"}}));
    EXPECT_EQ(platform.dialogs().modalCount(kCashList), 0);
}

TEST_F(PatientLookups, CivilStatusCodesReadAsWords) {
    // A code of blanks is none (the server pads a fixed-width code), and blanks around a code do not count.
    const QPair<QString, QString> cases[] = {{"", "Single"}, {" ", "Single"}, {"0", "Child"}, {"4", "Separated"},
                                             {"5", "Divorced"}, {"2 ", "Married"}, {"9", "9"}};
    for (const auto& [code, word] : cases) EXPECT_EQ(lab::patients::CivilStatusWord(code), word) << code.toStdString();
    lab::clsCashPatientSearch cash;
    ASSERT_TRUE(cash.ValidatePatient(QStringLiteral("W1003"), true));
    EXPECT_EQ(cash.CivilStatus(), "9");
}

TEST_F(PatientLookups, NameOpensTheWalkInListSearchedByNameAndTheChoiceIsFetched) {
    QStringList listed;
    platform.dialogs().onModal(kCashList, [&](QWidget* w) {
        auto* l = qobject_cast<frmPatientList*>(w);
        EXPECT_EQ(l->windowTitle(), "Walk In Patients");
        EXPECT_EQ(l->txtSearch->text(), "MORALES");
        EXPECT_TRUE(l->cmdAddWalkIn->isVisibleTo(l));
        listed = column(l->grdTable, 1);
        EXPECT_EQ(l->spPatientList("1", "0", "MORALES"), "Lab_SearchCashPatients '1','0','MORALES'");
        pick(l->grdTable, 1, QStringLiteral("W1002"));
        pressKey(l->grdTable, Qt::Key_Return);
    });
    lab::clsCashPatientSearch cash;
    ASSERT_TRUE(cash.ValidatePatient(QStringLiteral("MORALES"), true));
    EXPECT_EQ(listed, (QStringList{"W1002", "W1001"}));
    EXPECT_EQ(cash.FirstName(), "ANNA");
    EXPECT_EQ(cash.CivilStatus(), "Single");
    EXPECT_EQ(calls("Lab_SearchCashPatients"),
              (QVector<QVariantList>{{"", "1", "MORALES"}, {"1", "0", "MORALES"}, {"0", "1", "W1002"}}));
}

// Enter picks the lit row, as Select does, wherever the keyboard is in the list: in the search box
// once the list shows the box's search, in the list itself. A search typed anew is run first.
TEST_F(PatientLookups, EnterPicksTheLitRow) {
    struct Case {
        const char* what;
        std::function<void(frmPatientList*)> keys;
        const char* picked;
        int searches;  // the listings run in the list
    };
    const Case cases[] = {
        {"Enter as the list opens", [](frmPatientList* l) { support::pressKey(l, Qt::Key_Return); }, "W1002", 1},
        {"Down, Down, Enter",
         [](frmPatientList* l) {
             support::pressKey(l, Qt::Key_Down);
             support::pressKey(l, Qt::Key_Down);
             support::pressKey(l, Qt::Key_Return);
         },
         "W1001", 1},
        {"a new search, then Enter",
         [](frmPatientList* l) {
             for (int i = 0; i < 7; ++i) support::pressKey(l, Qt::Key_Backspace);
             support::typeKeys(l, QStringLiteral("dimaano"));
             support::pressKey(l, Qt::Key_Return);
             EXPECT_TRUE(l->isVisible());  // the search ran; nothing was picked
             EXPECT_EQ(column(l->grdTable, 1), QStringList{"W1003"});
             support::pressKey(l, Qt::Key_Return);
         },
         "W1003", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn->clearCommandLog();
        platform.dialogs().onModal(kCashList, [&](QWidget* w) {
            auto* l = qobject_cast<frmPatientList*>(w);
            ASSERT_TRUE(l->txtSearch->hasFocus() || QApplication::focusWidget() == nullptr);
            l->txtSearch->setFocus();
            c.keys(l);
            EXPECT_FALSE(l->isVisible());
        });
        lab::clsCashPatientSearch cash;
        EXPECT_TRUE(cash.ValidatePatient(QStringLiteral("MORALES"), true));
        EXPECT_EQ(cash.HospitalNumber(), QString::fromLatin1(c.picked));
        EXPECT_EQ(calls("Lab_SearchCashPatients").size(), c.searches + 2);  // the first try and the fetch besides
    }
    QApplication::setActiveWindow(nullptr);  // the keys made the list active
}

TEST_F(PatientLookups, LeavingTheListWithoutAChoiceTakesNothing) {
    struct Case {
        const char* name;
        std::function<void(frmPatientList*)> leave;
    };
    const Case cases[] = {
        {"Close", [](frmPatientList* l) { l->cmdClose->click(); }},
        {"Escape", [](frmPatientList* l) { l->reject(); }},
        {"close box", [](frmPatientList* l) { l->close(); }},
        {"Enter in an empty list", [](frmPatientList* l) {
             l->txtSearch->setText(QStringLiteral("NOBODY"));
             pressKey(l->txtSearch, Qt::Key_Return);
             EXPECT_FALSE(l->cmdSelect->isEnabled());
             pressKey(l->grdTable, Qt::Key_Return);
             l->cmdSelect->click();
             EXPECT_TRUE(l->isVisible());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.dialogs().onModal(kCashList, [&](QWidget* w) { c.leave(qobject_cast<frmPatientList*>(w)); });
        lab::clsRegularPatientSearch regular;
        EXPECT_FALSE(regular.ValidatePatient(QStringLiteral("1"), QStringLiteral("GARCIA"), true));
        EXPECT_EQ(regular.HospitalNumber(), "");
        EXPECT_FALSE(frmPatientList::instance().Valid());
    }
    // The regular list offers no walk-in registration; without ViewList no list at all.
    EXPECT_FALSE(frmPatientList::instance().cmdAddWalkIn->isVisibleTo(&frmPatientList::instance()));
    const int shown = platform.dialogs().modalCount(kCashList);
    lab::clsCashPatientSearch cash;
    EXPECT_FALSE(cash.ValidatePatient(QStringLiteral("MORALES"), false));
    EXPECT_EQ(platform.dialogs().modalCount(kCashList), shown);
}

TEST_F(PatientLookups, WalkInRegisteredFromTheListShowsThereUnderTheNextNumber) {
    // The code search last found an address for another window.
    auto components = std::make_shared<components::StandInComponents>(conn, QStringLiteral("LABSERVER"));
    lab::G().gobjCodeSearch = std::shared_ptr<platform::CodeSearch>(components->createCodeSearch());
    ASSERT_TRUE(lab::G().gobjCodeSearch->SearchListing(QStringLiteral("4301"), platform::CodeSearch::Address));
    ASSERT_EQ(lab::G().gobjCodeSearch->AddressRecord().text(QStringLiteral("ResultCode")), "4301");
    platform.dialogs().onModal(kRegister, [&](QWidget* w) {
        auto* r = qobject_cast<lab::frmRegisterOPD*>(w);
        EXPECT_EQ(r->cboSex->currentText(), "Male");
        EXPECT_EQ(r->cboCivilStatus->currentText(), "Child");
        r->txtOPD[0]->setText(QStringLiteral("MORALES"));
        r->txtOPD[1]->setText(QStringLiteral("PEDRO"));
        r->txtBirth->setText(QStringLiteral("01/01/2003"));
        pressKey(r->txtBirth, Qt::Key_Return);
        EXPECT_EQ(r->txtOPD[6]->text(), "23");
        r->cboCivilStatus->setCurrentIndex(1);
        r->cmdOPD[0]->click();
    });
    QStringList listed;
    platform.dialogs().onModal(kCashList, [&](QWidget* w) {
        auto* l = qobject_cast<frmPatientList*>(w);
        l->cmdAddWalkIn->click();
        listed = column(l->grdTable, 1);
        l->cmdClose->click();
    });
    lab::clsCashPatientSearch cash;
    EXPECT_FALSE(cash.ValidatePatient(QStringLiteral("MORALES"), true));
    EXPECT_TRUE(lab::G().gblnDisplaySelected);
    EXPECT_EQ(listed, (QStringList{"W1002", "W1001", "W1004"}));
    // No town was chosen in the window: no zip code is stored, whatever the code search last held.
    const platform::Recordset row =
        conn->queryNative("SELECT LastName, FirstName, ZipCode, BirthDate, Age, Sex, CivilStatus FROM "
                          "Patient_Data.tbCashPatient WHERE HospNum = 'W1004'");
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.text("ZipCode"), "");
    EXPECT_EQ(row.text("BirthDate"), "2003-01-01 00:00:00");
    EXPECT_EQ(row.text("Sex"), "M");
    EXPECT_EQ(row.text("CivilStatus"), "1");
    EXPECT_EQ(conn->queryNative("SELECT lastopd FROM Patient_Data.tbLastWalkInNum").text(0), "W1004");
}

// The birth date typed key by key into the registration, as a clerk types it: the walk-in is
// registered with the date typed (with none when the box is left empty), or the date is named as
// the box shows it, the window waits, and nobody is registered and no number taken.
TEST_F(PatientLookups, RegistrationStoresTheBirthDateTypedOrNamesItAndRegistersNobody) {
    QVector<typeddates::TypedDate> cases = typeddates::table();
    cases.push_back({"left empty", QString(), true, std::nullopt});
    lab::frmRegisterOPD& r = lab::frmRegisterOPD::instance();
    const auto lastNumber = [&] { return conn->queryNative("SELECT lastopd FROM Patient_Data.tbLastWalkInNum").text(0); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = lastNumber();
        const int patients = support::rowCount(conn, "Patient_Data.tbCashPatient");
        platform.dialogs().clearMessages();
        QString boxShows;
        bool waited = false;
        platform.dialogs().onModal(kRegister, [&](QWidget*) {
            r.txtOPD[0]->setText(QStringLiteral("SANTOS"));
            if (c.keys.isEmpty()) r.txtBirth->clear();
            else typeddates::type(r.txtBirth, c);
            boxShows = r.txtBirth->text();
            r.cmdOPD[0]->click();
            waited = r.isVisible();
            if (waited) {
                // Refused: the keyboard is back in the box, its text selected; the user leaves.
                EXPECT_EQ(r.txtBirth->selectedText(), boxShows);
                platform.dialogs().answer(platform::MsgResult::Yes);
                r.cmdOPD[1]->click();
            }
        });
        r.Show();
        platform.dialogs().clearModalHandler(kRegister);
        EXPECT_EQ(boxShows, c.keys);
        if ((c.date && !typeddates::afterToday(c)) || c.keys.isEmpty()) {
            EXPECT_FALSE(waited);
            EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join('|').toStdString();
            ASSERT_NE(lastNumber(), before);
            const platform::Recordset row =
                conn->queryNative("SELECT BirthDate FROM Patient_Data.tbCashPatient WHERE HospNum = ?1", {lastNumber()});
            ASSERT_FALSE(row.eof());
            EXPECT_EQ(row.isNull(0) ? QStringLiteral("(none)") : row.text(0),
                      c.date ? c.date->toString(QStringLiteral("yyyy-MM-dd 00:00:00")) : QStringLiteral("(none)"));
        } else {
            EXPECT_TRUE(waited);
            ASSERT_FALSE(platform.dialogs().messages().empty());
            // A day that has not come is no birth date either.
            const QString refusal = typeddates::afterToday(c) ? typeddates::birthDateRefusal(c) : typeddates::refusal(c);
            EXPECT_EQ(platform.dialogs().messages().front().prompt, refusal);
            EXPECT_EQ(support::rowCount(conn, "Patient_Data.tbCashPatient"), patients);
            EXPECT_EQ(lastNumber(), before);
            EXPECT_FALSE(lab::G().gblnDisplaySelected);
        }
    }
}

TEST_F(PatientLookups, RegistrationExitAsksOnceAndAFailedSaveSaysSoAndConsumesNoNumber) {
    lab::frmRegisterOPD& r = lab::frmRegisterOPD::instance();
    platform.dialogs().onModal(kRegister, [&](QWidget*) {
        platform.dialogs().answer(platform::MsgResult::No);
        r.cmdOPD[1]->click();
        EXPECT_TRUE(r.isVisible());
        r.cmdOPD[1]->click();  // the second exit asks nothing
        EXPECT_FALSE(r.isVisible());
    });
    r.Show();
    EXPECT_EQ(platform.dialogs().messages().size(), 1u);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Are you sure you want to exit without saving?");
    EXPECT_FALSE(lab::G().gblnDisplaySelected);

    platform.dialogs().onModal(kRegister, [&](QWidget*) {
        r.txtOPD[0]->setText(QStringLiteral("SANTOS"));
        conn->failCommand(1, QStringLiteral("Disk full"));
        r.cmdOPD[0]->click();
    });
    r.Show();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "An Error Occurred while Saving Data! Err:Disk full");
    EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Critical);
    EXPECT_FALSE(lab::G().gblnDisplaySelected);
    EXPECT_EQ(support::rowCount(conn, "Patient_Data.tbCashPatient"), 3);
    EXPECT_EQ(conn->queryNative("SELECT lastopd FROM Patient_Data.tbLastWalkInNum").text(0), "W1003");
}

// The opener reads the shared flag as the outcome: a True left by an earlier opening or set by
// anyone else never reads as "registered" when this opening ends by the close box or Escape.
TEST_F(PatientLookups, RegistrationClosedByTheTitleBarOrEscapeRegistersNothing) {
    lab::frmRegisterOPD& r = lab::frmRegisterOPD::instance();
    struct Case {
        const char* how;
        std::function<void()> leave;
    } cases[] = {
        {"close box", [&] { r.close(); }},
        {"Escape", [&] { pressKey(&r, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        lab::G().gblnDisplaySelected = true;
        platform.dialogs().onModal(kRegister, [&](QWidget*) {
            EXPECT_FALSE(lab::G().gblnDisplaySelected) << c.how << ": the opening starts unregistered";
            lab::G().gblnDisplaySelected = true;  // as another window may leave it meanwhile
            platform.dialogs().answer(platform::MsgResult::Yes);
            c.leave();
            EXPECT_FALSE(r.isVisible()) << c.how;
        });
        r.Show();
        EXPECT_FALSE(lab::G().gblnDisplaySelected) << c.how;
    }
    EXPECT_EQ(support::rowCount(conn, "Patient_Data.tbCashPatient"), 3);
}

// A listing that fails in the open pick list (Enter in its search box, a tick of its box, its
// opening) is shown with the database's description; the list stays open for another search.
TEST_F(PatientLookups, AListingThatFailsInThePickListSaysWhyAndTheListStaysOpen) {
    bool shownOpen = false;
    platform.dialogs().onModal(kCashList, [&](QWidget* w) {
        auto* l = qobject_cast<frmPatientList*>(w);
        shownOpen = l->isVisible();
        for (int attempt = 0; attempt < 2; ++attempt) {
            platform.dialogs().clearMessages();
            conn->failCommand(1, QStringLiteral("Connection reset by the server"));
            if (attempt == 0) {
                l->txtSearch->setText(QStringLiteral("MORAL"));
                pressKey(l->txtSearch, Qt::Key_Return);
            } else {
                l->chkCurrent->click();
            }
            ASSERT_EQ(platform.dialogs().messages().size(), 1u) << attempt;
            EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains("Connection reset by the server"));
            EXPECT_TRUE(l->isVisible());
        }
        l->cmdClose->click();
    });
    conn->failCommand(2, QStringLiteral("Connection reset by the server"));  // the list's first listing
    lab::clsCashPatientSearch cash;
    EXPECT_FALSE(cash.ValidatePatient(QStringLiteral("MORALES"), true));
    EXPECT_TRUE(shownOpen) << "a first listing that fails still opens the list";
}

// ---- the ledger's patient record -------------------------------------------------------------------

TEST_F(PatientLookups, AssessmentRecordListsAndFindsOutPatientsAndWalkIns) {
    lab::clsAssessInfo& info = lab::gobjAssessInfo();
    const auto list = info.PatientList(4, 1, QStringLiteral("MORALES"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->recordCount(), 2);
    EXPECT_EQ(list->text(0), "CASH");
    EXPECT_GE(list->fieldCount(), 7);
    EXPECT_FALSE(info.PatientList(4, 1, QStringLiteral("NOBODY")).has_value());
    EXPECT_EQ(calls("RADIOLOGY..Radio_CashAssessmentInfo").value(0), (QVariantList{"4", "1", "MORALES"}));

    ASSERT_TRUE(info.PatientInformationFound(4, 2, QStringLiteral("2612031B")));
    EXPECT_EQ(info.HospNumber, "0010001");
    EXPECT_EQ(info.BirthDate, "03/14/1958");
    EXPECT_EQ(info.CivilStatus, "2");
    // Option 4 knows only today's visits; 5 finds the earlier ones too.
    EXPECT_FALSE(info.PatientInformationFound(4, 2, QStringLiteral("2611020B")));
    EXPECT_EQ(info.Idnumber, "2612031B");
    ASSERT_TRUE(info.PatientInformationFound(5, 2, QStringLiteral("2611020B")));
    EXPECT_EQ(info.LastName, "GARCIA");
    ASSERT_TRUE(info.PatientInformationFound(4, 2, QStringLiteral("W1003")));
    EXPECT_EQ(info.Idnumber, "CASH");
    EXPECT_EQ(info.HospNumber, "W1003");
}

// A patient without a civil status is single in every look-up of the patient records: whether the
// record holds nothing or a blank-padded code, a walk-in's and a visit's look-ups read "Single"
// (a visit's code "1"), never an empty text.
TEST_F(PatientLookups, APatientWithoutACivilStatusIsSingle) {
    for (const char* stored : {"", " "}) {
        SCOPED_TRACE(std::string("stored '") + stored + "'");
        conn->execNative("UPDATE Patient_Data.tbCashPatient SET CivilStatus = ?1 WHERE HospNum = 'W1002'", {stored});
        conn->execNative("UPDATE Patient_Data.tbMaster SET CivilStatus = ?1 WHERE HospNum = '0010002'", {stored});
        lab::clsCashPatientSearch cash;
        ASSERT_TRUE(cash.ValidatePatient(QStringLiteral("W1002"), true));
        EXPECT_EQ(cash.CivilStatus(), "Single");
        lab::clsOutpatientSearch visit;
        ASSERT_TRUE(visit.ValidatePatient(QStringLiteral("2612040B")));
        EXPECT_EQ(visit.CivilStatus(), "1");
    }
}
