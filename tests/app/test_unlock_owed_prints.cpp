// Every save whose print-outs follow it, as the program opens its window, with the lock coming while
// a print-out is under way and another user signing in: the save stands, and the notice names each
// print-out that was not (or may not have been) printed and where it is printed again. A print-out
// shown before the lock is not named; one whose read was cancelled or failed was not printed, and
// the box that said so is quoted whole.
#include "lab/cash/frmAssessmentEntry.h"
#include "lab/communications/frmCommBBK.h"
#include "lab/communications/frmCommunication.h"
#include "lab/latecharges/frmBackLogEntry.h"
#include "lab/requests/frmInpatientRequestEntry.h"
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "lab/shell/modShell.h"
#include "platform/database.h"
#include "platform/entrygrid.h"
#include "platform/reporting.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/print_keeping.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace unlocktest {
namespace {

const QString kSlipAgain = QStringLiteral(": F8 (Chargeslip Duplicate/Cancellation) prints it again");
const QString kFormAgain = QStringLiteral(": F7 (Request Form Reprinting) prints it again");

// Reports whose read apart (a print-out read before it is shown) ends in `failure`, made for the
// report's file name: its Cancel pressed, or a command that failed.
class ReadFailingReport : public support::PrintKeepingReport {
public:
    ReadFailingReport(std::shared_ptr<platform::Report> inner, std::function<void(const QString&)> failure)
        : PrintKeepingReport(std::move(inner)), m_failure(std::move(failure)) {}
    void runApart(const std::function<void()>&) override { m_failure(fileName()); }

private:
    std::function<void(const QString&)> m_failure;
};

class ReadFailingEngine : public platform::ReportEngine {
public:
    ReadFailingEngine(std::shared_ptr<platform::ReportEngine> inner, std::function<void(const QString&)> failure)
        : m(std::move(inner)), m_failure(std::move(failure)) {}
    bool exists(const QString& f) const override { return m->exists(f); }
    std::shared_ptr<platform::Report> open(const QString& f) override {
        return std::make_shared<ReadFailingReport>(m->open(f), m_failure);
    }
    platform::ReportViewer* createViewer(QWidget* parent) override { return m->createViewer(parent); }

private:
    std::shared_ptr<platform::ReportEngine> m;
    std::function<void(const QString&)> m_failure;
};


class UnlockOwedPrints;
struct Saving;
std::vector<Saving> savings();

// One save and its print-outs.
struct Saving {
    const char* name;
    // Opens the window as the program does, fills it and presses its save.
    std::function<void(UnlockOwedPrints&)> press;
    // Where the lock comes: in the n-th report viewer (from 1), or at the message that starts so.
    int viewer;
    const char* message;
    // What the notice names as not done, and what it must not name, read once the save stands.
    std::function<QStringList(UnlockOwedPrints&)> named;
    std::function<QStringList(UnlockOwedPrints&)> notNamed = {};
};

class UnlockOwedPrints : public UnlockOnDemoRows {
    friend std::vector<Saving> savings();

public:
    // The main window's entry `index` of mode `mode`, as its label opens it.
    void openEntry(int mode, int index) {
        EXPECT_TRUE(support::runAsEvent([&] { main->RunMenuEntry(mode, index); }));
    }
    // The charge slip posted last for a visit.
    QString lastSlipOf(const QString& idNumber) {
        return scalar(QStringLiteral("SELECT RefNum FROM Laboratory.tbLabMaster WHERE IDNum = ?1 ORDER BY LabMasterID DESC LIMIT 1"),
                      {idNumber});
    }
    QString lastAssessment() { return scalar(QStringLiteral("SELECT RefNum FROM Billing.tbCashAssessment ORDER BY rowid DESC LIMIT 1")); }
    using UnlockOnDemoRows::scalar;

protected:
    void SetUp() override {
        UnlockOnDemoRows::SetUp();
        lab::G().reportEngine = std::make_shared<support::NoPrinterEngine>(lab::G().reportEngine);
        signIn(admin);
    }
};

std::vector<Saving> savings() {
    using T = UnlockOwedPrints;
    // A ward's request charged by Charge && Print; the slip, then the request form. Each row charges
    // another patient's request.
    const auto wardChargeAndPrint = [](const char* id, const char* department) {
        return [id, department](T& t) {
            t.platform.dialogs().onModal(QStringLiteral("lab::frmCommunication"),
                                         [](QWidget*) { support::clickOnScreen(lab::frmCommunication::instance().cmdPrint); });
            EXPECT_TRUE(openWardRequest("frmCommunication", QString::fromLatin1(id), QString::fromLatin1(department)));
        };
    };
    const auto wardSlip = [](const char* id) {
        return [id](T& t) { return QStringLiteral("the charge slip %1 (").arg(t.lastSlipOf(QString::fromLatin1(id))); };
    };
    const auto wardForm = [](const char* id) {
        return [id](T& t) { return QStringLiteral("the request form of %1 (").arg(t.lastSlipOf(QString::fromLatin1(id))); };
    };
    // F6: 2612033B with FBS, Save/Print, its slip's read ending in `failure`.
    const auto f6ReadFailing = [](std::function<void(const QString&)> failure) {
        return [failure](T& t) {
            const std::shared_ptr<platform::ReportEngine> engine = lab::G().reportEngine;
            lab::G().reportEngine = std::make_shared<ReadFailingEngine>(engine, failure);
            t.platform.dialogs().onModal(QStringLiteral("lab::frmAssessmentEntry"), [](QWidget* w) {
                assessFbsFor2612033B(static_cast<lab::frmAssessmentEntry&>(*w), Qt::Key_P);
            });
            EXPECT_TRUE(support::runAsEvent([&t] { support::pressKey(t.main, Qt::Key_F6); }));
            lab::G().reportEngine = engine;
        };
    };
    // The slip of the assessment saved last, not printed, and the box that said why, whole.
    const auto f6NotPrinted = [](T& t, const QString& why) {
        const QString number = t.lastAssessment();
        return QStringList{QStringLiteral("the charge slip of assessment %1 (").arg(number),
                           QStringLiteral(" was not printed") + kSlipAgain,
                           QStringLiteral("the message \"The assessment %1 is saved; only its charge slip could not be "
                                          "printed: %2 Retry prints it again; Cancel goes on without it.\"")
                               .arg(number, why)};
    };
    return {
        {"ward's slip in its viewer", wardChargeAndPrint("2612015", "MED"), 1, nullptr,
         [=](T& t) {
             return QStringList{wardSlip("2612015")(t), QStringLiteral(" may not have been printed") + kSlipAgain,
                                wardForm("2612015")(t), QStringLiteral(" was not printed") + kFormAgain};
         }},
        {"ward's request form in its viewer", wardChargeAndPrint("2612009", "ICU"), 2, nullptr,
         [=](T& t) { return QStringList{wardForm("2612009")(t), QStringLiteral(" may not have been printed") + kFormAgain}; },
         [=](T& t) { return QStringList{wardSlip("2612009")(t)}; }},
        {"ward's charge said saved", wardChargeAndPrint("2612004", "PRV"), 0, "Your request/s have been successfully saved!",
         [](T&) { return QStringList{}; }, [](T&) { return QStringList{QStringLiteral("Not done")}; }},
        // An out-patient's request sent for payment: its slip carries the assessment's number.
        {"ward's slip of a request sent for payment",
         [](T& t) {
             t.platform.dialogs().onModal(QStringLiteral("lab::frmCommunication"), [&t](QWidget*) {
                 t.platform.dialogs().answer(platform::MsgResult::Yes);  // "... Proceed anyway?"
                 support::clickOnScreen(lab::frmCommunication::instance().cmdForPayment);
             });
             EXPECT_TRUE(openWardRequest("frmCommunication", QStringLiteral("2612031B"), QStringLiteral("OPD"), QStringLiteral("O")));
         },
         1, nullptr,
         [](T& t) {
             return QStringList{QStringLiteral("the charge slip of assessment %1 (").arg(t.lastAssessment()),
                                QStringLiteral(" may not have been printed") + kSlipAgain};
         }},
        // F6: 2612033B with FBS, Save/Print.
        {"F6's slip in its viewer",
         [](T& t) {
             t.platform.dialogs().onModal(QStringLiteral("lab::frmAssessmentEntry"), [](QWidget* w) {
                 assessFbsFor2612033B(static_cast<lab::frmAssessmentEntry&>(*w), Qt::Key_P);
             });
             EXPECT_TRUE(support::runAsEvent([&t] { support::pressKey(t.main, Qt::Key_F6); }));
         },
         1, nullptr,
         [](T& t) {
             return QStringList{QStringLiteral("the charge slip of assessment %1 (").arg(t.lastAssessment()),
                                QStringLiteral(" may not have been printed") + kSlipAgain};
         }},
        // F6's slip whose read the user cancelled, or whose read failed: the box that says so is up
        // when the lock comes. Nothing of the slip was shown: it was not printed, and the notice
        // quotes the box as the user read it.
        {"F6's slip, its read cancelled", f6ReadFailing([](const QString& report) {
             throw platform::ReportCancelled(QStringLiteral("Reading the report %1 was cancelled.").arg(report));
         }),
         0, "The assessment ",
         [=](T& t) {
             return f6NotPrinted(t, QStringLiteral("Reading the report LabChargeslip_NewFormat.rpt was cancelled."));
         },
         [](T&) { return QStringList{QStringLiteral("may not have been printed")}; }},
        {"F6's slip, its read failed", f6ReadFailing([](const QString&) {
             throw platform::DatabaseError(QStringLiteral("Invalid object name 'Billing..tbBillDailyBill'."));
         }),
         0, "The assessment ",
         [=](T& t) { return f6NotPrinted(t, QStringLiteral("Invalid object name 'Billing..tbBillDailyBill'.")); },
         [](T&) { return QStringList{QStringLiteral("may not have been printed")}; }},
        // F4: an admission, an exam, Save/Print.
        {"F4's slip in its viewer",
         [](T& t) {
             t.platform.dialogs().onModal(QStringLiteral("lab::frmInpatientRequestEntry"), [](QWidget* w) {
                 unlocktest::keyInpatientSlipFor2612015(static_cast<lab::frmInpatientRequestEntry&>(*w));
             });
             t.openEntry(0, 0);
         },
         1, nullptr,
         [](T& t) {
             return QStringList{QStringLiteral("the charge slip %1 of 2612015 may not have been printed").arg(t.lastSlipOf(QStringLiteral("2612015"))) +
                                kSlipAgain};
         }},
        // F5: the charge patients' desk.
        {"F5's slip in its viewer",
         [](T& t) {
             t.platform.dialogs().onModal(QStringLiteral("lab::frmOutpatientRequestEntry"), [](QWidget* w) {
                 unlocktest::keyOutpatientSlipFor2612031B(static_cast<lab::frmOutpatientRequestEntry&>(*w));
             });
             t.openEntry(0, 1);
         },
         1, nullptr,
         [](T& t) {
             return QStringList{QStringLiteral("the charge slip %1 of 2612031B may not have been printed").arg(t.lastSlipOf(QStringLiteral("2612031B"))) +
                                kSlipAgain};
         }},
        // Manual Backlog Entry: an in-patient's paper slip, Save/Print.
        {"manual request's slip in its viewer",
         [](T& t) {
             t.platform.dialogs().onModal(QStringLiteral("lab::frmBackLogEntry"), [](QWidget* w) {
                 unlocktest::keyBacklogSlipFor2612015(static_cast<lab::frmBackLogEntry&>(*w));
             });
             t.openEntry(4, 10);
         },
         1, nullptr,
         [](T& t) {
             return QStringList{QStringLiteral("the charge slip %1 of 2612015 may not have been printed").arg(t.lastSlipOf(QStringLiteral("2612015"))) +
                                kSlipAgain};
         }},
        // The blood bank's Save and Print: its request form goes to the printer, which there is not.
        {"blood bank's request form, no printer",
         [](T& t) {
             t.platform.dialogs().onModal(QStringLiteral("lab::frmCommBBK"), [](QWidget* w) {
                 auto& bbk = static_cast<lab::frmCommBBK&>(*w);
                 platform::EntryGrid& g = *bbk.grdInput;
                 for (int r = 1; r < g.Rows(); ++r) {
                     if (g.Get_CellText(r, lab::frmCommBBK::ColCode).trimmed().isEmpty()) continue;
                     g.setRow(r);
                     g.setCol(lab::frmCommBBK::ColIssued);
                     g.setCellText(r, lab::frmCommBBK::ColIssued, QStringLiteral("1"));
                     int key = 13;
                     bbk.grdInput_KeyPress(key);
                     break;
                 }
                 support::clickOnScreen(bbk.cmdSave);
             });
             EXPECT_TRUE(openWardRequest("frmCommBBK", QStringLiteral("2612018"), QString()));
         },
         0, "No default printer is set up",
         [](T& t) {
             return QStringList{QStringLiteral("the request form of %1 (").arg(t.lastSlipOf(QStringLiteral("2612018"))),
                                QStringLiteral(" may not have been printed") + kFormAgain};
         }},
    };
}

// Each save, the lock at its print-out, MT01's unlock: the notice names what the save still owed.
TEST_F(UnlockOwedPrints, TheNoticeNamesEveryPrintOutASaveStillOwedAndWhereToPrintItAgain) {
    QStringList faults;
    for (const Saving& row : savings()) {
        const QString name = QString::fromLatin1(row.name);
        // ADMIN signs in again at the stand-by; nothing is open.
        lockAndUnlock(admin);
        atNotice = {};
        platform.dialogs().clearMessages();
        const qint64 before = changes();
        int viewers = 0;
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) {
            if (++viewers == row.viewer) lockAndUnlock(mt01);
        });
        if (row.message) whileMessage(QString::fromLatin1(row.message), [&] { lockAndUnlock(mt01); });
        row.press(*this);
        platform.dialogs().clearModalHandler(QStringLiteral("lab::frmReportViewer"));
        if (!atNotice.shown) {
            faults << name + QStringLiteral(": no notice; said: ") + platform.dialogs().prompts().join(QStringLiteral(" | "));
            continue;
        }
        if (atNotice.changes <= before) faults << name + QStringLiteral(": nothing was saved before the lock");
        for (const QString& part : row.named(*this))
            if (!atNotice.text.contains(part)) faults << name + QStringLiteral(": the notice does not name \"%1\": %2").arg(part, atNotice.text);
        for (const QString& part : row.notNamed ? row.notNamed(*this) : QStringList())
            if (atNotice.text.contains(part)) faults << name + QStringLiteral(": the notice names \"%1\": %2").arg(part, atNotice.text);
        if (const QStringList said = messagesAfterNotice(); !said.isEmpty())
            faults << name + QStringLiteral(": said after the notice: ") + said.join(QStringLiteral(" | "));
        if (lab::currentUser().Employeecode() != QLatin1String("MT01")) faults << name + QStringLiteral(": MT01 is not signed in");
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace unlocktest
