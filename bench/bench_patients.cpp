// The patient look-ups on a stand-in filled with 1,000 and with 1,000,000 patients: the visit, cash
// and admission look-ups by number and by name, beside the bare baseline of a one-row query on the
// same database. A look-up served by its indexes costs about the same at both sizes.
#include "backends/components/admission_search.h"
#include "backends/localdb/localdb.h"
#include "lab/patients/clsOutpatientSearch.h"
#include "lab/patients/clsPatientSearch.h"
#include "lab/shared/globals.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <map>

namespace {

// Person i: hospital number, visit, walk-in and (every tenth) admission numbers, and a name that is
// unique as "LAST, FIRST" (997 last names, a first name per thousand persons).
QString hospNum(int i) { return QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')); }
// Person i is cut into last and first name so that the pair gives i back. At 1,000,000 patients, i
// = 500000 gives 500000 % 997 = 503 and 500000 / 997 = 501, so "LN503, FN0501". Four digits hold
// the largest quotient, 999999 / 997 = 1003.
QString lastName(int i) { return QStringLiteral("LN%1").arg(i % 997, 3, 10, QLatin1Char('0')); }
QString firstName(int i) { return QStringLiteral("FN%1").arg(i / 997, 4, 10, QLatin1Char('0')); }

// The first call for a size opens and fills a connection. Later calls for that size return the
// same one, so both sizes are built at most once per run.
std::shared_ptr<localdb::LocalConnection> filled(int patients) {
    // Filled once per size and kept to the end of the process.
    static auto* made = new std::map<int, std::shared_ptr<localdb::LocalConnection>>();
    // operator[] inserts an empty pointer for a new size, and the lines below fill it.
    auto& conn = (*made)[patients];
    if (conn) return conn;
    conn = localdb::LocalConnection::open();
    conn->setClock(QDateTime(QDate(2026, 12, 7), QTime(9, 30)));
    const QVariantList n{patients};
    // The recursive CTE numbers persons 0 to patients − 1, with ?1 bound to the size in n.
    const QString persons = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) ");
    // These SQL expressions match lastName and firstName, so the names the benchmarks build in C++
    // are the names stored here.
    const QString last = QStringLiteral("'LN' || printf('%03d', i % 997)");
    const QString first = QStringLiteral("'FN' || printf('%04d', i / 997)");
    conn->execNative(QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                                    "BirthDate, CivilStatus) ") +
                         persons + QStringLiteral("SELECT printf('%08d', i), ") + last + QStringLiteral(", ") + first +
                         QStringLiteral(", 'M', 'M', '1980-01-01 00:00:00', '1' FROM n"),
                     n);
    // Each visit number is the hospital number plus 'B'. Visit dates spread over seven days, and
    // every fourth visit is marked ER.
    conn->execNative(QStringLiteral("INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, ERNum) ") + persons +
                         QStringLiteral("SELECT printf('%08dB', i), printf('%08d', i), "
                                        "'2026-12-0' || (1 + i % 7) || ' 08:00:00', CASE WHEN i % 4 = 0 THEN 'ER' END FROM n"),
                     n);
    // Walk-in numbers are the hospital number with a leading 'W', under the same names as the
    // patients.
    conn->execNative(QStringLiteral("INSERT INTO Patient_Data.tbCashPatient (HospNum, LastName, FirstName, MiddleName) ") +
                         persons + QStringLiteral("SELECT printf('W%08d', i), ") + last + QStringLiteral(", ") + first +
                         QStringLiteral(", 'M' FROM n"),
                     n);
    // Only every tenth person has an admission, numbered hospital number plus "01". Of these,
    // every hundredth person has no discharge date.
    conn->execNative(QStringLiteral("INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, DcrDate, RoomID) ") +
                         persons +
                         QStringLiteral("SELECT printf('%08d01', i), printf('%08d', i), '2026-11-01 08:00:00', "
                                        "CASE WHEN i % 100 = 0 THEN NULL ELSE '2026-11-05 08:00:00' END, 'MED101' "
                                        "FROM n WHERE i % 10 = 0"),
                     n);
    // ANALYZE gathers the statistics the query planner uses to choose its indexes.
    conn->execNative(QStringLiteral("ANALYZE"));
    return conn;
}

// The person in the middle of the hospital, an admitted one.
int someone(int patients) { return (patients / 2) / 10 * 10; }

// Resets the lab globals, then points their main connection at this size's database, so the lab
// classes query it.
void useDatabase(benchmark::State& state) {
    auto conn = filled(int(state.range(0)));
    lab::resetGlobals();
    lab::G().gcnnMain = conn;
}

template <class F>
void run(benchmark::State& state, F lookUp) {
    useDatabase(state);
    // The cast holds because useDatabase has just stored a LocalConnection.
    auto conn = std::static_pointer_cast<localdb::LocalConnection>(lab::G().gcnnMain);
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookUp());
        // The command log is emptied after each look-up, so it does not build up across
        // iterations.
        conn->clearCommandLog();
    }
}

// open reads the global connection each time it is called, so it sees the database that run
// installs.
components::ConnectionSource admissionSource() {
    components::ConnectionSource source;
    source.open = [] { return lab::G().gcnnMain; };
    return source;
}

// A one-row query on the same database, as the floor for the other look-ups.
void BM_Baseline(benchmark::State& state) {
    run(state, [] { return lab::db().query(QStringLiteral("SELECT 1 AS One")).recordCount(); });
}

// At 1,000 patients the person is someone(1000) = 500, with visit number "00000500B".
void BM_VisitByNumber(benchmark::State& state) {
    const QString id = hospNum(someone(int(state.range(0)))) + QLatin1Char('B');
    run(state, [&] {
        lab::clsOutpatientSearch visit;
        return visit.ValidatePatient(id);
    });
}

// At 1,000 patients, person 500 is "LN500, FN0000".
void BM_VisitByName(benchmark::State& state) {
    const int i = someone(int(state.range(0)));
    const QString name = lastName(i) + QStringLiteral(", ") + firstName(i);
    run(state, [&] { return lab::clsOutpatientSearch::spOutpatient(QStringLiteral("0"), QStringLiteral("0"), name)->readAll().recordCount(); });
}

void BM_CashByNumber(benchmark::State& state) {
    const QString id = QLatin1Char('W') + hospNum(someone(int(state.range(0))));
    run(state, [&] {
        lab::clsCashPatientSearch cash;
        return cash.ValidatePatient(id, false);
    });
}

void BM_CashByName(benchmark::State& state) {
    const int i = someone(int(state.range(0)));
    const QString name = lastName(i) + QStringLiteral(", ") + firstName(i);
    run(state, [&] {
        return lab::db().call(QStringLiteral("Lab_SearchCashPatients"), {QStringLiteral("1"), QStringLiteral("0"), name})
            .recordCount();
    });
}

// At 1,000,000 patients the admission number is "0050000001".
void BM_AdmissionByNumber(benchmark::State& state) {
    const QString id = hospNum(someone(int(state.range(0)))) + QStringLiteral("01");
    components::StandInAdmissionSearch search(admissionSource());
    run(state, [&] { return search.ValidateAdmission(id); });
}

void BM_AdmissionByName(benchmark::State& state) {
    const int i = someone(int(state.range(0)));
    components::StandInAdmissionSearch search(admissionSource());
    // The name is rebuilt in every iteration, so its cost counts in the timing.
    run(state, [&] { return search.CurrentAdmissions(lastName(i) + QStringLiteral(", ") + firstName(i)).recordCount(); });
}

}  // namespace

// Each look-up runs once at 1,000 and once at 1,000,000 patients.
BENCHMARK(BM_Baseline)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_VisitByNumber)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_VisitByName)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_CashByNumber)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_CashByName)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_AdmissionByNumber)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_AdmissionByName)->Arg(1000)->Arg(1000000);

int main(int argc, char** argv) {
    // The offscreen platform lets the QApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Drops the global connection while the application object still exists.
    lab::resetGlobals();
    return 0;
}
