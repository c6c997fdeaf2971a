// The package assessment: the expansion of a package priced by the patient's rate class, the save
// as a posting of the one engine (its command log, a failure at each of its commands), the guards
// against saving nothing or the same package twice, and the slip.
#include "lab/cash/frmAssessmentPackage.h"
#include "tests/lab/cash/lists_fixture.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/print_keeping.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cashlists {
namespace {

using lab::frmAssessmentPackage;

class PackageTest : public ListsTest {
protected:
    frmAssessmentPackage& w() { return frmAssessmentPackage::instance(); }
    // A walk-in patient of rate class `priceClass`, a doctor, and the executive check-up package.
    void enterPackage(const QString& priceClass = QStringLiteral("A")) {
        w().txtLName->setText("MORALES, JUAN PEREZ ");
        w().txtHospNum->setText(" W1001");
        w().txtIdNumber->setText("TW1001C ");
        w().txtRoomClassId->setText(priceClass);
        w().txtDoctorID->setText(" 8206");
        w().txtDoctor->setText("DR. LOURDES GUEVARA ");
        w().cboTransplant->setCurrentIndex(1);
        w().cboDialysis->setCurrentIndex(2);
        w().chkService->setChecked(true);
        w().txtPackageCode->setText("9001");
        w().EnableEntry();
        w().ExpandPackage();
    }
    QStringList tableColumn(int c) const {
        const auto* g = frmAssessmentPackage::instance().grdInput;
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return out;
    }
    QString rate(const QString& exam, const QString& priceClass) {
        return conn->queryNative("SELECT printf('%g', Rate" + priceClass + ") FROM Build_File.tbCoLabExam WHERE LabExamID = ?1",
                                 {exam})
            .text(0);
    }
    int lines(const QString& refnum) { return support::rowCount(conn, "Billing.tbCashAssessment", "RefNum = ?1", {refnum}); }
    void SetUp() override {
        ListsTest::SetUp();
        w().Initialize_TableInput();
    }
};

// The members in the package's order, each priced from the rate of the patient's class; the totals
// beside them, no discount.
TEST_F(PackageTest, ThePackageExpandsIntoItsMembersPricedByTheRateClass) {
    for (const QString priceClass : {"A", "C"}) {
        SCOPED_TRACE(priceClass.toStdString());
        enterPackage(priceClass);
        const QStringList members = {"1001", "2001", "2003", "3001"};
        EXPECT_EQ(tableColumn(1), members);
        EXPECT_EQ(tableColumn(2), (QStringList{"COMPLETE BLOOD COUNT (CBC)", "FASTING BLOOD SUGAR (FBS)", "LIPID PROFILE",
                                               "URINALYSIS"}));
        EXPECT_EQ(tableColumn(3), (QStringList{"01", "02", "02", "04"}));
        EXPECT_EQ(tableColumn(4), (QStringList{"WHOLE BLOOD (EDTA)", "SERUM", "SERUM", "URINE"}));
        QStringList prices;
        double gross = 0;
        for (const QString& m : members) {
            prices << rate(m, priceClass);
            gross += prices.last().toDouble();
        }
        EXPECT_EQ(tableColumn(5), prices);
        EXPECT_EQ(w().lblRequestEntry[5]->text(), QString::number(gross, 'f', 2));
        EXPECT_EQ(w().lblRequestEntry[4]->text(), QString::number(gross, 'f', 2));
        EXPECT_EQ(w().lblRequestEntry[3]->text(), "0.00");
        EXPECT_FALSE(w().txtPackageCode->isEnabled());
        EXPECT_TRUE(w().cmdRequestEntry[0]->isEnabled());
        w().ClearEntry();
    }
}

// "Save/&Next": one line of 22 values per member priced above zero, under a number of the common
// series, and the audit line; then the window is cleared for the next patient.
TEST_F(PackageTest, TheSaveWritesOneLinePerPricedMemberAndTheAuditLine) {
    conn->execNative("UPDATE Build_File.tbCoLabExam SET RateA = 0 WHERE LabExamID = '2001'");
    enterPackage();
    conn->clearCommandLog();
    w().cmdRequestEntry_Click(0);
    // The next number of the series for all that no slip uses yet.
    const QString number = w().AssessmentNumber();
    EXPECT_EQ(number, QStringLiteral("C%1L").arg(counter()));
    EXPECT_TRUE(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1", {number}) == 0);
    const auto calls = support::loggedCalls(conn, "LAB_AssessmentEntry");
    ASSERT_EQ(calls.size(), 3);
    const QStringList codes = {"1001", "2003", "3001"};
    const QList<int> lineNumbers = {0, 2, 3};
    auto texts = [](const QVariantList& values) {
        QStringList out;
        for (const QVariant& v : values) out << v.toString();
        return out;
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QVariantList p = calls[i].params;
        ASSERT_EQ(p.size(), 22);
        EXPECT_TRUE(p[4].toDateTime().isValid());  // the workstation's date and time
        p[4] = QVariant();
        EXPECT_EQ(platform::Money::fromVariant(p[2]), platform::Money::fromVariant(rate(codes[i], "A")));
        p[2] = QVariant();
        EXPECT_EQ(texts(p), texts({"MORALES, JUAN PEREZ", codes[i], QVariant(), "RC01", QVariant(), lineNumbers[i], 1, "8206",
                                   "", "0", "", "", 1, 2, "W1001", number, "TW1001C", "LB", "DR. LOURDES GUEVARA ", "", "",
                                   1}));
    }
    EXPECT_EQ(lines(number), 3);
    EXPECT_EQ(auditLines().filter("ASSESSMENT").value(0), "SAVE ASSESSMENT PACKAGE " + number);
    EXPECT_EQ(w().txtLName->text(), "");
    EXPECT_EQ(w().grdInput->item(0, 1) ? w().grdInput->item(0, 1)->text() : QString(), "");
    EXPECT_FALSE(w().cmdRequestEntry[0]->isEnabled());
}

// A failure at any command of the save, its audit line included, leaves no line behind, says
// "Unable to Save Data!", that nothing was saved and, once a number was taken, that it stays used,
// and keeps the window as it was; a number stored before the failure stays used.
TEST_F(PackageTest, AFailureAtEachCommandRollsBackAndKeepsTheWindow) {
    enterPackage();
    const int counterBefore = counter();
    conn->clearCommandLog();
    w().cmdRequestEntry_Click(0);
    const QString number = w().AssessmentNumber();
    const int counterAfter = counter();
    const int commands = int(conn->commandLog().size());
    ASSERT_GT(commands, 6);
    int auditAt = 0, commitAt = 0;
    for (int i = 0; i < commands; ++i) {
        if (conn->commandLog()[i].text.contains("spBuild_LogUserUpdate", Qt::CaseInsensitive)) auditAt = i + 1;
        if (conn->commandLog()[i].kind == localdb::CommandLogEntry::Kind::Commit) commitAt = i + 1;
    }
    ASSERT_GT(auditAt, 0);
    ASSERT_GT(commitAt, auditAt);
    for (int n = 1; n <= commands; ++n) {
        SCOPED_TRACE(n);
        TearDown();
        SetUp();
        enterPackage();
        conn->clearCommandLog();
        platform.dialogs().clearMessages();
        conn->failCommand(n);
        w().cmdRequestEntry_Click(0);
        // The audit line is part of the assessment: its failure undoes the assessment like any
        // other (n == auditAt is checked below).
        if (n > commitAt) {
            // After the commit only the cleared window reads the day's greeting.
            EXPECT_EQ(lines(number), 4);
            continue;
        }
        EXPECT_EQ(lines(number), 0);
        EXPECT_FALSE(conn->inTransaction());
        const QString said = platform.dialogs().lastMessage().prompt;
        // The number is named as used only when it was taken (stored before the failure).
        const bool taken = counter() == counterAfter;
        EXPECT_TRUE(said.startsWith(taken ? "Unable to Save Data! Nothing of the assessment was saved (the charge-slip "
                                            "number " + number + ", taken for it, stays used: the next save takes a new "
                                            "one). The rows stay on the table, to be saved again."
                                          : QStringLiteral("Unable to Save Data! Nothing of the assessment was saved. The "
                                                           "rows stay on the table, to be saved again.")))
            << said.toStdString();
        EXPECT_EQ(said.contains("Its line in the audit trail could not be written"), n == auditAt) << said.toStdString();
        EXPECT_EQ(platform.dialogs().lastMessage().title, "Save Error");
        EXPECT_EQ(tableColumn(1), (QStringList{"1001", "2001", "2003", "3001"}));
        EXPECT_EQ(w().txtLName->text(), "MORALES, JUAN PEREZ ");
        EXPECT_TRUE(w().cmdRequestEntry[0]->isEnabled());
        // The number is used once stored, and only then.
        EXPECT_TRUE(counter() == counterBefore || counter() == counterAfter);
    }
}

// Nothing to save is refused before a number is taken; a package saved once is not saved again
// when the user stays in the window after "Sa&ve/Exit".
TEST_F(PackageTest, NoSaveWithoutRowsAndNoSecondSaveOfTheSamePackage) {
    const int counterBefore = counter();
    w().cmdRequestEntry_Click(0);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "There are no exams to save. Please enter a package with its exams first.");
    EXPECT_EQ(counter(), counterBefore);
    EXPECT_TRUE(support::loggedCalls(conn, "LAB_AssessmentEntry").isEmpty());

    enterPackage();
    platform.dialogs().answer(platform::MsgResult::No);  // "Are you sure you want to exit without saving?"
    w().cmdRequestEntry_Click(1);
    const QString number = w().AssessmentNumber();
    const int counterAfter = counter();
    EXPECT_EQ(lines(number), 4);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Are you sure you want to exit without saving?");
    w().cmdRequestEntry_Click(1);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "This package has already been saved as assessment " + number + ".");
    EXPECT_EQ(counter(), counterAfter);
    EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment", "RefNum LIKE 'C%L'"), 4);
}

// "Save/&Print" stages the table's lines for the user and prints the slip of the number straight
// to the printer.
TEST_F(PackageTest, SaveAndPrintStagesTheLinesAndPrintsTheSlip) {
    auto engine = std::make_shared<support::PrintKeepingEngine>(lab::G().reportEngine);
    lab::G().reportEngine = engine;
    enterPackage("C");
    w().cmdRequestEntry_Click(2);
    const QString number = w().AssessmentNumber();
    ASSERT_EQ(engine->opened.size(), 1u);
    EXPECT_TRUE(engine->opened[0]->fileName().startsWith("Chargeslip", Qt::CaseInsensitive));
    EXPECT_EQ(parametersOf(*engine->opened[0]), (QVariantList{"LABORATORY ASSESSMENT SLIP " + number, "TW1001C", number}));
    EXPECT_EQ(engine->opened[0]->database(), "LABORATORY");
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmReportViewer"), 0);
    platform::Recordset staged = conn->queryNative(
        "SELECT group_concat(ItemID, ',') FROM (SELECT ItemID FROM Laboratory.tbLabChargeSlip WHERE UserID = 'RC01' ORDER BY rowid)");
    EXPECT_EQ(staged.text(0), "1001,2001,2003,3001");
    EXPECT_TRUE(engine->opened[0]->renderedText(1).contains("URINALYSIS"));
}

}  // namespace
}  // namespace cashlists
