// The late-charge posting and the manual request save as variants of the one posting engine: the
// exact commands and arguments of each, through the command log, and the number of a late charge
// taken from the one series of all workstations, two workstations at once.
#include "lab/charging/ChargePosting.h"
#include "lab/charging/ChargeSlipNumbers.h"
#include "lab/pricing/columns.h"
#include "tests/lab/charging/requests_fixture.h"

#include <QTemporaryDir>

namespace requeststest {
namespace {

using lab::posting::ChargePosting;
using lab::posting::PostingResult;
using lab::posting::PostingVariant;
using lab::posting::SlipHeader;
using lab::posting::SlipRow;
using localdb::CommandLogEntry;

// Builds one exam row of a slip: the description is always "EXAM " plus the code, and reader and
// fee stay empty unless given, so row("6001", "", "06", "1", "2340.00", "8102", "") is a row with
// a reader and an empty fee.
SlipRow row(const QString& code, const QString& type, const QString& specimen, const QString& qty, const QString& amount,
            const QString& reader = {}, const QString& fee = {}) {
    SlipRow r;
    r.code = code;
    r.description = QStringLiteral("EXAM ") + code;
    r.type = type;
    r.specimen = specimen;
    r.quantity = qty;
    r.amount = amount;
    r.readerCode = reader;
    r.fee = fee;
    return r;
}

// Renders a logged argument the way the expected strings write it: Money through shortNumber, so
// 546.00 reads "546"; any date-time as the word DATE, so the clock never enters the comparison;
// anything else through toString.
QString textOf(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<platform::Money>()) return lab::columns::shortNumber(v.value<platform::Money>());
    if (v.typeId() == QMetaType::QDateTime) return QStringLiteral("DATE");
    return v.toString();
}

// Reads the command log of the shared connection, so each test clears the log before the save it
// checks.
class LatePostingTest : public RequestsTest {
protected:
    // The procedure calls of the posting, each as "name(arg|arg|...)".
    QStringList calls() const {
        // The names are matched in lower case, but the output keeps the logged spelling, which is
        // why the manual save's expectations read "LAB_AppendLabMaster" while the late charge's
        // read "lab_appendlabmaster".
        static const QStringList posting = {"lab_appendlabmaster", "lab_appendbillingcharge_new", "lab_appendnurselogbook",
                                            "lab_getprofile", "spbuild_loguserupdate", "lab_barcode_update"};
        QStringList out;
        for (const CommandLogEntry& e : conn->commandLog()) {
            // Native statements and other log entries are skipped; only procedure calls are
            // compared.
            if (e.kind != CommandLogEntry::Kind::Call) continue;
            // Keeps the text after the last "..", dropping a database prefix such as
            // "LABORATORY..".
            const QString name = e.text.section(QStringLiteral(".."), -1);
            if (!posting.contains(name.toLower())) continue;
            QStringList args;
            for (const QVariant& v : e.params) args << textOf(v);
            out << name + u'(' + args.join(u'|') + u')';
        }
        return out;
    }
};

TEST_F(LatePostingTest, TheCommandsOfBothSaves) {
    // Late charge: an exam, a profile with its members, an exam with a reader and an empty fee, a
    // STAT exam of quantity 2. The number comes from the series of all workstations.
    const QString slip = QStringLiteral("C%1L").arg(counter() + 1);
    // The numbers carry a leading and a trailing space; the expected head "0010062|2611032|" shows
    // that the posting trims them.
    SlipHeader late;
    late.hospitalNumber = " 0010062";
    late.idNumber = "2611032 ";
    late.room = "PRV302";
    late.doctorCode = "8201";
    late.patientType = "I";
    // Cleared here, so calls() sees only this save and none of the fixture's setup.
    conn->clearCommandLog();
    // The last, empty row produces no call at all. Profile 2003 is expanded through lab_getprofile
    // into members 2004 to 2006 at amount 0, while the profile itself is billed at 1140. The
    // reader row adds an MD charge for 8102 at 0, from its empty fee.
    const PostingResult r = ChargePosting(PostingVariant::lateCharge())
                                .SaveRequests(late,
                                              {row("1001", "ROUTINE", "01", "1", "546.00"), row("2003", "", "02", "1", "1140.00"),
                                               row("6001", "", "06", "1", "2340.00", "8102", ""),
                                               row("3001", "STAT", "04", "2", "288.00"), row("", "", "", "", "")},
                                              [] { return lab::chargeslip::AllocateChargeSlip(false, "RC01"); });
    ASSERT_TRUE(r.posted);
    EXPECT_EQ(r.chargeSlip, slip);
    const QString s = slip;
    const QString head = "0010062|2611032|";
    // Each plain exam posts master, billing and logbook in that order. A profile posts its lookup
    // and member masters first, then billing and logbook under the profile's code. One user-log
    // call closes the save.
    const QStringList expected = {
        "lab_appendlabmaster(" + head + "1001|546|RC01|I|PRV302|8201|N|" + s + "|1|DATE||0|0|01||||0|)",
        "lab_appendbillingcharge_new(" + head + "DATE|LB|1001|1|" + s + "|546|RC01|PRV302|I|8201|False|)",
        "lab_appendnurselogbook(" + head + "1001|0|1|DATE||RC01|" + s + "||I|N|01|0|0)",
        "lab_getprofile(2003)",
        "lab_appendlabmaster(" + head + "2004|0|RC01|I|PRV302|8201|N|" + s + "|1|DATE||0|0|02||2003||0|)",
        "lab_appendlabmaster(" + head + "2005|0|RC01|I|PRV302|8201|N|" + s + "|1|DATE||0|0|02||2003||0|)",
        "lab_appendlabmaster(" + head + "2006|0|RC01|I|PRV302|8201|N|" + s + "|1|DATE||0|0|02||2003||0|)",
        "lab_appendbillingcharge_new(" + head + "DATE|LB|2003|1|" + s + "|1140|RC01|PRV302|I|8201|False|)",
        "lab_appendnurselogbook(" + head + "2003|0|1|DATE||RC01|" + s + "||I|N|02|0|0)",
        "lab_appendlabmaster(" + head + "6001|2340|RC01|I|PRV302|8201|N|" + s + "|1|DATE||0|0|06|||8102|0|)",
        "lab_appendbillingcharge_new(" + head + "DATE|LB|6001|1|" + s + "|2340|RC01|PRV302|I|8201|False|)",
        "lab_appendbillingcharge_new(" + head + "DATE|MD|8102|1|" + s + "|0|RC01|PRV302|I|8201|False|)",
        "lab_appendnurselogbook(" + head + "6001|0|1|DATE||RC01|" + s + "||I|N|06|0|0)",
        "lab_appendlabmaster(" + head + "3001|288|RC01|I|PRV302|8201|Y|" + s + "|2|DATE||0|0|04||||0|)",
        "lab_appendbillingcharge_new(" + head + "DATE|LB|3001|2|" + s + "|288|RC01|PRV302|I|8201|False|)",
        "lab_appendnurselogbook(" + head + "3001|0|1|DATE||RC01|" + s + "||I|Y|04|0|0)",
        "spBuild_LogUserUpdate(RC01|LB|RECEIVABLE ENTRY " + s + ")",
    };
    // Joined into one string, so a mismatch prints both whole lists.
    EXPECT_EQ(calls().join(u'\n').toStdString(), expected.join(u'\n').toStdString());

    // Manual request: a STAT exam with a reader and an empty fee, a profile of quantity 2 whose
    // second member has no specimen of its own, under the key of the typed slip number; the
    // member's list indexes stand as the lists hold them.
    conn->execNative("UPDATE Build_File.tbCoLabProfile SET SpecimenID = '' WHERE ExamID = '2003' AND ItemID = '2005'");
    // The doctor code " 8201 " is logged as 8201. The patient type is left unset and shows as an
    // empty field after RC01.
    SlipHeader manual;
    manual.hospitalNumber = "0010001";
    manual.idNumber = "2612015";
    manual.room = "MED101";
    manual.doctorCode = " 8201 ";
    manual.doctorName = "DR. ANTONIO DELA PAZ";
    manual.orNumber = "OR-5531";
    manual.forwardService = 1;
    manual.transplant = 0;
    manual.transplantIndex = -1;
    manual.dialysis = 2;
    manual.dialysisIndex = 2;
    const int series = counter();
    conn->clearCommandLog();
    // The manual variant logs only master rows. Members get their own prices of 250, 300 and 320
    // and the row's quantity of 2. Member 2005, whose specimen was cleared, takes the row's
    // specimen "03".
    const PostingResult m = ChargePosting(PostingVariant::manualBacklog())
                                .SaveRequests(manual,
                                              {row("1001", "STAT", "01", "1", "350.00", "8102", ""),
                                               row("2003", "", "03", "2", "950.00")},
                                              [] { return QStringLiteral("M123L"); });
    ASSERT_TRUE(m.posted);
    const QString mh = "0010001|2612015|";
    EXPECT_EQ(calls().join(u'\n').toStdString(), (QStringList{
                           "LAB_AppendLabMaster(" + mh + "1001|350|RC01||MED101|8201|Y|M123L|1|DATE||0|2|01|||8102|0|"
                                                         "DR. ANTONIO DELA PAZ|||1|OR-5531)",
                           "lab_getprofile(2003)",
                           "LAB_AppendLabMaster(" + mh + "2004|250|RC01||MED101|8201|N|M123L|2|DATE||-1|2|02||2003||0|"
                                                         "DR. ANTONIO DELA PAZ|||1|OR-5531)",
                           "LAB_AppendLabMaster(" + mh + "2005|300|RC01||MED101|8201|N|M123L|2|DATE||-1|2|03||2003||0|"
                                                         "DR. ANTONIO DELA PAZ|||1|OR-5531)",
                           "LAB_AppendLabMaster(" + mh + "2006|320|RC01||MED101|8201|N|M123L|2|DATE||-1|2|02||2003||0|"
                                                         "DR. ANTONIO DELA PAZ|||1|OR-5531)",
                           "spBuild_LogUserUpdate(RC01|LB|SAVE MANUAL REQUEST  M123L)",
                       }).join(u'\n').toStdString());
    EXPECT_EQ(counter(), series) << "a manual request takes no number";
    // Four master rows: exam 1001 and the three members. No daily-bill rows are written, matching
    // the absence of billing calls.
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'M123L'"), 4);
    EXPECT_EQ(support::rowCount(conn, "Billing.tbBillDailyBill", "RefNum = 'M123L'"), 0);
}

// Two connections over one folder stand for two workstations sharing a database.
TEST_F(LatePostingTest, TwoWorkstationsPostingAtOnceGetTwoNumbers) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto first = localdb::LocalConnection::open({folder.path()});
    first->setClock(support::fixedNow());
    first->loadDemoData();
    // The per-user setting does not matter: a late charge always takes the series of all.
    first->execNative("INSERT OR REPLACE INTO Laboratory.tbChargeslip (EmployeeID, ChargeSlip) VALUES ('RC02', 3001)");
    std::shared_ptr<platform::Connection> second = first->openAnother();
    const QString one = lab::chargeslip::AllocateChargeSlip(*first, false, "RC01");
    const QString two = lab::chargeslip::AllocateChargeSlip(*second, false, "RC02");
    EXPECT_NE(one, two);
    // The numbers have the form "C<n>L"; stripping the first and last characters leaves n, and the
    // second must be exactly one more.
    EXPECT_EQ(one.mid(1, one.size() - 2).toLongLong() + 1, two.mid(1, two.size() - 2).toLongLong());
    // The shared table keeps the last number handed out, here the second workstation's.
    EXPECT_EQ(first->queryNative("SELECT ChargeSlip FROM Laboratory.tbLabSlip").value(0).toLongLong(),
              two.mid(1, two.size() - 2).toLongLong());
}

}  // namespace
}  // namespace requeststest
