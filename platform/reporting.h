// The report engine: opens a report by the file name the laboratory uses ("LabChargeSlip.rpt"),
// points it at one of the hospital's databases, fills its parameter fields and sub-reports, then
// previews it in a viewer control, prints it on the default printer or exports it to a file.
//
// The engine runs the report's data commands on the program's own connection, or on connections it
// opens from that one (Connection::openAnother) for what it reads apart from the window's thread: it
// never receives or keeps a log-on password. Database names are identifiers from a fixed list, never user text;
// every parameter value reaches the database as a bound value.
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

class QPainter;

namespace platform {

class Connection;

// A failure of the report layer itself (unknown report, unknown sub-report or database name,
// a parameter field that does not exist, a definition that cannot be read, a printer or file that
// cannot be written). `description()` is the text a window shows to the user. A failing data
// command raises the connection's DatabaseError with the server's own description instead.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

// The workstation has no printer to send a print-out to: nothing was printed, and the report can
// still be shown, exported or printed once a printer is set up.
class NoPrinter : public ReportError {
public:
    using ReportError::ReportError;
};

// Long work stopped by its user (see ReportProgress): nothing reached the printer and no file was
// written. The description says which.
class ReportCancelled : public ReportError {
public:
    using ReportError::ReportError;
};

// Long work on a report (printing, an export) tells its progress as it goes: `done` 0 when it starts,
// then the pages (or, for an export without pages, lines) done so far, and `total` when it is
// known, else 0; and `done` -1 once it has ended, however it ended. Returning false stops the work:
// nothing reaches the printer, no half-written file is left, and the call raises ReportCancelled.
using ReportProgress = std::function<bool(int done, int total)>;

enum class ExportFormat { Pdf, Xlsx, Rtf };

// The save dialog's filter for a format, naming the format actually written
// ("Microsoft Excel Workbook (*.xlsx)", "Rich Text Format (*.rtf)", "PDF Document (*.pdf)").
inline QString exportFilter(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral("PDF Document (*.pdf)");
    case ExportFormat::Xlsx: return QStringLiteral("Microsoft Excel Workbook (*.xlsx)");
    case ExportFormat::Rtf: return QStringLiteral("Rich Text Format (*.rtf)");
    }
    return {};
}

// The file extension of a format, with its dot (".pdf", ".xlsx", ".rtf").
inline QString exportExtension(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral(".pdf");
    case ExportFormat::Xlsx: return QStringLiteral(".xlsx");
    case ExportFormat::Rtf: return QStringLiteral(".rtf");
    }
    return {};
}

// The database names a report may be pointed at. Matched without regard to case, as the server
// compares database names.
inline const QStringList& reportDatabaseNames() {
    static const QStringList names{QStringLiteral("Laboratory"), QStringLiteral("Build_File"),
                                   QStringLiteral("Billing"),    QStringLiteral("Station"),
                                   QStringLiteral("Patient_Data")};
    return names;
}

// The Boolean options of a report (setOption). Our engine never prompts for anything; the option is
// accepted and remembered so that the callers that switch it off before a direct print keep working
// unchanged. While ProgressDialog is on, printing and exports tell their progress to the report's
// progress handler (the viewer showing the report shows it and offers to cancel); off, they run
// without telling (a viewer still shows that its own print or export runs, with its Cancel). Both are
// on when a report is opened.
namespace ReportOptions {
inline const QString ParameterPrompting = QStringLiteral("ParameterPrompting");
inline const QString ProgressDialog = QStringLiteral("ProgressDialog");
}  // namespace ReportOptions

// What a reader sees on one page, band by band, without any widget: for tests and for checks.
struct RenderedRow {
    enum class Kind {
        HeaderLine,      // page header text: the hospital's name, address, title, parameter lines
        ColumnHeadings,  // `cells`: the headings of the columns
        GroupHeader,     // `text`: the group's caption; `level` 0 for the outermost group
        Detail,          // `cells`: one formatted value per column
        GroupFooter,     // `text`: the caption; `cells`: the group's totals under their columns
        GrandTotal,      // `text`: the caption; `cells`: the report's totals under their columns
        SubreportTitle,  // `text`: the title of a sub-report printed inside the report
        PageFooter,      // `text`: e.g. "Page 3"
        Chart,           // `text`: the chart's title; `cells`: the legend's labels, then the category labels
    };
    Kind kind = Kind::Detail;
    int level = 0;
    QString text;
    QStringList cells;
};

struct RenderedPage {
    int number = 0;  // 1-based
    QVector<RenderedRow> rows;
};

// An entry of the group tree: a group's caption and the page its header is printed on.
struct GroupMark {
    int level = 0;
    QString caption;
    int page = 1;
};

// One opened report (or one of its sub-reports: the same operations). Pages are laid out lazily:
// asking for page n lays out pages up to n only, so the first page of a long report is ready
// without waiting for the rest. A report holds only a few laid-out pages, those near the page last
// asked for: a page dropped is laid out again (its rows read again) when it is asked for anew.
// Printing and export lay out, draw and drop one page at a time. Changing the database, a parameter
// or the document text drops the pages laid out so far; the data command runs again when a page is
// next asked for.
class Report {
public:
    virtual ~Report() = default;

    // The laboratory's file name the report was opened by, and the definition's title.
    virtual QString fileName() const = 0;
    virtual QString title() const = 0;

    // The document text the page header prints (the hospital's name). Sub-reports that are not
    // given their own print their parent's.
    virtual void setDocumentText(const QString& text) = 0;
    virtual QString documentText() const = 0;

    // Points every table of the report at `name`, one of reportDatabaseNames() in any case;
    // anything else raises ReportError. Sub-reports not given their own use their parent's.
    virtual void setDatabase(const QString& name) = 0;
    virtual QString database() const = 0;

    // Parameter fields in the report's own order. setParameter with an index outside
    // 0 .. parameterCount()-1 raises ReportError. A field given no value prints empty; a data
    // command that needs it raises ReportError naming the field.
    virtual int parameterCount() const = 0;
    virtual QStringList parameterNames() const = 0;
    virtual void setParameter(int index, const QVariant& value) = 0;
    virtual QVariant parameter(int index) const = 0;

    // A sub-report by name (case-insensitive); ReportError if the report has none of that name.
    // The reference stays valid as long as this report lives.
    virtual Report& openSubreport(const QString& name) = 0;
    virtual QStringList subreportNames() const = 0;

    // Boolean options by name (ReportOptions); an unknown name raises ReportError.
    virtual void setOption(const QString& name, bool on) = 0;
    virtual bool option(const QString& name) const = 0;

    // Prints every page on the default printer without any dialog; raises ReportError when there
    // is no default printer or the printer refuses the job.
    virtual void print() = 0;
    // Prints pages `fromPage` to `toPage` (1-based, both included; `toPage` 0: to the last page) on
    // the default printer. The rows after `toPage` are not read. ReportError when the report has no
    // page `fromPage` or the range is empty.
    virtual void printPages(int fromPage, int toPage) {
        if (fromPage > 1 || toPage != 0) throw ReportError(QStringLiteral("This report cannot print a range of pages."));
        print();
    }
    // Where print, printPages and exportTo tell their progress (see ReportProgress); an empty
    // handler: nowhere.
    virtual void setProgressHandler(ReportProgress handler) { (void)handler; }
    // Writes the whole report to `path` without prompting, straight into it (created private to the
    // user, or emptied); raises ReportError when the file cannot be written, saying so when the disk
    // is full. An export that fails or is cancelled part-way removes what it wrote: a caller that
    // must keep an earlier file of the name writes into a file of its own and puts it in place.
    virtual void exportTo(const QString& path, ExportFormat format) = 0;

    // Paging. pageCount() lays out every page (keeping only the last few); pageCountSoFar() only
    // tells how many have been laid out so far.
    virtual int pageCount() = 0;
    virtual int pageCountSoFar() const = 0;
    virtual bool layoutComplete() const = 0;
    // Lays out pages up to `page` (1-based); false when the report has fewer pages.
    virtual bool hasPage(int page) = 0;
    // Lays out up to `pages` further pages; returns how many are ready now.
    virtual int layoutMore(int pages) = 0;
    // The page size in points (1/72 inch), and the drawing of one page in points onto a painter
    // whose transformation maps points to the device (preview, printer, PDF share this drawing).
    virtual QSizeF pageSize() const = 0;
    virtual void paintPage(QPainter& painter, int page) = 0;

    // What a reader sees, without widgets. Page numbers are 1-based; a page beyond the last
    // raises ReportError.
    virtual RenderedPage renderedPage(int page) = 0;
    // The page as plain text: one line per band, cells separated by " | ".
    virtual QString renderedText(int page) = 0;
    // The groups laid out so far with the page of each header.
    virtual QVector<GroupMark> groupTree() const = 0;

    // Lays out page `page` (again, when it was dropped) so that drawing it next reads nothing;
    // false when the report has fewer pages.
    virtual bool preparePage(int page) { return hasPage(page); }
    // Draws page `page` when it is laid out and held now, reading nothing; false otherwise (the page
    // is then to be laid out first). Safe on the window's thread while pages are being laid out on
    // the thread that reads apart and while work runs apart.
    virtual bool paintHeldPage(QPainter& painter, int page) {
        (void)painter;
        (void)page;
        return false;
    }

    // Reading apart: a viewer may lay out a report's pages on a thread of its own, so that its
    // window answers while a data command runs. The viewer reads in steps (a page, a few more pages,
    // the last page), each begun with beginReadingApart on that thread; until endReadingApart, there
    // too, the pages laid out for the viewer (hasPage, preparePage, layoutMore, pageCount) are read
    // on a connection of the report's own, opened and used on that thread only. Nothing else may lay
    // out the report's pages meanwhile; paintHeldPage, the counts and the group tree may be asked
    // from the window's thread, and printing and exports run apart (runApart) beside it.
    virtual bool canReadApart() const { return false; }
    // Begins a step of reading. A stop asked for after the last step ended (a Cancel that came late)
    // stops nothing from here on.
    virtual void beginReadingApart() {}
    // Ends the reading: the pages laid out stay, and a reading that was stopped reads on when asked
    // again. Returns the reading connection, for the caller to drop later on this same thread: its
    // closing waits for any opening of the same database (a print's, an export's), which nothing
    // interrupts, and whoever waits for the end need not wait for that.
    virtual std::shared_ptr<Connection> endReadingApart() { return nullptr; }
    // From any thread, without waiting for anything: the step of reading that runs now stops at once
    // and raises ReportCancelled (a step still opening its connection stops as soon as it has opened
    // it, reading nothing; one that has not begun to open it opens none); the pages laid out before
    // it stay, and the report reads no further page until it changes.
    virtual void stopReading() {}
    // From the window's thread, after stopReading, by a viewer that leaves the report or cancels its
    // reading: true when the step of reading that runs now is still opening its connection, a log-on
    // that nothing interrupts (or closing the one an earlier stop interrupted for good, which waits
    // for any other opening of the same database). No step of reading closes a connection anywhere
    // else: the one a stop spends is kept until the next step changes it, or the reading ends.
    // That step then ends the reading itself (as endReadingApart does) once its connection has opened,
    // dropping it unused, and the viewer need not wait for it; until it has ended, anything else that
    // lays out the report's pages waits for it. False: the step ends at once, and the viewer ends the
    // reading (endReadingApart) as usual.
    virtual bool letReadingGo() { return false; }

    // Long work away from the window's thread: runs `work` (calls of this report: print,
    // printPages, exportTo, hasPage) on a thread of its own, where the report reads on a connection
    // of its own, and returns when it has ended, raising what it raised. Meanwhile the calling thread
    // goes on with its events: the window answers and repaints, and its Cancel can call stopApart.
    // The progress handler (setProgressHandler) is told on the calling thread: 0 at once, the work's
    // progress as it goes, -1 at the end; when it says stop, the work stops as with stopApart. A
    // report that cannot be read apart runs `work` here. One work apart at a time.
    virtual void runApart(const std::function<void()>& work) { work(); }
    // From the window's thread: the work running apart stops at once, the command it runs included,
    // and runApart raises ReportCancelled (nothing printed, no file written). A work whose thread is
    // still opening its connection ends for its caller at once: runApart does not wait for the
    // log-on, and the thread drops the connection once it opens, running none of the work.
    virtual void stopApart() {}
};

// The viewer control: previews a report one page at a time in a scroll area, with a page
// navigator, zoom and a group tree that jumps to a group's page. A report that can be read apart
// (Report::canReadApart) is read on a thread of the viewer's own: the window answers while a data
// command runs, the viewer says that it reads, and its Cancel stops the command at once. The pages
// after the first are laid out a few at a time after the first shows, and the viewer says so too;
// a page laid out and held meanwhile shows at once. While the report it shows is printed or
// exported (by the viewer or by anyone holding the report), it shows the progress with a Cancel
// button; leaving the report cancels that work and any reading, without waiting for a reading
// that is still opening its connection.
class ReportViewer : public QWidget {
public:
    using QWidget::QWidget;

    virtual void setReport(std::shared_ptr<Report> report) = 0;
    virtual std::shared_ptr<Report> report() const = 0;
    // 1: the page fitted to the width of the viewer; 2: the whole page; otherwise a percentage.
    virtual void setZoom(int level) = 0;
    virtual int zoom() const = 0;
    virtual void setGroupTreeVisible(bool visible) = 0;
    virtual bool groupTreeVisible() const = 0;
    // Prints the report on the default printer (Report::print), and exports it to `path`
    // (Report::exportTo): both run apart from the window's thread (Report::runApart) while the
    // viewer shows their progress (or, when the report tells none, that they run) with a Cancel that
    // stops them at once; the pages laid out meanwhile wait, and leaving the report stops them.
    // Both raise as the report does, and refuse while the first page is being read or another print
    // or export of the report runs.
    virtual void printReport() = 0;
    virtual void exportReport(const QString& path, ExportFormat format) = 0;

    // Whether the viewer is reading the report's pages now (the first page, a page asked for, or
    // more pages after the first shows).
    virtual bool reading() const { return false; }
    // Told when reading the report's pages stopped before their end (a failing data command, the
    // limit on a command's running time, the user's Cancel): `failure` what stopped it (a
    // ReportCancelled after a Cancel), `pagesShown` whether the viewer shows a page read before.
    using ReadingStopped = std::function<void(std::exception_ptr failure, bool pagesShown)>;
    virtual void setReadingStopped(ReadingStopped handler) { (void)handler; }

    // Navigation; pages are 1-based. Going beyond the pages stays on the last one.
    virtual int currentPage() const = 0;
    virtual int pageCountSoFar() const = 0;
    virtual void showPage(int page) = 0;
    virtual void showFirstPage() = 0;
    virtual void showPreviousPage() = 0;
    virtual void showNextPage() = 0;
    virtual void showLastPage() = 0;
};

class ReportEngine {
public:
    virtual ~ReportEngine() = default;

    // The laboratory's file name, with or without a folder ("\\" or "/") and extension, any case.
    virtual bool exists(const QString& fileName) const = 0;
    // Opens the report; ReportError ("The report ... is not defined ...") for an unknown name or an
    // unreadable definition.
    virtual std::shared_ptr<Report> open(const QString& fileName) = 0;
    virtual ReportViewer* createViewer(QWidget* parent) = 0;
};

}  // namespace platform
