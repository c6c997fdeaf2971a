// The shared free functions every window calls: the server's clock, the holiday greeting and the
// age, the audit trail, the patient and billing checks, the laboratory code look-up, the pricing
// helpers that need no exam record, and the set-up of the shared connection and code search.
//
// They all run on the user-interface thread and use the shared connection (lab::db()). Every value
// goes to the server as a bound parameter; the command texts keep the laboratory's own wording.
// Unless a function says that it traps its errors, a database error (platform::DatabaseError)
// reaches the caller, whose own error handling shows or ignores it.
#pragma once

#include "platform/audittext.h"
#include "platform/components.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/money.h"
#include "platform/record.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <exception>
#include <memory>

class QWidget;

namespace modGlobal {

// ---- Current user, shared connection and code search -------------------------------------------

// Lets the windows answer in the middle of a long loop of a user action in `window` (a list filled
// line by line, with its Stop button): pending events run, timers and the idle lock among them. Never
// while a transaction is open on the shared connection: whatever ran then (a key, a box, the idle
// lock and another user's unlock, a timer's write) would act inside the transaction and hold the
// database's write lock as long as it stood, so nothing runs and the loop goes on until it has
// committed. When another user's unlock ended the session meanwhile, this throws
// platform::SessionEnded: the loop goes no further for the next user. When `window` was closed
// meanwhile (its Exit, Esc, its close box, or hidden by the unlock), even if it was opened again
// before the events had all run, this throws WindowClosed: the loop goes no further for a window
// that is gone (no print it remembered, no row it would stage, no window it would open).
void DoEvents(QWidget* window);
// The end of a loop whose window was closed while its events ran (DoEvents). It is unwound and
// dropped as the end of a session is (platform::runInSession), and for the same reason: nothing the
// loop would have done next is done, and no message is shown for it.
struct WindowClosed : platform::SessionEnded {};
// The same rule for what the user pressed in a window: a press acts in its window or not at all.
// When a window closes (its Exit, Esc, its close box, hidden by another user's unlock), a button of
// it that a press still holds down comes up without acting: no click comes when the mouse button
// or key is let go, even when the window was opened again meanwhile, and the button is not left
// drawn down; the window system's input given to the window before it closed and delivered after
// goes nowhere. Nothing a press would have done (a print, a save, a window opened) is done for a
// window that is gone. The toolkit's own popups (a completer's list, a menu, a combo box's list)
// are left to the toolkit, which hands what was typed in them to the box they serve. Installed for
// the whole run, for every window, by the first window made for it (lab::runWindow); calling it
// again does nothing.
void DropPressesOfClosedWindows();

// Makes the current user's connection the shared one (default database "LABORATORY", command
// timeout 120 seconds). Start-up calls it after a successful log-in.
void UseCurrentUserConnection();
// A signed-in user's connection, set up as the shared one is (an unlock reads the new user's rights
// on it before it becomes the shared one).
std::shared_ptr<platform::Connection> ConnectionOf(const platform::CurrentUser& user);
// Initialises the code search component in `gobjCodeSearch`, in the order it expects: server name,
// classes, hospital name, interactive search mode, the shared connection. Called after it is
// created and again after the supplies components have connected.
void InitCodeSearch();

// ---- Server date, time, holiday and age ---------------------------------------------------------

// The server's current date and time.
QDateTime GetServerDate();
// The server's date as "mm/dd/yyyy".
QString GetServerDateText();
// True when the server's date is a Sunday.
bool IsServerSunday();
// The greeting of the day: a tagged holiday's greeting (or "Today is <name>."), "Today is Sunday."
// on a Sunday, else empty. Sets gblnHoliday (a Sunday alone does not). Never raises: any failure
// clears gblnHoliday and gives an empty text.
QString GetHolidayGreeting();
// The age, as the server computes it, of someone born on `birthDate` (text that reads as a date;
// empty means born today, by the workstation's date). "0" when the server gives no row. The
// caller's text is left as it was. A text that is no date raises std::invalid_argument.
QString ComputeAge(const QString& birthDate);
// The result-format code of a value type and form type; empty when none (or code 0).
QString GetLabFormatCode(const QString& valueType, const QString& formType);
// The current user's medical-technologist name; empty when none.
QString GetMedTechName();

// ---- Audit trail ---------------------------------------------------------------------------------

// The procedure every audit line goes through, with its three values: employee code, "LB", remarks.
// The server adds the time and the workstation's name (host_name()), which nothing typed reaches.
inline constexpr const char* kAuditProcedure = "BUILD_FILE..spBuild_LogUserUpdate";
// The size of the log's remarks column: a longer text is refused by the server.
inline constexpr int kAuditRemarkLength = int(platform::kAuditRemarkWidth);
// The three values of one line. The employee code and the remarks go through the one rule of
// platform/audittext.h (the remarks as AuditRemark), so that no writer can store a line that reads
// as two or that a column refuses.
QVariantList AuditArguments(const QString& employeeCode, const QString& remarks);
// The remarks as they are stored: one line with nothing hidden, within the column. Every control
// character (line breaks, tab, escape, delete) and every invisible format character (the direction
// overrides such as U+202E, zero-width characters) becomes "?", so that text a user typed (a file
// name, a reason, a patient's name) can neither start a second, forged line nor hide or reorder what
// the line says. Longer than the column, the text keeps its start (the action and its number), cut
// between whole characters as the eye sees them, and ends in "...".
QString AuditRemark(const QString& remarks);
// `head` whole, then as much of the end of `tail` as the column holds, after "..." when cut: for a
// remark whose last part matters most (the file name at the end of a folder path).
QString AuditRemarkKeepingEnd(const QString& head, const QString& tail);
// `head` and the `items` joined by ","; when they do not fit the column, as many of the first items
// as fit, then " AND <n> MORE (<total> IN ALL)", so that the line still says how many there were;
// a head too long to leave room for that count is cut (ending in "..."), never the count.
QString AuditRemarkListing(const QString& head, const QStringList& items);
// Writes one line on `connection` as a step of the caller's save, inside its transaction: a failure
// raises AuditLineError, for the caller to roll the save back and say why (RolledBackText).
void WriteAuditLine(platform::Connection& connection, const QString& employeeCode, const QString& remarks);
// The failure of an audit line written as a step of a save: the server's description and kind, kept.
class AuditLineError : public platform::DatabaseError {
public:
    using platform::DatabaseError::DatabaseError;
};
// What a save's failure message adds when the failure was its audit line's (AuditLineError): "Its
// line in the audit trail could not be written, and nothing is saved without its line."; empty for
// any other failure. RolledBackText says it; a save with a message of its own adds it to that.
QString AuditLineFailureText(const std::exception& failure);
// What the user reads when a save run in one transaction failed and was rolled back whole:
// `nothingDone` ("Nothing was cancelled."), the audit line's part when that line failed, then why
// and what to do (the database's reason in plain words when it is one the user can act on, its own
// description otherwise). A save refused until the program is started again shows that text alone.
QString RolledBackText(const QString& nothingDone, const std::exception& failure);
// What the user reads when a save has committed but the list that shows its rows could not be read
// again, and was cleared rather than left showing rows as they no longer stand: `saved` (what
// stands, "" when nothing was saved), that the list was cleared, `readAgain` (how to read it
// again), then the database's reason.
QString NotRefreshedText(const QString& saved, const QString& readAgain, const std::exception& failure);
// The reason of a failed save when the user can act on it (another workstation's save holds the
// database, the disk is full), with what to do; empty otherwise.
QString ActionableReason(const QString& error);
// Writes one line of the user-action log. Never raises for the line itself: a failed line is only
// noted in the debug log, and a transaction open on the shared connection stays usable. Should the
// failure have ended that transaction on the server (its rows are gone), this raises
// platform::DatabaseError instead, so that the caller's save reports the loss rather than a commit
// of nothing.
void LogUserAction(const QString& employeeCode, const QString& remarks);
// Writes one line of the user-action log as LogUserAction does, for an action that already stands
// and is not undone for its line (a report opened after a committed save), and says it when the line
// could not be written: AuditLineLostText(`done`, the failure), in a message box. Inside a
// transaction on the shared connection the line is the caller's step, and its failure is not said
// here (no box is shown while a transaction is open).
void LogUserActionSaid(const QString& employeeCode, const QString& remarks, const QString& done);
// The same without the box: the failure of a line not written, for its caller to say
// (AuditLineLostText) once it can name what stands; null when the line was written, or when a
// transaction is open on the shared connection (the line is then the caller's step).
std::exception_ptr LogUserActionKept(const QString& employeeCode, const QString& remarks);
// What the user reads when the audit line of an action that stands could not be written: `done`
// ("The report X is opened."), that its line in the audit trail could not be written, and the
// database's reason.
QString AuditLineLostText(const QString& done, const std::exception& failure);

// ---- Patient and billing checks -------------------------------------------------------------------

// The patient's account is closed for the workstation's department (gstrDeptCode).
bool IsPatientCleared(const QString& idNumber);
// The patient still has pending laboratory requests.
bool HasPendingRequests(const QString& idNumber);
// The patient's HMO class; empty when none.
QString GetHmoClass(const QString& idNumber);
// Shows "The patient has unpaid bill of <amount>" when the hospital number has old unpaid accounts.
void ShowOldAccountBalance(const QString& hospitalNumber);
// The ID number belongs to an emergency-room visit.
bool IsERPatient(const QString& idNumber);
// The room belongs to an intensive-care station (ICU, PICU, or a NICU room of the nursery).
bool IsICURoom(const QString& roomId);
// The ICU rate of an item of a revenue centre; 0 when none.
platform::Money GetICURate(const QString& itemId, const QString& revenueId);
// The special HMO code of an out-patient visit; empty for an in-patient ID number or when none.
QString GetSpecialHmoCode(const QString& idNumber);
// The special HMO's rate of an exam; 0 when none.
platform::Money GetSpecialHmoRate(const QString& examId, const QString& hmoCode);
// The charge-slip number is already taken.
bool IsChargeSlipUsed(const QString& chargeSlipNumber);
// The hospital's client code; empty when none or on any failure (never raises).
QString GetClientName();
// Sets gblnCanVerify: the employee holds right code 11.
void LoadCanVerifyRight(const QString& employeeCode);
// The employee holds an active right code 11, read on `connection`.
bool CanVerify(platform::Connection& connection, const QString& employeeCode);
// The last two characters of the trimmed text read as a number (an in-patient admission number).
bool HasNumericSuffix(const QString& text);
// The barcode prefix of a laboratory section; empty when none.
QString GetBarcodePrefix(const QString& sectionId);

// The 33 values of one stock-card line, index 0 holding argument 1 (see AddStockCardEntry). Dates
// go as QDate values, numbers as numbers.
using StockCardArgs = std::array<QVariant, 33>;
inline constexpr const char* kStockCardProcedure = "Inventory.dbo.Drug_AddStockCard";
// The order in which the inventory's procedure takes the arguments (1-based argument numbers).
inline constexpr std::array<int, 33> kStockCardOrder = {17, 1,  2,  3,  4,  16, 5,  6,  7,  8,  9,
                                                        10, 18, 19, 11, 12, 13, 14, 20, 21, 22, 23,
                                                        24, 25, 26, 27, 28, 29, 15, 30, 31, 32, 33};
QVariantList StockCardArguments(const StockCardArgs& args);
// Writes one stock-card line that returns a reagent to the inventory.
void AddStockCardEntry(const StockCardArgs& args);

// ---- Laboratory code look-up ----------------------------------------------------------------------

// The key field of a look-up kind ("LabExam" for 1 ...); empty for a kind without one.
QString LabCodeKeyField(long kind);
// Shows the laboratory code look-up of `kind` and returns the chosen record, or an empty record when
// nothing was chosen (or the kind has no key field). Sets gblnSearchFound. Errors of the component
// reach the caller.
platform::Record SearchLabCode(long kind, const QString& text, const QString& filter);

// ---- Pricing helpers and the assessment command ---------------------------------------------------

// The billing flag sent with every billing charge: always "False".
QString GetExamBillingFlag(const QString& text, const QString& examId);
// The exam is exempted from the hemodialysis surcharge. Never raises: no row or a failure is False.
bool IsHemoSurchargeExempted(const QString& examId);
// The set-up's STAT-on-surcharge switch. Never raises: no row or a failure counts as on.
bool IsStatOnSurcharge();

// A stored-procedure call ready to run: its name and positional arguments.
struct ProcedureCall {
    QString procedure;
    QVariantList params;
};

// The values of one cash-assessment line, in the order the callers hand them over.
struct AssessmentEntry {
    QString patientName;           // 1
    QVariant examCode;             // 2, sent trimmed
    platform::Money amount;        // 3
    QString employeeCode;          // 4
    QVariant date;                 // 5, a date or a text that reads as one
    int lineNumber = 0;            // 6, counting from 0
    double quantity = 0;           // 7
    QString doctorCode;            // 8, sent trimmed
    QString specimenId;            // 9
    QString statText;              // 10, "Y" or "N"
    QString transplantText;        // 11
    QString dialysisText;          // 12
    QString hospitalNumber;        // 13, sent trimmed
    QString assessmentNumber;      // 14, "LB" and the number
    QString idNumber;              // 15, sent trimmed
    QString doctorName;            // 16
    QString readerCode;            // 17, sent trimmed
    platform::Money readerFee;     // 18
    int forwardResult = 0;         // 19, 1 or 0
    QString barcode;               // 20
    QString remarks;               // 21
};
inline constexpr const char* kAssessmentProcedure = "Laboratory..LAB_AssessmentEntry";
// The call that writes one assessment line: "Laboratory..LAB_AssessmentEntry" with its 24 values
// (positions 9 and 10 empty, 18 "LB"). It runs nothing; a date that is no date raises
// std::invalid_argument. The cash-assessment save and the send-for-payment run it inside their
// own transaction with lab::db().call(c.procedure, c.params).
ProcedureCall BuildAssessmentEntryCommand(const AssessmentEntry& entry);

// ---- Helpers ----------------------------------------------------------------------------------------

// A text that must read as a date, as the laboratory's conversions read it; raises
// std::invalid_argument("Type mismatch") otherwise. A QDate or QDateTime passes through.
QDate RequireDate(const QVariant& value);

}  // namespace modGlobal
