// Pricing of the cash window's rows: the cash rate table (basis, ER visit, room class), then the
// type and price of a new row by the hour, the morning pick-up and the Stat box, the quantity and
// row limits, and the total.
#include "lab/cash/CashRates.h"
#include "tests/lab/cash/assessment_fixture.h"

#include <QCheckBox>
#include <QLabel>

namespace cashtest {
namespace {

using lab::cash::CashBaseRate;
using lab::cash::ExamRecordRates;
using platform::Money;

Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

TEST(CashRates, TheBasisChoosesTheRate) {
    const ExamRecordRates record{m("100"), m("95"), m("125")};
    const std::array<Money, 7> lookup = {m("1"), m("2"), m("3"), m("4"), m("5"), m("6"), m("7")};
    struct Case {
        const char* basis;
        bool er;
        const char* roomClass;
        const char* rate;
    } cases[] = {
        {"1", false, "A", "95"},  {"1", true, "", "95"},    // RateG, an ER visit too
        {"2", false, "D", "100"}, {"2", true, "", "100"},   // RateA
        {"3", false, "D", "4"},   {"3", false, " G ", "7"}, // the room class's rate
        {"3", false, "", "1"},    {"3", false, "H", "1"},   // RateA for none or another class
        {"3", true, "D", "125"},                            // the ER rate
        {"4", true, "", "125"},   {"", true, "A", "125"},
        {"4", false, "A", "0"},   {"", false, "", "0"},     // a basis other than 1 to 3 prices at 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(CashBaseRate(c.basis, c.er, c.roomClass, record, lookup), m(c.rate)) << c.basis << " " << c.er << " " << c.roomClass;
}

class AssessmentPricing : public AssessmentTest {
protected:
    void noMarkUps() {
        conn->execNative("UPDATE Laboratory.tbLabMarkUpOptions SET HolidayRate = '0', StatRate = '0', ERRate = '0', "
                         "MarkUpLimitRate = '0', BeyondRegHrsRate = '0'");
    }
    // The window opened at an hour of the fixed day, with a patient of that ID number and room class.
    void openAt(int hour, const QString& idNumber = QStringLiteral("TW1003C"), const QString& roomClass = QStringLiteral("A")) {
        setClock(hour, 30);
        open();
        w().txtIdNumber->setText(idNumber);
        w().txtRoomClassId->setText(roomClass);
        w().txtLName->setText(QStringLiteral("DIMAANO, RODEL CASTRO"));
    }
};

TEST_F(AssessmentPricing, ItemPriceFollowsTheCashBasisThroughTheWindow) {
    // Urinalysis: RateA 120, RateD 156, RateG 114, RateI 150.
    struct Case {
        const char* basis;
        const char* id;
        const char* roomClass;
        const char* itemPrice;
    } cases[] = {
        {"1", "TW1003C", "A", "114.00"}, {"1", "2612040B", "", "114.00"}, {"2", "2612033B", "", "120.00"},
        {"3", "2612015", "D", "156.00"}, {"3", "2612033B", "", "120.00"}, {"3", "2612040B", "", "150.00"},
        {"4", "2612040B", "", "150.00"}, {"4", "2612033B", "", ".00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.basis) + " " + c.id);
        conn->execNative("UPDATE Laboratory.tbLabSetUp SET CashBasis = ?1", {QString::fromLatin1(c.basis)});
        openAt(9, c.id, c.roomClass);
        addCode("3001");
        EXPECT_EQ(cell(1, 1), "3001");
        EXPECT_EQ(cell(1, 7), c.itemPrice);
    }
}

TEST_F(AssessmentPricing, TypeAndPriceByTheHourTheMorningPickUpAndTheStatBox) {
    // FBS 2001: RateA 180, surcharged 20 % for out-patients, STAT-type; HBsAg 4001: RateA 450, no
    // surcharge, not STAT-type. The demo hospital prices cash on RateA.
    lab::G().gstrClientName = QStringLiteral("ZBQ");
    struct Case {
        int hour;
        bool amPickup, stat, statOnSurcharge;
        const char* code;
        const char* type;
        const char* price;
    } cases[] = {
        {9, false, false, false, "2001", "", "216.00"},         // surcharged, type left as it is
        {9, false, false, true, "2001", "STAT", "216.00"},      // STAT on surcharge
        {9, false, false, true, "4001", "", "450.00"},
        {20, false, false, false, "2001", "STAT", "180.00"},    // after hours: a STAT exam at its base rate
        {20, false, false, false, "4001", "ROUTINE", "450.00"},
        {9, true, false, true, "2001", "ROUTINE", "180.00"},    // morning pick-up: base rate, no STAT
        {20, true, false, false, "2001", "STAT", "180.00"},
        {20, true, false, false, "4001", "ROUTINE", "450.00"},
        {9, false, true, false, "4001", "STAT", "450.00"},      // the Stat box makes every new row STAT
        {9, true, true, false, "2001", "STAT", "180.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1h pickup %2 stat %3 %4").arg(c.hour).arg(c.amPickup).arg(c.stat).arg(c.code).toStdString());
        openAt(c.hour);
        lab::G().gblnStatOnSurcharge = c.statOnSurcharge;
        EXPECT_TRUE(w().chkAMPickup->isVisibleTo(&w()));
        w().chkAMPickup->setChecked(c.amPickup);
        w().chkStat->setChecked(c.stat);
        addCode(c.code);
        EXPECT_EQ(cell(1, 3), c.type);
        EXPECT_EQ(cell(1, 8), c.price);
        EXPECT_EQ(cell(1, 7), QString::fromLatin1(c.code) == "2001" ? "180.00" : "450.00");
        w().chkStat->setChecked(false);
    }
}

TEST_F(AssessmentPricing, EachExamsStatDefaultFollowsTheClockNotTheExamBeforeIt) {
    openAt(9);
    addCode("2001");  // surcharged in regular hours
    addCode("3001");  // a STAT-type exam, in regular hours
    EXPECT_EQ(cell(2, 1), "3001");
    EXPECT_NE(cell(2, 3), "STAT");
    EXPECT_EQ(cell(2, 8), "120.00");
    EXPECT_FALSE(w().afterHours());
}

TEST_F(AssessmentPricing, AfterTheMorningPickUpEachAmountFollowsItsNewPriceAfterHoursToo) {
    noMarkUps();
    lab::G().gstrClientName = QStringLiteral("ZBQ");
    conn->execNative("INSERT INTO Laboratory.tbLabSurcharge (LabExamID, PatientType, WithSurcharge) VALUES ('4001', 'O', 'Y')");
    openAt(20);
    addCode("4001");
    addCode("1001");
    ASSERT_EQ(cell(1, 8), "540.00");  // 450 and its 20 % surcharge
    ASSERT_EQ(cell(1, 9), "540.00");
    w().chkAMPickup->setChecked(true);
    EXPECT_EQ(cell(1, 3), "ROUTINE");
    EXPECT_EQ(cell(1, 8), "450.00");
    EXPECT_EQ(cell(1, 9), "450.00");
    EXPECT_EQ(cell(2, 9), "350.00");
    EXPECT_EQ(w().lblBatchTotal->text(), "P 800.00");
}

TEST_F(AssessmentPricing, QuantityIsCheckedAgainstTheEditedRowsMaximum) {
    noMarkUps();
    openAt(9);
    addCode("5002");  // crossmatching: at most 4, 650 each
    addCode("1001");  // CBC: at most 2, added last
    const QString exceeded = "Quantity entered exceeded maximum value!\r\nQuantity will be changed to 1.\r\n"
                             "Please double check quantity entry.";
    struct Case {
        int row;
        const char* typed;
        const char* qty;
        const char* amount;
        QString message;
    } cases[] = {
        {1, "3", "3", "1950.00", {}},        // within crossmatching's own maximum
        {1, "5", "1", "650.00", exceeded},
        {2, "3", "1", "350.00", exceeded},
        {2, "2", "2", "700.00", {}},
        {1, "2.5", "1", "650.00", "Invalid quantity value!"},
        {1, "0", "1", "650.00", "Invalid quantity value!"},
        {1, "abc", "1", "650.00", {}},       // not a number: 1 without a message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " on row " + std::to_string(c.row));
        platform.dialogs().clearMessages();
        enterCell(c.row, 6, QString::fromLatin1(c.typed));
        EXPECT_EQ(cell(c.row, 6), c.qty);
        EXPECT_EQ(cell(c.row, 9), c.amount);
        EXPECT_EQ(platform.dialogs().prompts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
}

TEST_F(AssessmentPricing, TwelveRowsRefuseEveryEnter) {
    noMarkUps();
    openAt(9);
    // Ten exam rows with the header and the entry row: the tenth is still taken.
    const char* codes[] = {"1001", "1002", "1003", "2001", "2002", "2004", "2005", "2006", "2010", "3001"};
    for (const char* code : codes) addCode(code);
    ASSERT_EQ(cell(10, 1), "3001");
    ASSERT_EQ(cell(10, 2), "URINALYSIS");
    ASSERT_EQ(w().grdInput->Rows(), 12);
    EXPECT_TRUE(platform.dialogs().prompts().isEmpty());
    enterCell(1, 6, "2");
    EXPECT_EQ(cell(1, 6), "2") << "the typed text stays as typed; nothing reprices it";
    EXPECT_EQ(cell(1, 9), "350.00");
    addCode("4001");
    EXPECT_TRUE(cell(11, 2).isEmpty()) << "an eleventh exam is refused";
    EXPECT_EQ(platform.dialogs().prompts(),
              (QStringList{"You have reached the maximum requests for this transaction.",
                           "You have reached the maximum requests for this transaction."}));
}

// A STAT row's Item Price confirmed with Enter is priced as the row was when added: an unchanged
// price keeps its amount, a new one scales it; the exam's own mark-up is not put on top of the STAT
// mark-up. A surcharged STAT row keeps its surcharge.
TEST_F(AssessmentPricing, EnterOnAStatRowsItemPriceChargesStatOnce) {
    struct Case {
        const char* code;  // 4001: no surcharge, its own mark-up 20 %; 2001: surcharged 20 %
        const char* typed;
        double scale;      // of the amount the row had when added
    } cases[] = {{"4001", "450.00", 1.0}, {"4001", "900.00", 2.0}, {"2001", "180.00", 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.typed);
        openAt(9);
        w().chkStat->setChecked(true);
        addCode(c.code);
        ASSERT_EQ(cell(1, 3), "STAT");
        const double added = cell(1, 9).toDouble();
        ASSERT_GT(added, 0);
        enterCell(1, 7, c.typed);
        EXPECT_DOUBLE_EQ(cell(1, 9).toDouble(), added * c.scale);
        EXPECT_EQ(w().lblBatchTotal->text(), "P " + QLocale(QLocale::English).toString(added * c.scale, 'f', 2));
        w().chkStat->setChecked(false);
    }
}

TEST_F(AssessmentPricing, OneTotalWithTheReadersFeesWhateverRecomputedIt) {
    noMarkUps();
    conn->execNative("UPDATE Build_File.tbCoLabExam SET WithPF = 1, ProfID1 = '', ProfFeeA = 100, PathoSelection = 'N' "
                     "WHERE LabExamID = '5002'");
    openAt(9);
    addCode("5002");
    EXPECT_EQ(cell(1, 12), "100");
    EXPECT_EQ(w().lblBatchTotal->text(), "P 750.00");
    enterCell(1, 6, "2");
    EXPECT_EQ(w().lblBatchTotal->text(), "P 1,400.00");
    w().chkHoliday->setChecked(!w().chkHoliday->isChecked());
    EXPECT_EQ(w().lblBatchTotal->text(), "P 1,400.00");
    addCode("1001");
    EXPECT_EQ(w().lblBatchTotal->text(), "P 1,750.00");
}

}  // namespace
}  // namespace cashtest
