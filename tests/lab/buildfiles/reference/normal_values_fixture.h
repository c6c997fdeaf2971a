// The stand-in rows the normal value windows show, and typing into their grid-entry editor as a
// user does: keys into the cell, Enter to close it.
#pragma once

#include "platform/gridentry.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"

#include <QCoreApplication>

namespace normalvaluestest {

// Types `text` into the cell and presses Enter, as a user would; the window's own steps after Enter
// run before this returns.
inline void typeCell(platform::GridEntry* grid, int row, int col, const QString& text) {
    grid->setCurrentRow(row);
    grid->setCurrentCol(col);
    auto target = [grid] {
        QWidget* editor = grid->widget()->findChild<QWidget*>(QStringLiteral("gridEditor"));
        return editor ? editor : grid->widget();
    };
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, int(ch.toUpper().unicode()), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target(), &press);
    }
    cataloguetest::pressKey(target(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

class NormalValuesTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        support::insertRows(
            conn, "Laboratory.tbLab_BuildAgeNValues",
            {"AgeCode", "ExamID", "Age", "MinValue", "MaxValue", "RangeValue", "Unit", "ConvMinValue", "ConvMaxValue",
             "ConvRangeValue", "ConvFactor", "ConvUnit", "Operator", "Status", "SortOrder"},
            {{1, "2001", "CHILD", "60", "100", "60 - 100", "mg/dL", "3.3", "5.6", "3.3 - 5.6", "0.0555", "mmol/L", "*", "1", 1},
             {2, "2001", "ADULT", "70", "110", "70 - 110", "mg/dL", "3.9", "6.1", "3.9 - 6.1", "0.0555", "mmol/L", "*", "0", 2},
             {7, "2002", "ADULT", "0.6", "1.3", "0.6 - 1.3", "mg/dL", "53", "115", "53 - 115", "88.4", "umol/L", "*", "1", 1}});
    }
    int stored(const QString& where, const QVariantList& params = {}) {
        return support::rowCount(conn, "Laboratory.tbLab_BuildAgeNValues", where, params);
    }
    int allRows() { return stored(QString()); }
};

}  // namespace normalvaluestest
