// The late-charge and manual request windows over the demo hospital, with the program's own
// stand-ins (Qt exam grid, code and admission searches, report definitions of the source tree) and a
// report engine whose reports keep their prints instead of reaching a printer.
#pragma once

#include "lab/latecharges/frmBackLogEntry.h"
#include "lab/latecharges/frmReceivableEntry.h"
#include "lab/latecharges/frmReceivableSearch.h"
#include "lab/shared/guardedwindows.h"
#include "tests/lab/charging/entry_fixture.h"
#include "tests/support/print_keeping.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace latecharges {

using CountingReport = support::PrintKeepingReport;
using CountingEngine = support::PrintKeepingEngine;

class LateChargesTest : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        engine = std::make_shared<CountingEngine>(lab::G().reportEngine);
        lab::G().reportEngine = engine;
    }
    lab::frmReceivableEntry& late() { return lab::frmReceivableEntry::instance(); }
    lab::frmBackLogEntry& manual() { return lab::frmBackLogEntry::instance(); }
    // The window opened behind its rights prompt, passed by `holder`.
    void grantLate(const QString& holder = QStringLiteral("RC01")) {
        lab::GrantWindow(&late(), {QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("Receivable Entry"), holder, holder});
    }
    // The billed-patient search answers by choosing the admission `id` (or closing without one).
    void searchChooses(const QString& id) {
        platform.dialogs().onModal(QStringLiteral("lab::frmReceivableSearch"), [id](QWidget* w) {
            auto& s = static_cast<lab::frmReceivableSearch&>(*w);
            for (int r = 0; r < s.grdTable->rowCount(); ++r)
                if (s.grdTable->item(r, 2) && s.grdTable->item(r, 2)->text() == id) {
                    s.grdTable->setCurrentCell(r, 1);
                    s.ChooseRow();
                    return;
                }
            ADD_FAILURE() << "no billed admission " << id.toStdString() << " among " << s.grdTable->rowCount()
                          << " rows for " << s.txtSearch->text().toStdString();
            s.cmdClose_Click();
        });
    }
    // Types the admission number and presses Enter (or "...").
    void pickBilled(const QString& id, bool browse = false) {
        searchChooses(id);
        late().txtRequestEntry[0]->setText(id);
        if (browse) late().cmdBrowse_Click();
        else late().txtRequestEntry_Enter(0);
    }
    // Types a code into the entry row of `w`'s grid and presses Enter, as the user does.
    static void addCode(lab::RequestEntryWindow& w, const QString& code) {
        platform::EntryGrid& g = *w.grdInput;
        g.setRow(g.Rows() - 1);
        g.setCol(1);
        g.setCellText(g.Rows() - 1, 1, code);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(g.widget(), &enter);
    }
    // The manual window's header for in-patient 2612015 and doctor 8201, as the user fills it: the
    // charge-slip number `slip` and O.R. number `orNumber`, then Enter opens the table.
    void fillManualHeader(const QString& slip, const QString& orNumber) {
        manual().optPatientType[2]->setChecked(true);
        manual().txtLName->setText(QStringLiteral("2612015"));
        manual().txtLName_Enter();
        manual().txtDoctorID->setText(QStringLiteral("8201"));
        manual().txtDoctorID_Enter();
        manual().txtCSNum->setText(slip);
        manual().txtORNum->setText(orNumber);
        manual().txtORNum_Enter();
    }
    // Types into a cell and presses Enter there.
    static void enterCell(lab::RequestEntryWindow& w, int r, int c, const QString& text) {
        platform::EntryGrid& g = *w.grdInput;
        g.setRow(r);
        g.setCol(c);
        g.setCellText(r, c, text);
        int key = 13;
        w.examGrid().CellKeyPress(key);
    }
    template <class W>
    void run(W& window, const QString& className, std::function<void()> drive) {
        platform.dialogs().onModal(className, [drive](QWidget*) { drive(); });
        platform::showModal(&window);
    }
    void runLate(std::function<void()> drive) { run(late(), QStringLiteral("lab::frmReceivableEntry"), std::move(drive)); }
    void runManual(std::function<void()> drive) { run(manual(), QStringLiteral("lab::frmBackLogEntry"), std::move(drive)); }
    // The tables a save writes, counted.
    QVector<int> savedTables() {
        QVector<int> n;
        for (const char* t : {"Laboratory.tbLabMaster", "Billing.tbBillDailyBill", "Billing.tbBillOPDailyOut",
                              "Station.tbNurseLogbook", "Build_File.tbBuild_LogUserUpdate", "Laboratory.tbLabLogBook"})
            n << support::rowCount(conn, QString::fromLatin1(t));
        return n;
    }

    std::shared_ptr<CountingEngine> engine;
};

}  // namespace latecharges
