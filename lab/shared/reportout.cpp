#include "lab/shared/reportout.h"

#include "lab/shared/frmDateEntry.h"
#include "lab/shared/frmDoctorDate.h"
#include "lab/shared/frmReportViewer.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportfailure.h"
#include "platform/dialogs.h"
#include "platform/reporting.h"
#include "platform/settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>
#include <utility>

namespace modGlobal {

using lab::G;

namespace {

void showReportFailure(std::exception_ptr failure) {
    platform::msgBox(ReportFailureText(failure), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

// A print-out read or printed apart says so after this long, with its Cancel.
constexpr int kSayWorkAfterMs = 300;
const QString kSayWait = QStringLiteral("\nWait until it ends, or cancel it.");

// What is being done with a report while it runs apart, with a Cancel that stops it at once (the
// command it runs included). Keys typed ahead (the next patient's name, a Space, an Esc, an Enter)
// never press the Cancel: it takes no keyboard focus, the window has no default or escape button, and
// the hold refuses every key here but the Cancel's access key (Alt+C). A click on it, or its access
// key, stops the work; so does closing the window from the window system.
class ReportWorkWindow : public QDialog {
public:
    ReportWorkWindow(const QString& doing, std::function<void()> stop)
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_doing(doing), m_stop(std::move(stop)) {
        setObjectName(QStringLiteral("ReportWork"));
        setWindowTitle(platform::programTitle());
        auto* rows = new QVBoxLayout(this);
        // Room from the start for what it says when input is refused: the Cancel stays where the user
        // aims at it, not pushed down under his pointer by the line that comes.
        m_label = new QLabel(doing + kSayWait, this);
        m_label->setObjectName(QStringLiteral("lblWork"));
        m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_label->setMinimumSize(m_label->sizeHint());
        m_label->setText(doing);
        auto* bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("prgWork"));
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
        m_cancel->setObjectName(QStringLiteral("cmdCancelWork"));
        m_cancel->setAutoDefault(false);
        m_cancel->setDefault(false);
        m_cancel->setFocusPolicy(Qt::NoFocus);
        rows->addWidget(m_label);
        rows->addWidget(bar);
        rows->addWidget(m_cancel, 0, Qt::AlignRight);
        connect(m_cancel, &QPushButton::clicked, this, platform::inSession([this] { cancel(); }));
        setMinimumWidth(320);
    }
    QPushButton* cancelButton() const { return m_cancel; }
    // The window is the transient window of `owner`'s: Qt gives no input to a window that an
    // application-modal one blocks (every window of the menus is shown so) and drops it before any
    // of the program's filters sees it, but it never blocks a modal window's own transient windows.
    // So the Cancel and the close box are reached whatever window the work began in. Set before
    // the window shows, when Qt works out what blocks it.
    void belongTo(QWidget* owner) {
        if (!owner) return;
        create();
        if (QWindow* own = windowHandle()) own->setTransientParent(owner->window()->windowHandle());
    }
    // Esc: a key typed ahead, not a Cancel.
    void reject() override {}
    // Input elsewhere was refused while the work runs.
    void sayWait() {
        if (m_cancel->isEnabled()) m_label->setText(m_doing + kSayWait);
        raise();
        activateWindow();
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        // The window goes when the work has ended, not before.
        event->ignore();
        cancel();
    }

private:
    void cancel() {
        if (!m_cancel->isEnabled()) return;
        m_cancel->setEnabled(false);
        m_label->setText(QStringLiteral("Stopping..."));
        m_stop();
    }

    QString m_doing;
    std::function<void()> m_stop;
    QLabel* m_label = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Runs `work` on `report` apart from the window's thread (Report::runApart): the program answers
// meanwhile, and a window saying `doing` with a Cancel shows once it takes a moment. Raises what the
// work raised (ReportCancelled after the Cancel).
void runReportWork(platform::Report& report, const QString& doing, const std::function<void()>& work) {
    ReportWorkWindow window(doing, [&report] { report.stopApart(); });
    // The window that has the keyboard as the work begins gets it back when the work's window goes
    // (no window manager does that on a bare X server, and the user's next keys would go nowhere).
    const QPointer<QWidget> hadKeyboard = QApplication::activeWindow();
    // The window in front as the work begins, which the work's window belongs to: the innermost one
    // shown modally (a window of the menus, a window opened from one, a message over it), else the
    // one with the keyboard (the main window).
    const QPointer<QWidget> inFront =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : hadKeyboard.data();
    QTimer say;
    say.setSingleShot(true);
    // Not modal: the hold refuses the input to the other windows itself, and says so (a window that
    // a modal one blocks would take no input, and refuse none aloud).
    const auto showWork = [&window, &say, &inFront] {
        say.stop();
        if (window.isVisible()) return;
        window.belongTo(inFront);
        window.show();
    };
    QObject::connect(&say, &QTimer::timeout, &window, showWork);
    const auto giveKeyboardBack = [&window, &hadKeyboard] {
        const QWidget* active = QApplication::activeWindow();
        if (window.isVisible() && (!active || active == &window) && hadKeyboard && hadKeyboard->isVisible()) {
            window.hide();
            hadKeyboard->activateWindow();
        }
    };
    {
        // A key or a click elsewhere meanwhile: the window says what runs, with its Cancel, at once.
        InputHold hold(InputHold::Reach::WorkApart, window.cancelButton(), [&window, showWork] {
            showWork();
            window.sayWait();
        });
        say.start(kSayWorkAfterMs);
        try {
            report.runApart(work);
        } catch (...) {
            giveKeyboardBack();
            throw;
        }
    }
    giveKeyboardBack();
}

// The "OPENED REPORT" line of the report opened last, when it could not be written: said once,
// naming the report as the user sees it named. The report's window is made after its opening (its
// caption comes with ShowCrystalReport), so the line's loss is said as the report is shown, by the
// window's caption; when the report goes another way first (its read or a sub-report failed, or
// the launcher left it), by its own title, at that point.
struct LostOpenedLine {
    std::weak_ptr<platform::Report> report;
    QString title;     // the report's title (its file name when it has none)
    quint64 session = 0;  // the session it was opened in: nothing of it is said in another
    std::exception_ptr failure;
};

LostOpenedLine& lostOpenedLine() {
    static LostOpenedLine* lost = [] {
        auto* l = new LostOpenedLine();
        lab::onGlobalsReset([l] { *l = {}; });
        return l;
    }();
    return *lost;
}

// Says the lost line of `report` (any report: null), named `name` (its title: empty).
void sayLostOpenedLine(const platform::Report* report = nullptr, const QString& name = {}) {
    LostOpenedLine& pending = lostOpenedLine();
    if (!pending.failure) return;
    if (report && pending.report.lock().get() != report) return;
    const LostOpenedLine lost = std::exchange(pending, {});
    if (lost.session != platform::sessionNumber()) return;
    try {
        std::rethrow_exception(lost.failure);
    } catch (const std::exception& e) {
        const QString done = QStringLiteral("The report \"%1\" is opened.").arg(name.isEmpty() ? lost.title : name);
        platform::msgBox(AuditLineLostText(done, e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
}

void prepareReport(platform::Report& report, const QString& database, const QVariantList& params) {
    report.setDocumentText(G().gstrCompany);
    report.setDatabase(database);
    const int fields = report.parameterCount();
    for (int i = 0; i < fields && i < params.size(); ++i) report.setParameter(i, params[i]);
}

}  // namespace

// ---- Work running apart ---------------------------------------------------------------------

namespace {
int g_holds = 0;

std::function<void()>& refusalBeep() {
    static std::function<void()> beep;
    return beep;
}

void beepRefusal() {
    if (const std::function<void()>& beep = refusalBeep()) beep();
    else QApplication::beep();
}

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock: return true;
    default: return false;
    }
}
}  // namespace

std::function<void()> SetRefusalBeep(std::function<void()> beep) { return std::exchange(refusalBeep(), std::move(beep)); }

InputHold::InputHold(Reach reach, QWidget* cancelHere, std::function<void()> refused, std::function<bool()> holds,
                     std::function<void()> ended)
    : m_reach(reach), m_open(cancelHere), m_refused(std::move(refused)), m_holds(std::move(holds)),
      m_ended(std::move(ended)) {
    QCoreApplication::instance()->installEventFilter(this);
    if (m_reach != Reach::WorkApart) return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) m_onScreen << window;
    ++g_holds;
    // The close box of a window that a modal window blocks: Qt drops the window system's request
    // before any event of the program, so the hold hears it from the window system itself.
    m_closeRequests = platform::watchCloseRequests([this](QWindow* window) { return refuseCloseRequest(window); });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) { keepKeyboard(now); });
}

InputHold::~InputHold() {
    if (m_reach == Reach::WorkApart) {
        m_closeRequests.reset();
        --g_holds;
    }
    if (m_on) QCoreApplication::instance()->removeEventFilter(this);
}

void InputHold::end() {
    if (!std::exchange(m_on, false)) return;
    QCoreApplication::instance()->removeEventFilter(this);
    if (m_ended) m_ended();
}

bool InputHold::refuseCloseRequest(QWindow* window) {
    if (!heldWindow(window)) return false;
    refuse();
    return true;
}

bool WorkRunningApart() { return g_holds > 0; }

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
    if (!m_on) return false;
    if (m_holds && (!m_open || !m_holds())) {
        end();
        return false;
    }
    // Work apart holds every input to the windows held; keys typed ahead are only keys.
    const bool workApart = m_reach == Reach::WorkApart;
    switch (event->type()) {
    case QEvent::Show:
        if (workApart && m_open && watched == m_open->window()) m_showing = true;
        return false;
    case QEvent::Expose:
        // The Cancel's window shown takes the keyboard, once the window system has it on screen.
        if (QWindow* own = m_open ? m_open->window()->windowHandle() : nullptr;
            m_showing && watched == own && own->isExposed()) {
            m_showing = false;
            keepKeyboard(QGuiApplication::focusWindow());
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!workApart || !held(watched)) return false;
        // Taken where it was pressed (the page of a viewer that exports): no further, and no beep.
        if (passedOnFromCancelsPart(watched, event)) return true;
        refuse();
        return true;
    case QEvent::KeyPress:
        if (!held(watched, !workApart)) return false;
        // Shift, Alt and the like do nothing on their own: the key pressed with them is refused.
        if (!isModifierKey(static_cast<QKeyEvent*>(event)->key())) refuse();
        return true;
    case QEvent::Shortcut:
        if (!held(watched)) return false;
        refuse();
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: return held(watched, !workApart);
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: return workApart && held(watched);
    case QEvent::Close: {
        // Only the close of a window itself: a child's close event is its own business.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow() || (m_open && widget == m_open->window()) || !held(watched)) return false;
        event->ignore();
        refuse();
        return true;
    }
    default: return false;
    }
}

bool InputHold::inCancelsPart(const QWidget* widget) const {
    return m_open && widget && (widget == m_open || m_open->isAncestorOf(widget));
}

bool InputHold::heldWindow(const QWindow* window) const {
    if (!window || (m_open && m_open->window()->windowHandle() == window)) return false;
    for (const QPointer<QWidget>& shown : m_onScreen)
        if (shown && shown->windowHandle() == window) return true;
    return false;
}

// Input reaches a widget through its window first, and a key through the shortcuts of the active
// window: each is held when it is for a window held, or for the Cancel's window, other than the
// Cancel's part of it (or that part too, for `evenThere`).
bool InputHold::held(QObject* watched, bool evenThere) const {
    const auto onScreen = [this](const QWidget* window) {
        if (m_open && window == m_open->window()) return true;
        for (const QPointer<QWidget>& shown : m_onScreen)
            if (shown == window) return true;
        return false;
    };
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
        if (!evenThere && inCancelsPart(widget)) return false;
        return onScreen(widget->window());
    }
    // A window's own delivery to its widgets, which are held one by one in the Cancel's window.
    if (auto* window = qobject_cast<QWindow*>(watched)) return heldWindow(window);
    // A shortcut of an action: for the window that has the keyboard.
    const QWidget* active = QApplication::activeWindow();
    return !active || onScreen(active);
}

// A click that no widget under the mouse takes goes on to their parents, each seen here in turn: one
// that began in the Cancel's part was taken there (a viewer's page takes the keyboard on a click).
bool InputHold::passedOnFromCancelsPart(QObject* watched, QEvent* event) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_open) return false;
    const QWidget* under = widget->childAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    return inCancelsPart(under);
}

void InputHold::keepKeyboard(QWindow* now) {
    if (!m_on || !m_open || !heldWindow(now)) return;
    QWidget* own = m_open->window();
    if (!own->isVisible()) return;
    own->raise();
    own->activateWindow();
}

void InputHold::refuse() {
    beepRefusal();
    if (m_refused) m_refused();
}

QString ReportsFolder() { return platform::subfolder(platform::environment().programFolder(), QStringLiteral("Reports")); }

QString ReportFileName(const QString& reportPath) {
    const int cut = std::max(reportPath.lastIndexOf(QLatin1Char('\\')), reportPath.lastIndexOf(QLatin1Char('/')));
    return reportPath.mid(cut + 1);
}

bool OpenCrystalReport(const QString& reportPath, const QString& database, const QVariantList& params) {
    auto& g = G();
    const QString fileName = ReportFileName(reportPath);
    // The report opened before, left without being shown: its lost line is said now.
    sayLostOpenedLine();
    try {
        const std::shared_ptr<platform::ReportEngine> engine = g.reportEngine;
        if (!fileName.isEmpty() && engine && !engine->exists(fileName)) {
            // Nothing of an earlier report may reach the launcher's following print or preview.
            g.gobjReport.reset();
            const QString fullPath = QDir::toNativeSeparators(QDir(ReportsFolder()).filePath(fileName));
            platform::msgBox(QStringLiteral("\"") + fullPath + QStringLiteral("\" is missing or has been deleted."),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return false;
        }
        g.gobjReport.reset();
        // The right its launcher checked, checked again for whoever is signed in now.
        if (!lab::ReportGateHolds()) return false;
        if (!engine) throw platform::ReportError(QStringLiteral("No report engine is set up on this workstation."));
        std::shared_ptr<platform::Report> report = engine->open(fileName);
        prepareReport(*report, database, params);
        g.gobjReport = std::move(report);
        // After a committed save the report is what the user waits for: it opens all the same, and a
        // line that could not be written is said (sayLostOpenedLine).
        const QString employee = lab::currentUser().Employeecode();
        if (std::exception_ptr lost = LogUserActionKept(employee, QStringLiteral("OPENED REPORT ") + fileName)) {
            const QString title = g.gobjReport->title().simplified();
            lostOpenedLine() = {g.gobjReport, title.isEmpty() ? fileName : title, platform::sessionNumber(), lost};
        }
        return true;
    } catch (...) {
        g.gobjReport.reset();
        showReportFailure(std::current_exception());
        return false;
    }
}

void OpenCrystalSubreport(const QString& name, const QString& database, const QVariantList& params) {
    const std::shared_ptr<platform::Report> report = G().gobjReport;
    if (!report) throw platform::ReportError(QStringLiteral("No report is open for the sub-report %1.").arg(name));
    try {
        prepareReport(report->openSubreport(name), database, params);
    } catch (...) {
        sayLostOpenedLine(report.get());
        throw;
    }
}

bool ShowCrystalReport(bool showGroupTree, const QString& caption, bool directPrint) {
    auto& g = G();
    const std::shared_ptr<platform::Report> report = g.gobjReport;
    // Named by the caption its window shows (or its print-out's name, printed directly).
    if (report) sayLostOpenedLine(report.get(), caption.simplified());
    if (directPrint) {
        if (!report) return false;
        try {
            report->setOption(platform::ReportOptions::ParameterPrompting, false);
            runReportWork(*report, QStringLiteral("Printing the report..."), [&report] { report->print(); });
            g.gobjReport.reset();
            return true;
        } catch (const platform::NoPrinter& e) {
            // A print-out that cannot reach a printer is not lost: it is shown in the viewer, from
            // where it can be printed once a printer is set up, or exported.
            platform::msgBox(e.description() + QStringLiteral("\r\nThe print-out is shown on screen instead: print it from "
                                                              "there once a printer is set up, or export it."),
                             platform::MsgButtons::OK, platform::MsgIcon::Information);
        } catch (...) {
            // A print that did not happen is said, and the report is not kept for a later launcher.
            g.gobjReport.reset();
            showReportFailure(std::current_exception());
            return false;
        }
    }

    std::unique_ptr<lab::frmReportViewer> viewer;
    try {
        viewer = std::make_unique<lab::frmReportViewer>();
        // Opened behind a right: the viewer is the signed-in user's (see guardedwindows.h).
        lab::GrantReportViewer(viewer.get());
        viewer->setShowGroupTree(showGroupTree);
        viewer->setCaption(caption);  // loads the window: it closes itself when there is no report
        if (viewer->unloaded()) return false;
        viewer->setDirectPrint(false);
        viewer->crViewer1->setZoom(1);
        platform::showModal(viewer.get());
        g.gobjReport.reset();  // the window released it as it closed; nothing stays behind
        // A report whose reading stopped before its first page was said by the window.
        return !viewer->showedNothing();
    } catch (...) {
        g.gobjReport.reset();
        if (viewer) viewer->hide();
        showReportFailure(std::current_exception());
        return false;
    }
}

void ReadCurrentReport() {
    const std::shared_ptr<platform::Report> report = G().gobjReport;
    if (!report) return;
    try {
        runReportWork(*report, QStringLiteral("Reading the report..."), [&report] { report->hasPage(1); });
    } catch (...) {
        sayLostOpenedLine(report.get());
        G().gobjReport.reset();
        throw;
    }
}

bool LaunchReport(const ReportLaunch& launch) {
    auto& g = G();
    try {
        // A launch begun by a user who has since been replaced at an unlock asks nothing of the next.
        if (!lab::ReportGateHolds()) return false;
        switch (launch.dialog) {
        case ReportDialog::DateRange:
        case ReportDialog::DateRangeWithDivision:
        case ReportDialog::YearAndDivision:
        case ReportDialog::YearOnly:
        case ReportDialog::YearAndSemester: {
            lab::frmDateEntry& dialog = lab::frmDateEntry::instance();
            dialog.lblTitle->setText(launch.dialogTitle);
            static const lab::frmDateEntry::Mode modes[] = {
                lab::frmDateEntry::Mode::DateRange, lab::frmDateEntry::Mode::DateRangeWithDivision,
                lab::frmDateEntry::Mode::YearAndDivision, lab::frmDateEntry::Mode::YearOnly,
                lab::frmDateEntry::Mode::YearAndSemester};
            dialog.setMode(modes[int(launch.dialog)]);
            platform::showModal(&dialog);
            break;
        }
        case ReportDialog::DoctorDate: {
            lab::frmDoctorDate& dialog = lab::frmDoctorDate::instance();
            dialog.lblTitle->setText(launch.dialogTitle);
            platform::showModal(&dialog);
            break;
        }
        case ReportDialog::Own:
            if (launch.ownDialog) launch.ownDialog();
            break;
        case ReportDialog::None: break;
        }
        if (launch.dialog != ReportDialog::None && g.gstrStartDate == QLatin1String("CANCEL")) return false;

        const QVariantList params = launch.parameters ? launch.parameters() : QVariantList();
        const QString path = platform::environment().programFolder() + QLatin1Char('\\') + launch.fileName;
        if (!OpenCrystalReport(path, launch.database, params)) return false;
        for (const ReportSubreportLaunch& sub : launch.subreports)
            OpenCrystalSubreport(sub.name, launch.database, sub.parameters ? sub.parameters() : QVariantList());
        return ShowCrystalReport(launch.groupTree, launch.caption, launch.directPrint);
    } catch (...) {
        sayLostOpenedLine(g.gobjReport.get());
        g.gobjReport.reset();
        showReportFailure(std::current_exception());
        return false;
    }
}

}  // namespace modGlobal
