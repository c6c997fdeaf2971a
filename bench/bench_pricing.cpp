// The mark-up engine pricing a full 50-row exam grid: every coded row rebuilt from price and
// quantity with the STAT, ER and holiday mark-ups and the limit, then the batch total.
#include "lab/pricing/MarkUpEngine.h"
#include "lab/shared/globals.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

class GridTable : public lab::MarkUpTable {
public:
    explicit GridTable(int rows) : cells(rows + 1) {
        for (int r = 1; r <= rows; ++r) {
            auto& c = cells[r];
            c[lab::markupcol::Code] = QString::number(1000 + r);
            c[lab::markupcol::Type] = r % 3 == 0 ? QStringLiteral("STAT") : QStringLiteral("ROUTINE");
            c[lab::markupcol::Qty] = QString::number(1 + r % 2);
            const QString price = QString::number(100 + r * 7.25, 'f', 2);
            c[lab::markupcol::ItemPrice] = price;
            c[lab::markupcol::Price] = price;
        }
    }
    int Rows() const override { return int(cells.size()); }
    QString TextMatrix(int row, int col) const override { return cells[row][col]; }
    void setTextMatrix(int row, int col, const QString& text) override { cells[row][col] = text; }
    bool RowSurcharged(int row) const override { return row % 10 == 0; }
    std::vector<std::array<QString, 13>> cells;
};

class Host : public lab::MarkUpHost {
public:
    explicit Host(int rows) : grid(rows) {}
    lab::MarkUpTable& markUpTable() override { return grid; }
    bool boxTicked(lab::MarkUpBox box) const override { return box != lab::MarkUpBox::Stat; }
    void setBoxTicked(lab::MarkUpBox, bool) override {}
    void setBoxEnabled(lab::MarkUpBox, bool) override {}
    void setBatchTotal(const QString& caption) override { total = caption; }
    GridTable grid;
    QString total;
};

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
    return o;
}

void priceGrid(benchmark::State& state, lab::MarkUpVariant variant) {
    lab::resetGlobals();
    lab::G().gstrExER = QStringLiteral("1");
    Host host(int(state.range(0)));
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
