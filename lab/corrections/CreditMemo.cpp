#include "lab/corrections/CreditMemo.h"

#include "platform/database.h"

namespace lab::creditmemo {
namespace {

using platform::Money;

// n ÷ d rounded half away from zero, d > 0.
std::int64_t DivideRounded(std::int64_t n, std::int64_t d) {
    const std::int64_t q = (2 * (n < 0 ? -n : n) + d) / (2 * d);
    return n < 0 ? -q : q;
}

// Runs `work` in a transaction of its own on `c`, rolled back when it raises.
template <typename Work>
auto InTransaction(platform::Connection& c, Work work) {
    platform::Transaction t(c);
    auto result = work();
    t.commit();
    return result;
}

// The complete lines with their quantity checked and their credit computed again; raises
// platform::DatabaseError naming the first line whose quantity cannot be credited.
QVector<Line> CheckedLines(const QVector<Line>& rows) {
    QVector<Line> lines = CompleteLines(rows);
    for (Line& l : lines) {
        bool issuedOk = false, quantityOk = false;
        const int issued = l.qtyIssued.trimmed().toInt(&issuedOk);
        const int quantity = l.quantity.trimmed().toInt(&quantityOk);
        const std::optional<Money> charged = Money::parse(l.charged);
        const std::optional<Money> credit =
            issuedOk && quantityOk && charged && IsValidCreditQuantity(issued, quantity)
                ? CreditAmount(*charged, quantity, issued)
                : std::nullopt;
        if (!credit)
            throw platform::DatabaseError(QStringLiteral("%1 (charge slip %2, item %3)")
                                              .arg(kQuantityRefused, l.chargeSlip.trimmed(), l.code.trimmed()));
        l.credit = PlainAmount(*credit);
    }
    return lines;
}

}  // namespace

QString PlainAmount(Money amount) {
    QString text = amount.toString();
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

bool IsValidCreditQuantity(int issued, int quantity) { return quantity >= 1 && quantity <= issued; }

std::optional<Money> CreditAmount(Money charged, int quantity, int issued) {
    if (issued <= 0) return std::nullopt;
    // Units of a ten-thousandth; a centavo is 100 of them.
    const std::int64_t cents = DivideRounded(charged.units() * quantity, std::int64_t(issued) * 100);
    return Money::fromUnits(cents * 100);
}

std::optional<Money> UnitPrice(Money charged, int issued) { return CreditAmount(charged, 1, issued); }

QVector<Line> CompleteLines(const QVector<Line>& rows) {
    QVector<Line> lines;
    for (const Line& l : rows)
        if (l.complete()) lines << l;
    return lines;
}

QString VisitBillingDate(platform::Connection& c, const QString& admissionNumber) {
    const platform::Recordset rs = c.query(
        QStringLiteral("Select BillingDate From Patient_Data..tbPatient Where IDNum = ? "
                       "Union All Select BillingDate From Patient_Data..tbOutPatient Where IDNum = ?"),
        {admissionNumber.trimmed(), admissionNumber.trimmed()});
    return rs.eof() ? QString() : rs.text(0).trimmed();
}

int SaveCreditMemo(platform::Connection& c, const QString& admissionNumber, const QString& employeeCode,
                   const QVector<Line>& rows) {
    const QVector<Line> lines = CheckedLines(rows);
    if (lines.isEmpty()) return 0;
    return InTransaction(c, [&] {
        // The bill may have closed since the visit was loaded: a closed bill takes no credit.
        if (!VisitBillingDate(c, admissionNumber).isEmpty())
            throw platform::DatabaseError(QStringLiteral(
                "The bill of %1 is already closed: a credit memo can no longer be saved for it.")
                                              .arg(admissionNumber.trimmed()));
        for (const Line& l : lines)
            c.call(QStringLiteral("Lab_Cancel_CreditMemo"),
                   {admissionNumber.trimmed(), l.chargeSlip.trimmed(), l.code.trimmed(), employeeCode, l.quantity,
                    l.credit, l.qtyIssued});
        return int(lines.size());
    });
}

int StageCreditMemo(platform::Connection& c, const QString& employeeCode, const QVector<Line>& rows) {
    const QVector<Line> lines = CheckedLines(rows);
    return InTransaction(c, [&] {
        c.execute(QStringLiteral("Delete from tbLabCreditMemo where userId = ?"), {employeeCode});
        for (const Line& l : lines)
            c.call(QStringLiteral("Lab_Cancel_CreditMemoDump"),
                   {employeeCode, l.chargeSlip, l.code, l.description, l.dept, l.credit, l.quantity});
        return int(lines.size());
    });
}

}  // namespace lab::creditmemo
