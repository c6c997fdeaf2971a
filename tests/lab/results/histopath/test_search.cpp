// The request search and its picker: a visit's forms of one type listed (found, none, failing), the
// prefix find of the search box in either case, and what a choice or a close leaves behind.
#include "lab/results/histopath/clsSearchRequests.h"
#include "lab/results/histopath/frmSearchRequests.h"
#include "tests/lab/results/histopath/histopath_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace histopathtest {
namespace {

using lab::frmSearchRequests;
using lab::gobjSearchRequests;
using lab::gstrHistopathRequestNum;

TEST_F(HistopathTest, SearchListsTheVisitsFormsOfOneType) {
    struct Case {
        const char* type;
        const char* visit;
        QStringList numbers;  // empty: nothing found
    } cases[] = {
        {"0", "2612004", {"CY-000002"}},
        {"1", "2612004", {"SP-000001"}},
        {"2", "2612004", {}},
        {"2", "2612009", {"RB-000001"}},
        {"0", "W1002", {"CY-000001"}},
        {"0", "W1002 ", {}},  // the visit is sent as it is
        {"1", "W1002", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.visit);
        gobjSearchRequests().setFormType(QString::fromLatin1(c.type));
        platform::Recordset list;
        EXPECT_EQ(gobjSearchRequests().Get_Requests(list, QString::fromLatin1(c.visit)), !c.numbers.isEmpty());
        QStringList numbers;
        for (; !list.eof(); list.moveNext()) numbers << list.text(0);
        EXPECT_EQ(numbers, c.numbers);
        if (!c.numbers.isEmpty()) {
            EXPECT_GE(list.fieldCount(), 4);
        }
    }
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

TEST_F(HistopathTest, AFailingSearchSaysSoAndFindsNothing) {
    gobjSearchRequests().setFormType(QStringLiteral("0"));
    platform::Recordset list({QStringLiteral("Old")}, {{QStringLiteral("row")}});
    conn->failCommand(1, QStringLiteral("Timeout expired"));
    EXPECT_FALSE(gobjSearchRequests().Get_Requests(list, QStringLiteral("W1002")));
    EXPECT_EQ(list.recordCount(), 0);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Error: Timeout expired");
}

class PickerTest : public HistopathTest {
protected:
    // Four cytology forms of one visit, so that the prefix find has rows to choose among.
    void SetUp() override {
        HistopathTest::SetUp();
        for (const char* number : {"CY-000101", "CY-000110", "CY-000111", "XB-000001"})
            support::insertRow(conn, "Laboratory.tbLabCytologyRequest",
                               {{"CytologyNum", number}, {"IdNum", "2612031B"}, {"HospNum", "0010007"},
                                {"Specimen", "Sputum"}, {"RequestDate", "2026-12-01 08:00:00"}});
    }
    // Shows a picker for the visit and runs `drive` while it is open.
    void showPicker(const QString& type, const QString& visit, std::function<void(frmSearchRequests&)> drive) {
        platform.dialogs().onModal(QStringLiteral("lab::frmSearchRequests"),
                                   [drive](QWidget* w) { drive(static_cast<frmSearchRequests&>(*w)); });
        frmSearchRequests picker;
        picker.setFormType(type);
        picker.setIdNum(visit);
        platform::showModal(&picker);
    }
    // The selected cells of a row that the list shows (the hidden columns have none to show).
    static QList<int> selectedColumns(const frmSearchRequests& p, int row) {
        QList<int> columns;
        for (const QTableWidgetItem* item : p.grdTable->selectedItems())
            if (item->row() == row) columns << item->column();
        std::sort(columns.begin(), columns.end());
        return columns;
    }
};

TEST_F(PickerTest, ListsTheNumberAndTheFormAndHidesTheVisitColumns) {
    showPicker("0", "2612031B", [&](frmSearchRequests& p) {
        EXPECT_EQ(p.windowTitle(), "Histopath Request");
        ASSERT_EQ(p.grdTable->rowCount(), 4);
        ASSERT_GE(p.grdTable->columnCount(), 4);
        EXPECT_EQ(p.grdTable->item(0, 0)->text(), "CY-000101");
        EXPECT_EQ(p.grdTable->item(0, 1)->text(), "12/01/2026  Sputum");
        EXPECT_FALSE(p.grdTable->isColumnHidden(0));
        EXPECT_FALSE(p.grdTable->isColumnHidden(1));
        EXPECT_TRUE(p.grdTable->isColumnHidden(2));
        EXPECT_TRUE(p.grdTable->isColumnHidden(3));
        EXPECT_GT(p.grdTable->columnWidth(1), p.grdTable->columnWidth(0));
    });
}

TEST_F(PickerTest, TypedTextFindsTheFirstNumberThatBeginsWithItInEitherCase) {
    struct Case {
        const char* typed;  // as the user types it
        int row;            // the current row afterwards
    } cases[] = {
        {"cy-00011", 1}, {"CY-000111", 2}, {"x", 3}, {"ZZ", 3} /* no match: stays */, {"", 0}, {"cy-0001", 0},
    };
    showPicker("0", "2612031B", [&](frmSearchRequests& p) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            // Typed over the whole text, as after the box took the focus; the box shows capitals.
            if (*c.typed == 0) p.txtSearch->clear();
            p.txtSearch->selectAll();
            for (const QChar ch : QString::fromLatin1(c.typed)) {
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(p.txtSearch, &key);
            }
            EXPECT_EQ(p.txtSearch->text(), QString::fromLatin1(c.typed).toUpper());
            EXPECT_EQ(p.grdTable->currentRow(), c.row);
            EXPECT_EQ(selectedColumns(p, c.row), (QList<int>{0, 1})) << "the whole row as shown";
        }
    });
}

TEST_F(PickerTest, WithOneRowTheSelectionStaysOnTheFoundCell) {
    showPicker("0", "W1002", [&](frmSearchRequests& p) {
        ASSERT_EQ(p.grdTable->rowCount(), 1);
        p.txtSearch->setText(QStringLiteral("CY"));
        EXPECT_EQ(p.grdTable->currentRow(), 0);
        EXPECT_EQ(selectedColumns(p, 0), QList<int>{0});
    });
}

TEST_F(PickerTest, SelectHandsTheNumberBackAndCloseLeavesTheEarlierOne) {
    showPicker("0", "2612031B", [&](frmSearchRequests& p) {
        p.txtSearch->setText(QStringLiteral("CY-00011"));
        p.cmdSelect->click();
        EXPECT_FALSE(p.isVisible());
    });
    EXPECT_EQ(gstrHistopathRequestNum(), "CY-000110");
    showPicker("0", "W1002", [&](frmSearchRequests& p) { p.cmdClose->click(); });
    EXPECT_EQ(gstrHistopathRequestNum(), "CY-000110");
    // Enter in the list chooses, as a double-click does.
    showPicker("0", "2612031B", [&](frmSearchRequests& p) {
        p.grdTable->setCurrentCell(3, 0);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(p.grdTable, &enter);
    });
    EXPECT_EQ(gstrHistopathRequestNum(), "XB-000001");
}

}  // namespace
}  // namespace histopathtest
