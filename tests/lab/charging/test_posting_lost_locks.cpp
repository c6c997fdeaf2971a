// Every posting of the engine once the program has lost its locks on the data folder's file
// (something in it opened the file outside the database): the database refuses the commit until the
// program is started again, and the posting says so in the database's own words, not in its failure
// message ("Unable to Save Data!", "Error encountered while saving data!"), which would leave the
// user trying again for ever. Nothing of it is stored.
#include "lab/charging/ChargePosting.h"
#include "tests/lab/charging/requests_fixture.h"
#include "tests/support/lost_locks.h"


namespace requeststest {
namespace {

using lab::posting::ChargePosting;
using lab::posting::PostingResult;
using lab::posting::PostingVariant;
using lab::posting::SlipHeader;
using lab::posting::SlipRow;

class PostingOnLostLocks : public RequestsTest {
protected:
    // The demo hospital in a data folder's file, as the running program has it.
    std::shared_ptr<localdb::LocalConnection> openDatabase() override { return data.open(); }
    support::DataFolder data;
};

TEST_F(PostingOnLostLocks, EveryVariantSaysToStartAgainInsteadOfItsFailureMessage) {
    if (!data.locksHeld()) GTEST_SKIP() << "this system does not list the process's locks";
    SlipHeader h;
    h.hospitalNumber = QStringLiteral("0010001");
    h.idNumber = QStringLiteral("2612015");
    h.room = QStringLiteral("MED101");
    h.doctorCode = QStringLiteral("8201");
    h.doctorName = QStringLiteral("DELA PAZ, ANTONIO");
    h.patientName = QStringLiteral("DE LEON, RICARDO MANALO");
    h.patientType = QStringLiteral("I");
    h.orNumber = QStringLiteral("OR-0045130");
    SlipRow r;
    r.code = QStringLiteral("1001");
    r.description = QStringLiteral("COMPLETE BLOOD COUNT (CBC)");
    r.type = QStringLiteral("ROUTINE");
    r.specimen = QStringLiteral("01");
    r.quantity = QStringLiteral("1");
    r.requestedQuantity = QStringLiteral("1");
    r.amount = QStringLiteral("350.00");
    r.sectionId = QStringLiteral("HEMA");
    const std::pair<const char*, PostingVariant> variants[] = {
        {"in-patient", PostingVariant::inpatient()},
        {"out-patient", PostingVariant::outpatient()},
        {"cash assessment", PostingVariant::cashAssessment()},
        {"paid cash request", PostingVariant::cashPaidRequest()},
        {"late charge", PostingVariant::lateCharge()},
        {"manual back-log request", PostingVariant::manualBacklog()},
        {"blood bank", PostingVariant::bloodBank()},
    };
    const QStringList tables = {"Laboratory.tbLabMaster", "Billing.tbBillDailyBill", "Billing.tbCashAssessment",
                                "Station.tbNurseLogbook", "Build_File.tbBuild_LogUserUpdate"};
    auto stored = [&] {
        QVector<int> n;
        for (const QString& t : tables) n << support::rowCount(conn, t);
        return n;
    };
    const QVector<int> before = stored();
    data.loseLocks();
    ASSERT_FALSE(data.locksHeld());
    for (const auto& [name, v] : variants) {
        SCOPED_TRACE(name);
        platform.dialogs().clearMessages();
        const PostingResult result = ChargePosting(v).SaveRequests(h, {r}, [] { return QStringLiteral("C90001L"); });
        EXPECT_FALSE(result.posted);
        ASSERT_EQ(platform.dialogs().messages().size(), 1u) << platform.dialogs().prompts().join(" | ").toStdString();
        const QString said = platform.dialogs().lastMessage().prompt;
        EXPECT_TRUE(said.startsWith(QStringLiteral("This save was not made: the database file"))) << said.toStdString();
        EXPECT_TRUE(said.endsWith(QStringLiteral("Close the program and start it again, then save again.")))
            << said.toStdString();
        EXPECT_EQ(platform.dialogs().lastMessage().title, v.failureTitle);
        EXPECT_EQ(stored(), before);
    }
}

}  // namespace
}  // namespace requeststest
