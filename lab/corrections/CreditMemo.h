// The credit memo of an in-patient's or a charge patient's laboratory charges, without its window:
// the credited amount of a line, the lines the list holds, their posting and their staging for the
// printed form.
//
// A line is complete when it names a charge slip and an item; the save and the print take the same
// complete lines, in list order, so that the printed memo is what was posted. The posting is one
// transaction: every line is credited or none is. So is the staging: the user's earlier staged
// lines are replaced by the new ones or left as they were.
//
// Widget-free: it reads nothing from a window and shows no message; a failure raises
// platform::DatabaseError for the window to report.
#pragma once

#include "platform/database.h"
#include "platform/money.h"

#include <QString>
#include <QVector>

#include <optional>

namespace lab::creditmemo {

// The amount credited for `quantity` of `issued` units charged `charged` in all: charged × quantity
// ÷ issued, rounded once to centavos (half away from zero), so that the whole quantity credits the
// whole charge (3 of 3 of 250.00 gives 250.00, 2 of 3 gives 166.67). No amount when nothing was
// issued (a line of quantity 0 has no price to credit).
std::optional<platform::Money> CreditAmount(platform::Money charged, int quantity, int issued);

// The unit price shown beside a line: charged ÷ issued to centavos; none when nothing was issued.
std::optional<platform::Money> UnitPrice(platform::Money charged, int issued);

// An amount as its shortest text: 125, 62.5, 166.67.
QString PlainAmount(platform::Money amount);

// Whether `quantity` of `issued` units may be credited: a whole number from 1 to the units issued.
bool IsValidCreditQuantity(int issued, int quantity);

// A credit the rules refuse (a closed bill, a quantity beyond what is left to credit), as against a
// command that failed: its description says why in the user's terms.
class CreditRefused : public platform::DatabaseError {
public:
    using platform::DatabaseError::DatabaseError;
};

// The message of a quantity refused.
inline const QString kQuantityRefused =
    QStringLiteral("Quantity should not be greater than or less than the quantity issued.");

// One row of the list, as its cells hold it (columns 1 to 8).
struct Line {
    QString chargeSlip;   // 1 "CS#"
    QString code;         // 2 "Code"
    QString description;  // 3
    QString dept;         // 4 revenue code
    QString qtyIssued;    // 5
    QString charged;      // 6 charged amount of the line
    QString quantity;     // 7 quantity to credit
    QString credit;       // 8 credited amount

    bool complete() const { return !chargeSlip.trimmed().isEmpty() && !code.trimmed().isEmpty(); }
};

// The complete lines of a list, in order.
QVector<Line> CompleteLines(const QVector<Line>& rows);

// The visit's billing date as stored ("" while the bill is open or the visit is unknown).
QString VisitBillingDate(platform::Connection& connection, const QString& admissionNumber);

// What the credit lines of one charge (a visit's item on a charge slip) have taken back so far, as
// positive figures.
struct Credited {
    int quantity = 0;
    platform::Money amount;
};
Credited CreditedBefore(platform::Connection& connection, const QString& admissionNumber, const QString& chargeSlip,
                        const QString& code);

// Posts the complete lines of `rows` with Lab_Cancel_CreditMemo in one transaction, after checking
// that the visit's bill is still open. Each line's quantity must be valid for its issued quantity,
// and, with what earlier credit memos took back from the same charge, no more than was issued: a
// charge is never credited twice over. The credited amount posted is computed again from the
// charged amount, so that what is posted is what the list shows whichever way the line was
// filled; the line that takes the last units back credits what is left of the charge, so that
// part-credits never add up to more than was charged. The audit line "CREDIT MEMO <admission>
// <slip>/<code>,..." closes the transaction. Returns how many lines were posted (0: nothing was
// done); `posted`, when given, receives them as posted.
// Raises (nothing posted) CreditRefused on a refusal, platform::DatabaseError on a failed command,
// modGlobal::AuditLineError when the audit line failed.
int SaveCreditMemo(platform::Connection& connection, const QString& admissionNumber, const QString& employeeCode,
                   const QVector<Line>& rows, QVector<Line>* posted = nullptr);

// Replaces the user's staged credit-memo lines (tbLabCreditMemo) by the complete lines of `rows`,
// checked and computed as the save does, in one transaction. Returns how many were staged.
int StageCreditMemo(platform::Connection& connection, const QString& employeeCode, const QVector<Line>& rows);

// The same for lines a save has posted (SaveCreditMemo's `posted`): staged as they were posted.
int StagePostedCreditMemo(platform::Connection& connection, const QString& employeeCode, const QVector<Line>& posted);

// The credit memo form.
inline const QString kCreditMemoReport = QStringLiteral("LabCMForm.rpt");

}  // namespace lab::creditmemo
