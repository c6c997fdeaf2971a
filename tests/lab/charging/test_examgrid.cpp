// The exam grid's own rules: the quantity rule, the row check before a save, the specimen choice of
// a row, an emptied Type and the total of every window's grid.
#include "lab/charging/ExamGrid.h"
#include "platform/vb.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QWidget>

namespace requeststest {
namespace {

using namespace lab::charging;

class ExamGridTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        grid = platform::createEntryGrid(&host);
        hooks.showSpecimens = [this](const QVector<QPair<QString, QString>>& items) { listed = items; };
        examGrid = std::make_unique<ExamGrid>(*grid, EntryRules::inpatient(), hooks);
        examGrid->Initialize_TableInput();
    }
    void row(int r, const QString& code, const QString& qty) {
        grid->setCellText(r, col::Code, code);
        grid->setCellText(r, col::Qty, qty);
    }

    QWidget host;
    platform::EntryGrid* grid = nullptr;
    EntryHooks hooks;
    std::unique_ptr<ExamGrid> examGrid;
    QVector<QPair<QString, QString>> listed;
};

TEST_F(ExamGridTest, TheQuantityRule) {
    struct Case {
        QString typed, kept, message;
    };
    const QVector<Case> cases = {
        {"3", "3", ""},
        {"5", "5", ""},
        {"abc", "1", ""},
        {"2.5", "1", "Invalid quantity value!"},
        {"0", "1", "Invalid quantity value!"},
        {"-3", "1", "Invalid quantity value!"},
        {"6", "1", "Quantity entered exceeded maximum value!\r\nQuantity will be changed to 1.\r\nPlease double check quantity entry."},
    };
    examGrid->state().maxQty = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        platform.dialogs().clearMessages();
        grid->setRow(1);
        grid->setCellText(1, col::Qty, c.typed);
        EXPECT_EQ(examGrid->ApplyQuantityRule(), !c.message.isEmpty());
        EXPECT_EQ(grid->Get_CellText(1, col::Qty), c.kept);
        EXPECT_EQ(platform.dialogs().prompts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(ExamGridTest, ValidateExamCodesChecksEveryDataRowButTheEntryRow) {
    EXPECT_TRUE(examGrid->ValidateExamCodes());  // a fresh grid has no data row
    row(1, "1001", "1");
    row(2, "12A", "1");
    EXPECT_FALSE(examGrid->ValidateExamCodes());
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Invalid Exam Code");
    EXPECT_EQ(grid->Row(), 2);
    row(2, "2001", "");
    EXPECT_FALSE(examGrid->ValidateExamCodes());
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), col::Code);
    row(2, "2001", "1");
    EXPECT_TRUE(examGrid->ValidateExamCodes());
}

TEST_F(ExamGridTest, TheSpecimenOfARow) {
    grid->setRow(1);
    // One specimen: filled at once. 4002 takes serum or whole blood: the list; a filter that
    // matches one fills it; a filter that matches none lists all.
    examGrid->LoadSpecimens("1001", "");
    EXPECT_EQ(grid->Get_CellText(1, col::SpecimenID), "01");
    EXPECT_EQ(grid->Get_CellText(1, col::Specimen), "WHOLE BLOOD (EDTA)");
    examGrid->LoadSpecimens("4002", "");
    EXPECT_EQ(listed.size(), 2);
    examGrid->LoadSpecimens("4002", "SER");
    EXPECT_EQ(grid->Get_CellText(1, col::SpecimenID), "02");
    listed.clear();
    examGrid->LoadSpecimens("4002", "XYZ");
    EXPECT_EQ(listed.size(), 2);
    // An exam without specimens.
    conn->execNative("DELETE FROM Build_File.tbCoLabExamSpecimen WHERE LabExamID = '9001'");
    examGrid->LoadSpecimens("9001", "");
    EXPECT_EQ(grid->Get_CellText(1, col::SpecimenID), "0");
    EXPECT_EQ(grid->Get_CellText(1, col::Specimen), "None");

    // A pick from the list with Enter; Enter with nothing chosen and any other key change nothing.
    examGrid->SpecimenKey(13, "01", "WHOLE BLOOD (EDTA)");
    EXPECT_EQ(grid->Get_CellText(1, col::SpecimenID), "01");
    EXPECT_EQ(grid->Col(), col::Qty);
    examGrid->SpecimenKey(13, "", "");
    examGrid->SpecimenKey('x', "02", "SERUM");
    EXPECT_EQ(grid->Get_CellText(1, col::SpecimenID), "01");
}

// Each window's grid as the window builds it (without a mark-up engine, or with one whose STAT rate
// is 0, the type change re-prices the row itself), for a patient of room class A.
struct WindowGrid {
    const char* window;
    EntryRules (*rules)();
    const char* id;
};

const WindowGrid kWindows[] = {
    {"in-patient", &EntryRules::inpatient, "2612015"},
    {"out-patient and cash", &EntryRules::outpatient, "2612028B"},
    {"late charge", &EntryRules::lateCharge, "2612015"},
    {"manual request", &EntryRules::manualBacklog, "2612015"},
};

class WindowGridTest : public EntryTest {
protected:
    struct Grid {
        explicit Grid(const WindowGrid& w) : id(QString::fromLatin1(w.id)) {
            grid = platform::createEntryGrid(&host);
            hooks.idNumber = [this] { return id; };
            hooks.room = [] { return QStringLiteral("MED101"); };
            hooks.roomClass = [] { return QStringLiteral("A"); };
            hooks.setBatchTotal = [this](const QString& t) { total = t; };
            examGrid = std::make_unique<ExamGrid>(*grid, w.rules(), hooks);
            pricing = std::make_unique<RowPricing>(*examGrid, hooks);
            examGrid->Initialize_TableInput();
        }
        // Types `text` into a cell and presses Enter there, as the user does.
        void enter(int r, int c, const QString& text) {
            grid->setRow(r);
            grid->setCol(c);
            grid->setCellText(r, c, text);
            int key = 13;
            examGrid->CellKeyPress(key);
            if (c == col::Code && !grid->Get_CellText(r, col::Code).isEmpty() && grid->Rows() - 1 == r) grid->setRows(r + 2);
        }
        QString cell(int r, int c) const { return grid->Get_CellText(r, c); }
        QWidget host;
        QString id;
        platform::EntryGrid* grid = nullptr;
        EntryHooks hooks;
        std::unique_ptr<ExamGrid> examGrid;
        std::unique_ptr<RowPricing> pricing;
        QString total;
    };
};

// In working hours, Enter on an emptied Type cell makes the row ROUTINE at its plain price, also for
// an exam whose STAT setting is "Y" and that carries a mark-up; on the empty entry row it prices
// nothing.
TEST_F(WindowGridTest, AnEmptiedTypeIsRoutineAtThePlainPriceInEveryWindow) {
    conn->execNative("UPDATE Build_File.tbCoLabExam SET IsStat = 'Y', MarkupPercentage = 25, RateA = 800 "
                     "WHERE LabExamID = '1003'");
    setClock(10, 0);
    for (const WindowGrid& w : kWindows) {
        SCOPED_TRACE(w.window);
        Grid g(w);
        g.enter(1, col::Code, "1003");
        ASSERT_EQ(g.cell(1, col::Code), "1003");
        ASSERT_EQ(g.cell(1, col::Amount), "800.00");
        g.enter(1, col::Type, "");
        EXPECT_EQ(g.cell(1, col::Type), "ROUTINE");
        EXPECT_EQ(vb::Val(g.cell(1, col::Price)), 800.0) << g.cell(1, col::Price).toStdString();
        EXPECT_EQ(g.cell(1, col::Amount), "800.00");
        g.enter(2, col::Type, "");
        EXPECT_EQ(g.cell(2, col::Price), "");
        EXPECT_EQ(g.cell(2, col::Amount), "");
    }
}

// The total label always shows what the rows on screen add up to: an exam added, a quantity, a row
// deleted. Class A: CBC 350 (420 with the in-patient surcharge), FBS 180 (216 surcharged for both),
// LIPID PROFILE 950.
TEST_F(WindowGridTest, TheTotalIsTheSumOfTheRowsAtOnce) {
    conn->execNative("UPDATE Build_File.tbCoLabExam SET MaxQty = 5, OpenQuantity = 1, FixRate = 'Y' WHERE LabExamID = '2001'");
    setClock(10, 0);
    struct Case {
        WindowGrid window;
        QStringList totals;  // after each step
    } cases[] = {
        {kWindows[2], {"P 420.00", "P 636.00", "P 852.00", "P 1,802.00", "P 1,382.00"}},
        {kWindows[3], {"P 350.00", "P 566.00", "P 782.00", "P 1,732.00", "P 1,382.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.window);
        Grid g(c.window);
        QStringList totals;
        g.enter(1, col::Code, "1001");
        totals << g.total;
        g.enter(2, col::Code, "2001");
        totals << g.total;
        g.enter(2, col::Qty, "2");
        totals << g.total;
        g.enter(3, col::Code, "2003");
        totals << g.total;
        g.grid->setRow(1);
        g.grid->DeleteLine();
        g.examGrid->LineDeleted();
        totals << g.total;
        EXPECT_EQ(totals, c.totals);
    }
}

}  // namespace
}  // namespace requeststest
