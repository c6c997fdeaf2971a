// The spreadsheet and rich-text exports: the report's bands written once, top to bottom, without
// page breaks, page headers or page footers (the hospital's header is written once at the top). Both
// write the bands as they come, so that neither holds the whole report, and both are written beside
// the file and put in its place only once whole.
#include "backends/reporting/DefinitionReport.h"

#include "backends/reporting/ReportBands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>


#include <filesystem>
#include <functional>
#include <map>

namespace reporting {

using platform::ReportError;
using Kind = platform::RenderedRow::Kind;

namespace {

// Every band of the report in reading order: the header once, the report's column headings, then
// the body with its groups, totals and sub-reports.
void forEachExportBand(const RunSection& root, const std::function<void(const Band&)>& fn) {
    for (const Band& b : root.headerBands()) fn(b);
    // With sub-reports printed first, the writer opens the report's rows with their headings.
    if (!root.def->columns.isEmpty() && !root.subreportsFirst()) fn(root.columnHeadings());
    SectionWriter writer(root, false);
    Band band;
    while (writer.next(band)) fn(band);
}

// A total band's cells with its caption in the first column when that column holds no total;
// `separate` is set when the caption needs a line of its own.
QStringList totalCells(const Band& b, bool* separate) {
    QStringList cells = b.cells;
    *separate = false;
    if (cells.isEmpty()) {
        *separate = !b.text.isEmpty();
    } else if (cells[0].isEmpty()) {
        cells[0] = b.text;
    } else {
        *separate = !b.text.isEmpty();
    }
    return cells;
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return v.typeId() == qMetaTypeId<platform::Money>();
    }
}

double numberOf(const QVariant& v) {
    if (v.typeId() == qMetaTypeId<platform::Money>()) return v.value<platform::Money>().toDouble();
    return v.toDouble();
}

// Numeric patterns read the same in the spreadsheet ("0.00", "#,##0.00", "#####.00"); anything
// else (dates, text) is written as the text the report prints.
bool spreadsheetPattern(const QString& pattern) {
    static const QRegularExpression re(QStringLiteral("^[0#,.;()% -]*$"));
    return re.match(pattern).hasMatch();
}

// Bands between two words of progress in an export without pages.
constexpr int kBandsPerProgress = 500;

// Opened on `path` (a file of its own beside the one asked for); rows are written in order and go
// to disk as they come.
class Workbook {
public:
    explicit Workbook(const QString& path) : m_path(path) {
        const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char*>(tmpdir.constData());
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!m_book) throw ReportError(QStringLiteral("The file %1 cannot be written.").arg(path));
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_large = workbook_add_format(m_book);
        format_set_bold(m_large);
        format_set_font_size(m_large, 14);
    }
    ~Workbook() {
        if (m_book) workbook_close(m_book);
    }
    void close() {
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        if (error != LXW_NO_ERROR)
            throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(m_path, QString::fromUtf8(lxw_strerror(error))));
    }
    void text(int row, int col, const QString& text, lxw_format* format = nullptr) {
        if (text.isEmpty()) return;
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), format);
    }
    void number(int row, int col, double value, const QString& pattern, bool bold) {
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, numberFormat(pattern, bold));
    }
    void width(int col, double points) { worksheet_set_column(m_sheet, lxw_col_t(col), lxw_col_t(col), points / 5.5, nullptr); }
    lxw_format* bold() const { return m_bold; }
    lxw_format* large() const { return m_large; }

private:
    lxw_format* numberFormat(const QString& pattern, bool bold) {
        const QString key = pattern + (bold ? QStringLiteral("|b") : QString());
        auto it = m_formats.find(key);
        if (it != m_formats.end()) return it->second;
        lxw_format* f = workbook_add_format(m_book);
        if (!pattern.isEmpty()) format_set_num_format(f, pattern.toUtf8().constData());
        if (bold) format_set_bold(f);
        m_formats[key] = f;
        return f;
    }

    QString m_path;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_large = nullptr;
    std::map<QString, lxw_format*> m_formats;
};

QByteArray rtfText(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u >= 32 && u < 128) {
            out += char(u);
        } else if (u >= 32) {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray rtfRow(const RunSection& s, const QStringList& cells, bool bold) {
    QByteArray out = "\\trowd\\trgaph40";
    for (int c = 0; c < s.colX.size(); ++c)
        out += "\\cellx" + QByteArray::number(qRound((s.colX[c] + s.colW[c]) * 20));
    out += '\n';
    for (int c = 0; c < s.colX.size(); ++c) {
        const Qt::Alignment a = s.def->columns[c].align;
        out += "\\pard\\intbl";
        out += a & Qt::AlignRight ? "\\qr" : a & Qt::AlignHCenter ? "\\qc" : "\\ql";
        out += bold ? "{\\b " : "{";
        out += rtfText(cells.value(c)) + "}\\cell\n";
    }
    out += "\\row\n";
    return out;
}

}  // namespace

// The spreadsheet and the text document read the rows afresh, straight into the file: the pages laid
// out for the screen have already taken the rows they showed from their own stream.
void DefinitionReport::exportXlsx(const QString& path) {
    const std::unique_ptr<RunSection> fresh = run(outputConnection());
    const RunSection& root = *fresh;
    const QString cancelled = QStringLiteral("The report %1 was cancelled: nothing was written.").arg(m_fileName);
    // The workbook is made in a file of its own in the same folder and renamed over `path` once
    // whole.
    const QFileInfo target(path);
    if (!target.absoluteDir().exists()) throw ReportError(QStringLiteral("The file %1 cannot be written.").arg(path));
    QTemporaryFile partial(target.absoluteDir().filePath(QStringLiteral(".%1-XXXXXX").arg(target.fileName())));
    if (!partial.open()) throw ReportError(QStringLiteral("The file %1 cannot be written.").arg(path));
    partial.close();
    Workbook book(partial.fileName());
    Work work(*this, 0, cancelled);
    int bands = 0;
    for (int c = 0; c < root.colW.size(); ++c) book.width(c, root.colW[c]);

    int row = 0;
    bool headerDone = false;
    forEachExportBand(root, [&](const Band& b) {
        if (++bands % kBandsPerProgress == 0) work.tell(bands);
        const Definition& def = *b.section->def;
        if (b.kind != Kind::HeaderLine && !headerDone) {
            headerDone = true;
            ++row;  // a blank row between the header and the body
        }
        switch (b.kind) {
        case Kind::HeaderLine:
            book.text(row++, 0, b.text, b.style == HeaderLineDef::Style::Normal ? nullptr
                                        : b.style == HeaderLineDef::Style::Large ? book.large() : book.bold());
            break;
        case Kind::ColumnHeadings:
            for (int c = 0; c < b.cells.size(); ++c) book.text(row, c, b.cells[c], book.bold());
            ++row;
            break;
        case Kind::GroupHeader:
        case Kind::SubreportTitle:
        case Kind::Chart:  // the chart's figures are the rows above it
            book.text(row++, 0, b.text, book.bold());
            break;
        case Kind::Detail:
            for (int c = 0; c < b.cells.size(); ++c) {
                const QVariant& v = b.values.value(c);
                const QString& pattern = def.columns[c].format;
                if (isNumber(v) && spreadsheetPattern(pattern)) book.number(row, c, numberOf(v), pattern, false);
                else book.text(row, c, b.cells[c]);
            }
            ++row;
            break;
        case Kind::GroupFooter:
        case Kind::GrandTotal: {
            bool separate = false;
            const QStringList cells = totalCells(b, &separate);
            if (separate) book.text(row++, 0, b.text, book.bold());
            for (int c = 0; c < cells.size(); ++c) {
                const QVariant& v = b.values.value(c);
                if (v.isValid() && isNumber(v) && spreadsheetPattern(def.columns[c].format))
                    book.number(row, c, numberOf(v), v.typeId() == QMetaType::Int ? QString() : def.columns[c].format, true);
                else book.text(row, c, cells[c], book.bold());
            }
            ++row;
            break;
        }
        case Kind::PageFooter: break;
        }
    });
    book.close();
    // The finished workbook takes the place of `path` in one step. It holds patients' data: it is
    // the user's alone (0600), as the scratch file it was written in.
    partial.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::error_code failed;
    std::filesystem::rename(QFile::encodeName(partial.fileName()).toStdString(), QFile::encodeName(path).toStdString(), failed);
    if (failed) throw ReportError(QStringLiteral("The file %1 cannot be written.").arg(path));
    partial.setAutoRemove(false);
}

void DefinitionReport::exportRtf(const QString& path) {
    const std::unique_ptr<RunSection> fresh = run(outputConnection());
    const RunSection& root = *fresh;
    const QString cancelled = QStringLiteral("The report %1 was cancelled: nothing was written.").arg(m_fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw ReportError(QStringLiteral("The file %1 cannot be written.").arg(path));
    // Patients' data: the file is the user's alone (0600), whatever an earlier file of the name allowed.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The text goes to the file a block at a time.
    QByteArray doc;
    auto flush = [&] {
        if (file.write(doc) != doc.size()) throw ReportError(QStringLiteral("The file %1 cannot be written.").arg(path));
        doc.clear();
    };
    Work work(*this, 0, cancelled);
    int bands = 0;
    const QSizeF size = pageSize();
    doc = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n";
    doc += "\\paperw" + QByteArray::number(qRound(size.width() * 20)) + "\\paperh" +
           QByteArray::number(qRound(size.height() * 20));
    if (size.width() > size.height()) doc += "\\landscape";
    const QByteArray margin = QByteArray::number(qRound(kMargin * 20));
    doc += "\\margl" + margin + "\\margr" + margin + "\\margt" + margin + "\\margb" + margin + "\\fs18\n";

    forEachExportBand(root, [&](const Band& b) {
        if (++bands % kBandsPerProgress == 0) {
            flush();
            work.tell(bands);
        }
        switch (b.kind) {
        case Kind::HeaderLine: {
            const char* size = b.style == HeaderLineDef::Style::Large ? "\\b\\fs28 " : b.style == HeaderLineDef::Style::Bold ? "\\b\\fs20 " : "\\fs18 ";
            doc += QByteArray("\\pard\\qc{") + size + rtfText(b.text) + "}\\par\n";
            break;
        }
        case Kind::ColumnHeadings: doc += rtfRow(*b.section, b.cells, true); break;
        case Kind::GroupHeader:
            doc += "\\pard\\ql\\sb80\\li" + QByteArray::number(200 * b.level) + "{\\b " + rtfText(b.text) + "}\\par\n";
            break;
        case Kind::Detail: doc += rtfRow(*b.section, b.cells, false); break;
        case Kind::GroupFooter:
        case Kind::GrandTotal: {
            bool separate = false;
            const QStringList cells = totalCells(b, &separate);
            if (separate) doc += "\\pard\\ql{\\b " + rtfText(b.text) + "}\\par\n";
            if (!cells.isEmpty()) doc += rtfRow(*b.section, cells, true);
            break;
        }
        case Kind::SubreportTitle: doc += "\\pard\\ql\\sb200{\\b\\fs22 " + rtfText(b.text) + "}\\par\n"; break;
        case Kind::Chart: doc += "\\pard\\ql\\sb200{\\b " + rtfText(b.text) + "}\\par\n"; break;
        case Kind::PageFooter: break;
        }
    });
    doc += "\\pard\\par\n}\n";
    flush();
    if (!file.commit()) throw ReportError(QStringLiteral("The file %1 cannot be written.").arg(path));
}

}  // namespace reporting
