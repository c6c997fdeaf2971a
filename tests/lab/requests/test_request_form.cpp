// The request form: the charge slip's rows staged for the user in one transaction and printed with
// the form's parameters; a failure anywhere stages nothing.
#include "lab/requests/frmRequestForm.h"
#include "lab/shared/frmReportViewer.h"
#include "tests/lab/requests/entry_fixture.h"

#include <QLineEdit>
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
    int staged() { return support::rowCount(conn, "Laboratory.tbLabRequestForm", "EmployeeID = 'RC01'"); }
};

TEST_F(RequestFormTest, PrintStagesTheSlipsRowsForTheUserAndOpensTheFormWithItsParameters) {
    QVariantList params;
    QStringList printed;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        auto& viewer = static_cast<lab::frmReportViewer&>(*v);
        EXPECT_EQ(viewer.windowTitle(), "LABORATORY REQUEST FORM");
        auto report = viewer.crViewer1->report();
        for (int i = 0; i < report->parameterCount(); ++i) params << report->parameter(i);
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

TEST_F(RequestFormTest, AFailureAtAnyCommandOfTheStagingStagesNothing) {
    // The clean-up, the transaction's begin, the two rows and the commit.
    for (int failing = 1; failing <= 5; ++failing) {
        SCOPED_TRACE(failing);
        SetUp();
        open([&] {
            conn->failCommand(failing);
            w().cmdPrint_Click();
        });
        EXPECT_EQ(staged(), 0);
        EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabRequestFormPrinted", "ChargeSlip = 'C2101L'"), 0);
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
        TearDown();
    }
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

TEST(RequestFormPatientType, FirstRuleThatHolds) {
    const struct {
        const char *id, *text;
    } cases[] = {{"T12345", "IN-PATIENT"},       {"T12345C", "REGULAR-PATIENT CASH BASIS"},
                 {"T0123B", "CASH BASIS"},        {"t0123c", "REGULAR-PATIENT"},
                 {" T0123C ", "CASH BASIS"},      {"2612031B", "REGULAR-PATIENT"}};
    for (const auto& c : cases) EXPECT_EQ(frmRequestForm::PatientTypeText(c.id), c.text) << c.id;
}

}  // namespace
}  // namespace requeststest
