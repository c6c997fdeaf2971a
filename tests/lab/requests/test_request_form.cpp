// The request form: the charge slip's rows staged for the user in one transaction and printed with
// the form's parameters; a failure anywhere stages nothing.
#include "lab/requests/frmRequestForm.h"
#include "lab/shared/datebox.h"
#include "platform/database.h"
#include "tests/lab/charging/entry_fixture.h"
#include "tests/support/keyboard.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

namespace requeststest {
namespace {

using lab::frmRequestForm;
using platform::MsgResult;

class RequestFormTest : public EntryTest {
protected:
    frmRequestForm& w() { return frmRequestForm::instance(); }
    void open(std::function<void()> drive) {
        w().setIdnumber("2612031B");
        w().setCSNumber("C2101L");
        w().txtAdmNum->setText("2612031B");
        w().txtHospNum->setText("0010007");
        w().txtPatientName->setText("DE LEON, RICARDO MANALO");
        w().setBirthDate(QDate(1980, 5, 17));
        platform.dialogs().onModal(QStringLiteral("lab::frmRequestForm"), [drive](QWidget*) { drive(); });
        platform::showModal(&w());
    }
    // The rows the user has staged on a workstation (this one by default).
    int staged(const QString& workstation = {}) {
        return support::rowCount(conn, "Laboratory.tbLabRequestForm", "EmployeeID = 'RC01' AND Workstation = ?1",
                                 {workstation.isEmpty() ? conn->hostName() : workstation});
    }
    // The same user on a second workstation over the same databases, staging the rows of another
    // slip of the demo patient as the request form does: the clean-up, then one transaction.
    std::shared_ptr<localdb::LocalConnection> otherWorkstation() {
        std::shared_ptr<localdb::LocalConnection> other(static_cast<localdb::LocalConnection*>(conn->openAnother().release()));
        other->setHostName(QStringLiteral("LAB-WS2"));
        return other;
    }
    static void stageOn(localdb::LocalConnection& c, const QString& slip, const QStringList& items) {
        c.call(QStringLiteral("Lab_CleanUp_tbLabRequestForm"), {QStringLiteral("RC01")});
        platform::Transaction tx(c);
        for (const QString& item : items)
            c.call(QStringLiteral("Lab_SaveRequestForm"), {"LB", item, "01", "RC01", "2026-12-07 09:00:00", "8206", "ROUTINE",
                                                           "HEMA", "RC01", "", "", "", slip});
        tx.commit();
    }
    // The exam codes a rendering of the request form lists, for the user on `c`'s workstation.
    static QStringList formItems(const std::shared_ptr<localdb::LocalConnection>& c) {
        reporting::DefinitionEngine engine(c, modGlobal::ReportsFolder());
        auto report = engine.open(QStringLiteral("LabRequestForm.rpt"));
        for (int i = 0; i < report->parameterCount(); ++i) report->setParameter(i, i == 19 ? QVariant("RC01") : QVariant());
        QStringList items;
        for (int p = 1; p <= report->pageCount(); ++p)
            for (const auto& row : report->renderedPage(p).rows)
                if (row.kind == platform::RenderedRow::Kind::Detail) items << row.cells.value(0);
        return items;
    }
};

TEST_F(RequestFormTest, PrintStagesTheSlipsRowsForTheUserAndOpensTheFormWithItsParameters) {
    QVariantList params;
    QStringList printed;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        EXPECT_EQ(v->windowTitle(), "LABORATORY REQUEST FORM");
        auto report = reportOf(v);
        params = parametersOf(*report);
        for (int p = 1; p <= report->pageCount(); ++p)
            for (const auto& row : report->renderedPage(p).rows) printed << row.text + row.cells.join(u'|');
    });
    open([&] {
        EXPECT_EQ(w().grdRequests->rowCount(), 2);
        EXPECT_EQ(w().txtCSNum->text(), "C2101L");
        w().cmdPrint_Click();
        EXPECT_EQ(w().cmdPrint->text(), "Re-Print Request Form") << "the form is printed once now";
    });
    ASSERT_EQ(params.size(), 22);
    EXPECT_EQ(params[2], "0010007");
    EXPECT_EQ(params[3], "2612031B");
    EXPECT_EQ(params[10], "ROUTINE");
    EXPECT_EQ(params[11], "Non-Transplant");
    EXPECT_EQ(params[12], "None");
    EXPECT_EQ(params[14], "REGULAR-PATIENT");
    EXPECT_EQ(params[15].toDate(), QDate(1980, 5, 17));
    EXPECT_EQ(params[16], "Annual physical examination");
    EXPECT_EQ(params[19], "RC01");
    EXPECT_EQ(params[21], "C2101L");
    EXPECT_EQ(staged(), 2);
    const QString all = printed.join('\n');
    EXPECT_TRUE(all.contains("COMPLETE BLOOD COUNT")) << all.toStdString();
    EXPECT_TRUE(all.contains("URINALYSIS"));
    const auto audit = support::loggedCalls(conn, "BUILD_FILE..spBuild_LogUserUpdate");
    ASSERT_FALSE(audit.isEmpty());
    EXPECT_EQ(audit.last().params.value(2).toString(), "&Print Request Form C2101L-RC01");
}

// The print-out labels each value by what it holds: an in-patient's form without an O.R. number
// shows the patient type under its own label, not as the O.R. number, and the last row's section
// under "Section".
TEST_F(RequestFormTest, ThePrintOutLabelsEachValueByWhatItHolds) {
    QStringList header;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        auto report = reportOf(v);
        for (const auto& row : report->renderedPage(1).rows)
            if (row.kind == platform::RenderedRow::Kind::HeaderLine) header << row.text;
    });
    open([&] {
        w().txtAdmNum->setText("2612015");
        w().txtRefNum->clear();
        w().txtRoomNum->setText("MED101");
        w().txtRoomClass->setText("WARD");
        w().cmdPrint_Click();
    });
    const QString all = header.join('\n');
    for (const char* line : {"Reference No.: C2101L   Section: CMIC", "O.R. No.: \n", "Patient Type: IN-PATIENT",
                             "Room: MED101   Classification: WARD", "Transplant: Non-Transplant   Dialysis: None",
                             "Request Type: ROUTINE"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(line))) << line << "\n" << all.toStdString();
}

TEST_F(RequestFormTest, AFailureAtAnyCommandOfTheStagingStagesNothing) {
    // The clean-up, the transaction's begin, the two rows and the commit; the user's form staged on
    // another workstation stays whole whatever fails here.
    for (int failing = 1; failing <= 5; ++failing) {
        SCOPED_TRACE(failing);
        SetUp();
        stageOn(*otherWorkstation(), "C2102L", {"1001", "2001"});
        open([&] {
            conn->failCommand(failing);
            w().cmdPrint_Click();
        });
        EXPECT_EQ(staged(), 0);
        EXPECT_EQ(staged("LAB-WS2"), 2);
        EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabRequestFormPrinted", "ChargeSlip = 'C2101L'"), 0);
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
        TearDown();
    }
}

// One user prints on two workstations at once: each workstation's clean-up leaves the other's rows,
// and each form lists only the rows staged on its own workstation.
TEST_F(RequestFormTest, OneUserOnTwoWorkstationsPrintsTwoFormsWithoutMixingRows) {
    auto other = otherWorkstation();
    stageOn(*other, "C2102L", {"2001"});
    QStringList printed;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        auto report = reportOf(v);
        for (int p = 1; p <= report->pageCount(); ++p)
            for (const auto& row : report->renderedPage(p).rows)
                if (row.kind == platform::RenderedRow::Kind::Detail) printed << row.cells.value(0);
        // The second workstation prints again while this one's form is on the screen.
        stageOn(*other, "C2103L", {"2001", "3001"});
    });
    open([&] { w().cmdPrint_Click(); });
    EXPECT_EQ(printed, (QStringList{"1001", "3001"}));
    EXPECT_EQ(formItems(conn), (QStringList{"1001", "3001"}));
    EXPECT_EQ(formItems(other), (QStringList{"2001", "3001"}));
    EXPECT_EQ(staged(), 2);
    EXPECT_EQ(staged("LAB-WS2"), 2);
}

// The request rows are read again whenever the user comes back to the form from another window of
// the program; a message box or another program in between reads nothing.
TEST_F(RequestFormTest, ComingBackFromAnotherWindowReadsTheSlipsRowsAgain) {
    conn->execNative("INSERT INTO Laboratory.tbLabMaster (HospNum, IDNum, ItemID, UserID, RefNum, RequestDate) "
                     "VALUES ('0010007', '2612031B', '2001', 'RC01', 'C2102L', datetime('now'))");
    QMessageBox box;
    QDialog other;
    struct Case {
        const char* away;
        QWidget* window;
        const char *slip, *firstItem;
    };
    open([&] {
        QApplication::setActiveWindow(&w());
        QApplication::processEvents();
        ASSERT_EQ(w().grdRequests->rowCount(), 2);
        // The user looks at the other slip; meanwhile the first exam of the slip the form was opened
        // with gets its result, so the form no longer lists it.
        w().grdExams_DblClick(1);
        conn->execNative("UPDATE Laboratory.tbLabMaster SET ResultStatus = 'V' WHERE RefNum = 'C2101L' AND ItemID = '1001'");
        for (const Case& c : {Case{"a message box", &box, "C2102L", "2001"}, Case{"another program", nullptr, "C2102L", "2001"},
                              Case{"another window of the program", &other, "C2101L", "3001"}}) {
            SCOPED_TRACE(c.away);
            if (c.window) c.window->show();
            QApplication::setActiveWindow(c.window);
            QApplication::processEvents();
            if (c.window) c.window->hide();
            QApplication::setActiveWindow(&w());
            QApplication::processEvents();
            EXPECT_EQ(w().txtCSNum->text(), c.slip);
            ASSERT_EQ(w().grdRequests->rowCount(), 1);
            EXPECT_EQ(w().grdRequests->item(0, 2)->text(), c.firstItem);
        }
        EXPECT_TRUE(w().cmdPrint->isEnabled());
    });
}

TEST_F(RequestFormTest, ASlipWithoutRowsPickedInTheListKeepsNoRowsOfTheSlipBefore) {
    conn->execNative("INSERT INTO Laboratory.tbLabMaster (HospNum, IDNum, ItemID, UserID, RefNum, RequestDate, ResultStatus) "
                     "VALUES ('0010007', '2612031B', '1001', 'RC01', 'C2102L', datetime('now'), 'V')");
    open([&] {
        ASSERT_EQ(w().grdExams->rowCount(), 2);
        w().grdExams_DblClick(1);
        EXPECT_EQ(w().txtCSNum->text(), "C2102L");
        EXPECT_EQ(w().grdRequests->rowCount(), 0);
        w().StageRequestForm();
    });
    EXPECT_EQ(staged(), 0);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
}

// The tab of the visit's charge slips holds, beside the list, the frame "&Date/Time" with a date and
// a time picker showing the day and the time of the opening: Alt+L brings the tab forward and Alt+D
// puts the keyboard into the date.
TEST_F(RequestFormTest, TheChargeSlipTabShowsTheDateTimeFrameWithItsPickers) {
    open([&] {
        support::pressKey(&w(), Qt::Key_L, Qt::AltModifier);
        ASSERT_EQ(w().tabMain->currentIndex(), 0);
        QGroupBox* frame = nullptr;
        for (QGroupBox* g : w().tabMain->widget(0)->findChildren<QGroupBox*>())
            if (g->title() == "&Date/Time") frame = g;
        ASSERT_NE(frame, nullptr) << "no frame \"&Date/Time\" on the first tab";
        EXPECT_TRUE(frame->isVisible());
        const QList<lab::DateBox*> pickers = frame->findChildren<lab::DateBox*>();
        ASSERT_EQ(pickers.size(), 2);
        EXPECT_EQ(pickers[0]->text(), "12/07/2026");
        EXPECT_EQ(pickers[1]->text(), "09:30 AM");
        for (lab::DateBox* picker : pickers) {
            EXPECT_TRUE(picker->isVisible());
            EXPECT_TRUE(picker->isEnabled());
        }
        support::pressKey(&w(), Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), pickers[0]);
    });
}

TEST(RequestFormPatientType, FirstRuleThatHolds) {
    const struct {
        const char *id, *text;
    } cases[] = {{"T12345", "IN-PATIENT"},       {"T12345C", "REGULAR-PATIENT CASH BASIS"},
                 {"T0123B", "CASH BASIS"},        {"t0123c", "REGULAR-PATIENT"},
                 {" T0123C ", "CASH BASIS"},      {"2612031B", "REGULAR-PATIENT"}};
    for (const auto& c : cases) EXPECT_EQ(frmRequestForm::PatientTypeText(c.id), c.text) << c.id;
}

// Each opening starts from its own values: the birth date and diagnosis printed for one patient
// reach no other patient's form, here a walk-in cash patient's slip opened by a caller that sets no
// dates and whose visit has no diagnosis.
TEST_F(RequestFormTest, ANewOpeningPrintsNoneOfTheLastPatientsDatesOrDiagnosis) {
    QList<QVariantList> forms;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        forms << parametersOf(*reportOf(v));
    });
    open([&] { w().cmdPrint_Click(); });
    w().setIdnumber("TW1002C");
    w().setCSNumber("LB702");
    w().txtAdmNum->setText("TW1002C");
    w().txtRefNum->setText("OR-0045077");
    platform.dialogs().answer(MsgResult::Yes);  // its form was printed before
    platform.dialogs().onModal(QStringLiteral("lab::frmRequestForm"), [&](QWidget*) { w().cmdPrint_Click(); });
    platform::showModal(&w());
    ASSERT_EQ(forms.size(), 2);
    EXPECT_EQ(forms[0][15].toDate(), QDate(1980, 5, 17));
    EXPECT_EQ(forms[0][16], "Annual physical examination");
    EXPECT_FALSE(forms[1][15].toDate().isValid());
    EXPECT_TRUE(forms[1][16].toString().isEmpty());
    EXPECT_FALSE(forms[1][17].toDate().isValid());
    EXPECT_EQ(forms[1][9], "OR-0045077");
    EXPECT_EQ(forms[1][14], "REGULAR-PATIENT CASH BASIS");
    EXPECT_EQ(forms[1][21], "LB702");
    EXPECT_TRUE(platform.dialogs().shown("A duplicate copy of this request form has already been printed.\r\n"
                                         "Are you sure you would like to produce another copy?"));
}

// The charge-slip print that the form holds shows the slip it names under the out-patient caption.
TEST_F(RequestFormTest, ItsChargeSlipPrintShowsTheSlipOfTheForm) {
    QString caption;
    QVariantList params;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        caption = v->windowTitle();
        params = parametersOf(*reportOf(v));
    });
    open([&] {
        w().txtAdmNum->setText(" 2612031B ");
        w().PrintChargeSlip();
    });
    EXPECT_EQ(caption, "Outpatient Chargeslip");
    EXPECT_EQ(params, (QVariantList{"415 Rizal Avenue, Santa Lucia City", "Original Copy", "2612031B", "C2101L"}));
}

// Once printed, every later print in the same opening asks the duplicate question, also for another
// slip picked in the list whose form was never printed; No prints nothing and still reads the rows of
// the slip the form was opened with.
TEST_F(RequestFormTest, AfterAPrintEveryPrintAsksAndNoPrintsNothing) {
    conn->execNative("INSERT INTO Laboratory.tbLabMaster (HospNum, IDNum, ItemID, UserID, RefNum, RequestDate) "
                     "VALUES ('0010007', '2612031B', '2001', 'RC01', 'C2102L', datetime('now'))");
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [](QWidget*) {});
    platform.dialogs().answer({MsgResult::No, MsgResult::Yes});
    open([&] {
        w().cmdPrint_Click();
        ASSERT_EQ(w().cmdPrint->text(), "Re-Print Request Form");
        w().grdExams_DblClick(1);
        ASSERT_EQ(w().txtCSNum->text(), "C2102L");
        conn->clearCommandLog();
        w().cmdPrint_Click();  // No
        EXPECT_EQ(w().txtCSNum->text(), "C2101L") << "the activation read goes back to the slip it was opened with";
        EXPECT_TRUE(support::loggedCalls(conn, "Lab_SaveRequestForm").isEmpty());
        EXPECT_EQ(support::loggedCalls(conn, "Lab_Get_RequestFormInfo").size(), 1);
        w().cmdPrint_Click();  // Yes
    });
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 2);
    EXPECT_EQ(platform.dialogs().prompts().count("A duplicate copy of this request form has already been printed.\r\n"
                                                "Are you sure you would like to produce another copy?"),
              2);
}

}  // namespace
}  // namespace requeststest
