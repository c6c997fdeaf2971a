// The spreadsheet and rich-text exports: the report's bands written once, top to bottom, without
// page breaks, page headers or page footers (the hospital's header is written once at the top). Both
// write the bands as they come, so that neither holds the whole report, and both write straight into
// the file they are given (see ExportFile: whoever replaces a user's file places it).
#include "backends/reporting/DefinitionReport.h"

#include "backends/reporting/ExportFile.h"
#include "backends/reporting/ReportBands.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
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

// Opened on `path`; rows are written in order and go to a scratch file as they come (the
// library's, in the folder for temporary files, gone with the process), and into `path` at close.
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
        errno = 0;
        const lxw_error error = workbook_close(m_book);
        const int cause = errno;
        m_book = nullptr;
        if (error == LXW_NO_ERROR) return;
        if (cause == ENOSPC || cause == EDQUOT) throw ReportError(writeFailureText(m_path, cause));
        throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(m_path, QString::fromUtf8(lxw_strerror(error))));
    }
    void text(int row, int col, const QString& text, lxw_format* format = nullptr) {
        if (text.isEmpty()) return;
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), format);
        checkScratch();
    }
    void number(int row, int col, double value, const QString& pattern, bool bold) {
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, numberFormat(pattern, bold));
        checkScratch();
    }
    void width(int col, double points) { worksheet_set_column(m_sheet, lxw_col_t(col), lxw_col_t(col), points / 5.5, nullptr); }
    lxw_format* bold() const { return m_bold; }
    lxw_format* large() const { return m_large; }

private:
    // The rows go to the scratch file as each row is left: a write the disk refused there stops the
    // export at once, not at the close.
    void checkScratch() {
        std::FILE* scratch = m_sheet ? m_sheet->optimize_tmpfile : nullptr;
        if (!scratch || !std::ferror(scratch)) return;
        const int cause = errno;
        if (cause == ENOSPC || cause == EDQUOT)
            throw ReportError(QStringLiteral("The file %1 cannot be written: the disk of the folder for temporary files (%2) "
                                             "is full. Free some space on it (or ask the system administrator to), then "
                                             "export the report again.")
                                  .arg(m_path, QDir::toNativeSeparators(QDir::tempPath())));
        throw ReportError(QStringLiteral("The file %1 cannot be written: its rows cannot be kept in the folder for temporary "
                                         "files (%2).")
                              .arg(m_path, QDir::toNativeSeparators(QDir::tempPath())));
    }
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
    // The file is made (the user's alone, 0600) before any row is written, so that one that cannot
    // be is said at once; the workbook writes into it at its close. No other file is made beside it.
    ExportFile file(path);
    file.create();
    file.close();
    Workbook book(path);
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
    file.keep();
}

void DefinitionReport::exportRtf(const QString& path) {
    const std::unique_ptr<RunSection> fresh = run(outputConnection());
    const RunSection& root = *fresh;
    const QString cancelled = QStringLiteral("The report %1 was cancelled: nothing was written.").arg(m_fileName);
    // Straight into `path`, the user's alone (0600); a failure or a cancel part-way leaves no half a
    // report under its name.
    ExportFile file(path);
    file.create();
    // The text goes to the file a block at a time; a block the disk refuses stops the export.
    QByteArray doc;
    auto flush = [&] {
        if (file.write(doc) != doc.size()) file.check();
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
    file.finish();
}

}  // namespace reporting
