// The out-patient entry window driven as the out-patient desk drives it: a visit, the requesting
// doctor, exam codes typed into the grid, Save/Print and the charge slip shown with its parameters.
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "lab/shared/frmReportViewer.h"
#include "tests/lab/requests/entry_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
        auto& viewer = static_cast<lab::frmReportViewer&>(*v);
        caption = viewer.windowTitle();
        auto report = viewer.crViewer1->report();
        for (int i = 0; i < report->parameterCount(); ++i) params << report->parameter(i);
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

TEST_F(OutpatientWindowTest, DoctorStepTakesAFoundCodeWithItsBlankAndKeepsAnUnknownOne) {
    struct Case {
        QString typed, code, name;
    };
    platform.dialogs().answer({MsgResult::OK, MsgResult::OK, MsgResult::Yes});  // two old-account notices, the exit
    run([&] {
        for (const Case& c : {Case{"D201", "D201 ", "DR. ANTONIO DELA PAZ"}, Case{"X999", "X999", ""}}) {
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
    EXPECT_FALSE(platform.dialogs().shown("Invalid Doctor!"));
}

TEST_F(OutpatientWindowTest, ARefusedVisitLeavesTheDoctorStepClosed) {
    conn->execNative("UPDATE Patient_Data.tbOutPatient SET BillingDate = datetime('now', 'localtime', '-3 days') "
                     "WHERE IDNum = '2612028B'");
    platform.dialogs().answer(MsgResult::Yes);
    run([&] {
        visit("2612028B");
        EXPECT_TRUE(w().txtRequestEntry[0]->isEnabled());
        EXPECT_FALSE(w().txtDoctorID->isEnabled());
        EXPECT_FALSE(w().cmdSaveNext->isEnabled());
        EXPECT_TRUE(w().lblRequestEntry[3]->text().isEmpty());
        w().cmdExit_Click();
    });
    EXPECT_TRUE(platform.dialogs().shown("Are you sure you want to exit without saving?"));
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

}  // namespace
}  // namespace requeststest
