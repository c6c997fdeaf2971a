// What a page has room for: the figures and captions of a report's rows that its page would cut
// short with "..." (an amount, a total, a date, a total's caption the reader cannot read whole). A
// long name cut short stays recognisable and is not counted; a figure cut short reads wrong.
#pragma once

#include "backends/reporting/ReportDefinition.h"
#include "platform/reporting.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>

#include <algorithm>

namespace reporting_test {

inline QFont pageFont(bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(9);
    f.setBold(bold);
    return f;
}

// The figures (cells of formatted or right-aligned columns, totals) and the totals' captions of the
// report's own rows that the page would cut short, and the cells of the columns named in `whole`
// (texts a reader must read whole, such as a coverage class). Columns are placed as the pages place them.
inline QStringList cutOnThePage(const QString& reportsFolder, const QString& file,
                                const QVector<platform::RenderedRow>& rows, const QStringList& whole = {}) {
    static const QRegularExpression extension(QStringLiteral("\\.rpt$"), QRegularExpression::CaseInsensitiveOption);
    QFile json(reportsFolder + u'/' + QString(file).replace(extension, QStringLiteral(".json")));
    if (!json.open(QIODevice::ReadOnly)) return {QStringLiteral("no definition")};
    const auto def = reporting::parseDefinition(json.readAll(), file, file);
    const double available = (def->landscape ? def->paper.height() : def->paper.width()) - 72;
    double total = 0;
    for (const auto& c : def->columns) total += c.width;
    const double scale = total > available ? available / total : 1.0;
    QVector<double> x, w;
    for (const auto& c : def->columns) {
        x << (x.isEmpty() ? 0 : x.last() + w.last());
        w << c.width * scale;
    }
    using Kind = platform::RenderedRow::Kind;
    const QFontMetricsF detail(pageFont(false)), bold(pageFont(true));
    QStringList cut;
    for (const auto& r : rows) {
        const bool totals = r.kind == Kind::GroupFooter || r.kind == Kind::GrandTotal;
        if (r.kind != Kind::Detail && !totals) continue;
        const QFontMetricsF& fm = totals ? bold : detail;
        double captionEnd = available;
        for (int c = 0; c < r.cells.size() && c < w.size(); ++c) {
            if (r.cells[c].isEmpty()) continue;
            captionEnd = std::min(captionEnd, x[c]);
            const auto& column = def->columns[c];
            if (column.wrap && r.kind == Kind::Detail) continue;  // runs on over the lines it needs
            const bool figure = totals || !column.format.isEmpty() || (column.align & Qt::AlignRight) ||
                                whole.contains(column.field, Qt::CaseInsensitive);
            if (figure && fm.horizontalAdvance(r.cells[c]) > w[c] - 4)
                cut << QStringLiteral("%1 (column %2 needs %3 pt)")
                           .arg(r.cells[c])
                           .arg(c)
                           .arg(fm.horizontalAdvance(r.cells[c]) + 4, 0, 'f', 0);
        }
        const double indent = r.kind == Kind::GroupFooter ? 10.0 * r.level : 0;
        if (totals && fm.horizontalAdvance(r.text) > captionEnd - 4 - indent)
            cut << QStringLiteral("%1 (caption needs %2 pt more)")
                       .arg(r.text)
                       .arg(fm.horizontalAdvance(r.text) - captionEnd + 4 + indent, 0, 'f', 0);
    }
    return cut;
}

}  // namespace reporting_test
