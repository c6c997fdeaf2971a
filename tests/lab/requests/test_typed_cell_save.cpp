// An exam code being typed into the in-patient entry's grid when Save/Next is pressed: the grid keeps
// it before the save acts, whether Save/Next is clicked or pressed by its access key (which leaves
// the keyboard in the cell), so that the save sees the row as the user sees it and never posts the
// slip without it.
#include "lab/requests/frmInpatientRequestEntry.h"
#include "tests/lab/charging/entry_fixture.h"
#include "tests/support/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace requeststest {
namespace {

using lab::frmInpatientRequestEntry;

TEST_F(EntryTest, AnExamCodeBeingTypedIsKeptBeforeSaveActsHoweverItIsPressed) {
    frmInpatientRequestEntry& w = frmInpatientRequestEntry::instance();
    const struct {
        const char* name;
        std::function<void()> press;
    } cases[] = {
        {"Alt+N", [&] { support::pressKey(&w, Qt::Key_N, Qt::AltModifier); }},
        {"a click", [&] { support::clickOnScreen(w.cmdSaveNext); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.dialogs().clearMessages();
        const int master = support::rowCount(conn, "Laboratory.tbLabMaster");
        const int billed = support::rowCount(conn, "Billing.tbBillDailyBill");
        QString typedRow;
        platform.dialogs().onModal(QStringLiteral("lab::frmInpatientRequestEntry"), [&](QWidget*) {
            QApplication::setActiveWindow(&w);
            w.txtRequestEntry[0]->setText(QStringLiteral("2612015"));
            w.txtRequestEntry_Enter(0);
            platform::EntryGrid& g = *w.grdInput;
            g.setRow(g.Rows() - 1);
            g.setCol(1);
            g.setCellText(g.Rows() - 1, 1, QStringLiteral("1001"));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(g.widget(), &enter);
            ASSERT_EQ(g.Get_CellText(1, 2), "COMPLETE BLOOD COUNT (CBC)");
            // The next code typed key by key into the entry row, and the save pressed at once.
            g.setRow(g.Rows() - 1);
            g.setCol(1);
            g.SetFocus();
            support::typeKeys(&w, QStringLiteral("2003"));
            c.press();
            typedRow = g.Get_CellText(2, 1);
            platform.dialogs().answer(platform::MsgResult::Yes);
            w.cmdExit_Click();
        });
        platform::showModal(&w);
        QApplication::setActiveWindow(nullptr);
        // The row typed stands in the grid, and the save says what it lacks instead of posting the
        // slip without it.
        EXPECT_EQ(typedRow, "2003");
        ASSERT_FALSE(platform.dialogs().messages().empty());
        EXPECT_EQ(platform.dialogs().messages().front().prompt, "Please fill-in valid Exam Codes.");
        EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster"), master);
        EXPECT_EQ(support::rowCount(conn, "Billing.tbBillDailyBill"), billed);
    }
}

}  // namespace
}  // namespace requeststest
