// A report opened from its definition: runs the data commands on the program's connection (or on a
// connection of its own on a thread that reads apart), turns the rows into bands (header, groups,
// details, totals, sub-reports) and lays the bands out on pages one page at a time, so that the
// first page is ready long before the last.
//
// Threads: the pages are laid out by one thread at a time (the window's, or the viewer's reading
// thread, under the layout lock); a work apart (runApart: a print, an export, a first page read
// ahead) runs on a thread of its own beside it. What they share (the pages held, the counts, the
// group tree, why a layout stopped) is under one lock; the runs of the data commands belong to the
// thread that lays out.
#pragma once

#include "backends/reporting/ReportBands.h"
#include "backends/reporting/ReportDefinition.h"
#include "platform/database.h"
#include "platform/reporting.h"

#include <QMap>
#include <QPageLayout>

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QIODevice;
class QPagedPaintDevice;

namespace reporting {

struct Layout;
struct Page;
struct RunSection;
struct Band;

class DefinitionReport : public platform::Report {
public:
    DefinitionReport(std::shared_ptr<const Definition> definition, std::shared_ptr<platform::Connection> connection,
                     QString fileName, DefinitionReport* parent = nullptr,
                     QStringList procedures = reportProcedures());
    ~DefinitionReport() override;

    QString fileName() const override { return m_fileName; }
    QString title() const override { return m_def->title; }

    void setDocumentText(const QString& text) override;
    QString documentText() const override;
    void setDatabase(const QString& name) override;
    QString database() const override;

    int parameterCount() const override { return int(m_def->parameters.size()); }
    QStringList parameterNames() const override { return m_def->parameters; }
    void setParameter(int index, const QVariant& value) override;
    QVariant parameter(int index) const override;

    Report& openSubreport(const QString& name) override;
    QStringList subreportNames() const override;

    void setOption(const QString& name, bool on) override;
    bool option(const QString& name) const override;

    // Prints to the workstation's default printer (see printTo).
    void print() override;
    void printPages(int fromPage, int toPage) override;
    // Sends pages `fromPage` to `toPage` (`toPage` 0: to the last) to the print queue `queue`; a
    // queue that refuses it raises ReportError with the print server's reason. Returns the print
    // server's id of the job.
    int printTo(const QString& queue, int fromPage = 1, int toPage = 0);
    // The print server's id of the job the last print sent (0 before any), by which its state can be
    // asked of the server.
    int lastPrintJob() const {
        const std::lock_guard<std::mutex> lock(m_stateLock);
        return m_lastPrintJob;
    }
    void exportTo(const QString& path, platform::ExportFormat format) override;
    // Writes pages `fromPage` to `toPage` (`toPage` 0: to the last) as a PDF document into `device`,
    // from a run of the data commands of its own: each page is laid out, drawn and dropped in
    // turn, and no row after page `toPage` is read. Returns the pages written.
    int writePdf(QIODevice& device, int fromPage = 1, int toPage = 0);
    void setProgressHandler(platform::ReportProgress handler) override;

    // The most pages a report keeps laid out for the viewer.
    static constexpr int kPagesHeld = 8;
    // The pages it keeps now.
    int pagesHeld() const {
        const std::lock_guard<std::mutex> lock(m_stateLock);
        return int(m_pages.size());
    }

    int pageCount() override;
    int pageCountSoFar() const override;
    bool layoutComplete() const override;
    bool hasPage(int page) override;
    int layoutMore(int pages) override;
    QSizeF pageSize() const override;
    void paintPage(QPainter& painter, int page) override;

    platform::RenderedPage renderedPage(int page) override;
    QString renderedText(int page) override;
    QVector<platform::GroupMark> groupTree() const override;
    bool preparePage(int page) override;
    bool paintHeldPage(QPainter& painter, int page) override;

    bool canReadApart() const override { return m_readsApart && m_connection && !m_parent; }
    // Whether a viewer may read this report apart, and work run apart (its engine says; on by default).
    void setReadsApart(bool on) { m_readsApart = on; }
    void beginReadingApart() override;
    std::shared_ptr<platform::Connection> endReadingApart() override;
    void stopReading() override;
    bool letReadingGo() override;
    void runApart(const std::function<void()>& work) override;
    void stopApart() override;

    const Definition& definition() const { return *m_def; }

private:
    void forgetStoppedLayout();
    // Ends the reading apart (see endReadingApart), under the layout lock, on the reading thread;
    // returns the reading connection, which its caller drops.
    std::shared_ptr<platform::Connection> endReading();
    friend struct RunSection;
    // The value of parameter field `index` as the report reads it: a shorter call's values are
    // taken by the short call's own order (Definition::shortCalls). Unset: no value.
    std::optional<QVariant> fieldValue(int index) const;
    // The parameter fields a shorter call passes, in its order; null for a call of every field.
    const QStringList* shortCallLayout() const;
    // False only for a field that the shorter call in use does not pass at all.
    bool callPasses(int index) const;

    void invalidate();
    // A new run of the data commands on `connection`, ready to lay out its first page.
    std::unique_ptr<Layout> startLayout(platform::Connection* connection) const;
    // The connection the viewer's pages are read on: the report's own on the thread that reads
    // apart, the program's elsewhere. The runs of the viewer's layout that read on another one are
    // dropped first.
    platform::Connection* layoutConnection();
    // Lays out the next page of `run`; false at its end. A page laid out for the first time counts
    // and adds its groups to the tree.
    bool step(Layout& run, Page& page);
    // Keeps `page` among the pages held, dropping the one farthest from the page last asked for.
    void keep(Page&& page);
    // Runs `work` on the viewer's layout: a failure stops the layout where it was (the pages laid
    // out before it stay) and is given again for any later page until the report changes.
    template <typename Fn> auto guarded(Fn&& work);
    // Lays out page `number` (again) as needed and holds it; false when the report has fewer pages.
    bool layOutPage(int number);
    // Runs `fn` on page `number` under the lock when it is held; false when it is not.
    template <typename Fn> bool withHeldPage(int number, Fn&& fn);
    // Runs `fn` on page `number`, laid out (again) as needed; ReportError when there is none.
    template <typename Fn> void withPage(int number, Fn&& fn);
    void drawPage(QPainter& painter, const Page& page) const;
    // One piece of long work as the progress handler sees it (see platform::ReportProgress).
    class Work;
    // A work running apart (runApart): its thread, its connection and whether it was told to stop.
    struct Apart;
    // The work apart running on the calling thread, or null.
    std::shared_ptr<Apart> apartHere() const;
    // The connection a print or export reads on: the work apart's own on its thread, the program's
    // elsewhere.
    platform::Connection* outputConnection();
    // The connection of the work apart `apart`, opened on its thread before it was handed the work.
    platform::Connection* apartConnection(Apart& apart);
    std::unique_ptr<RunSection> run(platform::Connection* connection) const;
    QString effectiveDatabase() const;
    QPageLayout pageLayout() const;
    void exportXlsx(const QString& path);
    void exportRtf(const QString& path);

    std::shared_ptr<const Definition> m_def;
    std::shared_ptr<platform::Connection> m_connection;
    QString m_fileName;
    DefinitionReport* m_parent;
    QStringList m_procedures;  // the procedures its data command may call
    std::optional<QString> m_documentText;
    QString m_database;  // empty: the parent's, else the definition's, else "Laboratory"
    QVector<std::optional<QVariant>> m_parameters;
    QMap<QString, bool> m_options;
    std::vector<std::unique_ptr<DefinitionReport>> m_subreports;
    // The viewer's pages come from two runs of the data commands: the frontier lays out pages never
    // laid out before; a page dropped and asked for again is laid out by a second run from the
    // first page on (a forward-only result cannot go back), which becomes the frontier once it
    // catches up with it. Both belong to the thread that lays out the pages.
    std::unique_ptr<Layout> m_frontier;
    std::unique_ptr<Layout> m_revisit;
    // Held while the viewer's pages are laid out (and while the runs that lay them out change), so
    // that one thread at a time lays them out: a step of a reading its viewer let go while it opened
    // its connection may still run when the report is used again.
    mutable std::recursive_mutex m_layoutLock;
    // Under m_stateLock: what the window's thread and a work apart read while pages are laid out.
    mutable std::mutex m_stateLock;
    std::map<int, Page> m_pages;  // at most kPagesHeld, those nearest m_focus
    int m_focus = 1;              // the page last asked for
    int m_known = 0;              // pages laid out at least once
    bool m_complete = false;      // the last page has been laid out
    QVector<platform::GroupMark> m_marks;
    std::exception_ptr m_layoutFailure;  // why the last layout stopped part-way, until the report changes
    bool m_layoutCancelled = false;       // that was its user's Cancel: printing and exports still run
    int m_lastPrintJob = 0;
    // Reading apart (see platform::Report): the reading connection is opened on the reading thread at
    // its first read, outside the lock (stopReading, from any thread, never waits for a log-on).
    bool m_readsApart = true;
    bool m_apart = false;
    const void* m_readingThread = nullptr;  // the thread that reads apart
    mutable std::mutex m_readingLock;
    std::shared_ptr<platform::Connection> m_reading;  // under m_readingLock
    // Under m_readingLock: m_reading was interrupted for good (a stop), and the next step closes it
    // and opens another.
    bool m_readingSpent = false;
    // Under m_readingLock: the reading connection changes (the one spent is being closed, the next
    // opened), which nothing interrupts.
    bool m_readingOpens = false;
    bool m_readingLeft = false;  // under m_readingLock: its viewer let the reading go while it opened
    bool m_readingEndedByStep = false;  // under the layout lock: the step that ran ended the reading
    std::atomic<bool> m_stopRequested{false};
    std::shared_ptr<Apart> m_workApart;  // under m_readingLock
    platform::ReportProgress m_progress;
};

}  // namespace reporting
