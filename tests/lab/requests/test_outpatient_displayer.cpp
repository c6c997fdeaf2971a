// The out-patient entry window as the displayer's host: a walk-in chosen in the displayer lands in
// the window's ID box and patient labels, the ID box locked and the doctor box opened.
#include "lab/patients/frmDisplayOutPatient.h"
#include "lab/requests/OutpatientDisplayerHost.h"
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "lab/shared/formhelpers.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace requeststest {
namespace {

using lab::frmOutpatientRequestEntry;

class OutpatientDisplayerTest : public EntryTest {};

TEST_F(OutpatientDisplayerTest, AWalkInChosenInTheDisplayerFillsTheEntryWindow) {
    support::insertRows(conn, "Patient_Data.tbCashPatient", {"HospNum", "LastName", "FirstName", "MiddleName", "Sex"},
                        {{"W9901", "ZUNIGA", "MARIA", "REYES", "F"}});
    // Registering the host makes the entry window the receiver of the displayer's pick. The last
    // line resets it so that later tests start without a host.
    lab::requests::registerOutpatientDisplayerHost();
    frmOutpatientRequestEntry& w = frmOutpatientRequestEntry::instance();
    // This handler runs when the displayer opens modally. It expects the one cash-patient row
    // inserted above, then double-clicks it, which counts as choosing it.
    platform.dialogs().onModal(QStringLiteral("lab::frmDisplayOutPatient"), [](QWidget* window) {
        auto* d = qobject_cast<lab::frmDisplayOutPatient*>(window);
        ASSERT_EQ(d->grdDispWindow->rowCount(), 1);
        d->grdDispWindow_DblClick();
    });
    platform.dialogs().onModal(QStringLiteral("lab::frmOutpatientRequestEntry"), [](QWidget*) {
        // Inside the modal entry window, the cash-basis list is set up with its headings and
        // column widths. It is then opened in mode 3, searching for the inserted surname.
        modGlobal::SetUpDisplayerWindow(0, 0, 3, 2, 0, 1, QStringLiteral("  FullName       |  HospNum  |  IDNum  "),
                                        QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"),
                                        QStringLiteral("3500,1000,1000,1000"), QStringLiteral("600,,,"),
                                        QStringLiteral("Cash Basis List"));
        lab::frmDisplayOutPatient& d = lab::frmDisplayOutPatient::instance();
        d.setMode(3);
        d.txtSearchStr->setText(QStringLiteral("ZUNIGA"));
        d.Show();
    });
    platform::showModal(&w);
    // The chosen walk-in's number fills both the ID box and label 4. Label 3 joins the surname and
    // first name with a comma, and label 1 takes the sex.
    EXPECT_EQ(w.txtRequestEntry[0]->text(), "W9901");
    EXPECT_EQ(w.lblRequestEntry[1]->text(), "F");
    EXPECT_EQ(w.lblRequestEntry[3]->text(), "ZUNIGA, MARIA");
    EXPECT_EQ(w.lblRequestEntry[4]->text(), "W9901");
    // After the pick, the ID box is locked and the doctor box is opened for the next step.
    EXPECT_FALSE(w.txtRequestEntry[0]->isEnabled());
    EXPECT_TRUE(w.txtDoctorName->isEnabled());
    lab::setDisplayerHost(lab::DisplayerTarget::OutpatientEntry, {});
}

}  // namespace
}  // namespace requeststest
