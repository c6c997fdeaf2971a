// The inside of a running report: the fetched rows of the report and its sub-reports, the bands
// they turn into, and the pages laid out so far. Shared by the drawing and the exports.
#pragma once

#include "backends/reporting/ReportDefinition.h"
#include "platform/database.h"
#include "platform/money.h"
#include "platform/reporting.h"

#include <QHash>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace reporting {

class DefinitionReport;
struct RunSection;

// Page geometry in points.
constexpr double kMargin = 36;
constexpr double kPageFooterHeight = 16;
// A detail row of one line; a row with a wrapped cell grows from it.
constexpr double kDetailLineHeight = 12;

// The figures of a chart as the rows gave them: values[series][category].
struct ChartData {
    ChartDef::Type type = ChartDef::Type::Bar;
    QString title;
    QStringList series;
    QStringList categories;
    QVector<QVector<double>> values;
    QString valueFormat;
    bool truncated = false;  // more categories than a chart can show: the first ones are drawn
};

// The most categories a chart draws; a report with more shows the first ones and says so.
constexpr int kChartCategories = 60;

struct Band {
    platform::RenderedRow::Kind kind = platform::RenderedRow::Kind::Detail;
    int level = 0;
    QString text;
    QStringList cells;
    QVector<QVariant> values;  // raw values under the columns, for the spreadsheet
    const RunSection* section = nullptr;
    HeaderLineDef::Style style = HeaderLineDef::Style::Normal;
    double height = 0;
    std::shared_ptr<const ChartData> chart;  // Chart bands
    // A detail row taller than a page's body runs on over pages, a part of it on each: a part spans
    // [rowFrom, rowFrom + height) of the whole row. Its wrapped cells draw the lines that start
    // within it, each line whole on one page; its other cells stand on the first part only.
    bool rowPart = false;
    double rowFrom = 0;
};

double bandHeight(const Band& band);
// The cells a band shows: those of a part of a split row hold the text drawn on its page.
QStringList shownCells(const Band& band);

// One report or sub-report with its data command run, its fields resolved and its columns placed.
// Its rows are read from the cursor as the pages need them, so that the first page is laid out from
// the first rows and a long report never holds all its rows at once.
struct RunSection {
    const Definition* def = nullptr;
    const DefinitionReport* report = nullptr;
    std::unique_ptr<platform::Cursor> data;  // none when the definition has no data command
    QVector<int> columnField;  // field index per column
    QVector<int> groupField;   // field index per group
    int chartCategoryField = -1;
    QVector<int> chartSeriesField;
    QVector<double> colX, colW;  // relative to the left margin
    std::vector<std::unique_ptr<RunSection>> children;

    // {company}, {title}, {param:x} and {db}
    bool lookup(const QString& key, QString* out) const;
    QString formatCell(const QVariant& value, const QString& pattern) const;
    // False for a line naming parameter fields none of which the shorter call in use passes.
    bool callPassesAnyOf(const QString& text) const;
    // The page header lines (the report's own header, with the placeholders filled in); a line
    // about values a shorter call does not pass at all is left out.
    std::vector<Band> headerBands() const;
    Band columnHeadings() const;
    // True when a sub-report prints before the rows: the rows then open with their own headings.
    bool subreportsFirst() const;
};

// Turns a section's rows into bands, in order, one at a time.
class SectionWriter {
public:
    SectionWriter(const RunSection& section, bool nested);
    bool next(Band& out);

private:
    struct Totals {
        int count = 0;
        QVector<QVariant> firstRow;  // the row that opened the group (its {value} and {field:x})
        QVector<platform::Money> sums;
    };
    void addToChart(const QVector<QVariant>& values);
    void pushChart();
    void startPhase();
    void pushRow(const QVector<QVariant>& values);
    void pushFooter(int level, const Totals& totals, platform::RenderedRow::Kind kind, const QString& caption);
    void resetTotals(Totals& t, const QVector<QVariant>& firstRow) const;
    QString groupValueText(int level, const QVector<QVariant>& row) const;
    // A group or total caption: {value} (the group's value on `row`, when `withValue`), {count}
    // (when `totals` are given), {field:<name>} (a field of `row`) and the report's own placeholders.
    QString expandCaption(const QString& text, int level, const QVector<QVariant>& row, bool withValue,
                          const Totals* totals) const;

    const RunSection& m_s;
    bool m_nested;
    int m_phase = -1;  // next() starts phase 0 (the sub-report's title and headings)
    int m_rows = 0;                  // rows read so far
    QVector<QVariant> m_previous;    // the row read before, for the group changes
    size_t m_child = 0;
    std::deque<Band> m_pending;
    std::unique_ptr<SectionWriter> m_active;
    QVector<Totals> m_groupTotals;
    Totals m_grand;
    std::shared_ptr<ChartData> m_chart;  // the figures gathered so far, when the report draws a chart
    QHash<QString, int> m_chartIndex;   // category label -> its position
};

struct PlacedBand {
    Band band;
    double y = 0;
};

// One laid-out page. Every page alive in the process is counted, so that tests and benchmarks can
// show that printing, export and the viewer hold a bounded number of pages however long the report.
struct Page {
    Page();
    Page(const Page& other);
    Page(Page&& other) noexcept;
    Page& operator=(const Page&) = default;
    Page& operator=(Page&&) noexcept = default;
    ~Page();

    int number = 0;  // 1-based
    std::vector<PlacedBand> bands;
    // The run's sections its bands point at: they stay for the page when the run goes.
    std::shared_ptr<const RunSection> sections;

    // Pages alive now, and the most alive at once since resetPeak().
    static int alive();
    static int peak();
    static void resetPeak();
};

// One run of a report's data commands, laid out page after page. It holds no page: each page goes
// to its caller, who keeps it or drops it.
struct Layout {
    Layout() = default;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    // Closes the run's cursors at once; the sections stay as long as a page laid out by it.
    ~Layout();

    std::shared_ptr<RunSection> root;
    std::unique_ptr<SectionWriter> writer;
    std::optional<Band> lookahead;
    QSizeF pageSize;
    const void* connection = nullptr;  // the connection its data commands read on
    int laidOut = 0;  // pages laid out by this run so far
    bool complete = false;

    // Lays out the next page into `page` and adds the groups it opens to `marks`; false when every
    // page is laid out already.
    bool layoutPage(Page& page, QVector<platform::GroupMark>& marks);
};

}  // namespace reporting
