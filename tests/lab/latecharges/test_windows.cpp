// The late-charge and manual request windows driven as the laboratory's clerks drive them: a billed
// admission found and charged, its slip previewed; a paper request typed in and its slip printed;
// each save failing at every command it sends; and the roads and refusals around them.
#include "lab/patients/picklist.h"
#include "lab/shared/formhelpers.h"
#include "tests/lab/latecharges/latecharges_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>

// The window system's delivery of a key to a window: to the control that has the keyboard.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

namespace latecharges {
namespace {

namespace col = lab::charging::col;
using platform::MsgResult;

QString slipOf(int series) { return QStringLiteral("C%1L").arg(series + 1); }

TEST_F(LateChargesTest, ALateChargeIsPricedByTheAdmissionsRoomClassAndItsSlipPreviewed) {
    QString caption, firstPage;
    QVariantList params;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        caption = v->windowTitle();
        params = parametersOf(*reportOf(v));
        firstPage = reportOf(v)->renderedText(1);
    });
    grantLate();
    const QString slip = slipOf(counter());
    runLate([&] {
        pickBilled("2611032");  // deluxe room, class D, billed
        EXPECT_EQ(late().lblRequestEntry[5]->text(), "DIZON, ARTURO PINEDA");
        EXPECT_EQ(late().lblRequestEntry[3]->text(), "Widow/er");
        EXPECT_EQ(late().lblRequestEntry[4]->text(), "PRV302");
        EXPECT_FALSE(late().txtRequestEntry[0]->isEnabled());
        late().SearchDoctor("8201");
        EXPECT_EQ(late().txtRequestEntry[1]->text(), "DELA PAZ,ANTONIO");
        addCode(late(), "1001");
        EXPECT_EQ(late().grdInput->Get_CellText(1, col::ItemPrice), "455.00");
        addCode(late(), "2003");
        addCode(late(), "6001");
        enterCell(late(), 3, col::ReaderName, "8102");
        EXPECT_EQ(late().grdInput->Get_CellText(3, col::Fee), "800");
        late().cmdSavePrint_Click();
    });
    EXPECT_FALSE(late().isVisible());
    EXPECT_EQ(caption, "Communication Chargeslip");
    EXPECT_EQ(params, (QVariantList{"415 Rizal Avenue, Santa Lucia City", "Original Copy", "2611032", slip}));
    EXPECT_TRUE(firstPage.contains("COMPLETE BLOOD COUNT (CBC)")) << firstPage.toStdString();
    EXPECT_TRUE(firstPage.contains("LIPID PROFILE"));
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1", {slip}), 5);
    EXPECT_EQ(support::rowCount(conn, "Billing.tbBillDailyBill", "RefNum = ?1", {slip}), 4);
    EXPECT_EQ(support::rowCount(conn, "Station.tbNurseLogbook", "ReferenceNum = ?1", {slip}), 3);
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate", "Remarks = ?1", {"RECEIVABLE ENTRY " + slip}), 1);
    EXPECT_EQ(slipOf(counter() - 1), slip);
    EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join('\n').toStdString();
}

TEST_F(LateChargesTest, BothSavesFailingAtEveryCommandWriteNothingAndKeepTheEntries) {
    struct Window {
        const char* name;
        QString message;
        std::function<void()> prepare;
        std::function<lab::RequestEntryWindow&()> window;
        std::function<void(std::function<void()>)> run;
    };
    const QVector<Window> windows = {
        {"late charge", "Error encountered while saving data!",
         [this] {
             grantLate();
             pickBilled("2611032");
             late().SearchDoctor("8201");
             addCode(late(), "1001");
             addCode(late(), "2003");
             addCode(late(), "6001");
             enterCell(late(), 3, col::ReaderName, "8102");
             addCode(late(), "3001");
             late().grdInput->setCellText(4, col::Type, "STAT");
         },
         [this]() -> lab::RequestEntryWindow& { return late(); }, [this](std::function<void()> d) { runLate(std::move(d)); }},
        {"manual request", "Unable to Save Data!",
         [this] {
             fillManualHeader("123", "OR-1");
             addCode(manual(), "1001");
             addCode(manual(), "2003");
             addCode(manual(), "6001");
             enterCell(manual(), 3, col::ReaderName, "8102");
         },
         [this]() -> lab::RequestEntryWindow& { return manual(); }, [this](std::function<void()> d) { runManual(std::move(d)); }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        // A clean save tells how many commands it sends.
        SetUp();
        int commands = 0, commitAt = 0, postedAt = 0;
        w.run([&] {
            w.prepare();
            conn->clearCommandLog();
            w.window().cmdSaveNext_Click();
            commands = int(conn->commandLog().size());
            for (int i = 0; i < commands; ++i) {
                if (conn->commandLog()[i].kind != localdb::CommandLogEntry::Kind::Commit) continue;
                if (commitAt == 0) commitAt = i + 1;
                postedAt = i + 1;  // the posting's own commit is the last
            }
            EXPECT_TRUE(w.window().savedFlag());
        });
        TearDown();
        ASSERT_GT(commands, 5);

        for (int n = 1; n <= commands; ++n) {
            SCOPED_TRACE(n);
            SetUp();
            platform.dialogs().clearMessages();
            const QVector<int> before = savedTables();
            const int series = counter();
            // The failure, then the exit question; after the posting's commit the save stands and its
            // message needs no answer but OK.
            if (n <= postedAt) platform.dialogs().answer({MsgResult::OK, MsgResult::Yes});
            bool saved = false;
            w.run([&] {
                w.prepare();
                conn->failCommand(n);
                w.window().cmdSaveNext_Click();
                saved = w.window().savedFlag();
                if (saved) return;
                // Everything typed is still there for another try.
                EXPECT_EQ(w.window().grdInput->Get_CellText(1, col::Code), "1001");
                EXPECT_EQ(w.window().grdInput->Get_CellText(3, col::Reader), "8102");
                EXPECT_TRUE(w.window().cmdSaveNext->isEnabled());
                w.window().cmdExit_Click();
            });
            if (saved) {
                // The failure came after the commit (the window's clearing for the next patient): all
                // of it stands. Up to the commit, the audit line included, every failure undoes it.
                EXPECT_GT(n, commitAt);
                EXPECT_GT(support::rowCount(conn, "Laboratory.tbLabMaster"), before.value(0) + 4);
                TearDown();
                continue;
            }
            EXPECT_FALSE(conn->inTransaction());
            EXPECT_EQ(savedTables(), before);
            const QString prompt = platform.dialogs().prompts().value(0);
            EXPECT_TRUE(prompt.startsWith(w.message) || prompt == "Simulated failure") << prompt.toStdString();
            // A late charge's number, once taken, stays used; a manual request takes none.
            EXPECT_TRUE(counter() == series || (QString(w.name) == "late charge" && counter() == series + 1));
            TearDown();
        }
    }
}

TEST_F(LateChargesTest, ThePatientIsChosenByOneRoadAndAPostingWantsPatientDoctorAndRows) {
    grantLate();
    const int series = counter();
    platform.dialogs().answer({MsgResult::OK, MsgResult::OK, MsgResult::Yes, MsgResult::OK, MsgResult::OK,
                               MsgResult::Yes});
    runLate([&] {
        // Nothing typed: no search at all.
        late().txtRequestEntry_Enter(0);
        EXPECT_EQ(platform.dialogs().lastMessage().title, "STOP!");
        late().cmdBrowse_Click();
        EXPECT_EQ(platform.dialogs().modalCount("lab::frmReceivableSearch"), 0);
        // "..." asks the package question as Enter does, and shows this patient's package.
        pickBilled("2611034", true);
        EXPECT_EQ(platform.dialogs().lastMessage().title, "Package");
        EXPECT_EQ(late().lblPackage->text(), "CAESAREAN SECTION PACKAGE");
        EXPECT_TRUE(late().lblPackage->isVisibleTo(&late()));
        late().cmdCancel_Click();
        pickBilled("2611031", true);
        EXPECT_TRUE(late().lblPackage->text().isEmpty());
        // A search that finds nothing chooses nothing, whatever is clicked.
        late().cmdCancel_Click();
        platform.dialogs().onModal(QStringLiteral("lab::frmReceivableSearch"), [](QWidget* w) {
            auto& s = static_cast<lab::frmReceivableSearch&>(*w);
            EXPECT_EQ(s.grdTable->rowCount(), 0);
            EXPECT_FALSE(s.cmdSelect->isEnabled());
            s.ChooseRow();
        });
        late().txtRequestEntry[0]->setText("NOBODY");
        late().txtRequestEntry_Enter(0);
        EXPECT_TRUE(late().txtRequestEntry[0]->isEnabled());
        EXPECT_TRUE(late().lblRequestEntry[0]->text().isEmpty());
        // A billed patient without a doctor is not posted.
        pickBilled("2611031");
        addCode(late(), "1001");
        late().cmdSaveNext_Click();
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("Please choose the doctor first"));
        EXPECT_EQ(counter(), series);
        // An empty grid is refused before a number is taken.
        late().SearchDoctor("8201");
        late().Initialize_TableInput();
        late().cmdSaveNext_Click();
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "No Entries");
        EXPECT_EQ(counter(), series);
        // Posted, then more rows typed: closing asks again.
        addCode(late(), "1001");
        late().cmdSaveNext_Click();
        EXPECT_EQ(counter(), series + 1);
        pickBilled("2611033");
        late().SearchDoctor("8201");
        addCode(late(), "2001");
        late().cmdExit_Click();
    });
    EXPECT_EQ(platform.dialogs().prompts().count("Are you sure you want to exit without saving?"), 1);
    EXPECT_FALSE(late().isVisible());
}

// Types a code into the grid's entry row key by key and confirms it with Enter, as a user does: the
// grid's change event comes before the exam is put on the row.
void typeCode(lab::RequestEntryWindow& w, const QString& code) {
    platform::EntryGrid& g = *w.grdInput;
    g.setRow(g.Rows() - 1);
    g.setCol(col::Code);
    QWidget* target = g.widget();
    for (const QChar ch : code) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &key);
        if (auto* editor = g.widget()->findChild<QLineEdit*>(QStringLiteral("gridEditor"))) target = editor;
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
}

void pressKey(lab::RequestEntryWindow& w, int row, int column, Qt::Key k) {
    w.grdInput->setRow(row);
    w.grdInput->setCol(column);
    QKeyEvent key(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w.grdInput->widget(), &key);
}

// The total follows every row at once, and a grid whose rows were all deleted is no late charge:
// a type chosen on the empty entry row makes no entry, and Save/Next says "No Entries" before a
// number is taken.
TEST_F(LateChargesTest, TheTotalFollowsTheRowsAndAnEmptiedGridPostsNothing) {
    grantLate();
    const int series = counter();
    const QVector<int> before = savedTables();
    QStringList totals;
    platform.dialogs().answer({MsgResult::OK, MsgResult::Yes});
    runLate([&] {
        pickBilled("2611031");
        late().SearchDoctor("8201");
        typeCode(late(), "1001");
        EXPECT_EQ(late().grdInput->Get_CellText(1, col::Amount), "504.00");
        totals << late().lblBatchTotal->text();
        typeCode(late(), "2003");
        totals << late().lblBatchTotal->text();
        pressKey(late(), 1, col::Code, Qt::Key_F3);
        totals << late().lblBatchTotal->text();
        pressKey(late(), 1, col::Code, Qt::Key_F3);
        totals << late().lblBatchTotal->text();
        ASSERT_EQ(late().grdInput->Get_CellText(1, col::Code), "");
        pressKey(late(), 1, col::Type, Qt::Key_Return);
        late().cmdSaveNext_Click();
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "No Entries");
        late().cmdExit_Click();
    });
    // CBC 504.00 and LIPID PROFILE 1,140.00 for this admission at the clock's hour.
    EXPECT_EQ(totals, (QStringList{"P 504.00", "P 1,644.00", "P 1,140.00", "P 0.00"}));
    EXPECT_EQ(counter(), series);
    EXPECT_EQ(savedTables(), before);
}

TEST_F(LateChargesTest, APostingIsRefusedWhenTheRightIsNotTheSignedInUsers) {
    const int series = counter();
    platform.dialogs().answer({MsgResult::OK, MsgResult::Yes});
    runLate([&] {
        grantLate("MT01");  // opened behind the prompt by another user
        pickBilled("2611031");
        late().SearchDoctor("8201");
        addCode(late(), "1001");
        late().cmdSaveNext_Click();
        EXPECT_EQ(late().grdInput->Get_CellText(1, col::Code), "1001");
    });
    EXPECT_EQ(counter(), series);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "IDNum = '2611031'"), 0);
}

TEST_F(LateChargesTest, AManualRequestIsSavedUnderItsKeyAndItsSlipPrintedDirectly) {
    const int series = counter();
    runManual([&] {
        EXPECT_TRUE(manual().optPatientType[0]->isChecked());
        EXPECT_EQ(manual().lblRequest13->text(), "Transaction No. :");
        EXPECT_FALSE(manual().txtDoctorID->isEnabled());
        manual().optPatientType[2]->setChecked(true);
        EXPECT_EQ(manual().lblRequest13->text(), "Hospital No. :");
        manual().txtLName->setText("2612015");
        manual().txtLName_Enter();
        EXPECT_EQ(manual().txtLName->text(), "DE LEON, RICARDO MANALO");
        EXPECT_TRUE(manual().txtDoctorID->isEnabled());
        manual().txtDoctorID->setText("8201");
        manual().txtDoctorID_Enter();
        EXPECT_EQ(manual().txtDoctorName->text(), "DR. ANTONIO DELA PAZ");
        manual().txtCSNum->setText("123");
        manual().txtORNum->setText("OR-77");
        manual().txtORNum_Enter();
        manual().chkService->setChecked(true);
        addCode(manual(), "1001");
        addCode(manual(), "6001");
        enterCell(manual(), 2, col::ReaderName, "8102");
        manual().cmdSavePrint_Click();
        // Saved and printed: the window waits for the next request.
        EXPECT_TRUE(manual().txtLName->text().isEmpty());
        EXPECT_TRUE(manual().txtCSNum->text().isEmpty());
        EXPECT_FALSE(manual().cmdSavePrint->isEnabled());
        manual().cmdExit_Click();  // no question after a save
    });
    EXPECT_FALSE(platform.dialogs().shown("Are you sure you want to exit without saving?"));
    EXPECT_EQ(counter(), series);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'M123L' AND IDNum = '2612015'"), 2);
    EXPECT_EQ(support::rowCount(conn, "Billing.tbBillDailyBill", "RefNum = 'M123L'"), 0);
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate", "Remarks = 'SAVE MANUAL REQUEST  M123L'"), 1);
    ASSERT_EQ(engine->opened.size(), 1u);
    const auto& report = *engine->opened.back();
    EXPECT_EQ(report.fileName(), "LabChargeSlip.RPT");
    EXPECT_EQ(report.prints, 1);
    ASSERT_EQ(report.parameterCount(), 21);
    EXPECT_EQ(report.parameter(0), "DE LEON, RICARDO MANALO");
    EXPECT_EQ(report.parameter(2), "0010001");
    EXPECT_EQ(report.parameter(3), "M123L");
    EXPECT_EQ(report.parameter(5), "DR. ANTONIO DELA PAZ");
    EXPECT_EQ(report.parameter(7), "0010001");  // the hospital number again
    EXPECT_EQ(report.parameter(12), "Original Copy");
    EXPECT_EQ(report.parameter(20), "OP-SERVICE");
    const auto staged = conn->queryNative(
        "SELECT group_concat(ItemID || ':' || Remarks, ',') FROM (SELECT * FROM Laboratory.tbLabChargeSlip "
        "WHERE UserId = 'RC01' ORDER BY LineID)");
    EXPECT_EQ(staged.text(0), "1001:,6001:,8102J:Professional Fee");
}

// A manual save, by Save/Next or by Save/Print, hides the grid and turns off the button that was
// clicked: the keyboard goes to the patient name, where the next request begins, not nowhere.
TEST_F(LateChargesTest, AfterAManualSaveTheKeyboardIsInThePatientName) {
    for (QPushButton* lab::RequestEntryWindow::*button : {&lab::RequestEntryWindow::cmdSaveNext, &lab::RequestEntryWindow::cmdSavePrint}) {
        SetUp();
        QPushButton* pressed = manual().*button;
        SCOPED_TRACE(pressed->objectName().toStdString());
        runManual([&] {
            fillManualHeader("126", "OR-80");
            addCode(manual(), "1001");
            pressed->setFocus(Qt::MouseFocusReason);  // as a click leaves it
            pressed->click();
            ASSERT_TRUE(manual().txtLName->text().isEmpty());
            ASSERT_FALSE(manual().grdInput->widget()->isVisibleTo(&manual()));
            QWindow* window = manual().windowHandle();
            ASSERT_NE(window, nullptr);
            for (const QChar letter : QStringLiteral("de")) {
                const int key = Qt::Key_A + (letter.unicode() - u'a');
                qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, QString(letter), false, 1);
                qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, QString(letter), false, 1);
            }
            EXPECT_EQ(manual().txtLName->text(), "DE");
            manual().cmdExit_Click();
        });
        EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'M126L'"), 1);
        TearDown();
    }
    SetUp();
}


// With no printer set up, Save/Print saves the request and shows its slip on screen instead, saying
// why, so that it can be printed or exported from there.
TEST_F(LateChargesTest, AManualSlipThatCannotReachAPrinterIsShownInstead) {
    lab::G().reportEngine = std::make_shared<support::NoPrinterEngine>(engine);
    QString caption, shown;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        caption = v->windowTitle();
        shown = reportOf(v)->renderedText(1);
    });
    runManual([&] {
        fillManualHeader("124", "OR-78");
        addCode(manual(), "1001");
        manual().cmdSavePrint_Click();
        EXPECT_TRUE(manual().txtLName->text().isEmpty());
        manual().cmdExit_Click();
    });
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'M124L' AND IDNum = '2612015'"), 1);
    EXPECT_TRUE(platform.dialogs().shown("No default printer is set up on this workstation.\r\nThe print-out is shown on "
                                         "screen instead"));
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmReportViewer"), 1);
    EXPECT_EQ(caption, "MANUAL REQUEST ENTRY CHARGESLIP PRINTOUT");
    EXPECT_TRUE(shown.contains("M124L")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("DE LEON, RICARDO MANALO")) << shown.toStdString();
}

// Save/Exit after a failed row check saves nothing and keeps the manual window with its rows, for
// the correction; the late-charge window still tries to close, and asks first.
TEST_F(LateChargesTest, SaveExitAfterAFailedRowCheckKeepsTheManualWindowOpen) {
    runManual([&] {
        fillManualHeader("125", "OR-79");
        addCode(manual(), "1001");
        addCode(manual(), "2001");
        manual().grdInput->setCellText(1, col::Amount, "");
        manual().cmdSaveExit_Click();
        EXPECT_TRUE(manual().isVisible());
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Please fill-in valid Exam Codes.");
        EXPECT_EQ(manual().grdInput->Get_CellText(2, col::Code), "2001");
        EXPECT_EQ(manual().txtLName->text(), "DE LEON, RICARDO MANALO");
        platform.dialogs().answer(MsgResult::Yes);
        manual().cmdExit_Click();
    });
    EXPECT_EQ(platform.dialogs().prompts().count("Are you sure you want to exit without saving?"), 1);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'M125L'"), 0);
}

// The late-charge window opens 2000 twips from the left of the screen and 900 from its top.
TEST_F(LateChargesTest, TheLateChargeWindowOpensAtItsPlace) {
    grantLate();
    QPoint at;
    QRect whole, free;
    platform.dialogs().answer(MsgResult::Yes);
    runLate([&] {
        at = late().pos() - late().screen()->geometry().topLeft();
        whole = late().frameGeometry();
        free = late().screen()->availableGeometry();
        late().cmdExit_Click();
    });
    // Its place, as far as the screen lets the window stay whole on it.
    const QPoint place(modGlobal::TwipsToPixels(2000), modGlobal::TwipsToPixels(900));
    EXPECT_EQ(at.x(), std::max(0, std::min(place.x(), free.width() - whole.width())));
    EXPECT_EQ(at.y(), std::max(0, std::min(place.y(), free.height() - whole.height())));
    EXPECT_TRUE(free.contains(whole) || whole.width() > free.width() || whole.height() > free.height());
}

TEST_F(LateChargesTest, AManualSaveWantsPatientDoctorAndAnUnusedSlipNumber) {
    conn->execNative("INSERT INTO Laboratory.tbLabMaster (HospNum, IDNum, ItemID, UserID, RefNum, RequestDate) "
                     "VALUES ('0010007', '2612031B', '1001', 'RC01', 'M555L', '2026-12-01 10:00:00')");
    platform.dialogs().answer({MsgResult::OK, MsgResult::OK, MsgResult::OK, MsgResult::OK});
    runManual([&] {
        manual().txtORNum_Enter();  // the table opens before a patient is found
        addCode(manual(), "1001");
        manual().cmdSaveNext_Click();
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("Please find the patient first"));
        manual().optPatientType[2]->setChecked(true);
        manual().txtLName->setText("2612015");
        manual().txtLName_Enter();
        manual().txtORNum_Enter();
        addCode(manual(), "1001");
        manual().cmdSaveNext_Click();
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("Please give the doctor first"));
        manual().txtDoctorID->setText("8201");
        manual().txtDoctorID_Enter();
        manual().cmdSaveNext_Click();
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("Please type the charge slip number"));
        manual().txtCSNum->setText("555");
        manual().cmdSaveNext_Click();
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("The charge slip number 555 is already saved"));
        EXPECT_EQ(manual().grdInput->Get_CellText(1, col::Code), "1001");
        manual().txtCSNum->setText("556");
        manual().cmdSaveNext_Click();
        EXPECT_TRUE(manual().txtLName->text().isEmpty());
        manual().cmdExit_Click();
    });
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'M555L'"), 1);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'M556L' AND IDNum = '2612015'"), 1);
}

// Types `text` into a cell key by key and confirms it with Enter, as a user does.
void typeCell(lab::RequestEntryWindow& w, int row, int column, const QString& text) {
    platform::EntryGrid& g = *w.grdInput;
    g.setRow(row);
    g.setCol(column);
    QWidget* target = g.widget();
    for (const QChar ch : text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &key);
        if (auto* editor = g.widget()->findChild<QLineEdit*>(QStringLiteral("gridEditor"))) target = editor;
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
}

// Save/Next with no exam row saves nothing: no audit line without a request behind it, and the
// window stays as it was (patient, slip number, the grid in its frame) for the exams, which then
// save under the same key.
TEST_F(LateChargesTest, AManualSaveWithNoExamRowSavesNothingAndKeepsTheWindow) {
    const int audit = support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate");
    runManual([&] {
        fillManualHeader("130", "OR-80");
        for (QPushButton* button : {manual().cmdSaveNext, manual().cmdSaveExit, manual().cmdSavePrint}) {
            SCOPED_TRACE(button->objectName().toStdString());
            platform.dialogs().clearMessages();
            button->click();
            EXPECT_EQ(platform.dialogs().lastMessage().title, "No Entries");
            EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("There is no exam to save"))
                << platform.dialogs().lastMessage().prompt.toStdString();
            EXPECT_TRUE(manual().isVisible());
            EXPECT_EQ(manual().txtLName->text(), "DE LEON, RICARDO MANALO");
            EXPECT_EQ(manual().txtCSNum->text(), "130");
            EXPECT_EQ(manual().txtDoctorName->text(), "DR. ANTONIO DELA PAZ");
            // The grid stands in its frame, ready for the exams.
            QWidget* grid = manual().grdInput->widget();
            EXPECT_TRUE(grid->isVisible());
            EXPECT_TRUE(manual().fraTable->isAncestorOf(grid));
            EXPECT_TRUE(manual().fraTable->isEnabled());
            EXPECT_TRUE(manual().cmdSaveNext->isEnabled());
        }
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), audit);
        addCode(manual(), "1001");
        manual().cmdSaveNext_Click();
        EXPECT_TRUE(manual().txtLName->text().isEmpty());
        manual().cmdExit_Click();
    });
    EXPECT_TRUE(engine->opened.empty());
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'M130L' AND IDNum = '2612015'"), 1);
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate", "Remarks LIKE 'SAVE MANUAL REQUEST%'"), 1);
}

// An open-rate exam (CROSSMATCHING, no fixed rate) for a walk-in: confirming its quantity empties its
// Item Price for the user to type anew. A price never typed again stops the save at its row and asks
// for it; a price typed again, 0 on purpose too, is what the request stores and its slip prints.
TEST_F(LateChargesTest, AnOpenPriceEmptiedByTheQuantityIsTypedAgainBeforeTheSave) {
    struct Case {
        const char* what;
        QString typed;   // the Item Price typed after the quantity; empty: none
        QString stored;  // the amount stored, empty: nothing saved
        QString total;   // the slip's total
    };
    const Case cases[] = {
        {"never typed again", "", "", ""},
        {"typed again", "650", "1300", "1,300.00"},
        {"typed as 0 on purpose", "0", "0", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The walk-in list shows the FLORES found; the user chooses W1002.
        platform.dialogs().onModal(QStringLiteral("lab::frmPatientList"), [](QWidget* w) {
            auto* list = static_cast<lab::patients::PatientPickList*>(w);
            for (int r = 0; r < list->grdTable->rowCount(); ++r)
                if (list->grdTable->item(r, 1) && list->grdTable->item(r, 1)->text() == "W1002") {
                    list->grdTable->setCurrentCell(r, 1);
                    list->cmdSelect_Click();
                    return;
                }
            ADD_FAILURE() << "W1002 is not listed";
            list->cmdClose_Click();
        });
        runManual([&] {
            manual().optPatientType[0]->setChecked(true);
            manual().txtLName->setText("FLORES");
            manual().txtLName_Enter();
            ASSERT_EQ(manual().txtHospNum->text(), "W1002");
            manual().txtDoctorID->setText("8206");
            manual().txtDoctorID_Enter();
            manual().txtCSNum->setText("1002");
            manual().txtORNum->setText("OR-81");
            manual().txtORNum_Enter();
            typeCode(manual(), "5002");
            ASSERT_EQ(manual().grdInput->Get_CellText(1, col::Amount), "650.00");
            typeCell(manual(), 1, col::Qty, "2");
            for (int column : {col::ItemPrice, col::Price, col::Amount})
                EXPECT_EQ(manual().grdInput->Get_CellText(1, column), "0.00");
            if (!c.typed.isEmpty()) typeCell(manual(), 1, col::ItemPrice, c.typed);
            platform.dialogs().clearMessages();
            manual().cmdSavePrint_Click();
            if (!c.stored.isEmpty()) {
                EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join('\n').toStdString();
                EXPECT_TRUE(manual().txtLName->text().isEmpty());  // saved, printed, cleared
                manual().cmdExit_Click();
                return;
            }
            EXPECT_EQ(platform.dialogs().lastMessage().title, "Item Price");
            EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(
                "The Item Price of 5002 CROSSMATCHING was emptied when its quantity was entered"))
                << platform.dialogs().lastMessage().prompt.toStdString();
            EXPECT_EQ(manual().grdInput->Row(), 1);
            EXPECT_EQ(manual().grdInput->Col(), col::ItemPrice);
            EXPECT_EQ(manual().txtLName->text(), "FLORES, ANNA MARIE CRUZ");
            EXPECT_TRUE(manual().cmdSavePrint->isEnabled());
            platform.dialogs().answer(MsgResult::Yes);
            manual().cmdExit_Click();
        });
        platform::Recordset stored =
            conn->queryNative("SELECT Amount, Quantity FROM Laboratory.tbLabMaster WHERE RefNum = 'M1002L'");
        if (c.stored.isEmpty()) {
            EXPECT_TRUE(stored.eof());
            EXPECT_TRUE(engine->opened.empty());
        } else {
            ASSERT_EQ(stored.recordCount(), 1);
            EXPECT_EQ(platform::Money::fromVariant(stored.value(0)), *platform::Money::parse(c.stored));
            EXPECT_EQ(stored.value(1).toInt(), 2);
            ASSERT_EQ(engine->opened.size(), 1u);
            EXPECT_EQ(engine->opened.back()->prints, 1);
            const QString slip = engine->opened.back()->renderedText(1);
            EXPECT_TRUE(slip.contains("5002 | CROSSMATCHING |  | 2 | " + c.total)) << slip.toStdString();
            EXPECT_TRUE(slip.contains("TOTAL |  |  |  |  | " + c.total)) << slip.toStdString();
        }
        TearDown();
    }
}

TEST_F(LateChargesTest, TheBilledPatientSearchHandsBackTheChosenRow) {
    conn->execNative("UPDATE Patient_Data.tbMaster SET Age = NULL WHERE HospNum = '0010061'");
    lab::frmReceivableSearch& s = lab::frmReceivableSearch::instance();
    platform.dialogs().onModal(QStringLiteral("lab::frmReceivableSearch"), [](QWidget* w) {
        auto& s = static_cast<lab::frmReceivableSearch&>(*w);
        EXPECT_EQ(s.txtSearch->text(), "2611031");
        EXPECT_EQ(s.grdTable->rowCount(), 1);
        // Typed in lower case, searched in upper case.
        s.txtSearch->clear();
        for (QChar c : QStringLiteral("merc")) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(s.txtSearch, &key);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(s.txtSearch, &enter);
        EXPECT_EQ(s.txtSearch->text(), "MERC");
        ASSERT_EQ(s.grdTable->rowCount(), 2);  // both MERCADO admissions, both billed
        s.grdTable->setCurrentCell(1, 1);
        s.ChooseRow();
    });
    s.ClearChoice();
    s.setPatientRecord("2611031");
    platform::showModal(&s);
    ASSERT_TRUE(s.Valid());
    EXPECT_EQ(s.IdNum(), "2611031");
    EXPECT_EQ(s.HospNum(), "0010061");
    EXPECT_EQ(s.Town(), "SANTA LUCIA CITY, SOUTHERN PROVINCE");
    EXPECT_FALSE(s.Age().isEmpty());
    EXPECT_NE(s.Age(), "0");
    EXPECT_TRUE(s.Province().isEmpty());
    EXPECT_TRUE(s.Doctor().isEmpty());
    // Closed without a choice: not valid, the previous choice kept.
    platform.dialogs().onModal(QStringLiteral("lab::frmReceivableSearch"),
                               [](QWidget* w) { static_cast<lab::frmReceivableSearch&>(*w).cmdClose_Click(); });
    s.ClearChoice();
    platform::showModal(&s);
    EXPECT_FALSE(s.Valid());
    EXPECT_EQ(s.IdNum(), "2611031");
}

}  // namespace
}  // namespace latecharges
