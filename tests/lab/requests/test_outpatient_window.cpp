// The out-patient entry window driven as the out-patient desk drives it: a visit, the requesting
// doctor, exam codes typed into the grid, Save/Print and the charge slip shown with its parameters.
#include "lab/patients/frmDisplayOutPatient.h"
#include "lab/patients/frmRegisteredOPD.h"
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "lab/requests/frmRequestForm.h"
#include "lab/requests/frmSearchRequestForm.h"
#include "backends/reporting/ThreadsLetGo.h"
#include "tests/lab/charging/entry_fixture.h"
#include "tests/support/held_opening.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWindow>

// The window system's delivery of a key to a window: to the control that has the keyboard.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

namespace requeststest {
namespace {

using lab::frmOutpatientRequestEntry;
using platform::MsgResult;

class OutpatientWindowTest : public EntryTest {
protected:
    frmOutpatientRequestEntry& w() { return frmOutpatientRequestEntry::instance(); }

    void key(QWidget* target, int k, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    void visit(const QString& number) {
        w().txtRequestEntry[0]->setText(number);
        key(w().txtRequestEntry[0], Qt::Key_Return, "\r");
    }
    void doctor(const QString& code, const QString& name = {}) {
        w().txtDoctorID->setText(code);
        key(w().txtDoctorID, Qt::Key_Return, "\r");
        if (code != "0") return;
        w().txtDoctorName->setText(name);
        key(w().txtDoctorName, Qt::Key_Return, "\r");
    }
    void addCode(const QString& code) {
        platform::EntryGrid& g = *w().grdInput;
        g.setRow(g.Rows() - 1);
        g.setCol(1);
        g.setCellText(g.Rows() - 1, 1, code);
        key(g.widget(), Qt::Key_Return, "\r");
    }
    void run(std::function<void()> drive) {
        platform.dialogs().onModal(QStringLiteral("lab::frmOutpatientRequestEntry"), [drive](QWidget*) { drive(); });
        platform::showModal(&w());
    }
};

TEST_F(OutpatientWindowTest, SavePrintPostsTheVisitsSlipUnderTheTypedDoctorAndShowsItsChargeSlip) {
    QString caption;
    QVariantList params;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        caption = v->windowTitle();
        params = parametersOf(*reportOf(v));
    });
    run([&] {
        visit("2612031B");
        EXPECT_FALSE(w().txtRequestEntry[0]->isEnabled());
        EXPECT_TRUE(w().txtDoctorID->isEnabled());
        EXPECT_FALSE(w().cmdSavePrint->isEnabled()) << "the exam table opens only with the doctor step";
        doctor("0", "DR. JUAN DELA CRUZ");
        EXPECT_EQ(w().doctorCode(), "0");
        EXPECT_TRUE(w().cmdSavePrint->isEnabled());
        addCode("1001");
        EXPECT_FALSE(w().grdInput->Get_CellText(1, 2).isEmpty());
        conn->clearCommandLog();
        w().cmdSavePrint_Click();
    });
    EXPECT_FALSE(w().isVisible());
    EXPECT_TRUE(w().savedFlag());
    EXPECT_EQ(caption, "Outpatient Chargeslip");
    ASSERT_EQ(params.size(), 4);
    EXPECT_EQ(params.mid(0, 3), (QVariantList{"415 Rizal Avenue, Santa Lucia City", "Original Copy", "2612031B"}));
    EXPECT_EQ(params[3], w().chargeSlip());
    const auto masters = support::loggedCalls(conn, "lab_appendlabmaster");
    ASSERT_EQ(masters.size(), 1);
    const QVariantList& m = masters[0].params;
    EXPECT_EQ(m[1].toString(), "2612031B");
    EXPECT_EQ(m[6].toString(), "OPD");
    EXPECT_EQ(m[7].toString(), "0");
    EXPECT_EQ(m[20].toString(), "DR. JUAN DELA CRUZ");
    EXPECT_EQ(support::loggedCalls(conn, "lab_appendbillingcharge_new").size(), 1);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1", {w().chargeSlip()}), 1);
}

// Save/Print whose slip takes a moment to read, its connection opening slowly as on a loaded
// server: "Reading the report..." shows over the window and gives it the keyboard back once the slip
// is read; the slip shows, and the window closes saved, without asking whether to exit unsaved, as
// it does when the slip is read at once.
TEST_F(OutpatientWindowTest, SavePrintClosesWithoutAskingHoweverLongItsSlipTakesToRead) {
    auto held = std::make_shared<support::HeldOpening>(conn);
    lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(held, modGlobal::ReportsFolder());
    const auto workWindow = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("ReportWork") && top->isVisible()) return top;
        return static_cast<QWidget*>(nullptr);
    };
    int viewers = 0;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) { ++viewers; });
    bool workShown = false;
    QStringList said;
    run([&] {
        visit("2612031B");
        doctor("0", "DR. JUAN DELA CRUZ");
        addCode("1001");
        platform.dialogs().clearMessages();
        held->hold();
        // The slip's connection opens once its read waits on it and its window has shown.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                while (!held->waiting() || !workWindow()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                workShown = true;
                held->release();
            },
            Qt::QueuedConnection);
        w().cmdSavePrint->click();
        said = platform.dialogs().prompts();
    });
    held->release();
    reporting::waitForThreadsLetGo();
    EXPECT_TRUE(workShown);
    EXPECT_EQ(viewers, 1);
    EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
    EXPECT_FALSE(w().isVisible());
    EXPECT_TRUE(w().savedFlag());
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1", {w().chargeSlip()}), 1);
    lab::G().reportEngine.reset();
}

// A save with no exam row takes no number and saves nothing: no slip number used, no audit line, no
// charge slip; the window stays as it was, with its visit and doctor, for the exams.
TEST_F(OutpatientWindowTest, ASaveWithNoExamRowTakesNoNumberAndKeepsTheWindow) {
    const int series = counter("RC01"), common = counter();
    const int taken = support::rowCount(conn, "Laboratory.tbChargeslipTaken");
    const int audit = support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate");
    run([&] {
        visit("2612031B");  // the unpaid-bill notice answered OK
        doctor("8206");
        const QString doctorName = w().txtDoctorName->text();
        for (QPushButton* button : {w().cmdSavePrint, w().cmdSaveNext, w().cmdSaveExit}) {
            SCOPED_TRACE(button->objectName().toStdString());
            platform.dialogs().clearMessages();
            button->click();
            ASSERT_EQ(platform.dialogs().messages().size(), 1u) << platform.dialogs().prompts().join('\n').toStdString();
            EXPECT_EQ(platform.dialogs().lastMessage().title, "No Entries");
            EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(
                "There is no exam to charge: no row of the exam table has an exam code. Nothing was saved and no "
                "charge-slip number was used."))
                << platform.dialogs().lastMessage().prompt.toStdString();
            EXPECT_TRUE(w().isVisible());
            EXPECT_EQ(w().txtRequestEntry[0]->text(), "2612031B");
            EXPECT_EQ(w().txtDoctorName->text(), doctorName);
            EXPECT_TRUE(w().fraTable->isEnabled());
            EXPECT_TRUE(w().cmdSavePrint->isEnabled());
            EXPECT_FALSE(w().savedFlag());
        }
        EXPECT_EQ(counter("RC01"), series);
        EXPECT_EQ(counter(), common);
        EXPECT_EQ(support::rowCount(conn, "Laboratory.tbChargeslipTaken"), taken);
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), audit);
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
        // The exams, then the same button charges them.
        addCode("1001");
        w().cmdSavePrint_Click();
    });
    EXPECT_TRUE(w().savedFlag());
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 1);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1", {w().chargeSlip()}), 1);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbChargeslipTaken"), taken + 1);
}

TEST_F(OutpatientWindowTest, DoctorStepTakesAFoundCodeWithItsBlankAndKeepsAnUnknownOne) {
    struct Case {
        QString typed, code, name;
    };
    platform.dialogs().answer({MsgResult::OK, MsgResult::OK, MsgResult::Yes});  // two old-account notices, the exit
    run([&] {
        for (const Case& c : {Case{"8201", "8201 ", "DR. ANTONIO DELA PAZ"}, Case{"X999", "X999", ""}}) {
            SCOPED_TRACE(c.typed.toStdString());
            w().cmdCancel_Click();
            visit("2612031B");
            doctor(c.typed);
            EXPECT_EQ(w().txtDoctorID->text(), c.code);
            EXPECT_EQ(w().txtDoctorName->text(), c.name);
            EXPECT_TRUE(w().cmdSaveNext->isEnabled()) << "the exam table opens whether the doctor was found or not";
        }
        w().cmdExit_Click();
    });
    EXPECT_FALSE(platform.dialogs().shown("Invalid Doctor!")) << platform.dialogs().prompts().join('\n').toStdString();
}

// Only a visit the laboratory may not charge is refused, and the user is told: one billed today or
// cleared for discharge gets the closed-bill message and leaves the doctor step closed; one billed
// on an earlier day is taken.
TEST_F(OutpatientWindowTest, AVisitBilledTodayIsRefusedAndOneBilledEarlierIsTaken) {
    struct Case {
        const char* what;
        const char* change;
        bool accepted, closedBill;
    };
    const Case cases[] = {
        {"billed three days ago",
         "UPDATE Patient_Data.tbOutPatient SET BillingDate = datetime(getdate(), '-3 days') WHERE IDNum = '2612028B'", true,
         false},
        {"billed today",
         "UPDATE Patient_Data.tbOutPatient SET BillingDate = datetime(getdate(), '-1 hours') WHERE IDNum = '2612028B'", false,
         true},
        {"cleared for discharge",
         "INSERT INTO Station.tbNurseDischargeNotice (IDNum, RevenueID, StationID, NoticeDate, ClearDate, UserId) "
         "VALUES ('2612028B', 'LB', 'OPD', datetime(getdate(), '-2 hours'), datetime(getdate(), '-1 hours'), 'MT01')",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        conn->execNative(QString::fromLatin1(c.change));
        if (c.closedBill) platform.dialogs().answer({MsgResult::OK, MsgResult::Yes});  // the closed bill; the exit
        else platform.dialogs().answer(MsgResult::Yes);
        run([&] {
            visit("2612028B");
            EXPECT_EQ(w().txtRequestEntry[0]->isEnabled(), !c.accepted);
            EXPECT_EQ(w().txtDoctorID->isEnabled(), c.accepted);
            EXPECT_EQ(w().lblRequestEntry[3]->text().isEmpty(), !c.accepted);
            EXPECT_FALSE(w().cmdSaveNext->isEnabled());
            w().cmdExit_Click();
        });
        EXPECT_EQ(platform.dialogs().shown("Cannot post charges because the patient's account has already been closed."),
                  c.closedBill);
        EXPECT_TRUE(platform.dialogs().shown("Are you sure you want to exit without saving?"));
        TearDown();
    }
}

// A visit registered with its doctor opens the doctor step on that doctor: Enter takes it.
TEST_F(OutpatientWindowTest, TheVisitsDoctorStandsInTheDoctorBox) {
    platform.dialogs().answer(MsgResult::Yes);  // the exit
    run([&] {
        visit("2612028B");
        EXPECT_EQ(w().txtDoctorID->text(), "8201");
        EXPECT_TRUE(w().txtDoctorID->isEnabled());
        EXPECT_EQ(QApplication::focusWidget() == w().txtDoctorID || w().focusWidget() == w().txtDoctorID, true);
        key(w().txtDoctorID, Qt::Key_Return, "\r");
        EXPECT_EQ(w().txtDoctorID->text(), "8201 ");
        EXPECT_EQ(w().txtDoctorName->text(), "DR. ANTONIO DELA PAZ");
        EXPECT_TRUE(w().cmdSavePrint->isEnabled());
        w().cmdExit_Click();
    });
}

// After the unpaid-bill notice the doctor box has the keyboard with the visit's own doctor in it: a
// code typed there replaces it (typing 8206 gives 8206, never 82068206), and Enter takes it.
TEST_F(OutpatientWindowTest, ACodeTypedInTheDoctorBoxReplacesTheVisitsDoctor) {
    platform.dialogs().answer({MsgResult::OK, MsgResult::Yes});  // the unpaid-bill notice, the exit
    run([&] {
        visit("2612031B");
        ASSERT_EQ(w().txtDoctorID->text(), "8206");
        QWindow* window = w().windowHandle();
        ASSERT_NE(window, nullptr);
        for (const QChar digit : QStringLiteral("8206")) {
            qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, digit, false, 1);
            qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, digit, false, 1);
        }
        EXPECT_EQ(w().txtDoctorID->text(), "8206");
        qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), false, 1);
        EXPECT_EQ(w().txtDoctorID->text(), "8206 ");
        EXPECT_EQ(w().txtDoctorName->text(), "DR. LOURDES GUEVARA");
        EXPECT_TRUE(w().cmdSavePrint->isEnabled());
        w().cmdExit_Click();
    });
    EXPECT_TRUE(platform.dialogs().shown("The patient has unpaid bill of "));
}

TEST_F(OutpatientWindowTest, F1OpensTheWalkInRegistrationAndAnEmptyDoctorNameIsRefused) {
    platform.dialogs().onModal(QStringLiteral("lab::frmRegisterOPD"), [](QWidget* r) { static_cast<QDialog*>(r)->reject(); });
    run([&] {
        key(w().txtRequestEntry[0], Qt::Key_F1);
        EXPECT_TRUE(w().txtRequestEntry[0]->text().isEmpty());
        visit("2612031B");
        w().txtDoctorID->setText("0");
        key(w().txtDoctorID, Qt::Key_Return, "\r");
        EXPECT_TRUE(w().txtDoctorName->isEnabled());
        key(w().txtDoctorName, Qt::Key_Tab);
        w().cmdExit_Click();
    });
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmRegisterOPD")), 1) << platform.dialogs().prompts().join("\n").toStdString();
    EXPECT_TRUE(platform.dialogs().shown("You have to fill-up doctor name first."));
}

// The window lives on between openings: each opening shows the designed state, whatever the last
// one left, and the clear step keeps the grid in view with the doctor code box open and empty.
TEST_F(OutpatientWindowTest, OpeningShowsTheGridInsideTheDisabledTableWithTheDoctorStepClosed) {
    struct Control {
        const char* name;
        QWidget* widget;
        bool visible, enabled;
    };
    auto opening = [this] {
        return std::vector<Control>{
            {"visit box", w().txtRequestEntry[0], true, true},
            {"visit ...", w().cmdBrowse, true, true},
            {"doctor code", w().txtDoctorID, true, false},
            {"doctor ...", w().cmdBrowseDoctor, true, false},
            {"doctor name", w().txtDoctorName, true, false},
            {"exam table", w().fraTable, true, false},
            {"grid", w().grdInput->widget(), true, false},
            {"Save/Next", w().cmdSaveNext, true, false},
            {"Save/Exit", w().cmdSaveExit, true, false},
            {"Save/Print", w().cmdSavePrint, true, false},
            {"Cancel", w().cmdCancel, true, true},
            {"Exit", w().cmdExit, true, true},
            {"study frame", w().fraStudy, false, false},
            {"package", w().lblPackage, false, true},
            {"patient type", w().lblPatientType, false, true},
            {"OP-SERVICE", w().chkService, false, true},
            {"CDF", w().cmdCDF, false, true},
            {"specimens", w().fraSpecimen, false, true},
            {"transplant", w().cboTransplant, false, false},
            {"dialysis", w().cboDialysis, false, false},
        };
    };
    auto check = [](const std::vector<Control>& controls) {
        for (const Control& c : controls) {
            EXPECT_EQ(c.widget->isVisible(), c.visible) << c.name;
            EXPECT_EQ(c.widget->isEnabled(), c.enabled) << c.name;
        }
    };
    platform.dialogs().answer({MsgResult::OK, MsgResult::Yes});  // the old-account notice, the exit
    run([&] {
        SCOPED_TRACE("first opening");
        check(opening());
        visit("2612031B");
        doctor("8201");
        addCode("1001");
        w().cmdExit_Click();
    });
    run([&] {
        SCOPED_TRACE("second opening");
        check(opening());
        EXPECT_TRUE(w().txtRequestEntry[0]->text().isEmpty());
        EXPECT_TRUE(w().txtDoctorID->text().isEmpty());
        EXPECT_TRUE(w().lblRequestEntry[3]->text().isEmpty());
        EXPECT_TRUE(w().txtAccountName->text().isEmpty());
        EXPECT_TRUE(w().grdInput->Get_CellText(1, 1).isEmpty());
        visit("2612031B");
        doctor("8201");
        w().cmdCancel_Click();
        SCOPED_TRACE("after Cancel");
        EXPECT_TRUE(w().grdInput->widget()->isVisible());
        EXPECT_FALSE(w().fraTable->isEnabled());
        EXPECT_TRUE(w().txtDoctorID->isEnabled());
        EXPECT_TRUE(w().txtDoctorID->text().isEmpty());
        EXPECT_TRUE(w().doctorCode().isEmpty());
        EXPECT_TRUE(w().txtAccountName->text().isEmpty());
        EXPECT_TRUE(w().txtRequestEntry[0]->isEnabled());
        EXPECT_FALSE(w().cmdSavePrint->isEnabled());
        w().cmdExit_Click();
    });
}

// A name typed in the visit box opens the pick list; the closed-bill check is that of the visit
// chosen there, not of the typed name (which no clearance ever names).
TEST_F(OutpatientWindowTest, TheClearanceCheckedIsThatOfTheVisitChosenForATypedName) {
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared for discharge" : "not cleared");
        SetUp();
        if (cleared)
            support::insertRow(conn, "Station.tbNurseDischargeNotice",
                               {{"IDNum", "2612031B"}, {"RevenueID", "LB"}, {"NoticeDate", "2026-12-07 08:00:00"},
                                {"ClearDate", "2026-12-07 09:00:00"}, {"UserId", "MT01"}});
        platform.dialogs().onModal(QStringLiteral("lab::frmRegisteredOPD"), [](QWidget* window) {
            auto* list = qobject_cast<lab::frmRegisteredOPD*>(window);
            for (int r = 0; r < list->grdTable->rowCount(); ++r)
                if (list->grdTable->item(r, 2) && list->grdTable->item(r, 2)->text() == "2612031B")
                    list->grdTable->setCurrentCell(r, 2);
            list->cmdSelect->click();
        });
        // The closed-bill message or the old-account notice, then the exit question.
        platform.dialogs().answer({MsgResult::OK, MsgResult::Yes});
        platform.dialogs().clearMessages();
        const int lists = platform.dialogs().modalCount(QStringLiteral("lab::frmRegisteredOPD"));
        run([&] {
            visit("AGUILAR");
            EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmRegisteredOPD")), lists + 1);
            EXPECT_EQ(platform.dialogs().shown("Cannot post charges because the patient's account has already been closed."),
                      cleared);
            EXPECT_EQ(w().txtRequestEntry[0]->text(), cleared ? "AGUILAR" : "2612031B");
            EXPECT_EQ(w().txtRequestEntry[0]->isEnabled(), cleared);
            EXPECT_EQ(w().txtDoctorID->isEnabled(), !cleared);
            w().cmdExit_Click();
        });
        const auto checks = support::loggedCalls(conn, "Lab_CheckClearance");
        ASSERT_EQ(checks.size(), 1);
        EXPECT_EQ(checks[0].params.value(0).toString(), "2612031B");
        TearDown();
    }
}

// The out-patient desk's whole road: a visit, a doctor found by its code, a remark typed with an
// apostrophe and two exams; Save/Print posts them under the window's values (the master rows, the
// logbook and the billing charges through the command log) and shows the slip; the slip's request
// form is then found by its number and prints its rows with the form's parameters.
TEST_F(OutpatientWindowTest, TheVisitsSlipPostsTheWindowsValuesAndItsRequestFormPrintsItsRows) {
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [](QWidget*) {});
    run([&] {
        visit("2612031B");
        doctor("8201");
        w().txtRemarks->setFocus();
        for (const QChar c : QStringLiteral("for O'Brien")) key(w().txtRemarks, 0, QString(c));
        addCode("1001");
        addCode("3001");
        conn->clearCommandLog();
        w().cmdSavePrint_Click();
    });
    const QString slip = w().chargeSlip();
    ASSERT_FALSE(slip.isEmpty());
    auto args = [this](const char* procedure) {
        QList<QStringList> out;
        for (const auto& call : support::loggedCalls(conn, procedure)) {
            QStringList a;
            for (const QVariant& v : call.params) a << v.toString();
            out << a;
        }
        return out;
    };
    // Master rows: hospital number, visit, exam, ..., patient type, room, the found doctor without its
    // blank, ..., transplant and dialysis at their first items, the doctor's name, the hidden
    // "Forward Result to OP-SERVICE" unchecked and the remark as typed.
    const auto masters = args("lab_appendlabmaster");
    ASSERT_EQ(masters.size(), 2);
    const struct {
        int index;
        const char* value;
    } fixed[] = {{0, "0010007"}, {1, "2612031B"}, {4, "RC01"}, {5, "O"}, {6, "OPD"}, {7, "8201"},
                 {13, "0"},      {14, "0"},        {20, "DR. ANTONIO DELA PAZ"}, {23, "0"}, {25, "for O`Brien"}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(masters[r][2], r == 0 ? "1001" : "3001");
        EXPECT_EQ(masters[r][9], slip);
        for (const auto& f : fixed) EXPECT_EQ(masters[r].value(f.index), f.value) << "argument " << f.index + 1;
    }
    const auto logbook = args("lab_appendnurselogbook");
    ASSERT_EQ(logbook.size(), 2);
    EXPECT_EQ(logbook[1].mid(0, 3), (QStringList{"0010007", "2612031B", "3001"}));
    EXPECT_EQ(logbook[1][10], "O");
    const auto billing = args("lab_appendbillingcharge_new");
    ASSERT_EQ(billing.size(), 2);
    for (const QStringList& b : billing) {
        EXPECT_EQ(b[3], "LB");
        EXPECT_EQ(b[6], slip);
        EXPECT_EQ(b.mid(9, 3), (QStringList{"OPD", "O", "8201"}));
    }
    EXPECT_EQ(args("BUILD_FILE..spBuild_LogUserUpdate").value(0), (QStringList{"RC01", "LB", "CHARGED OPD " + slip}));

    // The request form of the new slip, as the request-form search finds it.
    QVariantList params;
    QStringList printed;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        auto report = reportOf(v);
        params = parametersOf(*report);
        for (int p = 1; p <= report->pageCount(); ++p)
            for (const auto& row : report->renderedPage(p).rows)
                if (row.kind == platform::RenderedRow::Kind::Detail) printed << row.cells.value(0) + u'|' + row.cells.value(5);
    });
    platform.dialogs().onModal(QStringLiteral("lab::frmRequestForm"),
                               [](QWidget*) { lab::frmRequestForm::instance().cmdPrint_Click(); });
    lab::frmSearchRequestForm::instance().txtCSNum->setText(slip);
    lab::frmSearchRequestForm::instance().txtORNum->clear();
    lab::frmSearchRequestForm::instance().cmdSearch_Click();
    EXPECT_EQ(printed, (QStringList{"1001|DELA PAZ, ANTONIO", "3001|DELA PAZ, ANTONIO"}));
    ASSERT_EQ(params.size(), 22);
    EXPECT_EQ(params[2], "0010007");
    EXPECT_EQ(params[3], "2612031B");
    EXPECT_EQ(params[4], "AGUILAR, FERNANDO DIZON");
    EXPECT_EQ(params[7], "OPD");
    EXPECT_EQ(params[13], "DR. ANTONIO DELA PAZ");
    EXPECT_EQ(params[14], "REGULAR-PATIENT");
    EXPECT_EQ(params[16], "Annual physical examination");
    EXPECT_EQ(params[18], "Single");
    EXPECT_EQ(params[19], "RC01");
    EXPECT_EQ(params[20], "CMIC");  // the last row's section, as its staged row carries it
    EXPECT_EQ(params[21], slip);
}

// The doctor outside the list needs a name: leaving its box empty by Tab, by Enter or by a click
// elsewhere says so and keeps the focus there; a click on Exit or Cancel says nothing.
TEST_F(OutpatientWindowTest, AnEmptyDoctorNameIsRefusedWhicheverWayTheBoxIsLeft) {
    struct Case {
        const char* how;
        std::function<void()> leave;
        bool refused;
    };
    platform.dialogs().answer(MsgResult::OK);  // the old-account notice
    run([&] {
        visit("2612031B");
        w().txtDoctorID->setText("0");
        key(w().txtDoctorID, Qt::Key_Return, "\r");
        auto clickTo = [this](QWidget* to) {
            to->setFocus();
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(w().txtDoctorName, &out);
        };
        const Case cases[] = {
            {"Tab", [&] { key(w().txtDoctorName, Qt::Key_Tab); }, true},
            {"Enter", [&] { key(w().txtDoctorName, Qt::Key_Return, "\r"); }, true},
            {"a click in the remarks", [&] { clickTo(w().txtRemarks); }, true},
            {"a click on Exit", [&] { clickTo(w().cmdExit); }, false},
            {"a click on Cancel", [&] { clickTo(w().cmdCancel); }, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.how);
            platform.dialogs().clearMessages();
            ASSERT_TRUE(w().txtDoctorName->isEnabled());
            ASSERT_TRUE(w().txtDoctorName->text().isEmpty());
            c.leave();
            EXPECT_EQ(platform.dialogs().shown("You have to fill-up doctor name first."), c.refused);
            if (c.refused) {
                EXPECT_EQ(platform.dialogs().lastMessage().title, "Incomplete data");
            }
        }
        // Typed, the name is upper-cased and keeps its apostrophe.
        for (const QChar c : QStringLiteral("dr. o'brien")) key(w().txtDoctorName, 0, QString(c));
        EXPECT_EQ(w().txtDoctorName->text(), "DR. O'BRIEN");
        platform.dialogs().clearMessages();
        key(w().txtDoctorName, Qt::Key_Return, "\r");
        EXPECT_TRUE(platform.dialogs().prompts().isEmpty());
        EXPECT_TRUE(w().cmdSavePrint->isEnabled());
        platform.dialogs().answer(MsgResult::Yes);
        w().cmdExit_Click();
    });
}

// Steps that no event of the window reaches, run directly: the cash patients' branch of the visit
// look-up, the reset step, the digit filter and the patient check; and the civil status kept as text.
TEST_F(OutpatientWindowTest, StepsThatNoEventReaches) {
    for (const auto& [typed, passed] : std::vector<std::pair<int, int>>{{'0', '0'}, {'9', '9'}, {8, 8}, {13, 13}, {'A', 0}, {'-', 0}, {' ', 0}})
        EXPECT_EQ(frmOutpatientRequestEntry::FilterDigitKey(typed), passed) << typed;

    QStringList listed;
    platform.dialogs().onModal(QStringLiteral("lab::frmDisplayOutPatient"), [&](QWidget* window) {
        auto* d = static_cast<lab::frmDisplayOutPatient*>(window);
        listed << QString::number(d->mode()) + u'/' + d->txtSearchStr->text() + u'/' + d->windowTitle();
    });
    platform.dialogs().onModal(QStringLiteral("lab::frmRegisterOPD"), [](QWidget* r) { static_cast<QDialog*>(r)->reject(); });
    // The patient check, No then Yes to registering, Yes to leaving the registration unsaved, the
    // old-account notice, the exit.
    platform.dialogs().answer({MsgResult::OK, MsgResult::No, MsgResult::Yes, MsgResult::Yes, MsgResult::OK, MsgResult::Yes});
    run([&] {
        EXPECT_FALSE(w().CheckPatientEntered());
        EXPECT_EQ(platform.dialogs().lastMessage().title, "Manual Entry");
        lab::G().gblnCashSearch = true;
        w().lblRequestEntry[4]->setText("W1001");
        EXPECT_TRUE(w().Search_RegisteredOPD());
        w().lblRequestEntry[4]->setText("W9999");
        EXPECT_FALSE(w().Search_RegisteredOPD()) << "No to the registration question";
        lab::G().gblnDisplaySelected = false;
        EXPECT_FALSE(w().Search_RegisteredOPD()) << "the registration closed without a patient";
        lab::G().gblnCashSearch = false;
        visit("2612031B");
        EXPECT_TRUE(w().CheckPatientEntered());
        EXPECT_EQ(w().civilStatus(), "Single");
        doctor("8201");
        w().ResetPatient();
        EXPECT_FALSE(w().fraTable->isEnabled());
        EXPECT_FALSE(w().grdInput->widget()->isVisible());
        EXPECT_TRUE(w().txtRequestEntry[0]->isEnabled());
        EXPECT_TRUE(w().txtRequestEntry[0]->text().isEmpty());
        EXPECT_TRUE(w().lblRequestEntry[3]->text().isEmpty());
        EXPECT_FALSE(w().txtDoctorID->isEnabled());
        EXPECT_FALSE(w().cmdBrowse->isEnabled());
        EXPECT_FALSE(w().printFlag());
        w().cmdExit_Click();
    });
    const auto searches = support::loggedCalls(conn, "Laboratory..sp_Search_CashPatient");
    ASSERT_FALSE(searches.isEmpty());
    EXPECT_EQ(searches[0].params, (QVariantList{"W1001"}));
    EXPECT_EQ(std::count_if(searches.begin(), searches.end(), [](const auto& c) { return c.params == QVariantList{"W9999"}; }), 2);
    EXPECT_EQ(listed, (QStringList{"3/W1001/Cash Basis List"}));
    EXPECT_TRUE(platform.dialogs().shown("Hospital No. Not Found! Register OPD Patient?"));
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmRegisterOPD")), 1);
}

}  // namespace
}  // namespace requeststest
