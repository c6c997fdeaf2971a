// Clearance for discharge: from a loaded notice through the pending check to the cleared notice
// and its audit line; the charges and the statement of account it previews.
#include "lab/patients/frmClearPatient.h"
#include "tests/lab/patients/patients_fixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace patientstest;
using lab::frmClearPatient;

namespace {
// This is the clearance window's object name, used to hook its modal showing and to count how many
// times it was shown.
const QString kClearWindow = QStringLiteral("lab::frmClearPatient");
}  // namespace

// The clearance fixture adds two LB notices at station MED: 2612015 is open, and 2612007 was
// cleared by MT02. It also adds one finished lab charge with its bill lines.
class Clearance : public PatientWindowsTest {
protected:
    void SetUp() override {
        PatientWindowsTest::SetUp();
        support::insertRows(conn, "Station.tbNurseDischargeNotice",
                            {"IDNum", "RevenueID", "StationID", "NoticeDate", "OrderedDate", "DischargeNurse", "Remarks",
                             "ClearDate", "UserId", "ClearRemarks"},
                            {{"2612015", "LB", "MED", "2026-12-07 08:00:00", "2026-12-07 07:00:00", "ANGELA REYES, RN",
                              "May go home.", QVariant(), QVariant(), QVariant()},
                             {"2612007", "LB", "MED", "2026-12-05 08:00:00", QVariant(), "LEONORA CRUZ, RN", "For discharge.",
                              "2026-12-05 09:00:00", "MT02", "Cleared."}});
        // Charged and done: nothing pending; on the bill with a reader's fee.
        support::insertRows(conn, "Laboratory.tbLabMaster",
                            {"HospNum", "IDNum", "ItemID", "Amount", "RefNum", "RequestDate", "RevenueID", "ResultStatus"},
                            {{"0010001", "2612015", "1001", 350.0, "C2001L", "2026-12-05 16:00:00", "LB", "V"}});
        // Two bill lines share the reference C2001L: the lab item at 350 and an MD reader's fee of
        // 150. The statement-of-account test looks for both.
        support::insertRows(conn, "Billing.tbBillDailyBill",
                            {"HospNum", "IDNum", "TransDate", "RevenueID", "ItemID", "RefNum", "Amount"},
                            {{"0010001", "2612015", "2026-12-05 16:00:00", "LB", "1001", "C2001L", 350.0},
                             {"0010001", "2612015", "2026-12-05 16:00:00", "MD", "8201", "C2001L", 150.0}});
        // The log is cleared so that the audit lines and procedure calls read back come only from
        // each test's own actions.
        conn->clearCommandLog();
    }
    // Loads the notice and runs `inside` while the window is shown.
    void open(const QString& id, std::function<void(frmClearPatient&)> inside) {
        // The hook is registered before loading, so `inside` runs while the window that
        // Load_DischargeInfo brings up is shown.
        platform.dialogs().onModal(kClearWindow, [&](QWidget* w) { inside(*qobject_cast<frmClearPatient*>(w)); });
        frmClearPatient::instance().Load_DischargeInfo(id);
    }
    bool cleared(const QString& id) {
        // A notice counts as cleared once its ClearDate is no longer null.
        return !conn->queryNative("SELECT ClearDate FROM Station.tbNurseDischargeNotice WHERE IDNum = ?1", {id}).isNull(0);
    }
    QStringList auditLines() {
        QStringList out;
        // The audit procedure's third argument is the line's text, for example "CLEARED PATIENT
        // 2612015".
        for (const auto& c : support::loggedCalls(conn, QString::fromLatin1(modGlobal::kAuditProcedure))) out << c.params.value(2).toString();
        return out;
    }
};

TEST_F(Clearance, LoadedNoticeIsClearedWithItsRemarksAndTheAuditLine) {
    open(QStringLiteral("2612015"), [&](frmClearPatient& w) {
        EXPECT_EQ(w.txtSname->text(), "DE LEON");
        EXPECT_EQ(w.txtAdmNo->text(), "2612015");
        EXPECT_EQ(w.txtHospNo->text(), "0010001");
        // The notice date is shown as MM/dd/yyyy h:mm:ss AM/PM.
        EXPECT_EQ(w.txtNoticeDate->text(), "12/07/2026 8:00:00 AM");
        EXPECT_EQ(w.txtDischargeNurse->text(), "ANGELA REYES, RN");
        // An uncleared notice reads "For clearing" and names the signed-in user as "(MT01) Maria
        // Santos", who will be recorded as the one who cleared it.
        EXPECT_EQ(w.txtClearDate->text(), "For clearing");
        EXPECT_EQ(w.txtClearedBy->text(), "(MT01) Maria Santos");
        EXPECT_TRUE(w.cmdSave->isEnabled());
        w.txtClearRemarks->setText(QStringLiteral("Patient's results released"));
        w.cmdSave->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Patient has been cleared for discharge.");
    const platform::Recordset row = conn->queryNative(
        "SELECT UserId, ClearRemarks, WindowsUser FROM Station.tbNurseDischargeNotice WHERE IDNum = '2612015'");
    EXPECT_EQ(row.text(0), "MT01");
    // The apostrophe typed in "Patient's" is stored as a backtick.
    EXPECT_EQ(row.text(1), "Patient`s results released");
    // The Windows user comes from `gstrWindowsUser`, which the PatientWindowsTest setup sets to
    // "labuser".
    EXPECT_EQ(row.text(2), "labuser");
    EXPECT_EQ(auditLines(), QStringList{"CLEARED PATIENT 2612015"});
}

TEST_F(Clearance, PendingRequestsClearedNoticesAndMissingNoticesAreNeverCleared) {
    // This adds a second lab request for the admission, without the amount and result status that
    // the fixture's charged row has, and it is what the pending check finds.
    support::insertRow(conn, "Laboratory.tbLabMaster",
                       {{"HospNum", "0010001"}, {"IDNum", "2612015"}, {"ItemID", "2001"}, {"RefNum", "C2002L"},
                        {"RequestDate", "2026-12-06 10:00:00"}, {"RevenueID", "LB"}});
    open(QStringLiteral("2612015"), [&](frmClearPatient& w) {
        w.txtClearRemarks->setText(QStringLiteral("ok"));
        w.cmdSave->click();
        // The window stays open with the remarks kept, so the notice can be saved again once the
        // request is processed.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.txtClearRemarks->text(), "ok");
    });
    EXPECT_EQ(platform.dialogs().lastMessage().title, "With Pending");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt,
              "Sorry, but you cannot clear patient with pending requests.\r\nPlease process the request/s first.");
    EXPECT_FALSE(cleared(QStringLiteral("2612015")));

    // A cleared notice shows read-only.
    open(QStringLiteral("2612007"), [&](frmClearPatient& w) {
        // A cleared notice shows the stored UserId alone, not the "(id) name" form of an uncleared
        // one.
        EXPECT_EQ(w.txtClearedBy->text(), "MT02");
        EXPECT_EQ(w.txtClearRemarks->text(), "Cleared.");
        EXPECT_TRUE(w.txtClearRemarks->isReadOnly());
        EXPECT_FALSE(w.cmdSave->isEnabled());
        // With Save disabled, the Ignore button is relabelled Close.
        EXPECT_EQ(w.cmdIgnore->text(), "&Close");
    });

    // No notice loaded: Save refuses and never says the patient was cleared.
    platform.dialogs().clearMessages();
    open(QStringLiteral("NOSUCH"), [&](frmClearPatient& w) {
        EXPECT_EQ(w.txtAdmNo->text(), "");
        w.cmdSave->click();
    });
    EXPECT_FALSE(platform.dialogs().shown("Patient has been cleared for discharge."));
    EXPECT_TRUE(auditLines().isEmpty());
}

// Only the id number is set before showing, so the window must load the notice itself when it is
// shown.
TEST_F(Clearance, ShownByItsIdNumberAloneTheNoticeIsLoaded) {
    frmClearPatient& w = frmClearPatient::instance();
    w.setIdNum(QStringLiteral("2612015"));
    platform.dialogs().onModal(kClearWindow, [&](QWidget*) { EXPECT_EQ(w.txtAdmNo->text(), "2612015"); });
    platform::showModal(&w);
    EXPECT_EQ(platform.dialogs().modalCount(kClearWindow), 1);
}

TEST_F(Clearance, AFailureAtAnyStepOfTheSaveLeavesTheNoticeOpen) {
    // The steps: the pending check, begin, the clearance, the audit line, commit.
    for (int step : {1, 2, 3, 5}) {
        SCOPED_TRACE(step);
        open(QStringLiteral("2612015"), [&](frmClearPatient& w) {
            conn->failCommand(step, QStringLiteral("Connection lost"));
            w.cmdSave->click();
            EXPECT_TRUE(w.isVisible());
        });
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Connection lost");
        EXPECT_FALSE(cleared(QStringLiteral("2612015")));
        EXPECT_FALSE(conn->inTransaction());
    }
    // The audit line is the trail's, not the clearance's: its failure does not undo the clearance.
    open(QStringLiteral("2612015"), [&](frmClearPatient& w) {
        // Step 4 is the audit line, and the clearance before it must stay stored.
        conn->failCommand(4, QStringLiteral("Audit trail full"));
        w.cmdSave->click();
    });
    EXPECT_TRUE(cleared(QStringLiteral("2612015")));
}

// View previews the charges and SOA the statement, and the PatientWindowsTest viewer hook records
// them in that order.
TEST_F(Clearance, ChargesAndStatementOfAccountPreviewWithTheirParameters) {
    open(QStringLiteral("2612015"), [&](frmClearPatient& w) {
        w.cmdView->click();
        w.cmdSOA->click();
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "PATIENT CHARGES");
    // The charges report takes the id number, then the company name and address from the globals
    // set in the fixture.
    EXPECT_EQ(shown[0].params, (QVariantList{"2612015", "ST. EXAMPLE GENERAL HOSPITAL", "12 Main Street, Example City"}));
    EXPECT_TRUE(shown[0].page.contains("C2001L")) << shown[0].page.toStdString();

    EXPECT_EQ(shown[1].caption, "Patient Ledger");
    // The ledger takes 18 parameters; index 1 is the address, not the company, and index 3 joins
    // house, barangay and the town looked up from zip 4300.
    ASSERT_EQ(shown[1].params.size(), 18);
    EXPECT_EQ(shown[1].params.value(0), "2612015");
    EXPECT_EQ(shown[1].params.value(1), "12 Main Street, Example City");
    EXPECT_EQ(shown[1].params.value(2), "DE LEON, RICARDO MANALO");
    EXPECT_EQ(shown[1].params.value(3), "12 Mabini St. Poblacion LUCENA CITY");
    EXPECT_EQ(shown[1].params.value(6), "0010001");
    // Index 7 is the admission date of 2612015, 2026-12-04, written as MM/dd/yyyy.
    EXPECT_EQ(shown[1].params.value(7), "12/04/2026");
    // Index 15 is the signed-in user's name, 16 the attending doctor as "LAST, FIRST" and 17 the
    // notice's revenue LB.
    EXPECT_EQ(shown[1].params.value(15), "Maria Santos");
    EXPECT_EQ(shown[1].params.value(16), "DELA PAZ, ANTONIO");
    EXPECT_EQ(shown[1].params.value(17), "LB");
    EXPECT_EQ(shown[1].subreports, (QStringList{"HospitalBill", "MedicalFee"}));
    EXPECT_TRUE(shown[1].page.contains("350.00")) << shown[1].page.toStdString();
    EXPECT_TRUE(shown[1].page.contains("TOTAL MEDICAL FEES")) << shown[1].page.toStdString();
}
