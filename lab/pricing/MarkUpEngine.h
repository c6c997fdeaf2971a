// The laboratory's configurable mark-ups on the exam rows of an entry window, and the window's
// batch total. Four mark-ups (STAT, ER patient, holiday, beyond regular hours), each with a rate and
// an operator; when two or more mark-ups that are subject to the limit fall on one row, one limit
// amount replaces them, and mark-ups exempt from the limit are always added on top.
//
// One engine serves every entry window. It is widget-free: it reads and writes the host window's
// exam table, check boxes, total label and per-row surcharge flags through `MarkUpHost`, and all
// money is exact: rates are kept exactly as configured, the mark-up amounts are exact fractions
// (`ExactNumber`), and a row's Amount is rounded once, to the two decimals it is shown with. The differences between the windows (which rows count as
// STAT, which price column "*" and "/" use, the format of the total, the request checks) are a
// `MarkUpVariant` chosen when the host creates its engine.
//
// A host calls `GetMarkUps` once when it loads (after setting up its grid) and `InitMarkUps` after
// each change that moves a price: a box click, an exam put on a row and priced, a Type or quantity
// edit. A host that edits more than one table (the communication window after "Add Exam") passes
// the table being edited; the total then shows that table. The host marks a row as surcharged when
// the surcharge raised that row's price (`MarkUpTable::RowSurcharged`). A window plugs its grid,
// boxes and total label in through `MarkUpWidgets` (MarkUpWidgets.h).
#pragma once

#include "lab/pricing/ExactNumber.h"
#include "platform/money.h"

#include <QString>

#include <optional>

namespace lab {

// The exam table of a host window. Row 0 holds the headers; exam rows are 1 .. Rows() - 1.
class MarkUpTable {
public:
    virtual ~MarkUpTable() = default;
    virtual int Rows() const = 0;
    virtual QString TextMatrix(int row, int col) const = 0;
    virtual void setTextMatrix(int row, int col, const QString& text) = 0;
    // True when the surcharge raised the price of the exam on this row: the STAT mark-up is not
    // added to such a row (it still counts toward the limit).
    virtual bool RowSurcharged(int row) const = 0;
};

enum class MarkUpBox { Stat, ERPatient, Holiday };

class MarkUpHost {
public:
    virtual ~MarkUpHost() = default;
    // The table the engine works on when the host names none.
    virtual MarkUpTable& markUpTable() = 0;
    virtual bool boxTicked(MarkUpBox box) const = 0;
    // Ticking a box from code runs the host's handling of that box, as a click does.
    virtual void setBoxTicked(MarkUpBox box, bool ticked) = 0;
    virtual void setBoxEnabled(MarkUpBox box, bool enabled) = 0;
    // The caption of the "Total Charges" label.
    virtual void setBatchTotal(const QString& caption) = 0;
    // The nurse request number the request checks look up (empty when the window holds none).
    virtual QString requestNumber() const { return {}; }
};

// Positions of the cells the engine uses.
namespace markupcol {
constexpr int Code = 1, Type = 3, Qty = 6, ItemPrice = 7, Price = 8, Amount = 9;
}

struct MarkUpVariant {
    enum class StatTest { RowTypeOrBox, BoxOnly };
    enum class PriceColumn { PriceExceptHoliday, ItemPriceForAll };
    enum class TotalFormat { Regional, Grouped };

    // STAT is on for a row whose Type is "STAT" or while the Stat box is ticked; or only by the box.
    StatTest statTest = StatTest::RowTypeOrBox;
    // The price "*" and "/" work on: Price for the limit, STAT, ER and beyond-hours amounts and Item
    // Price for the holiday amount; or Item Price for all five.
    PriceColumn priceColumn = PriceColumn::PriceExceptHoliday;
    // "P " and the sum in the workstation's number format, or formatted "##,###.00".
    TotalFormat totalFormat = TotalFormat::Regional;
    // ValidateStat and ValidateER look the request up; when false they do nothing.
    bool requestChecks = true;

    // The in-patient and out-patient entry windows.
    static MarkUpVariant standard() { return {}; }
    // The ward communication window.
    static MarkUpVariant communication() {
        return {StatTest::BoxOnly, PriceColumn::ItemPriceForAll, TotalFormat::Grouped, true};
    }
    // The cash assessment window.
    static MarkUpVariant cashAssessment() {
        return {StatTest::RowTypeOrBox, PriceColumn::PriceExceptHoliday, TotalFormat::Grouped, false};
    }
};

// The options row of "Laboratory..Lab_MarkUpOptions_KQZLH '0'". A rate of 0 switches its mark-up
// (or the limit) off. An exemption flag "1" makes its mark-up an exception from the limit (exempt):
// it is always added on top; any other text leaves it subject to the limit.
struct MarkUpOptions {
    ExactNumber MarkUpLimitRate;
    QString MarkUpLimitOperator;
    ExactNumber BeyondRegHrsRate;
    QString BeyondRegHrsOperator;
    QString BRHStartTime;
    QString BRHEndTime;
    ExactNumber StatRate;
    QString StatOperator;
    ExactNumber ERRate;
    QString EROperator;
    ExactNumber HolidayRate;
    QString HolidayOperator;
    QString ExStat;
    QString ExBeyond;
    QString ExER;
    QString ExHoliday;
};

class MarkUpEngine {
public:
    explicit MarkUpEngine(MarkUpHost& host, MarkUpVariant variant = MarkUpVariant::standard());

    // Reads the options with their four exemption flags and disables the boxes whose rate is 0. No
    // row: nothing changes.
    void GetMarkUps();
    // The checks: each may tick a box (which runs the host's click handling).
    void ValidateHoliday();
    // `strNurseRequestNum` empty: the request number the host holds.
    void ValidateStat(const QString& strNurseRequestNum = {});
    void ValidateER();
    // Sets IsBeyondRegHrs from the server's time and the configured regular hours.
    void ValidateTime();
    // Recomputes the Amount of every coded row of the host's table (or of `table`), then the total
    // of that same table.
    void InitMarkUps();
    void InitMarkUps(MarkUpTable& table);
    void ClearMarkUps();
    void ComputeAmountMarkup(int row);
    void ComputeHMarkUpLimit(int row);
    void ComputeBeyondRegHrsMarkUp(int row);
    void ComputeStatMarkUp(int row);
    void ComputeERPatientMarkUp(int row);
    void ComputeHolidayMarkUp(int row);
    void ComputeTotal();

    const MarkUpOptions& options() const { return m_options; }
    // For hosts and tests that set the options without the database.
    void setOptions(const MarkUpOptions& options, bool limitIsNumeric = true);
    ExactNumber StatRate() const { return m_options.StatRate; }
    bool IsBeyondRegHrs() const { return m_isBeyondRegHrs; }
    const MarkUpVariant& variant() const { return m_variant; }

    // The per-row amounts of the row in hand, exact (0 between rows).
    ExactNumber MarkUpLimitAmount() const { return m_limitAmount; }
    ExactNumber BeyondRegHrsMarkUpAmount() const { return m_brhAmount; }
    ExactNumber StatMarkUpAmount() const { return m_statAmount; }
    ExactNumber ERMarkUpAmount() const { return m_erAmount; }
    ExactNumber HolidayMarkUpAmount() const { return m_holidayAmount; }

    // Reads a number from a cell leniently: the leading number of the text, "." as the decimal
    // point; empty or non-numeric text reads as 0.
    static platform::Money cellNumber(const QString& text);
    // The same number, exactly as the cell writes it.
    static ExactNumber cellExact(const QString& text);
    // "P " and the sum as the variant shows it.
    static QString totalCaption(platform::Money sum, MarkUpVariant::TotalFormat format);
    // The workstation's number format with two decimals (grouping, leading zero, negative sign).
    static QString regionalNumber(platform::Money value);
    // Whether `serverTime` lies outside the regular hours from `start` to `end` (at or before the
    // start, or at or after the end). Times that do not read as times give false.
    static bool beyondRegularHours(const QString& start, const QString& end, const QString& serverTime);

    static const QString& operatorMessage();
    static const QString& limitNotNumericMessage();

private:
    enum Mark { Beyond, ER, Holiday, Stat };
    MarkUpTable& table() const;
    bool statOn(int row) const;
    bool isOn(Mark m, int row) const;
    bool isExempt(Mark m) const;
    // Works out one amount by `op`; an operator that is not recognised shows the message and
    // answers nothing.
    std::optional<ExactNumber> amountBy(const QString& op, const ExactNumber& rate, int row, bool itemPrice) const;
    void CheckSunday();

    MarkUpHost& m_host;
    MarkUpVariant m_variant;
    MarkUpOptions m_options;
    bool m_limitIsNumeric = true;
    bool m_isBeyondRegHrs = false;
    MarkUpTable* m_passTable = nullptr;  // the table of the pass in progress

    ExactNumber m_limitAmount, m_brhAmount, m_statAmount, m_erAmount, m_holidayAmount;
};

}  // namespace lab
