// The posting engine over its two entry variants: the exact commands and arguments of a slip
// through the command log, and a failure injected at every command of a slip, which must leave the
// database as it was.
#include "lab/charging/ChargePosting.h"
#include "lab/charging/ChargeSlipNumbers.h"
#include "tests/lab/charging/requests_fixture.h"

#include "lab/pricing/columns.h"
#include "platform/money.h"

namespace requeststest {
namespace {

using lab::posting::ChargePosting;
using lab::posting::PostingResult;
using lab::posting::PostingVariant;
using lab::posting::SlipHeader;
using lab::posting::SlipRow;
using localdb::CommandLogEntry;

const QDateTime kNow = support::fixedNow();

SlipHeader header(bool inpatient) {
    SlipHeader h;
    h.hospitalNumber = inpatient ? QStringLiteral("0010001 ") : QStringLiteral("0010007 ");
    h.idNumber = inpatient ? QStringLiteral("2612015 ") : QStringLiteral("2612031B ");
    h.room = QStringLiteral("MED101 ");
    h.doctorCode = QStringLiteral("8201 ");
    h.doctorName = QStringLiteral("DELA PAZ, ANTONIO");
    h.studyId = QStringLiteral(" ");
    h.remarks = QStringLiteral("for O'Brien's ward round");  // reaches the command bound, as typed
    h.specimenHandOver = QStringLiteral("01");
    h.transplant = 1;
    h.dialysis = 2;
    h.forwardService = 1;
    return h;
}

SlipRow row(const QString& code, const QString& type, const QString& specimen, const QString& qty,
            const QString& amount, const QString& reader = {}, const QString& fee = {}, const QString& section = {}) {
    SlipRow r;
    r.code = code;
    r.description = QStringLiteral("EXAM ") + code;
    r.type = type;
    r.specimen = specimen;
    r.quantity = qty;
    r.amount = amount;
    r.readerCode = reader;
    r.fee = fee;
    r.sectionId = section;
    return r;
}

// The procedure calls of the posting, by short name, with their values as text.
struct Call {
    QString name;
    QStringList args;
    bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << c.name.toStdString() << "(" << c.args.join(u'|').toStdString() << ")";
}

QString textOf(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<platform::Money>()) return lab::columns::shortNumber(v.value<platform::Money>());
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(Qt::ISODate);
    return v.toString();
}

class ChargePostingTest : public RequestsTest {
protected:
    PostingResult post(const PostingVariant& v, const SlipHeader& h, const QVector<SlipRow>& rows) {
        conn->clearCommandLog();
        return ChargePosting(v).SaveRequests(h, rows, [] { return lab::chargeslip::AllocateChargeSlip(true, "RC01"); });
    }
    QVector<Call> calls(const QStringList& only = {}) const {
        static const QStringList posting = {"lab_appendlabmaster", "lab_barcode_update", "lab_barcode_savemaster",
                                            "lab_appendbillingcharge_new", "lab_appendnurselogbook", "lab_getprofile",
                                            "spbuild_loguserupdate"};
        QVector<Call> out;
        for (const CommandLogEntry& e : conn->commandLog()) {
            if (e.kind != CommandLogEntry::Kind::Call) continue;
            const QString name = e.text.section(QStringLiteral(".."), -1);
            if (!posting.contains(name.toLower())) continue;
            if (!only.isEmpty() && !only.contains(name, Qt::CaseInsensitive)) continue;
            Call c{name, {}};
            for (const QVariant& v : e.params) c.args << textOf(v);
            out << c;
        }
        return out;
    }
    static QStringList names(const QVector<Call>& cs) {
        QStringList n;
        for (const Call& c : cs) n << c.name;
        return n;
    }
};

const QString AM = "lab_appendlabmaster", BU = "Lab_Barcode_Update", BS = "Lab_Barcode_SaveMaster",
              BC = "lab_appendbillingcharge_new", NL = "lab_appendnurselogbook", GP = "lab_getprofile",
              AU = "spBuild_LogUserUpdate";

TEST_F(ChargePostingTest, CommandSequencesOfBothEntryVariants) {
    struct Case {
        const char* what;
        bool inpatient;
        QVector<SlipRow> rows;
        QStringList sequence;
    };
    const QString date = kNow.toString(Qt::ISODate);
    const QVector<Case> cases = {
        {"in-patient single exam", true, {row("1001", "ROUTINE", "01", "1", "350.00")}, {AM, BU, BS, BC, NL, AU}},
        {"out-patient single exam", false, {row("1001", "ROUTINE", "01", "1", "350.00", {}, {}, "HEMA")},
         {AM, BU, BS, NL, BC, AU}},
        {"in-patient reader's fee", true, {row("6001", "", "06", "1", "1800.00", "8102", "500")},
         {AM, BU, BS, BC, BC, NL, AU}},
        {"out-patient reader's fee", false, {row("6001", "", "06", "1", "1800.00", "8102", "500", "HIST")},
         {AM, BU, BS, NL, BC, BC, AU}},
        {"in-patient profile", true, {row("2003", "ROUTINE", "02", "1", "950.00")},
         {GP, AM, BU, BS, AM, BU, BS, AM, BU, BS, BC, NL, AU}},
        {"out-patient profile", false, {row("2003", "ROUTINE", "02", "2", "1900.00", {}, {}, "CHEM")},
         {GP, AM, BU, BS, AM, BU, BS, AM, BU, BS, BC, AU}},
        {"rows after an empty code are not posted", true,
         {row("1001", "STAT", "01", "1", "350.00"), row(" ", "", "", "", ""), row("3001", "", "04", "1", "120")},
         {AM, BU, BS, BC, NL, AU}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const PostingVariant v = c.inpatient ? PostingVariant::inpatient() : PostingVariant::outpatient();
        const PostingResult r = post(v, header(c.inpatient), c.rows);
        ASSERT_TRUE(r.posted) << r.error.toStdString();
        EXPECT_EQ(r.chargeSlip, "C30001L");
        EXPECT_EQ(r.requestDate, kNow);
        EXPECT_EQ(names(calls()), c.sequence);
        EXPECT_EQ(calls({AU}).value(0).args,
                  (QStringList{"RC01", "LB", (c.inpatient ? "CHARGED IPD " : "CHARGED OPD ") + QString("C30001L")}));
        TearDown();
    }
}

TEST_F(ChargePostingTest, ArgumentsOfASingleExamWithAReaderInEachVariant) {
    const QString d = kNow.toString(Qt::ISODate);
    // In-patient: numbers and codes trimmed, the room, the logbook quantity "1" and the row's specimen.
    ASSERT_TRUE(post(PostingVariant::inpatient(), header(true), {row("6001", "STAT", "06", "2", "3600", "8102", "500.456")}).posted);
    EXPECT_EQ(calls(), (QVector<Call>{
        {AM, {"0010001", "2612015", "6001", "3600", "RC01", "I", "MED101", "8201 ", "Y", "C30001L", "2", d, "", "1", "2",
              "06", "", "", "8102", "500.46", "", "", "", "", "", "for O'Brien's ward round"}},
        {BU, {"PC30001L06", "C30001L", "06", "HIST"}},
        {BS, {"C30001L", "2612015 ", "0010001 ", "PC30001L06", "6001", "06", "HIST"}},
        {BC, {"0010001", "2612015", d, "LB", "6001", "2", "C30001L", "3600", "RC01", "MED101", "I", "8201 ", "False", ""}},
        {BC, {"0010001", "2612015", d, "PF", "8102", "1", "C30001L", "500.46", "RC01", "MED101", "I", "8201 ", "False", ""}},
        {NL, {"0010001", "2612015", "6001", "3600", "1", d, "LB", "RC01", "C30001L", "EXAM 6001", "I", "Y", "06", "1", "2"}},
        {AU, {"RC01", "LB", "CHARGED IPD C30001L"}},
    }));

    // Out-patient: untrimmed numbers, "OPD", the doctor's name and forward flag, the section of the
    // row, the logbook's quantity and the handed-over specimen; an unknown reader is "MD".
    SetUp();
    ASSERT_TRUE(post(PostingVariant::outpatient(), header(false), {row("6001", "ROUTINE", "06", "2", "3600", "D999", "", "HIST")}).posted);
    EXPECT_EQ(calls(), (QVector<Call>{
        {AM, {"0010007 ", "2612031B ", "6001", "3600", "RC01", "O", "OPD", "8201", "N", "C30001L", "2", d, "", "1", "2",
              "06", "", "", "D999", "0", "DELA PAZ, ANTONIO", "", "", "1", "", "for O'Brien's ward round"}},
        {BU, {"PC30001L06", "C30001L", "06", "HIST"}},
        {BS, {"C30001L", "2612031B ", "0010007 ", "PC30001L06", "6001", "06", "HIST"}},
        {NL, {"0010007 ", "2612031B ", "6001", "3600", "2", d, "LB", "RC01", "C30001L", "EXAM 6001", "O", "N", "01", "1", "2"}},
        {BC, {"0010007 ", "2612031B ", d, "LB", "6001", "2", "C30001L", "3600", "RC01", "OPD", "O", "8201", "False", ""}},
        {BC, {"0010007 ", "2612031B ", d, "MD", "D999", "1", "C30001L", "0", "RC01", "OPD", "O", "8201", "False", ""}},
        {AU, {"RC01", "LB", "CHARGED OPD C30001L"}},
    }));
}

TEST_F(ChargePostingTest, ProfileMembersCarryTheProfileAndTheVariantsAmountQuantityAndSpecimen) {
    struct Case {
        bool inpatient;
        QString memberQty;
        QString memberAmount;  // 2004 TOTAL CHOLESTEROL: ProfFeeE 0, RateE 250
    };
    for (const Case& c : {Case{true, "1", "0"}, Case{false, "2", "250"}}) {
        SCOPED_TRACE(c.inpatient ? "in-patient" : "out-patient");
        SetUp();
        const PostingVariant v = c.inpatient ? PostingVariant::inpatient() : PostingVariant::outpatient();
        ASSERT_TRUE(post(v, header(c.inpatient), {row("2003", "STAT", "01", "2", "1900", "8102", "300", "CHEM")}).posted);
        const QVector<Call> masters = calls({AM});
        ASSERT_EQ(masters.size(), 3);
        EXPECT_EQ(masters[0].args[2], "2004");
        EXPECT_EQ(masters[0].args[3], c.memberAmount);
        EXPECT_EQ(masters[0].args[8], "Y");           // the profile row's STAT flag
        EXPECT_EQ(masters[0].args[10], c.memberQty);
        EXPECT_EQ(masters[0].args[15], "02");         // the member's own specimen
        EXPECT_EQ(masters[0].args[17], "2003");       // the profile's code
        EXPECT_EQ(masters[0].args[18], "8102");
        EXPECT_EQ(masters[0].args[19], "300");
        EXPECT_EQ(calls({BU}).value(2).args, (QStringList{"CC30001L02", "C30001L", "02", "CHEM"}));
        // The profile is billed once under its own code, with the row's amount and a reader's fee.
        const QVector<Call> bills = calls({BC});
        ASSERT_EQ(bills.size(), 2);
        EXPECT_EQ(bills[0].args[4], "2003");
        EXPECT_EQ(bills[0].args[7], "1900");
        EXPECT_EQ(bills[1].args[4], "8102");
        TearDown();
    }
}

TEST_F(ChargePostingTest, ACodeThatNamesNoExamIsRefusedBeforeANumberIsTaken) {
    const PostingResult r =
        post(PostingVariant::inpatient(), header(true), {row("1001", "", "01", "1", "350"), row("9999", "", "", "1", "1")});
    EXPECT_FALSE(r.posted);
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(counter("RC01"), 30000);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Invalid Exam Code");
    EXPECT_TRUE(platform.dialogs().shown("9999"));
}

// The out-patient posting leaves the code search in search mode before it reads each row's exam, as
// the out-patient window's later doctor and reader look-ups expect; the in-patient posting leaves it
// alone.
TEST_F(ChargePostingTest, TheOutPatientPostingPutsTheCodeSearchInSearchMode) {
    for (const bool inpatient : {true, false}) {
        SCOPED_TRACE(inpatient ? "in-patient" : "out-patient");
        SetUp();
        auto search = std::make_shared<sharedtest::RecordingCodeSearch>();
        lab::G().gobjCodeSearch = search;
        const PostingVariant v = inpatient ? PostingVariant::inpatient() : PostingVariant::outpatient();
        ASSERT_TRUE(post(v, header(inpatient), {row("1001", "", "01", "1", "350", {}, {}, "HEMA"),
                                                row("3001", "", "04", "1", "120", {}, {}, "CMIC")})
                        .posted);
        EXPECT_EQ(search->mode, !inpatient);
        EXPECT_EQ(search->calls, (inpatient ? QStringList() : QStringList{"SearchMode(True)", "SearchMode(True)"}));
        TearDown();
    }
}

TEST_F(ChargePostingTest, AQuantityOrFeeThatIsNoNumberFailsTheWholeSlip) {
    const PostingResult r = post(PostingVariant::inpatient(), header(true),
                                 {row("1001", "", "01", "1", "350"), row("2001", "", "02", "1", "180", "8101", "abc")});
    EXPECT_FALSE(r.posted);
    EXPECT_EQ(r.chargeSlip, "C30001L");  // the number stays used
    EXPECT_EQ(counter("RC01"), 30001);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'C30001L'"), 0);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Error encountered while saving data!");
}

// Every table a slip writes, with its row count.
QVector<int> slipTables(localdb::LocalConnection& c) {
    QVector<int> n;
    for (const char* t : {"Laboratory.tbLabMaster", "Laboratory.tbLabBarcode", "Billing.tbBillDailyBill",
                          "Billing.tbBillOPDailyOut", "Station.tbNurseLogbook", "Build_File.tbBuild_LogUserUpdate"})
        n << support::rowCount(c, QString::fromLatin1(t));
    return n;
}

// Charges without a patient, or a row that was never priced, are refused by every posting before a
// number is taken: nothing is called, nothing written, and the user reads why.
TEST_F(ChargePostingTest, NoPatientOrAnUnpricedRowIsRefusedBeforeANumberIsTaken) {
    const QVector<QPair<const char*, PostingVariant>> variants = {
        {"in-patient", PostingVariant::inpatient()},        {"out-patient", PostingVariant::outpatient()},
        {"cash assessment", PostingVariant::cashAssessment()}, {"paid cash request", PostingVariant::cashPaidRequest()},
        {"late charge", PostingVariant::lateCharge()},      {"manual back-log", PostingVariant::manualBacklog()},
        {"blood bank", PostingVariant::bloodBank()}};
    struct Case {
        const char* what;
        QString hospitalNumber, idNumber;
        SlipRow second;
        const char* title;
        const char* shown;  // part of the message
    };
    const Case cases[] = {
        {"no hospital number", "", "2612015", row("2001", "", "02", "1", "180"), "No Patient", "no patient"},
        {"blank ID number", "0010001", "  ", row("2001", "", "02", "1", "180"), "No Patient", "no patient"},
        {"a row without a price", "0010001", "2612015", row("1002", "", "01", "1", ""), "Incomplete Row",
         "The exam 1002 EXAM 1002 has no price"},
        {"a row without a quantity", "0010001", "2612015", row("1002", "", "01", " ", "180"), "Incomplete Row",
         "The exam 1002 EXAM 1002 has no quantity"},
    };
    for (const auto& [name, v] : variants) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            SetUp();
            const QVector<int> before = slipTables(*conn);
            SlipHeader h = header(true);
            h.hospitalNumber = c.hospitalNumber;
            h.idNumber = c.idNumber;
            h.patientName = QStringLiteral("DELA CRUZ, JUAN");
            int taken = 0;
            conn->clearCommandLog();
            const PostingResult r = ChargePosting(v).SaveRequests(h, {row("1001", "", "01", "1", "350"), c.second}, [&] {
                ++taken;
                return lab::chargeslip::AllocateChargeSlip(true, "RC01");
            });
            EXPECT_FALSE(r.posted);
            EXPECT_TRUE(r.refused);
            EXPECT_EQ(taken, 0);
            EXPECT_TRUE(r.chargeSlip.isEmpty());
            EXPECT_EQ(counter("RC01"), 30000);
            for (const CommandLogEntry& e : conn->commandLog())
                EXPECT_NE(e.kind, CommandLogEntry::Kind::Call) << e.text.toStdString();
            EXPECT_EQ(slipTables(*conn), before);
            EXPECT_EQ(platform.dialogs().lastMessage().title, c.title);
            EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains(c.shown, Qt::CaseInsensitive))
                << platform.dialogs().lastMessage().prompt.toStdString();
            TearDown();
        }
    }
}

const char* const kSaveErrorAuditLine = "Error encountered while saving data! Its line in the audit trail could not be "
                                        "written, and nothing is saved without its line.";

// The audit line is part of the slip: a failure there, as at any other command, rolls the slip back
// and says so; no slip is said saved without its line.
TEST_F(ChargePostingTest, AFailureAtAnyCommandLeavesNothingHalfWritten) {
    for (bool inpatient : {true, false}) {
        SCOPED_TRACE(inpatient ? "in-patient" : "out-patient");
        const PostingVariant v = inpatient ? PostingVariant::inpatient() : PostingVariant::outpatient();
        const QVector<SlipRow> rows = {row("6001", "", "06", "1", "1800", "8102", "500", "HIST"),
                                       row("2003", "", "02", "1", "950", {}, {}, "CHEM"),
                                       row("3001", "STAT", "04", "1", "120", {}, {}, "CMIC")};
        // A clean run tells how many commands the slip sends.
        SetUp();
        const QVector<int> before = slipTables(*conn);
        ASSERT_TRUE(post(v, header(inpatient), rows).posted);
        const int commands = int(conn->commandLog().size());
        int auditAt = 0;
        for (int i = 0; i < commands; ++i)
            if (conn->commandLog()[i].text.contains("spBuild_LogUserUpdate")) auditAt = i + 1;
        ASSERT_GT(auditAt, 0);
        TearDown();

        for (int n = 1; n <= commands; ++n) {
            SCOPED_TRACE(n == auditAt ? "the audit line" : "");
            SCOPED_TRACE(n);
            SetUp();
            conn->failCommand(n);
            const PostingResult r = post(v, header(inpatient), rows);
            EXPECT_FALSE(r.posted);
            EXPECT_FALSE(conn->inTransaction());
            EXPECT_EQ(slipTables(*conn), before);
            // A slip undone by its audit line says so after the posting's own words.
            EXPECT_EQ(platform.dialogs().lastMessage().prompt,
                      n == auditAt ? QString(kSaveErrorAuditLine) : QStringLiteral("Error encountered while saving data!"));
            EXPECT_EQ(platform.dialogs().lastMessage().title, "Save Error");
            // The number is used once it was stored, never before.
            EXPECT_TRUE(counter("RC01") == 30000 ? r.chargeSlip.isEmpty() : r.chargeSlip == "C30001L");
            TearDown();
        }
    }
}

// An audit line refused inside its procedure (the trail's table refuses the row) ends the same way as
// one whose command the server refuses: the slip is rolled back and the user told, on both roads.
TEST_F(ChargePostingTest, AnAuditLineRefusedInsideItsProcedureFailsTheSlipToo) {
    for (bool inpatient : {true, false}) {
        SCOPED_TRACE(inpatient ? "in-patient" : "out-patient");
        SetUp();
        const QVector<int> before = slipTables(*conn);
        conn->execNative(QStringLiteral("CREATE TRIGGER Build_File.trRefuseAudit BEFORE INSERT ON tbBuild_LogUserUpdate "
                                        "BEGIN SELECT RAISE(ABORT, 'The audit trail is full.'); END"));
        const PostingResult r = post(inpatient ? PostingVariant::inpatient() : PostingVariant::outpatient(),
                                     header(inpatient), {row("1001", "", "01", "1", "350", {}, {}, "HEMA")});
        EXPECT_FALSE(r.posted);
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(slipTables(*conn), before);
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, kSaveErrorAuditLine);
        EXPECT_EQ(names(calls()).back(), AU);
        TearDown();
    }
}

// A procedure that fails part-way inside the posting's transaction (its first statement wrote the
// patient to the barcode, its second is refused) leaves nothing: neither its own first write nor
// anything of the slip.
TEST_F(ChargePostingTest, AProcedureThatFailsPartWayLeavesNothingOfItselfOrTheSlip) {
    const QVector<int> before = slipTables(*conn);
    conn->execNative(QStringLiteral("CREATE TRIGGER Laboratory.trRefuseBarcode BEFORE UPDATE OF Barcode ON tbLabMaster "
                                    "BEGIN SELECT RAISE(ABORT, 'The master row is locked.'); END"));
    const PostingResult r = post(PostingVariant::inpatient(), header(true), {row("2003", "", "02", "1", "950", {}, {}, "CHEM")});
    EXPECT_FALSE(r.posted);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(slipTables(*conn), before);
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbLabBarcode"), QStringLiteral("ChargeSlip = 'C30001L'")), 0);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Error encountered while saving data!");
    // The failure came from inside that procedure: it was the last the posting called.
    const QVector<Call> sent = calls();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.back().name, BS);
}

}  // namespace
}  // namespace requeststest
