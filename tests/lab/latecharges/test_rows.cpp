// The exam rows of the late-charge and manual request windows: the price of an added exam over both
// windows (room class, the special HMO client, the after-hours STAT default, a holiday, the exam's
// STAT answer), and the row rules that follow the row's own exam.
#include "lab/charging/ExamGrid.h"
#include "lab/pricing/MarkUpEngine.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QWidget>

namespace requeststest {
namespace {

using namespace lab::charging;

class LateRowsTest : public EntryTest {
protected:
    struct Patient {
        QString id, roomClass;
    };
    // A fresh grid of one of the two windows for the patient, set up at the clock's time.
    struct Grid {
        Grid(const Patient& p, bool late) : patient(p) {
            grid = platform::createEntryGrid(&host);
            hooks.idNumber = [this] { return patient.id; };
            hooks.room = [] { return QStringLiteral("PRV301"); };
            hooks.roomClass = [this] { return patient.roomClass; };
            hooks.setBatchTotal = [this](const QString& t) { total = t; };
            examGrid = std::make_unique<ExamGrid>(*grid, late ? EntryRules::lateCharge() : EntryRules::manualBacklog(), hooks);
            pricing = std::make_unique<RowPricing>(*examGrid, hooks);
            examGrid->Initialize_TableInput();
            grid->setRow(1);
        }
        // Adds the exam on the entry row, as Enter in Code does.
        void add(const QString& code) {
            const int r = grid->Rows() - 1;
            grid->setRow(r);
            grid->setCol(col::Code);
            grid->setCellText(r, col::Code, code);
            int key = 13;
            examGrid->CellKeyPress(key);
            if (!grid->Get_CellText(r, col::Code).isEmpty() && grid->Rows() - 1 == r) grid->setRows(r + 2);
        }
        // Types `text` into a cell of row `r` and presses Enter there.
        void enter(int r, int c, const QString& text) {
            grid->setRow(r);
            grid->setCol(c);
            grid->setCellText(r, c, text);
            int key = 13;
            examGrid->CellKeyPress(key);
        }
        QString cell(int r, int c) const { return grid->Get_CellText(r, c); }
        QWidget host;
        Patient patient;
        platform::EntryGrid* grid = nullptr;
        EntryHooks hooks;
        std::unique_ptr<ExamGrid> examGrid;
        std::unique_ptr<RowPricing> pricing;
        QString total;
    };
    void setHoliday() {
        conn->execNative("INSERT INTO Build_File.tbCoHolidays (HolidayDate, HolidayName, HolidayGreeting, isFixed) "
                         "VALUES (?1, 'Feast Day', '', '0')",
                         {support::fixedNow().date().toString(Qt::ISODate) + " 00:00:00"});
    }
    void setStatAnswer(const QString& exam, const QString& answer) {
        conn->execNative("UPDATE Build_File.tbCoLabExam SET IsStat = ?2 WHERE LabExamID = ?1", {exam, answer});
    }
};

TEST_F(LateRowsTest, ThePriceOfAnAddedExamInBothWindows) {
    // CBC (1001): rates A 350, B 385, C 420, D 455, E 350, F 402.50, G 332.50; a STAT exam, surcharged
    // 20% for in-patients only. FBS (2001): A 180, surcharged 20% for both; the special HMO of
    // 2612031B prices it at 150 and has no rate for CREATININE (2002: 220, surcharged for
    // in-patients). The late-charge window's hours end after 16:59, the manual window's after 18:59.
    struct Case {
        const char* what;
        bool late;
        Patient patient;
        QString exam;
        int hour, minute;
        QString client, statAnswer;
        bool holiday;
        QString type, itemPrice, price;
    };
    const Patient a{"2612015", "A"};
    const QVector<Case> cases = {
        {"late, class A", true, a, "1001", 9, 30, "", "", false, "", "350.00", "420.00"},
        {"late, class B", true, {"2612015", "B"}, "1001", 9, 30, "", "", false, "", "385.00", "462.00"},
        {"late, class C", true, {"2612015", "C"}, "1001", 9, 30, "", "", false, "", "420.00", "504.00"},
        {"late, class D", true, {"2612015", "D"}, "1001", 9, 30, "", "", false, "", "455.00", "546.00"},
        {"late, class E", true, {"2612015", "E"}, "1001", 9, 30, "", "", false, "", "350.00", "420.00"},
        {"late, class F", true, {"2612015", "F"}, "1001", 9, 30, "", "", false, "", "402.50", "483.00"},
        {"late, class G", true, {"2612015", "G"}, "1001", 9, 30, "", "", false, "", "332.50", "399.00"},
        {"late, class H: RateA", true, {"2612015", "H"}, "1001", 9, 30, "", "", false, "", "350.00", "420.00"},
        {"late, no admission: RateA", true, {"2612015", ""}, "1001", 9, 30, "", "", false, "", "350.00", "420.00"},
        {"manual, class A", false, a, "1001", 9, 30, "", "", false, "", "350.00", "350.00"},
        {"manual, class D", false, {"2612015", "D"}, "1001", 9, 30, "", "", false, "", "455.00", "455.00"},
        {"manual, class E: 0", false, {"2612015", "E"}, "1001", 9, 30, "", "", false, "", ".00", ".00"},
        {"manual, no class: 0", false, {"2612015", ""}, "1001", 9, 30, "", "", false, "", ".00", ".00"},
        {"late, KQZLH special HMO rate", true, {"2612031B", "A"}, "2001", 9, 30, "KQZLH", "", false, "", "150.00", "180.00"},
        {"late, KQZLH, no rate for the exam", true, {"2612031B", "A"}, "2002", 9, 30, "KQZLH", "", false, "", ".00", ".00"},
        {"late, KQZLH, an admission number", true, {"2612015", "A"}, "2001", 9, 30, "KQZLH", "", false, "", "180.00", "216.00"},
        {"manual, KQZLH: no client rule", false, {"2612031B", "A"}, "2001", 9, 30, "KQZLH", "", false, "", "180.00", "216.00"},
        {"late, 16:59", true, a, "1001", 16, 59, "", "", false, "", "350.00", "420.00"},
        {"late, 17:00", true, a, "1001", 17, 0, "", "", false, "STAT", "350.00", "350.00"},
        {"late, 05:59", true, a, "1001", 5, 59, "", "", false, "STAT", "350.00", "350.00"},
        {"manual, 18:59", false, a, "2001", 18, 59, "", "", false, "", "180.00", "216.00"},
        {"manual, 19:00", false, a, "2001", 19, 0, "", "", false, "STAT", "180.00", "180.00"},
        {"late, a holiday morning", true, a, "1001", 9, 30, "", "", true, "STAT", "350.00", "350.00"},
        {"manual, a holiday morning", false, a, "2001", 9, 30, "", "", true, "STAT", "180.00", "180.00"},
        {"late, after hours, STAT answer Y", true, a, "2002", 17, 30, "", "Y", false, "STAT", "220.00", "220.00"},
        {"late, after hours, STAT answer N", true, a, "2002", 17, 30, "", "N", false, "ROUTINE", "220.00", "264.00"},
        {"late, after hours, another answer", true, a, "2002", 17, 30, "", "X", false, "", "220.00", "264.00"},
        {"manual, after hours, STAT answer Y", false, a, "2001", 19, 30, "", "Y", false, "STAT", "180.00", "180.00"},
        {"manual, after hours, STAT answer N", false, a, "2001", 19, 30, "", "N", false, "ROUTINE", "180.00", "216.00"},
        {"manual, after hours, another answer", false, a, "2001", 19, 30, "", "X", false, "", "180.00", "216.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        setClock(c.hour, c.minute);
        lab::G().gstrClientName = c.client;
        if (!c.statAnswer.isEmpty()) setStatAnswer(c.exam, c.statAnswer);
        if (c.holiday) setHoliday();
        Grid g(c.patient, c.late);
        g.add(c.exam);
        EXPECT_EQ(g.cell(1, col::Code), c.exam);
        EXPECT_EQ(g.cell(1, col::Type), c.type);
        EXPECT_EQ(g.cell(1, col::ItemPrice), c.itemPrice);
        EXPECT_EQ(g.cell(1, col::Price), c.price);
        EXPECT_EQ(g.cell(1, col::Amount), c.price);
        TearDown();
    }
}

TEST_F(LateRowsTest, AfterHoursStaysTheClocksAnswerWhateverTheLastExamLeft) {
    // 17:30: TOTAL CHOLESTEROL (2004) is no STAT exam and carries no surcharge; the CBC added after it
    // still takes the STAT default at its plain rate, and its re-pricing to ROUTINE starts from
    // its Item Price, not from a surcharge it never had.
    setClock(17, 30);
    Grid g({"2612015", "A"}, true);
    g.add("2004");
    g.add("1001");
    EXPECT_EQ(g.cell(1, col::Type), "ROUTINE");
    EXPECT_EQ(g.cell(2, col::Type), "STAT");
    EXPECT_EQ(g.cell(2, col::Price), "350.00");
    g.grid->setRow(2);
    g.grid->setCol(col::Type);
    g.grid->setCellText(2, col::Type, "ROUTINE");
    g.examGrid->CellChanged();
    EXPECT_EQ(g.cell(2, col::Price), "350");
    EXPECT_EQ(g.cell(2, col::Amount), "350.00");
}

TEST_F(LateRowsTest, QuantityReaderAndTypedPriceFollowTheRowsOwnExam) {
    // CROSSMATCHING (5002): up to 4, open quantity, A 650 + 20% for in-patients, mark-up 20%.
    // HISTOPATHOLOGY (6001): a reader's fee (C 700), mark-up 10%, open price. CBC (1001): up to 2,
    // mark-up 20%, open price.
    Grid g({"2612015", "C"}, true);
    g.add("5002");
    g.add("6001");
    g.add("1001");
    // A quantity of 3 on the crossmatching row is within its own limit of 4.
    g.enter(1, col::Qty, "3");
    EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join('\n').toStdString();
    EXPECT_EQ(g.cell(1, col::Qty), "3");
    EXPECT_EQ(g.cell(1, col::Amount), "2808.00");
    // ... and 3 on the CBC row is above its limit of 2.
    g.enter(3, col::Qty, "3");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Invalid Quantity Entry");
    EXPECT_EQ(g.cell(3, col::Qty), "1");
    // The reader of the histopathology row gets that exam's fee for class C.
    g.enter(2, col::ReaderName, "8102");
    EXPECT_EQ(g.cell(2, col::Reader), "8102");
    EXPECT_EQ(g.cell(2, col::Fee), "700");
    // A STAT CBC priced by hand takes the CBC's own mark-up.
    g.grid->setCellText(3, col::Type, "STAT");
    g.enter(3, col::ItemPrice, "100");
    EXPECT_EQ(g.cell(3, col::Price), "120");
    EXPECT_EQ(g.cell(3, col::Amount), "120.00");
}

TEST_F(LateRowsTest, ClosingTheSpecimenListLeavesAmountPriceTimesQuantity) {
    // Crossmatching (5002) has open quantity; in the manual window its rate is made fixed, so that
    // the quantity does not clear the price for retyping.
    conn->execNative("UPDATE Build_File.tbCoLabExam SET FixRate = 'Y' WHERE LabExamID = '5002'");
    for (bool late : {true, false}) {
        SCOPED_TRACE(late ? "late-charge window" : "manual window");
        Grid g({"2612015", "A"}, late);
        g.add("5002");
        const QString price = g.cell(1, col::Price);
        g.enter(1, col::Qty, "3");
        const QString amount = g.cell(1, col::Amount);
        EXPECT_EQ(lab::MarkUpEngine::cellNumber(amount), lab::MarkUpEngine::cellNumber(price) * qint64(3));
        g.examGrid->SpecimenKey(13, "02", "SERUM");
        EXPECT_EQ(g.cell(1, col::Specimen), "SERUM");
        EXPECT_EQ(g.cell(1, col::Qty), "3");
        EXPECT_EQ(g.cell(1, col::Amount), amount);
        g.examGrid->SpecimenKey(27, {}, {});
        EXPECT_EQ(g.cell(1, col::Amount), amount);
    }
}

TEST_F(LateRowsTest, TheManualWindowTakesAQuantityAsTypedAndClearsAnOpenPrice) {
    // The late-charge window refuses two and a half; the manual window charges it. An open price
    // (CBC) is cleared for retyping once the quantity is confirmed.
    conn->execNative("UPDATE Build_File.tbCoLabExam SET MaxQty = 5, FixRate = 'Y' WHERE LabExamID = '2001'");
    Grid late({"2612015", "A"}, true);
    late.add("2001");
    late.enter(1, col::Qty, "2.5");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Invalid quantity value!");
    EXPECT_EQ(late.cell(1, col::Qty), "1");
    EXPECT_EQ(late.cell(1, col::Amount), "216.00");

    Grid manual({"2612015", "A"}, false);
    manual.add("2001");
    manual.enter(1, col::Qty, "2.5");
    EXPECT_EQ(manual.cell(1, col::Amount), "540.00");
    manual.add("1001");
    manual.enter(2, col::Qty, "1");
    for (int c : {col::Amount, col::Price, col::ItemPrice}) EXPECT_EQ(manual.cell(2, c), "0.00");
    // The total is what the rows now add up to, the cleared price included.
    EXPECT_EQ(manual.total, "P 540.00");
}

}  // namespace
}  // namespace requeststest
