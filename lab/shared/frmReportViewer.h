// The report viewer window: previews the current report (lab::G().gobjReport) in the report
// engine's viewer control, and prints it or exports it to a spreadsheet, rich-text or PDF file (an
// export is a line of the audit trail). ShowCrystalReport creates one for every preview and shows it
// modally; the window releases the report when it closes. A viewer opened behind a right belongs to
// the user who opened it (lab/shared/guardedwindows.h): another user's unlock closes it, and its
// print and export check the right of whoever is signed in when they run.
#pragma once

#include "lab/shared/reprintplace.h"

#include <QMainWindow>

#include <exception>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace platform {
class ReportViewer;
enum class ExportFormat;
}

namespace modGlobal {
class InputHold;
}

namespace lab {

class frmReportViewer : public QMainWindow {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget* parent = nullptr);
    ~frmReportViewer() override;

    // Write-only properties, set by ShowCrystalReport before the caption.
    void setShowGroupTree(bool show) { m_showGroupTree = show; }
    void setDirectPrint(bool directPrint) { m_directPrint = directPrint; }
    // Loads the window on first use (see Form_Load), then sets its caption.
    void setCaption(const QString& caption);

    // True once the window has unloaded (closed itself, or was closed).
    bool unloaded() const { return m_unloaded; }
    bool loaded() const { return m_loaded; }
    // True once reading the report stopped before any page could be shown (the window then closed),
    // or the window was closed while its first page was still being read.
    bool showedNothing() const { return m_showedNothing; }

    // Handlers.
    // Puts the current report into the viewer control; with no current report the window closes
    // at once. A report whose first page cannot be read is said, and the window closes.
    void Form_Load();
    void mnuPrint_Click();   // F5: print, then close
    void mnuExit_Click();    // F9: close
    void cmdMore_Click();    // shows or hides the options panel
    void imgPrint_Click();   // print, the window stays open
    void imgExcel_Click();   // export to a spreadsheet
    void imgRTF_Click();     // export to rich text
    void imgPDF_Click();     // export to PDF

    // Controls.
    platform::ReportViewer* crViewer1 = nullptr;
    QWidget* pctTips = nullptr;
    QLabel* lblTips = nullptr;
    QPushButton* cmdMore = nullptr;
    QWidget* pctMore = nullptr;
    QToolButton* imgPrint = nullptr;
    QToolButton* imgExcel = nullptr;
    QToolButton* imgRTF = nullptr;
    QToolButton* imgPDF = nullptr;
    QLabel* lblPrint = nullptr;
    QLabel* lblExcel = nullptr;
    QLabel* lblRTF = nullptr;
    QLabel* lblPDF = nullptr;
    QLabel* lblExported = nullptr;  // in the options panel: where the last export was written
    QAction* mnuPrint = nullptr;
    QAction* mnuExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void unload();
    // The viewer's reading stopped before the report's end: the reason is said (not after a Cancel),
    // and the window closes when it has no page to show.
    void readingStopped(std::exception_ptr failure, bool pagesShown);
    bool printReport();
    // Runs a print or export of the viewer: only the viewer control (its progress and Cancel)
    // takes input meanwhile (modGlobal::InputHold).
    void runApart(const std::function<void()>& work);
    // Whether the viewer control is reading the report's first page, with nothing shown yet.
    bool firstPageBeingRead() const;
    // A print or an export pressed meanwhile: refused aloud, and true.
    bool refusedWhileFirstPageRead();
    // Shows `text` in the key tips, the strip measured again so that it shows whole.
    void showTip(const QString& text);
    void exportReport(platform::ExportFormat format);
    void arrange();

    bool m_showGroupTree = false;
    bool m_showedNothing = false;
    bool m_directPrint = false;
    bool m_loaded = false;
    bool m_unloaded = false;
    QWidget* m_placeholder = nullptr;  // stands in for the viewer control when no engine is set up
    // Where the report shown is printed again, when it is a print-out a save owes (Form_Load).
    ReprintPlace m_printedAgain;
    // Refuses the keys typed ahead while the first page is read (see Form_Load).
    std::unique_ptr<modGlobal::InputHold> m_keysAhead;
};

}  // namespace lab
