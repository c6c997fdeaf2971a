// Small layout helpers of the report dialogs and windows: fonts by family and size, and placing a
// control at a position and size given in twips.
#pragma once

#include "lab/shared/formhelpers.h"

#include <QColor>
#include <QFont>
#include <QPalette>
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

}  // namespace modGlobal
