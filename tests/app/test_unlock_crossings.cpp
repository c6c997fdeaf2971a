// Another user's unlock under a box that a click or a key of the user before brought up, each
// through the window system as a user gives it: the end of his session stops at the action Qt
// called (the test application fails a test in which it reaches Qt's event delivery), the next
// user reads only the notice of what was closed, and nothing is written for either. And the main
// window's activation whose error box the unlock closed leaves every later activation running.
#include "lab/corrections/ChargeSlipPanel.h"
#include "lab/corrections/frmChangeSpecimen.h"
#include "lab/shared/frmDoctorDate.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/localdb_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace unlocktest {
namespace {

using lab::corrections::frmChangeSpecimen;

class UnlockUnderABox : public UnlockTest {
protected:
    void SetUp() override {
        UnlockTest::SetUp();
        signIn(admin);
        conn->clearCommandLog();
    }
    // What another user's unlock must leave: the notice naming what was closed as the last word, only
    // the main window, and nothing written after his log-on.
    void expectOnlyTheNotice() {
        ASSERT_TRUE(atNotice.shown) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(atNotice.text.startsWith(QStringLiteral("ADMIN had left these open: "))) << atNotice.text.toStdString();
        EXPECT_TRUE(shownWindows().isEmpty()) << shownWindows().join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(messagesAfterNotice().isEmpty()) << messagesAfterNotice().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(writesAfterLogOn().isEmpty()) << writesAfterLogOn().join(QStringLiteral(" | ")).toStdString();
    }
    // Edit Request Information by its key (Ctrl+F9, File Maintenance > Change Specimen), as the
    // program opens it: C5905L typed and Enter, Edit clicked; then `inWindow`.
    void inEditRequestInformation(const std::function<void(frmChangeSpecimen&)>& inWindow) {
        platform.dialogs().onModal(QStringLiteral("lab::corrections::frmChangeSpecimen"), [&](QWidget* w) {
            auto& window = static_cast<frmChangeSpecimen&>(*w);
            window.panel->txtCSNum->setFocus();
            window.panel->txtCSNum->setText(QStringLiteral("C5905L"));
            support::pressKey(w, Qt::Key_Return);
            support::clickOnScreen(window.cmdEdit);
            inWindow(window);
        });
        support::pressKey(main, Qt::Key_F9, Qt::ControlModifier);
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::corrections::frmChangeSpecimen")), 1);
    }
    QString specimenOf(const QString& slip, const QString& exam) {
        return conn->queryNative(QStringLiteral("SELECT SpecimenID FROM Laboratory.tbLabMaster WHERE RefNum = ?1 AND ItemID = ?2"),
                                 {slip, exam})
            .text(0);
    }
};

// A new specimen for exam 1001 of C5905L, then a click on Save; MT01 unlocks under "Are you sure
// you want to save changes?". Nothing is saved, and no line is written.
TEST_F(UnlockUnderABox, EditRequestInformationsSaveQuestion) {
    const QString before = specimenOf(QStringLiteral("C5905L"), QStringLiteral("1001"));
    ASSERT_NE(before, QStringLiteral("02"));
    bool asked = false;
    whileMessage(QStringLiteral("Are you sure you want to save changes?"), [&] {
        asked = true;
        lockAndUnlock(mt01);
    });
    inEditRequestInformation([&](frmChangeSpecimen& w) {
        for (int r = 1; r <= w.panel->DataRows(); ++r)
            if (w.panel->Cell(r, 2) == QLatin1String("1001")) w.panel->SetCurrentRow(r);
        w.txtSpecimenId->setText(QStringLiteral("02"));
        w.txtSpecimen->setText(QStringLiteral("SERUM"));
        support::clickOnScreen(w.cmdChangeSpec);
        support::clickOnScreen(w.cmdSave);
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(specimenOf(QStringLiteral("C5905L"), QStringLiteral("1001")), before);
    EXPECT_TRUE(support::loggedCalls(conn, QStringLiteral("Lab_UpdateRequestSpecimen")).isEmpty());
    expectOnlyTheNotice();
}

// A specimen code no list holds, then Enter in its box; MT01 unlocks under "Invalid Specimen Code!".
TEST_F(UnlockUnderABox, EditRequestInformationsInvalidSpecimenCode) {
    bool shown = false;
    whileMessage(QStringLiteral("Invalid Specimen Code!"), [&] {
        shown = true;
        lockAndUnlock(mt01);
    });
    inEditRequestInformation([&](frmChangeSpecimen& w) {
        w.panel->SetCurrentRow(1);
        w.txtSpecimenId->setFocus();
        w.txtSpecimenId->setText(QStringLiteral("ZZ"));
        support::pressKey(&w, Qt::Key_Return);
    });
    EXPECT_TRUE(shown);
    expectOnlyTheNotice();
}

// Reports > Financial > Summary of Professional Fees: a doctor's code no doctor has, then a click
// on "..." and the search cancelled; MT01 unlocks under "Invalid Doctor!". No report is read.
TEST_F(UnlockUnderABox, TheReportDialogsDoctorMessage) {
    bool shown = false;
    whileMessage(QStringLiteral("Invalid Doctor!"), [&] {
        shown = true;
        lockAndUnlock(mt01);
    });
    platform.dialogs().onModal(QStringLiteral("lab::frmDoctorDate"), [&](QWidget* w) {
        auto& dialog = static_cast<lab::frmDoctorDate&>(*w);
        dialog.txtDoctorID->setText(QStringLiteral("D999"));
        support::clickOnScreen(dialog.cmdDoctor);
    });
    QAction* item = main->findChild<QAction*>(QStringLiteral("mFin_ProfessionalFee"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(support::runAsEvent([&] { item->trigger(); }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
    expectOnlyTheNotice();
}

// The main window's activation fails (its log-in row cannot be read) and MT01 unlocks under its
// error box. Every activation after it reads the log-in row again, the first one included.
TEST_F(UnlockUnderABox, TheActivationWhoseErrorBoxTheUnlockClosedLeavesTheNextOnesRunning) {
    const auto loginReads = [&] { return support::loggedCalls(conn, QStringLiteral("Lab_GetUserLogin")).size(); };
    // Another window of the program takes the activation and gives it back, as the window system does.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Another window"));
    const auto activateAgain = [&] {
        other.show();
        QApplication::setActiveWindow(&other);
        other.hide();
        QApplication::setActiveWindow(main);
        QApplication::processEvents();
    };
    bool shown = false;
    whileMessage(QStringLiteral("Connection lost"), [&] {
        shown = true;
        lockAndUnlock(mt01);
    });
    conn->failCommand(1, QStringLiteral("Connection lost"));
    activateAgain();
    ASSERT_TRUE(shown) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(atNotice.shown);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto before = loginReads();
        activateAgain();
        EXPECT_EQ(loginReads(), before + 1);
    }
}

}  // namespace
}  // namespace unlocktest
