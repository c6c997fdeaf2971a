/*
 * Turns a slip's rows into stored-procedure calls, steered by a PostingVariant: ordered step lists
 * and command templates whose values are resolved from a Context that is refilled for each row and
 * each profile member. SaveRequests first checks everything it can without writing (a patient, a
 * price and quantity on each row, each code in the exam list), then takes the slip number, either
 * inside the posting's transaction or just before it opens. It then runs the opening commands, the
 * single or profile steps of each row, any post check, and the audit line. Any failure rolls the
 * transaction back and shows a message built from the variant. The factory functions at the end
 * build the variant of each entry window.
 */
#include "lab/charging/ChargePosting.h"

#include "lab/pricing/pricing.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QDebug>
#include <QHash>

#include <optional>

#include <stdexcept>

namespace lab::posting {
namespace {

using platform::Money;

// The item a command is written for: a row, or one member of a profile row.
struct Item {
    QString code;
    QString description;
    Money amount;
    // A whole quantity as qint64 and any other as double (requireQuantity), or qint64(1) for a
    // member where the variant says so.
    QVariant quantity;
    QString specimen;
    // Empty for a slip row; for a profile member, the code of the profile row it belongs to.
    QString profileCode;
    // For a row, from the exam record or the row's own column, as sectionFrom says; for a member,
    // the loaded exam's section.
    QString sectionId;
};

// Everything valueOf reads. One Context serves a whole posting: row, item, fee, lineNumber and
// barcode are overwritten for each row and member, so a value always reflects the row or member
// being sent.
struct Context {
    explicit Context(const SlipHeader& h) : header(h) {}
    // A reference: the Context must not outlive the header given to SaveRequests.
    const SlipHeader& header;
    // Null until the first row is posted, so the opening commands may only use sources that do not
    // read the row (Stat, ReaderCode, RequestNumber and the like do).
    const SlipRow* row = nullptr;
    QString barcode;  // the barcode of the pair being saved
    Item item;
    QString chargeSlip;
    QDateTime requestDate;
    QString user;
    // Set from the row's fee cell; members keep their row's fee, since the member loop does not
    // reset it.
    Money fee;
    int lineNumber = 0;  // the row's place among the slip's rows, from 0
    QDate workstationDate;
    // The workstation's clock with its milliseconds dropped: 10:15:30.457 is sent as 10:15:30.000.
    QDateTime workstationTime;
};

// A nurse's row whose master row or billing charge is still missing after the post check's last
// pass: the slip fails as a whole.
class PostCheckFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the trimmed text, throwing std::invalid_argument when it is not an amount. SaveRequests
// checks each row's amount before taking a number, so inside the transaction this throws mainly
// for a fee cell that is not a number, which rolls the posting back.
Money requireAmount(const QString& text) {
    const auto m = Money::parse(vb::Trim(text));
    if (!m) throw std::invalid_argument("Type mismatch");
    return *m;
}

// A quantity as the posting sends it: a whole number when it is one.
QVariant requireQuantity(const QString& text) {
    // A quantity of "2.0" is sent as the integer 2, while "2.5" stays the double 2.5.
    const double q = vb::CDbl(vb::Trim(text));
    if (q == double(qint64(q))) return qint64(q);
    return q;
}

// The fee cell: "0" when empty, otherwise its number formatted "0.00".
Money feeOf(const QString& text) {
    // An empty or blank cell is a zero fee; any other text must parse, and is rounded to two
    // places.
    const QString t = vb::Trim(text);
    if (t.isEmpty()) return Money();
    return requireAmount(t).rounded(2);
}

// Resolves one argument of a command. `trimmed` only affects the text cases that pass through
// text(); user, dates, amounts, flags and numbers are sent as they are held.
QVariant valueOf(const ArgSource& source, const Context& c) {
    auto text = [&](const QString& s) -> QVariant { return source.trimmed ? vb::Trim(s) : s; };
    switch (source.arg) {
    case Arg::Empty: return QString();
    case Arg::Const: return source.constant;
    case Arg::HospitalNumber: return text(c.header.hospitalNumber);
    case Arg::IdNumber: return text(c.header.idNumber);
    case Arg::Room: return text(c.header.room);
    case Arg::DoctorCode: return text(c.header.doctorCode);
    case Arg::DoctorName: return text(c.header.doctorName);
    case Arg::User: return c.user;
    case Arg::ChargeSlip: return text(c.chargeSlip);
    case Arg::RequestDate: return c.requestDate;
    case Arg::ExamCode: return text(c.item.code);
    case Arg::Description: return text(c.item.description);
    case Arg::Amount: return QVariant::fromValue(c.item.amount);
    case Arg::Quantity: return c.item.quantity;
    // "Y" only when the row's type is exactly "STAT" (compared untrimmed and case-sensitively);
    // otherwise "N".
    case Arg::Stat: return c.row->type == QLatin1String("STAT") ? QStringLiteral("Y") : QStringLiteral("N");
    case Arg::Specimen: return text(c.item.specimen);
    case Arg::SpecimenHandOver: return text(c.header.specimenHandOver);
    case Arg::Transplant: return c.header.transplant;
    case Arg::Dialysis: return c.header.dialysis;
    case Arg::ProfileCode: return text(c.item.profileCode);
    case Arg::ReaderCode: return text(c.row->readerCode);
    case Arg::Fee: return QVariant::fromValue(c.fee);
    // Queried on each resolution, on the shared connection, so inside the posting's transaction.
    case Arg::ReaderRevenue: return ChargePosting::GetDoctorRevenueID(c.row->readerCode);
    case Arg::ForwardService: return c.header.forwardService;
    case Arg::Remarks: return text(c.header.remarks);
    case Arg::StudyId: return text(c.header.studyId);
    case Arg::Barcode: return c.barcode;
    case Arg::SectionId: return text(c.item.sectionId);
    // Looked up each time it is resolved, by the current item's code.
    case Arg::BillingFlag: return modGlobal::GetExamBillingFlag(QString(), c.item.code);
    case Arg::PatientName: return text(c.header.patientName);
    // The row's own table row when it is above 0, otherwise its index among the slip's rows: a
    // slip whose third row has tableRow 0 sends 2.
    case Arg::LineNumber: return c.row && c.row->tableRow > 0 ? c.row->tableRow : c.lineNumber;
    case Arg::WorkstationDate: return c.workstationDate;
    // The numeric value as text, where the plain Transplant case sends the value itself.
    case Arg::TransplantText: return QString::number(c.header.transplant);
    case Arg::DialysisText: return QString::number(c.header.dialysis);
    case Arg::OrNumber: return text(c.header.orNumber);
    case Arg::WorkstationDateTime: return c.workstationTime;
    case Arg::PatientType: return text(c.header.patientType);
    case Arg::TransplantIndex: return QString::number(c.header.transplantIndex);
    case Arg::DialysisIndex: return QString::number(c.header.dialysisIndex);
    case Arg::RequestNumber: return text(c.row->requestNumber);
    case Arg::RowRemarks: return text(c.row->rowRemarks);
    // Parsed like the fee cell: empty gives zero, anything else must be an amount.
    case Arg::RepostFee: return QVariant::fromValue(feeOf(c.row->repostFee));
    case Arg::TypeText: return text(c.row->type);
    case Arg::RequestingNurse: return text(c.header.requestingNurse);
    // Parsed each time it is resolved, like the row's quantity.
    case Arg::RequestedQuantity: return requireQuantity(c.row->requestedQuantity);
    }
    // Reached only for an enumerator with no case above: a null value is sent.
    return {};
}

// The variant's failure message, naming the slip that stands where it follows a committed posting.
QString failureMessageOf(const PostingVariant& v, const QString& chargeSlip) {
    // With numberStaysUsed set, the message's placeholder gets that text filled with the slip, or
    // nothing when no number was taken; with followsCommittedPosting, it gets " under charge slip
    // LB1024" for slip LB1024. Otherwise the message stands as it is.
    if (!v.numberStaysUsed.isEmpty())
        return v.failureMessage.arg(chargeSlip.isEmpty() ? QString() : v.numberStaysUsed.arg(chargeSlip));
    if (!v.followsCommittedPosting) return v.failureMessage;
    return v.failureMessage.arg(chargeSlip.isEmpty() ? QString() : QStringLiteral(" under charge slip ") + chargeSlip);
}

// The failure message of the variant, followed by the reason when the user can act on it. A save
// refused until the program is started again says so in the database's words alone: behind the
// variant's "Unable to Save Data!" the user would never learn that every later save fails the same
// way until he starts the program again.
QString failureText(const PostingVariant& v, const std::exception& e, const QString& error, const QString& chargeSlip) {
    // Non-empty only for a failure after which every save fails until the program is started
    // again.
    const QString restart = platform::restartNeededText(e);
    if (!restart.isEmpty() && !v.followsCommittedPosting) return restart;
    QString message = failureMessageOf(v, chargeSlip);
    // A slip undone because its audit line failed says so after the variant's own words.
    if (const QString line = modGlobal::AuditLineFailureText(e); !line.isEmpty()) message += QLatin1Char(' ') + line;
    // Example: a restart text "Close the program and start it again, then save again." is appended
    // as "Close the program and start it again." after the variant's message, since what was
    // posted stands.
    if (!restart.isEmpty()) {
        // What stands was saved already: the database's words, less their call to save again.
        static const QString again = QStringLiteral(", then save again.");
        return message + QStringLiteral("\n\n") +
               (restart.endsWith(again) ? restart.chopped(again.size()) + QLatin1Char('.') : restart);
    }
    // failureShowsError shows the database's words as they came; otherwise only the part
    // ActionableReason keeps, and no reason at all when it keeps nothing.
    const QString reason = v.failureShowsError ? error : modGlobal::ActionableReason(error);
    return reason.isEmpty() ? message : message + QStringLiteral("\n\n") + reason;
}

// The rows a posting writes, by index, in order, and how many rows with an exam were passed over
// for their delay marker. Reads nothing.
struct RowsToPost {
    // Indexes into the slip's rows, in the order they are posted.
    QVector<int> rows;
    int delayed = 0;
};
// A row whose trimmed code is empty either ends the list (EndsRows) or is skipped. Example, codes
// "A", "", "B": EndsRows gives [0], any other setting [0, 2]. A delayed row is counted only when
// skipDelayed is set and the loop reaches it.
RowsToPost rowsToPost(const PostingVariant& v, const QVector<SlipRow>& rows) {
    RowsToPost out;
    for (int i = 0; i < rows.size(); ++i) {
        if (vb::Trim(rows[i].code).isEmpty()) {
            if (v.emptyCode == PostingVariant::EmptyCode::EndsRows) break;
            continue;
        }
        if (v.skipDelayed && rows[i].delayed) {
            ++out.delayed;
            continue;
        }
        out.rows << i;
    }
    return out;
}

}  // namespace

// The variant is held for the object's life and read by every call.
ChargePosting::ChargePosting(PostingVariant variant) : m_variant(std::move(variant)) {}

// Uses the same row selection as SaveRequests, so the window can refuse before asking anything
// else. It answers true after showing the message: allDelayed when any exam row was passed over
// for its delay marker, noExam otherwise. Rows with a zero amount are not weighed here;
// SaveRequests refuses those itself.
bool ChargePosting::RefuseNothingToPost(const QVector<SlipRow>& rows) const {
    const RowsToPost found = rowsToPost(m_variant, rows);
    if (!found.rows.isEmpty()) return false;
    const PostingVariant::NothingToPost& why = m_variant.nothingToPost;
    platform::msgBox(found.delayed > 0 ? why.allDelayed : why.noExam, platform::MsgButtons::OK,
                     platform::MsgIcon::Exclamation, why.title);
    return true;
}

// "MD" both when the doctor has no row and when the row's ChargeRevenueID is null (the ISNULL).
// Runs on the shared connection.
QString ChargePosting::GetDoctorRevenueID(const QString& doctorCode) {
    platform::Recordset rs = db().query(
        QStringLiteral("SELECT DoctorID, ISNULL(ChargeRevenueID,'MD') as RevenueID  FROM BUILD_FILE..tbCoDoctor WHERE "
                       "DoctorID = ?"),
        {vb::Trim(doctorCode)});
    if (rs.eof()) return QStringLiteral("MD");
    return rs.text(QStringLiteral("RevenueID"));
}

// Returns a result whose flags tell the outcome: refused (including nothing to post) when a check
// stopped it before any number was taken, posted only after the commit, neither after a
// rolled-back failure. `takeNumber` is called once per save that gets past the checks.
PostingResult ChargePosting::SaveRequests(const SlipHeader& header, const QVector<SlipRow>& rows,
                                          const std::function<QString()>& takeNumber) {
    PostingResult result;
    const PostingVariant& v = m_variant;

    // A code that names no exam would be charged with another exam's record: refuse it before a
    // number is taken. The exams of all rows are read in one command, before anything is written; the
    // posting uses what was read here.
    struct RowExam {
        bool profile = false;
        QString sectionId;
    };
    // Indexed like `rows`; only the entries of posted rows are filled.
    QVector<RowExam> exams(rows.size());
    // Marks the result refused, shows the message with an exclamation icon, and returns a copy of
    // the result for the caller to return.
    auto refuse = [&](const QString& message, const QString& title) {
        result.refused = true;
        result.error = message;
        platform::msgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, title);
        return result;
    };
    // Charges without a patient belong to nobody's bill: refused before a number is taken.
    if (vb::Trim(header.hospitalNumber).isEmpty() || vb::Trim(header.idNumber).isEmpty())
        return refuse(QStringLiteral("There is no patient to post to: the hospital number or the ID number is empty. "
                                     "Nothing was saved. Look the patient up again, then save."),
                      QStringLiteral("No Patient"));
    // Computed again here, with the same rules RefuseNothingToPost uses.
    const RowsToPost toPost = rowsToPost(v, rows);
    QVector<int> posted = toPost.rows;  // the rows that are posted, by index, in order
    const int delayed = toPost.delayed;  // rows with an exam passed over for their delay marker
    // Failures up to the number (such as the exam query) are shown with the variant's failure
    // text; result.chargeSlip is still empty, so no slip is named.
    try {
        QStringList codes;
        for (int i : posted) {
            // The out-patient posting puts the code search in its search mode for each row it posts.
            if (v.codeSearchMode && G().gobjCodeSearch) G().gobjCodeSearch->setSearchMode(true);
            // Codes are compared case-insensitively, so "cbc" and "CBC" send one parameter.
            if (!codes.contains(rows[i].code, Qt::CaseInsensitive)) codes << rows[i].code;
        }
        QHash<QString, RowExam> byCode;  // by the code upper-cased, as the exam list compares codes
        // With no codes nothing is queried; the empty posting is refused below.
        if (!codes.isEmpty()) {
            QStringList marks;
            QVariantList params;
            // One placeholder per distinct code: three codes give "IN (?, ?, ?)".
            for (const QString& code : codes) {
                marks << QStringLiteral("?");
                params << code;
            }
            platform::Recordset rs = db().query(
                QStringLiteral("SELECT LabExamID, Form, SectionID FROM Build_File..tbCoLabExam WHERE LabExamID IN (%1)")
                    .arg(marks.join(QStringLiteral(", "))),
                params);
            // Form "C" marks a profile. Keys are upper-cased, so a row's code finds its exam
            // whatever its case.
            for (; !rs.eof(); rs.moveNext())
                byCode.insert(rs.text(QStringLiteral("LabExamID")).toUpper(),
                              {rs.text(QStringLiteral("Form")) == QLatin1String("C"), rs.text(QStringLiteral("SectionID"))});
        }
        // A row whose price or quantity was never worked out cannot be posted: refused before a
        // number is taken, rather than failing half-way with the number used up.
        for (int i : posted) {
            const SlipRow& r = rows[i];
            // The amount must parse and the quantity be numeric; each row stops at its first
            // missing value.
            const bool priced = Money::parse(vb::Trim(r.amount)).has_value();
            if (priced && vb::IsNumeric(vb::Trim(r.quantity))) continue;
            // Example: code "CBC" with an empty description gives "CBC" (the joining space is
            // trimmed off); the message names "price" when the amount failed, otherwise
            // "quantity".
            const QString exam = vb::Trim(vb::Trim(r.code) + u' ' + vb::Trim(r.description));
            return refuse(QStringLiteral("The exam %1 has no %2, so it cannot be charged. Nothing was saved. Enter the "
                                         "exam again, or remove its row, then save again.")
                              .arg(exam, priced ? QStringLiteral("quantity") : QStringLiteral("price")),
                          QStringLiteral("Incomplete Row"));
        }
        // The first posted row whose code is not in the exam list refuses the save, with an
        // information icon rather than refuse's exclamation.
        for (int i : posted) {
            const auto exam = byCode.constFind(rows[i].code.toUpper());
            if (exam == byCode.cend()) {
                result.refused = true;
                result.error = QStringLiteral("The exam code %1 is not in the exam list. Please correct or remove the "
                                              "row (F3) and save again.")
                                   .arg(vb::Trim(rows[i].code));
                platform::msgBox(result.error, platform::MsgButtons::OK, platform::MsgIcon::Information,
                                 QStringLiteral("Invalid Exam Code"));
                return result;
            }
            exams[i] = *exam;
        }
        // A row whose amount is not above zero is passed over where the variant says so.
        const qsizetype priced = posted.size();
        if (v.zeroAmount == PostingVariant::ZeroAmount::Skipped)
            posted.removeIf([&](int i) { return !(*Money::parse(vb::Trim(rows[i].amount)) > Money()); });
        // A posting that would write no row takes no number and writes nothing: no empty slip, no
        // audit line without a row behind it.
        if (posted.isEmpty()) {
            const PostingVariant::NothingToPost& why = v.nothingToPost;
            result.nothingToPost = true;
            return refuse(priced > 0 ? why.allPassedOver : delayed > 0 ? why.allDelayed : why.noExam, why.title);
        }
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
        if (auto* d = dynamic_cast<const platform::DatabaseError*>(&e)) result.error = d->description();
        platform::msgBox(v.failureRolledBackText ? modGlobal::RolledBackText(failureMessageOf(v, result.chargeSlip), e)
                                                 : failureText(v, e, result.error, result.chargeSlip),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical, v.failureTitle);
        return result;
    }

    // The same connection that GetDoctorRevenueID and the prefix lookups use, so all of them share
    // the transaction.
    platform::Connection& c = db();
    const bool numberInTransaction = v.numberAt == PostingVariant::NumberAt::InTransaction;
    try {
        // Any failure below rolls the whole posting back (the transaction's destructor), before it
        // is said.
        std::optional<platform::Transaction> tx;
        // With the number taken inside, a failure gives it back with the rest; otherwise the
        // number is taken before the transaction opens further down, so a later failure leaves it
        // used and it stays in result.chargeSlip for the message.
        if (numberInTransaction) tx.emplace(c, platform::Transaction::Undo::Whole);
        result.chargeSlip = takeNumber();
        // The server's time, read once: every row of the slip gets the same request date.
        platform::Recordset rd = c.query(QStringLiteral("select getdate() as reqdate"));
        result.requestDate = vb::CDate(rd.value(QStringLiteral("reqdate")));

        Context ctx(header);
        ctx.chargeSlip = result.chargeSlip;
        ctx.requestDate = result.requestDate;
        ctx.user = currentUser().Employeecode();
        const QDateTime now = platform::environment().now();
        ctx.workstationDate = now.date();
        ctx.workstationTime = now.addMSecs(-now.time().msec());

        // Resolves the template's values in order and sends them. A statement is executed and any
        // other procedure called; either way the result set is not read.
        auto send = [&](const CommandTemplate& t) {
            QVariantList params;
            params.reserve(t.args.size());
            for (const ArgSource& a : t.args) params << valueOf(a, ctx);
            if (t.statement) c.execute(t.procedure, params);
            else c.call(t.procedure, params);
        };
        // Set only while the post check re-posts, so that run prefers the repost templates.
        bool reposting = false;  // the post check's re-posts use their own command lists
        // Template choice: repost template first while re-posting, then the member table for a
        // member step that has one, else the common table.
        auto run = [&](Step step, bool member) {
            if (reposting && v.repostCommands.contains(step)) return send(v.repostCommands[step]);
            const auto& table = member && v.memberCommands.contains(step) ? v.memberCommands : v.commands;
            send(table[step]);
        };
        // Filled on first use of a section, so a slip whose rows share a section reads its prefix
        // once.
        QHash<QString, QString> prefixes;  // barcode prefix by section, read once per posting
        std::function<void()> postCheck;
        // Runs each step in order against the current Context. `members` is only called for
        // ProfileMembers; member and repost runs pass an empty function, so their step lists must
        // not hold ProfileMembers.
        auto runSteps = [&](const QVector<Step>& steps, bool member, const std::function<void()>& members) {
            for (Step s : steps) {
                switch (s) {
                // The barcode is the section's prefix, then the slip, then the specimen: prefix
                // "P", slip LB1024, specimen "S1" give "PLB1024S1". It is kept in the Context, so
                // Barcode must come before the steps that send it.
                case Step::Barcode: {
                    auto prefix = prefixes.constFind(ctx.item.sectionId);
                    if (prefix == prefixes.cend())
                        prefix = prefixes.insert(ctx.item.sectionId, modGlobal::GetBarcodePrefix(ctx.item.sectionId));
                    ctx.barcode = *prefix + ctx.chargeSlip + ctx.item.specimen;
                    break;
                }
                case Step::ProfileMembers: members(); break;
                // The fee line is only sent when due. ReaderCode tests the untrimmed code, so a
                // blank " " counts as a reader there, while ReaderAndFeeAboveZero needs a fee
                // above 0 and a code that is not blank once trimmed.
                case Step::ReaderFee: {
                    bool due = false;
                    switch (v.readerFeeWhen) {
                    case PostingVariant::ReaderFeeWhen::ReaderCode: due = !ctx.row->readerCode.isEmpty(); break;
                    case PostingVariant::ReaderFeeWhen::FeeAboveZero: due = ctx.fee > Money(); break;
                    case PostingVariant::ReaderFeeWhen::ReaderAndFeeAboveZero:
                        due = ctx.fee > Money() && !vb::Trim(ctx.row->readerCode).isEmpty();
                        break;
                    }
                    if (due) run(s, member);
                    break;
                }
                // Sent directly rather than through run, because its result is read. The new
                // number is stored at the row's index; a member uses its row's index.
                case Step::NewRequestNumber: {
                    const auto& table = member && v.memberCommands.contains(s) ? v.memberCommands : v.commands;
                    const CommandTemplate& t = table[s];
                    QVariantList params;
                    for (const ArgSource& a : t.args) params << valueOf(a, ctx);
                    platform::Recordset rs = c.call(t.procedure, params);
                    // A request the procedure cannot renumber keeps its number.
                    if (!rs.eof()) result.requestNumbers[ctx.lineNumber] = rs.text(QStringLiteral("NurseRequestNum"));
                    break;
                }
                // Only rows that came from a nurse's request are acknowledged and checked.
                case Step::NurseAcknowledge:
                    if (ctx.row->nurseRow) run(s, member);
                    break;
                case Step::PostCheck:
                    if (ctx.row->nurseRow) postCheck();
                    break;
                default: run(s, member);
                }
            }
        };

        // Each row keeps its own request number unless a NewRequestNumber step replaces it.
        result.requestNumbers.resize(rows.size());
        for (int i = 0; i < rows.size(); ++i) result.requestNumbers[i] = rows[i].requestNumber;
        // Counts the current row's master row and billing charge and re-posts what is missing.
        postCheck = [&] {
            const QString id = vb::Trim(header.idNumber);
            // Which billing table is counted depends on whether the trimmed ID number has a
            // numeric suffix.
            const QString bills = modGlobal::HasNumericSuffix(id) ? QStringLiteral("BILLING..tbBillDailyBill")
                                                                  : QStringLiteral("BILLING..tbBillOPDailyOut");
            // The master row and the charge are both found by ID number, slip and exam code.
            const QVariantList keys = {id, vb::Trim(ctx.chargeSlip), vb::Trim(ctx.item.code)};
            auto masters = [&] {
                return c.query(QStringLiteral("select count(*) as ReqCount from laboratory..tbLabMaster where IDNum = ? "
                                              "and RefNum = ? and ItemID = ?"),
                               keys)
                    .value(QStringLiteral("ReqCount"))
                    .toInt();
            };
            auto charges = [&] {
                return c.query(QStringLiteral("select count(*) as BReqCount from %1 where IDNum = ? and RefNum = ? and "
                                              "ItemID = ?")
                                   .arg(bills),
                               keys)
                    .value(QStringLiteral("BReqCount"))
                    .toInt();
            };
            // Re-posted steps run as row steps with `reposting` set, so their repost templates
            // win.
            auto repost = [&](const QVector<Step>& steps) {
                reposting = true;
                runSteps(steps, false, {});
                reposting = false;
            };
            int master = 0, charge = 0;
            // Each pass re-posts whatever is missing, then counts again; the check ends as soon as
            // both counts are above zero. After postCheckPasses passes without that, the slip
            // fails.
            for (int pass = 0; pass < v.postCheckPasses; ++pass) {
                if (masters() == 0) repost(v.repostMasterSteps);
                if (charges() == 0) repost(v.repostBillingSteps);
                master = masters();
                charge = charges();
                if (master != 0 && charge != 0) return;
            }
            // Names the row's description; the message is shown with the error's text after the
            // variant's.
            throw PostCheckFailure(QStringLiteral("Saving of Request: %1 is not successful. Please try again.")
                                       .arg(ctx.row->description)
                                       .toStdString());
        };

        // Opened here when the number is not taken inside the transaction, so just after the
        // number is taken.
        if (!tx) tx.emplace(c, platform::Transaction::Undo::Whole);
        // Run once, before any row. The Context has no row yet.
        for (const CommandTemplate& t : v.openingCommands) send(t);
        // A row's index becomes its lineNumber, so gaps left by skipped rows remain: posting rows
        // 0 and 2 sends 0 and 2.
        for (int i : posted) {
            const SlipRow& r = rows[i];
            ctx.row = &r;
            ctx.lineNumber = i;
            ctx.fee = feeOf(r.fee);
            // Amount and quantity are parsed again here; both passed the checks above.
            const Item rowItem{r.code,
                               r.description,
                               requireAmount(r.amount),
                               requireQuantity(r.quantity),
                               r.specimen,
                               QString(),
                               v.sectionFrom == PostingVariant::SectionFrom::ExamRecord ? exams[i].sectionId : r.sectionId};
            ctx.item = rowItem;
            // From the exam record's Form. The cash variants give profiles the same steps as
            // single rows, so there a profile is posted as one row.
            const bool profile = exams[i].profile;
            runSteps(profile ? v.profileSteps : v.singleSteps, false, [&] {
                // Called with the trimmed profile code; each record is one member.
                platform::Recordset members =
                    c.call(QStringLiteral("laboratory..lab_getprofile"), {vb::Trim(r.code)});
                for (; !members.eof(); members.moveNext()) {
                    const QString memberCode = members.text(QStringLiteral("ExamID"));
                    QString specimen = members.text(QStringLiteral("SpecimenID"));
                    // With FixedElseRow, a member keeps its own specimen only when FixedSpecimen
                    // is "1", otherwise it takes the row's.
                    if (v.memberSpecimen == PostingVariant::MemberSpecimen::FixedElseRow &&
                        members.text(QStringLiteral("FixedSpecimen")) != QLatin1String("1"))
                        specimen = r.specimen;
                    // A record with an empty exam code ends the member list.
                    if (memberCode.isEmpty()) break;
                    // The shared exam loader is reloaded for each member, and read at once for the
                    // member's code, name, amount and section.
                    clsLoadExam& m = gobjLoadExam();
                    m.LoadExam(memberCode);
                    // The member's amount is its "E" professional fee or its "E" rate, its
                    // quantity 1 or the row's, as the variant says; its profile code is the row's
                    // code.
                    ctx.item = Item{m.ExamID(),
                                    m.Exam(),
                                    v.memberAmount == PostingVariant::MemberAmount::ProfFeeE ? m.profFee(u'E') : m.RateE(),
                                    v.memberQuantity == PostingVariant::MemberQuantity::One ? QVariant(qint64(1))
                                                                                            : rowItem.quantity,
                                    specimen,
                                    r.code,
                                    m.SectionID()};
                    // With member set, memberCommands override the common templates for the steps
                    // they hold.
                    runSteps(v.memberSteps, true, {});
                }
                // Restores the row's item, so the profile's later steps (its billing charge,
                // reader fee, logbook) charge the profile itself.
                ctx.item = rowItem;
            });
        }
        // Sent here, not through the audit function that swallows its failure: a failed audit line
        // fails the posting on either database (the server ends the transaction on some errors, the
        // embedded database refuses to commit one whose procedure failed), and is named as the
        // audit line's failure.
        if (v.auditAt == PostingVariant::AuditAt::InTransaction && !v.auditPrefix.isEmpty())
            modGlobal::WriteAuditLine(c, ctx.user, v.auditPrefix + result.chargeSlip);
        // Nothing from this posting is stored until here; the destructor of an uncommitted
        // transaction undoes it all.
        tx->commit();
        // Set only after the commit, so posted never claims a rolled-back slip.
        result.posted = true;
        // Swallows its own failure: the committed posting stands and is reported saved.
        if (v.auditAt == PostingVariant::AuditAt::AfterCommit && !v.auditPrefix.isEmpty())
            modGlobal::LogUserAction(ctx.user, v.auditPrefix + result.chargeSlip);
    } catch (const std::exception& e) {
        // Reached after the transaction's destructor has rolled back, so the message describes a
        // state already undone.
        result.error = QString::fromUtf8(e.what());
        if (auto* d = dynamic_cast<const platform::DatabaseError*>(&e)) result.error = d->description();
        qDebug() << "Charge posting failed:" << result.error;
        // A number taken inside the transaction was given back with it.
        if (numberInTransaction) result.chargeSlip.clear();
        // A row the post check could not complete is named, so the user knows what to charge again.
        const QString text = dynamic_cast<const PostCheckFailure*>(&e)
                                 ? failureMessageOf(v, result.chargeSlip) + QStringLiteral("\n\n") + result.error
                             : v.failureRolledBackText ? modGlobal::RolledBackText(failureMessageOf(v, result.chargeSlip), e)
                                                       : failureText(v, e, result.error, result.chargeSlip);
        // The result comes back with posted false and refused false, so the caller can tell a
        // failure from a refusal.
        platform::msgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical, v.failureTitle);
    }
    return result;
}

// ---- the two entry windows

namespace {

// `a` reads a value from the posting; `k` sends a constant. Both are shorthands for the templates
// below.
ArgSource a(Arg arg, bool trimmed = false) { return {arg, trimmed, {}}; }
ArgSource k(const QVariant& constant) { return {Arg::Const, false, constant}; }
// Shorthand for a trimmed source in the templates.
constexpr bool T = true;

// The failure of a cash window's save, whose number is taken inside it.
const QString kAssessmentNotSaved = QStringLiteral(
    "Unable to Save Data! Nothing was saved and no assessment number was used: the rows stay on the table, to be "
    "saved again.");

const QString kMaster = QStringLiteral("laboratory..lab_appendlabmaster");
const QString kBarcodeUpdate = QStringLiteral("LABORATORY..Lab_Barcode_Update");
const QString kBarcodeSave = QStringLiteral("LABORATORY..Lab_Barcode_SaveMaster");
const QString kBilling = QStringLiteral("laboratory..lab_appendbillingcharge_new");
const QString kLogbook = QStringLiteral("laboratory..lab_appendnurselogbook");
const QString kAssessment = QStringLiteral("Laboratory..LAB_AssessmentEntry");
// The only name here without a database prefix.
const QString kPaidMark = QStringLiteral("Lab_UpdateCashCommunicationFile");

// Four values: barcode, slip, specimen, section.
CommandTemplate barcodeUpdate() {
    return {kBarcodeUpdate, {a(Arg::Barcode), a(Arg::ChargeSlip), a(Arg::Specimen), a(Arg::SectionId)}};
}
// Seven values; the barcode comes from the Barcode step, which must run first.
CommandTemplate barcodeSave() {
    return {kBarcodeSave, {a(Arg::ChargeSlip), a(Arg::IdNumber), a(Arg::HospitalNumber), a(Arg::Barcode),
                           a(Arg::ExamCode), a(Arg::Specimen), a(Arg::SectionId)}};
}

// The billing charge of a row and of its reader's fee; `trim` trims the patient's numbers, the exam
// code and the slip (in-patient), `room` and `type` are the patient's.
QPair<CommandTemplate, CommandTemplate> billing(bool trim, ArgSource room, const QString& type, bool trimDoctor) {
    const QVector<ArgSource> head = {a(Arg::HospitalNumber, trim), a(Arg::IdNumber, trim), a(Arg::RequestDate)};
    const QVector<ArgSource> tail = {a(Arg::ChargeSlip, trim)};
    const QVector<ArgSource> who = {a(Arg::User), room, k(type), a(Arg::DoctorCode, trimDoctor), a(Arg::BillingFlag),
                                  a(Arg::StudyId, T)};
    CommandTemplate row{kBilling, head + QVector<ArgSource>{k(QStringLiteral("LB")), a(Arg::ExamCode, trim), a(Arg::Quantity)} +
                                      tail + QVector<ArgSource>{a(Arg::Amount)} + who};
    CommandTemplate fee{kBilling, head + QVector<ArgSource>{a(Arg::ReaderRevenue), a(Arg::ReaderCode, T), k(qint64(1))} +
                                      tail + QVector<ArgSource>{a(Arg::Fee)} + who};
    return {row, fee};
}

}  // namespace

// A single exam writes its master row, barcode and charges. A profile writes a master row and
// barcode for each member, then one charge and one logbook line for the profile.
PostingVariant PostingVariant::inpatient() {
    PostingVariant v;
    v.name = QStringLiteral("In-patient entry");
    v.singleSteps = {Step::MasterRow, Step::Barcode, Step::BarcodeUpdate, Step::BarcodeSaveMaster,
                     Step::BillingCharge, Step::ReaderFee, Step::NurseLogbook};
    v.profileSteps = {Step::ProfileMembers, Step::BillingCharge, Step::ReaderFee, Step::NurseLogbook};
    v.memberSteps = {Step::MasterRow, Step::Barcode, Step::BarcodeUpdate, Step::BarcodeSaveMaster};
    // 26 values for the master row; the argument picks the quantity's source.
    auto master = [](Arg quantity) {
        return CommandTemplate{kMaster,
                               {a(Arg::HospitalNumber, T), a(Arg::IdNumber, T), a(Arg::ExamCode, T), a(Arg::Amount),
                                a(Arg::User), k(QStringLiteral("I")), a(Arg::Room, T), a(Arg::DoctorCode), a(Arg::Stat),
                                a(Arg::ChargeSlip, T), a(quantity), a(Arg::RequestDate), a(Arg::Empty),
                                a(Arg::Transplant), a(Arg::Dialysis), a(Arg::Specimen), a(Arg::Empty),
                                a(Arg::ProfileCode), a(Arg::ReaderCode), a(Arg::Fee), a(Arg::Empty), a(Arg::Empty),
                                a(Arg::Empty), a(Arg::Empty), a(Arg::Empty), a(Arg::Remarks)}};
    };
    v.commands[Step::MasterRow] = master(Arg::Quantity);
    v.commands[Step::BarcodeUpdate] = barcodeUpdate();
    v.commands[Step::BarcodeSaveMaster] = barcodeSave();
    // Trimmed patient numbers, the header's room, type "I", and the doctor code untrimmed.
    const auto [row, fee] = billing(T, a(Arg::Room, T), QStringLiteral("I"), false);
    v.commands[Step::BillingCharge] = row;
    v.commands[Step::ReaderFee] = fee;
    // The logbook line always has quantity 1, whatever the row's quantity.
    v.commands[Step::NurseLogbook] = {
        kLogbook,
        {a(Arg::HospitalNumber, T), a(Arg::IdNumber, T), a(Arg::ExamCode), a(Arg::Amount), k(qint64(1)),
         a(Arg::RequestDate), k(QStringLiteral("LB")), a(Arg::User), a(Arg::ChargeSlip), a(Arg::Description),
         k(QStringLiteral("I")), a(Arg::Stat), a(Arg::Specimen), a(Arg::Transplant), a(Arg::Dialysis)}};
    // A member takes its professional fee, quantity 1 and its own specimen.
    v.sectionFrom = SectionFrom::ExamRecord;
    v.memberAmount = MemberAmount::ProfFeeE;
    v.memberQuantity = MemberQuantity::One;
    v.memberSpecimen = MemberSpecimen::Own;
    v.auditPrefix = QStringLiteral("CHARGED IPD ");
    return v;
}

// Unlike the in-patient entry, the logbook line comes before the charges, and a profile writes no
// logbook line.
PostingVariant PostingVariant::outpatient() {
    PostingVariant v;
    v.name = QStringLiteral("Out-patient entry");
    v.singleSteps = {Step::MasterRow, Step::Barcode, Step::BarcodeUpdate, Step::BarcodeSaveMaster,
                     Step::NurseLogbook, Step::BillingCharge, Step::ReaderFee};
    v.profileSteps = {Step::ProfileMembers, Step::BillingCharge, Step::ReaderFee};
    v.memberSteps = {Step::MasterRow, Step::Barcode, Step::BarcodeUpdate, Step::BarcodeSaveMaster};
    // 26 values. A row sends its hospital number, ID number and slip as they stand, and a member
    // sends them trimmed.
    auto master = [](bool trimIds) {
        return CommandTemplate{kMaster,
                               {a(Arg::HospitalNumber, trimIds), a(Arg::IdNumber, trimIds), a(Arg::ExamCode),
                                a(Arg::Amount), a(Arg::User), k(QStringLiteral("O")), k(QStringLiteral("OPD")),
                                a(Arg::DoctorCode, T), a(Arg::Stat), a(Arg::ChargeSlip, trimIds), a(Arg::Quantity),
                                a(Arg::RequestDate), a(Arg::Empty), a(Arg::Transplant), a(Arg::Dialysis),
                                a(Arg::Specimen), a(Arg::Empty), a(Arg::ProfileCode), a(Arg::ReaderCode), a(Arg::Fee),
                                a(Arg::DoctorName), a(Arg::Empty), a(Arg::Empty), a(Arg::ForwardService),
                                a(Arg::Empty), a(Arg::Remarks)}};
    };
    v.commands[Step::MasterRow] = master(false);
    v.memberCommands[Step::MasterRow] = master(true);
    v.commands[Step::BarcodeUpdate] = barcodeUpdate();
    v.commands[Step::BarcodeSaveMaster] = barcodeSave();
    // Untrimmed patient numbers, room "OPD", type "O", and the doctor code trimmed.
    const auto [row, fee] = billing(false, k(QStringLiteral("OPD")), QStringLiteral("O"), true);
    v.commands[Step::BillingCharge] = row;
    v.commands[Step::ReaderFee] = fee;
    // Sends the row's quantity and the header's specimen hand-over, where the in-patient line
    // sends 1 and the row's specimen.
    v.commands[Step::NurseLogbook] = {
        kLogbook,
        {a(Arg::HospitalNumber), a(Arg::IdNumber), a(Arg::ExamCode), a(Arg::Amount), a(Arg::Quantity),
         a(Arg::RequestDate), k(QStringLiteral("LB")), a(Arg::User), a(Arg::ChargeSlip), a(Arg::Description),
         k(QStringLiteral("O")), a(Arg::Stat), a(Arg::SpecimenHandOver), a(Arg::Transplant), a(Arg::Dialysis)}};
    v.sectionFrom = SectionFrom::RowColumn;
    v.memberAmount = MemberAmount::RateE;
    v.memberQuantity = MemberQuantity::RowQuantity;
    v.memberSpecimen = MemberSpecimen::FixedElseRow;
    // Puts the code search in its search mode for every posted row before the exam query.
    v.codeSearchMode = true;
    v.auditPrefix = QStringLiteral("CHARGED OPD ");
    return v;
}

// ---- the cash window

PostingVariant PostingVariant::cashAssessment() {
    // Only assessment lines are written, with no master rows or billing charges.
    PostingVariant v;
    v.name = QStringLiteral("Cash assessment");
    // Every row is stored as it stands: a profile is one line of the assessment.
    v.singleSteps = {Step::Barcode, Step::AssessmentLine, Step::ReaderFee};
    v.profileSteps = v.singleSteps;
    // The line is stamped with the workstation's date and the row's line number rather than the
    // server's request date.
    const QVector<ArgSource> who = {a(Arg::User), a(Arg::WorkstationDate), a(Arg::LineNumber)};
    const QVector<ArgSource> middle = {a(Arg::DoctorCode, T), a(Arg::Empty), a(Arg::Empty)};
    const QVector<ArgSource> visit = {a(Arg::Stat), a(Arg::TransplantText), a(Arg::DialysisText),
                                      a(Arg::HospitalNumber, T), a(Arg::ChargeSlip), a(Arg::IdNumber, T)};
    // 24 values: the exam line, with the barcode and the header's remarks at the end.
    v.commands[Step::AssessmentLine] = {
        kAssessment,
        QVector<ArgSource>{a(Arg::PatientName), a(Arg::ExamCode, T), a(Arg::Amount)} + who +
            QVector<ArgSource>{a(Arg::Quantity)} + middle + QVector<ArgSource>{a(Arg::Specimen)} + visit +
            QVector<ArgSource>{k(QStringLiteral("LB")), a(Arg::DoctorName), a(Arg::ReaderCode, T), a(Arg::Fee),
                               a(Arg::ForwardService), a(Arg::Barcode), a(Arg::Remarks)}};
    // The reader's fee line: 22 values, no barcode and no remarks.
    v.commands[Step::ReaderFee] = {
        kAssessment,
        QVector<ArgSource>{a(Arg::PatientName), a(Arg::ReaderCode, T), a(Arg::Fee)} + who +
            QVector<ArgSource>{k(qint64(1))} + middle + QVector<ArgSource>{a(Arg::Empty)} + visit +
            QVector<ArgSource>{a(Arg::ReaderRevenue), a(Arg::DoctorName), a(Arg::Empty), a(Arg::Empty),
                               a(Arg::ForwardService)}};
    v.sectionFrom = SectionFrom::RowColumn;
    // A fee line is written for any reader code, even with a fee of 0.
    v.readerFeeWhen = ReaderFeeWhen::ReaderCode;
    // Rows after the first one without an exam code are not posted.
    v.emptyCode = EmptyCode::EndsRows;
    v.auditPrefix = QStringLiteral("SAVED ASSESSMENT ");
    v.nothingToPost.noExam = QStringLiteral(
        "There is no exam to assess: no row of the exam table has an exam code. Nothing was saved and no assessment "
        "number was used. Enter the exams, then save again.");
    // The assessment number is taken inside the save: a failed save gives it back.
    v.numberAt = NumberAt::InTransaction;
    v.failureMessage = kAssessmentNotSaved;
    // A failure is reported with the rolled-back wording rather than failureText.
    v.failureRolledBackText = true;
    v.failureTitle = QStringLiteral("Save Error");
    return v;
}

// The full posting of a paid request: master row, barcode, paid mark and charges, row by row.
PostingVariant PostingVariant::cashPaidRequest() {
    PostingVariant v;
    v.name = QStringLiteral("Paid cash request");
    // No exam record decides the steps: a profile is posted as one row.
    v.singleSteps = {Step::MasterRow,       Step::Barcode,       Step::BarcodeUpdate, Step::BarcodeSaveMaster,
                     Step::PaidRequestMark, Step::BillingCharge, Step::ReaderFee};
    v.profileSteps = v.singleSteps;
    // 25 values, with the workstation's date where the entry windows send the server's, and the OR
    // number last.
    v.commands[Step::MasterRow] = {
        kMaster,
        {a(Arg::HospitalNumber), a(Arg::IdNumber), a(Arg::ExamCode), a(Arg::Amount), a(Arg::User),
         k(QStringLiteral("O")), k(QStringLiteral("OPD")), a(Arg::DoctorCode, T), a(Arg::Stat), a(Arg::ChargeSlip),
         a(Arg::Quantity), a(Arg::WorkstationDate), a(Arg::Empty), a(Arg::Transplant), a(Arg::Dialysis),
         a(Arg::Specimen), a(Arg::Empty), a(Arg::Empty), a(Arg::ReaderCode, T), a(Arg::Fee), a(Arg::DoctorName),
         a(Arg::Empty), a(Arg::Empty), a(Arg::ForwardService), a(Arg::OrNumber)}};
    v.commands[Step::BarcodeUpdate] = barcodeUpdate();
    v.commands[Step::BarcodeSaveMaster] = barcodeSave();
    // Sent once for each posted row, with the header's OR number.
    v.commands[Step::PaidRequestMark] = {kPaidMark, {a(Arg::OrNumber)}};
    const QVector<ArgSource> head = {a(Arg::HospitalNumber), a(Arg::IdNumber), a(Arg::WorkstationDate)};
    // Sends "0" and an empty value where the entry windows send the billing flag and the study ID.
    const QVector<ArgSource> tail = {a(Arg::User), k(QStringLiteral("OPD")), k(QStringLiteral("O")),
                                     a(Arg::DoctorCode, T), k(QStringLiteral("0")), a(Arg::Empty)};
    v.commands[Step::BillingCharge] = {
        kBilling, head + QVector<ArgSource>{k(QStringLiteral("LB")), a(Arg::ExamCode), a(Arg::Quantity),
                                            a(Arg::ChargeSlip), a(Arg::Amount)} + tail};
    v.commands[Step::ReaderFee] = {
        kBilling, head + QVector<ArgSource>{a(Arg::ReaderRevenue), a(Arg::ReaderCode, T), k(QStringLiteral("1")),
                                            a(Arg::ChargeSlip), a(Arg::Fee)} + tail};
    v.sectionFrom = SectionFrom::RowColumn;
    v.readerFeeWhen = ReaderFeeWhen::ReaderCode;
    v.emptyCode = EmptyCode::EndsRows;
    v.auditPrefix = QStringLiteral("SAVE ASSESSMENT ");
    v.nothingToPost.noExam = QStringLiteral(
        "There is no exam to charge: no row of the exam table has an exam code. Nothing was saved and no assessment "
        "number was used. Enter the exams, then save again.");
    // A failing command rolls the whole request back, its assessment number included, and says so.
    v.numberAt = NumberAt::InTransaction;
    v.failureMessage = kAssessmentNotSaved;
    v.failureRolledBackText = true;
    v.failureTitle = QStringLiteral("Save Error");
    return v;
}

// ---- late charges and manual back-log requests

PostingVariant PostingVariant::lateCharge() {
    // The same shape as the in-patient entry, without barcodes.
    PostingVariant v;
    v.name = QStringLiteral("Late charge");
    v.singleSteps = {Step::MasterRow, Step::BillingCharge, Step::ReaderFee, Step::NurseLogbook};
    v.profileSteps = {Step::ProfileMembers, Step::BillingCharge, Step::ReaderFee, Step::NurseLogbook};
    // A member writes only its master row.
    v.memberSteps = {Step::MasterRow};
    // 21 values; a member's amount, quantity, specimen and profile code come from the member item.
    v.commands[Step::MasterRow] = {
        kMaster,
        {a(Arg::HospitalNumber, T), a(Arg::IdNumber, T), a(Arg::ExamCode, T), a(Arg::Amount), a(Arg::User),
         a(Arg::PatientType), a(Arg::Room, T), a(Arg::DoctorCode), a(Arg::Stat), a(Arg::ChargeSlip, T),
         a(Arg::Quantity), a(Arg::RequestDate), a(Arg::Empty), a(Arg::TransplantText), a(Arg::DialysisText),
         a(Arg::Specimen), a(Arg::Empty), a(Arg::ProfileCode), a(Arg::ReaderCode), a(Arg::Fee), a(Arg::Empty)}};
    // The type is the header's patient type, where the entry windows send a fixed "I" or "O".
    const QVector<ArgSource> head = {a(Arg::HospitalNumber, T), a(Arg::IdNumber, T), a(Arg::RequestDate)};
    const QVector<ArgSource> who = {a(Arg::User), a(Arg::Room, T), a(Arg::PatientType), a(Arg::DoctorCode),
                                    a(Arg::BillingFlag), a(Arg::StudyId, T)};
    v.commands[Step::BillingCharge] = {
        kBilling, head + QVector<ArgSource>{k(QStringLiteral("LB")), a(Arg::ExamCode, T), a(Arg::Quantity),
                                            a(Arg::ChargeSlip), a(Arg::Amount)} + who};
    // The reader's fee is charged under "MD", whoever the reader is.
    v.commands[Step::ReaderFee] = {
        kBilling, head + QVector<ArgSource>{k(QStringLiteral("MD")), a(Arg::ReaderCode, T), k(QStringLiteral("1")),
                                            a(Arg::ChargeSlip), a(Arg::Fee)} + who};
    // A zero amount, quantity "1" and no description, whatever the row holds.
    v.commands[Step::NurseLogbook] = {
        kLogbook,
        {a(Arg::HospitalNumber, T), a(Arg::IdNumber, T), a(Arg::ExamCode), k(QStringLiteral("0")),
         k(QStringLiteral("1")), a(Arg::RequestDate), a(Arg::Empty), a(Arg::User), a(Arg::ChargeSlip), a(Arg::Empty),
         a(Arg::PatientType), a(Arg::Stat), a(Arg::Specimen), a(Arg::TransplantText), a(Arg::DialysisText)}};
    v.sectionFrom = SectionFrom::ExamRecord;
    v.memberAmount = MemberAmount::ProfFeeE;
    v.memberQuantity = MemberQuantity::One;
    v.memberSpecimen = MemberSpecimen::Own;
    v.readerFeeWhen = ReaderFeeWhen::ReaderCode;
    v.emptyCode = EmptyCode::EndsRows;
    // The audit line names the slip after "RECEIVABLE ENTRY ".
    v.auditPrefix = QStringLiteral("RECEIVABLE ENTRY ");
    return v;
}

// Master rows only: no charges, barcodes or logbook lines are written.
PostingVariant PostingVariant::manualBacklog() {
    PostingVariant v;
    v.name = QStringLiteral("Manual back-log request");
    v.singleSteps = {Step::MasterRow};
    v.profileSteps = {Step::ProfileMembers};
    v.memberSteps = {Step::MasterRow};
    // 25 values under the bare name; the member's list indexes stand as the lists hold them.
    auto master = [](Arg transplant, Arg dialysis) {
        return CommandTemplate{
            QStringLiteral("LAB_AppendLabMaster"),
            {a(Arg::HospitalNumber), a(Arg::IdNumber), a(Arg::ExamCode), a(Arg::Amount), a(Arg::User), a(Arg::Empty),
             a(Arg::Room), a(Arg::DoctorCode, T), a(Arg::Stat), a(Arg::ChargeSlip), a(Arg::Quantity),
             a(Arg::RequestDate), a(Arg::Empty), a(transplant), a(dialysis), a(Arg::Specimen), a(Arg::Empty),
             a(Arg::ProfileCode), a(Arg::ReaderCode), a(Arg::Fee), a(Arg::DoctorName), a(Arg::Empty), a(Arg::Empty),
             a(Arg::ForwardService), a(Arg::OrNumber)}};
    };
    // The common table serves the row, and memberCommands serves its members.
    v.commands[Step::MasterRow] = master(Arg::TransplantText, Arg::DialysisText);
    v.memberCommands[Step::MasterRow] = master(Arg::TransplantIndex, Arg::DialysisIndex);
    v.sectionFrom = SectionFrom::ExamRecord;
    v.memberAmount = MemberAmount::RateE;
    v.memberQuantity = MemberQuantity::RowQuantity;
    v.memberSpecimen = MemberSpecimen::FixedElseRow;
    v.emptyCode = EmptyCode::EndsRows;
    v.auditPrefix = QStringLiteral("SAVE MANUAL REQUEST  ");
    v.nothingToPost.noExam = QStringLiteral(
        "There is no exam to save: no row of the exam table has an exam code. Nothing was saved. Enter the exams "
        "of the paper request, then save again.");
    // The bare message: the reason is added by failureText.
    v.failureMessage = QStringLiteral("Unable to Save Data!");
    v.failureTitle = QStringLiteral("Save Error");
    return v;
}

// ---- the blood bank

PostingVariant PostingVariant::bloodBank() {
    // Each row's billing is followed by the nurse's acknowledgement and a new request number for
    // the row.
    PostingVariant v;
    v.name = QStringLiteral("Blood bank");
    v.singleSteps = {Step::MasterRow, Step::BillingCharge, Step::ReaderFee, Step::BloodBankAcknowledge,
                     Step::NewRequestNumber};
    v.profileSteps = {Step::ProfileMembers, Step::BillingCharge, Step::ReaderFee, Step::BloodBankAcknowledge,
                      Step::NewRequestNumber};
    // Members write only their master row.
    v.memberSteps = {Step::MasterRow};
    // A member is written with its own code, amount, quantity 1 and specimen, under the profile's code.
    v.commands[Step::MasterRow] = {
        kMaster,
        {a(Arg::HospitalNumber, T), a(Arg::IdNumber, T), a(Arg::ExamCode, T), a(Arg::Amount), a(Arg::User),
         a(Arg::PatientType, T), a(Arg::Room, T), a(Arg::DoctorCode), a(Arg::Stat), a(Arg::ChargeSlip, T),
         a(Arg::Quantity), a(Arg::RequestDate), a(Arg::RowRemarks), a(Arg::Transplant), a(Arg::Dialysis),
         a(Arg::Specimen), a(Arg::RequestNumber), a(Arg::ProfileCode), a(Arg::ReaderCode), a(Arg::Fee), a(Arg::Empty)}};
    // Row remarks and the nurse's request number take slots that the other master rows leave
    // empty.
    const QVector<ArgSource> head = {a(Arg::HospitalNumber, T), a(Arg::IdNumber, T), a(Arg::RequestDate)};
    const QVector<ArgSource> tail = {a(Arg::User), a(Arg::Room, T), a(Arg::PatientType, T), a(Arg::DoctorCode),
                                     a(Arg::BillingFlag), a(Arg::Empty)};
    // Shared by the row and reader-fee charges; the end sends an empty value where the entry
    // windows send the study ID.
    const QString billing = QStringLiteral("laboratory..Lab_AppendBillingCharge_Newer");
    v.commands[Step::BillingCharge] = {
        billing, head + QVector<ArgSource>{k(QStringLiteral("LB")), a(Arg::ExamCode, T), a(Arg::Quantity),
                                           a(Arg::ChargeSlip, T), a(Arg::Amount)} + tail};
    v.commands[Step::ReaderFee] = {
        billing, head + QVector<ArgSource>{k(QStringLiteral("MD")), a(Arg::ReaderCode), k(QStringLiteral("1")),
                                           a(Arg::ChargeSlip, T), a(Arg::Fee)} + tail};
    // Sends the row's requested quantity beside the quantity charged.
    v.commands[Step::BloodBankAcknowledge] = {
        QStringLiteral("laboratory..Lab_UpdateNurse_BloodBank"),
        {a(Arg::User), a(Arg::RequestNumber, T), a(Arg::RequestedQuantity), a(Arg::Quantity), a(Arg::ChargeSlip, T)}};
    // Its first result row's NurseRequestNum becomes the row's request number in the result.
    v.commands[Step::NewRequestNumber] = {QStringLiteral("Laboratory..Lab_GetNewNurseRequestNum"),
                                          {a(Arg::ChargeSlip, T), a(Arg::ExamCode, T)}};
    v.sectionFrom = SectionFrom::RowColumn;
    v.memberAmount = MemberAmount::ProfFeeE;
    v.memberQuantity = MemberQuantity::One;
    v.memberSpecimen = MemberSpecimen::FixedElseRow;
    // The fee line needs both a fee above 0 and a non-blank reader code.
    v.readerFeeWhen = ReaderFeeWhen::ReaderAndFeeAboveZero;
    v.emptyCode = EmptyCode::EndsRows;
    // With no prefix, neither the in-transaction nor the after-commit audit line is written.
    v.auditPrefix.clear();  // no audit line
    return v;
}

}  // namespace lab::posting
