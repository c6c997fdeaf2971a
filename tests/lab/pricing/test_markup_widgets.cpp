// The mark-up engine plugged into real controls, as the entry, communication and cash windows plug
// it in: entry grids under the header convention, the three boxes whose state change runs the
// window's handling, and the total label.
#include "lab/pricing/MarkUpWidgets.h"
#include "lab/shared/globals.h"
#include "tests/support/scripted_connection.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>

#include <memory>

using lab::EntryGridMarkUpTable;
using lab::MarkUpEngine;
using lab::MarkUpVariant;
using lab::MarkUpWidgets;
namespace col = lab::markupcol;

namespace {

QTableWidget* entryGrid(QWidget* parent) {
    auto* grid = new QTableWidget(0, 13, parent);
    grid->setHorizontalHeaderLabels({"", "Code", "Exam Description", "Type", "Sp.ID", "Specimen", "Qty", "Item Price",
                                     "Price", "Amount", "", "Reader Name", "Fee"});
    return grid;
}

// Appends an exam row (grid row = table row + 1) and answers its grid row.
int addRow(QTableWidget* grid, const QString& code, const QString& type, const QString& qty, const QString& itemPrice,
           const QString& price) {
    const int r = grid->rowCount();
    grid->insertRow(r);
    grid->setItem(r, col::Code, new QTableWidgetItem(code));
    grid->setItem(r, col::Type, new QTableWidgetItem(type));
    grid->setItem(r, col::Qty, new QTableWidgetItem(qty));
    grid->setItem(r, col::ItemPrice, new QTableWidgetItem(itemPrice));
    grid->setItem(r, col::Price, new QTableWidgetItem(price));
    return r + 1;
}

QString amountOf(QTableWidget* grid, int gridRow) {
    const QTableWidgetItem* item = grid->item(gridRow - 1, col::Amount);
    return item ? item->text() : QString();
}

// A window with the controls the engine uses, two exam tables (the communication window's requested
// and added tables; the other windows use the first only) and its box handling.
class MarkUpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        lab::resetGlobals();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        conn = std::make_shared<support::ScriptedConnection>();
        lab::G().gcnnMain = conn;
        grdInput = entryGrid(&window);
        grdNewInput = entryGrid(&window);
        chkStat = new QCheckBox("Stat", &window);
        chkERPatient = new QCheckBox("ER Patient", &window);
        chkHoliday = new QCheckBox("Holiday/Sundays", &window);
        lblBatchTotal = new QLabel("0.00", &window);
        requested = std::make_unique<EntryGridMarkUpTable>(grdInput);
        added = std::make_unique<EntryGridMarkUpTable>(grdNewInput);
        current = requested.get();
    }
    void TearDown() override {
        lab::resetGlobals();
        QLocale::setDefault(QLocale::c());
    }

    // The host and engine of the variant, with each box's state change running a pass.
    MarkUpEngine& plugIn(MarkUpVariant variant) {
        host = std::make_unique<MarkUpWidgets>(
            MarkUpWidgets::Controls{chkStat, chkERPatient, chkHoliday, lblBatchTotal},
            [this]() -> lab::MarkUpTable& { return *current; }, [] { return QStringLiteral("R100"); });
        engine = std::make_unique<MarkUpEngine>(*host, variant);
        for (QCheckBox* box : {chkStat, chkERPatient, chkHoliday})
            QObject::connect(box, &QCheckBox::toggled, &window, [this] { engine->InitMarkUps(); });
        lab::MarkUpOptions o;
        o.StatRate = platform::Money::fromWhole(50);
        o.StatOperator = "+";
        engine->setOptions(o);
        return *engine;
    }

    support::PlatformScope platform;
    std::shared_ptr<support::ScriptedConnection> conn;
    QWidget window;
    QTableWidget* grdInput = nullptr;
    QTableWidget* grdNewInput = nullptr;
    QCheckBox* chkStat = nullptr;
    QCheckBox* chkERPatient = nullptr;
    QCheckBox* chkHoliday = nullptr;
    QLabel* lblBatchTotal = nullptr;
    std::unique_ptr<EntryGridMarkUpTable> requested, added;
    lab::MarkUpTable* current = nullptr;
    std::unique_ptr<MarkUpWidgets> host;
    std::unique_ptr<MarkUpEngine> engine;
};

TEST_F(MarkUpWindow, EntryGridRowsAmountsAndTotal) {
    MarkUpEngine& e = plugIn(MarkUpVariant::standard());
    EXPECT_EQ(requested->Rows(), 1);
    EXPECT_EQ(requested->TextMatrix(0, col::Amount), "Amount");
    const int cbc = addRow(grdInput, "1001", "STAT", "2", "100.00", "100.00");
    const int fbs = addRow(grdInput, "2001", "ROUTINE", "1", "1000.00", "1000.00");
    addRow(grdInput, "", "", "", "", "");  // the empty row at the end of the grid
    e.InitMarkUps();
    EXPECT_EQ(amountOf(grdInput, cbc), "300.00");
    EXPECT_EQ(amountOf(grdInput, fbs), "1000.00");
    EXPECT_EQ(amountOf(grdInput, 3), "");
    EXPECT_EQ(lblBatchTotal->text(), "P 1,300.00");
}

TEST_F(MarkUpWindow, SurchargeFlagStaysWithItsRow) {
    MarkUpEngine& e = plugIn(MarkUpVariant::standard());
    addRow(grdInput, "1001", "STAT", "1", "100.00", "100.00");
    const int surcharged = addRow(grdInput, "2001", "STAT", "1", "100.00", "120.00");
    requested->setRowSurcharged(surcharged, true);
    e.InitMarkUps();
    EXPECT_EQ(amountOf(grdInput, 1), "150.00");
    EXPECT_EQ(amountOf(grdInput, surcharged), "120.00");

    // The first row is removed and a new one put before the surcharged exam: the flag moves with it.
    grdInput->removeRow(0);
    grdInput->insertRow(0);
    grdInput->setItem(0, col::Code, new QTableWidgetItem("3001"));
    grdInput->setItem(0, col::Type, new QTableWidgetItem("STAT"));
    grdInput->setItem(0, col::Qty, new QTableWidgetItem("1"));
    grdInput->setItem(0, col::Price, new QTableWidgetItem("80.00"));
    e.InitMarkUps();
    EXPECT_FALSE(requested->RowSurcharged(1));
    EXPECT_TRUE(requested->RowSurcharged(2));
    EXPECT_EQ(amountOf(grdInput, 1), "130.00");
    EXPECT_EQ(amountOf(grdInput, 2), "120.00");
}

TEST_F(MarkUpWindow, BoxesFollowTheOptionsAndTheChecks) {
    MarkUpEngine& e = plugIn(MarkUpVariant::standard());
    conn->answer("Laboratory..Lab_MarkUpOptions_KQZLH",
                 support::oneRow({"HolidayRate", "HolidayOperator", "StatRate", "StatOperator", "ERRate", "EROperator",
                                      "MarkUpLimitRate", "MarkUpLimitOperator", "BeyondRegHrsRate", "BeyondRegHrsOperator",
                                      "BRHStartTime", "BRHEndTime", "ExStat", "ExBeyond", "ExER", "ExHoliday"},
                                     {"0", "", "50", "+", "25", "+", "0", "", "0", "", "", "", "0", "0", "0", "0"}));
    e.GetMarkUps();
    EXPECT_FALSE(chkHoliday->isEnabled());
    EXPECT_TRUE(chkStat->isEnabled());
    EXPECT_TRUE(chkERPatient->isEnabled());

    const int row = addRow(grdInput, "1001", "ROUTINE", "1", "100.00", "100.00");
    conn->answer("Select * from Station..tbNurseCommunicationFile where requestnum = ?",
                 support::oneRow({"Stat"}, {"Y"}));
    e.ValidateStat();  // ticks Stat, whose handling runs a pass
    EXPECT_EQ(conn->sent().back().params, QVariantList{QStringLiteral("R100")});
    EXPECT_TRUE(chkStat->isChecked());
    EXPECT_EQ(amountOf(grdInput, row), "150.00");
    EXPECT_EQ(lblBatchTotal->text(), "P 150.00");
}

TEST_F(MarkUpWindow, CommunicationTablesAfterAddExam) {
    plugIn(MarkUpVariant::communication());
    const int req = addRow(grdInput, "1001", "STAT", "1", "100.00", "100.00");
    const int add = addRow(grdNewInput, "2001", "ROUTINE", "1", "200.00", "200.00");

    current = added.get();  // "Add Exam"
    chkStat->setChecked(true);
    EXPECT_EQ(amountOf(grdNewInput, add), "250.00");
    EXPECT_EQ(amountOf(grdInput, req), "");
    EXPECT_EQ(lblBatchTotal->text(), "P 250.00");

    engine->InitMarkUps(*requested);  // a Type edit in the requested table
    EXPECT_EQ(amountOf(grdInput, req), "150.00");
    EXPECT_EQ(lblBatchTotal->text(), "P 150.00");
}

}  // namespace
