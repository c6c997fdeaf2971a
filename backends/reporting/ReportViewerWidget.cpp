#include "backends/reporting/ReportViewerWidget.h"

#include "backends/reporting/ThreadsLetGo.h"

#include "platform/database.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QProgressBar>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <mutex>

namespace reporting {

// The long work (print, export) of the report shown: how many runs at once, and whether the user
// asked to stop. A report keeps its handler after the viewer has moved on only while its work runs;
// that work is then told to stop.
struct ReportViewerWidget::Work {
    QPointer<ReportViewerWidget> viewer;
    int running = 0;
    bool cancelled = false;
};

// The thread a viewer reads its reports on: one step at a time, in the order asked. A viewer that
// leaves its report waits for the step that runs, which the stop ends at once, and for the end of
// the reading; never for a connection's opening or closing, which may wait for another opening of
// the same data folder (a print's, an export's) and which nothing interrupts. A thread whose step
// still changes its connection (closes the one a stop spent, opens the next), or that closes the
// reading connection after the viewer has left its report, is let go: it ends after its steps and is
// deleted then, and the next report is read on a thread of its own.
class ReportViewerWidget::ReadingThread {
public:
    ReadingThread() {
        m_thread.setObjectName(QStringLiteral("report reading"));
        m_context.moveToThread(&m_thread);
        m_thread.start();
    }
    ~ReadingThread() {
        m_thread.quit();
        m_thread.wait();
    }
    void post(std::function<void()> work) { QMetaObject::invokeMethod(&m_context, std::move(work), Qt::QueuedConnection); }
    // Runs `work` after the steps asked before it, and waits for it.
    void runAndWait(std::function<void()> work) {
        QMetaObject::invokeMethod(&m_context, std::move(work), Qt::BlockingQueuedConnection);
    }
    // Ends the thread after the steps asked before, without waiting for them.
    static void letGo(std::unique_ptr<ReadingThread> reading) {
        reading->post([] { QThread::currentThread()->quit(); });
        QThread* thread = &reading->m_thread;
        reporting::letGo(thread, [reading = reading.release()] { delete reading; });
    }

private:
    QThread m_thread;
    QObject m_context;  // lives on m_thread; goes after it has stopped
};

// Where the steps on the reading thread tell their outcome: the viewer, for as long as it lives.
struct ReportViewerWidget::Inbox {
    std::mutex lock;
    ReportViewerWidget* viewer = nullptr;  // under `lock`
};

struct ReportViewerWidget::Outcome {
    quint64 generation = 0;
    Step step = Step::More;
    int page = 0;
    bool found = false;
    std::exception_ptr failure;
};

struct ReportViewerWidget::StepControl {
    std::mutex lock;
    quint64 running = 0;  // the step that runs on the reading thread (0: none)
    quint64 stopped = 0;  // the step a Cancel stopped
};

// Draws the page shown at the viewer's scale, from its recording: drawing never reads the report,
// which may be reading on the viewer's thread meanwhile.
class PageCanvas : public QWidget {
public:
    explicit PageCanvas(ReportViewerWidget* viewer) : QWidget(nullptr), m_viewer(viewer) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!m_viewer->report() || m_viewer->currentPage() < 1) return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const double s = m_viewer->scale();
        p.scale(s, s);
        p.drawPicture(0, 0, m_viewer->shownPage());
    }

private:
    ReportViewerWidget* m_viewer;
};

namespace {

QToolButton* navButton(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

constexpr int kPagesPerIdleStep = 10;
constexpr int kSayReadingAfterMs = 300;  // a background step that takes longer says that it reads
constexpr int kEventsEveryMs = 50;  // how often long work lets the window answer (Cancel, repaint)
constexpr int kPageGap = 12;  // pixels of grey around the page

}  // namespace

ReportViewerWidget::ReportViewerWidget(QWidget* parent) : platform::ReportViewer(parent) {
    setObjectName(QStringLiteral("ReportViewer"));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    m_first = navButton(this, "cmdFirstPage", QStringLiteral("|<"), tr("First page"));
    m_previous = navButton(this, "cmdPreviousPage", QStringLiteral("<"), tr("Previous page"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_next = navButton(this, "cmdNextPage", QStringLiteral(">"), tr("Next page"));
    m_last = navButton(this, "cmdLastPage", QStringLiteral(">|"), tr("Last page"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    m_zoomBox->addItem(tr("Page Width"), 1);
    m_zoomBox->addItem(tr("Whole Page"), 2);
    for (int percent : {50, 75, 100, 125, 150, 200}) m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent);
    for (QWidget* w : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_pageLabel),
                       static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_last)})
        bar->addWidget(w);
    bar->addSpacing(16);
    bar->addWidget(m_zoomBox);
    bar->addSpacing(16);

    m_progressPanel = new QWidget(this);
    m_progressPanel->setObjectName(QStringLiteral("progressPanel"));
    auto* progress = new QHBoxLayout(m_progressPanel);
    progress->setContentsMargins(0, 0, 0, 0);
    m_progressBar = new QProgressBar(m_progressPanel);
    m_progressBar->setObjectName(QStringLiteral("prgWork"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setMaximumWidth(220);
    m_progressLabel = new QLabel(m_progressPanel);
    m_progressLabel->setObjectName(QStringLiteral("lblWork"));
    m_cancel = new QToolButton(m_progressPanel);
    m_cancel->setObjectName(QStringLiteral("cmdCancelWork"));
    // Keys typed while the work runs never press it (a Space, an Enter): it takes a click, or its
    // access key.
    m_cancel->setText(tr("&Cancel"));
    m_cancel->setFocusPolicy(Qt::NoFocus);
    progress->addWidget(m_progressBar);
    progress->addWidget(m_progressLabel);
    progress->addWidget(m_cancel);
    m_progressPanel->hide();
    bar->addWidget(m_progressPanel);
    bar->addStretch(1);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("groupTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setVisible(false);
    m_tree->setEnabled(false);

    m_canvas = new PageCanvas(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageArea"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_canvas);
    m_scroll->viewport()->installEventFilter(this);
    // Page keys and the wheel reach the scroll area first: they turn pages here (see eventFilter).
    m_scroll->installEventFilter(this);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_scroll);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_scroll);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({180, 800});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_splitter, 1);

    // A page read here may stop on a failure the window says in a box (setReadingStopped): each
    // button, the layout's next step and a step read apart run as a user action of their own.
    connect(m_first, &QToolButton::clicked, this, platform::inSession([this] { showFirstPage(); }));
    connect(m_previous, &QToolButton::clicked, this, platform::inSession([this] { showPreviousPage(); }));
    connect(m_next, &QToolButton::clicked, this, platform::inSession([this] { showNextPage(); }));
    connect(m_last, &QToolButton::clicked, this, platform::inSession([this] { showLastPage(); }));
    connect(m_zoomBox, &QComboBox::activated, this, platform::inSession([this](int index) { onZoomChosen(index); }));
    connect(m_tree, &QTreeWidget::itemClicked, this,
            platform::inSession([this](QTreeWidgetItem* item) { onTreeItem(item); }));
    connect(m_cancel, &QToolButton::clicked, this, platform::inSession([this] { cancelClicked(); }));
    m_layoutTimer.setInterval(0);
    m_layoutTimer.setSingleShot(true);
    connect(&m_layoutTimer, &QTimer::timeout, this, platform::inSession([this] { layoutSomeMore(); }));
    m_readingShown.setInterval(kSayReadingAfterMs);
    m_readingShown.setSingleShot(true);
    connect(&m_readingShown, &QTimer::timeout, this, [this] {
        if (busy() || !m_report) return;
        if (m_readingNow || (m_page > 0 && !m_complete && !m_stopped)) showReading(true);
    });
    m_control = std::make_shared<StepControl>();
    m_inbox = std::make_shared<Inbox>();
    m_inbox->viewer = this;
    updateNavigator();
}

ReportViewerWidget::~ReportViewerWidget() {
    {
        // A step that ends from now on finds nobody to tell.
        const std::lock_guard<std::mutex> lock(m_inbox->lock);
        m_inbox->viewer = nullptr;
    }
    attachProgress(nullptr);
    stopReadingApart();
    // Nothing is left for it to do; it ends on its own.
    if (m_thread) ReadingThread::letGo(std::move(m_thread));
}

void ReportViewerWidget::attachProgress(const std::shared_ptr<platform::Report>& report) {
    if (m_work) {
        // The work of the report left behind stops at once; its report is told nothing more here.
        m_work->viewer = nullptr;
        if (m_work->running > 0) {
            m_work->cancelled = true;
            if (m_report) m_report->stopApart();
        } else if (m_report) {
            m_report->setProgressHandler({});
        }
        m_work.reset();
    }
    showProgress(-1, 0);
    if (!report) return;
    m_work = std::make_shared<Work>();
    m_work->viewer = this;
    report->setProgressHandler([work = m_work](int done, int total) {
        if (done == 0 && work->running++ == 0) work->cancelled = false;
        if (done < 0) work->running = std::max(0, work->running - 1);
        const bool cancelled = work->cancelled;
        // Last: showing the progress lets the window answer, which may close the viewer.
        if (work->viewer) work->viewer->showProgress(work->running > 0 ? std::max(done, 0) : -1, total);
        return !cancelled && !work->cancelled;
    });
}

bool ReportViewerWidget::busy() const { return m_work && m_work->running > 0; }

// `done` -1: no work runs (any more).
void ReportViewerWidget::showProgress(int done, int total) {
    const bool running = done >= 0;
    if (running != m_workShown) {
        m_workShown = running;
        // The panel says the work now, not the reading (which waits meanwhile).
        m_readingShown.stop();
        m_readingSaid = false;
        m_progressPanel->setVisible(running);
        for (QWidget* w : {static_cast<QWidget*>(m_zoomBox), static_cast<QWidget*>(m_tree)}) w->setEnabled(!running);
        if (running) {
            for (QToolButton* b : {m_first, m_previous, m_next, m_last}) b->setEnabled(false);
            m_cancel->setEnabled(true);
            m_sinceEvents.invalidate();
            // The keyboard goes to the page, which its arrows scroll meanwhile, not stays on the
            // button that began the work, which the window holds as long as it runs.
            if (QWidget* focus = window()->focusWidget(); focus != m_scroll) {
                m_focusBeforeWork = focus;
                m_scroll->setFocus(Qt::OtherFocusReason);
            }
        } else {
            if (m_focusBeforeWork && window()->focusWidget() == m_scroll && m_focusBeforeWork->isVisible() &&
                m_focusBeforeWork->isEnabled())
                m_focusBeforeWork->setFocus(Qt::OtherFocusReason);
            m_focusBeforeWork = nullptr;
            m_tree->setEnabled(m_treeVisible);
            updateNavigator();
            // The background layout waited for the work; it goes on.
            if (m_report && !m_complete && !m_stopped && !m_readingNow) m_layoutTimer.start();
            updateReadingShown();
        }
    }
    if (!running) return;
    if (total > 0) {
        m_progressBar->setRange(0, total);
        m_progressBar->setValue(std::min(done, total));
        m_progressLabel->setText(tr("%1 of %2").arg(done).arg(total));
    } else {
        m_progressBar->setRange(0, 0);
        m_progressLabel->setText(done > 0 ? QString::number(done) : QString());
    }
    if (m_work && m_work->cancelled) m_cancel->setEnabled(false);
    // The window answers now and then while the work runs: Cancel, repaints, closing it.
    if (done > 0 && (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kEventsEveryMs)) {
        m_sinceEvents.start();
        QCoreApplication::processEvents();  // may delete this viewer: nothing of it is used after
    }
}

void ReportViewerWidget::setReport(std::shared_ptr<platform::Report> report) {
    m_layoutTimer.stop();
    stopReadingApart();
    attachProgress(report);
    m_report = std::move(report);
    m_tree->clear();
    m_treeParents.clear();
    m_marksShown = 0;
    m_layoutError.clear();
    m_page = 0;
    m_ready = 0;
    m_complete = false;
    m_stopped = false;
    m_stopAsked = false;
    m_picture = QPicture();
    if (m_report) {
        m_apart = m_report->canReadApart();
        if (m_apart && !m_thread) m_thread = std::make_unique<ReadingThread>();
        // The first page: a failing data command is told to the window (setReadingStopped).
        read(Step::Page, 1);
    }
    updateCanvas();
    updateNavigator();
}

void ReportViewerWidget::stopStep() {
    if (!m_readingNow || !m_report) return;
    // Under the lock the step takes as it begins and ends: a step that has not begun yet stops as it
    // begins, and one that has ended is not stopped at all (the next would be).
    const std::lock_guard<std::mutex> lock(m_control->lock);
    m_control->stopped = m_stepToken;
    if (m_apart && m_control->running == m_stepToken) m_report->stopReading();
}

void ReportViewerWidget::stopLayoutAsCancelled() {
    m_stopped = true;
    m_layoutError = tr("Reading the report %1 was cancelled.").arg(m_report->fileName());
}

void ReportViewerWidget::cancelClicked() {
    if (busy()) {
        // The print or export stops at once, the command it runs included.
        if (m_work) m_work->cancelled = true;
        m_cancel->setEnabled(false);
        m_progressLabel->setText(tr("Stopping..."));
        if (m_report) m_report->stopApart();
        return;
    }
    if (!m_report) return;
    // Nothing more is read: not the page asked for, not the pages after it.
    m_wanted = 0;
    if (m_readingNow) {
        if (m_stepRead == Step::More) m_stopAsked = true;
        stopStep();
        if (m_apart && m_thread && m_report->letReadingGo()) {
            // The step still changes its connection, which nothing interrupts: the reading stops for
            // the user now (the step ends it itself once the connection has opened), and a later
            // step reads on a thread of its own.
            ReadingThread::letGo(std::move(m_thread));
            Outcome stopped;
            stopped.generation = ++m_generation;
            stopped.step = m_stepRead;
            stopped.page = m_stepPage;
            stopped.failure = std::make_exception_ptr(
                platform::ReportCancelled(tr("Reading the report %1 was cancelled.").arg(m_report->fileName())));
            readDone(stopped);
            return;
        }
        m_cancel->setEnabled(false);
        m_progressLabel->setText(tr("Stopping..."));
        return;
    }
    if (m_page > 0 && !m_complete && !m_stopped) {
        // Between two steps of the background layout: it goes no further.
        m_layoutTimer.stop();
        stopLayoutAsCancelled();
        updateNavigator();
        updateReadingShown();
    }
}

void ReportViewerWidget::stopReadingApart() {
    ++m_generation;
    m_layoutTimer.stop();
    m_wanted = 0;
    if (m_apart && m_report && m_thread) {
        stopStep();
        // After the step that runs, which the stop ends at once, the reading connection goes on the
        // thread that used it; the viewer does not wait for that.
        const std::shared_ptr<platform::Report> report = m_report;
        if (report->letReadingGo()) {
            // Except while that step changes its connection, which nothing interrupts: the thread is
            // let go with it (the step ends the reading itself once the connection has opened), and
            // the next report is read on a thread of its own.
            ReadingThread::letGo(std::move(m_thread));
        } else {
            // The end itself is waited for: whatever lays the report out next, here or anywhere,
            // finds its reading ended. Not the reading connection's closing, which waits for any
            // opening of the same data folder (a print's, an export's) and which nothing interrupts:
            // the connection goes on the reading thread after the viewer has gone on, and that thread
            // is let go with it (the next report reads on a thread of its own).
            std::shared_ptr<platform::Connection> reading;
            m_thread->runAndWait([report, &reading] { reading = report->endReadingApart(); });
            m_thread->post([reading = std::move(reading)]() mutable { reading.reset(); });
            ReadingThread::letGo(std::move(m_thread));
        }
    }
    m_apart = false;
    m_readingNow = false;
    showReading(false);
}

void ReportViewerWidget::read(Step step, int page) {
    if (!m_report) return;
    if (m_readingNow) {
        // One step at a time: the page asked for is read after the step that runs.
        if (step != Step::More) m_wanted = step == Step::Last ? -1 : page;
        updateReadingShown();
        return;
    }
    // A print or an export reads the report meanwhile: the layout goes on once it has ended.
    if (busy() || (step == Step::More && (m_complete || m_stopped))) return;
    m_readingNow = true;
    m_stepRead = step;
    m_stepPage = page;
    m_superseded = false;
    const quint64 token = ++m_stepToken;
    m_layoutTimer.stop();
    updateReadingShown();
    Outcome asked;
    asked.generation = m_generation;
    asked.step = step;
    asked.page = page;
    auto work = [report = m_report, apart = m_apart, control = m_control, token](Outcome o) {
        try {
            if (apart) {
                // A stop asked for before this step (a Cancel that came late) stops nothing now.
                report->beginReadingApart();
                bool stopped = false;
                {
                    const std::lock_guard<std::mutex> lock(control->lock);
                    control->running = token;
                    stopped = control->stopped == token;
                }
                // Cancelled before it began.
                if (stopped)
                    throw platform::ReportCancelled(
                        QStringLiteral("Reading the report %1 was cancelled.").arg(report->fileName()));
            }
            switch (o.step) {
            case Step::Page: o.found = report->preparePage(o.page); break;
            case Step::Last:
                report->pageCount();
                o.page = report->pageCountSoFar();
                o.found = o.page > 0 && report->preparePage(o.page);
                break;
            case Step::More: report->layoutMore(kPagesPerIdleStep); break;
            }
        } catch (...) {
            o.failure = std::current_exception();
        }
        if (apart) {
            const std::lock_guard<std::mutex> lock(control->lock);
            control->running = 0;
        }
        return o;
    };
    if (!m_apart) {
        readDone(work(asked));
        return;
    }
    // Told to the viewer if it is still there: it does not wait for the step when it goes.
    if (!m_thread) m_thread = std::make_unique<ReadingThread>();
    m_thread->post([inbox = m_inbox, work, asked] {
        const Outcome done = work(asked);
        const std::lock_guard<std::mutex> lock(inbox->lock);
        if (ReportViewerWidget* viewer = inbox->viewer)
            QMetaObject::invokeMethod(viewer, platform::inSession([viewer, done] { viewer->readDone(done); }),
                                      Qt::QueuedConnection);
    });
}

void ReportViewerWidget::readDone(const Outcome& o) {
    if (o.generation != m_generation || !m_report) return;
    m_readingNow = false;
    m_ready = m_report->pageCountSoFar();
    m_complete = m_report->layoutComplete();
    const int before = m_page;
    if (o.failure) {
        layoutFailed(o.failure);
    } else if (o.step != Step::More && !m_superseded) {
        if (o.found) {
            m_page = o.page;
            recordPage();
        } else if (m_ready > 0) {
            // Beyond the last page: the last one.
            if (m_wanted == 0) m_wanted = m_ready;
        } else {
            m_page = 0;
            m_picture = QPicture();
        }
    } else if (o.step == Step::More && std::exchange(m_stopAsked, false) && !m_complete) {
        // A Cancel came as the step ended: the layout goes no further.
        stopLayoutAsCancelled();
    }
    m_stopAsked = false;
    addGroupMarks();
    updateCanvas();
    if (m_page != before) {
        m_scroll->ensureVisible(0, 0);
        if (m_fromEnd) m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
    }
    if (o.step == Step::Page && o.found) m_fromEnd = false;
    updateNavigator();

    int wanted = std::exchange(m_wanted, 0);
    if (wanted < 0 && m_stopped) wanted = m_ready;
    if (wanted < 0) read(Step::Last);
    else if (wanted > 0 && wanted != m_page && (!m_stopped || wanted <= m_ready)) read(Step::Page, wanted);
    else if (!m_complete && !m_stopped) m_layoutTimer.start();
    updateReadingShown();

    if (o.failure && m_onStopped) {
        // Last: the window may leave the report, or close, when it is told.
        const ReadingStopped handler = m_onStopped;
        handler(o.failure, m_page > 0);
    }
}

void ReportViewerWidget::updateReadingShown() {
    if (busy()) return;  // the progress of a print or export holds the panel
    const bool asked = (m_readingNow && m_stepRead != Step::More) || m_wanted != 0;
    const bool laying = m_report && m_page > 0 && !m_complete && !m_stopped;
    if (asked) {
        // A page the user waits for: said at once.
        m_readingShown.stop();
        showReading(true);
    } else if (!m_readingNow && !laying) {
        showReading(false);
    } else if (!m_readingSaid && !m_readingShown.isActive()) {
        // The pages after the first: said once their layout takes a moment, then until it ends, so
        // that a short report says nothing and a long one does not blink between its steps.
        m_readingShown.start();
    }
}

void ReportViewerWidget::showReading(bool on) {
    if (!on) m_readingShown.stop();
    if (busy()) return;  // the progress of a print or export holds the panel
    if (on == m_readingSaid && m_progressPanel->isHidden() != on) return;
    m_readingSaid = on;
    m_progressPanel->setVisible(on);
    if (!on) return;
    m_progressBar->setRange(0, 0);
    m_progressLabel->setText(tr("Reading the report..."));
    m_cancel->setEnabled(true);
}

void ReportViewerWidget::recordPage() {
    m_picture = QPicture();
    if (!m_report || m_page < 1) return;
    QPainter painter(&m_picture);
    try {
        // The page was laid out by the step that just ended and is held: drawing it reads nothing.
        if (!m_report->paintHeldPage(painter, m_page)) m_report->paintPage(painter, m_page);
    } catch (const std::exception& e) {
        qWarning() << "report page could not be drawn:" << e.what();
    }
}

bool ReportViewerWidget::showHeldPage(int page) {
    if (!m_report || page < 1) return false;
    QPicture picture;
    {
        QPainter painter(&picture);
        if (!m_report->paintHeldPage(painter, page)) return false;
    }
    const int before = m_page;
    m_picture = picture;
    m_page = page;
    // The count as it stands, the step that runs included.
    m_ready = std::max(m_ready, m_report->pageCountSoFar());
    // The page a step reads meanwhile is no longer the one asked for, nor one asked for after it.
    if (m_readingNow && m_stepRead != Step::More) m_superseded = true;
    m_wanted = 0;
    updateCanvas();
    if (before != page) {
        m_scroll->ensureVisible(0, 0);
        if (m_fromEnd) m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
    }
    m_fromEnd = false;
    updateNavigator();
    updateReadingShown();
    return true;
}

void ReportViewerWidget::settleReadingThread() {
    if (m_thread) m_thread->runAndWait([] {});
}

void ReportViewerWidget::waitForReading(bool toTheEnd) {
    while (m_report) {
        if (!m_readingNow && m_wanted == 0) {
            if (!toTheEnd || m_complete || m_stopped) return;
            if (!m_layoutTimer.isActive()) layoutSomeMore();
            // Nothing more can start now (a print or an export holds the report).
            if (!m_readingNow && !m_layoutTimer.isActive()) return;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

int ReportViewerWidget::pageCountSoFar() const { return m_report ? m_ready : 0; }

void ReportViewerWidget::layoutSomeMore() {
    if (!m_report || m_complete || m_stopped) {
        m_layoutTimer.stop();
        return;
    }
    read(Step::More);
}

// The pages laid out before a layout stopped stay, and the groups listed with them; the reason is
// told to the window, and shown beside the page number.
void ReportViewerWidget::layoutFailed(std::exception_ptr failure) {
    m_layoutTimer.stop();
    m_stopped = true;
    try {
        std::rethrow_exception(failure);
    } catch (const platform::ReportError& e) {
        m_layoutError = e.description();
    } catch (const platform::DatabaseError& e) {
        m_layoutError = e.description();
    } catch (const std::exception& e) {
        m_layoutError = QString::fromUtf8(e.what());
    } catch (...) {
        m_layoutError = tr("Unexpected error.");
    }
    if (!m_onStopped) qWarning() << "report layout stopped:" << m_layoutError;
    if (m_page > m_ready) m_page = m_ready;
    if (m_page < 1) m_picture = QPicture();
}

void ReportViewerWidget::addGroupMarks() {
    if (!m_report) return;
    const QVector<platform::GroupMark> marks = m_report->groupTree();
    for (; m_marksShown < marks.size(); ++m_marksShown) {
        const platform::GroupMark& mark = marks[m_marksShown];
        const int level = std::max(0, mark.level);
        m_treeParents.resize(level + 1);
        QTreeWidgetItem* parent = level > 0 ? m_treeParents[level - 1] : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, mark.caption);
        item->setData(0, Qt::UserRole, mark.page);
        m_treeParents[level] = item;
    }
}

void ReportViewerWidget::onTreeItem(QTreeWidgetItem* item) {
    if (item) showPage(item->data(0, Qt::UserRole).toInt());
}

void ReportViewerWidget::showPage(int page) {
    if (!m_report || busy()) return;
    if (page < 1) page = 1;
    if (m_stopped && page > m_ready) page = m_ready;
    if (page < 1) return;
    if (page == pageAsked() && (page == m_page || m_readingNow)) {
        if (page == m_page) m_scroll->ensureVisible(0, 0);
        return;
    }
    // A page laid out and held shows at once, whatever is being read meanwhile.
    if (page <= m_report->pageCountSoFar() && showHeldPage(page)) return;
    read(Step::Page, page);
}

void ReportViewerWidget::showNextPage() { showPage(pageAsked() + 1); }

void ReportViewerWidget::showPreviousPage() { showPage(pageAsked() - 1); }

int ReportViewerWidget::pageAsked() const {
    if (m_wanted > 0) return m_wanted;
    if (m_readingNow && m_stepRead == Step::Page && !m_superseded) return m_stepPage;
    return m_page;
}

void ReportViewerWidget::showLastPage() {
    if (!m_report || busy()) return;
    if (m_complete || m_stopped) showPage(m_ready);
    else read(Step::Last);
}

void ReportViewerWidget::setZoom(int level) {
    m_zoom = level <= 2 && level >= 1 ? level : std::clamp(level, 10, 400);
    int index = m_zoomBox->findData(m_zoom);
    if (index < 0) {
        // A percentage the list does not offer joins it, in order.
        index = 2;
        while (index < m_zoomBox->count() && m_zoomBox->itemData(index).toInt() < m_zoom) ++index;
        m_zoomBox->insertItem(index, QStringLiteral("%1%").arg(m_zoom), m_zoom);
    }
    m_zoomBox->setCurrentIndex(index);
    updateCanvas();
}

void ReportViewerWidget::onZoomChosen(int index) { setZoom(m_zoomBox->itemData(index).toInt()); }

double ReportViewerWidget::scale() const {
    const QSizeF page = m_report ? m_report->pageSize() : QSizeF(612, 792);
    const QSize view = m_scroll->viewport()->size() - QSize(2 * kPageGap, 2 * kPageGap);
    const double byWidth = std::max(1, view.width()) / page.width();
    switch (m_zoom) {
    case 1: return byWidth;
    case 2: return std::min(byWidth, std::max(1, view.height()) / page.height());
    default: return m_zoom / 100.0 * logicalDpiX() / 72.0;
    }
}

void ReportViewerWidget::updateCanvas() {
    if (!m_report || m_page < 1) {
        m_canvas->resize(0, 0);
        return;
    }
    const QSizeF page = m_report->pageSize() * scale();
    m_canvas->resize(qRound(page.width()), qRound(page.height()));
    m_canvas->update();
}

void ReportViewerWidget::updateNavigator() {
    if (busy()) return;  // the navigator stays off while the work runs
    const int ready = pageCountSoFar();
    const bool more = m_report && !m_complete && !m_stopped && ready > 0;
    // Before the first page is read there is nothing to count or to turn to.
    if (!m_report || (ready == 0 && !m_stopped)) m_pageLabel->clear();
    else if (m_stopped) m_pageLabel->setText(tr("Page %1 of %2 (stopped)").arg(m_page).arg(ready));
    else m_pageLabel->setText(tr("Page %1 of %2%3").arg(m_page).arg(ready).arg(more ? QStringLiteral("+") : QString()));
    m_pageLabel->setToolTip(m_layoutError);
    m_first->setEnabled(m_page > 1);
    m_previous->setEnabled(m_page > 1);
    m_next->setEnabled(m_report && (m_page < ready || more));
    m_last->setEnabled(m_report && (m_page < ready || more));
}

void ReportViewerWidget::setGroupTreeVisible(bool visible) {
    m_treeVisible = visible;
    m_tree->setVisible(visible);
    m_tree->setEnabled(visible);
}

// Print and export work as soon as a page shows; until the first page shows, the report may yet turn
// out to have nothing in it.
void ReportViewerWidget::checkReadyFor(const QString& noReport, const QString& again) const {
    if (!m_report) throw platform::ReportError(noReport);
    if (busy()) throw platform::ReportError(tr("The report is still being printed or exported."));
    if (m_readingNow && m_page < 1)
        throw platform::ReportError(
            tr("The report is still being read. Wait until its page shows, or cancel the reading, then %1 it again.").arg(again));
}

void ReportViewerWidget::printReport() {
    checkReadyFor(tr("There is no report to print."), tr("print"));
    runWork([](platform::Report& report) { report.print(); });
}

void ReportViewerWidget::exportReport(const QString& path, platform::ExportFormat format) {
    checkReadyFor(tr("There is no report to export."), tr("export"));
    runWork([&path, format](platform::Report& report) { report.exportTo(path, format); });
}

// Whether or not the report tells its progress (its progress option may be off), the work shows
// with its Cancel for as long as it runs, and leaving the report stops it (attachProgress).
void ReportViewerWidget::runWork(const std::function<void(platform::Report&)>& work) {
    // Held here: the window may leave the report, or go, while the work runs.
    const std::shared_ptr<platform::Report> report = m_report;
    const std::shared_ptr<Work> tracked = m_work;
    if (tracked->running++ == 0) tracked->cancelled = false;
    showProgress(0, 0);
    const auto ended = [tracked] {
        tracked->running = std::max(0, tracked->running - 1);
        if (tracked->viewer) tracked->viewer->showProgress(tracked->running > 0 ? 0 : -1, 0);
    };
    try {
        report->runApart([&report, &work] { work(*report); });
    } catch (...) {
        ended();
        throw;
    }
    ended();
}

bool ReportViewerWidget::turnPageByKey(QKeyEvent& key) {
    if (key.modifiers() & ~Qt::KeypadModifier) return false;
    if (key.key() != Qt::Key_PageDown && key.key() != Qt::Key_PageUp) return false;
    // While a print or export runs the pages wait: the key is not taken here, and goes on to the
    // window (which says why).
    if (busy()) key.ignore();
    else if (key.key() == Qt::Key_PageDown) showNextPage();
    else showPreviousPage();
    return true;
}

bool ReportViewerWidget::turnPageByWheel(const QWheelEvent& wheel) {
    // The wheel scrolls through a page taller than the view; at its end it turns to the next one,
    // at its top back to the previous one, shown from its end.
    const int delta = wheel.angleDelta().y();
    if (delta == 0 || !m_report) return false;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    if (delta < 0 && bar->value() >= bar->maximum()) {
        const int before = m_page;
        m_fromEnd = false;
        showNextPage();
        return m_page != before || m_readingNow || bar->maximum() == 0;
    }
    if (delta > 0 && bar->value() <= bar->minimum()) {
        const int before = m_page;
        m_fromEnd = true;
        showPreviousPage();
        if (m_page != before) bar->setValue(bar->maximum());
        return m_page != before || m_readingNow || bar->maximum() == 0;
    }
    return false;
}

bool ReportViewerWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && (m_zoom == 1 || m_zoom == 2)) updateCanvas();
    if ((watched == m_scroll || watched == m_scroll->viewport()) && m_report) {
        // A page turned may be read here (see the buttons): one that did not run to its end took the key.
        bool turned = true;
        if (event->type() == QEvent::KeyPress &&
            (!platform::runInSession([&] { turned = turnPageByKey(*static_cast<QKeyEvent*>(event)); }) || turned))
            return true;
        turned = true;
        if (event->type() == QEvent::Wheel &&
            (!platform::runInSession([&] { turned = turnPageByWheel(*static_cast<QWheelEvent*>(event)); }) || turned))
            return true;
    }
    return platform::ReportViewer::eventFilter(watched, event);
}

}  // namespace reporting
