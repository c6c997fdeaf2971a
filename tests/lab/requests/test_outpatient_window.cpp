// The out-patient entry window driven as the out-patient desk drives it: a visit, the requesting
// doctor, exam codes typed into the grid, Save/Print and the charge slip shown with its parameters.
#include "lab/patients/frmRegisteredOPD.h"
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "lab/shared/frmReportViewer.h"
#include "tests/lab/requests/entry_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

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
    EXPECT_FALSE(platform.dialogs().shown("Invalid Doctor!")) << platform.dialogs().prompts().join('\n').toStdString();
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
        doctor("D201");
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
        doctor("D201");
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

}  // namespace
}  // namespace requeststest
