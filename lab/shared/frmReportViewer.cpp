#include "lab/shared/frmReportViewer.h"

#include "lab/shared/exportplace.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportfailure.h"
#include "lab/shared/reportout.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/reporting.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lab {

using modGlobal::TwipsToPixels;

namespace {

// A picture button of the options panel with its label beside it.
QToolButton* viewerOptionButton(QWidget* panel, QVBoxLayout* rows, const QString& name, const QIcon& icon,
                          const QString& caption, QLabel** label) {
    auto* row = new QHBoxLayout;
    auto* button = new QToolButton(panel);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setToolTip(caption);
    *label = new QLabel(caption, panel);
    (*label)->setObjectName(QStringLiteral("lbl") + name.mid(3));
    (*label)->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 8.25, false));
    (*label)->setWordWrap(true);
    row->addWidget(button);
    row->addWidget(*label, 1);
    rows->addLayout(row);
    return button;
}

// The audit line of an export: the report and the file, within the trail's 255 characters (a path
// too long loses its start, never its file name).
QString exportRemark(const QString& fileName, const QString& path) {
    return modGlobal::AuditRemarkKeepingEnd(QStringLiteral("EXPORTED REPORT %1 TO ").arg(fileName),
                                            QDir::toNativeSeparators(path));
}

// `path` in lines of at most `room` pixels, the file's own name always whole: the path on one line
// when it fits; else the folder shortened in its middle with the name after it, when the folder keeps
// a few letters of its beginning; else the folder shortened on a line of its own, and the name under
// it, broken over as many lines as it takes.
QString shownWithin(const QFontMetrics& metrics, const QString& path, int room) {
    const QString shown = QDir::toNativeSeparators(path);
    if (metrics.horizontalAdvance(shown) <= room) return shown;
    const qsizetype cut = shown.lastIndexOf(QDir::separator()) + 1;
    const QString folder = shown.left(cut), name = shown.mid(cut);
    const int nameWidth = metrics.horizontalAdvance(name);
    const int least = metrics.horizontalAdvance(folder.left(3) + QChar(0x2026) + folder.right(4));
    if (!folder.isEmpty() && nameWidth + least <= room)
        return metrics.elidedText(folder, Qt::ElideMiddle, room - nameWidth) + name;
    QStringList lines;
    if (!folder.isEmpty()) lines << metrics.elidedText(folder, Qt::ElideMiddle, room);
    QString line;
    for (qsizetype i = 0; i < name.size();) {
        // A letter outside the basic plane is two halves that stay together.
        const qsizetype n = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString letter = name.mid(i, n);
        while (!line.isEmpty() && metrics.horizontalAdvance(line + letter) > room) {
            // Broken where the name breaks itself when the line has such a place: after its last
            // dash, space or underscore, else before its last dot; else where the line is full.
            const auto lastOf = [&line](const QString& marks) {
                for (qsizetype k = line.size() - 1; k > 0; --k)
                    if (marks.contains(line.at(k))) return k;
                return qsizetype(0);
            };
            qsizetype at = lastOf(QStringLiteral("- _")) + 1;
            if (at == 1) at = lastOf(QStringLiteral("."));
            if (at == 0) at = line.size();
            lines << line.left(at);
            line.remove(0, at);
        }
        line += letter;
        i += n;
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

const QString kKeyTips = QStringLiteral("F5 - Print") + QString(40, QLatin1Char(' ')) + QStringLiteral("F9 - Close this window");
const QString kWaitForPage = QStringLiteral("Wait until the report's first page shows, or press its Cancel.");
const QString kWaitForWork = QStringLiteral("Wait until the report is printed or exported, or press its Cancel.");

}  // namespace

frmReportViewer::frmReportViewer(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmReportViewer"));
    setWindowTitle(QStringLiteral("View Report"));
    modGlobal::OpenMaximized(this);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    if (G().reportEngine) {
        crViewer1 = G().reportEngine->createViewer(client);
        crViewer1->setObjectName(QStringLiteral("crViewer1"));
    } else {
        m_placeholder = new QWidget(client);
    }

    pctTips = new QWidget(client);
    pctTips->setObjectName(QStringLiteral("pctTips"));
    auto* tipsRow = new QHBoxLayout(pctTips);
    tipsRow->setContentsMargins(4, 2, 4, 2);
    auto* tipsIcon = new QLabel(pctTips);
    tipsIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    lblTips = new QLabel(kKeyTips, pctTips);
    lblTips->setObjectName(QStringLiteral("lblTips"));
    lblTips->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 11.25, true));
    tipsRow->addWidget(tipsIcon);
    tipsRow->addWidget(lblTips, 1);

    cmdMore = new QPushButton(QStringLiteral("More"), client);
    cmdMore->setObjectName(QStringLiteral("cmdMore"));
    connect(cmdMore, &QPushButton::clicked, this, platform::inSession([this] { cmdMore_Click(); }));

    pctMore = new QWidget(client);
    pctMore->setObjectName(QStringLiteral("pctMore"));
    modGlobal::FillBackground(pctMore, Qt::white);
    pctMore->resize(TwipsToPixels(3435), TwipsToPixels(2265));
    auto* rows = new QVBoxLayout(pctMore);
    imgPrint = viewerOptionButton(pctMore, rows, QStringLiteral("imgPrint"), style()->standardIcon(QStyle::SP_DialogSaveButton),
                            QStringLiteral("Print report without closing the report window"), &lblPrint);
    imgExcel = viewerOptionButton(pctMore, rows, QStringLiteral("imgExcel"), style()->standardIcon(QStyle::SP_FileIcon),
                            QStringLiteral("Export Report to Microsoft Excel Document"), &lblExcel);
    imgRTF = viewerOptionButton(pctMore, rows, QStringLiteral("imgRTF"), style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                          QStringLiteral("Export Report to Rich Text Format"), &lblRTF);
    // A print-out that found no printer is shown here: it can be kept as a PDF file.
    imgPDF = viewerOptionButton(pctMore, rows, QStringLiteral("imgPDF"), style()->standardIcon(QStyle::SP_DriveFDIcon),
                          QStringLiteral("Export Report to PDF Document"), &lblPDF);
    lblExported = new QLabel(pctMore);
    lblExported->setObjectName(QStringLiteral("lblExported"));
    lblExported->setWordWrap(true);
    lblExported->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblExported->hide();
    rows->addWidget(lblExported);
    // The buttons keep their places at the top whatever "Written to" shows below them: a click
    // aimed where a button was seen lands on that button. The room left over stays below.
    rows->addStretch(1);
    // Whatever changes what the panel shows ("Written to" shown, hidden or worded anew) fits the
    // panel to it again (eventFilter).
    pctMore->installEventFilter(this);
    pctMore->hide();
    connect(imgPrint, &QToolButton::clicked, this, platform::inSession([this] { imgPrint_Click(); }));
    connect(imgExcel, &QToolButton::clicked, this, platform::inSession([this] { imgExcel_Click(); }));
    connect(imgRTF, &QToolButton::clicked, this, platform::inSession([this] { imgRTF_Click(); }));
    connect(imgPDF, &QToolButton::clicked, this, platform::inSession([this] { imgPDF_Click(); }));

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuPrint = file->addAction(QStringLiteral("&Print"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrint->setShortcut(Qt::Key_F5);
    mnuExit = file->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    mnuExit->setShortcut(Qt::Key_F9);
    connect(mnuPrint, &QAction::triggered, this, platform::inSession([this] { mnuPrint_Click(); }));
    connect(mnuExit, &QAction::triggered, this, platform::inSession([this] { mnuExit_Click(); }));

    arrange();
}

frmReportViewer::~frmReportViewer() = default;

void frmReportViewer::setCaption(const QString& caption) {
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    if (!m_unloaded) setWindowTitle(caption);
}

void frmReportViewer::Form_Load() {
    const std::shared_ptr<platform::Report> report = G().gobjReport;
    if (!report) {
        unload();
        return;
    }
    if (!crViewer1) throw platform::ReportError(QStringLiteral("No report engine is set up on this workstation."));
    // A print-out a save owes, shown here as it is printed, has a place where it is printed again:
    // a read of it that fails says so, as its save's own message would.
    m_printedAgain = OwedPrintOut::placeOfPrinting();
    crViewer1->setReadingStopped([this](std::exception_ptr failure, bool pagesShown) { readingStopped(failure, pagesShown); });
    // Reads the first page (on a thread of the viewer's own when it can): a failing data command
    // is told to readingStopped.
    crViewer1->setReport(report);
    crViewer1->setZoom(1);
    crViewer1->setGroupTreeVisible(m_showGroupTree);
    // The page keys and the wheel turn the pages at once, with no click on the page first.
    crViewer1->setFocus();
    // The keys the user typed on after the window that opened the viewer were meant for that
    // window: until the first page shows they press nothing here (not the More button a Tab and a
    // Space would reach, not Esc, which closes the viewer); each beeps, and the tip says to wait.
    // The Cancel's access key and a click are taken.
    m_keysAhead.reset();
    if (firstPageBeingRead())
        m_keysAhead = std::make_unique<modGlobal::InputHold>(
            modGlobal::InputHold::Reach::KeysAhead, crViewer1, [this] { showTip(kWaitForPage); },
            [this] { return firstPageBeingRead(); },
            [this] {
                if (lblTips->text() == kWaitForPage) showTip(kKeyTips);
            });
}

bool frmReportViewer::firstPageBeingRead() const {
    return !m_unloaded && crViewer1 && crViewer1->report() && crViewer1->reading() && crViewer1->currentPage() < 1;
}

bool frmReportViewer::refusedWhileFirstPageRead() {
    // Until its first page shows, the report may yet turn out to have nothing to print or export:
    // the press is refused aloud as the keys typed meanwhile are, with the tip that says to wait,
    // which goes as the page shows. A box saying so would stand over the page once it shows.
    if (!firstPageBeingRead() || !m_keysAhead) return false;
    m_keysAhead->refuse();
    return true;
}

void frmReportViewer::showTip(const QString& text) {
    if (lblTips->text() == text) return;
    lblTips->setText(text);
    arrange();
}

void frmReportViewer::readingStopped(std::exception_ptr failure, bool pagesShown) {
    bool cancelled = false;
    try {
        std::rethrow_exception(failure);
    } catch (const platform::ReportCancelled&) {
        cancelled = true;
    } catch (...) {
    }
    if (!cancelled) {
        // Worded for the user signed in now, who is the one to read it: the box waits over the lock
        // for him alone, another user's unlock closing the window.
        QString text = modGlobal::ReportFailureText(failure, m_printedAgain);
        if (pagesShown) text += QStringLiteral("\r\nThe pages read before the report stopped are shown; the rest of it was not read.");
        // Never over the lock screen: at the unlock, and only to whoever may still see the report.
        lab::DeferWhileLocked(this, [text] {
            platform::msgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        });
    }
    // With no page to show the window has nothing left to offer.
    if (!pagesShown) {
        m_showedNothing = true;
        unload();
    }
}

void frmReportViewer::unload() {
    if (m_unloaded) return;
    // Closed before its first page showed: the report was not shown.
    if (firstPageBeingRead()) m_showedNothing = true;
    m_unloaded = true;
    // Whatever closes the window, the report goes with it.
    G().gobjReport.reset();
    if (crViewer1) crViewer1->setReport(nullptr);
    hide();
}

void frmReportViewer::closeEvent(QCloseEvent* event) {
    unload();
    event->accept();
}

void frmReportViewer::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // Hidden by the program (another user unlocked the workstation): the window is gone as if
    // closed, its reading and its work stopped. Minimized by the user it stays.
    if (!event->spontaneous()) unload();
}

void frmReportViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmReportViewer::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    arrange();
}

void frmReportViewer::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The style and fonts are settled once the window shows: the strip is measured again.
    arrange();
}

bool frmReportViewer::eventFilter(QObject* watched, QEvent* event) {
    // The panel's layout has taken in a change of what it holds: the panel's height follows it.
    if (watched == pctMore && event->type() == QEvent::LayoutRequest) arrange();
    return QMainWindow::eventFilter(watched, event);
}

void frmReportViewer::arrange() {
    QWidget* client = centralWidget();
    if (!client) return;
    QWidget* viewer = crViewer1 ? static_cast<QWidget*>(crViewer1) : m_placeholder;
    // A strip above the viewer holds the More button and the key tips: over the viewer they would
    // cover the group tree and the page. The tips are at least their design size and as wide as
    // their text needs; the panel of options opens below the button, over the viewer.
    const QSize tipsNeed = pctTips->sizeHint();
    const QSize moreNeed = cmdMore->sizeHint();
    const int strip = std::max(tipsNeed.height(), moreNeed.height() + 4);
    const int tipsWidth = std::max(TwipsToPixels(4515), tipsNeed.width());
    cmdMore->setGeometry(QRect(QPoint(4, (strip - moreNeed.height()) / 2), moreNeed));
    viewer->setGeometry(0, strip, client->width(), std::max(0, client->height() - strip));
    pctTips->setGeometry(viewer->x() + viewer->width() - tipsWidth, 0, tipsWidth, strip);
    // The panel is its design size, taller only as far as what it shows needs at its width, and
    // back to its design size once "Written to" goes; its layout is settled at once, so that
    // nothing shows (or is clicked) at places the next layout pass would change.
    QLayout* rows = pctMore->layout();
    const int need = rows->hasHeightForWidth() ? rows->totalHeightForWidth(pctMore->width()) : rows->totalSizeHint().height();
    pctMore->resize(pctMore->width(), std::max(TwipsToPixels(2265), need));
    rows->activate();
    pctMore->move(cmdMore->x(), cmdMore->y() + cmdMore->height());
    pctTips->raise();
    cmdMore->raise();
    pctMore->raise();
}

bool frmReportViewer::printReport() {
    try {
        if (!crViewer1 || !crViewer1->report()) throw platform::ReportError(QStringLiteral("There is no report to print."));
        // The right the report was opened behind, held by whoever is signed in now.
        if (!lab::ViewerRightHolds(this, QStringLiteral("printed"))) return false;
        if (refusedWhileFirstPageRead()) return false;
        runApart([this] { crViewer1->printReport(); });
        return true;
    } catch (...) {
        // The window went while it printed: there is no one left to tell.
        if (m_unloaded) return false;
        // The user is told that nothing was printed; the window stays open to try again or export.
        platform::msgBox(modGlobal::ReportFailureText(std::current_exception()), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
        return false;
    }
}

void frmReportViewer::runApart(const std::function<void()>& work) {
    // The progress in the viewer control, with its Cancel, is what takes input meanwhile; the window's
    // own close stops the work (unload).
    modGlobal::InputHold hold(modGlobal::InputHold::Reach::WorkApart, crViewer1, [this] { showTip(kWaitForWork); });
    try {
        work();
    } catch (...) {
        showTip(kKeyTips);
        throw;
    }
    showTip(kKeyTips);
}

void frmReportViewer::mnuPrint_Click() {
    if (printReport()) close();
}

void frmReportViewer::mnuExit_Click() { close(); }

void frmReportViewer::cmdMore_Click() { pctMore->setVisible(pctMore->isHidden()); }

void frmReportViewer::imgPrint_Click() { printReport(); }

void frmReportViewer::imgExcel_Click() { exportReport(platform::ExportFormat::Xlsx); }

void frmReportViewer::imgRTF_Click() { exportReport(platform::ExportFormat::Rtf); }

void frmReportViewer::imgPDF_Click() { exportReport(platform::ExportFormat::Pdf); }

void frmReportViewer::exportReport(platform::ExportFormat format) {
    try {
        // The right the report was opened behind, held by whoever is signed in now.
        if (!lab::ViewerRightHolds(this, QStringLiteral("exported"))) return;
        if (refusedWhileFirstPageRead()) return;
        QString path = platform::saveFileName(this, QStringLiteral("Export Report"), QString(),
                                                              platform::exportFilter(format));
        if (path.isEmpty()) return;  // the user left the dialog without a name
        const std::shared_ptr<platform::Report> report = G().gobjReport;
        if (!report) throw platform::ReportError(QStringLiteral("There is no report to export."));
        // The name as the user typed it, before an extension is added to it.
        if (const QString refusal = platform::nameRefusal(path); !refusal.isEmpty()) {
            platform::msgBox(refusal, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return;
        }
        // A name typed without an extension takes the chosen format's; a folder's name is refused.
        path = exportplace::fileNamed(path, platform::exportExtension(format));
        path = platform::usableFile(path);
        if (path.isEmpty()) return;
        lblExported->hide();
        // Whoever asked for it: the export runs apart, and the workstation may change hands meanwhile.
        const QString employee = G().gobjCurrentUser ? G().gobjCurrentUser->Employeecode() : QString();
        // Written into a partial file beside the file it is for (the user's alone like every export),
        // after the checks of what can be written, and put in its place only together with its audit
        // line: an export that fails leaves an earlier file of that name as it was.
        exportplace::PlacedExport placed(path);
        const bool earlier = placed.replacesEarlier();
        const QString written = placed.partialPath();
        const QString shown = exportplace::shownPath(path);
        try {
            // Through the viewer that shows it, with its progress and Cancel; apart all the same otherwise.
            runApart([this, &report, &written, format] {
                if (crViewer1 && crViewer1->report() == report) crViewer1->exportReport(written, format);
                else report->runApart([&report, &written, format] { report->exportTo(written, format); });
            });
        } catch (const platform::ReportError& e) {
            // Said of the file the user named, not of the partial file it was written into.
            if (!e.description().contains(written)) throw;
            throw platform::ReportError(QString(e.description()).replace(written, shown));
        }
        try {
            placed.placeWithLine(employee, exportRemark(report->fileName(), path));
        } catch (const platform::ReportError& e) {
            if (!placed.lineStands()) throw;  // the file could not be written whole: said as such, and no line is kept
            // The line is committed before the file takes its name: the trail holds one for an export
            // that did not land, and the user is told so.
            throw platform::ReportError(QStringLiteral("%1 The report's line in the audit trail was already written, so the "
                                                       "trail shows an export that is not there; %2.")
                                            .arg(platform::describedAsSentences(e.description()),
                                                 earlier ? QStringLiteral("the earlier file is kept as it was")
                                                                          : QStringLiteral("nothing was written to that name")));
        } catch (...) {
            // Not done without its line: what was written goes with `placed`, and the user is told why.
            throw platform::ReportError(
                QStringLiteral("The report was not exported: its line in the audit trail could not be written. %1 %2; "
                               "export the report again.")
                    .arg(platform::describedAsSentences(modGlobal::ReportFailureText(std::current_exception())),
                         earlier ? QStringLiteral("The earlier file %1 is kept as it was").arg(shown)
                                 : QStringLiteral("Nothing was written to %1").arg(shown)));
        }
        if (m_unloaded) return;
        // The panel is narrow: the path goes on a line of its own, its folder shortened in its middle
        // to what the panel shows whole, the file's name kept; the whole path is its tip.
        lblExported->show();
        arrange();
        const int room = std::max(lblExported->contentsRect().width(), 120);
        lblExported->setText(QStringLiteral("Written to\n") + shownWithin(lblExported->fontMetrics(), path, room));
        lblExported->setToolTip(QDir::toNativeSeparators(path));
        arrange();
    } catch (...) {
        // The window went while it exported (its export stopped with it): there is no one left to tell.
        if (m_unloaded) return;
        platform::msgBox(modGlobal::ReportFailureText(std::current_exception()), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
    }
}

}  // namespace lab
