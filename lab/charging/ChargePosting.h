// The posting of one charge slip: the number, then in one transaction on the shared connection the
// laboratory master rows and barcodes of every exam row (a profile's member exams instead of the
// profile), the billing charge of each row (a profile charged once), the reader's fee charge, the
// nurse logbook line and the audit line. All of it stands after the commit, none of it after a
// failure, which is rolled back and reported. A posting that would write no row is refused before
// its number is taken: no number, no audit line, nothing written.
//
// One engine serves every window that posts charges. What differs between them is a
// `PostingVariant`: the steps run for a single exam, for a profile row and for each profile member,
// each command's procedure and argument list (`CommandTemplate`), where a row's section and a
// member's amount, quantity and specimen come from, when the reader's fee is charged, whether an
// empty code ends the rows or is passed over, the audit text and the failure message. Where the
// number comes from is the caller's `takeNumber` step, run before the transaction begins or, where
// the variant says so, as its first step.
//
// Widget-free: the engine reads a header and rows the window hands over and shows its messages
// through platform dialogs.
#pragma once

#include "platform/money.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

namespace lab::posting {

// The values of one slip that are the same for every row.
struct SlipHeader {
    QString hospitalNumber;
    QString idNumber;           // admission or visit number
    QString room;               // the admission's room ("OPD" is the out-patient variant's constant)
    QString doctorCode;
    QString doctorName;
    QString studyId;            // research study account
    QString remarks;
    QString specimenHandOver;   // the specimen a search window handed over (out-patient logbook)
    int transplant = 0;         // list index
    int dialysis = 0;           // list index
    int forwardService = 0;     // check-box value
    QString patientName;        // the patient name box (cash assessments)
    QString orNumber;           // the official receipt of a paid cash request
    QString patientType;        // the visit's patient type: "I" or "O" where the window works it out per
                                // patient (late charges), the request's own (communication postings)
    // The list indexes as the lists hold them, -1 when nothing is chosen (a manual request's
    // profile members carry them so).
    int transplantIndex = 0;
    int dialysisIndex = 0;
    QString requestingNurse{};  // the nurse who sent the request (request-form staging)
};

// One exam row as the grid holds it: the texts of its cells.
struct SlipRow {
    QString code;         // column 1
    QString description;  // column 2
    QString type;         // column 3: "STAT" makes the STAT flag "Y"
    QString specimen;     // column 4
    QString quantity;     // column 6
    QString amount;       // column 9
    QString readerCode;   // column 10
    QString fee;          // column 12: empty reads as 0
    QString sectionId;    // column 13
    // The ward communication tables.
    bool delayed = false;     // column 0 holds the delay marker ">>>"
    bool nurseRow = false;    // the row came from the nurse's request: it is acknowledged and checked
    QString requestNumber{};    // column 16: the nurse request number
    QString rowRemarks{};       // column 10: the request row's remarks
    QString repostFee{};        // the reader's fee a re-post of the master row carries (empty: 0)
    int tableRow = 0;         // the row's number in its table (1 ..); 0 counts by position
    QString requestedQuantity;  // the quantity the nurse asked for (blood bank)
};

// One value of a command's argument list.
enum class Arg {
    Empty, Const, HospitalNumber, IdNumber, Room, DoctorCode, DoctorName, User, ChargeSlip, RequestDate,
    ExamCode, Description, Amount, Quantity, Stat, Specimen, SpecimenHandOver, Transplant, Dialysis,
    ProfileCode, ReaderCode, Fee, ReaderRevenue, ForwardService, Remarks, StudyId, Barcode, SectionId,
    BillingFlag,
    // cash assessments and paid cash requests
    PatientName, LineNumber, WorkstationDate, TransplantText, DialysisText, OrNumber,
    WorkstationDateTime,  // the workstation's date and time when the posting began (package assessments)
    PatientType,          // the header's patient type letter
    TransplantIndex, DialysisIndex,  // the header's list indexes as they stand
    // ward communications
    RequestNumber, RowRemarks, RepostFee, TypeText, RequestingNurse,
    RequestedQuantity,  // the nurse's quantity (blood bank)
};
struct ArgSource {
    Arg arg = Arg::Empty;
    bool trimmed = false;
    QVariant constant;  // for Arg::Const
};
struct CommandTemplate {
    QString procedure;  // a procedure's name, or the text of a statement
    QVector<ArgSource> args;
    bool statement = false;  // `procedure` is a statement run with execute
};

// What the engine does for a row or a member, in order.
enum class Step {
    MasterRow,          // lab_appendlabmaster
    Barcode,            // works out the barcode: section prefix, slip number, specimen
    BarcodeUpdate,      // Lab_Barcode_Update
    BarcodeSaveMaster,  // Lab_Barcode_SaveMaster
    BillingCharge,      // lab_appendbillingcharge_new for the row
    ReaderFee,          // a second billing charge for the reader, when the row has one
    NurseLogbook,       // lab_appendnurselogbook
    ProfileMembers,     // the member steps for each member of the profile
    AssessmentLine,     // LAB_AssessmentEntry: one line of an unpaid cash assessment
    PaidRequestMark,    // Lab_UpdateCashCommunicationFile: the paid request of the receipt is processed
    // ward communications
    NurseAcknowledge,   // lab_updatenurse: the nurse's row is charged (nurse rows only)
    PostCheck,          // the row's master row and billing charge are counted and re-posted (nurse rows only)
    NurseRevoke,        // lab_updatenurse_Revoke: the nurse's row is revoked
    CashCommunication,  // lab_updatecashcommunication: the cash-mode line of an added exam
    StagedSlipLine,     // lab_savechargeslip2: one staged charge-slip line
    RequestFormLine,    // Lab_SaveRequestForm: one staged request-form row
    MarkPrinted,        // the nurse's row is marked printed
    BloodBankAcknowledge,  // Lab_UpdateNurse_BloodBank: the nurse's request row is issued
    NewRequestNumber,      // Lab_GetNewNurseRequestNum: the row's new request number (NurseRequestNum)
};

struct PostingVariant {
    QString name;
    QVector<Step> singleSteps;   // a row whose exam is no profile
    QVector<Step> profileSteps;  // a profile row
    QVector<Step> memberSteps;   // each member of a profile
    QMap<Step, CommandTemplate> commands;
    QMap<Step, CommandTemplate> memberCommands;  // overrides of `commands` for a member
    // Run once inside the transaction, before the first row (a staging clears the user's old rows).
    QVector<CommandTemplate> openingCommands;

    // The post check of a nurse's row: after the row's steps it counts the row's master row and
    // billing charge and re-posts what is missing, up to `postCheckPasses` times. A row still missing
    // either after the last pass fails the whole slip, which is rolled back: a slip is all or nothing.
    QVector<Step> repostMasterSteps;
    QVector<Step> repostBillingSteps;
    QMap<Step, CommandTemplate> repostCommands;  // overrides of `commands` for a re-post
    int postCheckPasses = 4;

    enum class SectionFrom { ExamRecord, RowColumn } sectionFrom = SectionFrom::ExamRecord;
    enum class MemberAmount { ProfFeeE, RateE } memberAmount = MemberAmount::ProfFeeE;
    enum class MemberQuantity { One, RowQuantity } memberQuantity = MemberQuantity::One;
    enum class MemberSpecimen { Own, FixedElseRow } memberSpecimen = MemberSpecimen::Own;
    enum class ReaderFeeWhen { ReaderCode, FeeAboveZero, ReaderAndFeeAboveZero } readerFeeWhen = ReaderFeeWhen::ReaderCode;
    enum class EmptyCode { EndsRows, Skipped } emptyCode = EmptyCode::EndsRows;
    // Whether a row whose amount is not above zero is posted or passed over.
    enum class ZeroAmount { Posted, Skipped } zeroAmount = ZeroAmount::Posted;
    bool codeSearchMode = false;  // sets the code search's SearchMode for each row posted
    bool skipDelayed = false;     // a row carrying the delay marker is passed over

    QString auditPrefix;  // the audit line: prefix & charge-slip number; empty: no audit line
    // Where the audit line stands. InTransaction: the posting sends it itself as the last command
    // of its transaction, and its failure fails the posting, which is rolled back and said so: a
    // posting reported saved is whole, audit line included, on the hospital's server (where some
    // errors end the transaction anyway) as on the embedded database. Every posting of the program
    // writes its line so. AfterCommit: after the commit, through the audit function that swallows
    // its failure; the committed posting stands, with or without its line.
    enum class AuditAt { InTransaction, AfterCommit } auditAt = AuditAt::InTransaction;
    // A posting that would write no row (no row with an exam code, every exam delayed or passed
    // over) is refused before its number is taken, and nothing is written. Its message says so and
    // why, in the variant's words.
    struct NothingToPost {
        QString noExam = QStringLiteral(
            "There is no exam to charge: no row of the exam table has an exam code. Nothing was saved and no "
            "charge-slip number was used. Enter the exams, then save again.");
        QString allDelayed = QStringLiteral(
            "Every exam of this request is delayed: nothing was charged. Nothing was saved and no charge-slip number "
            "was used. Take the delay off the exams to charge now (Delay, F2), or close the window: delayed exams "
            "stay pending.");
        QString allPassedOver = QStringLiteral(
            "Every exam of this request is without an amount: nothing was charged. Nothing was saved and no "
            "charge-slip number was used.");
        QString title = QStringLiteral("No Entries");
    } nothingToPost;
    // Where the slip's number is taken. OwnCommit: the caller's `takeNumber` stores it in a commit of
    // its own before the posting's transaction begins, and a failed posting leaves it used up.
    // InTransaction: `takeNumber` is the transaction's first command (it must join an open
    // transaction), so a failed posting gives the number back; the counter stays locked to the other
    // workstations until the posting ends.
    enum class NumberAt { OwnCommit, InTransaction } numberAt = NumberAt::OwnCommit;
    // The failure message; a save the database refused until the program is started again is said
    // in the database's own words instead, which tell the user what to do.
    QString failureMessage = QStringLiteral("Error encountered while saving data!");
    // For a number taken in a commit of its own (NumberAt::OwnCommit): what the failure message says
    // of it, with the number in place of "%1", put in place of the "%1" of `failureMessage` once a
    // number was taken; a failure before the number puts nothing there. Empty: the message names no
    // number.
    QString numberStaysUsed;
    QString failureTitle = QStringLiteral("Save Error");
    bool failureShowsError = false;  // the failure message is followed by the error's description
    // The failure is said as every save rolled back whole says it (modGlobal::RolledBackText): the
    // failure message (which says that nothing was saved), the audit line's part when that line
    // failed, then why.
    bool failureRolledBackText = false;
    // The posting stages what follows another one already committed (a charge's print-outs): its
    // failure message says what stands, with " under charge slip <number>" in place of "%1" (nothing
    // when the failure came before the number), and a refusal until
    // the program is started again follows that message without asking to save again, which would
    // charge twice.
    bool followsCommittedPosting = false;

    static PostingVariant inpatient();
    static PostingVariant outpatient();
    // The cash window: an unpaid assessment under an assessment number, and a paid request posted
    // as charges against its official receipt.
    static PostingVariant cashAssessment();
    static PostingVariant cashPaidRequest();
    // The late charge of a billed admission under a number of the series for all workstations.
    static PostingVariant lateCharge();
    // A back-log request typed from a paper slip, for result entry only: master rows under the
    // manual request key, no charges.
    static PostingVariant manualBacklog();
    // The blood bank's issued items: the issued quantity, the bill through its own procedure, each
    // row acknowledged to the ward and given a new request number; no barcode, logbook or audit line.
    static PostingVariant bloodBank();
};

struct PostingResult {
    bool posted = false;      // committed
    bool refused = false;     // refused before a number was taken: no patient, a row without a
                              // price or quantity, a code that names no exam, nothing to post
    bool nothingToPost = false;  // refused because no row would be written
    QString chargeSlip;       // the number taken, also for a failed posting that took it in a commit
                              // of its own (NumberAt::OwnCommit)
    QDateTime requestDate;    // the server's date of the posting
    QString error;            // the description of the failure
    // Each row's request number after the posting, by row index: the new one where the variant
    // gives new numbers, else the row's own.
    QVector<QString> requestNumbers;
};

class ChargePosting {
public:
    explicit ChargePosting(PostingVariant variant);

    // Posts the rows; `takeNumber` takes and stores the slip's number (before the transaction, or
    // inside it as the variant says) and returns it. A failure is rolled back and shown; the result says what happened. A header
    // without a hospital number or ID number, a posted row without a price or a quantity, or rows
    // of which none would be written, are refused and said so before the number is taken.
    PostingResult SaveRequests(const SlipHeader& header, const QVector<SlipRow>& rows,
                               const std::function<QString()>& takeNumber);

    const PostingVariant& variant() const { return m_variant; }

    // Refuses, as SaveRequests would, rows of which none would be written because none has an exam
    // code or every one that has is delayed: shows the variant's message and returns true. Nothing
    // is read or written, so a window can refuse before it asks the user anything about a posting
    // that cannot happen. False, with nothing shown, when there is a row to post.
    bool RefuseNothingToPost(const QVector<SlipRow>& rows) const;

    // "SELECT ... ISNULL(ChargeRevenueID,'MD') ... FROM BUILD_FILE..tbCoDoctor": the reader's revenue
    // code, "MD" when the doctor is unknown.
    static QString GetDoctorRevenueID(const QString& doctorCode);

private:
    PostingVariant m_variant;
};

}  // namespace lab::posting
