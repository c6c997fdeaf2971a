// Small layout helpers of the report dialogs and windows: fonts by family and size, placing a
// control at a position and size given in twips, and a list bound to rows.
#pragma once

#include "lab/shared/formhelpers.h"
#include "platform/database.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QTableWidget>
#include <QWidget>

namespace modGlobal {

inline QFont ReportFont(const QString& family, double points, bool bold) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

inline void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

inline void FillBackground(QWidget* w, const QColor& colour) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

// Binds a list to rows: one column per field, headed by the field's name, one text cell per value
// (null as empty text).
inline void FillGridFromRecordset(QTableWidget* grid, const platform::Recordset& rows) {
    grid->clear();
    grid->setColumnCount(rows.fieldCount());
    grid->setHorizontalHeaderLabels(rows.fieldNames());
    grid->setRowCount(rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r)
        for (int c = 0; c < rows.fieldCount(); ++c) {
            const QVariant v = rows.row(r).value(c);
            grid->setItem(r, c, new QTableWidgetItem(v.isNull() ? QString() : v.toString()));
        }
}

}  // namespace modGlobal
