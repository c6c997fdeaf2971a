#include "backends/reporting/DefinitionReport.h"

#include "backends/reporting/ExportFile.h"
#include "backends/reporting/ReportBands.h"
#include "backends/reporting/ThreadsLetGo.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <cups/cups.h>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QPrinterInfo>
#include <QThread>
#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <iterator>

namespace reporting {

using platform::Money;
using platform::ReportError;
using Kind = platform::RenderedRow::Kind;

// ---------------------------------------------------------------------------------------------
// Bands

double bandHeight(const Band& band) {
    switch (band.kind) {
    case Kind::HeaderLine:
        switch (band.style) {
        case HeaderLineDef::Style::Large: return 20;
        case HeaderLineDef::Style::Bold: return 15;
        case HeaderLineDef::Style::Normal: return 13;
        }
        return 13;
    case Kind::ColumnHeadings: return 18;
    case Kind::GroupHeader: return 17;
    case Kind::Detail: return kDetailLineHeight;
    case Kind::GroupFooter: return 17;
    case Kind::GrandTotal: return 20;
    case Kind::SubreportTitle: return 22;
    case Kind::PageFooter: return kPageFooterHeight;
    case Kind::Chart: return 300;
    }
    return 12;
}

namespace {

// Sizes are pixels of the page's point space, so the drawing scales with the painter's transform
// alone, whatever the resolution of the device.
QFont reportFont(int pixels, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The font of the detail rows: the rows are measured in it as they are laid out and drawn in it.
const QFont& detailFont() {
    static const QFont font = reportFont(9, false);
    return font;
}

// Where column `c`'s text stands in a band at `y` of height `h`, the page's left margin at `left`.
QRectF cellRect(const RunSection& s, int c, double left, double y, double h) {
    return QRectF(left + s.colX[c] + 2, y, s.colW[c] - 4, h);
}

// A wrapped column's text in lines of the cell's width, in the detail font: broken between words,
// and anywhere within a word longer than a line (a path, a file name), top-aligned, its first line
// where a one-line cell's text stands. The same layout gives a detail row its height as the page is
// laid out and draws the cell, so that what was measured is what is drawn. Text layout alone (no
// widget, no pixmap): pages are laid out and drawn on the threads that print and export too.
class WrappedCell {
public:
    WrappedCell(const QString& text, double width, Qt::Alignment align) {
        QString lines = text;
        lines.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
        lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
        m_layout.setText(lines);
        m_layout.setFont(detailFont());
        QTextOption option(align & Qt::AlignHorizontal_Mask);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.setCacheEnabled(true);
        m_layout.beginLayout();
        // The first line stands where a one-line cell's text stands (centred in a detail line, as
        // drawText centres it); each further line makes the row a line taller.
        double y = 0, further = 0;
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(std::max(width, 1.0));
            if (line.lineNumber() == 0)
                y = std::max(0.0, (kDetailLineHeight - (line.ascent() + line.descent())) / 2);
            else
                further += line.height();
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        m_layout.endLayout();
        m_height = kDetailLineHeight + further;
    }

    // The height of a detail row that holds the cell: at least one line's.
    double rowHeight() const { return m_height; }
    void draw(QPainter& p, const QPointF& topLeft) const { m_layout.draw(&p, topLeft); }

    // The lines that start within [from, to) of the row (a part of a row split over pages), the
    // row's point `from` at `topLeft`.
    void draw(QPainter& p, const QPointF& topLeft, double from, double to) const {
        const QPointF origin = topLeft - QPointF(0, from);
        for (int i = 0; i < m_layout.lineCount(); ++i) {
            const QTextLine line = m_layout.lineAt(i);
            if (line.y() >= from && line.y() < to) line.draw(&p, origin);
        }
    }
    // The text of those lines, its line breaks as they came.
    QString text(double from, double to) const {
        int start = -1, end = -1;
        for (int i = 0; i < m_layout.lineCount(); ++i) {
            const QTextLine line = m_layout.lineAt(i);
            if (line.y() < from || line.y() >= to) continue;
            if (start < 0) start = line.textStart();
            end = line.textStart() + line.textLength();
        }
        if (start < 0) return {};
        QString part = m_layout.text().mid(start, end - start);
        part.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return part;
    }

    struct Line {
        double top, bottom;
    };
    // Where each of its lines stands within the row.
    void addLines(std::vector<Line>& out) const {
        for (int i = 0; i < m_layout.lineCount(); ++i) {
            const QTextLine line = m_layout.lineAt(i);
            out.push_back({line.y(), line.y() + line.height()});
        }
    }

private:
    QTextLayout m_layout;
    double m_height = kDetailLineHeight;
};

// Runs `fn(column, cell)` on each wrapped cell of detail row `b` that holds a text, laid out as the
// page draws it.
template <typename Fn>
void forEachWrappedCell(const Band& b, Fn&& fn) {
    const RunSection& s = *b.section;
    for (int c = 0; c < b.cells.size() && c < s.colW.size(); ++c)
        if (s.def->columns[c].wrap && !b.cells[c].isEmpty())
            fn(c, WrappedCell(b.cells[c], cellRect(s, c, 0, 0, 0).width(), s.def->columns[c].align));
}

// Cuts off the top of detail row `row` (a whole row, or what a page before left of it) that takes
// at most `room`: down to the lowest point that no line of its wrapped cells runs across, so that
// each line is drawn whole, on one page. `row` becomes that part and `rest` what follows it. When not
// even a line fits, nothing is cut (false), unless `atTop` (nothing stands on the page's body yet):
// then a line goes on anyway, so that the layout moves on whatever the page.
bool cutRow(Band& row, double room, bool atTop, Band& rest) {
    std::vector<WrappedCell::Line> lines;
    forEachWrappedCell(row, [&](int, const WrappedCell& cell) { cell.addLines(lines); });
    const double from = row.rowFrom, end = row.rowFrom + row.height;
    // A line that runs across `y`, if any.
    const auto across = [&](double y) -> const WrappedCell::Line* {
        for (const WrappedCell::Line& line : lines)
            if (line.top < y && line.bottom > y) return &line;
        return nullptr;
    };
    double cut = from + room;
    while (const WrappedCell::Line* line = across(cut)) cut = line->top;
    const bool fits = std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.top >= from && l.top < cut; });
    if (!fits) {
        if (!atTop) return false;
        cut = end;
        for (const WrappedCell::Line& line : lines)
            if (line.top >= from) cut = std::min(cut, line.bottom);
        while (const WrappedCell::Line* line = across(cut)) cut = line->bottom;
    }
    if (cut <= from || cut >= end) return false;
    rest = row;
    rest.rowPart = true;
    rest.rowFrom = cut;
    rest.height = end - cut;
    row.rowPart = true;
    row.height = cut - from;
    return true;
}

Band makeBand(Kind kind, const RunSection* section, int level = 0) {
    Band b;
    b.kind = kind;
    b.section = section;
    b.level = level;
    return b;
}

// The general form of a value with no pattern, as Format gives it (amounts without trailing
// zeros, a date and time in the general date form the program shows everywhere), except that a
// date alone always prints as the reports print their dates (mm/dd/yyyy, so that one date reads
// alike in a heading and in a column) and a picture prints nothing.
QString generalText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate: return vb::ShortDate(value.toDate());
    case QMetaType::QDateTime: return vb::GeneralDate(value.toDateTime());
    case QMetaType::QByteArray: return {};
    default: return vb::Format(value);
    }
}

}  // namespace

QStringList shownCells(const Band& band) {
    if (!band.rowPart) return band.cells;
    // A part of a row split over pages: the lines of its wrapped cells drawn on its page, and its
    // other cells on its first part only.
    QStringList cells = band.cells;
    if (band.rowFrom > 0)
        for (QString& cell : cells) cell.clear();
    forEachWrappedCell(band, [&](int c, const WrappedCell& cell) {
        cells[c] = cell.text(band.rowFrom, band.rowFrom + band.height);
    });
    return cells;
}

bool RunSection::lookup(const QString& key, QString* out) const {
    if (key == QLatin1String("company")) {
        *out = report->documentText();
        return true;
    }
    if (key == QLatin1String("title")) {
        *out = def->title;
        return true;
    }
    if (key == QLatin1String("db")) {
        *out = report->database();
        return true;
    }
    if (key.startsWith(QLatin1String("param:"))) {
        const int index = def->parameterIndex(key.mid(6));
        if (index < 0) return false;
        const std::optional<QVariant> value = report->fieldValue(index);
        *out = value ? formatCell(*value, {}) : QString();
        return true;
    }
    return false;
}

bool RunSection::callPassesAnyOf(const QString& text) const {
    static const QRegularExpression re(QStringLiteral("\\{param:([^}]*)\\}"));
    bool namesOne = false;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        namesOne = true;
        if (report->callPasses(def->parameterIndex(it.next().captured(1)))) return true;
    }
    return !namesOne;
}

QString RunSection::formatCell(const QVariant& value, const QString& pattern) const {
    if (!value.isValid() || value.isNull()) return {};
    if (pattern.isEmpty()) return generalText(value);
    return vb::Format(value, pattern);
}

std::vector<Band> RunSection::headerBands() const {
    std::vector<Band> out;
    QVector<HeaderLineDef> lines = def->header;
    if (lines.isEmpty()) {
        lines << HeaderLineDef{QStringLiteral("{company}"), HeaderLineDef::Style::Large}
              << HeaderLineDef{QStringLiteral("{title}"), HeaderLineDef::Style::Bold};
    }
    for (const HeaderLineDef& line : lines) {
        if (!callPassesAnyOf(line.text)) continue;
        Band b = makeBand(Kind::HeaderLine, this);
        b.style = line.style;
        b.text = expandTemplate(line.text, [this](const QString& k, QString* o) { return lookup(k, o); });
        b.height = bandHeight(b);
        out.push_back(std::move(b));
    }
    return out;
}

bool RunSection::subreportsFirst() const {
    return std::any_of(children.begin(), children.end(), [](const auto& c) { return c->def->subreportAtStart; });
}

Band RunSection::columnHeadings() const {
    Band b = makeBand(Kind::ColumnHeadings, this);
    for (const ColumnDef& c : def->columns) {
        b.cells << c.heading;
        b.values << c.heading;
    }
    b.height = bandHeight(b);
    return b;
}

SectionWriter::SectionWriter(const RunSection& section, bool nested) : m_s(section), m_nested(nested) {
    m_groupTotals.resize(section.def->groups.size());
    resetTotals(m_grand, {});
}

void SectionWriter::resetTotals(Totals& t, const QVector<QVariant>& firstRow) const {
    t.count = 0;
    t.firstRow = firstRow;
    t.sums = QVector<Money>(m_s.def->totals.size());
}

QString SectionWriter::groupValueText(int level, const QVector<QVariant>& row) const {
    const GroupDef& g = m_s.def->groups[level];
    return m_s.formatCell(row.value(m_s.groupField[level]), g.format);
}

QString SectionWriter::expandCaption(const QString& text, int level, const QVector<QVariant>& row, bool withValue,
                                     const Totals* totals) const {
    const bool haveRow = !row.isEmpty();
    return expandTemplate(text, [&](const QString& k, QString* o) {
        if (k == QLatin1String("value") && withValue && haveRow) {
            *o = groupValueText(level, row);
            return true;
        }
        if (k == QLatin1String("count") && totals) {
            *o = QString::number(totals->count);
            return true;
        }
        if (k.startsWith(QLatin1String("field:")) && haveRow) {
            // "{field:TransDate|General Date}": a field in a pattern of its own, as a column's.
            const int bar = int(k.indexOf(QLatin1Char('|')));
            const QString name = bar < 0 ? k.mid(6) : k.mid(6, bar - 6);
            const int f = m_s.data ? m_s.data->fieldIndex(name) : -1;
            if (f < 0) return false;
            *o = m_s.formatCell(row.value(f), bar < 0 ? QString() : k.mid(bar + 1));
            return true;
        }
        return m_s.lookup(k, o);
    });
}

void SectionWriter::pushFooter(int level, const Totals& totals, Kind kind, const QString& caption) {
    Band b = makeBand(kind, &m_s, level);
    const int cols = int(m_s.def->columns.size());
    b.cells = QStringList(cols, QString());
    b.values = QVector<QVariant>(cols);
    for (int i = 0; i < m_s.def->totals.size(); ++i) {
        const TotalDef& t = m_s.def->totals[i];
        if (t.function == TotalDef::Function::Count) {
            b.cells[t.column] = vb::Format(QVariant(totals.count), t.format);
            b.values[t.column] = totals.count;
        } else {
            const QString pattern = t.format.isEmpty() ? m_s.def->columns[t.column].format : t.format;
            b.cells[t.column] = vb::Format(totals.sums[i], pattern);
            b.values[t.column] = totals.sums[i].toDouble();
        }
    }
    b.text = expandCaption(caption, level, totals.firstRow, kind == Kind::GroupFooter, &totals);
    b.height = bandHeight(b);
    m_pending.push_back(std::move(b));
}

void SectionWriter::pushRow(const QVector<QVariant>& values) {
    const Definition& def = *m_s.def;
    const int groups = int(def.groups.size());
    const bool first = m_rows == 0;
    ++m_rows;
    if (first) m_grand.firstRow = values;

    // The outermost group whose value changes here: its footer and those inside it close, and
    // their headers open again.
    int changed = groups;
    if (first) {
        changed = 0;
    } else {
        const QVector<QVariant>& previous = m_previous;
        for (int level = 0; level < groups; ++level) {
            if (values.value(m_s.groupField[level]) != previous.value(m_s.groupField[level])) {
                changed = level;
                break;
            }
        }
        for (int level = groups - 1; level >= changed; --level)
            if (!def.groups[level].footer.isEmpty())
                pushFooter(level, m_groupTotals[level], Kind::GroupFooter, def.groups[level].footer);
    }
    for (int level = changed; level < groups; ++level) {
        resetTotals(m_groupTotals[level], values);
        if (def.groups[level].header.isEmpty()) continue;
        Band b = makeBand(Kind::GroupHeader, &m_s, level);
        b.text = expandCaption(def.groups[level].header, level, values, true, nullptr);
        b.height = bandHeight(b);
        m_pending.push_back(std::move(b));
    }

    Band d = makeBand(Kind::Detail, &m_s, groups);
    d.cells.reserve(def.columns.size());
    d.values.reserve(def.columns.size());
    for (int c = 0; c < def.columns.size(); ++c) {
        const QVariant v = values.value(m_s.columnField[c]);
        d.cells << m_s.formatCell(v, def.columns[c].format);
        d.values << v;
    }
    // The row is as tall as its tallest wrapped cell needs.
    d.height = bandHeight(d);
    for (int c = 0; c < def.columns.size() && c < m_s.colW.size(); ++c)
        if (def.columns[c].wrap && !d.cells[c].isEmpty())
            d.height = std::max(d.height, WrappedCell(d.cells[c], cellRect(m_s, c, 0, 0, 0).width(), def.columns[c].align).rowHeight());
    m_pending.push_back(std::move(d));

    auto add = [&](Totals& t) {
        ++t.count;
        for (int i = 0; i < def.totals.size(); ++i)
            if (def.totals[i].function == TotalDef::Function::Sum)
                t.sums[i] += Money::fromVariant(values.value(m_s.columnField[def.totals[i].column]));
    };
    for (Totals& t : m_groupTotals) add(t);
    add(m_grand);
    addToChart(values);
    m_previous = values;
}

void SectionWriter::addToChart(const QVector<QVariant>& values) {
    const ChartDef& def = m_s.def->chart;
    if (def.isEmpty()) return;
    if (!m_chart) {
        m_chart = std::make_shared<ChartData>();
        m_chart->values.resize(def.series.size());
    }
    const QString category = m_s.formatCell(values.value(m_s.chartCategoryField), def.categoryFormat);
    auto it = m_chartIndex.constFind(category);
    int index = 0;
    if (it != m_chartIndex.constEnd()) {
        index = it.value();
    } else if (m_chart->categories.size() < kChartCategories) {
        index = int(m_chart->categories.size());
        m_chartIndex.insert(category, index);
        m_chart->categories << category;
        for (QVector<double>& series : m_chart->values) series << 0.0;
    } else {
        m_chart->truncated = true;
        return;
    }
    for (int i = 0; i < def.series.size(); ++i)
        m_chart->values[i][index] += Money::fromVariant(values.value(m_s.chartSeriesField[i])).toDouble();
}

void SectionWriter::pushChart() {
    const ChartDef& def = m_s.def->chart;
    if (def.isEmpty()) return;
    auto chart = m_chart ? m_chart : std::make_shared<ChartData>();
    if (!m_chart) chart->values.resize(def.series.size());
    chart->type = def.type;
    chart->valueFormat = def.valueFormat.isEmpty() ? QStringLiteral("#,##0") : def.valueFormat;
    chart->title = expandTemplate(def.title, [this](const QString& k, QString* o) { return m_s.lookup(k, o); });
    chart->series.clear();
    for (const ChartDef::Series& series : def.series) chart->series << series.label;
    Band b = makeBand(Kind::Chart, &m_s);
    b.text = chart->title;
    b.cells = chart->series + chart->categories;
    // The chart stays whole on one page below the page header.
    const double page = m_s.report->pageSize().height() - 2 * kMargin - kPageFooterHeight - 160;
    b.height = std::min(def.height, page);
    b.chart = std::move(chart);
    m_pending.push_back(std::move(b));
}

void SectionWriter::startPhase() {
    const Definition& def = *m_s.def;
    switch (m_phase) {
    case 0:
        if (m_nested) {
            Band t = makeBand(Kind::SubreportTitle, &m_s);
            t.text = def.title;
            t.height = bandHeight(t);
            if (!t.text.isEmpty()) m_pending.push_back(std::move(t));
            if (!def.columns.isEmpty()) m_pending.push_back(m_s.columnHeadings());
        }
        break;
    case 2:
        // The report's own headings open its rows when sub-reports printed before them (the page
        // header then showed theirs). Rows are produced one at a time in next().
        if (!m_nested && !def.columns.isEmpty() && m_s.subreportsFirst()) m_pending.push_back(m_s.columnHeadings());
        break;
    case 3:
        if (m_rows > 0) {
            for (int level = int(def.groups.size()) - 1; level >= 0; --level)
                if (!def.groups[level].footer.isEmpty())
                    pushFooter(level, m_groupTotals[level], Kind::GroupFooter, def.groups[level].footer);
        }
        if (!def.grandTotal.isEmpty()) pushFooter(0, m_grand, Kind::GrandTotal, def.grandTotal);
        pushChart();
        break;
    default: break;
    }
}

bool SectionWriter::next(Band& out) {
    for (;;) {
        if (!m_pending.empty()) {
            out = std::move(m_pending.front());
            m_pending.pop_front();
            return true;
        }
        if (m_active) {
            if (m_active->next(out)) return true;
            m_active.reset();
        }
        // Sub-reports printed at the start (phase 1) or at the end (phase 4).
        if (m_phase == 1 || m_phase == 4) {
            const bool atStart = m_phase == 1;
            while (m_child < m_s.children.size()) {
                const RunSection& child = *m_s.children[m_child++];
                if (child.def->subreportAtStart == atStart) {
                    m_active = std::make_unique<SectionWriter>(child, true);
                    break;
                }
            }
            if (m_active) continue;
            m_child = 0;
        }
        // The rows are read one at a time, as the pages need them.
        if (m_phase == 2 && m_s.data && m_s.data->next()) {
            if (m_s.data->fieldCount() == 0)
                throw ReportError(QStringLiteral("The data of the report %1 has no fields.").arg(m_s.report->fileName()));
            pushRow(m_s.data->row());
            continue;
        }
        if (m_phase >= 5) return false;
        ++m_phase;
        startPhase();
    }
}

// ---------------------------------------------------------------------------------------------
// Pages

namespace {
std::atomic<int> pagesAlive{0};
std::atomic<int> pagesPeak{0};

void countPage() {
    const int now = ++pagesAlive;
    int peak = pagesPeak.load();
    while (now > peak && !pagesPeak.compare_exchange_weak(peak, now)) {
    }
}
}  // namespace

Page::Page() { countPage(); }
Page::Page(const Page& other) : number(other.number), bands(other.bands), sections(other.sections) { countPage(); }
Page::Page(Page&& other) noexcept
    : number(other.number), bands(std::move(other.bands)), sections(std::move(other.sections)) {
    countPage();
}

namespace {

void closeCursors(RunSection& section) {
    section.data.reset();
    for (auto& child : section.children) closeCursors(*child);
}

}  // namespace

Layout::~Layout() {
    // Cursors first (the writer reads through them): on the thread and while the connection that
    // opened them is there.
    writer.reset();
    if (root) closeCursors(*root);
}
Page::~Page() { --pagesAlive; }
int Page::alive() { return pagesAlive.load(); }
int Page::peak() { return pagesPeak.load(); }
void Page::resetPeak() { pagesPeak = pagesAlive.load(); }

bool Layout::layoutPage(Page& page, QVector<platform::GroupMark>& marks) {
    if (complete) return false;
    page.sections = root;
    Band band;
    bool have = false;
    if (lookahead) {
        band = std::move(*lookahead);
        lookahead.reset();
        have = true;
    } else {
        have = writer->next(band);
    }

    page.bands.clear();
    const int number = laidOut + 1;
    page.number = number;
    double y = kMargin;
    for (Band& h : root->headerBands()) {
        page.bands.push_back({h, y});
        y += h.height;
    }
    const double headerBottom = y;
    // Column headings of the section the page continues: the report's own, or those of the
    // sub-report in progress (a sub-report prints its own at its start).
    if (have && band.kind != Kind::SubreportTitle && band.kind != Kind::ColumnHeadings && band.kind != Kind::Chart &&
        band.section &&
        !band.section->def->columns.isEmpty()) {
        Band headings = band.section->columnHeadings();
        page.bands.push_back({headings, y});
        y += headings.height;
    } else if (!have && !root->def->columns.isEmpty()) {
        Band headings = root->columnHeadings();
        page.bands.push_back({headings, y});
        y += headings.height;
    }

    const double bottom = pageSize.height() - kMargin - kPageFooterHeight;
    int body = 0;
    while (have) {
        // A heading is not left alone at the foot of a page: it needs a line below it.
        const bool keepWithNext = band.kind == Kind::GroupHeader || band.kind == Kind::SubreportTitle ||
                                  band.kind == Kind::ColumnHeadings;
        const double need = band.height + (keepWithNext ? bandHeight(Band{}) + 18 : 0);
        if (y + need > bottom) {
            // A row taller than any page's body runs on from where it stands over the pages that
            // follow, as much of it on each as the page has room for; a row that fits on a page
            // starts on the next one.
            if (band.kind == Kind::Detail && band.section) {
                const double headings =
                    band.section->def->columns.isEmpty() ? 0 : bandHeight(makeBand(Kind::ColumnHeadings, nullptr));
                Band rest;
                if (band.height > bottom - headerBottom - headings && cutRow(band, bottom - y, body == 0, rest)) {
                    page.bands.push_back({std::move(band), y});
                    lookahead = std::move(rest);
                    break;
                }
            }
            if (body > 0) {
                lookahead = std::move(band);
                break;
            }
        }
        if (band.kind == Kind::GroupHeader) marks.push_back({band.level, band.text, number});
        const double h = band.height;
        page.bands.push_back({std::move(band), y});
        y += h;
        ++body;
        have = writer->next(band);
    }
    if (!have) complete = true;

    Band footer = makeBand(Kind::PageFooter, root.get());
    footer.text = QStringLiteral("Page %1").arg(number);
    footer.height = bandHeight(footer);
    page.bands.push_back({footer, pageSize.height() - kMargin - kPageFooterHeight});
    laidOut = number;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The report

DefinitionReport::DefinitionReport(std::shared_ptr<const Definition> definition,
                                   std::shared_ptr<platform::Connection> connection, QString fileName,
                                   DefinitionReport* parent, QStringList procedures)
    : m_def(std::move(definition)), m_connection(std::move(connection)), m_fileName(std::move(fileName)),
      m_parent(parent), m_procedures(std::move(procedures)) {
    m_parameters.resize(m_def->parameters.size());
    m_options.insert(platform::ReportOptions::ParameterPrompting, true);
    m_options.insert(platform::ReportOptions::ProgressDialog, true);
    for (const auto& sub : m_def->subreports)
        m_subreports.push_back(std::make_unique<DefinitionReport>(sub, m_connection, sub->name, this, m_procedures));
}

DefinitionReport::~DefinitionReport() = default;

void DefinitionReport::invalidate() {
    const std::lock_guard<std::recursive_mutex> layout(m_layoutLock);
    m_frontier.reset();
    m_revisit.reset();
    {
        const std::lock_guard<std::mutex> lock(m_stateLock);
        m_pages.clear();
        m_known = 0;
        m_complete = false;
        m_marks.clear();
        m_layoutFailure = nullptr;
        m_layoutCancelled = false;
    }
    if (m_parent) m_parent->invalidate();
}

void DefinitionReport::setProgressHandler(platform::ReportProgress handler) { m_progress = std::move(handler); }

// A work apart (runApart). Its thread opens the work's connection first, and only then is handed the
// work, unless its user stopped it meanwhile: a log-on cannot be interrupted, so the user does not
// wait for it. The thread let go then drops the connection as soon as it opens and runs none of the
// work; until it is handed the work it uses nothing but what it shares here (never the report, the
// caller's work or its event loop, which may be gone by then). Once handed the work, the work is
// waited for (a stop interrupts the command it runs), but not the closing of its connection after
// it, which waits for any other opening of the same database: the thread is let go with it. The
// progress the work tells goes to the window's thread, which tells the handler (one call queued at a
// time; the last values win).
struct DefinitionReport::Apart {
    enum class State { Opening, Working, LetGo };
    std::mutex lock;                                   // its own: a thread let go outlives the report
    std::condition_variable endedChanged;
    State state = State::Opening;                      // under `lock`
    bool ended = false;  // under `lock`: the work has ended (or its opening failed); its closing is left
    std::shared_ptr<platform::Connection> connection;  // under `lock`: the work's, once opened
    std::exception_ptr failure;                        // what the work (or the opening) raised
    const void* thread = nullptr;  // under the report's m_readingLock, while the work runs
    bool laidOut = false;  // the work laid out pages (on its connection): their runs go with it
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    std::atomic<bool> told{false};  // a call to tell the progress is queued
    QEventLoop* relay = nullptr;    // on the window's thread, while the work runs (set and cleared under `lock`)
    std::function<void()> tellProgress;  // runs there

    void progress(int d, int t) {
        done = d;
        total = t;
        if (!told.exchange(true) && relay)
            QMetaObject::invokeMethod(relay, [this] {
                told = false;
                if (tellProgress) tellProgress();
            }, Qt::QueuedConnection);
    }
};

// Told when it starts (0) and, however it ends, when it has ended (-1), so that whoever shows the
// progress knows when to stop showing it. The handler is the one set when the work started. Work
// running apart tells runApart instead, which tells the handler on the window's thread (and told it
// that the work started before it began reading).
class DefinitionReport::Work {
public:
    Work(const DefinitionReport& report, int total, QString cancelled)
        : m_apart(report.apartHere()), m_total(total), m_cancelled(std::move(cancelled)) {
        if (m_apart) {
            m_apart->progress(0, m_total);
            return;
        }
        if (report.m_progress && report.option(platform::ReportOptions::ProgressDialog)) m_handler = report.m_progress;
        if (m_handler) m_handler(0, m_total);
    }
    ~Work() {
        if (m_handler) m_handler(-1, 0);
    }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

    // Raises ReportCancelled when the handler says stop (or the work apart was stopped).
    void tell(int done) {
        if (m_apart) {
            m_apart->progress(done, m_total);
            if (m_apart->stop) throw platform::ReportCancelled(m_cancelled);
            return;
        }
        if (m_handler && !m_handler(done, m_total)) throw platform::ReportCancelled(m_cancelled);
    }

private:
    std::shared_ptr<Apart> m_apart;
    platform::ReportProgress m_handler;
    int m_total;
    QString m_cancelled;
};

void DefinitionReport::setDocumentText(const QString& text) {
    m_documentText = text;
    invalidate();
}

QString DefinitionReport::documentText() const {
    if (m_documentText) return *m_documentText;
    return m_parent ? m_parent->documentText() : QString();
}

void DefinitionReport::setDatabase(const QString& name) {
    // The name goes into command text as an identifier, so only the hospital's own names pass.
    if (!platform::reportDatabaseNames().contains(name, Qt::CaseInsensitive))
        throw ReportError(QStringLiteral("\"%1\" is not a database a report can be pointed at.").arg(name));
    m_database = name;
    invalidate();
}

QString DefinitionReport::database() const { return effectiveDatabase(); }

QString DefinitionReport::effectiveDatabase() const {
    if (!m_database.isEmpty()) return m_database;
    if (m_parent) return m_parent->effectiveDatabase();
    return m_def->database.isEmpty() ? QStringLiteral("Laboratory") : m_def->database;
}

void DefinitionReport::setParameter(int index, const QVariant& value) {
    if (index < 0 || index >= m_parameters.size())
        throw ReportError(QStringLiteral("The report %1 has no parameter field %2 (it has %3).")
                              .arg(m_fileName)
                              .arg(index)
                              .arg(m_parameters.size()));
    m_parameters[index] = value;
    invalidate();
}

const QStringList* DefinitionReport::shortCallLayout() const {
    if (m_def->shortCalls.isEmpty()) return nullptr;
    int set = 0;
    while (set < m_parameters.size() && m_parameters[set]) ++set;
    for (int i = set; i < m_parameters.size(); ++i)
        if (m_parameters[i]) return nullptr;
    const auto layout = m_def->shortCalls.constFind(set);
    return layout == m_def->shortCalls.cend() ? nullptr : &*layout;
}

bool DefinitionReport::callPasses(int index) const {
    if (index < 0 || index >= m_parameters.size()) return false;
    const QStringList* layout = shortCallLayout();
    if (!layout) return true;
    for (const QString& field : *layout)
        if (field.compare(m_def->parameters[index], Qt::CaseInsensitive) == 0) return true;
    return false;
}

std::optional<QVariant> DefinitionReport::fieldValue(int index) const {
    if (index < 0 || index >= m_parameters.size()) return std::nullopt;
    if (const QStringList* layout = shortCallLayout()) {
        for (int p = 0; p < layout->size(); ++p)
            if (layout->at(p).compare(m_def->parameters[index], Qt::CaseInsensitive) == 0) return m_parameters[p];
        return std::nullopt;
    }
    return m_parameters[index];
}

QVariant DefinitionReport::parameter(int index) const {
    if (index < 0 || index >= m_parameters.size() || !m_parameters[index]) return {};
    return *m_parameters[index];
}

platform::Report& DefinitionReport::openSubreport(const QString& name) {
    for (auto& sub : m_subreports)
        if (sub->m_def->name.compare(name, Qt::CaseInsensitive) == 0) return *sub;
    throw ReportError(QStringLiteral("The report %1 has no sub-report named \"%2\".").arg(m_fileName, name));
}

QStringList DefinitionReport::subreportNames() const {
    QStringList names;
    for (const auto& sub : m_subreports) names << sub->m_def->name;
    return names;
}

void DefinitionReport::setOption(const QString& name, bool on) {
    for (auto it = m_options.begin(); it != m_options.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            it.value() = on;
            return;
        }
    }
    throw ReportError(QStringLiteral("The report has no option named \"%1\".").arg(name));
}

bool DefinitionReport::option(const QString& name) const {
    for (auto it = m_options.begin(); it != m_options.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    throw ReportError(QStringLiteral("The report has no option named \"%1\".").arg(name));
}

std::unique_ptr<RunSection> DefinitionReport::run(platform::Connection* connection) const {
    auto s = std::make_unique<RunSection>();
    s->def = m_def.get();
    s->report = this;
    const Definition& def = *m_def;
    if (!def.data.isEmpty()) {
        QString text = def.data.text;
        text.replace(QLatin1String("{db}"), effectiveDatabase(), Qt::CaseInsensitive);
        QVariantList params;
        for (const DataArg& arg : def.data.args) {
            switch (arg.kind) {
            case DataArg::Kind::Parameter: {
                const std::optional<QVariant> value = fieldValue(arg.index);
                if (!value)
                    throw ReportError(QStringLiteral("The parameter field \"%1\" of the report %2 has no value.")
                                          .arg(def.parameters[arg.index], m_fileName));
                params << *value;
                break;
            }
            case DataArg::Kind::DocumentText: params << documentText(); break;
            case DataArg::Kind::Literal: params << arg.value; break;
            }
        }
        if (!connection) throw ReportError(QStringLiteral("The report %1 has no database connection.").arg(m_fileName));
        // A statement's rows stream in as the pages are laid out; a procedure's come whole.
        if (def.data.isProcedure && !isReportProcedure(def.data.text, m_procedures))
            throw ReportError(notReportProcedureMessage(m_fileName, def.data.text));
        if (def.data.isProcedure)
            s->data = std::make_unique<platform::RecordsetCursor>(connection->callForReport(text, params));
        else
            s->data = connection->openReadOnlyCursor(text, params);
    }
    auto field = [&](const QString& name) {
        const int index = s->data ? s->data->fieldIndex(name) : -1;
        if (index < 0 && s->data && s->data->fieldCount() > 0)
            throw ReportError(QStringLiteral("The data of the report %1 has no field \"%2\".").arg(m_fileName, name));
        return index;
    };
    for (const ColumnDef& c : def.columns) s->columnField << field(c.field);
    for (const GroupDef& g : def.groups) s->groupField << field(g.field);
    if (!def.chart.isEmpty()) {
        s->chartCategoryField = field(def.chart.category);
        for (const ChartDef::Series& series : def.chart.series) s->chartSeriesField << field(series.field);
    }

    // Columns side by side from the left margin, narrowed together when wider than the page.
    const double available = pageSize().width() - 2 * kMargin;
    double total = 0;
    for (const ColumnDef& c : def.columns) total += c.width;
    const double scale = total > available ? available / total : 1.0;
    double x = 0;
    for (const ColumnDef& c : def.columns) {
        s->colX << x;
        s->colW << c.width * scale;
        x += c.width * scale;
    }
    for (const auto& sub : m_subreports) s->children.push_back(sub->run(connection));
    return s;
}

std::unique_ptr<Layout> DefinitionReport::startLayout(platform::Connection* connection) const {
    auto layout = std::make_unique<Layout>();
    layout->pageSize = pageSize();
    layout->root = run(connection);
    layout->connection = connection;
    layout->writer = std::make_unique<SectionWriter>(*layout->root, false);
    return layout;
}

QSizeF DefinitionReport::pageSize() const {
    const DefinitionReport* top = this;
    while (top->m_parent) top = top->m_parent;
    const QSizeF paper = top->m_def->paper;
    return top->m_def->landscape ? QSizeF(paper.height(), paper.width()) : paper;
}

// A layout that fails part-way stops there: its rows and totals stopped in the middle of a row, so
// going on from there would print a page without that row and totals that miss or repeat it. The
// pages laid out before it are whole and stay; asking for a page beyond them fails the same way until
// a parameter or setting of the report changes. A failure of a reading that its user stopped is said
// as such, whatever the connection made of it.
template <typename Fn>
auto DefinitionReport::guarded(Fn&& work) {
    try {
        return work();
    } catch (...) {
        std::exception_ptr failure = std::current_exception();
        m_frontier.reset();
        m_revisit.reset();
        // A step whose viewer left while it opened its connection has ended the reading: the report
        // reads on when asked, as after any reading that ended.
        if (std::exchange(m_readingEndedByStep, false)) std::rethrow_exception(failure);
        const std::shared_ptr<Apart> apart = apartHere();
        const bool cancelled = apart ? apart->stop.load() : m_stopRequested.exchange(false);
        if (cancelled) {
            // The reading connection was interrupted for good: a later reading opens another. It is
            // not closed here, under the locks a viewer that leaves takes, in a step that viewer waits
            // for: its closing waits for any opening of the same database (a print's, an export's).
            if (!apart) {
                const std::lock_guard<std::mutex> lock(m_readingLock);
                if (m_reading) m_readingSpent = true;
            }
            failure = std::make_exception_ptr(
                platform::ReportCancelled(QStringLiteral("Reading the report %1 was cancelled.").arg(m_fileName)));
        }
        {
            const std::lock_guard<std::mutex> lock(m_stateLock);
            m_layoutCancelled = cancelled;
            m_layoutFailure = failure;
        }
        std::rethrow_exception(failure);
    }
}

std::shared_ptr<DefinitionReport::Apart> DefinitionReport::apartHere() const {
    const std::lock_guard<std::mutex> lock(m_readingLock);
    if (m_workApart && m_workApart->thread == QThread::currentThread()) return m_workApart;
    return nullptr;
}

platform::Connection* DefinitionReport::apartConnection(Apart& apart) {
    // Opened before the work was handed over, and kept until its end.
    const std::lock_guard<std::mutex> lock(apart.lock);
    return apart.connection.get();
}

platform::Connection* DefinitionReport::outputConnection() {
    if (const std::shared_ptr<Apart> apart = apartHere()) return apartConnection(*apart);
    return m_connection.get();
}

platform::Connection* DefinitionReport::layoutConnection() {
    platform::Connection* on = m_connection.get();
    if (const std::shared_ptr<Apart> apart = apartHere()) {
        // Pages read ahead by a work apart (the first page of a print-out): their runs go with it.
        apart->laidOut = true;
        on = apartConnection(*apart);
    } else if (m_apart && QThread::currentThread() == m_readingThread) {
        std::shared_ptr<platform::Connection> reading;
        std::shared_ptr<platform::Connection> spent;
        bool change = false;
        {
            const std::lock_guard<std::mutex> lock(m_readingLock);
            change = m_connection && (!m_reading || m_readingSpent);
            if (change) {
                // Stopped before its connection changes: none is opened for it, and the one a stop
                // spent stays until the reading ends.
                if (m_stopRequested)
                    throw platform::ReportCancelled(QStringLiteral("Reading the report %1 was cancelled.").arg(m_fileName));
                m_readingOpens = true;
                spent = std::move(m_reading);
                m_readingSpent = false;
            } else {
                reading = m_reading;
            }
        }
        if (change) {
            // The connection a stop spent is closed, and the next one opened, outside the lock: both
            // may take a while (a log-on; a closing waits for any other opening of the same
            // database), and nothing interrupts them. A stop meanwhile, from the window's thread,
            // does not wait for them, and is passed on here; a viewer that leaves lets this thread go.
            // The runs read on the connection that goes: they go first.
            if (spent) {
                m_frontier.reset();
                m_revisit.reset();
                spent.reset();
            }
            std::exception_ptr failure;
            try {
                reading = std::shared_ptr<platform::Connection>(m_connection->openAnother());
            } catch (...) {
                failure = std::current_exception();
            }
            bool left = false;
            {
                const std::lock_guard<std::mutex> lock(m_readingLock);
                m_readingOpens = false;
                left = std::exchange(m_readingLeft, false);
                if (!left) m_reading = reading;
            }
            if (left) {
                // Its viewer left meanwhile (letReadingGo): the connection goes unused, and this step
                // ends the reading in its viewer's place, before anything else lays out the pages.
                reading.reset();
                endReading();
                m_readingEndedByStep = true;
                throw platform::ReportCancelled(QStringLiteral("Reading the report %1 was cancelled.").arg(m_fileName));
            }
            if (failure) std::rethrow_exception(failure);
        }
        {
            // A stop asked for in this step before its reading began (or while its connection
            // opened) stops it too.
            const std::lock_guard<std::mutex> lock(m_readingLock);
            if (m_stopRequested && reading) reading->interrupt();
        }
        on = reading.get();
    }
    // A connection is used on one thread at a time, by the thread it belongs to.
    if (m_frontier && m_frontier->connection != on) m_frontier.reset();
    if (m_revisit && m_revisit->connection != on) m_revisit.reset();
    return on;
}

void DefinitionReport::beginReadingApart() {
    if (!canReadApart()) return;
    const std::lock_guard<std::recursive_mutex> layout(m_layoutLock);
    if (!m_apart) {
        // The runs so far read on the program's connection, which this thread may not use.
        m_frontier.reset();
        m_revisit.reset();
        m_apart = true;
        m_readingThread = QThread::currentThread();
    }
    // A step begins. A stop asked for since the last step ended came too late for it: it stops
    // nothing now. It interrupted the reading connection for good, though: the runs that read on it
    // go, and this step reads on another. The connection itself is closed as the step changes it
    // (layoutConnection), where a viewer that leaves does not wait for its closing.
    if (m_stopRequested.exchange(false)) {
        m_frontier.reset();
        m_revisit.reset();
        const std::lock_guard<std::mutex> lock(m_readingLock);
        if (m_reading) m_readingSpent = true;
    }
}

std::shared_ptr<platform::Connection> DefinitionReport::endReadingApart() {
    const std::lock_guard<std::recursive_mutex> layout(m_layoutLock);
    return m_apart ? endReading() : nullptr;
}

std::shared_ptr<platform::Connection> DefinitionReport::endReading() {
    // The runs read on the reading connection: they go now, on the thread that used it; the
    // connection itself goes with its caller, on that thread too.
    m_frontier.reset();
    m_revisit.reset();
    m_apart = false;
    m_readingThread = nullptr;
    forgetStoppedLayout();
    std::shared_ptr<platform::Connection> reading;
    {
        const std::lock_guard<std::mutex> lock(m_readingLock);
        reading = std::move(m_reading);
        m_readingSpent = false;
    }
    m_stopRequested = false;
    return reading;
}

// A reading that its user stopped, or that stopped because its viewer went, is no failure of the
// report: it reads on when asked.
void DefinitionReport::forgetStoppedLayout() {
    const std::lock_guard<std::mutex> lock(m_stateLock);
    if (m_layoutCancelled) {
        m_layoutFailure = nullptr;
        m_layoutCancelled = false;
    }
}

void DefinitionReport::stopReading() {
    const std::lock_guard<std::mutex> lock(m_readingLock);
    m_stopRequested = true;
    if (m_reading) m_reading->interrupt();
}

bool DefinitionReport::letReadingGo() {
    const std::lock_guard<std::mutex> lock(m_readingLock);
    if (!m_readingOpens) return false;
    m_readingLeft = true;
    return true;
}

void DefinitionReport::runApart(const std::function<void()>& work) {
    // Here: a report that cannot be read apart, or a call that is itself away from the window.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!canReadApart() || !app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    auto apart = std::make_shared<Apart>();
    {
        const std::lock_guard<std::mutex> lock(m_readingLock);
        if (m_workApart) throw ReportError(QStringLiteral("The report %1 is still being printed or exported.").arg(m_fileName));
        m_workApart = apart;
    }
    const QString cancelled =
        QStringLiteral("The report %1 was cancelled: nothing was printed or written.").arg(m_fileName);
    // The handler as the work starts, told on this thread.
    const platform::ReportProgress handler =
        m_progress && option(platform::ReportOptions::ProgressDialog) ? m_progress : platform::ReportProgress();
    int shown = 0;
    QEventLoop loop;
    apart->relay = &loop;
    apart->tellProgress = [&] {
        const int done = apart->done;
        if (!handler || done <= shown) return;
        shown = done;
        if (!handler(done, apart->total)) stopApart();
    };
    // The work on its thread, once its connection is open: this runs only while runApart waits.
    const auto doWork = [this, &work, apart] {
        {
            const std::lock_guard<std::mutex> lock(m_readingLock);
            apart->thread = QThread::currentThread();
        }
        try {
            work();
        } catch (...) {
            apart->failure = std::current_exception();
        }
        // What the work read on its connection goes on this thread, before the connection.
        if (apart->laidOut) {
            const std::lock_guard<std::recursive_mutex> layout(m_layoutLock);
            m_frontier.reset();
            m_revisit.reset();
            forgetStoppedLayout();
        }
        const std::lock_guard<std::mutex> lock(m_readingLock);
        apart->thread = nullptr;
    };
    std::unique_ptr<QThread> thread(QThread::create([source = m_connection, apart, doWork] {
        std::shared_ptr<platform::Connection> opened;
        std::exception_ptr failure;
        try {
            opened = std::shared_ptr<platform::Connection>(source->openAnother());
        } catch (...) {
            failure = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(apart->lock);
            // Let go while it opened: the connection goes unused (after the lock, here), and nothing
            // of the work runs.
            if (apart->state == Apart::State::LetGo) return;
            apart->state = Apart::State::Working;
            apart->connection = std::move(opened);
            apart->failure = failure;
        }
        if (!failure) doWork();
        std::shared_ptr<platform::Connection> connection;
        {
            const std::lock_guard<std::mutex> lock(apart->lock);
            connection = std::move(apart->connection);
            apart->ended = true;
            // Its caller goes on now; the connection is closed after that, here, where it was opened.
            if (apart->relay) QMetaObject::invokeMethod(apart->relay, &QEventLoop::quit, Qt::QueuedConnection);
        }
        apart->endedChanged.notify_all();
    }));
    thread->setObjectName(QStringLiteral("report work"));
    if (handler && !handler(0, 0)) apart->stop = true;
    if (!apart->stop) {
        thread->start();
        loop.exec();
    }
    bool ended = false;
    {
        const std::lock_guard<std::mutex> lock(apart->lock);
        ended = apart->ended;
    }
    // The loop may also end because the program does: the work stops then, at once.
    if (!ended) stopApart();
    bool leftOpening = false;
    {
        std::unique_lock<std::mutex> lock(apart->lock);
        if (apart->state == Apart::State::Opening) apart->state = Apart::State::LetGo;  // stopped before it began
        leftOpening = apart->state == Apart::State::LetGo;
        // A work handed over is waited for to its end, which a stop makes come at once; when the
        // connection was still opening, its user does not wait for it: the thread ends by itself once
        // it has opened, having touched nothing of this call.
        if (!leftOpening) apart->endedChanged.wait(lock, [&] { return apart->ended; });
        apart->relay = nullptr;
    }
    // Nobody waits for what is left of the thread: the closing of its connection, or its opening.
    QThread* running = thread.release();
    letGo(running, [running] { delete running; });
    if (!leftOpening) apart->tellProgress();
    apart->tellProgress = nullptr;
    {
        const std::lock_guard<std::mutex> lock(m_readingLock);
        m_workApart.reset();
    }
    if (handler) handler(-1, 0);
    if (leftOpening) throw platform::ReportCancelled(cancelled);
    const std::exception_ptr failure = apart->failure;
    if (!failure) return;
    if (apart->stop) {
        // Whatever the interrupted command made of it, the work was cancelled.
        try {
            std::rethrow_exception(failure);
        } catch (const platform::ReportCancelled&) {
            throw;
        } catch (...) {
            throw platform::ReportCancelled(cancelled);
        }
    }
    std::rethrow_exception(failure);
}

void DefinitionReport::stopApart() {
    std::shared_ptr<Apart> apart;
    {
        const std::lock_guard<std::mutex> lock(m_readingLock);
        apart = m_workApart;
    }
    if (!apart) return;
    apart->stop = true;
    const std::lock_guard<std::mutex> lock(apart->lock);
    if (apart->state == Apart::State::Opening) {
        // Its connection is still opening: the work ends for its user now, and its thread is let go.
        apart->state = Apart::State::LetGo;
        if (apart->relay) apart->relay->quit();
        return;
    }
    if (apart->connection) apart->connection->interrupt();
}

bool DefinitionReport::step(Layout& run, Page& page) {
    QVector<platform::GroupMark> marks;
    if (!run.layoutPage(page, marks)) return false;
    const std::lock_guard<std::mutex> lock(m_stateLock);
    if (page.number > m_known) {
        m_known = page.number;
        m_marks += marks;
    }
    if (run.complete) m_complete = true;
    return true;
}

void DefinitionReport::keep(Page&& page) {
    const int number = page.number;
    const std::lock_guard<std::mutex> lock(m_stateLock);
    m_pages.insert_or_assign(number, std::move(page));
    while (int(m_pages.size()) > kPagesHeld) {
        auto farthest = m_pages.begin();
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it)
            if (std::abs(it->first - m_focus) > std::abs(farthest->first - m_focus)) farthest = it;
        m_pages.erase(farthest);
    }
}

bool DefinitionReport::layOutPage(int number) {
    if (number < 1) return false;
    const std::lock_guard<std::recursive_mutex> layout(m_layoutLock);
    {
        const std::lock_guard<std::mutex> lock(m_stateLock);
        m_focus = number;
        if (m_pages.count(number)) return true;
        // Beyond where a failed layout stopped, the failure is given again.
        if (m_layoutFailure && number > m_known) std::rethrow_exception(m_layoutFailure);
        if (m_complete && number > m_known) return false;
    }
    return guarded([&] {
        platform::Connection* on = layoutConnection();
        if (!m_frontier) m_frontier = startLayout(on);
        Layout* run = m_frontier.get();
        if (number <= m_frontier->laidOut) {
            // Dropped earlier: laid out again from the first page by a run of its own.
            if (!m_revisit || m_revisit->laidOut >= number) m_revisit = startLayout(on);
            run = m_revisit.get();
        }
        Page page;
        while (run->laidOut < number && step(*run, page)) keep(std::move(page));
        if (m_revisit && m_revisit->laidOut >= m_frontier->laidOut) m_frontier = std::move(m_revisit);
        const std::lock_guard<std::mutex> lock(m_stateLock);
        return m_pages.count(number) > 0;
    });
}

template <typename Fn>
bool DefinitionReport::withHeldPage(int number, Fn&& fn) {
    const std::lock_guard<std::mutex> lock(m_stateLock);
    const auto it = m_pages.find(number);
    if (it == m_pages.end()) return false;
    fn(it->second);
    return true;
}

template <typename Fn>
void DefinitionReport::withPage(int number, Fn&& fn) {
    // The thread that lays out the pages is the only one that drops them: the page laid out here is
    // still held when it is used.
    const std::lock_guard<std::recursive_mutex> layout(m_layoutLock);
    if (!layOutPage(number) || !withHeldPage(number, std::forward<Fn>(fn)))
        throw ReportError(QStringLiteral("The report %1 has no page %2.").arg(m_fileName).arg(number));
}

int DefinitionReport::pageCount() {
    while (!layoutComplete()) layoutMore(1000);
    return pageCountSoFar();
}

int DefinitionReport::pageCountSoFar() const {
    const std::lock_guard<std::mutex> lock(m_stateLock);
    return m_known;
}

bool DefinitionReport::layoutComplete() const {
    const std::lock_guard<std::mutex> lock(m_stateLock);
    return m_complete;
}

// A page laid out once is known to be there: it is laid out again only when it is drawn.
bool DefinitionReport::hasPage(int page) {
    if (page < 1) return false;
    if (page <= pageCountSoFar()) return true;
    return layOutPage(page);
}

bool DefinitionReport::preparePage(int page) { return layOutPage(page); }

bool DefinitionReport::paintHeldPage(QPainter& painter, int page) {
    return withHeldPage(page, [&](const Page& held) {
        // The pages near the one shown are the ones kept.
        m_focus = page;
        drawPage(painter, held);
    });
}

int DefinitionReport::layoutMore(int pages) {
    const std::lock_guard<std::recursive_mutex> layout(m_layoutLock);
    {
        const std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_layoutFailure) std::rethrow_exception(m_layoutFailure);
    }
    return guarded([&] {
        platform::Connection* on = layoutConnection();
        if (!m_frontier) m_frontier = startLayout(on);
        const int target = pageCountSoFar() + pages;
        Page page;
        while (pageCountSoFar() < target && step(*m_frontier, page)) keep(std::move(page));
        return pageCountSoFar();
    });
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {

void drawCells(QPainter& p, const Band& b, double left, double y, double h) {
    const RunSection& s = *b.section;
    const QFontMetricsF fm(p.font());
    // A detail row grown by a wrapped cell keeps its other cells on its first line.
    const double line = b.kind == Kind::Detail ? kDetailLineHeight : h;
    for (int c = 0; c < b.cells.size() && c < s.colX.size(); ++c) {
        if (b.cells[c].isEmpty()) continue;
        const ColumnDef& column = s.def->columns[c];
        const QRectF r = cellRect(s, c, left, y, line);
        if (b.kind == Kind::Detail && column.wrap) {
            const WrappedCell cell(b.cells[c], r.width(), column.align);
            if (b.rowPart)
                cell.draw(p, r.topLeft(), b.rowFrom, b.rowFrom + h);
            else
                cell.draw(p, r.topLeft());
            continue;
        }
        if (b.rowPart && b.rowFrom > 0) continue;
        p.drawText(r, int(column.align | Qt::AlignVCenter), fm.elidedText(b.cells[c], Qt::ElideRight, r.width()));
    }
}

void drawTotals(QPainter& p, const Band& b, double left, double width, double y, double h, bool grand) {
    const RunSection& s = *b.section;
    // The caption runs from the left up to the first column that holds a total.
    double captionEnd = width;
    for (int c = 0; c < b.cells.size() && c < s.colX.size(); ++c) {
        if (b.cells[c].isEmpty()) continue;
        captionEnd = std::min(captionEnd, s.colX[c]);
        const double x0 = left + s.colX[c] + 2, x1 = left + s.colX[c] + s.colW[c] - 2;
        p.drawLine(QPointF(x0, y + 1), QPointF(x1, y + 1));
        if (grand) p.drawLine(QPointF(x0, y + 3), QPointF(x1, y + 3));
    }
    if (captionEnd <= 0) captionEnd = width;
    const double indent = grand ? 0 : 10.0 * b.level;
    const QRectF r(left + 2 + indent, y, captionEnd - 4 - indent, h);
    const QFontMetricsF fm(p.font());
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(b.text, Qt::ElideRight, r.width()));
    drawCells(p, b, left, y, h);
}

// A step of the value axis of 1, 2 or 5 times a power of ten, so that about five steps reach `top`.
double axisStep(double top) {
    if (top <= 0) return 1;
    const double rough = top / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough) return m * power;
    return 10 * power;
}

// The chart in `r`: its title on top, the legend at the right, the value axis at the left with
// grid lines, the categories along the bottom.
void drawChart(QPainter& p, const ChartData& c, const QRectF& r, const QFont& titleFont, const QFont& font) {
    static const QColor colours[] = {QColor(0x2f, 0x5f, 0x9e), QColor(0xd9, 0x6c, 0x1e), QColor(0x3a, 0x8f, 0x3a),
                                     QColor(0xb0, 0x30, 0x30), QColor(0x7a, 0x4f, 0xa0), QColor(0x8c, 0x6d, 0x31),
                                     QColor(0x2a, 0x9d, 0x9d), QColor(0x80, 0x80, 0x80)};
    constexpr int kColours = int(std::size(colours));
    p.save();
    p.setPen(QPen(Qt::black, 0.5));
    p.setFont(titleFont);
    p.drawText(QRectF(r.left(), r.top(), r.width(), 18), Qt::AlignHCenter | Qt::AlignVCenter, c.title);
    p.setFont(font);
    const QFontMetricsF fm(font);

    // Legend: a swatch and the series' label, one under the other.
    double legendWidth = 0;
    for (const QString& s : c.series) legendWidth = std::max(legendWidth, fm.horizontalAdvance(s));
    legendWidth = std::min(legendWidth + 22, r.width() / 4);
    const double legendLeft = r.right() - legendWidth;
    for (int i = 0; i < c.series.size(); ++i) {
        const double y = r.top() + 28 + 14.0 * i;
        const QColor colour = colours[i % kColours];
        p.fillRect(QRectF(legendLeft + 2, y + 2, 9, 9), colour);
        p.drawRect(QRectF(legendLeft + 2, y + 2, 9, 9));
        p.drawText(QRectF(legendLeft + 15, y, legendWidth - 15, 13), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(c.series[i], Qt::ElideRight, legendWidth - 15));
    }

    // The value axis: from zero (or the lowest value, when below zero) to a round step above the highest.
    double high = 0, low = 0;
    for (const auto& series : c.values)
        for (double v : series) {
            high = std::max(high, v);
            low = std::min(low, v);
        }
    const double step = axisStep(high - low > 0 ? high - low : 1);
    const double bottom = std::floor(low / step) * step;
    const double top = std::max(std::ceil(high / step) * step, bottom + step);
    double labelWidth = 0;
    for (double v = bottom; v <= top + step / 2; v += step)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(vb::Format(QVariant(v), c.valueFormat)));
    const QRectF plot(r.left() + labelWidth + 8, r.top() + 26, legendLeft - 10 - (r.left() + labelWidth + 8),
                      r.height() - 26 - 30 - (c.truncated ? 12 : 0));
    if (plot.width() <= 10 || plot.height() <= 10) {
        p.restore();
        return;
    }
    auto yOf = [&](double v) { return plot.bottom() - (v - bottom) / (top - bottom) * plot.height(); };
    for (double v = bottom; v <= top + step / 2; v += step) {
        const double y = yOf(v);
        p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 0.4));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(QPen(Qt::black, 0.5));
        p.drawText(QRectF(r.left(), y - 6, labelWidth + 4, 12), Qt::AlignRight | Qt::AlignVCenter,
                   vb::Format(QVariant(v), c.valueFormat));
    }

    const int n = int(c.categories.size());
    const double slot = n > 0 ? plot.width() / n : plot.width();
    const int seriesCount = int(c.values.size());
    if (c.type == ChartDef::Type::Bar) {
        const double barWidth = seriesCount > 0 ? slot * 0.8 / seriesCount : 0;
        for (int s = 0; s < seriesCount; ++s)
            for (int i = 0; i < n; ++i) {
                const double v = c.values[s].value(i);
                const double x = plot.left() + slot * i + slot * 0.1 + barWidth * s;
                const QRectF bar(QPointF(x, yOf(std::max(v, 0.0))), QPointF(x + barWidth, yOf(std::min(v, 0.0))));
                p.fillRect(bar, colours[s % kColours]);
                p.setPen(QPen(Qt::black, 0.3));
                p.drawRect(bar);
            }
    } else {
        for (int s = 0; s < seriesCount; ++s) {
            QPolygonF line;
            for (int i = 0; i < n; ++i) line << QPointF(plot.left() + slot * (i + 0.5), yOf(c.values[s].value(i)));
            p.setPen(QPen(colours[s % kColours], 1.5));
            p.drawPolyline(line);
            p.setBrush(colours[s % kColours]);
            for (const QPointF& pt : line) p.drawEllipse(pt, 2.0, 2.0);
            p.setBrush(Qt::NoBrush);
        }
    }

    // The axes, then the category labels: every k-th one, where they would run into each other.
    p.setPen(QPen(Qt::black, 0.6));
    p.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    double widest = 0;
    for (const QString& label : c.categories) widest = std::max(widest, fm.horizontalAdvance(label) + 4);
    const int every = slot > 0 ? std::max(1, int(std::ceil(widest / slot))) : 1;
    for (int i = 0; i < n; i += every) {
        const QRectF cell(plot.left() + slot * i - slot * (every - 1) / 2.0, plot.bottom() + 3, slot * every, 13);
        p.drawText(cell, Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(c.categories[i], Qt::ElideRight, cell.width()));
    }
    if (c.truncated)
        p.drawText(QRectF(plot.left(), r.bottom() - 12, plot.width(), 12), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("The chart shows the first %1 of more categories; the table lists them all.").arg(kChartCategories));
    p.restore();
}

}  // namespace

void DefinitionReport::paintPage(QPainter& p, int page) {
    withPage(page, [&](const Page& held) { drawPage(p, held); });
}

void DefinitionReport::drawPage(QPainter& p, const Page& page) const {
    static const QFont large = reportFont(15, true), bold = reportFont(11, true), normal = reportFont(9, false),
                       heading = reportFont(9, true), detail = detailFont(), sub = reportFont(11, true),
                       small = reportFont(8, false);
    const QSizeF size = pageSize();
    const double left = kMargin, width = size.width() - 2 * kMargin;
    p.save();
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    p.setPen(QPen(Qt::black, 0.5));
    for (const PlacedBand& pb : page.bands) {
        const Band& b = pb.band;
        const double y = pb.y, h = b.height;
        switch (b.kind) {
        case Kind::HeaderLine:
            p.setFont(b.style == HeaderLineDef::Style::Large ? large : b.style == HeaderLineDef::Style::Bold ? bold : normal);
            p.drawText(QRectF(left, y, width, h), Qt::AlignHCenter | Qt::AlignVCenter, b.text);
            break;
        case Kind::ColumnHeadings:
            p.setFont(heading);
            drawCells(p, b, left, y, h - 3);
            p.drawLine(QPointF(left, y + h - 2), QPointF(left + width, y + h - 2));
            break;
        case Kind::GroupHeader:
            p.setFont(heading);
            p.drawText(QRectF(left + 2 + 10.0 * b.level, y, width, h), Qt::AlignLeft | Qt::AlignBottom, b.text);
            break;
        case Kind::Detail:
            p.setFont(detail);
            drawCells(p, b, left, y, h);
            break;
        case Kind::GroupFooter:
        case Kind::GrandTotal:
            p.setFont(heading);
            drawTotals(p, b, left, width, y, h, b.kind == Kind::GrandTotal);
            break;
        case Kind::SubreportTitle:
            p.setFont(sub);
            p.drawText(QRectF(left, y, width, h), Qt::AlignLeft | Qt::AlignBottom, b.text);
            break;
        case Kind::Chart:
            if (b.chart) drawChart(p, *b.chart, QRectF(left, y + 6, width, h - 6), bold, detail);
            break;
        case Kind::PageFooter:
            p.setFont(small);
            p.drawText(QRectF(left, y, width, h), Qt::AlignRight | Qt::AlignVCenter, b.text);
            p.drawText(QRectF(left, y, width, h), Qt::AlignLeft | Qt::AlignVCenter, title());
            break;
        }
    }
    p.restore();
}

platform::RenderedPage DefinitionReport::renderedPage(int page) {
    platform::RenderedPage out;
    out.number = page;
    withPage(page, [&](const Page& held) {
        for (const PlacedBand& pb : held.bands) out.rows.push_back({pb.band.kind, pb.band.level, pb.band.text, shownCells(pb.band)});
    });
    return out;
}

QString DefinitionReport::renderedText(int page) {
    QStringList lines;
    for (const platform::RenderedRow& row : renderedPage(page).rows) {
        QStringList parts;
        if (!row.text.isEmpty()) parts << row.text;
        if (!row.cells.isEmpty()) parts << row.cells.join(QStringLiteral(" | "));
        lines << parts.join(QStringLiteral(" | "));
    }
    return lines.join(QLatin1Char('\n'));
}

QVector<platform::GroupMark> DefinitionReport::groupTree() const {
    const std::lock_guard<std::mutex> lock(m_stateLock);
    return m_marks;
}

// ---------------------------------------------------------------------------------------------
// Printer and PDF

QPageLayout DefinitionReport::pageLayout() const {
    const QSizeF size = pageSize();
    const bool landscape = size.width() > size.height();
    const QSizeF paper = landscape ? QSizeF(size.height(), size.width()) : size;
    return QPageLayout(QPageSize(paper, QPageSize::Point), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

int DefinitionReport::writePdf(QIODevice& device, int fromPage, int toPage) {
    if (fromPage < 1 || (toPage != 0 && toPage < fromPage))
        throw ReportError(QStringLiteral("The pages %1 to %2 are not a range of pages of the report %3.")
                              .arg(fromPage)
                              .arg(toPage)
                              .arg(m_fileName));
    // The total is told when it is known: a range, or a report the viewer has counted through. Read
    // once, under the lock: the viewer may be laying out pages meanwhile.
    int total = 0;
    {
        const std::lock_guard<std::mutex> lock(m_stateLock);
        // A layout that failed part-way fails the same way here until the report changes (see
        // guarded); one its user cancelled is read again.
        if (m_layoutFailure && !m_layoutCancelled) std::rethrow_exception(m_layoutFailure);
        total = toPage != 0 ? toPage - fromPage + 1 : (m_complete && !m_layoutFailure ? m_known - fromPage + 1 : 0);
    }
    // The data commands run (and may fail) before anything is written.
    const std::unique_ptr<Layout> run = startLayout(outputConnection());
    const QString cancelled =
        QStringLiteral("The report %1 was cancelled: nothing was printed or written.").arg(m_fileName);
    // An export's file says at each page whether the disk took what the page before it wrote: the
    // export stops there, not after drawing the rest of the report into nothing.
    const auto* file = dynamic_cast<const ExportFile*>(&device);
    const auto checkWrites = [file] {
        if (file) file->check();
    };
    QPdfWriter writer(&device);
    writer.setTitle(title());
    writer.setCreator(platform::programTitle());
    writer.setPageLayout(pageLayout());
    Work work(*this, total, cancelled);
    QPainter painter;
    if (!painter.begin(&writer)) throw ReportError(QStringLiteral("The report %1 cannot be written as a PDF document.").arg(m_fileName));
    const double scale = double(writer.width()) / pageSize().width();
    QVector<platform::GroupMark> marks;
    Page page;
    int written = 0;
    while ((toPage == 0 || run->laidOut < toPage) && run->layoutPage(page, marks)) {
        marks.clear();
        if (page.number < fromPage) continue;
        if (written > 0 && !writer.newPage()) throw ReportError(QStringLiteral("The output device refused a new page."));
        checkWrites();
        painter.save();
        painter.scale(scale, scale);
        drawPage(painter, page);
        painter.restore();
        ++written;
        work.tell(written);
    }
    const bool ended = painter.end();
    checkWrites();
    if (!ended) throw ReportError(QStringLiteral("The report %1 cannot be written as a PDF document.").arg(m_fileName));
    if (written == 0)
        throw ReportError(QStringLiteral("The report %1 has no page %2.").arg(m_fileName).arg(fromPage));
    return written;
}

void DefinitionReport::print() { printPages(1, 0); }

void DefinitionReport::printPages(int fromPage, int toPage) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) throw platform::NoPrinter(QStringLiteral("No default printer is set up on this workstation."));
    printTo(info.printerName(), fromPage, toPage);
}

int DefinitionReport::printTo(const QString& queue, int fromPage, int toPage) {
    // The queue gets the report as a PDF document and answers the submission: a queue that refuses
    // the job (stopped, not accepting, gone) is said, never taken for a printed report. A data
    // failure or a cancel stops before anything reaches the printer.
    QTemporaryFile document(QDir::temp().filePath(QStringLiteral("laboratory-print-XXXXXX.pdf")));
    if (!document.open())
        throw ReportError(QStringLiteral("The report cannot be prepared for printing: %1").arg(document.errorString()));
    writePdf(document, fromPage, toPage);
    if (!document.flush())
        throw ReportError(QStringLiteral("The report cannot be prepared for printing: %1").arg(document.errorString()));
    document.close();
    const int job = cupsPrintFile(queue.toUtf8().constData(), QFile::encodeName(document.fileName()).constData(),
                                  title().toUtf8().constData(), 0, nullptr);
    if (job <= 0)
        throw ReportError(QStringLiteral("The printer %1 did not accept the report: %2")
                              .arg(queue, QString::fromUtf8(cupsLastErrorString())));
    {
        const std::lock_guard<std::mutex> lock(m_stateLock);
        m_lastPrintJob = job;
    }
    return job;
}

void DefinitionReport::exportTo(const QString& path, platform::ExportFormat format) {
    switch (format) {
    case platform::ExportFormat::Pdf: {
        // Straight into `path` (see ExportFile); a failure or a cancel part-way leaves no half a
        // report under its name.
        ExportFile file(path);
        file.create();
        writePdf(file);
        file.finish();
        break;
    }
    case platform::ExportFormat::Xlsx: exportXlsx(path); break;
    case platform::ExportFormat::Rtf: exportRtf(path); break;
    }
}

}  // namespace reporting
