// The specimens build file against the stand-in: specimens added and edited by class, the
// specimens of an exam linked and removed, and the guarded save.
#include "lab/buildfiles/catalogue/frmBuildSpecimenExam.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using platform::MsgResult;

namespace {

// Seeds three specimens over classes A and B and links only specimen 1 to exam 2001. It then
// builds the window, passes it to granted and shows it on tab 0, the specimen tab; tab 1 lists an
// exam's specimens.
class SpecimensTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // Two active class A rows and one inactive class B row with report group QC; the add below
        // expects its new row to carry class B, report group QC and Active 0.
        support::insertRows(conn, "Build_File.tbCoLabSpecimen", {"SpecimenID", "Specimen", "Active", "Class", "ReportGroup"},
                            {{"1", "SERUM", 1, "A", "CHEMISTRY"}, {"2", "URINE", 1, "A", "MICROSCOPY"},
                             {"3", "CENTRIFUGE SWAB", 0, "B", "QC"}});
        support::insertRow(conn, "Build_File.tbCoLabExam", {{"LabExamID", "2001"}, {"LabExam", "FBS"}, {"SectionID", "CHEM"}});
        support::insertRow(conn, "Build_File.tbCoLabExamSpecimen", {{"LabExamID", "2001"}, {"SpecimenID", "1"}});
        w = std::make_unique<lab::frmBuildSpecimenExam>();
        granted(w.get());
        support::showAsMenuWindow(*w);
        w->tabMain->setCurrentIndex(0);
    }
    std::unique_ptr<lab::frmBuildSpecimenExam> w;
};

TEST_F(SpecimensTest, ASpecimenIsAddedToTheChosenClassAndEditedByItsChanges) {
    EXPECT_EQ(w->grdSpecimen->rowCount(), 2);
    w->cboClass->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice, so
    // the test emits it to make the window list the chosen class: index 1 leaves the single class
    // B row.
    emit w->cboClass->activated(1);
    ASSERT_EQ(w->grdSpecimen->rowCount(), 1);
    EXPECT_EQ(w->txtReportGroup->text(), "QC");

    w->cmdAdd->click();
    // The new id follows the stored ids 1 to 3, so it is 4.
    EXPECT_EQ(w->txtSpecimenID->text(), "4");
    // The exam tab stays disabled while a specimen is being added and is enabled again once the
    // save ends.
    EXPECT_FALSE(w->tabMain->isTabEnabled(1));
    w->txtSpecimen->setText("FREEZER LOG");
    dialogs().answer(MsgResult::Yes);
    w->cmdSave->click();
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabSpecimen",
                                "SpecimenID = '4' AND Class = 'B' AND ReportGroup = 'QC' AND Active = 0"),
              1);
    EXPECT_EQ(auditLines("BUILD SPECIMEN 4"), 1);
    EXPECT_TRUE(w->tabMain->isTabEnabled(1));

    w->cboClass->setCurrentIndex(0);
    emit w->cboClass->activated(0);
    w->grdSpecimen->setCurrentCell(0, 0);
    // setCurrentCell does not run the window's click handler, so it is called directly to load row
    // 0 into the boxes before Edit.
    w->grdSpecimen_Click();
    w->cmdEdit->click();
    // In edit mode Save follows whether a box differs from its loaded value: typing the old text
    // back disables it again, and the comparison is case-sensitive.
    EXPECT_FALSE(w->cmdSave->isEnabled());
    w->txtReportGroup->setText("CHEMISTRY 2");
    EXPECT_TRUE(w->cmdSave->isEnabled());
    w->txtReportGroup->setText("CHEMISTRY");
    EXPECT_FALSE(w->cmdSave->isEnabled());
    w->txtReportGroup->setText("Chemistry");
    EXPECT_TRUE(w->cmdSave->isEnabled()) << "a change of case is a change";
    dialogs().answer(MsgResult::Yes);
    w->cmdSave->click();
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabSpecimen", "SpecimenID = '1' AND ReportGroup = 'Chemistry'"), 1);
}

TEST_F(SpecimensTest, AnExamsSpecimensAreLinkedAndRemoved) {
    w->tabMain->setCurrentIndex(1);
    // pickExam sets what the exam look-up answers; LoadExamSpecimens is then called directly to
    // fill the exam grid with the one linked specimen.
    pickExam("2001", "FBS");
    w->LoadExamSpecimens("2001");
    ASSERT_EQ(w->grdExam->rowCount(), 1);
    EXPECT_EQ(w->grdExam->item(0, 0)->text(), "1");
    EXPECT_TRUE(w->cmdDelete->isEnabled());

    w->cmdAdd->click();
    EXPECT_FALSE(w->tabMain->isTabEnabled(0));
    pickSpecimen("2", "URINE");
    w->txtExamSpecimenID->setText("2");
    w->LookUpSpecimen();
    EXPECT_EQ(w->txtExamSpecimen->text(), "URINE");
    pickExam("2001", "FBS");
    pickExam("2001", "FBS");
    dialogs().answer(MsgResult::Yes);
    w->cmdSave->click();
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabExamSpecimen", "LabExamID = '2001'"), 2);
    EXPECT_EQ(auditLines("BUILD EXAM SPECIMEN 2001"), 1);
    ASSERT_EQ(w->grdExam->rowCount(), 2);

    // Row 1 is specimen 2, linked just above; Delete with Yes removes that link, and the grid
    // drops back to one row.
    w->grdExam->setCurrentCell(1, 0);
    pickExam("2001", "FBS");
    dialogs().answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabExamSpecimen", "LabExamID = '2001' AND SpecimenID = '2'"), 0);
    EXPECT_EQ(w->grdExam->rowCount(), 1);
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), 1) << "a removal writes no audit line";

    pickSpecimen("9", "");  // found nothing
    // The queued answers are cleared so the look-up of 99 finds nothing and the window reports the
    // code as invalid; OK closes that box.
    labSearch->answers.clear();
    w->txtExamSpecimenID->setText("99");
    dialogs().answer(MsgResult::OK);
    w->LookUpSpecimen();
    EXPECT_EQ(dialogs().lastMessage().prompt, "Invalid Specimen Code!");
}

// A save undone because its audit line failed says so, rather than the window's own words, which
// would have the user look for a fault in what he typed.
TEST_F(SpecimensTest, AFailureAtAnyCommandOfTheSaveLeavesNoSpecimenAndSaysSo) {
    // Fails the nth command of an add's save with the database text locked, for n from 1 to 4, and
    // checks that each failure leaves no specimen and no audit row.
    bool auditLineFailed = false;
    for (int n = 1; n <= 4; ++n) {
        w->cmdAdd->click();
        w->txtSpecimen->setText("PLASMA");
        // The log is cleared first, so entry n - 1 is the failed command; value gives an empty
        // entry past the end of the log.
        conn->clearCommandLog();
        conn->failCommand(n, "locked");
        dialogs().answer({MsgResult::Yes, MsgResult::OK});
        w->cmdSave->click();
        const bool auditLine = conn->commandLog().value(n - 1).text.contains("spBuild_LogUserUpdate");
        auditLineFailed = auditLineFailed || auditLine;
        EXPECT_EQ(dialogs().lastMessage().prompt,
                  auditLine ? cataloguetest::auditLineFailed(QStringLiteral("The database said: locked\n\nTry again; if it "
                                                                            "fails again, call the system administrator."))
                            : QStringLiteral("Error encountered while saving data!"))
            << n;
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabSpecimen", "Specimen = 'PLASMA'"), 0) << n;
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), 0) << n;
        EXPECT_TRUE(w->cmdAdd->isEnabled()) << "back to showing, " << n;
    }
    // At least one of the four commands is the audit call, so both expected messages get checked.
    EXPECT_TRUE(auditLineFailed);
}

// A save the database refuses until the program is started again says so in the database's words,
// not in the window's "Error encountered while saving data!", which would have the user try again.
TEST_F(SpecimensTest, ASaveRefusedUntilTheProgramStartsAgainSaysWhatToDo) {
    const QString restart = QStringLiteral("This save was not made: ... Close the program and start it again, then save again.");
    w->cmdAdd->click();
    w->txtSpecimen->setText("PLASMA");
    // The fourth command fails with kind RestartNeeded, whose text the window shows as it stands.
    conn->failCommand(4, restart, platform::DatabaseError::Kind::RestartNeeded);
    dialogs().answer({MsgResult::Yes, MsgResult::OK});
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, restart);
    EXPECT_FALSE(dialogs().shown("Error encountered while saving data!"));
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabSpecimen", "Specimen = 'PLASMA'"), 0);
}

}  // namespace
