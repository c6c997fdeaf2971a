/*
 * Checks, computes and posts credit memos for lab charge lines. Each complete line's quantity is
 * checked, and its credit is the charged amount prorated over the issued quantity and rounded to
 * the centavo. SaveCreditMemo works in one transaction: it refuses a closed bill, counts earlier
 * non-cancelled credit memos against what was issued, lets the line that completes the issue take
 * what is left of the charge, calls Lab_Cancel_CreditMemo per line and writes one audit line. The
 * staging functions replace the employee's rows in tbLabCreditMemo through
 * Lab_Cancel_CreditMemoDump, and every refusal is raised as CreditRefused.
 */
#include "lab/corrections/CreditMemo.h"

#include "lab/shared/modGlobal.h"
#include "platform/database.h"

#include <cmath>

namespace lab::creditmemo {
namespace {

using platform::Money;

// n ÷ d rounded half away from zero, d > 0.
std::int64_t DivideRounded(std::int64_t n, std::int64_t d) {
    // Rounds the magnitude and then restores the sign, so halves go away from zero: n = 7, d = 2
    // gives (14 + 2) / 4 = 4, and n = -7 gives -4.
    const std::int64_t q = (2 * (n < 0 ? -n : n) + d) / (2 * d);
    return n < 0 ? -q : q;
}

// Runs `work` in a transaction of its own on `c`, rolled back when it raises.
template <typename Work>
auto InTransaction(platform::Connection& c, Work work) {
    platform::Transaction t(c);
    // An exception from work skips the commit, so nothing it wrote stands.
    auto result = work();
    t.commit();
    return result;
}

// The complete lines with their quantity checked and their credit computed again; raises
// CreditRefused naming the first line whose quantity cannot be credited.
QVector<Line> CheckedLines(const QVector<Line>& rows) {
    QVector<Line> lines = CompleteLines(rows);
    for (Line& l : lines) {
        bool issuedOk = false, quantityOk = false;
        // Fields that do not parse leave credit empty, so such a line is refused rather than
        // skipped.
        const int issued = l.qtyIssued.trimmed().toInt(&issuedOk);
        const int quantity = l.quantity.trimmed().toInt(&quantityOk);
        const std::optional<Money> charged = Money::parse(l.charged);
        const std::optional<Money> credit =
            issuedOk && quantityOk && charged && IsValidCreditQuantity(issued, quantity)
                ? CreditAmount(*charged, quantity, issued)
                : std::nullopt;
        if (!credit)
            throw CreditRefused(QStringLiteral("%1 (charge slip %2, item %3)")
                                              .arg(kQuantityRefused, l.chargeSlip.trimmed(), l.code.trimmed()));
        // The recomputed credit replaces whatever credit the caller's line carried.
        l.credit = PlainAmount(*credit);
    }
    return lines;
}

}  // namespace

// Drops trailing zeros and then a bare point: "150.50" becomes "150.5" and "200.00" becomes "200";
// a negative zero is written "0".
QString PlainAmount(Money amount) {
    QString text = amount.toString();
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

bool IsValidCreditQuantity(int issued, int quantity) { return quantity >= 1 && quantity <= issued; }

// An issued quantity of zero or less yields no amount, so the division below never has a zero
// divisor.
std::optional<Money> CreditAmount(Money charged, int quantity, int issued) {
    if (issued <= 0) return std::nullopt;
    // Units of a ten-thousandth; a centavo is 100 of them.
    const std::int64_t cents = DivideRounded(charged.units() * quantity, std::int64_t(issued) * 100);
    return Money::fromUnits(cents * 100);
}

std::optional<Money> UnitPrice(Money charged, int issued) { return CreditAmount(charged, 1, issued); }

// Keeps the order of rows and drops every line that is not complete.
QVector<Line> CompleteLines(const QVector<Line>& rows) {
    QVector<Line> lines;
    for (const Line& l : rows)
        if (l.complete()) lines << l;
    return lines;
}

QString VisitBillingDate(platform::Connection& c, const QString& admissionNumber) {
    // The visit may be an inpatient or an outpatient one, so both tables are read; the first row's
    // date is taken, and an empty result means no closed bill was found.
    const platform::Recordset rs = c.query(
        QStringLiteral("Select BillingDate From Patient_Data..tbPatient Where IDNum = ? "
                       "Union All Select BillingDate From Patient_Data..tbOutPatient Where IDNum = ?"),
        {admissionNumber.trimmed(), admissionNumber.trimmed()});
    return rs.eof() ? QString() : rs.text(0).trimmed();
}

Credited CreditedBefore(platform::Connection& c, const QString& admissionNumber, const QString& chargeSlip,
                        const QString& code) {
    const QString one = QStringLiteral(
        "Select Quantity, Amount From Billing..%1 "
        "Where RefNum = ? And ItemID = ? And IDNum = ? And Cancelled = 0 And BillingFlag = 'CM'");
    const QVariantList keys = {chargeSlip.trimmed(), code.trimmed(), admissionNumber.trimmed()};
    // Sums the non-cancelled CM rows of both daily-bill tables, negated so the credit comes back
    // as positive; isnull gives 0 and 0 when there is none. The keys are bound twice, once for
    // each arm of the union.
    const platform::Recordset rs =
        c.query(QStringLiteral("Select isnull(-sum(Quantity), 0) as Qty, isnull(-sum(Amount), 0) as Amt From (") +
                    one.arg(QStringLiteral("tbBillDailyBill")) + QStringLiteral(" Union All ") +
                    one.arg(QStringLiteral("tbBillOPDailyOut")) + QStringLiteral(") x"),
                keys + keys);
    if (rs.eof()) return {};
    // The summed quantity is rounded to the nearest whole number.
    return {int(std::llround(rs.value(QStringLiteral("Qty")).toDouble())),
            Money::fromVariant(rs.value(QStringLiteral("Amt")))};
}

int SaveCreditMemo(platform::Connection& c, const QString& admissionNumber, const QString& employeeCode,
                   const QVector<Line>& rows, QVector<Line>* posted) {
    // Checking comes before the transaction, so a refused quantity raises before anything is
    // written.
    QVector<Line> lines = CheckedLines(rows);
    // With no complete line, nothing is opened or written and posted is left as it was.
    if (lines.isEmpty()) return 0;
    const int count = InTransaction(c, [&] {
        // The bill may have closed since the visit was loaded: a closed bill takes no credit.
        if (!VisitBillingDate(c, admissionNumber).isEmpty())
            throw CreditRefused(QStringLiteral(
                "The bill of %1 is already closed: a credit memo can no longer be saved for it.")
                                              .arg(admissionNumber.trimmed()));
        for (Line& l : lines) {
            // What earlier credit memos took back from this charge counts against what was issued.
            const Credited before = CreditedBefore(c, admissionNumber, l.chargeSlip, l.code);
            // These parses cannot fail here, because CheckedLines has already refused every line
            // whose fields do not parse.
            const int issued = l.qtyIssued.trimmed().toInt();
            const int quantity = l.quantity.trimmed().toInt();
            const Money charged = *Money::parse(l.charged);
            const QString slip = l.chargeSlip.trimmed(), code = l.code.trimmed();
            if (before.quantity >= issued)
                throw CreditRefused(
                    QStringLiteral("Item %1 of charge slip %2 was already credited in full: it cannot be credited again.")
                        .arg(code, slip));
            // Example: 5 issued and 3 already credited, so a quantity of 3 is refused with at most
            // 2 more allowed.
            if (before.quantity + quantity > issued)
                throw CreditRefused(QStringLiteral("Item %1 of charge slip %2: %3 of the %4 issued were "
                                                             "already credited; at most %5 more can be credited.")
                                                  .arg(code, slip)
                                                  .arg(before.quantity)
                                                  .arg(issued)
                                                  .arg(issued - before.quantity));
            const Money left = charged - before.amount;
            Money credit = *CreditAmount(charged, quantity, issued);
            // The line that completes the issue takes all that is left, so rounding leaves no
            // remainder: 100.00 over 3 credits 33.33, 33.33 and then 33.34.
            if (before.quantity + quantity == issued || credit > left) credit = left;
            l.credit = PlainAmount(credit);
            c.call(QStringLiteral("Lab_Cancel_CreditMemo"),
                   {admissionNumber.trimmed(), slip, code, employeeCode, l.quantity, l.credit, l.qtyIssued});
        }
        // The credit's own line, last in its transaction: a credit stands only with its line.
        QStringList credited;
        // Each credited line is listed as "slip/code".
        for (const Line& l : lines) credited << l.chargeSlip.trimmed() + QLatin1Char('/') + l.code.trimmed();
        modGlobal::WriteAuditLine(c, employeeCode,
                                  modGlobal::AuditRemarkListing(QStringLiteral("CREDIT MEMO %1 ").arg(admissionNumber.trimmed()),
                                                                credited));
        return int(lines.size());
    });
    // Posted receives the lines with their final credits only after the commit.
    if (posted) *posted = lines;
    return count;
}

namespace {

int StageLines(platform::Connection& c, const QString& employeeCode, const QVector<Line>& lines) {
    return InTransaction(c, [&] {
        // Delete and insert share one transaction, so the employee's earlier staging is kept when
        // any call fails.
        c.execute(QStringLiteral("Delete from tbLabCreditMemo where userId = ?"), {employeeCode});
        for (const Line& l : lines)
            c.call(QStringLiteral("Lab_Cancel_CreditMemoDump"),
                   {employeeCode, l.chargeSlip, l.code, l.description, l.dept, l.credit, l.quantity});
        return int(lines.size());
    });
}

}  // namespace

int StageCreditMemo(platform::Connection& c, const QString& employeeCode, const QVector<Line>& rows) {
    // Credits are recomputed from the rows alone, with no cap from earlier credit memos.
    return StageLines(c, employeeCode, CheckedLines(rows));
}

int StagePostedCreditMemo(platform::Connection& c, const QString& employeeCode, const QVector<Line>& posted) {
    // Stages the lines as SaveCreditMemo posted them, keeping their capped credits.
    return StageLines(c, employeeCode, CompleteLines(posted));
}

}  // namespace lab::creditmemo
