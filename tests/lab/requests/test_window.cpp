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
    EXPECT_EQ(params, (QVariantList{"415 Rizal Avenue, Santa Lucia City", "Original Copy", "2612015", "C30001L"}));
    EXPECT_TRUE(printed.join('\n').contains("COMPLETE BLOOD COUNT (CBC)")) << printed.join('\n').toStdString();
    EXPECT_TRUE(printed.join('\n').contains("LIPID PROFILE"));
    EXPECT_EQ(slipRows("Laboratory.tbLabMaster", "C30001L"), 4);
    EXPECT_EQ(slipRows("Laboratory.tbLabBarcode", "C30001L"), 2);
    EXPECT_EQ(slipRows("Billing.tbBillDailyBill", "C30001L"), 2);
    EXPECT_EQ(slipRows("Station.tbNurseLogbook", "C30001L"), 2);
    EXPECT_EQ(counter("RC01"), 30001);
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
    EXPECT_EQ(slipRows("Laboratory.tbLabMaster", "C30001L"), 0);
    EXPECT_EQ(slipRows("Billing.tbBillDailyBill", "C30001L"), 0);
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

namespace requeststest {
namespace {

// A code that names no exam passes the row check (it is a number); the posting refuses it before a
// number is taken, and the window treats the refusal as a failed row check: Save/Next keeps the
// rows and the patient for the user to correct, Save/Exit and Save/Print close as they do then.
TEST_F(InpatientWindowTest, ARowThePostingRefusesIsCorrectedNotLost) {
    struct Case {
        const char* button;
        std::function<void(frmInpatientRequestEntry&)> press;
        bool closes;
    };
    const Case cases[] = {
        {"Save/Next", [](frmInpatientRequestEntry& w) { w.cmdSaveNext_Click(); }, false},
        {"Save/Exit", [](frmInpatientRequestEntry& w) { w.cmdSaveExit_Click(); }, true},
        {"Save/Print", [](frmInpatientRequestEntry& w) { w.cmdSavePrint_Click(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        SetUp();
        // The refusal; a closing button's exit question: No; the exit question of Exit: Yes.
        if (c.closes) platform.dialogs().answer({MsgResult::OK, MsgResult::No, MsgResult::Yes});
        else platform.dialogs().answer({MsgResult::OK, MsgResult::Yes});
        run([&] {
            admit("2612015");
            addCode("1001");
            addCode("3001");
            w().grdInput->setCellText(1, 1, "9999");  // typed over, without Enter
            c.press(w());
            EXPECT_TRUE(platform.dialogs().shown("The exam code 9999 is not in the exam list. Please correct or remove "
                                                 "the row (F3) and save again."));
            EXPECT_EQ(platform.dialogs().shown("Are you sure you want to exit without saving?"), c.closes);
            EXPECT_TRUE(w().isVisible());  // Save/Next stays; the others stay on No
            EXPECT_EQ(w().grdInput->Get_CellText(1, 1), "9999");
            EXPECT_EQ(w().grdInput->Get_CellText(2, 1), "3001");
            EXPECT_EQ(w().lblRequestEntry[5]->text(), "DE LEON, RICARDO MANALO");
            EXPECT_FALSE(w().txtRequestEntry[0]->isEnabled());
            EXPECT_FALSE(w().cmdSaveNext->isEnabled());
            w().cmdExit_Click();
        });
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
        EXPECT_EQ(counter("RC01"), 30000) << "no number was taken";
        EXPECT_EQ(slipRows("Laboratory.tbLabMaster", "C30001L"), 0);
        TearDown();
    }
}

// The failed row check's message (or the posting's refusal) tells the user to correct or remove the
// row and save again: the save buttons, off since the failed save, come back with the correction
// (the code typed again and Enter) or the removal (F3), and the next save stores the rows.
TEST_F(InpatientWindowTest, CorrectingOrRemovingTheRefusedRowLetsTheUserSaveAgain) {
    struct Case {
        const char* name;
        const char* typedOver;  // row 1's code, typed over without Enter
        const char* message;
        bool removeRow;         // F3 on the row, else the code corrected to 2001 with Enter
        QStringList stored;
    };
    const Case cases[] = {
        {"refused code corrected", "9999",
         "The exam code 9999 is not in the exam list. Please correct or remove the row (F3) and save again.", false,
         {"2001", "3001"}},
        {"refused code removed", "9999",
         "The exam code 9999 is not in the exam list. Please correct or remove the row (F3) and save again.", true,
         {"3001"}},
        {"non-numeric code corrected", "CBC", "Please fill-in valid Exam Codes.", false, {"2001", "3001"}},
        {"non-numeric code removed", "CBC", "Please fill-in valid Exam Codes.", true, {"3001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        platform.dialogs().answer({MsgResult::OK});
        run([&] {
            admit("2612015");
            addCode("1001");
            addCode("3001");
            platform::EntryGrid& g = *w().grdInput;
            g.setCellText(1, 1, QString::fromLatin1(c.typedOver));
            w().cmdSaveNext_Click();
            EXPECT_TRUE(platform.dialogs().shown(QString::fromLatin1(c.message)));
            EXPECT_FALSE(w().cmdSaveNext->isEnabled());
            EXPECT_EQ(w().lblRequestEntry[5]->text(), "DE LEON, RICARDO MANALO");

            g.setRow(1);
            g.setCol(1);
            if (c.removeRow) {
                QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
                QApplication::sendEvent(g.widget(), &f3);
            } else {
                g.setCellText(1, 1, "2001");
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(g.widget(), &enter);
            }
            EXPECT_TRUE(w().cmdSaveNext->isEnabled());
            EXPECT_TRUE(w().cmdSaveExit->isEnabled());
            EXPECT_TRUE(w().cmdSavePrint->isEnabled());

            w().cmdSaveNext_Click();
            EXPECT_TRUE(w().isVisible());
            EXPECT_TRUE(w().txtRequestEntry[0]->isEnabled()) << "the window waits for the next admission";
            EXPECT_TRUE(w().lblRequestEntry[5]->text().isEmpty());
            w().cmdExit_Click();  // saved: closes without asking
        });
        EXPECT_TRUE(w().savedFlag());
        QStringList stored;
        auto rs = conn->queryNative(QStringLiteral("SELECT ItemID FROM Laboratory.tbLabMaster WHERE RefNum = ?1 ORDER BY ItemID"),
                              {QStringLiteral("C30001L")});
        for (; !rs.eof(); rs.moveNext()) stored << rs.text(QStringLiteral("ItemID"));
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(slipRows("Billing.tbBillDailyBill", "C30001L"), c.stored.size());
        TearDown();
    }
}

// Cancel leaves no trace of the patient: the doctor's code, the account and the PhilHealth
// membership go with the name, and the doctor's box stays open for the next patient.
TEST_F(InpatientWindowTest, CancelEmptiesThePatientsDoctorAccountAndMembership) {
    platform.dialogs().answer({MsgResult::Yes});  // the exit question
    run([&] {
        admit("2612004");  // an HMO account
        addCode("1001");
        ASSERT_FALSE(w().txtPhilhealth->text().isEmpty());
        ASSERT_FALSE(w().txtDoctorID->text().isEmpty());
        ASSERT_FALSE(w().txtAccountName->text().isEmpty());
        w().cmdCancel_Click();
        EXPECT_TRUE(w().lblRequestEntry[5]->text().isEmpty());
        EXPECT_TRUE(w().txtRequestEntry[1]->text().isEmpty());
        EXPECT_EQ(w().txtDoctorID->text().toStdString(), "");
        EXPECT_EQ(w().txtAccountName->text().toStdString(), "");
        EXPECT_EQ(w().txtPhilhealth->text().toStdString(), "");
        EXPECT_TRUE(w().txtDoctorID->isEnabled());
        EXPECT_TRUE(w().txtRequestEntry[0]->isEnabled());
        EXPECT_FALSE(w().cmdSaveNext->isEnabled());
        w().cmdExit_Click();
    });
}

// A set-up that cannot be read does not reopen the window on the last patient's rows: it opens
// empty, without a number, and says why.
TEST_F(InpatientWindowTest, AnUnreadableSeriesSetUpOpensTheWindowEmptyAndSaysWhy) {
    platform.dialogs().answer({MsgResult::Yes, MsgResult::OK, MsgResult::Yes});
    run([&] {
        admit("2612015");
        addCode("1001");
        w().cmdExit_Click();
    });
    conn->execNative("DELETE FROM Laboratory.tbLabSetUp");
    platform.dialogs().clearMessages();
    run([&] {
        EXPECT_EQ(platform.dialogs().lastMessage().title, "Charge Slip Series");
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("The charge-slip set-up (ChargeSlipSetup) is not set."))
            << platform.dialogs().lastMessage().prompt.toStdString();
        EXPECT_TRUE(w().chargeSlip().isEmpty());
        EXPECT_TRUE(w().lblRequestEntry[5]->text().isEmpty());
        EXPECT_TRUE(w().txtRequestEntry[0]->text().isEmpty());
        EXPECT_TRUE(w().txtRequestEntry[0]->isEnabled());
        EXPECT_EQ(w().grdInput->Rows(), 2);
        EXPECT_TRUE(w().grdInput->Get_CellText(1, 1).isEmpty());
        EXPECT_FALSE(w().fraTable->isEnabled());
        EXPECT_FALSE(w().cmdSaveNext->isEnabled());
        w().cmdExit_Click();
    });
}

// The package question reads the visit details of the admission (its PackageID), as the
// out-patient window does.
TEST_F(InpatientWindowTest, ThePackageQuestionReadsTheVisitDetails) {
    platform.dialogs().answer({MsgResult::Yes, MsgResult::Yes});
    run([&] {
        admit("2612012");
        EXPECT_TRUE(w().lblPackage->isVisibleTo(&w()));
        EXPECT_EQ(w().lblPackage->text(), "NORMAL DELIVERY PACKAGE");
        w().cmdExit_Click();
    });
    const auto details = support::loggedCalls(conn, "Lab_Get_PatientInfo");
    ASSERT_FALSE(details.isEmpty());
    EXPECT_EQ(details.last().params.value(0).toString(), "2612012");
    EXPECT_TRUE(support::loggedStatements(conn, "Package").isEmpty());
    EXPECT_EQ(platform.dialogs().prompts().value(0),
              "SANTIAGO, MARIBEL FLORES is under NORMAL DELIVERY PACKAGE.\r\nDo you want to continue?");
}

// The STAT mark-up is not added on top of a surcharge. Which row goes without it is decided row by
// row: a surcharged CBC goes without, an unsurcharged URINALYSIS gets it, whichever was entered last,
// so the same exams cost the same in either order.
TEST_F(InpatientWindowTest, TheStatMarkUpSkipsTheSurchargedRowWhateverTheOrder) {
    for (const QStringList& order : {QStringList{"1001", "3001"}, QStringList{"3001", "1001"}}) {
        SCOPED_TRACE(order.join(' ').toStdString());
        SetUp();
        platform.dialogs().answer({MsgResult::Yes});
        QStringList amounts;
        QString total;
        run([&] {
            admit("2612015");
            for (const QString& code : order) addCode(code);
            w().chkStat->setChecked(true);
            for (int r = 1; r <= 2; ++r) amounts << w().grdInput->Get_CellText(r, 1) + '=' + w().grdInput->Get_CellText(r, 9);
            total = w().lblBatchTotal->text();
            w().cmdExit_Click();
        });
        amounts.sort();
        // CBC: 350 with its 20% surcharge, no STAT mark-up; URINALYSIS: 120 and half of it for STAT.
        EXPECT_EQ(amounts, (QStringList{"1001=420.00", "3001=180.00"}));
        EXPECT_TRUE(total.startsWith("P ") && total.endsWith("600.00")) << total.toStdString();
        TearDown();
    }
}

// The "Stat" box types every coded row, and an exam already on the grid is refused.
TEST_F(InpatientWindowTest, TheStatBoxTypesEveryRowAndADuplicateIsRefused) {
    platform.dialogs().answer({MsgResult::OK, MsgResult::Yes});
    run([&] {
        admit("2612015");
        addCode("1001");
        addCode("3001");
        addCode("2001");
        platform::EntryGrid& g = *w().grdInput;
        ASSERT_EQ(g.Rows(), 5);
        w().chkStat->setChecked(true);
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.Get_CellText(r, 3), "STAT") << r;
        EXPECT_EQ(g.Get_CellText(4, 3), "");
        w().chkStat->setChecked(false);
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.Get_CellText(r, 3), "ROUTINE") << r;

        // URINALYSIS put again on the entry row (where the grid moves the cursor after the Enter key
        // is the grid's own: the exam step itself is run here).
        platform.dialogs().clearMessages();
        g.setRow(4);
        g.setCol(1);
        g.setCellText(4, 1, "3001");
        w().pricing().AddExam("3001");
        EXPECT_EQ(platform.dialogs().prompts(), QStringList{"Item already exists!"});
        EXPECT_EQ(platform.dialogs().lastMessage().title, "Double entry");
        EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Critical);
        EXPECT_EQ(g.Row(), g.Rows() - 2);
        EXPECT_EQ(g.Col(), 9);
        EXPECT_EQ(g.Get_CellText(4, 2), "");  // the entry row took nothing
        EXPECT_EQ(g.Get_CellText(4, 7), "");
        w().cmdExit_Click();
    });
}

}  // namespace
}  // namespace requeststest
