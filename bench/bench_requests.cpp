// Posting a 20-row charge slip through the posting engine on the stand-in database, beside the bare
// SQLite transaction that writes the same rows (master row and barcode, billing charge, nurse
// logbook line per row, one audit line) in the same run.
#include "backends/localdb/localdb.h"
#include "lab/charging/ChargePosting.h"
#include "lab/charging/ChargeSlipNumbers.h"
#include "lab/shared/globals.h"
#include "tests/lab/shared/doubles.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

const QStringList kExams = {"1001", "1002", "1003", "2001", "2002", "2004", "2005", "2006", "2008", "2009",
                            "2010", "3001", "3002", "4001", "4002", "5001", "5002", "6002", "7001", "7002"};

std::shared_ptr<localdb::LocalConnection> openDemo() {
    auto conn = localdb::LocalConnection::open();
    conn->loadDemoData();
    conn->setClock(QDateTime(QDate(2026, 12, 7), QTime(9, 30)));
    auto user = std::make_shared<sharedtest::FakeCurrentUser>();
    user->connection = conn;
    user->employeeCode = QStringLiteral("RC01");
    lab::G().gobjCurrentUser = user;
    lab::G().gcnnMain = conn;
    return conn;
}

// Removes what a posting wrote, so that every round writes into tables of the same size.
void removeSlips(localdb::LocalConnection& c) {
    c.execNative(QStringLiteral("DELETE FROM Laboratory.tbLabMaster WHERE RefNum LIKE 'CB%'"));
    c.execNative(QStringLiteral("DELETE FROM Laboratory.tbLabBarcode WHERE ChargeSlip LIKE 'CB%'"));
    c.execNative(QStringLiteral("DELETE FROM Billing.tbBillDailyBill WHERE RefNum LIKE 'CB%'"));
    c.execNative(QStringLiteral("DELETE FROM Station.tbNurseLogbook WHERE ReferenceNum LIKE 'CB%'"));
    c.execNative(QStringLiteral("DELETE FROM Build_File.tbBuild_LogUserUpdate WHERE Remarks LIKE 'CHARGED IPD CB%'"));
    c.clearCommandLog();
}

// One posting; a function of its own, as writeBareSlip below.
[[gnu::noinline]] lab::posting::PostingResult postSlip(lab::posting::ChargePosting& posting, const lab::posting::SlipHeader& h,
                                                        const QVector<lab::posting::SlipRow>& rows, const QString& slip) {
    return posting.SaveRequests(h, rows, [&] { return slip; });
}

void BM_PostTwentyRowSlip(benchmark::State& state) {
    auto conn = openDemo();
    lab::posting::SlipHeader h;
    h.hospitalNumber = QStringLiteral("0010001");
    h.idNumber = QStringLiteral("2612015");
    h.room = QStringLiteral("MED101");
    h.doctorCode = QStringLiteral("D201");
    QVector<lab::posting::SlipRow> rows;
    for (const QString& code : kExams)
        rows.append(lab::posting::SlipRow{code, QStringLiteral("EXAM ") + code, QStringLiteral("ROUTINE"), QStringLiteral("02"),
                     QStringLiteral("1"), QStringLiteral("350.00"), {}, {}, {}});
    rows.append(lab::posting::SlipRow{});  // the empty entry row
    lab::posting::ChargePosting posting(lab::posting::PostingVariant::inpatient());
    int n = 0;
    for (auto _ : state) {
        const auto r = postSlip(posting, h, rows, QStringLiteral("CB%1L").arg(++n));
        if (!r.posted) state.SkipWithError(r.error.toStdString().c_str());
        state.PauseTiming();
        removeSlips(*conn);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PostTwentyRowSlip)->Unit(benchmark::kMillisecond);

// The same rows written by one bare SQLite transaction, without translation, procedures or checks.
// A function of its own, so that an instruction count (callgrind) can take it beside SaveRequests.
[[gnu::noinline]] void writeBareSlip(localdb::LocalConnection& conn, const QString& slip) {
    conn.execNative(QStringLiteral("BEGIN IMMEDIATE"));
    for (const QString& code : kExams) {
        const QString barcode = QStringLiteral("C") + slip + QStringLiteral("02");
        conn.execNative(QStringLiteral("INSERT INTO Laboratory.tbLabMaster (HospNum, IDNum, ItemID, Amount, UserID, "
                                       "PatientType, RoomID, DoctorID, Stat, RefNum, Quantity, RequestDate, "
                                       "SpecimenID, SectionID) VALUES ('0010001', '2612015', ?1, 350, 'RC01', 'I', "
                                       "'MED101', 'D201', 'N', ?2, 1, '2026-12-07 09:30:00', '02', 'CHEM')"),
                        {code, slip});
        conn.execNative(QStringLiteral("INSERT INTO Laboratory.tbLabBarcode (Barcode, ChargeSlip, SpecimenID, "
                                       "SectionID, DateCreated) SELECT ?1, ?2, '02', 'CHEM', '2026-12-07 09:30:00' "
                                       "WHERE NOT EXISTS (SELECT 1 FROM Laboratory.tbLabBarcode WHERE Barcode = ?1 "
                                       "AND ChargeSlip = ?2)"),
                        {barcode, slip});
        conn.execNative(QStringLiteral("UPDATE Laboratory.tbLabMaster SET Barcode = ?1 WHERE RefNum = ?2 AND "
                                       "ItemID = ?3"),
                        {barcode, slip, code});
        conn.execNative(QStringLiteral("INSERT INTO Billing.tbBillDailyBill (HospNum, IDNum, TransDate, RevenueID, "
                                       "ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientType, DoctorID, "
                                       "BillingFlag) VALUES ('0010001', '2612015', '2026-12-07 09:30:00', 'LB', ?1, "
                                       "1, ?2, 350, 'RC01', 'MED101', 'I', 'D201', 'False')"),
                        {code, slip});
        conn.execNative(QStringLiteral("INSERT INTO Station.tbNurseLogbook (HospNum, IDNum, ItemID, Amount, Quantity, "
                                       "RequestDate, RevenueID, UserID, ReferenceNum, Description, PatientType) "
                                       "VALUES ('0010001', '2612015', ?1, 350, 1, '2026-12-07 09:30:00', 'LB', "
                                       "'RC01', ?2, 'EXAM', 'I')"),
                        {code, slip});
    }
    conn.execNative(QStringLiteral("INSERT INTO Build_File.tbBuild_LogUserUpdate (TransDate, UserId, Department, "
                                   "Remarks) VALUES ('2026-12-07 09:30:00', 'RC01', 'LB', ?1)"),
                    {QStringLiteral("CHARGED IPD ") + slip});
    conn.execNative(QStringLiteral("COMMIT"));
}

void BM_BareTransactionSameRows(benchmark::State& state) {
    auto conn = openDemo();
    int n = 0;
    for (auto _ : state) {
        writeBareSlip(*conn, QStringLiteral("CB%1L").arg(++n));
        state.PauseTiming();
        removeSlips(*conn);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareTransactionSameRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
