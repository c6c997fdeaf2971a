// The out-patient and ER visit look-up with its pick list, and the visit details record.
#include "lab/patients/clsGetPatientInfo.h"
#include "lab/patients/clsOutpatientSearch.h"
#include "lab/patients/frmRegisteredOPD.h"
#include "lab/patients/patients.h"
#include "tests/lab/patients/patients_fixture.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace patientstest;
using lab::clsOutpatientSearch;
using lab::frmRegisteredOPD;

namespace {

// Object name under which the fake dialogs catch the registered-visits pick list when it opens
// modally; onModal hooks a handler to it and modalCount counts how often it opened.
const QString kOpdList = QStringLiteral("lab::frmRegisteredOPD");

}  // namespace

class VisitLookup : public PatientsTest {
protected:
    // qobject_cast gives null if the caught window is not the pick list, so a handler that
    // dereferences it assumes the name matched.
    frmRegisteredOPD* list(QWidget* w) { return qobject_cast<frmRegisteredOPD*>(w); }
    // The arguments of every listing of registered visits, in order.
    QVector<QVariantList> listings(const QString& procedure = QStringLiteral("spGlobal_RegisteredOPD")) {
        // Collects the bound values of each logged call to the named procedure, oldest first; the
        // ER test passes spGlobal_RegisteredER instead of the default.
        QVector<QVariantList> out;
        for (const auto& c : support::loggedCalls(conn, procedure)) out << c.params;
        return out;
    }
};

// A typed visit number is taken straight away, without opening the pick list or showing a message,
// in every case here.
TEST_F(VisitLookup, TypedNumberTakesOneVisitOnlyWhenTheLaboratoryMayPostToIt) {
    struct Case {
        const char* typed;
        bool cash;
        bool accepted;
        const char* idNumber;
        int canPostQueries;
    };
    const Case cases[] = {
        {"2612031B", false, true, "2612031B", 1},   // open bill: taken without the list
        {"2611020B", false, true, "2611020B", 1},   // billed on an earlier day: taken (the window decides)
        {"2612031B", true, true, "2612031B", 0},    // a cash search asks no such question
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Globals are reset for each case so the cash flag of one case does not carry into the
        // next; the connection and user then have to be set again before the search runs.
        lab::resetGlobals();
        lab::G().gcnnMain = conn;
        lab::G().gobjCurrentUser = user;
        lab::G().gblnCashSearch = c.cash;
        conn->clearCommandLog();
        clsOutpatientSearch visit;
        EXPECT_EQ(visit.ValidatePatient(QString::fromLatin1(c.typed)), c.accepted);
        EXPECT_EQ(visit.Idnumber(), QString::fromLatin1(c.idNumber));
        EXPECT_EQ(platform.dialogs().modalCount(kOpdList), 0);
        EXPECT_TRUE(platform.dialogs().messages().empty());
        // The fn_LabCanPost question is asked once for an out-patient search and not at all for a
        // cash search.
        EXPECT_EQ(support::loggedStatements(conn, "fn_LabCanPost").size(), c.canPostQueries);
        ASSERT_FALSE(listings().isEmpty());
        // For the first case this expects {"0", "1", "2612031B"}, and for the cash case {"1", "1",
        // "2612031B"}.
        EXPECT_EQ(listings().first(),
                  (QVariantList{c.cash ? "1" : "0", "1", QString::fromLatin1(c.typed)}));
    }
}

TEST_F(VisitLookup, AcceptedVisitFillsEveryValue) {
    clsOutpatientSearch visit;
    ASSERT_TRUE(visit.ValidatePatient(QStringLiteral("2612031B")));
    EXPECT_EQ(visit.HospitalNumber(), "0010001");
    EXPECT_EQ(visit.LastName(), "DE LEON");
    EXPECT_EQ(visit.FirstName(), "RICARDO");
    EXPECT_EQ(visit.MiddleName(), "MANALO");
    EXPECT_EQ(visit.AccountNum(), "HMO01");
    EXPECT_EQ(visit.Company(), "HEALTHWAY CARE PLANS, INC.");
    // Date and time of admission come back as two texts, the date month first and the time with no
    // space before AM; discharge and billing stay empty for this visit.
    EXPECT_EQ(visit.AdmDate(), "12/07/2026");
    EXPECT_EQ(visit.AdmTime(), "08:30AM");
    EXPECT_EQ(visit.DcrDate(), "");
    EXPECT_EQ(visit.DcrTime(), "");
    EXPECT_EQ(visit.BillingDate(), "");
    EXPECT_EQ(visit.Sex(), "M");
    EXPECT_EQ(visit.Age(), "68");
    EXPECT_EQ(visit.Town(), "LUCENA CITY");
    EXPECT_EQ(visit.Province(), "QUEZON");
    EXPECT_EQ(visit.CivilStatus(), "2");
    EXPECT_EQ(visit.PatientType(), "P");
    EXPECT_EQ(visit.CompanyClassID(), "");
}

TEST_F(VisitLookup, NameOpensTheListSearchedByNameAmongCurrentRegistrations) {
    QStringList shown;
    platform.dialogs().onModal(kOpdList, [&](QWidget* w) {
        frmRegisteredOPD* l = list(w);
        EXPECT_EQ(l->txtSearch->text(), "GARCIA");
        EXPECT_EQ(l->cmbSearch->currentText(), "Last Name");
        shown = column(l->grdTable, 2);
        EXPECT_EQ(l->grdTable->item(0, 6)->text(), QStringLiteral("12/07/2026 7:10:00 AM")) << "the admission date, month first";
        // Every shown heading and value reads whole ("Adm #" and the visit numbers were cut).
        QTableWidget* g = l->grdTable;
        // Hidden columns are skipped; a shown column must be at least as wide as its heading's
        // size hint and strictly wider than the text of each filled cell.
        for (int c = 0; c < g->columnCount(); ++c) {
            if (g->isColumnHidden(c)) continue;
            EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)) << "heading of column " << c;
            for (int r = 0; r < g->rowCount(); ++r) {
                const QTableWidgetItem* item = g->item(r, c);
                if (!item) continue;
                EXPECT_GT(g->columnWidth(c), g->fontMetrics().horizontalAdvance(item->text())) << item->text().toStdString();
            }
        }
        // Picks the row whose third column holds 2612040B; Select then closes the list and hands
        // that number back to the search.
        pick(l->grdTable, 2, QStringLiteral("2612040B"));
        l->cmdSelect->click();
    });
    clsOutpatientSearch visit;
    ASSERT_TRUE(visit.ValidatePatient(QStringLiteral("GARCIA")));
    // GARCIA's billed visit is not today's; GARCIANO begins with the name too.
    EXPECT_EQ(shown, (QStringList{"2612040B", "2612050C", "2612050B"}));
    EXPECT_EQ(visit.Idnumber(), "2612040B");
    EXPECT_EQ(visit.CivilStatus(), "1");  // none recorded
    EXPECT_EQ(visit.PatientType(), "S");
    const auto calls = listings();
    // Three listings: calls[1] is the name search behind the list, and calls[2] looks the chosen
    // number up again with the same values a typed number gets.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1], (QVariantList{"1", "0", "GARCIA"}));
    EXPECT_EQ(calls[2], (QVariantList{"0", "1", "2612040B"}));
}

// Closing the list without a choice makes the look-up fail, and it also clears the global cash
// flag.
TEST_F(VisitLookup, CashSearchListsWithItsOwnKindAndClosingClearsTheFlag) {
    lab::G().gblnCashSearch = true;
    platform.dialogs().onModal(kOpdList, [&](QWidget* w) { list(w)->cmdClose->click(); });
    clsOutpatientSearch visit;
    EXPECT_FALSE(visit.ValidatePatient(QStringLiteral("MORALES")));
    // value(1) gives an empty list when fewer than two listings were made, so a missing listing
    // fails the check instead of reading past the end.
    EXPECT_EQ(listings().value(1), (QVariantList{"1", "5", "MORALES"}));
    EXPECT_FALSE(lab::G().gblnCashSearch);
}

// A visit chosen in the list is held to the rule of a typed one: billed on an earlier day, it is
// taken (the entry window itself refuses one billed today, and says so).
TEST_F(VisitLookup, SeveralVisitsOpenTheListAndAChosenVisitIsTakenLikeATypedOne) {
    QString shown;
    platform.dialogs().onModal(kOpdList, [&](QWidget* w) {
        frmRegisteredOPD* l = list(w);
        shown = l->txtSearch->text();
        // All registrations, by admission number: the billed visit can be chosen.
        l->chkCurrent->click();
        l->cmbSearch->setCurrentIndex(1);
        l->txtSearch->setText(QStringLiteral("2611"));
        pressKey(l->txtSearch, Qt::Key_Return);
        pick(l->grdTable, 2, QStringLiteral("2611020B"));
        l->cmdSelect->click();
    });
    clsOutpatientSearch visit;
    // An incomplete number opens the list with the typed text already in its search box.
    EXPECT_TRUE(visit.ValidatePatient(QStringLiteral("2612050")));
    EXPECT_EQ(shown, "2612050");
    EXPECT_EQ(visit.Idnumber(), "2611020B");
    // A visit chosen from the list is asked the fn_LabCanPost question once, as a typed number is.
    EXPECT_EQ(support::loggedStatements(conn, "fn_LabCanPost").size(), 1);
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

TEST_F(VisitLookup, ListOfERVisitsAndItsKeys) {
    platform.dialogs().onModal(kOpdList, [&](QWidget* w) {
        frmRegisteredOPD* l = list(w);
        l->chkER->click();
        EXPECT_EQ(column(l->grdTable, 2), (QStringList{"2612040B"}));
        EXPECT_FALSE(l->grdTable->item(0, 0)->icon().isNull());  // the ER picture
        // Enter in the search box lists out-patients whatever the ER box shows.
        l->txtSearch->setText(QStringLiteral("DE LEON"));
        pressKey(l->txtSearch, Qt::Key_Return);
        EXPECT_EQ(column(l->grdTable, 2), (QStringList{"2612031B"}));
        l->txtSearch->setText(QStringLiteral("NOBODY"));
        pressKey(l->txtSearch, Qt::Key_Return);
        // A search that finds nobody still leaves one row in the grid, but Select stays disabled.
        EXPECT_EQ(l->grdTable->rowCount(), 1);
        EXPECT_FALSE(l->cmdSelect->isEnabled());
        pressKey(l->grdTable, Qt::Key_Return);  // nothing to choose
        EXPECT_TRUE(l->isVisible());
        l->cmdClose->click();
    });
    clsOutpatientSearch visit;
    // Empty text opens the list too; the ER listing is then made with {"1", "0", ""}.
    EXPECT_FALSE(visit.ValidatePatient(QString()));
    EXPECT_EQ(listings(QStringLiteral("spGlobal_RegisteredER")).value(0), (QVariantList{"1", "0", ""}));
}

TEST_F(VisitLookup, FailedLookUpKeepsTheEarlierVisitAndAFailureIsShown) {
    clsOutpatientSearch visit;
    ASSERT_TRUE(visit.ValidatePatient(QStringLiteral("2612031B")));
    platform.dialogs().onModal(kOpdList, [&](QWidget* w) { list(w)->cmdClose->click(); });
    EXPECT_FALSE(visit.ValidatePatient(QStringLiteral("NOBODY")));
    EXPECT_EQ(visit.Idnumber(), "2612031B");
    // Makes the first command of the next look-up throw, so the database's own words are shown
    // with an exclamation icon and the visit taken earlier stays in place.
    conn->failCommand(1, QStringLiteral("Server went away"));
    EXPECT_FALSE(visit.ValidatePatient(QStringLiteral("2612031B")));
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Server went away");
    EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(visit.Idnumber(), "2612031B");
}

TEST_F(VisitLookup, TypedTextNeverBecomesCommandText) {
    // The quote and comment marks only reach the procedure as a bound value.
    const QString typed = QStringLiteral("X'; DELETE FROM tbOutPatient --");
    platform.dialogs().onModal(kOpdList, [&](QWidget* w) { list(w)->cmdClose->click(); });
    clsOutpatientSearch visit;
    EXPECT_FALSE(visit.ValidatePatient(typed));
    // The out-patient table still holds its 5 rows, and the listing received the text unchanged as
    // its third value.
    EXPECT_EQ(support::rowCount(conn, "Patient_Data.tbOutPatient"), 5);
    EXPECT_EQ(listings().first().value(2), typed);
}

// ---- visit details ---------------------------------------------------------------------------------

TEST_F(VisitLookup, VisitDetailsOfAdmissionsAndVisitsAndANotFoundVisitKeepsNothing) {
    // A shared instance, so the values it holds last from one look-up to the next.
    lab::clsGetPatientInfo& info = lab::gobjPatientInfo();
    EXPECT_EQ(info.BirthDate(), "12:00:00 AM");  // nothing read yet: the zero date
    ASSERT_TRUE(info.GetPatientInfo(QStringLiteral(" 2612015 ")));
    EXPECT_EQ(info.HospitalNumber(), "0010001");
    EXPECT_EQ(info.PatientName(), "DE LEON, RICARDO MANALO");
    EXPECT_EQ(info.RoomID(), "MED101");
    EXPECT_EQ(info.RoomClass(), "A");
    EXPECT_EQ(info.StationID(), "MED");
    EXPECT_EQ(info.Physician(), "DELA PAZ, ANTONIO");
    EXPECT_EQ(info.PhysicianID(), "8201");
    EXPECT_EQ(info.Package(), "NORMAL DELIVERY PACKAGE");
    EXPECT_FALSE(info.PackageID().isEmpty());
    EXPECT_EQ(info.BirthDate(), "03/14/1958");
    EXPECT_EQ(info.AdmDate(), "12/04/2026 2:00:00 PM");
    EXPECT_EQ(info.BillingDate(), "");
    EXPECT_EQ(info.Province(), "");
    EXPECT_EQ(support::loggedCalls(conn, "Lab_Get_PatientInfo").value(0).params, QVariantList{"2612015"});

    // A visit that is not found leaves no package behind for the next charge.
    EXPECT_FALSE(info.GetPatientInfo(QStringLiteral("NOSUCH")));
    EXPECT_EQ(info.PackageID(), "");
    EXPECT_EQ(info.HospitalNumber(), "");

    // An ER visit reports its room as "ER" and carries no package.
    ASSERT_TRUE(info.GetPatientInfo(QStringLiteral("2612040B")));
    EXPECT_EQ(info.RoomID(), "ER");
    EXPECT_EQ(info.PackageID(), "");
    EXPECT_EQ(info.BirthDate(), "08/02/1975");
}
