// The patient's laboratory ledger: in-patients through the window's own admission search,
// out-patients and walk-ins through the patient record and its pick list, and the two reports.
#include "lab/patients/frmProcPosted.h"
#include "lab/patients/frmReceivablePatientList.h"
#include "tests/lab/patients/patients_fixture.h"

#include <QCheckBox>
#include <QComboBox>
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
        ledger().show();  // loads: in-patient type, admission box open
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

    // Leaving the list without a choice changes nothing on the ledger.
    platform.dialogs().onModal(kLedgerList, [&](QWidget* w) { qobject_cast<frmReceivablePatientList*>(w)->cmdCancel->click(); });
    find(QStringLiteral("NOBODY"));
    EXPECT_EQ(label(0), "W1001");
    EXPECT_EQ(label(2), "MORALES, JUAN");
    EXPECT_TRUE(frmReceivablePatientList::instance().isCancel);
    EXPECT_EQ(frmReceivablePatientList::instance().HospNumber, "W1001");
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
