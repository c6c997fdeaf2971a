/*
 * Reads a report definition from JSON into a Definition tree, checking each part as it goes and
 * raising ReportError through definitionFault at the first fault, with `where` naming the file
 * and, for a sub-report, its name. readDefinition reads the parameter list before the data
 * command, headers, groups, totals and chart title, since those refer to parameter fields by name
 * or number through parameterIndex; it then recurses into sub-reports. isReportProcedure tests a
 * procedure name against the allowed list, and expandTemplate fills the {key} placeholders of a
 * text through a lookup its caller supplies.
 */
#include "backends/reporting/ReportDefinition.h"

#include "platform/reporting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

namespace reporting {

using platform::ReportError;

// One shared list built on first use; isReportProcedure compares names against it without regard
// to case.
const QStringList& reportProcedures() {
    // Each only reads; the embedded database's own is in backends/localdb.
    static const QStringList names{
        QStringLiteral("Lab_Report_HistopathRequestForm"),  // the three histopathology request forms
    };
    return names;
}

bool isReportProcedure(const QString& procedure, const QStringList& procedures) {
    // Accepts a bare name, or a name qualified by a database and either ".." or ".dbo.": for
    // "{db}..Lab_Report_HistopathRequestForm" capture 1 is "{db}" and capture 2 the procedure
    // name, while "x.y" or a schema other than dbo fails the match.
    static const QRegularExpression form(QStringLiteral("^(?:(\\{db\\}|\\w+)(?:\\.\\.|\\.dbo\\.))?(\\w+)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(procedure.trimmed());
    if (!m.hasMatch()) return false;
    const QString database = m.captured(1);
    // A named database must be {db} or one of the platform's report databases; without a prefix
    // only the procedure name is checked.
    if (!database.isEmpty() && database.compare(QLatin1String("{db}"), Qt::CaseInsensitive) != 0 &&
        !platform::reportDatabaseNames().contains(database, Qt::CaseInsensitive))
        return false;
    return procedures.contains(m.captured(2), Qt::CaseInsensitive);
}

// Names the report and the procedure in the text a user reads when a definition calls one outside
// the list.
QString notReportProcedureMessage(const QString& report, const QString& procedure) {
    return QStringLiteral("The report %1 calls the procedure %2, which is not a report procedure. A report may only call "
                          "the procedures that read data for the laboratory's reports; ask the program's supplier for a "
                          "correct report definition.")
        .arg(report, procedure);
}

namespace {

// Marked noreturn so that paperSize and alignment may end on a call to it without a return value.
[[noreturn]] void definitionFault(const QString& where, const QString& what) {
    throw ReportError(QStringLiteral("The report definition %1 is not valid: %2").arg(where, what));
}

// Sizes in points (72 to the inch): Letter is 8.5 by 11 inches, so 612 by 792; an absent name
// means Letter, and names are matched without regard to case.
QSizeF paperSize(const QString& name, const QString& where) {
    const QString n = name.toLower();
    if (n.isEmpty() || n == QLatin1String("letter")) return {612, 792};
    if (n == QLatin1String("legal")) return {612, 1008};
    if (n == QLatin1String("a4")) return {595.3, 841.9};
    definitionFault(where, QStringLiteral("unknown paper \"%1\" (Letter, Legal or A4).").arg(name));
}

// An absent alignment means left; names are matched without regard to case.
Qt::Alignment alignment(const QString& name, const QString& where) {
    const QString n = name.toLower();
    if (n.isEmpty() || n == QLatin1String("left")) return Qt::AlignLeft;
    if (n == QLatin1String("right")) return Qt::AlignRight;
    if (n == QLatin1String("center")) return Qt::AlignHCenter;
    definitionFault(where, QStringLiteral("unknown alignment \"%1\".").arg(name));
}

// A missing or null key gives an empty list; anything but an array of strings is a fault.
QStringList stringList(const QJsonValue& value, const QString& where, const QString& key) {
    if (value.isUndefined() || value.isNull()) return {};
    if (!value.isArray()) definitionFault(where, QStringLiteral("\"%1\" must be a list.").arg(key));
    QStringList out;
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isString()) definitionFault(where, QStringLiteral("\"%1\" must list texts.").arg(key));
        out << v.toString();
    }
    return out;
}

// Every {param:x} of a template must name a parameter field of the definition.
void checkTemplate(const Definition& def, const QString& text, const QString& where) {
    // The text between the colon and the brace is resolved by parameterIndex, as a name or a
    // number; the other placeholders are not checked here.
    static const QRegularExpression re(QStringLiteral("\\{param:([^}]*)\\}"));
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QString ref = it.next().captured(1);
        if (def.parameterIndex(ref) < 0)
            definitionFault(where, QStringLiteral("\"%1\" names no parameter field of the report.").arg(ref));
    }
}

DataCommand dataCommand(const Definition& def, const QJsonValue& value, const QString& where) {
    DataCommand cmd;
    // No "data" key, or a null one, leaves an empty command: a definition without a data command.
    if (value.isUndefined() || value.isNull()) return cmd;
    const QJsonObject o = value.toObject();
    // When both "procedure" and "sql" are given, the procedure wins and the sql text is ignored.
    if (o.contains(QLatin1String("procedure"))) {
        cmd.isProcedure = true;
        cmd.text = o.value(QLatin1String("procedure")).toString();
    } else {
        cmd.text = o.value(QLatin1String("sql")).toString();
    }
    // A blank or whitespace-only text is a fault, so a data object with neither key is refused.
    if (cmd.text.trimmed().isEmpty()) definitionFault(where, QStringLiteral("the data command needs a \"procedure\" or an \"sql\" text."));
    // Each argument becomes one value passed in order: a parameter field by index, the document
    // text ("company") or a fixed JSON value.
    for (const QJsonValue& a : o.value(QLatin1String("args")).toArray()) {
        DataArg arg;
        if (a.isString() && a.toString().startsWith(QLatin1String("param:"))) {
            arg.kind = DataArg::Kind::Parameter;
            // mid(6) drops "param:": "param:2" looks up "2", which parameterIndex reads as index
            // 2.
            arg.index = def.parameterIndex(a.toString().mid(6));
            if (arg.index < 0) definitionFault(where, QStringLiteral("the data argument \"%1\" names no parameter field.").arg(a.toString()));
        } else if (a.isString() && a.toString() == QLatin1String("company")) {
            arg.kind = DataArg::Kind::DocumentText;
        } else if (a.isObject() && a.toObject().contains(QLatin1String("value"))) {
            arg.value = a.toObject().value(QLatin1String("value")).toVariant();
        } else {
            definitionFault(where, QStringLiteral("a data argument must be \"param:<name or number>\", \"company\" or {\"value\": ...}."));
        }
        cmd.args << arg;
    }
    // Only an SQL statement is checked: every '?' in the text counts, so "a = ? and b = ?" needs
    // exactly two arguments; a procedure's argument count is not checked here.
    if (!cmd.isProcedure && cmd.text.count(QLatin1Char('?')) != cmd.args.size())
        definitionFault(where, QStringLiteral("the statement has %1 placeholders but %2 arguments.")
                                   .arg(cmd.text.count(QLatin1Char('?')))
                                   .arg(cmd.args.size()));
    return cmd;
}

std::shared_ptr<Definition> readDefinition(const QJsonObject& o, const QString& name, const QString& where, bool isSub) {
    auto def = std::make_shared<Definition>();
    def->name = name;
    // The title defaults to the report's name.
    def->title = o.value(QLatin1String("title")).toString(name);
    // Read before the data command and every template, which resolve parameter fields against this
    // list.
    def->parameters = stringList(o.value(QLatin1String("parameters")), where, QStringLiteral("parameters"));
    def->database = o.value(QLatin1String("database")).toString();
    // An empty database is allowed; a named one must be one of the platform's report databases,
    // compared without regard to case.
    if (!def->database.isEmpty() && !platform::reportDatabaseNames().contains(def->database, Qt::CaseInsensitive))
        definitionFault(where, QStringLiteral("unknown database \"%1\".").arg(def->database));
    def->data = dataCommand(*def, o.value(QLatin1String("data")), where);
    // Each short call is keyed by its argument count n, which must lie between 1 and one fewer
    // than the parameter count and list exactly n fields: with parameters ["From", "To", "Ward"],
    // {"2": ["From", ""]} is accepted, and an empty entry names no field and goes unchecked.
    const QJsonObject shortCalls = o.value(QLatin1String("shortCalls")).toObject();
    for (auto it = shortCalls.begin(); it != shortCalls.end(); ++it) {
        bool isNumber = false;
        const int n = it.key().toInt(&isNumber);
        const QStringList fields = stringList(it.value(), where, QStringLiteral("shortCalls"));
        if (!isNumber || n <= 0 || n >= def->parameters.size() || fields.size() != n)
            definitionFault(where, QStringLiteral("a short call \"%1\" must list one field for each of its %1 "
                                                  "parameters, fewer than the report's.")
                                       .arg(it.key()));
        for (const QString& f : fields)
            if (!f.isEmpty() && def->parameterIndex(f) < 0)
                definitionFault(where, QStringLiteral("the short call \"%1\" names no parameter field \"%2\".")
                                           .arg(it.key(), f));
        def->shortCalls.insert(n, fields);
    }

    // A missing "page" object gives Letter in portrait.
    const QJsonObject page = o.value(QLatin1String("page")).toObject();
    def->paper = paperSize(page.value(QLatin1String("paper")).toString(), where);
    // Any orientation other than "landscape" (in any case) means portrait.
    def->landscape = page.value(QLatin1String("orientation")).toString().compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0;

    const QJsonArray header = o.value(QLatin1String("header")).toArray();
    for (int i = 0; i < header.size(); ++i) {
        HeaderLineDef line;
        // The first header line defaults to Large, the rest to Normal; an object's "style"
        // overrides that, while a plain string keeps it.
        line.style = i == 0 ? HeaderLineDef::Style::Large : HeaderLineDef::Style::Normal;
        if (header[i].isObject()) {
            const QJsonObject h = header[i].toObject();
            line.text = h.value(QLatin1String("text")).toString();
            const QString style = h.value(QLatin1String("style")).toString().toLower();
            if (style == QLatin1String("large")) line.style = HeaderLineDef::Style::Large;
            else if (style == QLatin1String("bold")) line.style = HeaderLineDef::Style::Bold;
            else if (style == QLatin1String("normal")) line.style = HeaderLineDef::Style::Normal;
            else if (!style.isEmpty()) definitionFault(where, QStringLiteral("unknown header style \"%1\".").arg(style));
        } else {
            line.text = header[i].toString();
        }
        // Only {param:...} is checked in a header text; its other placeholders are filled in when
        // the report runs.
        checkTemplate(*def, line.text, where);
        def->header << line;
    }

    // Columns keep their order; a column's field is not checked against the data here.
    for (const QJsonValue& c : o.value(QLatin1String("columns")).toArray()) {
        const QJsonObject co = c.toObject();
        ColumnDef col;
        col.field = co.value(QLatin1String("field")).toString();
        if (col.field.isEmpty()) definitionFault(where, QStringLiteral("every column needs a \"field\"."));
        col.heading = co.value(QLatin1String("heading")).toString();
        // A width defaults to 72 points (one inch) and must be positive.
        col.width = co.value(QLatin1String("width")).toDouble(72);
        if (col.width <= 0) definitionFault(where, QStringLiteral("the column \"%1\" needs a positive width.").arg(col.field));
        col.align = alignment(co.value(QLatin1String("align")).toString(), where);
        col.format = co.value(QLatin1String("format")).toString();
        const QJsonValue wrap = co.value(QLatin1String("wrap"));
        // A "wrap" given as anything but true or false is a fault, so a quoted "true" is refused
        // rather than taken.
        if (!wrap.isUndefined() && !wrap.isBool())
            definitionFault(where, QStringLiteral("\"wrap\" of the column \"%1\" is true or false.").arg(col.field));
        col.wrap = wrap.toBool(false);
        def->columns << col;
    }

    for (const QJsonValue& g : o.value(QLatin1String("groups")).toArray()) {
        const QJsonObject go = g.toObject();
        GroupDef group;
        group.field = go.value(QLatin1String("field")).toString();
        if (group.field.isEmpty()) definitionFault(where, QStringLiteral("every group needs a \"field\"."));
        group.format = go.value(QLatin1String("format")).toString();
        group.header = go.value(QLatin1String("header")).toString();
        group.footer = go.value(QLatin1String("footer")).toString();
        // Only {param:...} is checked here; a caption's {value}, {count} and {field:x} are filled
        // in from the rows.
        checkTemplate(*def, group.header, where);
        checkTemplate(*def, group.footer, where);
        def->groups << group;
    }

    for (const QJsonValue& t : o.value(QLatin1String("totals")).toArray()) {
        const QJsonObject to = t.toObject();
        TotalDef total;
        const QString field = to.value(QLatin1String("column")).toString();
        total.column = -1;
        // A total names its column by field, compared without regard to case; with no break, two
        // columns on the same field give the total to the later one.
        for (int i = 0; i < def->columns.size(); ++i)
            if (def->columns[i].field.compare(field, Qt::CaseInsensitive) == 0) total.column = i;
        if (total.column < 0) definitionFault(where, QStringLiteral("the total of \"%1\" names no column.").arg(field));
        // The function defaults to sum and is matched without regard to case.
        const QString fn = to.value(QLatin1String("function")).toString(QStringLiteral("sum")).toLower();
        if (fn == QLatin1String("sum")) total.function = TotalDef::Function::Sum;
        else if (fn == QLatin1String("count")) total.function = TotalDef::Function::Count;
        else definitionFault(where, QStringLiteral("unknown total function \"%1\" (sum or count).").arg(fn));
        total.format = to.value(QLatin1String("format")).toString();
        def->totals << total;
    }
    def->grandTotal = o.value(QLatin1String("grandTotal")).toString();
    checkTemplate(*def, def->grandTotal, where);

    // The chart is read only when the key is present.
    if (o.contains(QLatin1String("chart"))) {
        const QJsonObject co = o.value(QLatin1String("chart")).toObject();
        ChartDef& chart = def->chart;
        // The chart type defaults to bar.
        const QString type = co.value(QLatin1String("type")).toString(QStringLiteral("bar")).toLower();
        if (type == QLatin1String("bar")) chart.type = ChartDef::Type::Bar;
        else if (type == QLatin1String("line")) chart.type = ChartDef::Type::Line;
        else definitionFault(where, QStringLiteral("unknown chart type \"%1\" (bar or line).").arg(type));
        chart.title = co.value(QLatin1String("title")).toString();
        checkTemplate(*def, chart.title, where);
        chart.category = co.value(QLatin1String("category")).toString();
        if (chart.category.isEmpty()) definitionFault(where, QStringLiteral("the chart needs a \"category\" field."));
        chart.categoryFormat = co.value(QLatin1String("categoryFormat")).toString();
        chart.valueFormat = co.value(QLatin1String("valueFormat")).toString();
        // Height defaults to 300 points and must be at least 120.
        chart.height = co.value(QLatin1String("height")).toDouble(300);
        if (chart.height < 120) definitionFault(where, QStringLiteral("the chart needs a height of at least 120 points."));
        for (const QJsonValue& v : co.value(QLatin1String("series")).toArray()) {
            const QJsonObject so = v.toObject();
            ChartDef::Series series{so.value(QLatin1String("field")).toString(), so.value(QLatin1String("label")).toString()};
            if (series.field.isEmpty()) definitionFault(where, QStringLiteral("every series of the chart needs a \"field\"."));
            // A series without a label is labelled by its field name.
            if (series.label.isEmpty()) series.label = series.field;
            chart.series << series;
        }
        if (chart.series.isEmpty()) definitionFault(where, QStringLiteral("the chart needs at least one series."));
    }

    // Only a sub-report reads "placement", with "end" as the default; on the top report the key is
    // ignored.
    if (isSub) {
        const QString placement = o.value(QLatin1String("placement")).toString(QStringLiteral("end")).toLower();
        if (placement != QLatin1String("start") && placement != QLatin1String("end"))
            definitionFault(where, QStringLiteral("a sub-report's placement is \"start\" or \"end\"."));
        def->subreportAtStart = placement == QLatin1String("start");
    }

    for (const QJsonValue& s : o.value(QLatin1String("subreports")).toArray()) {
        const QJsonObject so = s.toObject();
        const QString subName = so.value(QLatin1String("name")).toString();
        if (subName.isEmpty()) definitionFault(where, QStringLiteral("every sub-report needs a \"name\"."));
        // Names are compared without regard to case against the sibling sub-reports read so far.
        for (const auto& other : def->subreports)
            if (other->name.compare(subName, Qt::CaseInsensitive) == 0)
                definitionFault(where, QStringLiteral("two sub-reports are named \"%1\".").arg(subName));
        // Recurses with `where` extended, so a fault in a sub-report named Totals reads "...
        // (sub-report Totals)"; each sub-report has its own parameters, data command and short
        // calls.
        def->subreports << readDefinition(so, subName, where + QStringLiteral(" (sub-report ") + subName + QLatin1Char(')'), true);
    }
    return def;
}

}  // namespace

// A text that reads as an integer is an index checked against the parameter count, never a name:
// "1" is the second field, and "5" with three fields gives -1. Other texts are matched to names
// without regard to case, the first match winning.
int Definition::parameterIndex(const QString& nameOrNumber) const {
    bool isNumber = false;
    const int n = nameOrNumber.toInt(&isNumber);
    if (isNumber) return n >= 0 && n < parameters.size() ? n : -1;
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i].compare(nameOrNumber, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::shared_ptr<const Definition> parseDefinition(const QByteArray& json, const QString& name, const QString& where) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Qt's parse error text and its byte offset are passed on in the message.
    if (error.error != QJsonParseError::NoError)
        definitionFault(where, QStringLiteral("%1 at offset %2.").arg(error.errorString()).arg(error.offset));
    // A JSON array or scalar at the top is refused; the top object is read as the main report, not
    // as a sub-report.
    if (!doc.isObject()) definitionFault(where, QStringLiteral("the file must hold one object."));
    return readDefinition(doc.object(), name, where, false);
}

// Copies the text character by character, replacing each {key} for which lookup returns true with
// its value; a key that lookup refuses stays as written, braces and all.
QString expandTemplate(const QString& text, const TemplateLookup& lookup) {
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('{')) {
            // The key runs to the first '}' after the '{': in "{a{b}" the key "a{b" is tried first
            // and, if refused, the '{' is copied and the scan goes on, so "{b}" can still be
            // replaced; with no '}' at all the '{' is copied as it is.
            const int close = text.indexOf(QLatin1Char('}'), i + 1);
            if (close > i) {
                QString value;
                // The scan resumes after the '}', so a replaced value is never scanned again and
                // braces inside it stay as they are.
                if (lookup(text.mid(i + 1, close - i - 1), &value)) {
                    out += value;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace reporting
