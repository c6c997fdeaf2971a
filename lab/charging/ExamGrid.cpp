/*
 * Drives the laboratory exam-entry grid of the charge windows. EntryRules presets fix each
 * window's behaviour: patient type, closing hour, column count, which columns send the cursor back
 * to Code, and how base prices and fees are chosen. ExamGrid reacts to the grid's cell events and
 * keeps the totals, while RowPricing fills a row when an exam code is entered and re-prices it
 * when its type, reader or STAT tick changes. The two share the row flags in ExamRowState:
 * RowPricing registers itself with setPricing, and ExamGrid forwards the Code, Type and reader
 * keys to it. Everything outside the grid, such as captions, mark-ups, patient data and the
 * specimen list, is reached through the optional EntryHooks functions, each of which is checked
 * before use.
 */
#include "lab/charging/ExamGrid.h"

#include "lab/pricing/MarkUpEngine.h"
#include "lab/pricing/columns.h"
#include "lab/pricing/frmLabSearchPF.h"
#include "lab/pricing/pricing.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

namespace lab::charging {
namespace {

using platform::Money;

// Numeric tests go through vb::IsNumeric and values through MarkUpEngine::cellNumber, so every
// cell here is read the way the mark-up engine reads it; priceText writes 1250.5 as "1250.50".
bool isNumber(const QString& text) { return vb::IsNumeric(text); }
Money number(const QString& text) { return MarkUpEngine::cellNumber(text); }
QString priceText(Money m) { return vb::Format(m, QStringLiteral("#####.00")); }

// The grid by the access the shared duplicate test needs.
class GridAccess : public modGlobal::EntryGridAccess {
public:
    // Holds a reference to the grid and must not outlive it; setRow moves the grid's current row,
    // as the shared duplicate test expects.
    explicit GridAccess(platform::EntryGrid& g) : m_g(g) {}
    int Rows() const override { return m_g.Rows(); }
    QString Get_CellText(int row, int col) const override { return m_g.Get_CellText(row, col); }
    void setRow(int row) override { m_g.setRow(row); }

private:
    platform::EntryGrid& m_g;
};

}  // namespace

// Enter on columns 13, 8, 9, 2 or 4 sends the cursor back to Code through CellEntered; the
// after-hours test uses 16 as the closing hour, and Qty is the column checked before a save.
EntryRules EntryRules::inpatient() {
    EntryRules r;
    r.patientType = QStringLiteral("I");
    r.closingHour = 16;
    r.columns = 15;
    r.backtickInGrid = true;
    r.saveCheckColumn = col::Qty;
    r.enteredToCode = {13, 8, 9, 2, 4};
    return r;
}

// With 17 columns, LayOut's last loop locks columns 15 and 16. Enter in Amount copies it to Price,
// fees come from class A, and AddExam sets the accept flags before it searches.
EntryRules EntryRules::outpatient() {
    EntryRules r;
    r.patientType = QStringLiteral("O");
    r.closingHour = 18;
    r.columns = 17;
    r.backtickInGrid = false;
    r.saveCheckColumn = col::Amount;
    r.enteredToCode = {16, 15, 8, 9, 2, 4};
    r.enterCopiesAmount = true;
    r.basePrice = BasePrice::Visit;
    r.fee = Fee::ClassA;
    r.statOnSurcharge = true;
    r.flagsAtStart = true;
    return r;
}

// The late-charge window: an admission whose bill is made, priced by its room class from RateA to
// RateG, surcharged as an in-patient, after hours from 17:00.
EntryRules EntryRules::lateCharge() {
    // rowOwnExam makes the quantity limit and the mark-ups follow the row's own Code rather than
    // the last exam entered; with readerAtAdd false, AddExam fills neither reader nor fee.
    EntryRules r;
    r.patientType = QStringLiteral("I");
    r.closingHour = 16;
    r.columns = 15;
    r.backtickInGrid = false;
    r.saveCheckColumn = col::Qty;
    r.enteredToCode = {2, 4, 8, 9, 13};
    r.basePrice = BasePrice::RateTable;
    r.rateLetters = QStringLiteral("ABCDEFG");
    r.otherClassAtRateA = true;
    r.specialHmoClient = true;
    r.readerAtAdd = false;
    r.afterHoursFromClock = true;
    r.rowOwnExam = true;
    r.statAnswerTypeChange = true;
    r.specimenKeepsAmount = true;
    return r;
}

// The manual request window: rates A to D only (any other class 0), surcharged as an out-patient,
// after hours from 19:00; quantities as typed, the Amount checked before a save.
EntryRules EntryRules::manualBacklog() {
    // Starts from lateCharge, so rowOwnExam, afterHoursFromClock, statAnswerTypeChange,
    // specimenKeepsAmount and readerAtAdd false carry over unless changed below.
    EntryRules r = lateCharge();
    r.patientType = QStringLiteral("O");
    r.closingHour = 18;
    r.saveCheckColumn = col::Amount;
    r.enteredToCode = {2, 4, 8};
    r.rateLetters = QStringLiteral("ABCD");
    r.otherClassAtRateA = false;
    r.specialHmoClient = false;
    r.lockAmountAtAdd = true;
    r.quantityDecimals = true;
    r.zeroOpenPriceOnQuantity = true;
    r.groupedChangeTotal = true;
    return r;
}

ExamGrid::ExamGrid(platform::EntryGrid& grid, EntryRules rules, EntryHooks hooks)
    : m_grid(grid), m_rules(std::move(rules)), m_hooks(std::move(hooks)) {
    // A code, quantity or price being typed is kept (and priced) before Save acts, however pressed.
    KeepTypedCells(grid.widget());
}

void ExamGrid::Initialize_TableInput() {
    // The rows go before anything is read: a read that fails leaves an empty grid, never the rows of
    // the slip before (which a save would post a second time).
    LayOut();
    // The same greeting goes to the window's date caption and to the after-hours test, and the
    // afterHours flag set here is what AddExam and ChangeExamType read.
    const QString greeting = modGlobal::GetHolidayGreeting();
    if (m_hooks.setToday) m_hooks.setToday(greeting);
    m_state.afterHours = gobjDateSettings().IsAfterHours(m_rules.closingHour, greeting);
}

void ExamGrid::LayOut() {
    // Setting one row and then two, with a refresh between them, leaves only the header and one
    // empty entry row.
    m_grid.setCols(m_rules.columns);
    m_grid.setRows(1);
    m_grid.Refresh();
    m_grid.setRows(2);
    m_grid.Refresh();
    // The widths of 10 keep columns 4, 8, 10, 13 and 14 in the grid but out of sight.
    m_grid.setColWidths({100, 700, 4700, 1250, 10, 1500, 510, 1150, 10, 1150, 10, 4700, 1150, 10, 10});
    const QVector<QPair<int, const char*>> captions = {{1, "Code"}, {2, "Exam Description"}, {3, "Type"}, {4, "Sp.ID"},
                                                       {5, "Specimen"}, {6, "Qty"}, {9, "Amount"}, {8, "Price"},
                                                       {7, "Item Price"}, {11, "Reader Name"}, {12, "Fee"}};
    m_grid.setCellText(0, 0, QString());
    for (const auto& [c, caption] : captions) m_grid.setCellText(0, c, QString::fromLatin1(caption));
    // Only the entry row gets editors: a lookup for Code and a ROUTINE/STAT list for Type.
    m_grid.setCellEditor(1, col::Code, platform::EntryGrid::Editor::Lookup);
    m_grid.setCellEditor(1, col::Type, platform::EntryGrid::Editor::List, QStringLiteral("ROUTINE\r\nSTAT\r\n"));
    // Every computed or code-only column is locked; AddExam later unlocks Qty, Fee, ReaderName and
    // ItemPrice row by row, as the exam allows.
    for (int c : {2, 4, 6, 9, 8, 7, 13, 10, 11, 12, 14}) m_grid.LockColumn(c);
    for (int c = 15; c < m_rules.columns; ++c) m_grid.LockColumn(c);
    m_grid.setRow(1);
    m_grid.setCol(col::Code);
}

void ExamGrid::CellEntered() {
    // The listed columns, a code just rejected (the flag is cleared once it has been used) and a
    // row with no accepted exam all return the cursor to Code.
    if (m_rules.enteredToCode.contains(m_grid.Col())) m_grid.setCol(col::Code);
    if (m_state.codeRejected) {
        m_state.codeRejected = false;
        m_grid.setCol(col::Code);
    } else if (!m_state.examAccepted) {
        m_grid.setCol(col::Code);
    }
}

void ExamGrid::LookupRequested() {
    // An empty code leaves the choice of exam to the search in SearchLabCode.
    if (m_pricing) m_pricing->AddExam(QString());
    ShowTotal();
}

void ExamGrid::ShowTotal() {
    // With a mark-up engine, the engine writes the total whenever it recomputes the rows.
    if (m_hooks.initMarkUps || !m_hooks.setBatchTotal) return;
    // Without a batch-total hook nothing is shown.
    m_hooks.setBatchTotal(totalCaption(true));
}

// Sums Amount, and Fee when asked, over rows 1 to Rows()-1: amounts 100 and 250.5 with a fee of 50
// give 400.5, shown as "P 400.50" in grouped windows.
QString ExamGrid::totalCaption(bool withFees) const {
    const int last = m_grid.Rows() - 1;
    Money sum = m_grid.ColumnTotal(col::Amount, 1, last);
    if (withFees) sum += m_grid.ColumnTotal(col::Fee, 1, last);
    if (m_rules.groupedChangeTotal) return QStringLiteral("P ") + vb::Format(sum, QStringLiteral("##,###.00"));
    return MarkUpEngine::totalCaption(sum, MarkUpVariant::TotalFormat::Regional);
}

void ExamGrid::CellChanged() {
    const int r = m_grid.Row();
    // Only a Type change re-prices. When the STAT rate is set, the STAT box follows the cell and
    // mark-ups are recomputed, so the rate comes from the mark-up engine rather than from
    // ChangeExamType.
    if (m_grid.Col() == col::Type) {
        if (m_hooks.statRateSet && m_hooks.statRateSet()) {
            if (m_hooks.setStatTicked) m_hooks.setStatTicked(m_grid.Get_CellText(r, col::Type) == QLatin1String("STAT"));
            if (isNumber(m_grid.Get_CellText(r, col::Price)) && m_hooks.initMarkUps) m_hooks.initMarkUps();
        } else if (m_pricing) {
            m_pricing->ChangeExamType();
        }
        if (m_hooks.initMarkUps) m_hooks.initMarkUps();
    }
    // The total is written with fees on every change, even in windows with a mark-up engine.
    if (m_hooks.setBatchTotal) m_hooks.setBatchTotal(totalCaption(true));
}

void ExamGrid::LineDeleted() {
    // The grid lost a row: the total and the count follow it.
    if (m_hooks.initMarkUps) m_hooks.initMarkUps();
    // The count is every row below the header.
    if (m_hooks.setTotalRequests) m_hooks.setTotalRequests(QString::number(m_grid.Rows() - 1));
    ShowTotal();
}

// Returns true only when the user was shown a message. A non-number is reset to 1 silently and
// returns false. Without quantityDecimals, "2.5" or "0" is refused with a message; with it, only
// the maximum applies.
bool ExamGrid::ApplyQuantityRule() {
    const int r = m_grid.Row();
    QString cell = m_grid.Get_CellText(r, col::Qty);
    auto reset = [&] { m_grid.setCellText(r, col::Qty, QStringLiteral("1")); };
    if (!isNumber(cell)) {
        reset();
        return false;
    }
    if (!m_rules.quantityDecimals && (cell.contains(u'.') || vb::Val(cell) <= 0)) {
        platform::msgBox(QStringLiteral("Invalid quantity value!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        reset();
        return true;
    }
    // maxQty is the value AddExam stored for the last exam added, or, with rowOwnExam, that of the
    // row's own exam: with a maximum of 3, typing 5 resets the cell to 1. This reload replaces the
    // shared exam record.
    int maxQty = m_state.maxQty;
    if (m_rules.rowOwnExam) {
        clsLoadExam& rec = gobjLoadExam();
        rec.LoadExam(m_grid.Get_CellText(r, col::Code));
        maxQty = int(vb::Val(rec.MaxQty()));
    }
    if (vb::Val(cell) > maxQty) {
        platform::msgBox(QStringLiteral("Quantity entered exceeded maximum value!\r\nQuantity will be changed to 1.\r\n"
                                        "Please double check quantity entry."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Invalid Quantity Entry"));
        reset();
        return true;
    }
    return false;
}

void ExamGrid::CellKeyPress(int& keyAscii) {
    // keyAscii is passed by reference, so the replaced key is the one the grid receives; only
    // Enter (13) goes further.
    if (m_rules.backtickInGrid) keyAscii = modGlobal::ReplaceApostropheKey(keyAscii);
    if (keyAscii != 13) return;
    const int r = m_grid.Row();
    auto markUps = [&] {
        if (m_hooks.initMarkUps) m_hooks.initMarkUps();
    };
    switch (m_grid.Col()) {
    case col::Code:
        if (m_pricing) m_pricing->AddExam(m_grid.Get_CellText(r, col::Code));
        if (m_hooks.setTotalRequests) m_hooks.setTotalRequests(QString::number(m_grid.Rows() - 1));
        break;
    case col::Type:
        if (m_hooks.statRateSet && m_hooks.statRateSet()) {
            if (isNumber(m_grid.Get_CellText(r, col::Price))) markUps();
        } else if (m_pricing) {
            m_pricing->ChangeExamType();
        }
        // Type Enter also refreshes the specimen choice with no filter and recomputes the
        // mark-ups.
        m_state.currentExam = m_grid.Get_CellText(r, col::Code);
        LoadSpecimens(m_state.currentExam, QString());
        markUps();
        break;
    case col::Specimen:
        m_state.currentExam = m_grid.Get_CellText(r, col::Code);
        // The typed specimen text filters the lookup.
        LoadSpecimens(m_state.currentExam, m_grid.Get_CellText(r, col::Specimen));
        break;
    case col::Amount:
        // Enter in Amount makes the typed amount the row's Price.
        if (m_rules.enterCopiesAmount) {
            m_grid.setCellText(r, col::Price, m_grid.Get_CellText(r, col::Amount));
            m_grid.setCol(col::Amount);
        }
        break;
    case col::ReaderName:
        if (m_pricing)
            m_pricing->SetReader(m_grid.Get_CellText(r, col::ReaderName),
                                 m_rules.rowOwnExam ? m_grid.Get_CellText(r, col::Code) : m_state.currentExam);
        break;
    case col::ItemPrice: {
        // Acts only on rows whose exam has no fixed rate (PriceOpen "Y"). A STAT row gets the exam
        // mark-up on the typed price, and Amount is Price x Qty, so a marked-up price of 250 with
        // Qty 2 gives 500.00.
        if (m_grid.Get_CellText(r, col::PriceOpen) != QLatin1String("Y")) break;
        const QString item = m_grid.Get_CellText(r, col::ItemPrice);
        if (m_grid.Get_CellText(r, col::Type) != QLatin1String("STAT")) m_grid.setCellText(r, col::Price, item);
        else
            m_grid.setCellText(r, col::Price,
                               columns::shortNumber(modGlobal::ApplyExamMarkup(
                                   number(item), m_rules.rowOwnExam ? m_grid.Get_CellText(r, col::Code) : m_state.currentExam)));
        const Money amount = m_rules.quantityDecimals
                                 ? number(m_grid.Get_CellText(r, col::Price)) * number(m_grid.Get_CellText(r, col::Qty))
                                 : number(m_grid.Get_CellText(r, col::Price)) * qint64(vb::Val(m_grid.Get_CellText(r, col::Qty)));
        m_grid.setCellText(r, col::Amount, priceText(amount));
        // This caption leaves out fees and is written only when a mark-up hook exists.
        if (m_hooks.setBatchTotal && m_hooks.initMarkUps)
            m_hooks.setBatchTotal(QStringLiteral("P ") +
                                  vb::Format(m_grid.ColumnTotal(col::Amount, 1, m_grid.Rows() - 1), QStringLiteral("0.00")));
        break;
    }
    case col::Qty: {
        // Rate-table windows keep open prices at zero and can take decimal quantities, so they use
        // PlainQuantityRule.
        if (m_rules.basePrice == EntryRules::BasePrice::RateTable) {
            PlainQuantityRule();
            break;
        }
        const bool told = ApplyQuantityRule();
        // The quantity is cut to a whole number here; after a message the cursor goes to Specimen.
        const qint64 q = qint64(vb::Val(m_grid.Get_CellText(r, col::Qty)));
        m_grid.setCellText(r, col::Amount, priceText(number(m_grid.Get_CellText(r, col::Price)) * q));
        markUps();
        m_grid.setCol(told ? col::Specimen : col::Qty);
        markUps();
        break;
    }
    default: break;
    }
    // Whatever the key changed (an exam put on a row, a type, a quantity, a price, a fee), the total
    // is the sum of the rows as they now stand.
    ShowTotal();
}

bool ExamGrid::ValidateExamCodes() {
    const QString message = QStringLiteral("Please fill-in valid Exam Codes.");
    const QString title = QStringLiteral("Invalid Exam Code");
    // Rows 1 to Rows()-2 are checked, so the last row is treated as the empty entry row. The
    // cursor is left on the first bad row so the user lands on it.
    for (int r = 1; r <= m_grid.Rows() - 2; ++r) {
        m_grid.setRow(r);
        m_grid.setCol(col::Code);
        const QString code = m_grid.Get_CellText(r, col::Code);
        if (code.isEmpty() || !isNumber(code)) {
            platform::msgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Information, title);
            return false;
        }
    }
    // The second pass checks the window's save column (Qty or Amount) with the same message.
    for (int r = 1; r <= m_grid.Rows() - 2; ++r) {
        m_grid.setRow(r);
        m_grid.setCol(m_rules.saveCheckColumn);
        const QString value = m_grid.Get_CellText(r, m_rules.saveCheckColumn);
        if (value.isEmpty() || !isNumber(value)) {
            platform::msgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Information, title);
            m_grid.setCol(col::Code);
            return false;
        }
    }
    return true;
}

void ExamGrid::LoadSpecimens(const QString& examCode, const QString& filter) {
    platform::Recordset rs = db().call(QStringLiteral("Lab_Get_Specimen"), {examCode, filter});
    const int r = m_grid.Row();
    // One match fills both specimen cells at once; a null name takes the window's nullSpecimen
    // text.
    if (rs.recordCount() == 1) {
        const QString specimen = QStringLiteral("Specimen");
        m_grid.setCellText(r, col::Specimen, rs.isNull(specimen) ? m_rules.nullSpecimen : rs.text(specimen));
        m_grid.setCellText(r, col::SpecimenID, rs.text(QStringLiteral("Code")));
        m_grid.setCol(col::Specimen);
        return;
    }
    // A filter that matches nothing is retried without it, and an exam with no specimen at all is
    // stored as "0"/"None". A retry that finds exactly one is shown as a one-item list, not filled
    // in.
    if (rs.isEmpty()) {
        rs = db().call(QStringLiteral("Lab_Get_Specimen"), {examCode, QString()});
        if (rs.isEmpty()) {
            m_grid.setCellText(r, col::SpecimenID, QStringLiteral("0"));
            m_grid.setCellText(r, col::Specimen, QStringLiteral("None"));
            m_grid.setCol(col::Specimen);
            return;
        }
    }
    QVector<QPair<QString, QString>> items;
    for (; !rs.eof(); rs.moveNext()) items.append({rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("Specimen"))});
    // Several specimens are offered through the hook, and the cells stay as they were until
    // SpecimenKey.
    if (m_hooks.showSpecimens) m_hooks.showSpecimens(items);
}

// Enter in Qty for rate-table windows: Amount is Price x Qty, with the quantity kept as a decimal
// only when quantityDecimals is set.
void ExamGrid::PlainQuantityRule() {
    const int r = m_grid.Row();
    const bool told = ApplyQuantityRule();
    const QString qty = m_grid.Get_CellText(r, col::Qty);
    const Money price = number(m_grid.Get_CellText(r, col::Price));
    const Money amount = m_rules.quantityDecimals ? price * number(qty) : price * qint64(vb::Val(qty));
    m_grid.setCellText(r, col::Amount, priceText(amount));
    m_grid.setCol(col::Qty);
    // An open price is typed anew for the new quantity.
    if (m_rules.zeroOpenPriceOnQuantity && m_grid.Get_CellText(r, col::PriceOpen) == QLatin1String("Y"))
        for (int c : {col::Amount, col::Price, col::ItemPrice}) m_grid.setCellText(r, c, QStringLiteral("0.00"));
    // After a message the cursor moves on to Specimen.
    if (told) m_grid.setCol(col::Specimen);
}

// Called when the specimen list answers; code and description are the item chosen, empty when none
// was.
void ExamGrid::SpecimenKey(int keyAscii, const QString& code, const QString& description) {
    const int r = m_grid.Row();
    if (m_rules.specimenKeepsAmount) {
        // The pick changes no price: Amount stays Price x Qty, and Qty stays as typed.
        const QString qty = m_grid.Get_CellText(r, col::Qty);
        const Money price = number(m_grid.Get_CellText(r, col::Price));
        m_grid.setCellText(r, col::Amount,
                           priceText(m_rules.quantityDecimals ? price * number(qty) : price * qint64(vb::Val(qty))));
    }
    // The Amount stays Price x Qty plus mark-ups: the pick changes no price.
    if (m_hooks.initMarkUps) m_hooks.initMarkUps();
    // The cursor goes to Qty before the pick is written, whatever key closed the list.
    m_grid.setCol(col::Qty);
    // Enter with nothing chosen changes nothing.
    if (keyAscii == 13 && !code.isEmpty()) {
        m_grid.setCellText(r, col::Specimen, description);
        m_grid.setCellText(r, col::SpecimenID, code);
    }
    ShowTotal();
}

QVector<posting::SlipRow> ExamGrid::slipRows() const {
    QVector<posting::SlipRow> rows;
    // Every row from 1 to Rows()-1 is taken as it stands. Specimen is the specimen's code and the
    // reader is the reader code, not the name shown; nothing is validated here.
    for (int r = 1; r <= m_grid.Rows() - 1; ++r) {
        posting::SlipRow s;
        s.code = m_grid.Get_CellText(r, col::Code);
        s.description = m_grid.Get_CellText(r, col::Exam);
        s.type = m_grid.Get_CellText(r, col::Type);
        s.specimen = m_grid.Get_CellText(r, col::SpecimenID);
        s.quantity = m_grid.Get_CellText(r, col::Qty);
        s.amount = m_grid.Get_CellText(r, col::Amount);
        s.readerCode = m_grid.Get_CellText(r, col::Reader);
        s.fee = m_grid.Get_CellText(r, col::Fee);
        s.sectionId = m_grid.Get_CellText(r, col::Section);
        rows << s;
    }
    return rows;
}

// ---- row pricing

RowPricing::RowPricing(ExamGrid& grid, EntryHooks hooks) : m_grid(grid), m_hooks(std::move(hooks)) {
    // The grid keeps this pointer for its Code, Type and reader keys, so this object must live as
    // long as the grid handles keys.
    m_grid.setPricing(this);
}

// Returns the price before any surcharge. For example, in a rate-table window a room class of "C"
// reads the exam's RateC when C is one of the window's letters.
Money RowPricing::BasePrice(const platform::Record& exam, const QString& examId) {
    const EntryRules& rules = m_grid.rules();
    const QString id = vb::Trim(m_hooks.idNumber ? m_hooks.idNumber() : QString());
    if (rules.basePrice == EntryRules::BasePrice::RateTable) {
        const QString roomClass = vb::Trim(m_hooks.roomClass ? m_hooks.roomClass() : QString());
        Money base;
        // Any other class takes RateA only where otherClassAtRateA is set; otherwise base stays as
        // constructed.
        if (roomClass.size() == 1 && rules.rateLetters.contains(roomClass))
            base = Money::fromVariant(exam.value(QStringLiteral("Rate") + roomClass));
        else if (rules.otherClassAtRateA)
            base = Money::fromVariant(exam.value(QStringLiteral("RateA")));
        // For this client name, a special HMO code found for the patient replaces the rate with
        // that HMO's rate.
        if (rules.specialHmoClient && G().gstrClientName == QLatin1String("KQZLH")) {
            const QString hmo = modGlobal::GetSpecialHmoCode(id);
            if (!hmo.isEmpty()) base = modGlobal::GetSpecialHmoRate(examId, hmo);
        }
        return base;
    }
    platform::Recordset cls = db().call(QStringLiteral("Lab_CheckClassification"), {examId});
    Money base;
    // The order sets precedence: ICU room, then HMO class (RateH of the classification), then a
    // room letter A to H from the exam record; for the QTX client, admission type 9 then overrides
    // all with RateF.
    if (rules.basePrice == EntryRules::BasePrice::RoomClass) {
        const QString roomClass = m_hooks.roomClass ? m_hooks.roomClass() : QString();
        if (modGlobal::IsICURoom(vb::Trim(m_hooks.room ? m_hooks.room() : QString())))
            base = modGlobal::GetICURate(examId, QStringLiteral("LB"));
        else if (!modGlobal::GetHmoClass(id).isEmpty())
            base = columns::moneyOrZero(cls, QStringLiteral("RateH"));
        else if (roomClass.size() == 1 && roomClass[0] >= u'A' && roomClass[0] <= u'H')
            base = Money::fromVariant(exam.value(QStringLiteral("Rate") + roomClass));
        if (G().gstrClientName == QLatin1String("QTX")) {
            platform::Recordset t = db().query(
                QStringLiteral("SELECT AdmissionTypeID FROM PATIENT_DATA..TBPATIENT2 WHERE IDNUM = ? and admissionTypeID = '9'"),
                {m_hooks.idNumber ? m_hooks.idNumber() : QString()});
            if (!t.eof() && t.text(QStringLiteral("AdmissionTypeID")) == QLatin1String("9"))
                base = Money::fromVariant(exam.value(QStringLiteral("RateF")));
        }
    } else {
        // In the other windows an HMO patient takes RateH, an ER patient the surcharge record's
        // RateI, and anyone else RateA of the classification.
        if (!modGlobal::GetHmoClass(id).isEmpty()) base = columns::moneyOrZero(cls, QStringLiteral("RateH"));
        else if (modGlobal::IsERPatient(id)) {
            gobjLoadExamSurcharge().LoadExam(examId);
            base = gobjLoadExamSurcharge().RateI();
        } else base = columns::moneyOrZero(cls, QStringLiteral("RateA"));
        if (G().gstrClientName == QLatin1String("KQZLH")) {
            const QString hmo = modGlobal::GetSpecialHmoCode(id);
            if (!hmo.isEmpty()) base = modGlobal::GetSpecialHmoRate(examId, hmo);
        }
    }
    return base;
}

// Puts the exam found for the typed text on the current row and prices it. Windows with
// flagsAtStart accept the row before the search, so a failed search is what sets it back through
// reject.
void RowPricing::AddExam(const QString& text) {
    platform::EntryGrid& g = m_grid.grid();
    ExamRowState& st = m_grid.state();
    const EntryRules& rules = m_grid.rules();
    st.donor = false;
    if (rules.flagsAtStart) {
        st.codeRejected = false;
        st.examAccepted = true;
    }
    const platform::Record exam = modGlobal::SearchLabCode(1, text, QStringLiteral("B"));
    auto reject = [&] {
        st.codeRejected = true;
        st.examAccepted = false;
        g.setCol(col::Code);
    };
    if (!G().gblnSearchFound) return reject();
    if (rules.flagsAtStart) g.setCol(col::Type);
    const QString examId = exam.text(QStringLiteral("LabExamID"));
    st.currentExam = examId;
    const bool afterHours = st.afterHours;
    const int r = g.Row();

    GridAccess access(g);
    // A duplicate fills nothing and moves the cursor to Amount of the second-last row.
    if (modGlobal::IsDuplicateInGrid(r, examId, access)) {
        platform::msgBox(QStringLiteral("Item already exists!"), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                         QStringLiteral("Double entry"));
        g.setRow(g.Rows() - 2);
        g.setCol(col::Amount);
        return;
    }
    // An exam without a classification row is refused like an unknown code.
    if (db().call(QStringLiteral("Lab_CheckClassification"), {examId}).eof()) return reject();

    st.codeRejected = false;
    st.examAccepted = true;
    g.setCellText(r, col::Code, examId);
    g.setCellText(r, col::Exam, exam.text(QStringLiteral("LabExam")));
    g.setCellText(r, col::Qty, QStringLiteral("1"));
    g.setCellText(r, col::Section, exam.text(QStringLiteral("SectionID")));

    const Money base = BasePrice(exam, examId);
    g.setCellText(r, col::ItemPrice, priceText(base));
    if (!rules.flagsAtStart) g.setCol(col::Type);

    const Money surcharged = modGlobal::ComputeSurchargedPrice(examId, base, rules.patientType);
    // The row tag records whether the surcharge changed the price: a base of 100 surcharged to 130
    // tags the row and prices it at 130.
    g.setRowTag(r, base != surcharged);
    Money price = surcharged;
    if (afterHours) {
        const QString stat = gobjDateSettings().IsStat(examId);
        // After hours, an exam whose IsStat answer is "Y" becomes STAT at its plain base rounded
        // to two places (100 here); "N" marks it ROUTINE at the surcharged price.
        if (stat == QLatin1String("Y")) {
            g.setCellText(r, col::Type, QStringLiteral("STAT"));
            price = base.rounded(2);
            // Priced at its plain rate: the row's re-pricing starts from Item Price.
            if (rules.afterHoursFromClock) g.setRowTag(r, false);
        } else {
            if (stat == QLatin1String("N")) g.setCellText(r, col::Type, QStringLiteral("ROUTINE"));
            if (rules.statOnSurcharge && G().gblnSurchargeApplied && G().gblnStatOnSurcharge)
                g.setCellText(r, col::Type, QStringLiteral("STAT"));
        }
    }
    if (m_hooks.statTicked && m_hooks.statTicked()) g.setCellText(r, col::Type, QStringLiteral("STAT"));
    // Runs before this row's Price is written, so it only acts when the row already held a numeric
    // price.
    if (isNumber(g.Get_CellText(r, col::Price)) && m_hooks.initMarkUps) m_hooks.initMarkUps();
    // Windows that do not use the clock take the surcharge flag as their after-hours state from
    // here on.
    if (!rules.afterHoursFromClock) st.afterHours = G().gblnSurchargeApplied;
    g.setCellText(r, col::Price, priceText(price));
    // Amount equals Price because Qty was just set to 1.
    g.setCellText(r, col::Amount, priceText(price));
    if (m_hooks.initMarkUps) m_hooks.initMarkUps();
    if (rules.lockAmountAtAdd) g.LockColumn(col::Amount);
    g.setCol(rules.flagsAtStart || rules.lockAmountAtAdd ? col::Code : col::Exam);

    clsLoadExam& rec = gobjLoadExam();
    rec.LoadExam(examId);
    // Stored for ApplyQuantityRule when the window does not read each row's own exam.
    st.maxQty = int(vb::Val(rec.MaxQty()));
    if (rules.readerAtAdd) {
        st.pathoSelection = rec.PathoSelection();
        if (rec.WithPF()) {
            g.setCellText(r, col::Reader, rec.ProfID1());
            if (!rec.ProfID1().isEmpty()) SetReader(rec.ProfID1(), examId);
        }
        // SetReader may have loaded another exam record: read the fees of this one.
        rec.LoadExam(examId);
        if (rules.fee == EntryRules::Fee::RoomClass) {
            const QString roomClass = vb::Trim(m_hooks.roomClass ? m_hooks.roomClass() : QString());
            // Only room letters A to E have a professional fee; any other class gives an empty
            // Money.
            const Money fee =
                roomClass.size() == 1 && roomClass[0] >= u'A' && roomClass[0] <= u'E' ? rec.profFee(roomClass[0]) : Money();
            g.setCellText(r, col::Fee, columns::shortNumber(fee));
        } else {
            g.setCellText(r, col::Fee, rec.ProfFeeA());
        }
    }
    // The row's exam decides which cells can be typed in: reader, fee, quantity, and the item
    // price when the rate is not fixed (PriceOpen "Y").
    if (rec.WithPF()) g.UnlockColumn(col::ReaderName);
    else g.LockColumn(col::ReaderName);
    if (rec.OpenProfFee()) g.UnlockColumn(col::Fee);
    else g.LockColumn(col::Fee);
    if (rec.OpenQuantity()) g.UnlockColumn(col::Qty);
    else g.LockColumn(col::Qty);
    if (rec.FixRate()) {
        g.setCellText(r, col::PriceOpen, QStringLiteral("N"));
        g.LockColumn(col::ItemPrice);
    } else {
        g.setCellText(r, col::PriceOpen, QStringLiteral("Y"));
        g.UnlockColumn(col::ItemPrice);
    }
    if (m_hooks.examPut) m_hooks.examPut();
}

void RowPricing::ChangeExamTypeByStatAnswer() {
    platform::EntryGrid& g = m_grid.grid();
    const EntryRules& rules = m_grid.rules();
    ExamRowState& st = m_grid.state();
    const int r = g.Row();
    // Text() is the editor's text, so a typed word other than STAT or ROUTINE sets the cell to
    // ROUTINE.
    const QString typed = g.Text();
    if (typed != QLatin1String("STAT") && typed != QLatin1String("ROUTINE"))
        g.setCellText(r, col::Type, QStringLiteral("ROUTINE"));
    // A row without an exam has nothing to price.
    if (vb::Trim(g.Get_CellText(r, col::Code)).isEmpty()) return;
    // A surcharged row is re-priced from its surcharged Price, for both types.
    const bool surcharged = rules.afterHoursFromClock ? g.rowTag(r).toBool() : st.afterHours;
    const QString source = g.Get_CellText(r, surcharged ? col::Price : col::ItemPrice);
    const Money base = isNumber(source) ? number(source).rounded(2) : Money();
    const QString qtyText = g.Get_CellText(r, col::Qty);
    // A non-numeric quantity counts as 1.
    const Money q = !isNumber(qtyText) ? Money::fromDouble(1)
                    : rules.quantityDecimals ? number(qtyText)
                                             : Money::fromDouble(double(qint64(vb::Val(qtyText))));
    const QString code = g.Get_CellText(r, col::Code);
    auto fmt = [](Money m) { return vb::Format(m, QStringLiteral("0.00")); };
    Money price = base;
    // ROUTINE puts back the base as Price. For STAT, "N" turns the row to ROUTINE at the base; an
    // IsStat answer that is neither "Y" nor "N" applies the mark-up only to rows that are not
    // surcharged. An item price of 200 with Qty 2 thus gives Amount 400 when routine.
    if (g.Get_CellText(r, col::Type) == QLatin1String("ROUTINE")) {
        g.setCellText(r, col::Price, columns::shortNumber(base));
    } else {
        const QString stat = gobjDateSettings().IsStat(code);
        if (stat == QLatin1String("Y")) g.setCellText(r, col::Type, QStringLiteral("STAT"));
        else if (stat == QLatin1String("N")) g.setCellText(r, col::Type, QStringLiteral("ROUTINE"));
        else if (!surcharged) price = modGlobal::ApplyExamMarkup(base, rules.rowOwnExam ? code : st.currentExam);
        g.setCellText(r, col::Price, fmt(price));
    }
    g.setCellText(r, col::Amount, fmt(price * q));
}

void RowPricing::ChangeExamType() {
    platform::EntryGrid& g = m_grid.grid();
    ExamRowState& st = m_grid.state();
    // Windows that read the STAT answer per row use the other rule entirely.
    if (m_grid.rules().statAnswerTypeChange) return ChangeExamTypeByStatAnswer();
    const int r = g.Row();
    // A type that is neither becomes ROUTINE, and the row is priced by the type it now holds: an
    // emptied Type cell is a routine request, never a STAT one.
    if (const QString typed = g.Text(); typed != QLatin1String("STAT") && typed != QLatin1String("ROUTINE"))
        g.setCellText(r, col::Type, QStringLiteral("ROUTINE"));
    const QString t = g.Get_CellText(r, col::Type);
    const QString source = g.Get_CellText(r, st.afterHours ? col::Price : col::ItemPrice);
    Money p = isNumber(source) ? number(source).rounded(2) : Money();
    const QString qtyText = g.Get_CellText(r, col::Qty);
    // The quantity is cut to a whole number, and a non-number counts as 1.
    const qint64 q = isNumber(qtyText) ? qint64(vb::Val(qtyText)) : 1;
    const QString code = g.Get_CellText(r, col::Code);
    if (vb::Trim(code).isEmpty()) return;  // a row without an exam has nothing to price
    const Money item = number(g.Get_CellText(r, col::ItemPrice));
    auto fmt = [](Money m) { return vb::Format(m, QStringLiteral("0.00")); };
    // A routine row while the surcharge applies is priced at the item price with its mark-up,
    // otherwise at the item price itself.
    if (t == QLatin1String("ROUTINE") && G().gblnSurchargeApplied) {
        p = modGlobal::ApplyExamMarkup(item, code);
        g.setCellText(r, col::Price, columns::shortNumber(p));
    } else if (t == QLatin1String("ROUTINE")) {
        g.setCellText(r, col::Price, g.Get_CellText(r, col::ItemPrice));
    } else {
        // A cell that reads STAT is taken as "Y" without asking IsStat; IsStat is asked only when
        // the cell holds neither word.
        const QString stat = t == QLatin1String("STAT") ? QStringLiteral("Y") : gobjDateSettings().IsStat(code);
        if (stat == QLatin1String("Y")) {
            g.setCellText(r, col::Type, QStringLiteral("STAT"));
            p = modGlobal::ApplyExamMarkup(item, code);
        } else if (stat == QLatin1String("N")) {
            g.setCellText(r, col::Type, QStringLiteral("ROUTINE"));
        } else if (!st.afterHours) {
            p = modGlobal::ApplyExamMarkup(item, code);
        }
        g.setCellText(r, col::Price, fmt(p));
    }
    g.setCellText(r, col::Amount, fmt(p * q));
}

void RowPricing::SetReader(const QString& readerText, const QString& examCode) {
    platform::EntryGrid& g = m_grid.grid();
    const EntryRules& rules = m_grid.rules();
    QString text = readerText;
    // For exams with pathologist selection, the result chosen in the pathologist search replaces
    // the typed text. With nothing chosen, ClassA windows stop with a message and other windows go
    // on with the typed text.
    if (m_grid.state().pathoSelection == QLatin1String("Y")) {
        frmLabSearchPF& search = frmLabSearchPF::instance();
        search.setIsPathologist(true);
        search.setSearchText(text);
        search.Show();
        const QString code = vb::Trim(search.ResultCode());
        if (!code.isEmpty()) text = search.ResultCode();
        else if (rules.fee == EntryRules::Fee::ClassA) {
            platform::msgBox(QStringLiteral("Invalid Doctor!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                             QStringLiteral("Invalid Code"));
            return;
        }
    }
    auto& search = G().gobjCodeSearch;
    if (!search) throw std::runtime_error("Object variable or With block variable not set");
    search->setSearchMode(true);
    // A failed doctor search changes nothing on the row; the message shows only when the search
    // reports Cancelled.
    if (!search->SearchListing(text, platform::CodeSearch::Doctor)) {
        if (search->Cancelled())
            platform::msgBox(QStringLiteral("Invalid Doctor!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                             QStringLiteral("Invalid Code"));
        return;
    }
    const platform::Record& doctor = search->DoctorRecord();
    const int r = g.Row();
    g.setCellText(r, col::Reader, doctor.text(QStringLiteral("ResultCode")));
    // The reader code goes to the hidden Reader column, which slipRows posts, and the name is
    // shown as "Last,First".
    g.setCellText(r, col::ReaderName, doctor.text(QStringLiteral("LastName")) + u',' + doctor.text(QStringLiteral("FirstName")));
    clsLoadExam& rec = gobjLoadExam();
    rec.LoadExam(examCode);
    if (!rec.WithPF()) return;
    if (rules.fee == EntryRules::Fee::ClassA) {
        g.setCellText(r, col::Fee, rec.ProfFeeA());
        return;
    }
    // The fee class comes from feeRoomClass when that hook is set, else from roomClass; only
    // letters A to E set the fee, and any other value leaves the Fee cell as it was.
    const QString roomClass = m_hooks.feeRoomClass ? m_hooks.feeRoomClass()
                              : m_hooks.roomClass  ? m_hooks.roomClass()
                                                   : QString();
    if (roomClass.size() != 1 || roomClass[0] < u'A' || roomClass[0] > u'E') return;
    g.setCellText(r, col::Fee, columns::shortNumber(rec.profFee(roomClass[0])));
}

void RowPricing::StatClicked(bool ticked) {
    platform::EntryGrid& g = m_grid.grid();
    // Only rows with a code change type. The prices change only through the mark-up hook, not
    // through ChangeExamType.
    for (int i = 1; i <= g.Rows() - 1; ++i)
        if (!g.Get_CellText(i, col::Code).isEmpty())
            g.setCellText(i, col::Type, ticked ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"));
    if (m_hooks.initMarkUps) m_hooks.initMarkUps();
}

}  // namespace lab::charging
