// The viewer control: one page at a time in a scroll area, a page navigator, zoom, and a group tree
// that jumps to the page of a group. A report that can be read apart is read on a thread of the
// viewer's own, one step at a time (a page asked for, or a few more pages after the first), so that
// the window answers while a data command runs: the viewer says that it reads (the pages laid out
// after the first too, once that takes a moment) and its Cancel stops the command at once. A page
// laid out and held shows at once, whatever step runs meanwhile; the page shown is drawn from a
// recording of it, so drawing never reads. Printing and exports run apart as well (Report::runApart):
// while the report it shows is printed or exported (by the viewer or by its window), a progress bar
// with a Cancel button replaces the navigator, the pages laid out wait and the keyboard is on the page
// (its Cancel takes no keyboard focus: a key typed on never presses it); leaving the report cancels
// that work and the reading.
#pragma once

#include "platform/reporting.h"

#include <QElapsedTimer>
#include <QPicture>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>

class QComboBox;
class QKeyEvent;
class QWheelEvent;
class QLabel;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace reporting {

class PageCanvas;

class ReportViewerWidget : public platform::ReportViewer {
    Q_OBJECT
public:
    explicit ReportViewerWidget(QWidget* parent = nullptr);
    ~ReportViewerWidget() override;

    void setReport(std::shared_ptr<platform::Report> report) override;
    std::shared_ptr<platform::Report> report() const override { return m_report; }
    void setZoom(int level) override;
    int zoom() const override { return m_zoom; }
    void setGroupTreeVisible(bool visible) override;
    bool groupTreeVisible() const override { return m_treeVisible; }
    void printReport() override;
    void exportReport(const QString& path, platform::ExportFormat format) override;
    bool reading() const override { return m_readingNow; }
    void setReadingStopped(ReadingStopped handler) override { m_onStopped = std::move(handler); }

    int currentPage() const override { return m_page; }
    int pageCountSoFar() const override;
    void showPage(int page) override;
    void showFirstPage() override { showPage(1); }
    void showPreviousPage() override;
    void showNextPage() override;
    void showLastPage() override;

    // The background layout's step: lays out a few more pages (on the reading thread, when the
    // report reads apart). Public for tests.
    void layoutSomeMore();
    // For tests: runs the event loop until no reading step runs or waits (the report's last step
    // has ended, or the background layout has nothing more to do when `toTheEnd`).
    Q_INVOKABLE void waitForReading(bool toTheEnd = false);
    // For tests: waits, without letting the window's events run, until what was handed to the
    // reading thread before has run there (the step that runs has ended; the viewer has not taken
    // its outcome in yet).
    void settleReadingThread();
    // The picture of the page shown, as the canvas draws it.
    const QPicture& shownPage() const { return m_picture; }
    // The scale from page points to screen pixels for the current zoom.
    double scale() const;
    QTreeWidget* groupTree() const { return m_tree; }
    // Whether a print or export of the report is running, and the progress it told last.
    bool busy() const;
    QProgressBar* progressBar() const { return m_progressBar; }
    QToolButton* cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkReadyFor(const QString& noReport, const QString& again) const;
    struct Work;
    // Runs a print or export of the report shown apart, with its progress and Cancel on show.
    void runWork(const std::function<void(platform::Report&)>& work);
    // Attaches the progress of `report`'s long work to this viewer, or detaches the current one
    // (cancelling what runs).
    void attachProgress(const std::shared_ptr<platform::Report>& report);
    void showProgress(int done, int total);
    void updateCanvas();
    void updateNavigator();
    void addGroupMarks();
    void layoutFailed(std::exception_ptr failure);
    // One step of reading: a page to show (`page` > 0), the last page (-1), or more pages (0).
    enum class Step { Page, Last, More };
    struct Outcome;
    // Shared with the steps on the reading thread: which step runs there, and which one a Cancel
    // stopped, so that a Cancel stops the step it was meant for and none after it.
    struct StepControl;
    void read(Step step, int page = 0);
    void readDone(const Outcome& outcome);
    // The page shown, or the one asked for while a step reads.
    int pageAsked() const;
    // Shows page `page` at once when the report holds it laid out; false otherwise.
    bool showHeldPage(int page);
    // Stops the step of reading posted last, whether it runs already or is still to begin.
    void stopStep();
    // The pages after those laid out are not read: the user cancelled their layout.
    void stopLayoutAsCancelled();
    // The Cancel of the panel: the print or export that runs, or the reading.
    void cancelClicked();
    // Lets go of the report's reading: stops what runs and gives the reading connection up.
    void stopReadingApart();
    // Says that the viewer reads, or not, as it stands: at once for a page asked for, after a moment
    // for the pages laid out after it.
    void updateReadingShown();
    void showReading(bool on);
    // Records page m_page of the report for the canvas (the page is laid out and held).
    void recordPage();
    void onZoomChosen(int index);
    void onTreeItem(QTreeWidgetItem* item);
    // PageDown and PageUp turn pages; true when the key was one of them (left not accepted while a
    // print or export runs).
    bool turnPageByKey(QKeyEvent& key);
    // The wheel past the end (or the top) of a page turns to the next (or previous) one.
    bool turnPageByWheel(const QWheelEvent& wheel);

    std::shared_ptr<platform::Report> m_report;
    int m_page = 0;
    int m_zoom = 1;
    bool m_treeVisible = false;
    int m_marksShown = 0;
    QString m_layoutError;
    QVector<QTreeWidgetItem*> m_treeParents;

    QToolButton* m_first;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_last;
    QLabel* m_pageLabel;
    QComboBox* m_zoomBox;
    QSplitter* m_splitter;
    QTreeWidget* m_tree;
    QScrollArea* m_scroll;
    PageCanvas* m_canvas;
    QTimer m_layoutTimer;
    QWidget* m_progressPanel;
    QProgressBar* m_progressBar;
    QLabel* m_progressLabel;
    QToolButton* m_cancel;
    std::shared_ptr<Work> m_work;
    QElapsedTimer m_sinceEvents;

    class ReadingThread;
    std::unique_ptr<ReadingThread> m_thread;
    std::shared_ptr<StepControl> m_control;
    struct Inbox;
    std::shared_ptr<Inbox> m_inbox;
    bool m_apart = false;        // the current report reads on m_thread
    bool m_readingNow = false;   // a step of reading runs
    Step m_stepRead = Step::Page;  // the step that runs, and the page it reads
    int m_stepPage = 0;
    quint64 m_stepToken = 0;     // of the step posted last
    bool m_superseded = false;   // the page that step reads is no longer the one asked for
    bool m_stopAsked = false;    // a Cancel came while the pages after the first were laid out
    int m_wanted = 0;            // a page asked for while a step ran (-1: the last)
    bool m_stopped = false;      // the reading stopped before the end (failure or Cancel)
    quint64 m_generation = 0;    // steps of a report the viewer has left are ignored
    int m_ready = 0;             // pages laid out, as told after the last step
    bool m_complete = false;
    QPicture m_picture;
    bool m_fromEnd = false;      // the page asked for is shown from its end (the wheel went back)
    QTimer m_readingShown;       // the pages laid out after the first are said after a moment
    bool m_readingSaid = false;  // the panel says "Reading the report..."
    bool m_workShown = false;    // the panel shows the progress of a print or export
    QPointer<QWidget> m_focusBeforeWork;  // had the keyboard before the work took it to the page
    ReadingStopped m_onStopped;
};

}  // namespace reporting
