/*
 * Describes, as data, how the communication windows post a request. Each factory returns a
 * PostingVariant that names the steps run for a single exam row, for a profile row and for each
 * profile member, the stored procedure or SQL text of each step, and where each argument comes
 * from. Arguments are ArgSource entries: a value taken from the row or window by Arg, optionally
 * trimmed, or a constant. RequestedReaderFee works out the reader and fee of a requested exam, and
 * CommunicationRows turns the entry grid's rows into the SlipRow list a posting works on. Only
 * RequestedReaderFee reads the database; the rest only builds values.
 */
#include "lab/communications/CommunicationPostings.h"

#include "lab/pricing/clsLoadExam.h"
#include "lab/pricing/pricing.h"
#include "lab/shared/globals.h"
#include "platform/database.h"
#include "platform/vb.h"

namespace lab::communications {

using posting::Arg;
using posting::ArgSource;
using posting::CommandTemplate;
using posting::PostingVariant;
using posting::Step;
using platform::Money;

namespace {

// a() takes an argument from the row or window, trimmed when asked; k() sends a fixed value. T
// only shortens the trim flag in the lists below.
ArgSource a(Arg arg, bool trimmed = false) { return {arg, trimmed, {}}; }
ArgSource k(const QVariant& constant) { return {Arg::Const, false, constant}; }
constexpr bool T = true;

const QString kMaster = QStringLiteral("laboratory..lab_appendlabmaster");
const QString kBarcodeUpdate = QStringLiteral("LABORATORY..Lab_Barcode_Update");
const QString kBarcodeSave = QStringLiteral("LABORATORY..Lab_Barcode_SaveMaster");
const QString kBilling = QStringLiteral("laboratory..lab_appendbillingcharge_new");
const QString kLogbook = QStringLiteral("laboratory..lab_appendnurselogbook");
const QString kAcknowledge = QStringLiteral("laboratory..lab_updatenurse");
const QString kRevoke = QStringLiteral("laboratory..lab_updatenurse_Revoke");
const QString kCashLine = QStringLiteral("laboratory..lab_updatecashcommunication");
const QString kAssessment = QStringLiteral("Laboratory..LAB_AssessmentEntry");
const QString kStagedSlip = QStringLiteral("laboratory..lab_savechargeslip2");
const QString kRequestForm = QStringLiteral("Lab_SaveRequestForm");
const QString kCleanUpForm = QStringLiteral("Lab_CleanUp_tbLabRequestForm");

CommandTemplate barcodeUpdate() {
    // The argument order is the procedure's: barcode, charge slip, specimen, section.
    return {kBarcodeUpdate, {a(Arg::Barcode), a(Arg::ChargeSlip), a(Arg::Specimen), a(Arg::SectionId)}};
}
CommandTemplate barcodeSave() {
    return {kBarcodeSave, {a(Arg::ChargeSlip), a(Arg::IdNumber), a(Arg::HospitalNumber), a(Arg::Barcode),
                           a(Arg::ExamCode), a(Arg::Specimen), a(Arg::SectionId)}};
}
CommandTemplate acknowledge() {
    // The ID, slip, exam code and request number are sent trimmed; the request date and user are
    // sent as they stand.
    return {kAcknowledge, {a(Arg::IdNumber, T), a(Arg::ChargeSlip, T), a(Arg::ExamCode, T), a(Arg::RequestDate),
                           a(Arg::User), a(Arg::RequestNumber, T)}};
}

// The master row of a requested row and of a profile member (of either table): the request row's
// remarks, the request number and the profile's code travel with it. `fee` is the fee argument;
// `windowRemarks` adds arguments 21 to 26 (a re-post sends 21 arguments and no window remarks).
CommandTemplate requestedMaster(Arg fee, bool windowRemarks) {
    // There are twenty-one arguments: the fee chosen by the caller is the twentieth and an empty
    // value the twenty-first.
    QVector<ArgSource> args = {a(Arg::HospitalNumber, T), a(Arg::IdNumber, T), a(Arg::ExamCode, T), a(Arg::Amount),
                               a(Arg::User), a(Arg::PatientType, T), a(Arg::Room, T), a(Arg::DoctorCode), a(Arg::Stat),
                               a(Arg::ChargeSlip, T), a(Arg::Quantity), a(Arg::RequestDate), a(Arg::RowRemarks),
                               a(Arg::Transplant), a(Arg::Dialysis), a(Arg::Specimen), a(Arg::RequestNumber, T),
                               a(Arg::ProfileCode), a(Arg::ReaderCode, T), a(fee), a(Arg::Empty)};
    if (windowRemarks) args += {a(Arg::Empty), a(Arg::Empty), a(Arg::Empty), a(Arg::Empty), a(Arg::Remarks)};
    return {kMaster, args};
}

// The billing charge of a row and of its reader's fee, with the window's room, patient type and
// doctor and an empty last argument.
QPair<CommandTemplate, CommandTemplate> billing(bool trimIds, bool trimDoctor) {
    // Both commands share these three leading and six trailing arguments, fourteen in all. trimIds
    // trims the hospital number, ID, exam code and charge slip. Room and patient type are always
    // trimmed, and the doctor only when trimDoctor is set.
    const QVector<ArgSource> head = {a(Arg::HospitalNumber, trimIds), a(Arg::IdNumber, trimIds), a(Arg::RequestDate)};
    const QVector<ArgSource> tail = {a(Arg::User), a(Arg::Room, T), a(Arg::PatientType, T), a(Arg::DoctorCode, trimDoctor),
                                     a(Arg::BillingFlag), a(Arg::Empty)};
    // The exam line sends revenue "LB", the exam code, quantity, slip and amount.
    CommandTemplate row{kBilling, head + QVector<ArgSource>{k(QStringLiteral("LB")), a(Arg::ExamCode, trimIds),
                                                            a(Arg::Quantity), a(Arg::ChargeSlip, trimIds), a(Arg::Amount)} +
                                      tail};
    // The fee line sends the reader's revenue, the trimmed reader code, a quantity fixed at 1, the
    // slip and the fee.
    CommandTemplate fee{kBilling, head + QVector<ArgSource>{a(Arg::ReaderRevenue), a(Arg::ReaderCode, T), k(qint64(1)),
                                                            a(Arg::ChargeSlip, trimIds), a(Arg::Fee)} +
                                      tail};
    return {row, fee};
}

// The post check's re-posts: the master row with the re-post fee (no window remarks) and its
// barcode pair, or the billing charge; each acknowledges the nurse's row once more.
void addPostCheck(PostingVariant& v) {
    // A master re-post rewrites the master and barcode rows, while a billing re-post rewrites only
    // the charge. Both end by acknowledging the nurse's row.
    v.repostMasterSteps = {Step::MasterRow, Step::Barcode, Step::BarcodeSaveMaster, Step::BarcodeUpdate,
                           Step::NurseAcknowledge};
    v.repostBillingSteps = {Step::BillingCharge, Step::NurseAcknowledge};
    v.repostCommands[Step::MasterRow] = requestedMaster(Arg::RepostFee, false);
    // The billing re-post always trims the IDs and leaves the doctor untrimmed, whichever way the
    // variant's own billing charge trims.
    v.repostCommands[Step::BillingCharge] = billing(T, false).first;
    v.postCheckPasses = 4;
}

}  // namespace

// Posting of exams the nurse requested. Each single row writes its master, barcode and billing
// rows and a reader fee, then the acknowledgement, and finally the post check after every write.
PostingVariant requestedTable() {
    PostingVariant v;
    v.name = QStringLiteral("Communication requested table");
    v.singleSteps = {Step::MasterRow,     Step::Barcode,   Step::BarcodeSaveMaster, Step::BarcodeUpdate,
                     Step::BillingCharge, Step::ReaderFee, Step::NurseAcknowledge,  Step::PostCheck};
    // For a profile, the billing, reader fee and acknowledgement are listed once in profileSteps,
    // while the master and barcode writes sit in memberSteps.
    v.profileSteps = {Step::ProfileMembers, Step::BillingCharge, Step::ReaderFee, Step::NurseAcknowledge};
    v.memberSteps = {Step::MasterRow, Step::Barcode, Step::BarcodeSaveMaster, Step::BarcodeUpdate};
    v.commands[Step::MasterRow] = requestedMaster(Arg::Fee, true);
    v.commands[Step::BarcodeUpdate] = barcodeUpdate();
    v.commands[Step::BarcodeSaveMaster] = barcodeSave();
    // Here the IDs are trimmed and the doctor is not; addedTable does the opposite.
    const auto [row, fee] = billing(T, false);
    v.commands[Step::BillingCharge] = row;
    v.commands[Step::ReaderFee] = fee;
    v.commands[Step::NurseAcknowledge] = acknowledge();
    addPostCheck(v);
    v.sectionFrom = PostingVariant::SectionFrom::ExamRecord;
    v.memberAmount = PostingVariant::MemberAmount::ProfFeeE;
    v.memberQuantity = PostingVariant::MemberQuantity::One;
    v.memberSpecimen = PostingVariant::MemberSpecimen::FixedElseRow;
    v.readerFeeWhen = PostingVariant::ReaderFeeWhen::ReaderAndFeeAboveZero;
    v.emptyCode = PostingVariant::EmptyCode::Skipped;
    v.skipDelayed = true;
    v.auditPrefix = QStringLiteral("ACK COMM REQUEST ");
    return v;
}

// Posting of exams added at the laboratory. cashMode swaps the billing charge and reader fee for
// one cash line, and drops the nurse logbook and the post check.
PostingVariant addedTable(bool cashMode) {
    PostingVariant v;
    v.name = cashMode ? QStringLiteral("Communication added exams (cash)") : QStringLiteral("Communication added exams");
    const QVector<Step> charges =
        cashMode ? QVector<Step>{Step::CashCommunication} : QVector<Step>{Step::BillingCharge, Step::ReaderFee};
    v.singleSteps = {Step::MasterRow, Step::Barcode, Step::BarcodeSaveMaster, Step::BarcodeUpdate};
    // The logbook line comes after the barcode writes and before the charges.
    if (!cashMode) v.singleSteps << Step::NurseLogbook;
    v.singleSteps += charges;
    v.singleSteps << Step::NurseAcknowledge;
    // In cash mode no billing charge is written, so the check would re-post one: it does not run.
    if (!cashMode) v.singleSteps << Step::PostCheck;
    v.profileSteps = QVector<Step>{Step::ProfileMembers} + charges + QVector<Step>{Step::NurseAcknowledge};
    v.memberSteps = {Step::MasterRow, Step::Barcode, Step::BarcodeSaveMaster, Step::BarcodeUpdate};
    // Twenty-six arguments in its own layout. Unlike requestedMaster, the hospital number, ID and
    // slip go untrimmed and the doctor is trimmed. Row remarks, request number and profile code
    // are sent empty, and the doctor's name, a constant "0" and the window remarks take positions
    // 21, 24 and 26.
    v.commands[Step::MasterRow] = {
        kMaster,
        {a(Arg::HospitalNumber), a(Arg::IdNumber), a(Arg::ExamCode), a(Arg::Amount), a(Arg::User),
         a(Arg::PatientType, T), a(Arg::Room, T), a(Arg::DoctorCode, T), a(Arg::Stat), a(Arg::ChargeSlip),
         a(Arg::Quantity), a(Arg::RequestDate), a(Arg::Empty), a(Arg::Transplant), a(Arg::Dialysis), a(Arg::Specimen),
         a(Arg::Empty), a(Arg::Empty), a(Arg::ReaderCode), a(Arg::Fee), a(Arg::DoctorName), a(Arg::Empty),
         a(Arg::Empty), k(QStringLiteral("0")), a(Arg::Empty), a(Arg::Remarks)}};
    // Profile members still use the requested table's master layout, with window remarks.
    v.memberCommands[Step::MasterRow] = requestedMaster(Arg::Fee, true);
    v.commands[Step::BarcodeUpdate] = barcodeUpdate();
    v.commands[Step::BarcodeSaveMaster] = barcodeSave();
    // Fifteen logbook arguments, with revenue "LB" seventh and the row's description tenth.
    v.commands[Step::NurseLogbook] = {
        kLogbook,
        {a(Arg::HospitalNumber), a(Arg::IdNumber), a(Arg::ExamCode), a(Arg::Amount), a(Arg::Quantity),
         a(Arg::RequestDate), k(QStringLiteral("LB")), a(Arg::User), a(Arg::ChargeSlip), a(Arg::Description),
         a(Arg::PatientType, T), a(Arg::Stat), a(Arg::Specimen), a(Arg::Transplant), a(Arg::Dialysis)}};
    const auto [row, fee] = billing(false, true);
    v.commands[Step::BillingCharge] = row;
    v.commands[Step::ReaderFee] = fee;
    // The cash line carries only the exam code.
    v.commands[Step::CashCommunication] = {kCashLine, {a(Arg::ExamCode)}};
    v.commands[Step::NurseAcknowledge] = acknowledge();
    // The re-post lists are set in cash mode too, though its single steps hold no PostCheck.
    addPostCheck(v);
    v.sectionFrom = PostingVariant::SectionFrom::ExamRecord;
    v.memberAmount = PostingVariant::MemberAmount::ProfFeeE;
    v.memberQuantity = PostingVariant::MemberQuantity::One;
    v.memberSpecimen = PostingVariant::MemberSpecimen::FixedElseRow;
    v.readerFeeWhen = PostingVariant::ReaderFeeWhen::ReaderCode;
    v.emptyCode = PostingVariant::EmptyCode::Skipped;
    v.skipDelayed = true;
    v.auditPrefix = QStringLiteral("ACK COMM REQUEST ");
    return v;
}

// Sends a request to the cashier. There are no master or billing rows, only the barcode, the
// revoked nurse row and one assessment line per row.
PostingVariant sendForPayment() {
    PostingVariant v;
    v.name = QStringLiteral("Send for payment");
    // Every row is one line of the assessment, a profile too; no reader and no fee.
    v.singleSteps = {Step::Barcode, Step::NurseRevoke, Step::AssessmentLine};
    v.profileSteps = v.singleSteps;
    // Like the acknowledgement, but with an empty second argument followed by the constants "R"
    // and "FOR PAYMENT".
    v.commands[Step::NurseRevoke] = {kRevoke,
                                     {a(Arg::IdNumber, T), a(Arg::Empty), a(Arg::ExamCode, T), a(Arg::RequestDate),
                                      a(Arg::User), a(Arg::RequestNumber, T), k(QStringLiteral("R")),
                                      k(QStringLiteral("FOR PAYMENT"))}};
    // Twenty-four arguments. Transplant and dialysis go as text, and the workstation date, a line
    // number and the barcode are added.
    v.commands[Step::AssessmentLine] = {
        kAssessment,
        {a(Arg::PatientName), a(Arg::ExamCode, T), a(Arg::Amount), a(Arg::User), a(Arg::WorkstationDate),
         a(Arg::LineNumber), a(Arg::Quantity), a(Arg::DoctorCode, T), a(Arg::Empty), a(Arg::Empty), a(Arg::Specimen),
         a(Arg::Stat), a(Arg::TransplantText), a(Arg::DialysisText), a(Arg::HospitalNumber, T), a(Arg::ChargeSlip),
         a(Arg::IdNumber, T), k(QStringLiteral("LB")), a(Arg::DoctorName), a(Arg::Empty), k(QStringLiteral("0")),
         k(QStringLiteral("0")), a(Arg::Barcode), a(Arg::Remarks)}};
    v.sectionFrom = PostingVariant::SectionFrom::ExamRecord;
    // A delayed row stays pending for a later visit, and a row without a code is no exam: neither is
    // revoked nor assessed.
    v.emptyCode = PostingVariant::EmptyCode::Skipped;
    v.skipDelayed = true;
    v.auditPrefix = QStringLiteral("SEND FOR PAYMENT ");
    v.nothingToPost.noExam = QStringLiteral(
        "There is no exam to send for payment: no row of the table has an exam code. Nothing was saved and no "
        "assessment number was used.");
    v.nothingToPost.allDelayed = QStringLiteral(
        "Every exam of this request is delayed: nothing was sent for payment. Nothing was saved and no assessment "
        "number was used. Take the delay off the exams to send now (Delay, F2), or close the window: delayed exams "
        "stay pending.");
    // A failure shows what went wrong, under the program's own title, after saying that nothing of
    // the request was kept.
    // The assessment number is taken inside the send: a failed send gives it back, so the cashier sees
    // no gap in the numbers.
    v.numberAt = PostingVariant::NumberAt::InTransaction;
    v.failureMessage = QStringLiteral(
        "The request was not sent for payment: nothing of it was saved, and no assessment number was used.");
    v.failureTitle.clear();
    v.failureShowsError = true;
    return v;
}

// Writes the lines the charge slip and request form are printed from. It follows the committed
// charge, which is why its failure message says the request stays charged.
PostingVariant chargeDocuments() {
    PostingVariant v;
    v.name = QStringLiteral("Communication charge documents");
    v.singleSteps = {Step::StagedSlipLine, Step::RequestFormLine};
    v.profileSteps = v.singleSteps;
    // Before any row, the user's staged slip lines are deleted and the request form is cleaned up,
    // so the print holds only this request's lines. The trailing true is set here only on plain
    // SQL text, as on MarkPrinted below.
    v.openingCommands = {{QStringLiteral("DELETE LABORATORY..tbLabChargeSlip where UserId = ?"), {a(Arg::User)}, true},
                         {kCleanUpForm, {a(Arg::User)}}};
    // These are the same six arguments, in the same order, that StageChargeSlip sends to this
    // procedure, but here they are written row by row within the posting.
    v.commands[Step::StagedSlipLine] = {
        kStagedSlip, {a(Arg::ExamCode), a(Arg::Description), a(Arg::Quantity), a(Arg::Amount), a(Arg::RowRemarks),
                      a(Arg::User)}};
    // Thirteen arguments: the trimmed request number is ninth, the row remarks tenth and the
    // charge slip last.
    v.commands[Step::RequestFormLine] = {
        kRequestForm, {k(QStringLiteral("LB")), a(Arg::ExamCode), a(Arg::Specimen), a(Arg::User), a(Arg::SectionId),
                       a(Arg::RequestingNurse), a(Arg::TypeText), a(Arg::Empty), a(Arg::RequestNumber, T),
                       a(Arg::RowRemarks), a(Arg::Empty), a(Arg::Empty), a(Arg::ChargeSlip)}};
    v.sectionFrom = PostingVariant::SectionFrom::RowColumn;
    v.emptyCode = PostingVariant::EmptyCode::Skipped;
    v.skipDelayed = true;
    v.nothingToPost.noExam =
        QStringLiteral("There is no charged exam to print on the charge slip and request form. Nothing was printed.");
    v.nothingToPost.allDelayed = QStringLiteral(
        "Every exam of this request is delayed: nothing was charged, so there is nothing to print on the charge slip "
        "and request form. Nothing was printed.");
    v.failureMessage = QStringLiteral("The request is charged%1, but its charge slip and request form could not be "
                                      "prepared for printing. Print them again from the charge-slip re-printing.");
    v.followsCommittedPosting = true;
    v.failureTitle = QStringLiteral("Print Error");
    v.failureShowsError = true;
    return v;
}

// Prints the request form only, writing its form lines and then marking the nurse row printed. No
// staged slip is touched, so only the form is cleaned up first.
PostingVariant requestFormOnly() {
    PostingVariant v;
    v.name = QStringLiteral("Communication request form");
    v.singleSteps = {Step::RequestFormLine, Step::MarkPrinted};
    v.profileSteps = v.singleSteps;
    v.openingCommands = {{kCleanUpForm, {a(Arg::User)}}};
    // Compared with chargeDocuments the tail differs: row remarks are eighth, the untrimmed
    // request number ninth, the user again twelfth and the trimmed ID last.
    v.commands[Step::RequestFormLine] = {
        kRequestForm, {k(QStringLiteral("LB")), a(Arg::ExamCode), a(Arg::Specimen), a(Arg::User), a(Arg::SectionId),
                       a(Arg::RequestingNurse), a(Arg::TypeText), a(Arg::RowRemarks), a(Arg::RequestNumber),
                       a(Arg::Empty), a(Arg::Empty), a(Arg::User), a(Arg::IdNumber, T)}};
    // Only the laboratory's row that was printed is marked, not every row of the visit.
    v.commands[Step::MarkPrinted] = {
        QStringLiteral("UPDATE STATION..tbNurseCommunicationFile Set Printed = 'P' WHERE IdNum = ? AND RequestNum = ? "
                       "AND ItemID = ? AND RevenueID = 'LB'"),
        {a(Arg::IdNumber, T), a(Arg::RequestNumber, T), a(Arg::ExamCode, T)},
        true};
    v.sectionFrom = PostingVariant::SectionFrom::RowColumn;
    // Delayed rows are printed too; a row without a code is no request.
    v.emptyCode = PostingVariant::EmptyCode::Skipped;
    // Since delayed rows are posted, no all-delayed message is set.
    v.skipDelayed = false;
    v.nothingToPost.noExam =
        QStringLiteral("There is no exam to print on the request form: no row of the table has an exam code. Nothing "
                       "was printed.");
    v.failureMessage = QStringLiteral("The request form could not be prepared for printing.");
    v.failureTitle = QStringLiteral("Print Error");
    v.failureShowsError = true;
    return v;
}

// The reader comes from the exam's ProfID1. The fee is the room class's rate when the trimmed
// class is one capital letter from A to E, else zero, and it is kept only when the reader is not
// blank. For example, class "C" with a reader gives profFee('C'), while class "c" or "CD" gives
// zero.
ReaderFee RequestedReaderFee(const QString& examCode, const QString& idNumber, const QString& roomClass) {
    clsLoadExam& exam = gobjLoadExam();
    exam.LoadExam(examCode);
    ReaderFee out;
    out.reader = exam.ProfID1();
    const QString rc = vb::Trim(roomClass);
    const bool classAtoE = rc.size() == 1 && rc[0] >= u'A' && rc[0] <= u'E';
    const Money byClass = classAtoE ? exam.profFee(rc[0]) : Money();
    if (!vb::Trim(out.reader).isEmpty()) out.fee = byClass;
    // For this client the fee is recomputed whether or not a reader is set. Admission type 9 takes
    // the exam's RateF, or zero when the exam is not in the table; any other visit takes the class
    // fee.
    if (G().gstrClientName == QLatin1String("QTX")) {
        const bool type9 =
            !db().query(QStringLiteral("SELECT AdmissionTypeID FROM PATIENT_DATA..TBPATIENT2 WHERE IDNUM = ? and "
                                       "admissionTypeID = '9'"),
                        {vb::Trim(idNumber)})
                 .eof();
        if (type9) {
            platform::Recordset rs = db().query(
                QStringLiteral("select RateF from Build_file..tbcolabexam where labexamid = ?"), {vb::Trim(examCode)});
            out.fee = rs.eof() ? Money() : Money::fromVariant(rs.value(QStringLiteral("RateF")));
        } else {
            out.fee = byClass;
        }
        // Only this client gets a re-post fee here; for others it keeps ReaderFee's default.
        out.repostFee = out.fee;
    }
    return out;
}

// Writes each member row found by a search as a plain master row of seventeen arguments. Stat "N"
// and quantity "1" are fixed, memberNote goes fourteenth, and the request date is the given one
// when valid, else the row's.
PostingVariant profileMembersBySearch(const QString& memberNote, const QDateTime& requestDate) {
    PostingVariant v;
    v.name = QStringLiteral("Communication profile members by search");
    // A member is written as it stands, a member that is a profile itself too.
    v.singleSteps = {Step::MasterRow};
    v.profileSteps = v.singleSteps;
    v.commands[Step::MasterRow] = {
        kMaster,
        {a(Arg::HospitalNumber, T), a(Arg::IdNumber, T), a(Arg::ExamCode), a(Arg::Amount), a(Arg::User),
         a(Arg::PatientType, T), a(Arg::Room, T), a(Arg::DoctorCode), k(QStringLiteral("N")), a(Arg::ChargeSlip, T),
         k(QStringLiteral("1")), requestDate.isValid() ? k(requestDate) : a(Arg::RequestDate), a(Arg::RowRemarks),
         k(memberNote), a(Arg::Empty), a(Arg::Empty), a(Arg::Empty)}};
    // This variant uses EndsRows, where every other variant here uses Skipped.
    v.emptyCode = PostingVariant::EmptyCode::EndsRows;
    v.auditPrefix.clear();  // no audit line
    return v;
}

// Turns grid rows into posting rows. Row 0 is never read and the loop stops at Rows() - 1, so a
// grid of 5 rows gives rows 1 to 4. With nurseRows 2, rows 1 and 2 are the nurse's and rows 3 and
// 4 are not. Cells are copied as they stand, except the request number and fee, which are trimmed.
QVector<posting::SlipRow> CommunicationRows(const platform::EntryGrid& g, int nurseRows) {
    QVector<posting::SlipRow> rows;
    for (int r = 1; r <= g.Rows() - 1; ++r) {
        posting::SlipRow s;
        // A row is delayed only when its marker cell equals kDelayMarker exactly.
        s.delayed = g.Get_CellText(r, ccol::Marker) == kDelayMarker;
        s.code = g.Get_CellText(r, ccol::Code);
        s.description = g.Get_CellText(r, ccol::Exam);
        s.type = g.Get_CellText(r, ccol::Type);
        s.specimen = g.Get_CellText(r, ccol::SpecimenID);
        s.quantity = g.Get_CellText(r, ccol::Qty);
        s.amount = g.Get_CellText(r, ccol::Amount);
        s.rowRemarks = g.Get_CellText(r, ccol::Remarks);
        s.readerCode = g.Get_CellText(r, ccol::Reader);
        // A fee cell that holds no number counts 0.
        const QString fee = vb::Trim(g.Get_CellText(r, ccol::Fee));
        s.fee = vb::IsNumeric(fee) ? fee : QString();
        s.sectionId = g.Get_CellText(r, ccol::Section);
        s.requestNumber = vb::Trim(g.Get_CellText(r, ccol::RequestNum));
        s.nurseRow = r <= nurseRows;
        s.tableRow = r;
        rows << s;
    }
    return rows;
}

}  // namespace lab::communications
