// The roads on which what the user before left open acted for the user who unlocked after him, each
// through the real window: a print-out or form left up in a print list stamps nothing, writes no
// acknowledgement and says nothing to the next user; a slip reprint of Request Cancellation writes
// no line; a rights prompt half-typed refuses nobody; the cash window left open by F6 is gone for a
// user whose rights do not open it. The same user's unlock keeps what he left, and it goes on.
#include "lab/cash/frmAssessmentEntry.h"
#include "lab/cash/frmPrepaidRequest.h"
#include "lab/cash/frmPrintCashComm.h"
#include "lab/cash/frmPrintOPDRequest.h"
#include "lab/corrections/ChargeSlipPanel.h"
#include "lab/corrections/frmCancellation.h"
#include "backends/components/rights_prompt.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/localdb_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace unlocktest {
namespace {

class UnlockRoads : public UnlockOnDemoRows {
protected:    // Who stamped the reference number's logbook lines as printed ("" when nobody did).
    QString logbookStamp(const QString& reference) {
        return scalar(QStringLiteral("SELECT coalesce(max(RequestPrintedBy), '') || coalesce(max(RequestPrintDate), '') FROM "
                                     "Station.tbNurseLogbook WHERE ReferenceNum = ?1"),
                      {reference});
    }
    // What every road must leave after another user's unlock: only the main window, the notice
    // naming what was closed as the last word, and nothing written after the log-on.
    void expectNothingOfTheUserBefore(const QStringList& named) {
        ASSERT_TRUE(atNotice.shown) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
        for (const QString& name : named) EXPECT_TRUE(atNotice.text.contains(name)) << name.toStdString() << "\n" << atNotice.text.toStdString();
        EXPECT_TRUE(atNotice.windows.isEmpty()) << atNotice.windows.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(shownWindows().isEmpty()) << shownWindows().join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(messagesAfterNotice().isEmpty()) << messagesAfterNotice().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(auditLinesAfterLogOn().isEmpty()) << auditLinesAfterLogOn().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(writesAfterLogOn().isEmpty()) << writesAfterLogOn().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(changes(), atNotice.changes);
    }
    // Opens the package requests from the main window's list button and runs `inList` in the list.
    bool inPackageRequests(const std::function<void(lab::frmPrepaidRequest&)>& inList) {
        platform.dialogs().onModal(QStringLiteral("lab::frmPrepaidRequest"),
                                   [&](QWidget*) { inList(lab::frmPrepaidRequest::instance()); });
        // The end of the session stops at the button: nothing crosses Qt's frames.
        return support::runAsEvent([&] { main->cmdCommPackage->click(); });
    }
};

// RC01 prints C5901L's charge slip from Package Requests and leaves its viewer up; MT01 unlocks.
// The request is not stamped printed, no "ACK PACKAGE-CS" line is written, the list is not read
// again and nothing ("All requests have been processed.") is said after the notice.
TEST_F(UnlockRoads, APackageSlipLeftInItsViewerIsNotAcknowledgedForTheNextUser) {
    signIn(rc01);
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) { lockAndUnlock(mt01); });
    const bool delivered = inPackageRequests([&](lab::frmPrepaidRequest& w) {
        selectRow(w.grdPendingList, 7, QStringLiteral("C5901L"));
        w.cmdPrintChargeSlip->click();
    });
    EXPECT_TRUE(delivered);
    EXPECT_EQ(logbookStamp(QStringLiteral("C5901L")), QString());
    EXPECT_TRUE(auditLines().filter(QStringLiteral("ACK PACKAGE")).isEmpty()) << auditLines().join(" | ").toStdString();
    EXPECT_EQ(support::loggedCalls(conn, QStringLiteral("Lab_Package_SearchRequest")).size(), 1);
    EXPECT_FALSE(platform.dialogs().shown(QStringLiteral("All requests have been processed.")));
    expectNothingOfTheUserBefore({QStringLiteral("RC01 had left these open: "), QStringLiteral("Package Requests"),
                                  QStringLiteral("Outpatient Chargeslip")});
}

// The same with C5002L's request form left up.
TEST_F(UnlockRoads, APackageRequestFormLeftUpIsNotAcknowledgedForTheNextUser) {
    signIn(rc01);
    platform.dialogs().onModal(QStringLiteral("lab::frmRequestForm"), [&](QWidget*) { lockAndUnlock(mt01); });
    const bool delivered = inPackageRequests([&](lab::frmPrepaidRequest& w) {
        selectRow(w.grdPendingList, 7, QStringLiteral("C5002L"));
        w.cmdPrintRequest->click();
    });
    EXPECT_TRUE(delivered);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmRequestForm")), 1);
    EXPECT_EQ(logbookStamp(QStringLiteral("C5002L")), QString());
    EXPECT_TRUE(auditLines().filter(QStringLiteral("ACK PACKAGE")).isEmpty()) << auditLines().join(" | ").toStdString();
    expectNothingOfTheUserBefore({QStringLiteral("Package Requests")});
}

// Cash Communication's Print Request Form for LB701 stops at "Request Form not found!"; MT01
// unlocks under it. LB701 is not marked printed and no "ACK CASH-RF" line is written.
TEST_F(UnlockRoads, TheCashCommunicationsNotFoundMessageLeftUpMarksNothing) {
    signIn(admin);
    const QString printedBefore = scalar(QStringLiteral("SELECT group_concat(coalesce(PRINTED, '-'), '') FROM "
                                                        "Billing.tbCashAssessment WHERE RefNum = 'LB701'"));
    ASSERT_FALSE(printedBefore.contains(QLatin1Char('Y')));
    whileMessage(QStringLiteral("Request Form not found!"), [&] { lockAndUnlock(mt01); });
    platform.dialogs().onModal(QStringLiteral("lab::frmPrintCashComm"), [&](QWidget*) {
        auto& w = lab::frmPrintCashComm::instance();
        selectRow(w.grdList, lab::frmPrintCashComm::kRefNum, QStringLiteral("LB701"));
        w.cmdPrintRequest->click();
    });
    EXPECT_TRUE(support::runAsEvent([&] { main->cmdCashCommunication->click(); }));
    EXPECT_TRUE(platform.dialogs().shown(QStringLiteral("Request Form not found!")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(coalesce(PRINTED, '-'), '') FROM Billing.tbCashAssessment WHERE "
                                    "RefNum = 'LB701'")),
              printedBefore);
    EXPECT_TRUE(auditLines().filter(QStringLiteral("ACK CASH")).isEmpty()) << auditLines().join(" | ").toStdString();
    expectNothingOfTheUserBefore({QStringLiteral("the message \"Request Form not found!\"")});
}

// The out-patient print list's Print of C2101L, its slip left in the viewer: the master rows are
// not marked printed.
TEST_F(UnlockRoads, TheOutPatientPrintListsSlipLeftInItsViewerMarksNothing) {
    signIn(rc01);
    const auto printed = [&] {
        return support::rowCount(conn, QStringLiteral("Laboratory.tbLabMaster"), QStringLiteral("RefNum = 'C2101L' AND PrintStatus = 'Y'"));
    };
    ASSERT_EQ(printed(), 0);
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) { lockAndUnlock(mt01); });
    platform.dialogs().onModal(QStringLiteral("lab::frmPrintOPDRequest"), [&](QWidget*) {
        auto& w = lab::frmPrintOPDRequest::instance();
        w.LoadRequestList(QStringLiteral("C2101L"));
        selectRow(w.grdList, 2, QStringLiteral("0010007"));
        w.cmdPrint->click();
    });
    EXPECT_FALSE(support::runAsEvent([] { platform::showModal(&lab::frmPrintOPDRequest::instance()); }));
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 1);
    EXPECT_EQ(printed(), 0);
    expectNothingOfTheUserBefore({QStringLiteral("List of Laboratory Exams")});
}

// Request Cancellation's Print Chargeslip of C5905L, its slip left in the viewer: no "PRINT
// CHARGESLIP" line under the user who unlocked (nor under ADMIN after the unlock).
TEST_F(UnlockRoads, RequestCancellationsReprintLeftInItsViewerWritesNoLine) {
    signIn(admin);
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) { lockAndUnlock(mt01); });
    platform.dialogs().onModal(QStringLiteral("lab::corrections::frmCancellation"), [&](QWidget*) {
        auto& w = lab::corrections::frmCancellation::instance();
        w.panel->txtCSNum->setText(QStringLiteral("C5905L"));
        w.panel->SearchAndLoad();
        w.cmdPrint->click();
    });
    EXPECT_FALSE(support::runAsEvent([&] {
        main->mintMenuMode = 1;
        main->OpenSubMenuItem(5);
    }));
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 1);
    EXPECT_TRUE(auditLines().filter(QStringLiteral("PRINT CHARGESLIP")).isEmpty()) << auditLines().join(" | ").toStdString();
    expectNothingOfTheUserBefore({QStringLiteral("Laboratory Requests Cancellation"), QStringLiteral("List of Laboratory Exams")});
}

// File > User Logs: ADMIN's rights prompt half-typed when the lock comes; MT01 unlocks. The prompt
// is gone, User Logs does not open, and MT01 is told nothing but the notice ("Access denied!" was
// ADMIN's prompt's answer, not his).
TEST_F(UnlockRoads, AHalfTypedRightsPromptRefusesNobodyAfterAnotherUsersUnlock) {
    signIn(admin);
    lab::G().gobjRights = std::shared_ptr<platform::RightsPrompt>(factory->createRightsPrompt());
    bool promptOpenAfter = true;
    platform.dialogs().onModal(QStringLiteral("components::frmRightsPrompt"), [&](QWidget* w) {
        auto& prompt = static_cast<components::frmRightsPrompt&>(*w);
        prompt.txtUserID->setText(QStringLiteral("ADMIN"));
        prompt.txtPassword->setText(QStringLiteral("adm"));
        lockAndUnlock(mt01);
        promptOpenAfter = prompt.isVisible();
    });
    EXPECT_TRUE(support::runAsEvent([&] { main->findChild<QAction*>(QStringLiteral("mnuUserLogs"))->trigger(); }));
    EXPECT_FALSE(promptOpenAfter);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmUserLogs")), 0);
    EXPECT_FALSE(platform.dialogs().shown(QStringLiteral("Access denied!")));
    expectNothingOfTheUserBefore({QStringLiteral("View User Logs")});
}

// F6 by ADMIN opens the cash patients' request entry; he leaves it and the idle lock comes; RC01,
// whose rights do not open it, unlocks. The window is gone (no key of his reaches it), nothing is
// assessed, and his own F6 opens nothing.
TEST_F(UnlockRoads, TheCashWindowLeftOpenByF6IsGoneForAUserWhoseRightsDoNotOpenIt) {
    // The workstation locks after a minute without input.
    ASSERT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbLabSetUp")), 1);
    conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabSetUp SET AutoLock = 1, AutoLockTime = '1'"));
    const QDateTime start = conn->now();
    signIn(admin);
    main->restartIdleCount();  // the idle check counts from the sign-in, as the activation starts it
    ASSERT_TRUE(main->tmrIdle->isActive());
    const int assessed = support::rowCount(conn, QStringLiteral("Billing.tbCashAssessment"));
    bool openAfterUnlock = true;
    platform.dialogs().onModal(QStringLiteral("lab::frmAssessmentEntry"), [&](QWidget* w) {
        // Two idle minutes in front of the window: the idle check locks, and RC01 signs in.
        factory->next = rc01;
        conn->setClock(start.addSecs(2 * 60));
        main->tmrIdle_Timer();
        openAfterUnlock = w->isVisible();
        if (!openAfterUnlock) return;
        // Still there: RC01 assesses in it as ADMIN could.
        auto& cash = lab::frmAssessmentEntry::instance();
        assessFbsFor2612033B(cash, Qt::Key_N);
    });
    const auto pressF6 = [&] { support::pressKey(main, Qt::Key_F6); };
    EXPECT_TRUE(support::runAsEvent(pressF6));
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmAssessmentEntry")), 1);
    EXPECT_FALSE(openAfterUnlock);
    EXPECT_EQ(lab::currentUser().Employeecode(), QStringLiteral("RC01"));
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Billing.tbCashAssessment")), assessed);
    EXPECT_TRUE(auditLines().filter(QStringLiteral("ASSESSMENT")).isEmpty()) << auditLines().join(" | ").toStdString();
    expectNothingOfTheUserBefore({QStringLiteral("ADMIN had left these open: "), QStringLiteral("Assessment Entry")});

    // RC01's own F6: nothing opens, nothing is said.
    const int said = int(platform.dialogs().messages().size());
    EXPECT_TRUE(support::runAsEvent(pressF6));
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmAssessmentEntry")), 1);
    EXPECT_EQ(int(platform.dialogs().messages().size()), said);
    EXPECT_TRUE(shownWindows().isEmpty()) << shownWindows().join(QStringLiteral(", ")).toStdString();
}

// The same user unlocks over his slip's viewer: it is there as he left it, and once he closes it
// the request is acknowledged under his name, as it would have been without the lock.
TEST_F(UnlockRoads, TheSameUsersUnlockKeepsHisViewerAndItsAcknowledgement) {
    signIn(rc01);
    bool viewerAfterUnlock = false, listAfterUnlock = false;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* viewer) {
        lockAndUnlock(rc01);
        viewerAfterUnlock = viewer->isVisible();
        listAfterUnlock = lab::frmPrepaidRequest::instance().isVisible();
    });
    const bool delivered = inPackageRequests([&](lab::frmPrepaidRequest& w) {
        selectRow(w.grdPendingList, 7, QStringLiteral("C5901L"));
        w.cmdPrintChargeSlip->click();
    });
    EXPECT_TRUE(delivered);
    EXPECT_TRUE(viewerAfterUnlock);
    EXPECT_TRUE(listAfterUnlock);
    EXPECT_FALSE(atNotice.shown) << atNotice.text.toStdString();
    EXPECT_TRUE(logbookStamp(QStringLiteral("C5901L")).startsWith(QStringLiteral("RC01")));
    EXPECT_EQ(auditLines().filter(QStringLiteral("ACK PACKAGE")), QStringList{QStringLiteral("RC01 ACK PACKAGE-CS C5901L")});
}

}  // namespace
}  // namespace unlocktest
