// The cash assessment window over the demo hospital, with the program's own stand-ins (Qt exam
// grid, code and admission searches, report definitions of the source tree) and a report engine
// whose reports keep their prints instead of reaching a printer.
#pragma once

#include "lab/cash/frmAssessmentEntry.h"
#include "tests/lab/charging/entry_fixture.h"
#include "tests/support/print_keeping.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace cashtest {

class AssessmentTest : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        engine = std::make_shared<support::PrintKeepingEngine>(lab::G().reportEngine);
        lab::G().reportEngine = engine;
        lab::G().gstrTitle = QStringLiteral("SAN ISIDRO MEDICAL CENTER, INC.");
        lab::G().gstrTinNo = QStringLiteral("000-123-456-000");
        lab::G().gstrAllowWalkInEntry = QStringLiteral("True");
        lab::G().gblnAllowWalkIn = true;
    }

    lab::frmAssessmentEntry& w() { return lab::frmAssessmentEntry::instance(); }

    static void key(QWidget* target, int k, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    // The patient look-up of the chosen type with the typed text.
    void patient(int type, const QString& text) {
        w().optPatientType[type]->click();
        w().txtLName->setText(text);
        key(w().txtLName, Qt::Key_Return, "\r");
    }
    void doctor(const QString& code, const QString& name = {}) {
        w().txtDoctorID->setText(code);
        key(w().txtDoctorID, Qt::Key_Return, "\r");
        if (code != "0") return;
        w().txtDoctorName->setText(name);
        key(w().txtDoctorName, Qt::Key_Return, "\r");
    }
    // A code typed into the entry row and Enter.
    void addCode(const QString& code) {
        platform::EntryGrid& g = *w().grdInput;
        g.setRow(g.Rows() - 1);
        g.setCol(1);
        g.setCellText(g.Rows() - 1, 1, code);
        int k = 13;
        w().grdInput_KeyPress(k);
    }
    // Enter in a cell of a row after typing its text.
    void enterCell(int row, int col, const QString& text) {
        platform::EntryGrid& g = *w().grdInput;
        g.setRow(row);
        g.setCol(col);
        g.setCellText(row, col, text);
        int k = 13;
        w().grdInput_KeyPress(k);
    }
    QString cell(int row, int col) { return w().grdInput->Get_CellText(row, col); }
    // The window shown modally, driven by `drive` while it is open.
    void run(std::function<void()> drive) {
        platform.dialogs().onModal(QStringLiteral("lab::frmAssessmentEntry"), [drive](QWidget*) { drive(); });
        platform::showModal(&w());
    }
    int counter() { return conn->queryNative("SELECT AssessmentNum FROM Billing.tbAssessmentNum").value(0).toInt(); }
    // The window opened (its load step) without showing it: for the saves and pricing steps.
    void open() { w().Form_Load(); }

    std::shared_ptr<support::PrintKeepingEngine> engine;
};

}  // namespace cashtest
