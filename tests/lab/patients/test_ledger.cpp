// The patient's laboratory ledger: in-patients through the window's own admission search,
// out-patients and walk-ins through the patient record and its pick list, and the two reports.
#include "lab/patients/frmProcPosted.h"
#include "lab/patients/frmReceivablePatientList.h"
#include "tests/lab/patients/patients_fixture.h"
#include "tests/support/menu_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace patientstest;
using lab::frmProcPosted;
using lab::frmReceivablePatientList;

namespace {
const QString kLedgerList = QStringLiteral("lab::frmReceivablePatientList");
}  // namespace

class Ledger : public PatientWindowsTest {
protected:
    void SetUp() override {
        PatientWindowsTest::SetUp();
        support::insertRows(conn, "Laboratory.tbLabMaster",
                            {"HospNum", "IDNum", "ItemID", "Amount", "RefNum", "RequestDate", "RevenueID", "ResultStatus"},
                            {{"0010001", "2612015", "1001", 350.0, "C2001L", "2026-12-05 16:00:00", "LB", "V"},
                             {"0010001", "2612031B", "2001", 120.0, "C2010L", "2026-12-07 09:00:00", "LB", QVariant()}});
        support::showAsMenuWindow(ledger());  // loads: in-patient type, admission box open
    }
    void TearDown() override {
        ledger().hide();
        PatientWindowsTest::TearDown();
    }
    frmProcPosted& ledger() { return frmProcPosted::instance(); }
    void find(const QString& text) {
        ledger().txtRequestEntry->setText(text);
        pressKey(ledger().txtRequestEntry, Qt::Key_Return);
    }
    void outpatients() {
        ledger().cboPatientType->setCurrentIndex(1);
        pressKey(ledger().cboPatientType, Qt::Key_Return);
    }
    QString label(int i) { return ledger().lblRequestEntry[i]->text(); }
};

TEST_F(Ledger, InPatientFoundAtOnceAndItsLedgerPreviewed) {
    EXPECT_TRUE(lab::G().gblnDisplayForLedger);
    EXPECT_FALSE(ledger().cmdView->isEnabled());
    find(QStringLiteral("2612015"));
    EXPECT_EQ(label(0), "0010001");
    EXPECT_EQ(label(2), "DE LEON, RICARDO MANALO");
    EXPECT_EQ(label(3), "MED101");
    ASSERT_TRUE(ledger().cmdView->isEnabled());
    ledger().cmdView->click();
    ledger().chkPayment->setChecked(true);
    ledger().cmdView->click();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Patient Ledger");
    EXPECT_EQ(shown[0].params,
              (QVariantList{"I", "2612015", "ST. EXAMPLE GENERAL HOSPITAL", "12 Main Street, Example City",
                            "TIN 369-258-147-714-V", "DE LEON, RICARDO MANALO", "", "", "", "", "0010001", "12/04/2026", "",
                            "MED101", "/"}));
    EXPECT_TRUE(shown[0].page.contains("C2001L")) << shown[0].page.toStdString();
    EXPECT_FALSE(shown[0].page.contains("C2010L")) << "another visit's charge";
    EXPECT_EQ(shown[1].params.value(0), "2612015");
    EXPECT_EQ(shown[1].subreports, (QStringList{"HospitalBill", "MedicalFee"}));
}

TEST_F(Ledger, OutPatientLookUpsAndThePickList) {
    outpatients();
    // Found by its visit number: option 4 (today's visits).
    find(QStringLiteral("2612031B"));
    EXPECT_EQ(label(2), "DE LEON, RICARDO");
    EXPECT_EQ(support::loggedCalls(conn, "RADIOLOGY..Radio_CashAssessmentInfo").value(0).params,
              (QVariantList{"4", "2", "2612031B"}));
    ledger().cmdView->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].params.value(0), "O");
    EXPECT_TRUE(shown[0].page.contains("C2010L"));

    // A name opens the list with it; a walk-in chosen there comes back under its hospital number.
    platform.dialogs().onModal(kLedgerList, [&](QWidget* w) {
        auto* l = qobject_cast<frmReceivablePatientList*>(w);
        EXPECT_EQ(l->windowTitle(), "Out Patient");
        EXPECT_EQ(l->txtSearch->text(), "MORALES");
        EXPECT_FALSE(l->cmdAddWalkIn->isEnabled());
        ASSERT_EQ(l->flexMSHList->rowCount(), 2);
        l->flexMSHList->setCurrentCell(1, 0);
        l->cmdOK->click();
    });
    find(QStringLiteral("MORALES"));
    EXPECT_EQ(ledger().txtRequestEntry->text(), "W1001");
    EXPECT_EQ(label(0), "W1001");
    EXPECT_EQ(label(2), "MORALES, JUAN");

    // Leaving the list without a choice takes nothing from it: the list's last choice is another
    // patient than the one the ledger shows, and neither label nor box takes it.
    find(QStringLiteral("2612031B"));
    ASSERT_EQ(label(0), "0010001");
    ASSERT_TRUE(ledger().cmdView->isEnabled());
    platform.dialogs().onModal(kLedgerList, [&](QWidget* w) { qobject_cast<frmReceivablePatientList*>(w)->cmdCancel->click(); });
    find(QStringLiteral("NOBODY"));
    EXPECT_EQ(label(0), "0010001");
    EXPECT_EQ(label(2), "DE LEON, RICARDO");
    EXPECT_EQ(ledger().txtRequestEntry->text(), "NOBODY");
    EXPECT_TRUE(frmReceivablePatientList::instance().isCancel);
    EXPECT_EQ(frmReceivablePatientList::instance().HospNumber, "W1001");
    // The miss leaves no patient to view.
    EXPECT_FALSE(ledger().cmdView->isEnabled());
    ledger().cmdView->click();
    EXPECT_EQ(shown.size(), 1u);
}

// Enter in the pick list's search box takes the lit patient once the list shows the box's search
// (as the list opens, or as typed with Auto search), as Enter in the list and OK do; a search typed
// with Auto search off is listed by the first Enter and taken by the second.
TEST_F(Ledger, EnterInThePickListsSearchBoxTakesTheLitPatientOfTheSearchListed) {
    outpatients();
    QString lit;
    platform.dialogs().onModal(kLedgerList, [&](QWidget* w) {
        auto* l = qobject_cast<frmReceivablePatientList*>(w);
        ASSERT_EQ(l->flexMSHList->rowCount(), 2);
        lit = l->flexMSHList->item(l->flexMSHList->currentRow(), 1)->text();
        l->txtSearch->setFocus();
        pressKey(l->txtSearch, Qt::Key_Return);
        EXPECT_FALSE(l->isVisible());
    });
    find(QStringLiteral("MORALES"));
    EXPECT_FALSE(lit.isEmpty());
    EXPECT_EQ(label(0), lit);
    EXPECT_FALSE(frmReceivablePatientList::instance().isCancel);

    platform.dialogs().onModal(kLedgerList, [&](QWidget* w) {
        auto* l = qobject_cast<frmReceivablePatientList*>(w);
        l->chkAuto->setChecked(false);
        l->txtSearch->setText(QStringLiteral("DIMAANO"));
        ASSERT_NE(column(l->flexMSHList, 1), QStringList{"W1003"});
        pressKey(l->txtSearch, Qt::Key_Return);
        EXPECT_TRUE(l->isVisible());
        EXPECT_EQ(column(l->flexMSHList, 1), QStringList{"W1003"});
        pressKey(l->txtSearch, Qt::Key_Return);
        EXPECT_FALSE(l->isVisible());
    });
    find(QStringLiteral("MORALES"));
    EXPECT_EQ(label(0), "W1003");
}

// A Find that ends on no patient turns "&View" off, so that no ledger is previewed under one
// patient's name and another's number; the box is emptied once the admission search accepts.
TEST_F(Ledger, AFailedFindLeavesNothingToView) {
    find(QStringLiteral("2612015"));
    ASSERT_TRUE(ledger().cmdView->isEnabled());
    // The admission search opens for a name it does not know; the user leaves it with Escape.
    int searches = 0;
    platform.dialogs().onModal(QStringLiteral("components::frmAdmissionSearch"), [&](QWidget* w) {
        ++searches;
        qobject_cast<QDialog*>(w)->reject();
    });
    find(QStringLiteral("NOBODY"));
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(ledger().txtRequestEntry->text(), "NOBODY");
    EXPECT_FALSE(ledger().cmdView->isEnabled());
    ledger().cmdView->click();
    EXPECT_TRUE(shown.empty());

    // An admission the search accepts whose statement heading has no row: the box was emptied, and
    // there is still nothing to view.
    support::insertRows(conn, "Patient_Data.tbPatient", {"IDNum", "HospNum", "AdmDate", "RoomID", "AccountNum"},
                        {{"2612099", "0019999", "2026-12-06 10:00:00", "MED101", ""}});
    find(QStringLiteral("2612015"));
    ASSERT_TRUE(ledger().cmdView->isEnabled());
    find(QStringLiteral("2612099"));
    EXPECT_EQ(searches, 1) << "an exact number is accepted without the search window";
    EXPECT_EQ(ledger().txtRequestEntry->text(), "");
    EXPECT_FALSE(ledger().cmdView->isEnabled());
}

// Reopened after an out-patient look-up, the ledger shows no patient of the earlier opening.
TEST_F(Ledger, ReopenedItStartsEmpty) {
    outpatients();
    ledger().chkView->setChecked(true);
    find(QStringLiteral("2612031B"));
    ASSERT_EQ(label(2), "DE LEON, RICARDO");
    ledger().hide();
    support::showAsMenuWindow(ledger());
    EXPECT_EQ(ledger().txtRequestEntry->text(), "");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(label(i), "") << i;
    EXPECT_EQ(ledger().cboPatientType->currentText(), "Inpatient");
    EXPECT_FALSE(ledger().chkView->isChecked());
    EXPECT_FALSE(ledger().cmdView->isEnabled());
}

TEST_F(Ledger, PreviousConsultationsNeedTheirBoxAndViewFollowsALoadedPatient) {
    outpatients();
    platform.dialogs().onModal(kLedgerList, [&](QWidget* w) { qobject_cast<frmReceivablePatientList*>(w)->cmdCancel->click(); });
    find(QStringLiteral("2611020B"));
    EXPECT_EQ(platform.dialogs().modalCount(kLedgerList), 1);
    EXPECT_FALSE(ledger().cmdView->isEnabled());
    ledger().chkView->setChecked(true);
    find(QStringLiteral("2611020B"));
    EXPECT_EQ(label(2), "GARCIA, LUZVIMINDA");
    EXPECT_EQ(support::loggedCalls(conn, "RADIOLOGY..Radio_CashAssessmentInfo").last().params.value(0), "5");
    EXPECT_TRUE(ledger().cmdView->isEnabled());
    ledger().cmdRequestEntry[1]->click();  // Ignore
    EXPECT_FALSE(ledger().cmdView->isEnabled());
    EXPECT_EQ(label(2), "");
    EXPECT_TRUE(ledger().cboPatientType->isEnabled());
    EXPECT_FALSE(ledger().txtRequestEntry->isEnabled());
}

TEST_F(Ledger, ChargeSlipModeRetitlesBothHeadingsAndClosingClearsTheLedgerFlag) {
    ledger().setProperty("ChargeSlipMode", true);
    EXPECT_EQ(ledger().lblRequestTitle[0]->text(), "Charge Slip(Duplicate)   ");
    EXPECT_EQ(ledger().lblRequestTitle[1]->text(), "Charge Slip(Duplicate)   ");
    EXPECT_EQ(ledger().windowTitle(), "Patient's Laboratory Ledger");
    ledger().hide();
    EXPECT_FALSE(lab::G().gblnDisplayForLedger);
}

// The ledger's pick list: every column is headed by what it holds and dates read as the program's
// dates; Up or Page Up on the first row leads back to the search box at once when the grid was just
// entered or clicked there, and at the second press after moving up from below.
TEST_F(Ledger, ThePickListsHeadingsDatesAndWayBackToTheSearchBox) {
    auto& listing = frmReceivablePatientList::instance();
    listing.SearchString = QStringLiteral("GARCIA");
    listing.ListOption = 5;
    platform.dialogs().onModal(kLedgerList, [&](QWidget* w) {
        auto* l = qobject_cast<frmReceivablePatientList*>(w);
        QTableWidget* grid = l->flexMSHList;
        ASSERT_GE(grid->rowCount(), 2);
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString heading = grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString();
            bool number = false;
            heading.trimmed().toInt(&number);
            EXPECT_FALSE(number || heading.trimmed().isEmpty()) << "column " << c << " headed '" << heading.toStdString() << "'";
        }
        EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), "Visit Date");
        const QStringList visits = column(grid, 0), dates = column(grid, 5);
        EXPECT_EQ(dates.value(visits.indexOf(QStringLiteral("2612040B"))), "12/07/2026");
        EXPECT_EQ(dates.value(visits.indexOf(QStringLiteral("2611020B"))), "11/20/2026");
        // The civil status reads as its word; GARCIA, who has none, is single.
        EXPECT_EQ(grid->horizontalHeaderItem(7)->text(), "Civil Status");
        const QStringList civil = column(grid, 7);
        EXPECT_EQ(civil.value(visits.indexOf(QStringLiteral("2612040B"))), "Single");
        EXPECT_EQ(civil.value(visits.indexOf(QStringLiteral("2612050B"))), "Separated");

        QApplication::setActiveWindow(l);
        auto up = [&](int key) {
            pressKey(grid, key);
            return l->txtSearch->hasFocus();
        };
        for (int key : {Qt::Key_Up, Qt::Key_PageUp}) {
            SCOPED_TRACE(key);
            // The grid gets the focus on its first row: one press leads back.
            l->txtSearch->setFocus();
            grid->setCurrentCell(0, 0);
            grid->setFocus();
            EXPECT_TRUE(up(key));
            // Down from the search box, as a user enters the grid.
            pressKey(l->txtSearch, Qt::Key_Down);
            ASSERT_TRUE(grid->hasFocus());
            EXPECT_TRUE(up(key));
            // Moved up from the second row: the first press arms, the second leads back.
            grid->setCurrentCell(1, 0);
            grid->setFocus();
            grid->setCurrentCell(0, 0);
            EXPECT_FALSE(up(key));
            EXPECT_TRUE(up(key));
            // A click on the first row while the grid has the focus: one press leads back.
            grid->setCurrentCell(1, 0);
            grid->setFocus();
            const QPoint at = grid->visualItemRect(grid->item(0, 1)).center();
            QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &press);
            QApplication::sendEvent(grid->viewport(), &release);
            ASSERT_EQ(grid->currentRow(), 0);
            EXPECT_TRUE(up(key));
        }
        l->cmdCancel->click();
    });
    listing.Show();
}

// A listing whose read fails says so with the database's description and nothing of an empty
// list; the pick list stays open for another search.
TEST_F(Ledger, APickListThatCannotBeReadSaysWhy) {
    auto& listing = frmReceivablePatientList::instance();
    listing.SearchString = QString();
    listing.ListOption = 4;
    platform.dialogs().onModal(kLedgerList, [&](QWidget* w) {
        auto* l = qobject_cast<frmReceivablePatientList*>(w);
        platform.dialogs().clearMessages();
        conn->failCommand(1, QStringLiteral("Connection reset by the server"));
        l->txtSearch->setText(QStringLiteral("MORALES"));
        ASSERT_FALSE(platform.dialogs().messages().empty());
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains("Connection reset by the server"));
        EXPECT_TRUE(l->isVisible());
        l->txtSearch->setText(QStringLiteral("MORALE"));
        EXPECT_EQ(l->flexMSHList->rowCount(), 2);
        l->cmdCancel->click();
    });
    listing.Show();
}
