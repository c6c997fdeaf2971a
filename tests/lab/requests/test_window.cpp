// The in-patient entry window driven as a receptionist drives it: an admission, exam codes typed
// into the grid, Save/Print, and the charge slip shown with its parameters and rows.
#include "lab/requests/frmInpatientRequestEntry.h"
#include "backends/components/search_window.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace requeststest {
namespace {

using lab::frmInpatientRequestEntry;
using platform::MsgResult;

class InpatientWindowTest : public EntryTest {
protected:
    frmInpatientRequestEntry& w() { return frmInpatientRequestEntry::instance(); }

    void admit(const QString& number) {
        w().txtRequestEntry[0]->setText(number);
        w().txtRequestEntry_Enter(0);
    }
    // Types a code into the entry row and presses Enter, as the user does.
    void addCode(const QString& code) {
        platform::EntryGrid& g = *w().grdInput;
        g.setRow(g.Rows() - 1);
        g.setCol(1);
        g.setCellText(g.Rows() - 1, 1, code);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(g.widget(), &enter);
    }
    // Runs `drive` inside the shown window.
    void run(std::function<void()> drive) {
        platform.dialogs().onModal(QStringLiteral("lab::frmInpatientRequestEntry"), [drive](QWidget*) { drive(); });
        platform::showModal(&w());
    }
    int slipRows(const char* table, const QString& slip) {
        const QString column = QString::fromLatin1(table).contains("Logbook") ? "ReferenceNum"
                               : QString::fromLatin1(table).contains("Barcode") ? "ChargeSlip"
                                                                                 : "RefNum";
        return support::rowCount(conn, QString::fromLatin1(table), column + " = ?1", {slip});
    }
};

TEST_F(InpatientWindowTest, SavePrintPostsTheSlipAndShowsItsChargeSlip) {
    QString caption;
    QVariantList params;
    QStringList printed;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        caption = v->windowTitle();
        auto report = reportOf(v);
        params = parametersOf(*report);
        for (int p = 1; p <= report->pageCount(); ++p)
            for (const auto& row : report->renderedPage(p).rows) printed << row.text + row.cells.join(u'|');
    });
    run([&] {
        admit("2612015");
        EXPECT_EQ(w().lblRequestEntry[5]->text(), "DE LEON, RICARDO MANALO");
        EXPECT_EQ(w().txtPhilhealth->text(), "MEMBER - EMPLOYED (PRIVATE)");
        EXPECT_TRUE(w().cmdSavePrint->isEnabled());
        addCode("1001");
        addCode("2003");  // a profile: its three members are posted
        EXPECT_EQ(w().grdInput->Get_CellText(2, 2), "LIPID PROFILE");
        w().cmdSavePrint_Click();
    });

    EXPECT_FALSE(w().isVisible());
    EXPECT_TRUE(w().savedFlag());
    EXPECT_EQ(caption, "Communication Chargeslip");
    EXPECT_EQ(params, (QVariantList{"415 Rizal Avenue, Santa Lucia City", "Original Copy", "2612015", "C3002L"}));
    EXPECT_TRUE(printed.join('\n').contains("COMPLETE BLOOD COUNT (CBC)")) << printed.join('\n').toStdString();
    EXPECT_TRUE(printed.join('\n').contains("LIPID PROFILE"));
    EXPECT_EQ(slipRows("Laboratory.tbLabMaster", "C3002L"), 4);
    EXPECT_EQ(slipRows("Laboratory.tbLabBarcode", "C3002L"), 2);
    EXPECT_EQ(slipRows("Billing.tbBillDailyBill", "C3002L"), 2);
    EXPECT_EQ(slipRows("Station.tbNurseLogbook", "C3002L"), 2);
    EXPECT_EQ(counter("RC01"), 3002);
    EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join('\n').toStdString();
}

TEST_F(InpatientWindowTest, AFailedPostingPrintsNothingAndLeavesNothingWritten) {
    platform.dialogs().answer({MsgResult::OK, MsgResult::Yes});  // the failure, then the exit question
    run([&] {
        admit("2612015");
        addCode("1001");
        addCode("3001");
        conn->failCommand(16);  // inside the slip's transaction
        w().cmdSavePrint_Click();
    });
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
    EXPECT_TRUE(platform.dialogs().shown("Error encountered while saving data!"));
    EXPECT_TRUE(platform.dialogs().shown("Are you sure you want to exit without saving?"));
    EXPECT_EQ(slipRows("Laboratory.tbLabMaster", "C3002L"), 0);
    EXPECT_EQ(slipRows("Billing.tbBillDailyBill", "C3002L"), 0);
}

TEST_F(InpatientWindowTest, AdmissionsThatMayNotBeChargedAreRefused) {
    conn->execNative("UPDATE Patient_Data.tbPatient SET OkeyLab = 0 WHERE IDNum = '2612018'");
    struct Case {
        QString admission, title;
    };
    platform.dialogs().answer({MsgResult::OK, MsgResult::OK, MsgResult::Yes});
    run([&] {
        for (const Case& c : {Case{"2612007", "Closed Bill"}, Case{"2612018", "Message"}}) {
            SCOPED_TRACE(c.admission.toStdString());
            admit(c.admission);
            EXPECT_EQ(platform.dialogs().lastMessage().title, c.title);
            EXPECT_TRUE(w().txtRequestEntry[0]->isEnabled());
            EXPECT_FALSE(w().cmdSaveNext->isEnabled());
            EXPECT_TRUE(w().lblRequestEntry[0]->text().isEmpty());
        }
        w().cmdExit_Click();
    });
    EXPECT_TRUE(platform.dialogs().shown("Cannot post charges because the patient's account has already been closed."));
    EXPECT_TRUE(platform.dialogs().shown("Patient`s account has been placed under cash basis.!"));
}

TEST_F(InpatientWindowTest, DecliningAPackagePatientClosesWithoutTheExitQuestion) {
    platform.dialogs().answer(MsgResult::No);
    run([&] { admit("2612012"); });
    EXPECT_EQ(platform.dialogs().prompts(),
              QStringList{"SANTIAGO, MARIBEL FLORES is under NORMAL DELIVERY PACKAGE.\r\nDo you want to continue?"});
    EXPECT_FALSE(w().isVisible());
}

}  // namespace
}  // namespace requeststest

namespace requeststest {
namespace {

TEST_F(InpatientWindowTest, AnotherAdmissionChosenByBrowsingClearsTheRowsAndAsksAboutItsPackage) {
    // The browse list picks the package patient: the rows priced for the first patient go, and the
    // package question is asked as it is for a typed admission.
    platform.dialogs().onModal(QStringLiteral("components::frmAdmissionSearch"), [](QWidget* w) {
        auto& list = static_cast<components::SearchWindow&>(*w);
        list.selectWhere(QStringLiteral("IDNum"), QStringLiteral("2612012"));
        list.cmdOK_Click();
    });
    platform.dialogs().answer({MsgResult::OK, MsgResult::Yes, MsgResult::Yes});
    run([&] {
        admit("2612015");
        addCode("1001");
        w().cmdBrowse_Click();
        EXPECT_EQ(w().txtRequestEntry[0]->text(), "2612012");
        EXPECT_EQ(w().grdInput->Get_CellText(1, 1), "");
        EXPECT_EQ(w().grdInput->Rows(), 2);
        EXPECT_TRUE(w().lblPackage->isVisibleTo(&w()));
        w().cmdExit_Click();
    });
    EXPECT_EQ(platform.dialogs().prompts().value(0),
              "The exams entered for the previous patient were cleared. Please enter the exams of this patient.");
    EXPECT_TRUE(platform.dialogs().prompts().value(1).endsWith("is under NORMAL DELIVERY PACKAGE.\r\nDo you want to continue?"));
}

}  // namespace
}  // namespace requeststest
