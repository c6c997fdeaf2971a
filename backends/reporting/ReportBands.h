// The inside of a running report: the fetched rows of the report and its sub-reports, the bands
// they turn into, and the pages laid out so far. Shared by the drawing and the exports.
#pragma once

#include "backends/reporting/ReportDefinition.h"
#include "platform/database.h"
#include "platform/money.h"
#include "platform/reporting.h"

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

struct Band {
    platform::RenderedRow::Kind kind = platform::RenderedRow::Kind::Detail;
    int level = 0;
    QString text;
    QStringList cells;
    QVector<QVariant> values;  // raw values under the columns, for the spreadsheet
    const RunSection* section = nullptr;
    HeaderLineDef::Style style = HeaderLineDef::Style::Normal;
    double height = 0;
};

double bandHeight(const Band& band);

// One report or sub-report with its rows fetched, its fields resolved and its columns placed.
struct RunSection {
    const Definition* def = nullptr;
    const DefinitionReport* report = nullptr;
    platform::Recordset data;
    QVector<int> columnField;  // field index per column
    QVector<int> groupField;   // field index per group
    QVector<double> colX, colW;  // relative to the left margin
    std::vector<std::unique_ptr<RunSection>> children;

    // {company}, {title}, {param:x} and {db}
    bool lookup(const QString& key, QString* out) const;
    QString formatCell(const QVariant& value, const QString& pattern) const;
    // The page header lines (the report's own header, with the placeholders filled in).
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
        int firstRow = 0;
        QVector<platform::Money> sums;
    };
    void startPhase();
    void pushRow(int row);
    void pushFooter(int level, const Totals& totals, platform::RenderedRow::Kind kind, const QString& caption);
    void resetTotals(Totals& t, int firstRow) const;
    QString groupValueText(int level, int row) const;
    // A group or total caption: {value} (the group's value on `row`, when `withValue`), {count}
    // (when `totals` are given), {field:<name>} (a field of `row`) and the report's own placeholders.
    QString expandCaption(const QString& text, int level, int row, bool withValue, const Totals* totals) const;

    const RunSection& m_s;
    bool m_nested;
    int m_phase = -1;  // next() starts phase 0 (the sub-report's title and headings)
    int m_row = 0;
    size_t m_child = 0;
    std::deque<Band> m_pending;
    std::unique_ptr<SectionWriter> m_active;
    QVector<Totals> m_groupTotals;
    Totals m_grand;
};

struct PlacedBand {
    Band band;
    double y = 0;
};

struct Page {
    std::vector<PlacedBand> bands;
};

struct Layout {
    std::unique_ptr<RunSection> root;
    std::unique_ptr<SectionWriter> writer;
    std::optional<Band> lookahead;
    std::vector<Page> pages;
    QVector<platform::GroupMark> marks;
    QSizeF pageSize;
    bool complete = false;

    // Lays out one more page; false when every page is laid out already.
    bool layoutPage();
};

}  // namespace reporting
