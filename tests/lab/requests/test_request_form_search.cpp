// The request form search: its messages, and the hand-over of the found slip to the request form.
#include "lab/requests/frmRequestForm.h"
#include "lab/requests/frmSearchRequestForm.h"
#include "tests/lab/requests/entry_fixture.h"

#include <QLineEdit>
#include <QTableWidget>

namespace requeststest {
namespace {

using lab::frmRequestForm;
using lab::frmSearchRequestForm;

class RequestFormSearchTest : public EntryTest {
protected:
    frmSearchRequestForm& w() { return frmSearchRequestForm::instance(); }
    void search(const QString& slipOrName, const QString& orNumber) {
        w().txtCSNum->setText(slipOrName);
        w().txtORNum->setText(orNumber);
        w().cmdSearch_Click();
    }
};

TEST_F(RequestFormSearchTest, NothingToSearchOrNothingFoundIsSaidAndOpensNoForm) {
    const struct {
        const char *slip, *orNumber, *message, *title;
    } cases[] = {{"  ", "", "You should fill-in one of the search categories first.", "Message"},
                 {"C9999L", "", "Request Form not found!", "No Request Form"},
                 {"", "OR-000", "Request Form not found!", "No Request Form"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slip);
        search(c.slip, c.orNumber);
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, c.message);
        EXPECT_EQ(platform.dialogs().lastMessage().title, c.title);
    }
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmRequestForm")), 0);
}

TEST_F(RequestFormSearchTest, AFoundSlipOpensItsRequestFormEvenWithoutABirthDate) {
    conn->execNative("UPDATE Patient_Data.tbMaster SET BirthDate = NULL WHERE HospNum = '0010007'");
    QStringList seen;
    platform.dialogs().onModal(QStringLiteral("lab::frmRequestForm"), [&](QWidget*) {
        frmRequestForm& f = frmRequestForm::instance();
        seen << f.txtAdmNum->text() << f.txtCSNum->text() << f.txtHospNum->text() << f.txtPatientName->text()
             << QString::number(f.grdRequests->rowCount());
    });
    search("C2101L", "");
    EXPECT_EQ(seen, (QStringList{"2612031B", "C2101L", "0010007", "AGUILAR, FERNANDO DIZON", "2"}));
}

}  // namespace
}  // namespace requeststest
