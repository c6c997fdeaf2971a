// The mark-up engine pricing a full 50-row exam grid: every coded row rebuilt from price and
// quantity with the STAT, ER and holiday mark-ups and the limit, then the batch total.
#include "lab/pricing/MarkUpEngine.h"
#include "lab/shared/globals.h"
#include "tests/lab/pricing/markup_host.h"

#include <benchmark/benchmark.h>

namespace {

// The in-memory host of the engine's tests, with `rows` coded rows: every third one STAT, every
// tenth one surcharged, the ER and holiday boxes ticked.
void fillHost(pricingtest::MemoryHost& host, int rows) {
    for (int r = 1; r <= rows; ++r) {
        const QString price = QString::number(100 + r * 7.25, 'f', 2);
        host.grid.add(QString::number(1000 + r), r % 3 == 0 ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"),
                      QString::number(1 + r % 2), price, price, r % 10 == 0);
    }
    host.preset(lab::MarkUpBox::ERPatient, true);
    host.preset(lab::MarkUpBox::Holiday, true);
}

lab::MarkUpOptions options() {
    auto money = [](const char* t) { return platform::Money::parse(QString::fromLatin1(t)).value_or(platform::Money()); };
    lab::MarkUpOptions o;
    o.StatRate = money("0.5");
    o.StatOperator = QStringLiteral("*");
    o.ERRate = money("0.2");
    o.EROperator = QStringLiteral("*");
    o.HolidayRate = money("0.3");
    o.HolidayOperator = QStringLiteral("*");
    o.MarkUpLimitRate = money("0.5");
    o.MarkUpLimitOperator = QStringLiteral("*");
    o.ExER = QStringLiteral("1");
    return o;
}

void priceGrid(benchmark::State& state, lab::MarkUpVariant variant) {
    lab::resetGlobals();
    pricingtest::MemoryHost host;
    fillHost(host, int(state.range(0)));
    lab::MarkUpEngine engine(host, variant);
    engine.setOptions(options());
    for (auto _ : state) {
        engine.InitMarkUps();
        benchmark::DoNotOptimize(host.total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PriceGridStandard(benchmark::State& state) { priceGrid(state, lab::MarkUpVariant::standard()); }
void BM_PriceGridCommunication(benchmark::State& state) { priceGrid(state, lab::MarkUpVariant::communication()); }

}  // namespace

BENCHMARK(BM_PriceGridStandard)->Arg(50);
BENCHMARK(BM_PriceGridCommunication)->Arg(50);
BENCHMARK_MAIN();
