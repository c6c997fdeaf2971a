// "Edit Request Infomation": specimens of the lines and the requesting doctor of a posted slip,
// saved in one transaction; the doctor only when changed, trimmed and never blank.
#include "lab/corrections/frmChangeSpecimen.h"
#include "tests/lab/corrections/corrections_fixture.h"
#include "tests/support/menu_window.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QPushButton>

#include <set>

namespace correctionstest {
namespace {

using namespace lab::corrections;

class ChangeSpecimenTest : public CorrectionsTest {
protected:
    frmChangeSpecimen& w() { return frmChangeSpecimen::instance(); }
    ChargeSlipPanel& p() { return *w().panel; }
    void load(const QString& slip) {
        support::showAsMenuWindow(w());
        enterSlip(p(), slip);
        w().cmdEdit_Click();
    }
    void newSpecimen(const QString& code, const QString& id, const QString& name) {
        p().SetCurrentRow(rowOfCode(p(), code));
        w().txtSpecimenId->setText(id);
        w().txtSpecimen->setText(name);
        w().cmdChangeSpec_Click();
    }
    QString key(const QString& slip, const QString& code) {
        return scalar("SELECT LabMasterID FROM Laboratory.tbLabMaster WHERE RefNum = ?1 AND ItemID = ?2", {slip, code});
    }
    void TearDown() override {
        if (lab::windowExists<frmChangeSpecimen>()) {
            platform.dialogs().answer(platform::MsgResult::Yes);
            w().close();
        }
        CorrectionsTest::TearDown();
    }
};

TEST_F(ChangeSpecimenTest, TheSlipLoadsWithItsDoctorAndTheCorrectionGrid) {
    load("C5905L");
    EXPECT_EQ(w().lblHeader->text(), "Edit Request Infomation");
    EXPECT_EQ(w().txtDoctorId->text(), "8201 ");
    EXPECT_TRUE(w().txtDoctorName->text().startsWith("DR. "));
    EXPECT_EQ(p().grdRequests->horizontalHeaderItem(14)->text(), "New Specimen");
    EXPECT_TRUE(p().grdRequests->isColumnHidden(9));
    EXPECT_FALSE(p().chkSelectAll->isVisible());
    EXPECT_EQ(column(p(), 6), (QStringList{"Pending", "Pending", "With Result", "Cancelled"}));
    p().ToggleRow(1);
    EXPECT_FALSE(p().HasTaggedRows());
    EXPECT_TRUE(w().cmdSave->isVisible());
    EXPECT_TRUE(w().fraChange->isEnabled());
}

// Each header box is named by the caption to its left on the same line, the window's own words
// ("Charge Slip No.", "Hospital No.", ...), none of the cancellation window's ("Chargeslip # :").
TEST_F(ChangeSpecimenTest, EachHeaderBoxCarriesTheWindowsOwnCaption) {
    load("C5905L");
    const QList<QLabel*> labels = p().findChildren<QLabel*>();
    auto captionLeftOf = [&](const QLineEdit* box) {
        const QRect boxRect(box->mapTo(&w(), QPoint(0, 0)), box->size());
        const QLabel* nearest = nullptr;
        int gap = 0;
        for (const QLabel* l : labels) {
            if (!l->isVisible()) continue;
            const QRect r(l->mapTo(&w(), QPoint(0, 0)), l->size());
            if (r.right() >= boxRect.left() || r.center().y() < boxRect.top() || r.center().y() > boxRect.bottom()) continue;
            if (!nearest || boxRect.left() - r.right() < gap) nearest = l, gap = boxRect.left() - r.right();
        }
        return nearest ? nearest->text() : QStringLiteral("(none)");
    };
    const struct {
        QLineEdit* box;
        const char* caption;
    } boxes[] = {{p().txtCSNum, "Charge Slip No."},  {p().txtPatientName, "Patient Name"}, {p().txtHospNum, "Hospital No."},
                 {p().txtAdmNum, "Admission No."},    {p().txtAge, "Age"},                 {p().txtSex, "Sex"},
                 {p().txtRequestDate, "Request Date"}, {p().txtDoctor, "Doctor"},          {p().txtRoom, "Room"},
                 {p().txtORNum, "OR No."},            {p().txtAccountNum, "Account No."},  {p().txtCStatus, "Civil Status"}};
    for (const auto& b : boxes)
        EXPECT_EQ(captionLeftOf(b.box).toStdString(), b.caption) << b.box->objectName().toStdString();
    for (const QLabel* l : labels) EXPECT_FALSE(l->text().contains(u'#')) << l->text().toStdString();
}

// A new specimen for one line: its command and audit line; the unchanged doctor is not written.
TEST_F(ChangeSpecimenTest, ASpecimenIsSavedAndTheUnchangedDoctorIsNotWritten) {
    load("C5905L");
    newSpecimen("1001", "02", "SERUM");
    EXPECT_EQ(p().Cell(1, 13), "02");
    platform.dialogs().answer(platform::MsgResult::Yes);
    w().cmdSave_Click();
    const QString k = key("C5905L", "1001");
    const auto calls = support::loggedCalls(conn, "Lab_UpdateRequestSpecimen");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].params, (QVariantList{k, "02", "1001", "C5905L"}));
    EXPECT_TRUE(support::loggedCalls(conn, "Lab_UpdateRequestingDoctor").isEmpty());
    EXPECT_EQ(auditLines(), QStringList{"UPDATE REQUEST SPECIMEN " + k});
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Changes successfully saved!");
    EXPECT_EQ(scalar("SELECT SpecimenID FROM Laboratory.tbLabMaster WHERE LabMasterID = ?1", {k}), "02");
    EXPECT_EQ(p().Cell(1, 11), "02");
    EXPECT_EQ(p().Cell(1, 13), "");
    EXPECT_FALSE(w().cmdSave->isVisible());
}

// The doctor: written trimmed when changed; a blank one is refused before anything is written;
// nothing changed says so.
TEST_F(ChangeSpecimenTest, TheDoctorIsWrittenTrimmedWhenChangedAndNeverBlank) {
    load("C5905L");
    const QStringList before = snapshot();
    platform.dialogs().answer(platform::MsgResult::Yes);
    w().cmdSave_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "There are no changes to save.");
    w().txtDoctorId->setText("0");
    w().txtDoctorName->setText("   ");
    platform.dialogs().answer(platform::MsgResult::Yes);
    w().cmdSave_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Requesting Doctor");
    w().txtDoctorId->setText("  ");
    platform.dialogs().answer(platform::MsgResult::Yes);
    w().cmdSave_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Requesting Doctor");
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(auditLines().isEmpty());

    w().txtDoctorId->setText("0");
    w().txtDoctorName->setText("  DR. JUAN CRUZ ");
    platform.dialogs().answer(platform::MsgResult::Yes);
    w().cmdSave_Click();
    EXPECT_EQ(support::loggedCalls(conn, "Lab_UpdateRequestingDoctor").last().params, (QVariantList{"C5905L", "0", "DR. JUAN CRUZ"}));
    EXPECT_EQ(auditLines(), QStringList{"UPDATE Requesting Doctor 0"});
    EXPECT_EQ(p().txtDoctor->text(), "DR. JUAN CRUZ");
    EXPECT_EQ(w().txtDoctorName->text(), "DR. JUAN CRUZ");
}

// A doctor chosen by code is written with the name the window shows for it; a code typed but not
// looked up has no name and is refused before anything is written.
TEST_F(ChangeSpecimenTest, ACodedDoctorIsWrittenWithItsNameAndLookedUpFirst) {
    load("C5905L");
    const QStringList before = snapshot();
    w().txtDoctorId->setText("8202");
    ASSERT_TRUE(w().txtDoctorName->text().isEmpty());
    platform.dialogs().answer(platform::MsgResult::Yes);
    w().cmdSave_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Requesting Doctor");
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("Look up the requesting doctor's code"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(support::loggedCalls(conn, "Lab_UpdateRequestingDoctor").isEmpty());

    w().txtDoctorId_Enter();
    const QString name = w().txtDoctorName->text();
    ASSERT_TRUE(name.startsWith("DR. ")) << name.toStdString();
    platform.dialogs().answer(platform::MsgResult::Yes);
    w().cmdSave_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Changes successfully saved!");
    EXPECT_EQ(support::loggedCalls(conn, "Lab_UpdateRequestingDoctor").last().params, (QVariantList{"C5905L", "8202", name}));
    EXPECT_EQ(auditLines(), QStringList{"UPDATE Requesting Doctor 8202"});
    EXPECT_EQ(scalar("SELECT DISTINCT DoctorID FROM Laboratory.tbLabMaster WHERE RefNum = 'C5905L'"), "8202");
    // Reloaded, the slip shows its new doctor.
    EXPECT_EQ(w().txtDoctorId->text(), "8202 ");
    EXPECT_EQ(w().txtDoctorName->text(), name);
}

// Down in the charge-slip box goes on to the slip's lines when they can be reached.
TEST_F(ChangeSpecimenTest, DownInTheChargeSlipBoxGoesToTheLines) {
    load("C5905L");
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "lines enabled" : "lines disabled");
        p().fraRequests->setEnabled(enabled);
        p().txtCSNum->setFocus();
        ASSERT_EQ(w().focusWidget(), p().txtCSNum);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(p().txtCSNum, &down);
        EXPECT_EQ(w().focusWidget(), enabled ? static_cast<QWidget*>(p().grdRequests) : static_cast<QWidget*>(p().txtCSNum));
        EXPECT_EQ(p().txtCSNum->text(), "C5905L");
        EXPECT_EQ(p().DataRows(), 4);
    }
}

// All or nothing: two specimens and the doctor, a failure at each command.
TEST_F(ChangeSpecimenTest, AFailureAtAnyCommandSavesNothing) {
    auto prepare = [this] {
        load("C5905L");
        newSpecimen("1001", "02", "SERUM");
        newSpecimen("3001", "01", "WHOLE BLOOD");
        w().txtDoctorId->setText("0");
        w().txtDoctorName->setText("DR. JUAN CRUZ");
    };
    prepare();
    conn->clearCommandLog();
    platform.dialogs().answer(platform::MsgResult::Yes);
    w().cmdSave_Click();
    ASSERT_EQ(platform.dialogs().lastMessage().prompt, "Changes successfully saved!");
    int first = -1, last = -1;
    const auto log = conn->commandLog();
    for (int i = 0; i < log.size(); ++i) {
        if (log[i].kind == localdb::CommandLogEntry::Kind::Begin && first < 0) first = i + 1;
        if (log[i].kind == localdb::CommandLogEntry::Kind::Commit) last = i + 1;
    }
    ASSERT_EQ(last - first, 7);  // begin, two specimens and the doctor each with its audit line, commit
    std::set<int> auditAt;  // the positions of the audit lines
    for (int i = first; i < last; ++i)
        if (log[i - 1].text.contains("spBuild_LogUserUpdate")) auditAt.insert(i);
    ASSERT_EQ(auditAt.size(), 3u);
    TearDown();
    for (int n = first; n <= last; ++n) {
        SCOPED_TRACE(n);
        SetUp();
        platform.dialogs().clearMessages();
        prepare();
        const QStringList before = snapshot();
        conn->clearCommandLog();
        conn->failCommand(n, QStringLiteral("Connection lost"));
        platform.dialogs().answer(platform::MsgResult::Yes);
        w().cmdSave_Click();
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(conn->inTransaction());
        // What did not happen, the audit line when it was the one that failed, and the database's words.
        const QString said = platform.dialogs().lastMessage().prompt;
        EXPECT_TRUE(said.startsWith("Nothing was changed: the specimens and the requesting doctor stay as they were."))
            << said.toStdString();
        EXPECT_EQ(said.contains("Its line in the audit trail could not be written"), auditAt.count(n) == 1) << said.toStdString();
        EXPECT_TRUE(said.contains("The database said: Connection lost")) << said.toStdString();
        EXPECT_FALSE(platform.dialogs().shown("Changes successfully saved!"));
        // The pending changes stay for another try.
        EXPECT_EQ(p().Cell(1, 13), "02");
        TearDown();
    }
    SetUp();
}

}  // namespace
}  // namespace correctionstest
