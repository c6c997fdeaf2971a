/*
 * Prices the exam rows of a host window. GetMarkUps reads the options once, and the Validate
 * checks tick the host's boxes from server data. InitMarkUps then walks the rows: it writes each
 * Amount as price times quantity, then adds the mark-ups that are on through the Compute methods.
 * The per-row amounts live in the engine between one row's Compute calls and are cleared around
 * each row. table() points those methods at the table of the pass in progress. Boxes and the
 * beyond-hours flag are read when pricing, so a check only affects passes that run after it.
 */
#include "lab/pricing/MarkUpEngine.h"

#include "lab/shared/globals.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace lab {

using platform::Money;
namespace col = markupcol;

namespace {

// Compared with the Type cell as it stands, without trimming or case folding.
const QString kStat = QStringLiteral("STAT");

// A rate column as text, kept exactly as written; null, empty and non-numeric text read as 0.
// `numeric` tells whether the text was a number (an empty text counts as one: the settings window
// saves an unused rate so).
ExactNumber rateOf(const QString& text, bool* numeric = nullptr) {
    const QString t = text.trimmed();
    // Blank text yields 0, which switches the mark-up off, and counts as numeric, so no warning
    // follows.
    if (t.isEmpty()) {
        if (numeric) *numeric = true;
        return {};
    }
    const auto r = ExactNumber::parse(t);
    // Unparsable text also yields 0 but reports numeric false; GetMarkUps keeps that flag only for
    // the limit rate.
    if (numeric) *numeric = r.has_value();
    return r.value_or(ExactNumber());
}

// The leading number of a cell's text: sign, digits and one ".", blanks inside skipped as Val skips
// them; empty when the text starts with no digit.
QString leadingNumber(const QString& text) {
    QString digits;
    bool point = false, any = false;
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) digits += text[i++];
    // Blanks after the start are skipped, so " 1 234.5kg" gives "1234.5". A second "." or any
    // other character ends the number, and a sign alone gives empty.
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            any = true;
        } else if (c == QLatin1Char('.') && !point) {
            digits += c;
            point = true;
        } else if (c == QLatin1Char(' ')) {
            continue;
        } else {
            break;
        }
    }
    return any ? digits : QString();
}

QTime timeOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    static const char* const formats[] = {"h:mm:ss AP", "h:mm AP", "hh:mm:ss AP", "hh:mm AP", "H:mm:ss", "H:mm"};
    for (const char* f : formats) {
        // The text is upper-cased so "am" and "pm" match AP in the C locale; the first format that
        // reads wins, and vb::CDate is the last resort.
        const QTime time = QLocale::c().toTime(t.toUpper(), QLatin1String(f));
        if (time.isValid()) return time;
    }
    const QDateTime dt = vb::CDate(t);
    return dt.isValid() ? dt.time() : QTime();
}

}  // namespace

const QString& MarkUpEngine::operatorMessage() {
    static const QString m = QStringLiteral("Mark-up operator is not recognized. Check Radio Setup");
    return m;
}

const QString& MarkUpEngine::limitNotNumericMessage() {
    static const QString m = QStringLiteral("Mark-up limit is not a numeric value. Kindly refer to Radio Setup.");
    return m;
}

MarkUpEngine::MarkUpEngine(MarkUpHost& host, MarkUpVariant variant) : m_host(host), m_variant(variant) {}

MarkUpTable& MarkUpEngine::table() const { return m_passTable ? *m_passTable : m_host.markUpTable(); }

void MarkUpEngine::setOptions(const MarkUpOptions& options, bool limitIsNumeric) {
    m_options = options;
    m_limitIsNumeric = limitIsNumeric;
}

// ---- options

void MarkUpEngine::GetMarkUps() {
    // The options belong to the signed-in user's connection; the shared connection is the same
    // object in the running program.
    std::shared_ptr<platform::Connection> conn;
    if (G().gobjCurrentUser) conn = G().gobjCurrentUser->SQLConnection();
    // Without a signed-in user, or when it has no connection, the shared connection is used.
    platform::Connection& c = conn ? *conn : db();
    const platform::Recordset rs = c.call(QStringLiteral("Laboratory..Lab_MarkUpOptions_KQZLH"), {QStringLiteral("0")});
    // Only the first row is read; with none, the previous options and box states stay.
    if (rs.eof()) return;

    MarkUpOptions o;
    bool limitNumeric = true;
    o.MarkUpLimitRate = rateOf(rs.text(QStringLiteral("MarkUpLimitRate")), &limitNumeric);
    o.MarkUpLimitOperator = rs.text(QStringLiteral("MarkUpLimitOperator"));
    o.BeyondRegHrsRate = rateOf(rs.text(QStringLiteral("BeyondRegHrsRate")));
    o.BeyondRegHrsOperator = rs.text(QStringLiteral("BeyondRegHrsOperator"));
    o.BRHStartTime = rs.text(QStringLiteral("BRHStartTime"));
    o.BRHEndTime = rs.text(QStringLiteral("BRHEndTime"));
    o.StatRate = rateOf(rs.text(QStringLiteral("StatRate")));
    o.StatOperator = rs.text(QStringLiteral("StatOperator"));
    o.ERRate = rateOf(rs.text(QStringLiteral("ERRate")));
    o.EROperator = rs.text(QStringLiteral("EROperator"));
    o.HolidayRate = rateOf(rs.text(QStringLiteral("HolidayRate")));
    o.HolidayOperator = rs.text(QStringLiteral("HolidayOperator"));
    o.ExStat = rs.text(QStringLiteral("ExStat"));
    o.ExBeyond = rs.text(QStringLiteral("ExBeyond"));
    o.ExER = rs.text(QStringLiteral("ExER"));
    o.ExHoliday = rs.text(QStringLiteral("ExHoliday"));
    setOptions(o, limitNumeric);

    // Boxes are only disabled here, never re-enabled, so a later call with a non-zero rate leaves
    // them as they were.
    if (o.ERRate.isZero()) m_host.setBoxEnabled(MarkUpBox::ERPatient, false);
    if (o.HolidayRate.isZero()) m_host.setBoxEnabled(MarkUpBox::Holiday, false);
    if (o.StatRate.isZero()) m_host.setBoxEnabled(MarkUpBox::Stat, false);
}

// ---- checks

void MarkUpEngine::CheckSunday() {
    const platform::Recordset rs = db().query(QStringLiteral("select getdate() as Time"));
    if (rs.eof()) return;
    const QDateTime t = rs.value(QStringLiteral("Time")).toDateTime();
    // The day comes from the server's clock, not the workstation's.
    if (t.isValid() && t.date().dayOfWeek() == Qt::Sunday) m_host.setBoxTicked(MarkUpBox::Holiday, true);
}

void MarkUpEngine::ValidateHoliday() {
    const platform::Recordset now = db().query(QStringLiteral("Select getdate() as Date"));
    if (now.eof()) return;
    const platform::Recordset hol =
        db().query(QStringLiteral("Select * from Build_File..tbcoHolidays where isFixed = ?"), {QStringLiteral("1")});
    if (hol.eof()) return;
    // Both values are formatted to the same date-only text, so the time of day is dropped; only
    // the first fixed holiday the query returns is compared.
    const QString holiday = vb::Format(hol.value(QStringLiteral("HolidayDate")), QStringLiteral("mm/dd/yyyy"));
    const QString today = vb::Format(now.value(QStringLiteral("Date")), QStringLiteral("mm/dd/yyyy"));
    if (holiday == today) m_host.setBoxTicked(MarkUpBox::Holiday, true);
    // The global holiday flag also ticks the box, but it is reached only when both queries
    // returned a row.
    if (G().gblnHoliday) m_host.setBoxTicked(MarkUpBox::Holiday, true);
}

void MarkUpEngine::ValidateStat(const QString& strNurseRequestNum) {
    if (!m_variant.requestChecks) return;
    const QString number = strNurseRequestNum.isEmpty() ? m_host.requestNumber() : strNurseRequestNum;
    const platform::Recordset rs = db().query(
        QStringLiteral("Select * from Station..tbNurseCommunicationFile where requestnum = ?"), {vb::Trim(number)});
    // The number was trimmed for the lookup; the Stat column must be exactly "Y", and ticking runs
    // the host's box handling.
    if (!rs.eof() && rs.text(QStringLiteral("Stat")) == QLatin1String("Y")) m_host.setBoxTicked(MarkUpBox::Stat, true);
}

void MarkUpEngine::ValidateER() {
    if (!m_variant.requestChecks) return;
    const platform::Recordset rs = db().query(
        QStringLiteral("Select Top 1 isNull(StationID,'') as StationID from Station..tbNurseCommunicationFile "
                       "where requestnum = ?"),
        {vb::Trim(m_host.requestNumber())});
    // Only the first matching request is examined; a null station reads as empty and leaves the
    // box alone.
    if (!rs.eof() && rs.text(QStringLiteral("StationID")) == QLatin1String("ER"))
        m_host.setBoxTicked(MarkUpBox::ERPatient, true);
}

bool MarkUpEngine::beyondRegularHours(const QString& start, const QString& end, const QString& serverTime) {
    const QTime s = timeOf(start), e = timeOf(end), now = timeOf(serverTime);
    if (!s.isValid() || !e.isValid() || !now.isValid()) return false;
    // Both ends count as outside: with hours 8:00 to 17:00, 7:30 and 8:00 are beyond, 12:00 is
    // not, and 17:00 is.
    return s >= now || e <= now;
}

void MarkUpEngine::ValidateTime() {
    // The flag is reset first, so a missing server row leaves it off rather than stale.
    m_isBeyondRegHrs = false;
    const platform::Recordset rs = db().query(QStringLiteral("select convert(varchar,getdate(),108) as Time"));
    if (rs.eof()) return;
    m_isBeyondRegHrs = beyondRegularHours(m_options.BRHStartTime, m_options.BRHEndTime, rs.text(QStringLiteral("Time")));
}

// ---- the pass

bool MarkUpEngine::statOn(int row) const {
    if (m_host.boxTicked(MarkUpBox::Stat)) return true;
    // The row's Type counts only in the RowTypeOrBox variant; the ticked box turns STAT on for
    // every row.
    return m_variant.statTest == MarkUpVariant::StatTest::RowTypeOrBox &&
           table().TextMatrix(row, col::Type) == kStat;
}

bool MarkUpEngine::isOn(Mark m, int row) const {
    switch (m) {
    case Beyond: return m_isBeyondRegHrs;
    case ER: return m_host.boxTicked(MarkUpBox::ERPatient);
    case Holiday: return m_host.boxTicked(MarkUpBox::Holiday);
    case Stat: return statOn(row);
    }
    return false;
}

bool MarkUpEngine::isExempt(Mark m) const {
    const MarkUpOptions& o = m_options;
    switch (m) {
    case Beyond: return o.ExBeyond == QLatin1String("1");
    case ER: return o.ExER == QLatin1String("1");
    case Holiday: return o.ExHoliday == QLatin1String("1");
    case Stat: return o.ExStat == QLatin1String("1");
    }
    return false;
}

void MarkUpEngine::InitMarkUps() { InitMarkUps(m_host.markUpTable()); }

void MarkUpEngine::InitMarkUps(MarkUpTable& t) {
    MarkUpTable* const previous = m_passTable;
    // Compute methods reach the table through table(), so the pass table is set for the whole
    // pass. The Restore guard puts the previous table back on return, or when an overflow or
    // division error leaves the pass.
    m_passTable = &t;
    struct Restore {
        MarkUpEngine* e;
        MarkUpTable* p;
        ~Restore() { e->m_passTable = p; }
    } restore{this, previous};

    // The warning shows once per pass, before any row is priced.
    if (!m_limitIsNumeric) platform::msgBox(limitNotNumericMessage());
    // The beyond-hours mark-up follows the server's clock at the moment of pricing; an unconfigured
    // one (rate 0) is never on, so it neither charges nor counts toward the limit.
    if (m_options.BeyondRegHrsRate.isZero()) m_isBeyondRegHrs = false;
    else ValidateTime();

    const int n = t.Rows();
    // Row 0 is the header; rows without a code keep their Amount untouched but still count in
    // ComputeTotal.
    for (int r = 1; r < n; ++r) {
        if (vb::Trim(t.TextMatrix(r, col::Code)).isEmpty()) continue;
        // Price and quantity are read as decimals, so their product has a finite decimal text that
        // reads back exactly in ComputeAmountMarkup: 12.50 x 3 is written "37.5".
        const ExactNumber base = cellExact(t.TextMatrix(r, col::Price)) * cellExact(t.TextMatrix(r, col::Qty));
        t.setTextMatrix(r, col::Amount, base.toString());
        // Clears the previous row's amounts, so a mark-up that is off for this row adds nothing.
        ClearMarkUps();

        const bool on[4] = {isOn(Beyond, r), isOn(ER, r), isOn(Holiday, r), isOn(Stat, r)};
        int limitedOn = 0;
        for (int m = Beyond; m <= Stat; ++m)
            if (on[m] && !isExempt(Mark(m))) ++limitedOn;
        // The limit needs two mark-ups that are on and not exempt: with STAT and ER on and neither
        // exempt, a limit of "+" 50 at quantity 1 gives a limit amount of 50, which replaces both.
        if (limitedOn >= 2 && !m_options.MarkUpLimitRate.isZero()) ComputeHMarkUpLimit(r);
        // Every mark-up that is on is still computed; ComputeAmountMarkup decides which of them
        // are added.
        if (on[Stat]) ComputeStatMarkUp(r);
        if (on[Beyond]) ComputeBeyondRegHrsMarkUp(r);
        if (on[ER]) ComputeERPatientMarkUp(r);
        if (on[Holiday]) ComputeHolidayMarkUp(r);
        ComputeAmountMarkup(r);
    }
    // The total covers the pass table, since the guard still points table() at it.
    ComputeTotal();
}

void MarkUpEngine::ClearMarkUps() {
    m_limitAmount = m_brhAmount = m_statAmount = m_erAmount = m_holidayAmount = ExactNumber();
}

std::optional<ExactNumber> MarkUpEngine::amountBy(const QString& op, const ExactNumber& rate, int row,
                                                  bool itemPrice) const {
    const MarkUpTable& t = table();
    const ExactNumber qty = cellExact(t.TextMatrix(row, col::Qty));
    // "+" and "-" apply the rate per unit, ignoring the price: rate 25 at quantity 2 gives 50 or
    // -50.
    if (op == QLatin1String("+")) return rate * qty;
    if (op == QLatin1String("-")) return -(rate * qty);
    if (op == QLatin1String("*") || op == QLatin1String("/")) {
        const ExactNumber price = cellExact(t.TextMatrix(row, itemPrice ? col::ItemPrice : col::Price));
        // Price 200, rate 0.25, quantity 2: "*" gives 100 and "/" gives 1600. Callers return on a
        // zero rate, so "/" never divides by it.
        return op == QLatin1String("*") ? price * rate * qty : price / rate * qty;
    }
    // An unknown operator shows the message on each call, so once per row for each mark-up that is
    // on.
    platform::msgBox(operatorMessage());
    return std::nullopt;
}

void MarkUpEngine::ComputeHMarkUpLimit(int row) {
    if (m_options.MarkUpLimitRate.isZero()) return;
    const bool itemPrice = m_variant.priceColumn == MarkUpVariant::PriceColumn::ItemPriceForAll;
    if (auto a = amountBy(m_options.MarkUpLimitOperator, m_options.MarkUpLimitRate, row, itemPrice)) m_limitAmount = *a;
}

void MarkUpEngine::ComputeBeyondRegHrsMarkUp(int row) {
    if (m_options.BeyondRegHrsRate.isZero()) return;
    const bool itemPrice = m_variant.priceColumn == MarkUpVariant::PriceColumn::ItemPriceForAll;
    if (auto a = amountBy(m_options.BeyondRegHrsOperator, m_options.BeyondRegHrsRate, row, itemPrice)) m_brhAmount = *a;
}

void MarkUpEngine::ComputeStatMarkUp(int row) {
    if (m_options.StatRate.isZero()) return;
    if (table().RowSurcharged(row)) return;
    const bool itemPrice = m_variant.priceColumn == MarkUpVariant::PriceColumn::ItemPriceForAll;
    if (auto a = amountBy(m_options.StatOperator, m_options.StatRate, row, itemPrice)) m_statAmount = *a;
}

void MarkUpEngine::ComputeERPatientMarkUp(int row) {
    if (m_options.ERRate.isZero()) return;
    const bool itemPrice = m_variant.priceColumn == MarkUpVariant::PriceColumn::ItemPriceForAll;
    if (auto a = amountBy(m_options.EROperator, m_options.ERRate, row, itemPrice)) m_erAmount = *a;
}

void MarkUpEngine::ComputeHolidayMarkUp(int row) {
    if (m_options.HolidayRate.isZero()) return;
    // The holiday mark-up always works on the exam's price before the surcharge.
    if (auto a = amountBy(m_options.HolidayOperator, m_options.HolidayRate, row, true)) m_holidayAmount = *a;
}

void MarkUpEngine::ComputeAmountMarkup(int row) {
    MarkUpTable& t = table();
    const ExactNumber base = cellExact(t.TextMatrix(row, col::Amount));
    ExactNumber amount;
    // A limit that came to zero, or was left at zero because its operator was not recognised,
    // falls to the branch that adds every mark-up.
    if (!m_limitAmount.isZero()) {
        // Only the mark-ups of the pass are non-zero, so the exempt amounts are those that are on.
        amount = base + m_limitAmount;
        if (isExempt(Stat)) amount += m_statAmount;
        if (isExempt(Beyond)) amount += m_brhAmount;
        if (isExempt(ER)) amount += m_erAmount;
        if (isExempt(Holiday)) amount += m_holidayAmount;
    } else {
        // For example, a base of 100 with a STAT amount of 100/3 gives 400/3, which is written
        // "133.33".
        amount = base + m_brhAmount + m_statAmount + m_erAmount + m_holidayAmount;
    }
    // The one rounding of the row: to the two decimals of its format.
    t.setTextMatrix(row, col::Amount, vb::Format(amount.rounded(2), QStringLiteral("0.00")));
    ClearMarkUps();
}

void MarkUpEngine::ComputeTotal() {
    const MarkUpTable& t = table();
    Money sum;
    const int n = t.Rows();
    // Summed as Money from the Amount text, each already at two decimals; uncoded rows add
    // whatever their Amount shows, and 0 when it is blank.
    for (int r = 1; r < n; ++r) sum += cellNumber(t.TextMatrix(r, col::Amount));
    m_host.setBatchTotal(totalCaption(sum, m_variant.totalFormat));
}

// ---- values

Money MarkUpEngine::cellNumber(const QString& text) {
    const QString digits = leadingNumber(text);
    // Text with no leading number, or that Money::parse rejects, reads as 0.
    return digits.isEmpty() ? Money() : Money::parse(digits).value_or(Money());
}

ExactNumber MarkUpEngine::cellExact(const QString& text) {
    const QString digits = leadingNumber(text);
    return digits.isEmpty() ? ExactNumber() : ExactNumber::parse(digits).value_or(ExactNumber());
}

QString MarkUpEngine::regionalNumber(Money value) {
    const QLocale loc;
    // Rounded to two decimals first, then split by hand so the grouping and decimal point come
    // from the default QLocale: with "," grouping, 1234567.891 reads "1,234,567.89".
    const Money r = value.rounded(2);
    const bool negative = r.units() < 0;
    const std::int64_t a = negative ? -r.units() : r.units();
    const std::int64_t whole = a / Money::Scale;
    // The remainder is in four-decimal units, so dividing by 100 leaves the two cent digits, which
    // are zero-padded below.
    const std::int64_t cents = (a % Money::Scale) / 100;
    QString intPart = QString::number(whole);
    if (!(loc.numberOptions() & QLocale::OmitGroupSeparator)) {
        const QString sep = loc.groupSeparator();
        // Separators go in every three digits from the right: "1234567" takes them at positions 4
        // and then 1.
        for (int pos = int(intPart.size()) - 3; pos > 0; pos -= 3) intPart.insert(pos, sep);
    }
    return (negative ? loc.negativeSign() : QString()) + intPart + loc.decimalPoint() +
           QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

QString MarkUpEngine::totalCaption(Money sum, MarkUpVariant::TotalFormat format) {
    // The Grouped variant uses the Format pattern; Regional goes through the workstation locale.
    if (format == MarkUpVariant::TotalFormat::Grouped) return QStringLiteral("P ") + vb::Format(sum, QStringLiteral("##,###.00"));
    return QStringLiteral("P ") + regionalNumber(sum);
}

}  // namespace lab
