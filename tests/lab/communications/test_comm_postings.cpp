// The communication window's postings as variants of the one engine: the exact commands of each
// through the command log, the post check's re-posts and its all-or-nothing outcome, and a failure
// injected at every command of each posting and staging, which must leave every table as it was.
#include "lab/cash/frmAssessmentPackage.h"
#include "lab/charging/AssessmentNumber.h"
#include "lab/charging/ChargePosting.h"
#include "lab/charging/ChargeSlipNumbers.h"
#include "lab/communications/CommunicationPostings.h"
#include "lab/pricing/columns.h"
#include "platform/money.h"
#include "tests/lab/charging/requests_fixture.h"
#include "tests/support/localdb_fixture.h"

namespace commtest {
namespace {

using lab::posting::ChargePosting;
using lab::posting::PostingResult;
using lab::posting::PostingVariant;
using lab::posting::SlipHeader;
using lab::posting::SlipRow;
using localdb::CommandLogEntry;
namespace comm = lab::communications;

// Builds the slip header for the in-patient example (room MED101) or the out-patient one. The
// remarks and the patient name both carry an apostrophe, and the name keeps its trailing space, so
// the argument checks below prove they reach the procedures unchanged.
SlipHeader header(bool inpatient = true) {
    SlipHeader h;
    h.hospitalNumber = inpatient ? QStringLiteral("0010001") : QStringLiteral("0010007");
    h.idNumber = inpatient ? QStringLiteral("2612015") : QStringLiteral("2612031B");
    h.room = inpatient ? QStringLiteral("MED101") : QStringLiteral("OPD");
    h.doctorCode = QStringLiteral("8201");
    h.doctorName = QStringLiteral("DELA PAZ, ANTONIO");
    h.remarks = QStringLiteral("for O'Brien's ward round");  // bound as typed
    h.patientType = inpatient ? QStringLiteral("I") : QStringLiteral("O");
    h.patientName = QStringLiteral("D'ANGELO, MARIA ");
    h.requestingNurse = QStringLiteral("JOCELYN ROBLES, RN");
    return h;
}

// Builds one slip row. Its description is "EXAM " plus the code, which is the text a failed save
// quotes back. Only a row given a request number is marked as a nurse's row, so a row without one
// posts as a typed or added exam.
SlipRow row(int tableRow, const QString& code, const QString& amount, const QString& requestNum = {},
            const QString& type = QStringLiteral("ROUTINE")) {
    SlipRow r;
    r.tableRow = tableRow;
    r.code = code;
    r.description = QStringLiteral("EXAM ") + code;
    r.type = type;
    r.specimen = QStringLiteral("01");
    r.quantity = QStringLiteral("1");
    r.amount = amount;
    r.requestNumber = requestNum;
    r.nurseRow = !requestNum.isEmpty();
    r.rowRemarks = QStringLiteral("patient's request");
    r.sectionId = QStringLiteral("HEMA");
    return r;
}

// Turns a logged parameter into comparable text. Money goes through shortNumber, so a fee of 500
// reads "500". Date-times and dates are masked as "<date>" and "<day>", so the expected lists do
// not depend on the clock. Every other value uses its own toString.
QString textOf(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<platform::Money>()) return lab::columns::shortNumber(v.value<platform::Money>());
    if (v.typeId() == QMetaType::QDateTime) return QStringLiteral("<date>");
    if (v.typeId() == QMetaType::QDate) return QStringLiteral("<day>");
    return v.toString();
}

// One logged command, reduced to its short name and the texts of its parameters in the order they
// were bound.
struct Call {
    QString name;
    QStringList args;
};

}  // namespace
}  // namespace commtest

// Placed in Qt's namespace so googletest's lookup finds it for QStringList. A failed comparison
// then prints as {a|b|c} instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << "{" << list.join(u'|').toStdString() << "}"; }
QT_END_NAMESPACE

namespace commtest {
namespace {

// Adds four pending lab rows (RQT-1 to RQT-4) for the in-patient of header(). Each has a request
// number and no status yet, so nurseStatus reads "-/" until a posting touches them.
class CommPostingTest : public requeststest::RequestsTest {
protected:
    void SetUp() override {
        RequestsTest::SetUp();
        // The nurse's pending rows the examples acknowledge.
        conn->execNative(QStringLiteral(
            "INSERT INTO Station.tbNurseCommunicationFile (IDNum, HospNum, RequestNum, RevenueID, ItemID, Amount, "
            "StationID, RoomID, RequestDate) VALUES "
            "('2612015', '0010001', 'RQT-1', 'LB', '1001', 350, 'MED', 'MED101', '2026-12-07 08:00:00'),"
            "('2612015', '0010001', 'RQT-2', 'LB', '2003', 950, 'MED', 'MED101', '2026-12-07 08:00:00'),"
            "('2612015', '0010001', 'RQT-3', 'LB', '6001', 1800, 'MED', 'MED101', '2026-12-07 08:00:00'),"
            "('2612015', '0010001', 'RQT-4', 'LB', '3001', 120, 'MED', 'MED101', '2026-12-07 08:00:00')"));
    }
    // Clears the command log first, so calls() sees only this posting's commands. Unless a number
    // source is given, it allocates a real charge slip for user RC01. Callers that pass a fixed
    // "C30001L" get argument lists that do not depend on the allocator.
    PostingResult post(const PostingVariant& v, const QVector<SlipRow>& rows, const SlipHeader& h = header(),
                       std::function<QString()> number = {}) {
        conn->clearCommandLog();
        if (!number) number = [] { return lab::chargeslip::AllocateChargeSlip(true, "RC01"); };
        return ChargePosting(v).SaveRequests(h, rows, number);
    }
    // Calls and statements that write or count, by short name.
    QVector<Call> calls() const {
        QVector<Call> out;
        for (const CommandLogEntry& e : conn->commandLog()) {
            QString name;
            // Keeps the part after "..", so "laboratory..lab_appendlabmaster" becomes
            // "lab_appendlabmaster". names() compares these case-sensitively against the constants
            // below, so the logged spelling must match them.
            if (e.kind == CommandLogEntry::Kind::Call) name = e.text.section(QStringLiteral(".."), -1);
            else if (e.text.contains(QStringLiteral("count(*)"), Qt::CaseInsensitive))
                name = e.text.contains(QStringLiteral("tbLabMaster")) ? QStringLiteral("#master") : QStringLiteral("#bill");
            else if (e.text.startsWith(QStringLiteral("UPDATE STATION"), Qt::CaseInsensitive)) name = QStringLiteral("printed");
            else if (e.text.startsWith(QStringLiteral("DELETE"), Qt::CaseInsensitive)) name = QStringLiteral("delete");
            else continue;
            // These three calls are left out, so the expected sequences hold only the steps each
            // case checks.
            if (name.compare(QStringLiteral("lab_getprofile"), Qt::CaseInsensitive) == 0 ||
                name.compare(QStringLiteral("sp_LabLoadExamEntry"), Qt::CaseInsensitive) == 0 ||
                name.compare(QStringLiteral("Lab_Barcode_GetPrefix"), Qt::CaseInsensitive) == 0)
                continue;
            Call c{name, {}};
            for (const QVariant& v : e.params) c.args << textOf(v);
            out << c;
        }
        return out;
    }
    QStringList names() const {
        QStringList n;
        for (const Call& c : calls()) n << c.name;
        return n;
    }
    // Returns an empty Call when the name is absent, so a later args comparison fails cleanly
    // instead of indexing nothing.
    Call first(const QString& name) const {
        for (const Call& c : calls())
            if (c.name == name) return c;
        return {};
    }
    // Reads status/reference for a nurse's row, with '-' for a null status. The tests see
    // "P/C30001L" after an acknowledgment, "R/" after a revoke for payment and "-/" for a row left
    // pending.
    QString nurseStatus(const QString& requestNum) {
        platform::Recordset rs = conn->queryNative(
            QStringLiteral("SELECT coalesce(RecordStatus, '-') || '/' || coalesce(ReferenceNum, '') FROM "
                           "Station.tbNurseCommunicationFile WHERE RequestNum = ?1"),
            {requestNum});
        return rs.eof() ? QString() : rs.value(0).toString();
    }
    // Hides the next `n` master rows (or billing charges) of an exam as they are written, as a
    // server that lost them would: the post check must find them missing.
    void loseWrites(const QString& table, const QString& itemId, int n) {
        // A temp table holds, per table name, how many more inserts to hide. INSERT OR REPLACE
        // lets a second call reset that count.
        conn->execNative(QStringLiteral("CREATE TABLE IF NOT EXISTS temp.lost (tbl text PRIMARY KEY, n int)"));
        conn->execNative(QStringLiteral("INSERT OR REPLACE INTO temp.lost VALUES (?1, ?2)"), {table, n});
        // One trigger per table, for example lose_Laboratory_tbLabMaster for
        // "Laboratory.tbLabMaster".
        const QString trigger = QStringLiteral("lose_") + QString(table).replace(u'.', u'_');
        // Each matching insert, while the count is above zero, lowers the count and deletes the
        // new row by its rowid. The body's DELETE names the bare table (the part after the dot),
        // because SQLite does not accept schema-qualified names in statements inside a trigger
        // body.
        conn->execNative(QStringLiteral("CREATE TEMP TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.ItemID = '%3' AND "
                                        "(SELECT n FROM lost WHERE tbl = '%2') > 0 BEGIN "
                                        "UPDATE lost SET n = n - 1 WHERE tbl = '%2'; "
                                        "DELETE FROM %4 WHERE rowid = NEW.rowid; END")
                             .arg(trigger, table, itemId, table.section(u'.', 1)));
    }
};

// Short names for the procedures and for the pseudo-names that calls() gives the counts. They are
// compared exactly.
const QString AM = "lab_appendlabmaster", BU = "Lab_Barcode_Update", BS = "Lab_Barcode_SaveMaster",
              BC = "lab_appendbillingcharge_new", NL = "lab_appendnurselogbook", UN = "lab_updatenurse",
              RV = "lab_updatenurse_Revoke", AE = "LAB_AssessmentEntry", AU = "spBuild_LogUserUpdate",
              CL = "lab_updatecashcommunication", SC = "lab_savechargeslip2", RF = "Lab_SaveRequestForm",
              CU = "Lab_CleanUp_tbLabRequestForm", CM = "#master", CB = "#bill";

// Each case runs on a fresh database (TearDown then SetUp), so the pending rows and counters start
// over. The sequences show that in these cases only nurse's rows are followed by the nurse update
// and the count check. The typed 1001 row writes its master, barcode and charge but no UN, while
// the delayed and blank rows write nothing.
TEST_F(CommPostingTest, CommandSequencesOfEachPosting) {
    SlipRow delayed = row(3, "3001", "120", "RQT-4");
    delayed.delayed = true;
    SlipRow reader = row(2, "6001", "1800", "RQT-3");
    reader.readerCode = "8102";
    reader.fee = "500";
    SlipRow addedReader = row(4, "6001", "1800");
    addedReader.readerCode = "8102";
    // A reader with an empty fee still gets a second billing charge, the extra BC in the "added"
    // case.
    addedReader.fee = "";  // no fee: the reader is still charged, at 0
    SlipRow profileRow = row(2, "2003", "950", "RQT-2");
    struct Case {
        const char* what;
        PostingVariant variant;
        QVector<SlipRow> rows;
        QStringList sequence;
    };
    const QVector<Case> cases = {
        {"requested: nurse row, then the post check", comm::requestedTable(), {row(1, "1001", "350", "RQT-1")},
         {AM, BS, BU, BC, UN, CM, CB, CM, CB, AU}},
        {"requested: reader's fee by room class", comm::requestedTable(), {reader}, {AM, BS, BU, BC, BC, UN, CM, CB, CM, CB, AU}},
        {"requested: profile members, billed once, no post check", comm::requestedTable(), {profileRow},
         {AM, BS, BU, AM, BS, BU, AM, BS, BU, BC, UN, AU}},
        {"requested: delayed, blank and typed rows", comm::requestedTable(),
         {delayed, row(4, "", ""), row(5, "1001", "350")},
         {AM, BS, BU, BC, AU}},
        {"added: logbook, fee charge of a reader with fee 0", comm::addedTable(false),
         {row(1, "1001", "350", "RQT-1"), addedReader},
         {AM, BS, BU, NL, BC, UN, CM, CB, CM, CB, AM, BS, BU, NL, BC, BC, AU}},
        {"added: cash mode", comm::addedTable(true), {row(1, "1001", "350", "RQT-1"), row(2, "3001", "120")},
         {AM, BS, BU, CL, UN, AM, BS, BU, CL, AU}},
        {"send for payment: delayed and blank rows neither revoked nor assessed", comm::sendForPayment(),
         {row(1, "1001", "350", "RQT-1"), delayed, row(4, "", ""), row(5, "6001", "1800")},
         {RV, AE, RV, AE, AU}},
        {"charge documents", comm::chargeDocuments(), {row(1, "1001", "350", "RQT-1"), delayed},
         {"delete", CU, SC, RF}},
        {"print only: delayed rows too", comm::requestFormOnly(), {row(1, "1001", "350", "RQT-1"), delayed},
         {CU, RF, "printed", RF, "printed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // A fixed number keeps every case's arguments deterministic.
        const PostingResult r = post(c.variant, c.rows, header(), [] { return QStringLiteral("C30001L"); });
        EXPECT_TRUE(r.posted) << r.error.toStdString();
        EXPECT_EQ(names(), c.sequence);
    }
}

TEST_F(CommPostingTest, ArgumentsOfTheRequestedPosting) {
    // A reader with a fee produces two billing charges: the exam itself and the reader's fee.
    SlipRow reader = row(1, "6001", "1800", "RQT-3", "IN AM PICK UP");
    reader.readerCode = "8102";
    reader.fee = "500";
    // The default allocator is used here. A fresh fixture gives user RC01 the number C30001L,
    // which the expectations below rely on.
    ASSERT_TRUE(post(comm::requestedTable(), {reader}).posted);
    EXPECT_EQ(first(AM).args,
              (QStringList{"0010001", "2612015", "6001", "1800", "RC01", "I", "MED101", "8201", "N", "C30001L", "1",
                           "<date>", "patient's request", "0", "0", "01", "RQT-3", "", "8102", "500", "", "", "", "",
                           "", "for O'Brien's ward round"}));
    const QVector<Call> all = calls();
    QVector<Call> billing;
    for (const Call& c : all)
        if (c.name == BC) billing << c;
    ASSERT_EQ(billing.size(), 2);
    // The second charge is the reader's fee: revenue "PF", reader 8102 and fee 500 on slip
    // C30001L.
    EXPECT_EQ(billing[1].args, (QStringList{"0010001", "2612015", "<date>", "PF", "8102", "1", "C30001L", "500", "RC01",
                                            "MED101", "I", "8201", "False", ""}));
    EXPECT_EQ(first(UN).args, (QStringList{"2612015", "C30001L", "6001", "<date>", "RC01", "RQT-3"}));
    EXPECT_EQ(nurseStatus("RQT-3"), "P/C30001L");
    EXPECT_EQ(first(AU).args.last(), "ACK COMM REQUEST C30001L");
}

// The number comes from the assessment counter, and the slip starts with "LB". The delayed row is
// skipped, so only two lines are sent. The second line still carries "3", its table row, not "2",
// its place among the lines sent.
TEST_F(CommPostingTest, SendForPaymentNumbersLinesByTableRowAndRevokesForPayment) {
    SlipRow delayed = row(2, "3001", "120", "RQT-4");
    delayed.delayed = true;
    const PostingResult r = post(comm::sendForPayment(), {row(1, "1001", "350", "RQT-1"), delayed,
                                                          row(3, "2003", "950", "RQT-2", "STAT")},
                                 header(), [] { return lab::assessment::TakeAssessmentNumber(); });
    ASSERT_TRUE(r.posted);
    EXPECT_TRUE(r.chargeSlip.startsWith("LB"));
    QVector<Call> lines;
    for (const Call& c : calls())
        if (c.name == AE) lines << c;
    ASSERT_EQ(lines.size(), 2);
    ASSERT_EQ(lines[1].args.size(), 24);
    // The barcode's leading part is the section prefix, so only its end is checked. It is then
    // masked before the whole list is compared.
    EXPECT_TRUE(lines[1].args[22].endsWith(r.chargeSlip + "01"));  // the barcode: section prefix, number, specimen
    lines[1].args[22] = "<barcode>";
    EXPECT_EQ(lines[1].args, (QStringList{"D'ANGELO, MARIA ", "2003", "950", "RC01", "<day>", "3", "1", "8201", "", "",
                                          "01", "Y", "0", "0", "0010001", r.chargeSlip, "2612015", "LB",
                                          "DELA PAZ, ANTONIO", "", "0", "0", "<barcode>",
                                          "for O'Brien's ward round"}));
    EXPECT_EQ(nurseStatus("RQT-1"), "R/");
    EXPECT_EQ(nurseStatus("RQT-4"), "-/");  // the delayed row stays pending
    // One cash assessment row per line sent, so the delayed row adds none.
    EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment", "RefNum = ?1", {r.chargeSlip}), 2);
}

// loseWrites hides the first n inserts of exam 1001, so each case counts how often the row's
// master and charge are sent. For "billing lost twice" the charge goes out three times for row 1
// and once for row 2, which makes 4. With 99 lost, five sends are made and the slip fails before
// row 2 is sent, so nothing is added for it.
TEST_F(CommPostingTest, PostCheckRepostsWhatIsMissingAndFailsTheSlipWhenItStaysMissing) {
    struct Case {
        const char* what;
        QString table;
        int lost;
        bool posted;
        int masters, charges;  // commands sent for the row
    };
    const QVector<Case> cases = {
        {"both found", {}, 0, true, 1, 1},
        {"master lost once", "Laboratory.tbLabMaster", 1, true, 2, 1},
        {"billing lost twice", "Billing.tbBillDailyBill", 2, true, 1, 3},
        {"master never found", "Laboratory.tbLabMaster", 99, false, 5, 1},
        {"billing never found", "Billing.tbBillDailyBill", 99, false, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (!c.table.isEmpty()) loseWrites(c.table, "1001", c.lost);
        const PostingResult r = post(comm::requestedTable(), {row(1, "1001", "350", "RQT-1"), row(2, "3001", "120", "RQT-4")});
        EXPECT_EQ(r.posted, c.posted);
        // and the second row's, when the first did not end the slip
        EXPECT_EQ(names().count(AM), c.masters + (c.posted ? 1 : 0));
        EXPECT_EQ(names().count(BC), c.charges + (c.posted ? 1 : 0));
        if (c.posted) {
            EXPECT_EQ(nurseStatus("RQT-1"), "P/C30001L");
            // Both rows' masters survive under the slip once the re-posts are found.
            EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'C30001L'"), 2);
        } else {
            // All or nothing: the row that posted is rolled back with the one that failed, and both
            // nurse's rows are pending for another try.
            EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'C30001L'"), 0);
            EXPECT_EQ(support::rowCount(conn, "Billing.tbBillDailyBill", "RefNum = 'C30001L'"), 0);
            EXPECT_EQ(nurseStatus("RQT-1"), "-/");
            EXPECT_EQ(nurseStatus("RQT-4"), "-/");
            // The failure names the row by its description, which row() builds from the code.
            EXPECT_EQ(platform.dialogs().lastMessage().prompt,
                      "Error encountered while saving data!\n\nSaving of Request: EXAM 1001 is not successful. Please "
                      "try again.");
        }
    }
}

TEST_F(CommPostingTest, ReadersFeeOfARequestedRow) {
    // MED101 is room class A: the histopathology exam's reader 8102 at 500; re-posts carry none.
    auto fee = [](const QString& code, const QString& roomClass) {
        // Reads the reader, the fee and the re-post fee for an exam, the in-patient and a room
        // class. shortNumber turns the fees into text such as "500".
        const comm::ReaderFee f = comm::RequestedReaderFee(code, "2612015", roomClass);
        return f.reader + "|" + lab::columns::shortNumber(f.fee) + "|" + lab::columns::shortNumber(f.repostFee);
    };
    EXPECT_EQ(fee("6001", "A"), "8102|500|0");
    EXPECT_EQ(fee("6001", "C"), "8102|700|0");
    EXPECT_EQ(fee("6001", "G"), "8102|0|0");
    EXPECT_EQ(fee("1001", "A"), "|0|0");
    // From here on the client name is set on the shared globals. In class B the 6001 re-post fee
    // then equals its fee.
    lab::G().gstrClientName = "QTX";
    EXPECT_EQ(fee("1001", "B"), "|0|0");  // not admission type 9: by room class, and 1001 has no fee
    EXPECT_EQ(fee("6001", "B"), "8102|600|600");
    // With admission type 9, an exam without a reader takes its fee from the exam's RateF, 275
    // here, and the re-post fee matches it.
    conn->execNative("UPDATE Patient_Data.tbPatient2 SET AdmissionTypeID = '9' WHERE IDNum = '2612015'");
    conn->execNative("UPDATE Build_File.tbCoLabExam SET RateF = 275 WHERE LabExamID = '1001'");
    EXPECT_EQ(fee("1001", "B"), "|275|275");
}

// Every table a communication posting or staging writes, with its row count and the nurse rows' state.
QVector<QString> tables(localdb::LocalConnection& c) {
    // The snapshot is compared as a whole vector, so any extra or missing row in any of these
    // tables, a changed nurse row or a moved counter makes two snapshots differ.
    QVector<QString> n;
    for (const char* t : {"Laboratory.tbLabMaster", "Laboratory.tbLabBarcode", "Billing.tbBillDailyBill",
                          "Billing.tbBillOPDailyOut", "Station.tbNurseLogbook", "Build_File.tbBuild_LogUserUpdate",
                          "Billing.tbCashAssessment", "Laboratory.tbLabChargeSlip", "Laboratory.tbLabRequestForm"})
        n << QString::number(support::rowCount(c, QString::fromLatin1(t)));
    // Each nurse row gives its status then its printed flag, with '-' for null, for example "P-"
    // or "--". The rows are joined by commas.
    platform::Recordset rs = c.queryNative(
        "SELECT group_concat(coalesce(RecordStatus, '-') || coalesce(Printed, '-'), ',') FROM Station.tbNurseCommunicationFile");
    n << rs.value(0).toString();
    // The assessment counter: a failed send gives its number back, leaving no gap.
    n << c.queryNative("SELECT AssessmentNum FROM Billing.tbAssessmentNum").value(0).toString();
    return n;
}

// A clean run first counts the commands and finds the audit line. Then, for each n, command n
// fails on a fresh database, and the test expects no posting, no open transaction, the same
// snapshot as before and the variant's message.
TEST_F(CommPostingTest, AFailureAtAnyCommandLeavesEveryTableAsItWas) {
    SlipRow reader = row(2, "6001", "1800", "RQT-3");
    reader.readerCode = "8102";
    reader.fee = "500";
    const QVector<SlipRow> rows = {row(1, "1001", "350", "RQT-1"), reader, row(3, "2003", "950", "RQT-2"),
                                   row(4, "3001", "120")};
    struct Case {
        const char* what;
        PostingVariant variant;
        bool assessment;
        bool audited;  // the posting writes an audit line
        QString message;
    };
    const QVector<Case> cases = {
        {"requested", comm::requestedTable(), false, true, "Error encountered while saving data!"},
        {"added", comm::addedTable(false), false, true, "Error encountered while saving data!"},
        {"added cash", comm::addedTable(true), false, true, "Error encountered while saving data!"},
        // The send says what went wrong, in its own words, under the program's title.
        {"send for payment", comm::sendForPayment(), true, true,
         "The request was not sent for payment: nothing of it was saved, and no assessment number was used.\n\nSimulated "
         "failure"},
        {"charge documents", comm::chargeDocuments(), false, false,
         "The request is charged%1, but its charge slip and request form could not be prepared for printing. Print "
         "them again from the charge-slip re-printing.\n\nSimulated failure"},
        {"print only", comm::requestFormOnly(), false, false,
         "The request form could not be prepared for printing.\n\nSimulated failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Send-for-payment takes a real assessment number, so its counter is in the snapshot and
        // must come back unchanged. The other variants use a fixed slip.
        auto number = [&c]() -> std::function<QString()> {
            if (c.assessment) return [] { return lab::assessment::TakeAssessmentNumber(); };
            return [] { return QStringLiteral("C30001L"); };
        };
        TearDown();
        SetUp();
        // Earlier staged rows of the user, which a failed staging must keep.
        conn->execNative("INSERT INTO Laboratory.tbLabChargeSlip (UserId, ItemID) VALUES ('RC01', 'OLD')");
        const QVector<QString> before = tables(*conn);
        // The clean run must post. Otherwise the command count bounding the loop would be
        // meaningless.
        ASSERT_TRUE(post(c.variant, rows, header(), number()).posted);
        const int commands = int(conn->commandLog().size());
        // The index is 1-based to match failCommand's numbering. 0 means the posting sent no audit
        // line, and if it sent several the last one wins.
        int auditAt = 0;
        for (int i = 0; i < commands; ++i)
            if (conn->commandLog()[i].text.contains("spBuild_LogUserUpdate")) auditAt = i + 1;
        // The postings write their audit line inside their transaction: losing it fails them like any
        // other command, never in silence.
        EXPECT_EQ(auditAt > 0, c.audited);
        for (int n = 1; n <= commands; ++n) {
            SCOPED_TRACE(n == auditAt ? "the audit line" : "");
            SCOPED_TRACE(n);
            TearDown();
            SetUp();
            conn->execNative("INSERT INTO Laboratory.tbLabChargeSlip (UserId, ItemID) VALUES ('RC01', 'OLD')");
            conn->failCommand(n);
            const PostingResult r = post(c.variant, rows, header(), number());
            EXPECT_FALSE(r.posted);
            EXPECT_FALSE(conn->inTransaction());
            EXPECT_EQ(tables(*conn), before);
            // Print-outs that follow a charge name its slip once their posting has it.
            const QString slip = r.chargeSlip.isEmpty() ? QString() : QStringLiteral(" under charge slip ") + r.chargeSlip;
            QString said = c.message.contains(QLatin1String("%1")) ? c.message.arg(slip) : c.message;
            // An audit line's failure says so after the variant's own words.
            if (n == auditAt) {
                // The audit-line text goes before the first blank line, ahead of the "Simulated
                // failure" reason. A message without one, such as "Error encountered while saving
                // data!", gets it at the end.
                const qsizetype reason = said.indexOf(QLatin1String("\n\n"));
                said.insert(reason < 0 ? said.size() : reason, support::kAuditLineFailed);
            }
            EXPECT_EQ(platform.dialogs().lastMessage().prompt, said);
            // The send's message carries the program's effective title, the one given for an empty
            // title.
            if (c.assessment) {
                EXPECT_EQ(platform.dialogs().lastMessage().title, platform::effectiveTitle(QString()));
            }
        }
    }
}

// A posting that would write no row (no row with an exam code, every exam delayed or passed over) is
// refused by every variant before its number is taken: no number, no transaction, no audit line,
// nothing written, and a message that says nothing was saved and why.
TEST_F(CommPostingTest, APostingWithNoRowToWriteIsRefusedBeforeItsNumber) {
    SlipRow delayed1 = row(1, "1001", "350", "RQT-1"), delayed2 = row(2, "3001", "120", "RQT-4");
    delayed1.delayed = delayed2.delayed = true;
    // An amount of "0" is the row a variant that skips zero amounts passes over.
    SlipRow free = row(1, "1001", "0");
    // Every variant of the engine is covered, not only the communication ones, since the refusal
    // comes before any variant-specific step.
    const QVector<QPair<const char*, PostingVariant>> variants = {
        {"in-patient", PostingVariant::inpatient()},
        {"out-patient", PostingVariant::outpatient()},
        {"cash assessment", PostingVariant::cashAssessment()},
        {"paid cash request", PostingVariant::cashPaidRequest()},
        {"package assessment", lab::cash::packageAssessmentVariant()},
        {"late charge", PostingVariant::lateCharge()},
        {"manual back-log", PostingVariant::manualBacklog()},
        {"blood bank", PostingVariant::bloodBank()},
        {"requested table", comm::requestedTable()},
        {"added table", comm::addedTable(false)},
        {"added table, cash mode", comm::addedTable(true)},
        {"send for payment", comm::sendForPayment()},
        {"charge documents", comm::chargeDocuments()},
        {"request form only", comm::requestFormOnly()},
        {"profile members by search", comm::profileMembersBySearch("MEMBER", {})},
    };
    enum class Why { NoExam, Delayed, PassedOver };
    struct Case {
        const char* what;
        QVector<SlipRow> rows;
        Why why;
    };
    const QVector<Case> cases = {
        {"no row at all", {}, Why::NoExam},
        {"only the empty entry row", {row(1, "", "")}, Why::NoExam},
        {"amounts without an exam code", {row(1, "", "350"), row(2, " ", "120")}, Why::NoExam},
        {"every exam delayed", {delayed1, delayed2, row(3, "", "")}, Why::Delayed},
        {"every exam without an amount", {free, row(2, "", "")}, Why::PassedOver},
    };
    // The cases share one database, because a refusal writes nothing. Each case compares against
    // its own snapshot taken just before it.
    for (const auto& [name, v] : variants) {
        for (const Case& c : cases) {
            // Only a variant that passes a row over for its delay or its amount can meet those rows.
            if (c.why == Why::Delayed && !v.skipDelayed) continue;
            if (c.why == Why::PassedOver && v.zeroAmount != PostingVariant::ZeroAmount::Skipped) continue;
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            // Nothing is written by a refusal: the cases share one database, each compared with itself.
            platform.dialogs().clearMessages();
            const QVector<QString> before = tables(*conn);
            int taken = 0;
            // The counter proves that the number source is never asked for a number.
            const PostingResult r = post(v, c.rows, header(), [&] {
                ++taken;
                return QStringLiteral("C3002L");
            });
            EXPECT_FALSE(r.posted);
            EXPECT_TRUE(r.refused);
            EXPECT_TRUE(r.nothingToPost);
            EXPECT_EQ(taken, 0);
            EXPECT_TRUE(r.chargeSlip.isEmpty());
            // post() cleared the log, so any procedure call or transaction begin seen here came
            // from this refusal.
            for (const CommandLogEntry& e : conn->commandLog()) {
                EXPECT_NE(e.kind, CommandLogEntry::Kind::Call) << e.text.toStdString();
                EXPECT_NE(e.kind, CommandLogEntry::Kind::Begin);
            }
            EXPECT_EQ(tables(*conn), before);
            // Exactly one message, titled "No Entries". Its opening words depend on why the
            // posting was refused.
            ASSERT_EQ(platform.dialogs().messages().size(), 1u);
            const QString said = platform.dialogs().lastMessage().prompt;
            EXPECT_EQ(platform.dialogs().lastMessage().title, "No Entries");
            EXPECT_TRUE(said.contains("Nothing was saved") || said.contains("Nothing was printed")) << said.toStdString();
            switch (c.why) {
            case Why::NoExam: EXPECT_TRUE(said.startsWith("There is no ")) << said.toStdString(); break;
            case Why::Delayed:
                EXPECT_TRUE(said.startsWith("Every exam of this request is delayed: nothing was ")) << said.toStdString();
                break;
            case Why::PassedOver: EXPECT_TRUE(said.startsWith("Every exam ")) << said.toStdString(); break;
            }
        }
    }
    // The delay is told in each posting's own words.
    post(comm::requestedTable(), {delayed1});
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(
        "Every exam of this request is delayed: nothing was charged. Nothing was saved and no charge-slip number"));
    post(comm::sendForPayment(), {delayed1});
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(
        "Every exam of this request is delayed: nothing was sent for payment. Nothing was saved and no assessment "
        "number"));
}

}  // namespace
}  // namespace commtest
