// Every window of the program, opened on the demo hospital at 1280x900 as a user first meets it
// (with rows in it where it has a list), shows what it holds whole: each shown column of a list or
// grid is as wide as its heading and its values and lies inside the list's view, each label and box
// holds its text, each button and tab is on the screen and uncovered, and the window lies inside the
// screen. A window added to the registry later is held to the same.
#include "app/windows.h"
#include "lab/cash/frmAssessmentEntry.h"
#include "lab/cash/frmAssessmentPackage.h"
#include "lab/communications/frmCommunication.h"
#include "lab/corrections/ChargeSlipPanel.h"
#include "lab/corrections/frmCancellation.h"
#include "lab/corrections/frmCashCancellationRequest.h"
#include "lab/corrections/frmRequestNumEntry.h"
#include "lab/corrections/frmRequestStatus.h"
#include "lab/latecharges/frmBackLogEntry.h"
#include "lab/latecharges/frmReceivableEntry.h"
#include "lab/latecharges/frmReceivableSearch.h"
#include "lab/requests/frmInpatientRequestEntry.h"
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "lab/requests/frmRequestForm.h"
#include "lab/results/frmPatientResultInquiry.h"
#include "lab/results/frmRandomEntry.h"
#include "lab/results/histopath/frmCytology.h"
#include "lab/shell/admin/frmUserLogs.h"
#include "lab/shell/frmLABMain.h"
#include "lab/shell/modShell.h"
#include "tests/app/whole_windows.h"
#include "tests/app/registered_windows.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// The test program's screen is the one the windows are checked on, set before the application
// starts (the offscreen platform takes it from its configuration file).
const bool kScreenSet = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" LAB_SOURCE_DIR "/tests/app/screen_1280x900.json");
    return true;
}();

class WholeWindows : public apptest::RegisteredWindows {};

TEST_F(WholeWindows, TheTestScreenIsTheLaboratorysScreen) {
    ASSERT_TRUE(kScreenSet);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 900));
}

// The exit from the main window, answered No and then Yes, with the question a box that takes the
// activation as the window system's does: No leaves the main window whole on the screen and the
// program running; Yes ends the program, and no box but the question shows on either road.
TEST_F(WholeWindows, TheExitAnsweredNoThenYesShowsNothingButItsQuestion) {
    int ends = 0;
    shell::setProgramEnd([&ends] { ++ends; });
    wholewindows::Inspector inspector;
    lab::frmLABMain& main = lab::frmLABMain::instance();
    main.show();
    QApplication::setActiveWindow(&main);
    QApplication::processEvents();
    platform.dialogs().clearMessages();
    platform.dialogs().boxesTakeActivation = true;

    platform.dialogs().answer(platform::MsgResult::No);
    EXPECT_FALSE(main.close());
    QApplication::processEvents();
    EXPECT_TRUE(main.isVisible());
    inspector.inspect(&main);
    EXPECT_EQ(ends, 0);

    platform.dialogs().answer(platform::MsgResult::Yes);
    EXPECT_TRUE(main.close());
    QApplication::processEvents();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(platform.dialogs().prompts().join(QLatin1Char('|')).toStdString(),
              "Are you sure you want to exit?|Are you sure you want to exit?");
    EXPECT_TRUE(inspector.faults().isEmpty()) << inspector.faults().join(QLatin1Char('\n')).toStdString();
    shell::setProgramEnd({});
    QApplication::setActiveWindow(nullptr);
}

// What a user does first in a window that opens empty, so that its lists show rows: a window on the
// charge-slip panel loads the first demo slip it accepts.
bool loadADemoSlip(QWidget* window, localdb::LocalConnection& conn) {
    auto* panel = window->findChild<lab::corrections::ChargeSlipPanel*>();
    if (!panel) return false;
    platform::Recordset slips = conn.queryNative(QStringLiteral(
        "SELECT RefNum FROM Laboratory.tbLabMaster GROUP BY RefNum HAVING count(*) >= 2 ORDER BY RefNum LIMIT 40"));
    for (slips.moveFirst(); !slips.eof() && panel->DataRows() == 0; slips.moveNext()) {
        panel->txtCSNum->setText(slips.text(0));
        platform::runInSession([&] { panel->SearchAndLoad(); });
    }
    return panel->DataRows() > 0;
}

TEST_F(WholeWindows, EveryRegisteredWindowShowsWhatItHoldsWholeOnTheScreen) {
    wholewindows::Inspector inspector;
    QStringList withSlip;
    platform.dialogs().onAnyOtherModal([&](QWidget* w) {
        inspector.inspect(w);
        if (loadADemoSlip(w, *conn)) {
            withSlip << QString::fromLatin1(w->metaObject()->className());
            inspector.inspect(w);
        }
    });
    for (const QString& name : shell::registeredWindows()) {
        QWidget* window = shell::windowInstance(name);
        ASSERT_NE(window, nullptr) << name.toStdString();
        platform::runInSession([&] { platform::showModal(window); });
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }
    EXPECT_GE(withSlip.size(), 2) << withSlip.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(inspector.faults().isEmpty()) << inspector.faults().join(QLatin1Char('\n')).toStdString();
}

}  // namespace

namespace {

// The lists and report launchers of the main window: every window they show on the way, as it first
// comes up and as it comes up again (a list window keeps the width its first list gave it).
TEST_F(WholeWindows, EveryWindowTheMainWindowsActionsShowIsWholeOnTheScreen) {
    wholewindows::Inspector inspector;
    platform.dialogs().onAnyOtherModal([&](QWidget* w) { inspector.inspect(w); });
    for (const QString& name : shell::registeredActions())
        for (int opening = 0; opening < 2; ++opening) {
            platform::runInSession([&] { shell::runAction(name); });
            for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        }
    EXPECT_GT(inspector.inspected().size(), 10);
    EXPECT_TRUE(inspector.faults().isEmpty()) << inspector.faults().join(QLatin1Char('\n')).toStdString();
}

}  // namespace

namespace {

// What a user does in a window so that it shows what it holds: the demo patient or slip its road
// loads, a row or two added. `look` checks the window (or a window it opened) as it stands.
struct Preparation {
    QString window;                  // the registered window's name, or the class of one opened by `open`
    std::function<QWidget*()> open;  // none: the registered window of that name
    std::function<void(QWidget* window, const std::function<void(QWidget*)>& look)> load;
    QString filled;  // the list (with rows) or the box (not empty) the road fills
};

void pressEnter(QWidget* w) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &enter);
}

// A code typed into the entry row of an exam grid, then Enter.
void addCode(platform::EntryGrid& g, const QString& code) {
    g.setRow(g.Rows() - 1);
    g.setCol(1);
    g.setCellText(g.Rows() - 1, 1, code);
    pressEnter(g.widget());
}

// The communication window with a request's values, as its pending list hands them over before it
// shows the window.
QWidget* openCommunication(const char* id, const char* doctor, const char* type, const char* nurse, const char* department) {
    QWidget* window = shell::windowInstance(QStringLiteral("frmCommunication"));
    shell::setWindowProperty(window, "IdNum", QString::fromLatin1(id));
    shell::setWindowProperty(window, "DoctorID", QString::fromLatin1(doctor));
    shell::setWindowProperty(window, "PatientType", QString::fromLatin1(type));
    shell::setWindowProperty(window, "RequestingNurse", QString::fromLatin1(nurse));
    shell::setWindowProperty(window, "RequestDepartmentID", QString::fromLatin1(department));
    return window;
}

// The row of a charge-slip panel that holds `code`.
int rowOfCode(const lab::corrections::ChargeSlipPanel& p, const QString& code) {
    for (int r = 1; r <= p.DataRows(); ++r)
        if (p.Cell(r, 2) == code) return r;
    return -1;
}

class WholeWindowsWithRows : public WholeWindows {
protected:
    std::vector<Preparation> preparations() {
        return {
            {"frmInpatientRequestEntry", nullptr,
             [](QWidget*, auto&) {
                 auto& w = lab::frmInpatientRequestEntry::instance();
                 w.txtRequestEntry[0]->setText("2612015");
                 w.txtRequestEntry_Enter(0);
                 addCode(*w.grdInput, "1001");
                 addCode(*w.grdInput, "2003");
             },
             "grdInput"},
            {"frmOutpatientRequestEntry", nullptr,
             [](QWidget*, auto&) {
                 auto& w = lab::frmOutpatientRequestEntry::instance();
                 w.txtRequestEntry[0]->setText("2612031B");
                 pressEnter(w.txtRequestEntry[0]);
                 w.txtDoctorID->setText("0");
                 pressEnter(w.txtDoctorID);
                 w.txtDoctorName->setText("DR. JUAN DELA CRUZ");
                 pressEnter(w.txtDoctorName);
                 addCode(*w.grdInput, "1001");
                 addCode(*w.grdInput, "3001");
             },
             "grdInput"},
            {"frmAssessmentEntry", nullptr,
             [](QWidget*, auto&) {
                 auto& w = lab::frmAssessmentEntry::instance();
                 w.optPatientType[1]->click();
                 w.txtLName->setText("2612033B");
                 pressEnter(w.txtLName);
                 w.txtDoctorID->setText("8201");
                 pressEnter(w.txtDoctorID);
                 for (const char* code : {"2001", "1001"}) {
                     platform::EntryGrid& g = *w.grdInput;
                     g.setRow(g.Rows() - 1);
                     g.setCol(1);
                     g.setCellText(g.Rows() - 1, 1, QString::fromLatin1(code));
                     int key = 13;
                     w.grdInput_KeyPress(key);
                 }
             },
             "grdInput"},
            {"frmReceivableEntry", nullptr,
             [this](QWidget*, auto& look) {
                 auto& w = lab::frmReceivableEntry::instance();
                 platform.dialogs().onModal(QStringLiteral("lab::frmReceivableSearch"), [&look](QWidget* search) {
                     look(search);
                     auto& s = static_cast<lab::frmReceivableSearch&>(*search);
                     for (int r = 0; r < s.grdTable->rowCount(); ++r)
                         if (s.grdTable->item(r, 2) && s.grdTable->item(r, 2)->text() == "2611032") {
                             s.grdTable->setCurrentCell(r, 1);
                             s.ChooseRow();
                             return;
                         }
                 });
                 w.txtRequestEntry[0]->setText("2611032");
                 w.txtRequestEntry_Enter(0);
                 addCode(*w.grdInput, "1001");
                 addCode(*w.grdInput, "2003");
             },
             "grdInput"},
            {"frmBackLogEntry", nullptr,
             [](QWidget*, auto&) {
                 auto& w = lab::frmBackLogEntry::instance();
                 w.optPatientType[2]->setChecked(true);  // an admission
                 w.txtLName->setText("2612015");
                 w.txtLName_Enter();
                 w.txtDoctorID->setText("8201");
                 w.txtDoctorID_Enter();
                 w.txtCSNum->setText("123");
                 w.txtORNum->setText("OR-1");
                 w.txtORNum_Enter();
                 addCode(*w.grdInput, "1001");
                 addCode(*w.grdInput, "2003");
             },
             "grdInput"},
            {"frmCommunication", nullptr,
             [](QWidget* window, auto& look) {
                 shell::setWindowProperty(window, "IdNum", QStringLiteral("2612015"));
                 shell::setWindowProperty(window, "DoctorID", QStringLiteral("8201"));
                 shell::setWindowProperty(window, "PatientType", QStringLiteral("I"));
                 shell::setWindowProperty(window, "RequestingNurse", QStringLiteral("JOCELYN ROBLES, RN"));
                 shell::setWindowProperty(window, "RequestDepartmentID", QStringLiteral("MED"));
                 auto& w = lab::frmCommunication::instance();
                 w.Form_Load();
                 look(window);
                 w.cmdAdd->click();
             },
             "grdNewInput"},
            // A ward request with a small total, then an Emergency Room request with a larger one, in
            // the same window, each opened as its pending list opens it: the properties, then the
            // window shown.
            {"frmCommunication", [] { return openCommunication("2612012", "8204", "I", "LORNA VILLANUEVA, RN", "OB"); },
             [](QWidget*, auto&) {}, "grdInput"},
            {"frmCommunication", [] { return openCommunication("2612040B", "8205", "O", "RAFAEL SY, RN", "ER"); },
             [](QWidget*, auto& look) {
                 // Under X the checks queued as the window shows run before its layout has taken in the
                 // texts just loaded (the larger total among them).
                 QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
                 look(&lab::frmCommunication::instance());
                 lab::frmCommunication::instance().cmdAdd->click();
             },
             "grdNewInput"},
            {"frmPatientResultInquiry",
             [] {
                 auto& w = lab::frmPatientResultInquiry::instance();
                 w.setExamMode(true);  // the result editing list
                 return static_cast<QWidget*>(&w);
             },
             [](QWidget*, auto&) {
                 auto& w = lab::frmPatientResultInquiry::instance();
                 w.optPatientType[1]->setChecked(true);
                 w.txtSearchCategory_GotFocus(lab::frmPatientResultInquiry::HospitalNumber);
                 w.txtSearchCategory[lab::frmPatientResultInquiry::HospitalNumber]->setText("0010010");
                 w.SearchPatients();
                 const auto found = w.lvwLookUp->findItems("2612033B", Qt::MatchExactly, 0);
                 if (found.isEmpty()) return;
                 w.lvwLookUp->setCurrentItem(found[0]);
                 w.lvwLookUp_DblClick();  // the editing list is looked at as it comes up
             },
             "lvwLookUp"},
            {"frmRandomEntry",
             [] {
                 auto& w = lab::frmRandomEntry::instance();
                 w.setSectionID("HEMA");
                 w.setMode(0);
                 w.setSectionHeading("HEMATOLOGY    ");
                 return static_cast<QWidget*>(&w);
             },
             [](QWidget*, auto&) {
                 auto& w = lab::frmRandomEntry::instance();
                 w.txtLastName->setText("DE LE");
                 w.cmdSearch_Click();
             },
             "grdEntries"},
            {"lab::frmCytology",
             [] {
                 auto& w = lab::frmCytology::instance();
                 w.setEditMode(true);
                 return static_cast<QWidget*>(&w);
             },
             [](QWidget*, auto& look) {
                 auto& w = lab::frmCytology::instance();
                 // The renal form of an admission: the picker of its requests is looked at as it comes up.
                 w.cboFormType->setCurrentIndex(2);
                 w.cboPatientType->setCurrentIndex(2);
                 w.txtIdNum->setText("2612009");
                 w.txtIdNum_Enter();
                 w.txtControlNum_Enter();
                 look(&w);
                 w.cboFormType->setCurrentIndex(1);
             },
             "txtName"},
            {"lab::frmAssessmentPackage", [] { return static_cast<QWidget*>(&lab::frmAssessmentPackage::instance()); },
             [](QWidget*, auto&) {
                 auto& w = lab::frmAssessmentPackage::instance();
                 w.txtLName->setText("MORALES, JUAN PEREZ ");
                 w.txtHospNum->setText(" W1001");
                 w.txtIdNumber->setText("TW1001C ");
                 w.txtRoomClassId->setText("A");
                 w.txtDoctorID->setText(" 8206");
                 w.txtDoctor->setText("DR. LOURDES GUEVARA ");
                 w.txtPackageCode->setText("9001");
                 w.EnableEntry();
                 w.ExpandPackage();
             },
             "grdInput"},
            // The request form of a visit with a patient, as its search hands it over, on the tab of
            // the visit's charge slips with its date and time.
            {"lab::frmRequestForm",
             [] {
                 auto& w = lab::frmRequestForm::instance();
                 w.setIdnumber("2612031B");
                 w.setCSNumber("C2101L");
                 w.txtAdmNum->setText("2612031B");
                 w.txtHospNum->setText("0010007");
                 w.txtPatientName->setText("DE LEON, RICARDO MANALO");
                 w.setBirthDate(QDate(1980, 5, 17));
                 return static_cast<QWidget*>(&w);
             },
             [](QWidget*, auto& look) {
                 auto& w = lab::frmRequestForm::instance();
                 look(&w);
                 w.tabMain->setCurrentIndex(0);
             },
             "grdExams"},
            {"frmRequestNumEntry", nullptr,
             [this](QWidget*, auto&) {
                 // The wrong-result deletion of a patient with a long name.
                 const QString request = conn->queryNative(
                     "SELECT lb.RequestNum FROM Laboratory.tbLabLogBook lb JOIN Laboratory.tbLabMaster lm "
                     "ON lm.LabMasterID = lb.LabMasterID JOIN Patient_Data.tbMaster m ON m.HospNum = lm.HospNum "
                     "WHERE lb.Result IS NOT NULL AND lm.Cancelled = 0 "
                     "ORDER BY length(m.LastName || m.FirstName || m.MiddleName) DESC LIMIT 1").text(0);
                 auto& w = lab::frmRequestNumEntry::instance();
                 w.txtRequestNum->setText(request);
                 w.txtRequestNum_Enter();
             },
             "txtPatientname"},
            {"frmRequestStatus", nullptr,
             [this](QWidget*, auto&) {
                 auto& w = lab::frmRequestStatus::instance();
                 const QDate today = conn->now().date();
                 w.dtStartDate->setDate(today.addDays(-1));
                 w.DTEndDate->setDate(today);
                 w.LoadRequestStatus();
                 w.grdRequest->setCurrentCell(0, 1);
                 w.grdRequest_MouseDown(false);
                 w.grdRequest_Click();
             },
             "grdRequest"},
            // A day of the log longer than the list shows, its newest line long: the list's scroll bar
            // comes with its rows and takes its width from the columns.
            {"frmUserLogs", nullptr,
             [this](QWidget*, auto&) {
                 const QDateTime now = conn->now();
                 QVector<QVariantList> rows;
                 for (int i = 0; i < 60; ++i)
                     rows.push_back({now.addSecs(-600 + i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), QStringLiteral("MT01"),
                                     QStringLiteral("LB"), QStringLiteral("PRINTED CHARGESLIP C%1L").arg(5900 + i),
                                     QStringLiteral("LAB-RECEPTION-02")});
                 rows.push_back({now.addSecs(-1).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), QStringLiteral("ADMIN"),
                                 QStringLiteral("LB"),
                                 QStringLiteral("EXPORTED REPORT ItemsExamsList.RPT TO /home/reception/Documents/price lists/2026/mine.pdf"),
                                 QStringLiteral("LAB-RECEPTION-02")});
                 support::insertRows(conn, QStringLiteral("Build_File.tbBuild_LogUserUpdate"),
                                     {"TransDate", "UserId", "Department", "Remarks", "HostName"}, rows);
                 lab::frmUserLogs::instance().cmdSearch_Click();
             },
             "lvwLogs"},
            {"frmCancellation", nullptr,
             [](QWidget* window, auto& look) {
                 auto& p = *lab::corrections::frmCancellation::instance().panel;
                 p.txtCSNum->setText("C5905L");
                 p.SearchAndLoad();
                 p.ToggleRow(rowOfCode(p, "3001"));  // a 2-unit line
                 look(window);
                 window->hide();
                 window->show();  // opened again
             },
             "grdRequests"},
            {"frmCashCancellationRequest", nullptr,
             [](QWidget* window, auto& look) {
                 auto& p = *lab::frmCashCancellationRequest::instance().panel;
                 p.txtCSNum->setText("LB690");
                 p.SearchAndLoad();
                 p.ToggleRow(rowOfCode(p, "3001"));
                 look(window);
                 window->hide();
                 window->show();
             },
             "grdRequests"},
        };
    }
};

// Each window in the state a user works it in: a patient loaded, exams added, lines tagged.
TEST_F(WholeWindowsWithRows, EveryWindowShowsItsDemoRowsWhole) {
    wholewindows::Inspector inspector;
    const auto look = [&](QWidget* w) { inspector.inspect(w); };
    platform.dialogs().onAnyOtherModal(look);
    QStringList notReached, notLoaded;
    for (const Preparation& prep : preparations()) {
        QWidget* window = prep.open ? prep.open() : shell::windowInstance(prep.window);
        ASSERT_NE(window, nullptr) << prep.window.toStdString();
        bool reached = false;
        platform.dialogs().onModal(QString::fromLatin1(window->metaObject()->className()), [&](QWidget* w) {
            reached = true;
            platform::runInSession([&] { prep.load(w, look); });
            inspector.inspect(w);
            // The road still leads where it did: what it loads is on the screen.
            QWidget* filled = w->findChild<QWidget*>(prep.filled);
            auto* list = qobject_cast<QAbstractItemView*>(filled);
            auto* box = qobject_cast<QLineEdit*>(filled);
            if (!(list && list->isVisible() && list->model()->rowCount() > 0) && !(box && box->isVisible() && !box->text().isEmpty()))
                notLoaded << prep.window + QLatin1Char('.') + prep.filled;
            // Opened again after that work, the window is whole on the screen as well.
            w->hide();
            w->show();
            inspector.inspect(w);
        });
        platform::runInSession([&] { platform::showModal(window); });
        platform.dialogs().clearModalHandler(QString::fromLatin1(window->metaObject()->className()));
        if (!reached) notReached << prep.window;
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }
    EXPECT_TRUE(notReached.isEmpty()) << notReached.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(notLoaded.isEmpty()) << notLoaded.join(QLatin1Char(' ')).toStdString();
    for (const char* opened : {"lab::frmReceivableSearch", "lab::frmEditResult", "lab::frmSearchRequests"})
        EXPECT_EQ(platform.dialogs().modalCount(QString::fromLatin1(opened)), 1) << opened;
    EXPECT_TRUE(inspector.faults().isEmpty()) << inspector.faults().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
