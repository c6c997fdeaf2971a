// The exam grid of the entry windows and the pricing of its rows.
//
// `ExamGrid` lays the grid out (`Initialize_TableInput`), handles its four events, applies the
// quantity rule, checks the rows before a save (`ValidateExamCodes`) and writes the totals.
// `RowPricing` puts an exam on a row and prices it (`AddExam`), re-prices a row whose Type changed
// (`ChangeExamType`) and finds a row's reader (`SetReader`). Both are widget-free: they work on the
// grid by its role (platform::EntryGrid) and reach the window's other parts (check boxes, labels,
// the specimen list, the patient) through `EntryHooks`. The differences between the in-patient and
// the out-patient window are `EntryRules`.
#pragma once

#include "lab/pricing/MarkUpEngine.h"
#include "lab/charging/ChargePosting.h"
#include "platform/entrygrid.h"
#include "platform/money.h"
#include "platform/record.h"

#include <QString>
#include <QVector>

#include <functional>

namespace lab::charging {

// Grid columns.
namespace col {
constexpr int Code = 1, Exam = 2, Type = 3, SpecimenID = 4, Specimen = 5, Qty = 6, ItemPrice = 7, Price = 8,
              Amount = 9, Reader = 10, ReaderName = 11, Fee = 12, Section = 13, PriceOpen = 14;
}

struct EntryRules {
    // RateTable: the look-up record's rate of the room class (late charges, manual requests).
    enum class BasePrice { RoomClass, Visit, RateTable };
    enum class Fee { RoomClass, ClassA };

    QString patientType;           // "I" or "O": the surcharge's patient type
    int closingHour = 16;          // after hours: a server hour above this (or below 6)
    int columns = 15;
    bool backtickInGrid = true;    // an apostrophe typed in a cell becomes a backtick
    int saveCheckColumn = col::Qty;  // the column ValidateExamCodes requires a number in
    QVector<int> enteredToCode;    // entering these columns puts the cursor on the Code column
    bool enterCopiesAmount = false;  // Enter in Amount copies it into Price (out-patient)
    BasePrice basePrice = BasePrice::RoomClass;
    Fee fee = Fee::RoomClass;
    bool statOnSurcharge = false;  // after hours, a surcharged exam is STAT when the set-up says so
    bool flagsAtStart = false;     // AddExam accepts before the look-up (out-patient)

    // The late-charge and manual request windows (no mark-up engine; every flag below is false or
    // as its default says for the in-patient and out-patient windows).
    QString rateLetters;            // RateTable: the room classes with a rate column of their own
    bool otherClassAtRateA = false; // RateTable: any other class, or none, is priced at RateA (else 0)
    bool specialHmoClient = false;  // RateTable: client "KQZLH" prices a special HMO's exams at its rates
    bool readerAtAdd = true;        // an added exam takes its default reader and the reader's fee
    bool lockAmountAtAdd = false;   // an added exam locks Amount and leaves the cursor on Code
    // After hours stays what the clock said at the grid set-up; a row's own surcharge (its row tag)
    // decides what its re-pricing starts from.
    bool afterHoursFromClock = false;
    // The quantity limit, the reader's fee and the STAT mark-up of a typed Item Price follow the
    // row's own exam, not the exam added last.
    bool rowOwnExam = false;
    bool statAnswerTypeChange = false;  // a Type change re-prices by the exam's STAT answer alone
    QString nullSpecimen;           // what an exam's only specimen shows when it has no description
    bool quantityDecimals = false;      // a quantity with decimals is taken as typed
    bool zeroOpenPriceOnQuantity = false;  // a confirmed quantity clears an open Item Price for retyping
    bool specimenKeepsAmount = false;   // closing the specimen list leaves Amount = Price x Qty
    bool groupedChangeTotal = false;    // the change event's total is "##,###.00", not regional

    static EntryRules inpatient();
    static EntryRules outpatient();
    static EntryRules lateCharge();
    static EntryRules manualBacklog();
};

// What the grid and the pricing need of the window around them.
struct EntryHooks {
    std::function<void(const QString&)> setToday;         // lblToday
    std::function<void(const QString&)> setBatchTotal;    // lblBatchTotal
    std::function<void(const QString&)> setTotalRequests; // lblTotalRequests
    std::function<bool()> statTicked;                     // chkStat
    std::function<void(bool)> setStatTicked;              // chkStat, which runs its click handling
    std::function<void()> initMarkUps;                    // the window's mark-up engine
    std::function<bool()> statRateSet;                    // StatRate is not 0: STAT rows by the mark-ups
    // Shows the specimen list with (code, description) rows; the window reports the pick back.
    std::function<void(const QVector<QPair<QString, QString>>&)> showSpecimens;
    // The patient: ID number as typed, room shown, room class of the admission.
    std::function<QString()> idNumber;
    std::function<QString()> room;
    std::function<QString()> roomClass;
    // The room class of a reader's fee, when it is not the one of the rates.
    std::function<QString()> feeRoomClass;
    // An exam was put on a row (its code accepted and the row priced).
    std::function<void()> examPut;
};

// The row state the grid handlers and the pricing share.
struct ExamRowState {
    QString currentExam;
    QString pathoSelection;
    int maxQty = 0;
    bool afterHours = false;
    bool codeRejected = false;
    bool examAccepted = false;
    bool donor = false;
};

class RowPricing;

class ExamGrid {
public:
    ExamGrid(platform::EntryGrid& grid, EntryRules rules, EntryHooks hooks);

    platform::EntryGrid& grid() { return m_grid; }
    const EntryRules& rules() const { return m_rules; }
    ExamRowState& state() { return m_state; }
    void setPricing(RowPricing* pricing) { m_pricing = pricing; }

    // The grid laid out with one empty entry row, then the day's greeting and the after-hours state
    // read from the server.
    void Initialize_TableInput();
    // The layout alone, without a read: columns, headings, one empty entry row.
    void LayOut();
    void CellEntered();
    void LookupRequested();
    void CellChanged();
    void CellKeyPress(int& keyAscii);
    void LineDeleted();
    bool ValidateExamCodes();

    // The specimens of the current row's exam (column 4 and 5, or the list).
    void LoadSpecimens(const QString& examCode, const QString& filter);
    // A key in the specimen list: Enter takes (code, description); any key ends the choice.
    void SpecimenKey(int keyAscii, const QString& code, const QString& description);

    // The quantity rule on the current row's Qty cell; true when it showed a message.
    bool ApplyQuantityRule();
    // Enter in Qty of the late-charge and manual windows: the rule and Amount = Price x Qty (the key's
    // handler then shows the total).
    void PlainQuantityRule();
    // "P " and the amounts (and fees) in the workstation's number format.
    QString totalCaption(bool withFees) const;
    // Writes the total of the rows on screen, amounts and fees, when no mark-up engine writes it.
    void ShowTotal();

    // The rows of a slip as the posting reads them, rows 1 .. Rows() - 1.
    QVector<posting::SlipRow> slipRows() const;

private:
    platform::EntryGrid& m_grid;
    EntryRules m_rules;
    EntryHooks m_hooks;
    ExamRowState m_state;
    RowPricing* m_pricing = nullptr;
};

class RowPricing {
public:
    RowPricing(ExamGrid& grid, EntryHooks hooks);

    void AddExam(const QString& text);
    void ChangeExamType();
    // The re-pricing of the late-charge and manual windows: by the exam's STAT answer, no mark-ups.
    void ChangeExamTypeByStatAnswer();
    void SetReader(const QString& readerText, const QString& examCode);
    // Click of chkStat: every coded row STAT or ROUTINE, then the mark-ups.
    void StatClicked(bool ticked);

    // The base price of an exam for the window's patient (rules step 7), from the look-up record.
    platform::Money BasePrice(const platform::Record& exam, const QString& examId);

private:
    ExamGrid& m_grid;
    EntryHooks m_hooks;
};

}  // namespace lab::charging
