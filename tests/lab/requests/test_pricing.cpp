// Pricing a row of the in-patient grid: the rate chosen by room class, ICU room, HMO and client,
// and the STAT default after hours.
#include "lab/charging/ExamGrid.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QWidget>

namespace requeststest {
namespace {

using namespace lab::charging;

class RowPricingTest : public EntryTest {
protected:
    struct Patient {
        QString id, room, roomClass;
    };
    // Prices `code` on row 1 of a fresh grid for the patient; returns (Type, Item Price, Price).
    QStringList price(const Patient& p, const QString& code = QStringLiteral("1001")) {
        QWidget host;
        platform::EntryGrid* grid = platform::createEntryGrid(&host);
        EntryHooks hooks;
        hooks.idNumber = [&] { return p.id; };
        hooks.room = [&] { return p.room; };
        hooks.roomClass = [&] { return p.roomClass; };
        hooks.statTicked = [] { return false; };
        ExamGrid examGrid(*grid, EntryRules::inpatient(), hooks);
        RowPricing pricing(examGrid, hooks);
        examGrid.Initialize_TableInput();
        grid->setRow(1);
        pricing.AddExam(code);
        return {grid->Get_CellText(1, col::Type), grid->Get_CellText(1, col::ItemPrice), grid->Get_CellText(1, col::Price)};
    }
};

TEST_F(RowPricingTest, TheRateFollowsRoomClassIcuHmoAndClient) {
    // CBC: base 350; rate columns B +10%, C +20%, D +30%, F +15%, G -5%, H -20%; ICU rate 525.
    struct Case {
        const char* what;
        Patient patient;
        QString client;
        QString itemPrice;
    };
    const QVector<Case> cases = {
        {"class A", {"2612015", "MED101", "A"}, "", "350.00"},
        {"class B", {"2612015", "MED101", "B"}, "", "385.00"},
        {"class C", {"2612015", "MED101", "C"}, "", "420.00"},
        {"class D", {"2612015", "MED101", "D"}, "", "455.00"},
        {"class E", {"2612015", "MED101", "E"}, "", "350.00"},
        {"class F", {"2612015", "MED101", "F"}, "", "402.50"},
        {"class G", {"2612015", "MED101", "G"}, "", "332.50"},
        {"class H", {"2612015", "MED101", "H"}, "", "280.00"},
        {"no such class", {"2612015", "MED101", "J"}, "", ".00"},
        {"ICU room before HMO", {"2612004", "ICU01", "C"}, "", "525.00"},
        {"HMO account", {"2612004", "PRV301", "C"}, "", "280.00"},
        {"admission type 9 elsewhere", {"2612012", "ICU01", "B"}, "", "525.00"},
        {"QTX admission type 9, even in ICU", {"2612012", "ICU01", "B"}, "QTX", "402.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lab::G().gstrClientName = c.client;
        EXPECT_EQ(price(c.patient).value(1), c.itemPrice);
    }
}

TEST_F(RowPricingTest, AfterHoursAStatExamDefaultsToStatAtItsBasePrice) {
    // CBC is a STAT exam with a 20% in-patient surcharge; the in-patient window's hours end after
    // 16:59 and start at 06:00. After hours it is STAT at its base price, else surcharged.
    struct Case {
        int hour, minute;
        QString type, price;
    };
    for (const Case& c : {Case{16, 59, "", "420.00"}, Case{17, 0, "STAT", "350.00"}, Case{5, 59, "STAT", "350.00"},
                          Case{6, 0, "", "420.00"}}) {
        SCOPED_TRACE(QString("%1:%2").arg(c.hour).arg(c.minute).toStdString());
        setClock(c.hour, c.minute);
        const QStringList row = price({"2612015", "MED101", "A"});
        EXPECT_EQ(row.value(0), c.type);
        EXPECT_EQ(row.value(2), c.price);
    }
}

}  // namespace
}  // namespace requeststest
