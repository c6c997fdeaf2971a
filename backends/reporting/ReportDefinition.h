// A report definition as read from reports/<name>.json: what the report fetches and how it lays
// the rows out. Reading checks everything that can be checked without data, so that a faulty
// definition is a clear message when the report is opened, not a blank page later.
#pragma once

#include <QJsonObject>
#include <QSizeF>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace reporting {

// One bound argument of a data command.
struct DataArg {
    enum class Kind { Parameter, DocumentText, Literal };
    Kind kind = Kind::Literal;
    int index = -1;  // Parameter: the parameter field
    QVariant value;  // Literal
};

// A procedure ("{db}..Lab_Report_X") or a statement with `?` placeholders. "{db}" stands for the
// database the report is pointed at.
struct DataCommand {
    bool isProcedure = false;
    QString text;
    QVector<DataArg> args;
    bool isEmpty() const { return text.isEmpty(); }
};

struct ColumnDef {
    QString field;
    QString heading;
    double width = 72;  // points; scaled down together when the columns are wider than the page
    Qt::Alignment align = Qt::AlignLeft;
    QString format;  // a vb::Format pattern; empty: the value's general form
    // A free text the reader must read whole (a remark, a reason, a path): its detail cell runs on
    // as many lines as the text needs within the column, and the row grows with it. Otherwise the
    // cell keeps to one line and a text longer than the column is cut with "…".
    bool wrap = false;
};

struct TotalDef {
    enum class Function { Sum, Count };
    int column = 0;  // index into the columns
    Function function = Function::Sum;
    QString format;  // empty: the column's format for a sum, a plain number for a count
};

struct GroupDef {
    QString field;
    QString format;  // for {value}
    QString header;  // template; empty: no header band
    QString footer;  // template; empty: no footer band
};

// A chart of a report's figures, drawn after its rows (the figures' table) as part of the same
// drawing: one bar per series and category, or one line per series across the categories. Rows with
// the same category add up.
struct ChartDef {
    enum class Type { Bar, Line };
    struct Series {
        QString field;
        QString label;
    };
    Type type = Type::Bar;
    QString title;           // template
    QString category;        // the field along the horizontal axis
    QString categoryFormat;  // a vb::Format pattern for its labels
    QVector<Series> series;
    QString valueFormat;     // the vertical axis's labels; empty: "#,##0"
    double height = 300;     // points
    bool isEmpty() const { return series.isEmpty(); }
};

struct HeaderLineDef {
    enum class Style { Large, Bold, Normal };
    QString text;  // template
    Style style = Style::Normal;
};

struct Definition {
    QString name;   // file name without extension, or the sub-report's name
    QString title;
    QStringList parameters;
    QString database;  // the database used until the caller names one
    DataCommand data;
    QVector<HeaderLineDef> header;
    QSizeF paper{612, 792};  // portrait size in points (Letter)
    bool landscape = false;
    QVector<GroupDef> groups;
    QVector<ColumnDef> columns;
    QVector<TotalDef> totals;
    QString grandTotal;  // caption template of the grand total band; empty: none
    ChartDef chart;      // empty: no chart
    bool subreportAtStart = false;  // a sub-report prints before the rows of its parent, else after
    QVector<std::shared_ptr<const Definition>> subreports;
    // Shorter calls of the same report: a caller that sets exactly N parameters (the first N) gives
    // them in its own order; entry N names, for each of its positions, the parameter field it fills
    // ("" for a position the report does not use).
    QMap<int, QStringList> shortCalls;

    int parameterIndex(const QString& nameOrNumber) const;  // -1 when unknown
};

// The stored procedures a definition may name as its data command: the ones the shipped definitions
// (reports/*.json) name, each of which only reads, written without their database ("Lab_Report_X").
// A definition is text from outside the program: a procedure not on this list could change data or
// rights, so a definition that names one is refused when it is opened and again before it runs. A new
// report procedure joins the list with the definition that calls it.
const QStringList& reportProcedures();
// Whether a data command's procedure ("{db}..Lab_Report_X", "Laboratory.dbo.Lab_Report_X" or a bare
// name) is on `procedures` (the list above, unless a test engine was given its own), in one of the
// databases a report may be pointed at.
bool isReportProcedure(const QString& procedure, const QStringList& procedures = reportProcedures());
// The refusal of any other procedure, as the user reads it.
QString notReportProcedureMessage(const QString& report, const QString& procedure);

// Reads a definition; `where` names the file in messages. Throws platform::ReportError.
std::shared_ptr<const Definition> parseDefinition(const QByteArray& json, const QString& name, const QString& where);

// Expands a text template: {company}, {title}, {param:<index or name>}, {db} and any key of
// `extra` ({value}, {count}, {field:<name>}, {page}). Unknown placeholders stay as written.
using TemplateLookup = std::function<bool(const QString& key, QString* out)>;
QString expandTemplate(const QString& text, const TemplateLookup& lookup);

}  // namespace reporting
