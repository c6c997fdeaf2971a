// Pricing a row of the entry grids: the rate chosen by room class, ICU room, HMO and client
// (in-patient) or by HMO, ER visit and special HMO rate (out-patient), the STAT default after hours,
// the re-pricing of a row whose Type changed, and the reader and fee of a row.
#include "lab/charging/ExamGrid.h"
#include "lab/pricing/columns.h"
#include "tests/lab/charging/entry_fixture.h"

#include "lab/pricing/frmLabSearchPF.h"

#include <QWidget>

namespace requeststest {
namespace {

using namespace lab::charging;

class RowPricingTest : public EntryTest {
protected:
    struct Patient {
        QString id, room, roomClass;
    };
    // A fresh grid of the in-patient or out-patient window for the patient.
    struct Grid {
        Grid(const Patient& p, bool inpatient) : patient(p) {
            grid = platform::createEntryGrid(&host);
            hooks.idNumber = [this] { return patient.id; };
            hooks.room = [this] { return patient.room; };
            hooks.roomClass = [this] { return patient.roomClass; };
            hooks.statTicked = [] { return false; };
            examGrid = std::make_unique<ExamGrid>(*grid, inpatient ? EntryRules::inpatient() : EntryRules::outpatient(), hooks);
            pricing = std::make_unique<RowPricing>(*examGrid, hooks);
            examGrid->Initialize_TableInput();
            grid->setRow(1);
        }
        QString cell(int c) const { return grid->Get_CellText(1, c); }
        QWidget host;
        Patient patient;
        platform::EntryGrid* grid = nullptr;
        EntryHooks hooks;
        std::unique_ptr<ExamGrid> examGrid;
        std::unique_ptr<RowPricing> pricing;
    };
    // Prices `code` on row 1 of a fresh grid for the patient; returns (Type, Item Price, Price).
    QStringList price(const Patient& p, const QString& code = QStringLiteral("1001"), bool inpatient = true) {
        Grid g(p, inpatient);
        g.pricing->AddExam(code);
        return {g.cell(col::Type), g.cell(col::ItemPrice), g.cell(col::Price)};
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

TEST_F(RowPricingTest, TheOutPatientRateFollowsHmoErVisitAndSpecialHmoRate) {
    // FBS: RateA 180, RateH 144; the ER rate is the exam's RateI. Special HMO rates (client KQZLH)
    // belong to the HMO of 2612031B: FBS 150; CREATININE has none.
    struct Case {
        const char* what;
        QString visit, client, code, itemPrice;
    };
    const QString erRate = lab::columns::shortNumber(
        platform::Money::fromVariant(conn->queryNative("SELECT RateI FROM Build_File.tbCoLabExam WHERE LabExamID = '2001'")
                                         .value(0)));
    const QVector<Case> cases = {
        {"HMO visit", "2612031B", "", "2001", "144.00"},
        {"ER visit", "2612040B", "", "2001", QString::number(erRate.toDouble(), 'f', 2)},
        {"company visit", "2612028B", "", "2001", "180.00"},
        {"KQZLH: the HMO's special rate", "2612031B", "KQZLH", "2001", "150.00"},
        {"KQZLH: no special rate for the exam", "2612031B", "KQZLH", "2002", ".00"},
        {"KQZLH: a visit without a special HMO", "2612028B", "KQZLH", "2001", "180.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lab::G().gstrClientName = c.client;
        EXPECT_EQ(price({c.visit, "OPD", ""}, c.code, false).value(1), c.itemPrice);
    }
}

TEST_F(RowPricingTest, OutPatientHoursEndLaterAndASurchargeCanMakeTheRowStat) {
    // FBS is a STAT exam surcharged 20% for out-patients; CBC is a STAT exam without an out-patient
    // surcharge; FECALYSIS, made to carry one here, and HBSAG, which carries none, are no STAT exams.
    conn->execNative("INSERT INTO Laboratory.tbLabSurcharge (LabExamID, PatientType, WithSurcharge) VALUES ('3002', 'O', 'Y')");
    struct Case {
        int hour, minute;
        QString code;
        bool statOnSurcharge;
        QString type, price;
    };
    const QVector<Case> cases = {
        {17, 30, "2001", false, "", "216.00"},       // the out-patient window's hours end after 18:59
        {19, 0, "2001", false, "STAT", "180.00"},
        {5, 59, "1001", false, "STAT", "350.00"},
        {6, 0, "1001", false, "", "350.00"},
        {19, 0, "3002", false, "ROUTINE", "120.00"},
        {19, 0, "3002", true, "STAT", "120.00"},     // surcharged, and the set-up says STAT
        {19, 0, "4001", true, "ROUTINE", "450.00"},  // no surcharge: the set-up changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1:%2 %3").arg(c.hour).arg(c.minute).arg(c.code).toStdString());
        setClock(c.hour, c.minute);
        lab::G().gblnStatOnSurcharge = c.statOnSurcharge;
        const QStringList row = price({"2612028B", "OPD", ""}, c.code, false);
        EXPECT_EQ(row.value(0), c.type);
        EXPECT_EQ(row.value(2), c.price);
    }
}

TEST_F(RowPricingTest, ChangeExamTypeRepricesTheRowFromItsCells) {
    // Row 1 holds CBC (a STAT exam, mark-up 20%) or FECALYSIS (no STAT exam) with Item Price 350,
    // Price 400 and quantity 2.
    struct Case {
        const char* what;
        QString code, chosen;
        bool afterHours, surchargeApplied;
        QString type, price, amount;
    };
    const QVector<Case> cases = {
        {"ROUTINE: the item price", "1001", "ROUTINE", false, false, "ROUTINE", "350.00", "700.00"},
        {"ROUTINE after a surcharge: marked up", "1001", "ROUTINE", false, true, "ROUTINE", "420", "840.00"},
        {"ROUTINE after hours: the amount from the price", "1001", "ROUTINE", true, false, "ROUTINE", "350.00", "800.00"},
        {"STAT: marked up", "1001", "STAT", false, false, "STAT", "420.00", "840.00"},
        // An emptied Type is written ROUTINE and priced as ROUTINE, whatever the exam's STAT answer.
        {"no type, a STAT exam", "1001", "", false, false, "ROUTINE", "350.00", "700.00"},
        {"no type, no STAT exam", "3002", "", false, false, "ROUTINE", "350.00", "700.00"},
        {"no exam on the row: nothing is priced", "", "", false, false, "ROUTINE", "400.00", "800.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid g({"2612015", "MED101", "A"}, true);
        const QVector<QPair<int, QString>> cells = {{col::Code, c.code}, {col::Type, c.chosen}, {col::Qty, "2"},
                                                    {col::ItemPrice, "350.00"}, {col::Price, "400.00"}, {col::Amount, "800.00"}};
        for (const auto& [column, text] : cells) g.grid->setCellText(1, column, text);
        g.examGrid->state().afterHours = c.afterHours;
        lab::G().gblnSurchargeApplied = c.surchargeApplied;
        g.grid->setRow(1);
        g.grid->setCol(col::Type);
        g.pricing->ChangeExamType();
        EXPECT_EQ(g.cell(col::Type), c.type);
        EXPECT_EQ(g.cell(col::Price), c.price);
        EXPECT_EQ(g.cell(col::Amount), c.amount);
    }
}

TEST_F(RowPricingTest, TheReaderAndFeeOfARow) {
    // HISTOPATHOLOGY (6001) carries a reader's fee (A 500, B 600, C 700, D 800, E 450) and is read
    // by a pathologist; CBC carries none. 8102 is a pathologist, 8201 is not.
    struct Case {
        const char* what;
        bool inpatient;
        QString roomClass, exam, pathoSelection, typed;
        bool listPicks;  // the pathologist list: 8101 picked, or closed without a pick
        QString reader, name, fee, message;
    };
    const QVector<Case> cases = {
        {"in-patient, class C", true, "C", "6001", "N", "8102", false, "8102", "SALAZAR,RENATO", "700", ""},
        {"in-patient, class F: no fee", true, "F", "6001", "N", "8102", false, "8102", "SALAZAR,RENATO", "99", ""},
        {"an exam without a fee", true, "C", "1001", "N", "8201", false, "8201", "DELA PAZ,ANTONIO", "99", ""},
        {"out-patient: the class A fee", false, "C", "6001", "N", "8102", false, "8102", "SALAZAR,RENATO", "500", ""},
        {"pathologist picked from the list", true, "B", "6001", "Y", "8102", true, "8101", "MADRIGAL,TERESITA", "600", ""},
        {"in-patient, no pick: the typed code goes on", true, "B", "6001", "Y", "8102", false, "8102", "SALAZAR,RENATO",
         "600", ""},
        {"out-patient, no pick: nothing", false, "B", "6001", "Y", "8102", false, "", "", "99", "Invalid Doctor!"},
        {"a doctor the search does not find", true, "C", "6001", "N", "X999", false, "", "", "99", "Invalid Doctor!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.dialogs().clearMessages();
        platform.dialogs().onModal(QStringLiteral("lab::frmLabSearchPF"), [&c](QWidget* w) {
            auto& list = static_cast<lab::frmLabSearchPF&>(*w);
            if (!c.listPicks) return list.cmdClose_Click();
            list.Search(QStringLiteral("MADRIGAL"));
            list.grdResults->setCurrentCell(0, 0);
            list.cmdSelect_Click();
        });
        Grid g({"2612015", "MED101", c.roomClass}, c.inpatient);
        g.grid->setCellText(1, col::Fee, "99");
        g.examGrid->state().pathoSelection = c.pathoSelection;
        g.pricing->SetReader(c.typed, c.exam);
        EXPECT_EQ(g.cell(col::Reader), c.reader);
        EXPECT_EQ(g.cell(col::ReaderName), c.name);
        EXPECT_EQ(g.cell(col::Fee), c.fee);
        EXPECT_EQ(platform.dialogs().prompts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!c.message.isEmpty()) {
            EXPECT_EQ(platform.dialogs().lastMessage().title, "Invalid Code");
        }
    }
}

}  // namespace
}  // namespace requeststest
