// An exam table, three check boxes and a total label in memory: the host of the mark-up engine as
// the entry windows present it, with the click handling of the boxes (a change re-runs the pass).
#pragma once

#include "lab/pricing/MarkUpEngine.h"

#include <QString>

#include <array>
#include <ostream>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pricingtest {

class MemoryTable : public lab::MarkUpTable {
public:
    MemoryTable() { cells.push_back({}); }  // the header row
    int Rows() const override { return int(cells.size()); }
    QString TextMatrix(int row, int col) const override { return cells.at(row).at(col); }
    void setTextMatrix(int row, int col, const QString& text) override {
        cells.at(row).at(col) = text;
        ++writes;
    }
    bool RowSurcharged(int row) const override { return row < int(surcharged.size()) && surcharged[row]; }

    // Adds an exam row: code, type, qty, item price, price. Returns its row number.
    int add(const QString& code, const QString& type, const QString& qty, const QString& itemPrice,
            const QString& price, bool rowSurcharged = false) {
        std::array<QString, 13> r;
        r[lab::markupcol::Code] = code;
        r[lab::markupcol::Type] = type;
        r[lab::markupcol::Qty] = qty;
        r[lab::markupcol::ItemPrice] = itemPrice;
        r[lab::markupcol::Price] = price;
        cells.push_back(r);
        surcharged.resize(cells.size());
        surcharged.back() = rowSurcharged;
        return int(cells.size()) - 1;
    }
    QString amount(int row) const { return TextMatrix(row, lab::markupcol::Amount); }

    std::vector<std::array<QString, 13>> cells;
    std::vector<bool> surcharged;
    int writes = 0;
};

class MemoryHost : public lab::MarkUpHost {
public:
    lab::MarkUpTable& markUpTable() override { return *current; }
    bool boxTicked(lab::MarkUpBox box) const override { return ticked[int(box)]; }
    void setBoxTicked(lab::MarkUpBox box, bool on) override {
        if (ticked[int(box)] == on) return;
        ticked[int(box)] = on;
        ++clicks;
        if (engine) engine->InitMarkUps();  // the click handler of each box ends with a pass
    }
    void setBoxEnabled(lab::MarkUpBox box, bool on) override { enabled[int(box)] = on; }
    void setBatchTotal(const QString& caption) override { total = caption; }
    QString requestNumber() const override { return request; }

    // Ticks a box without running the click handler (a set-up step of a test).
    void preset(lab::MarkUpBox box, bool on) { ticked[int(box)] = on; }

    MemoryTable grid;
    lab::MarkUpTable* current = &grid;
    std::array<bool, 3> ticked{false, false, false};
    std::array<bool, 3> enabled{true, true, true};
    QString total = QStringLiteral("0.00");
    QString request;
    lab::MarkUpEngine* engine = nullptr;
    int clicks = 0;
};

}  // namespace pricingtest
