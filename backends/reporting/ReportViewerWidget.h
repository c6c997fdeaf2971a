// The viewer control: one page at a time in a scroll area, a page navigator, zoom, and a group tree
// that jumps to the page of a group. Pages after the first are laid out a few at a time while the
// event loop is idle, so the first page shows at once however long the report is. While the report
// it shows is printed or exported (by the viewer or by its window), a progress bar with a Cancel
// button replaces the navigator; leaving the report cancels that work.
#pragma once

#include "platform/reporting.h"

#include <QElapsedTimer>
#include <QTimer>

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

    int currentPage() const override { return m_page; }
    int pageCountSoFar() const override;
    void showPage(int page) override;
    void showFirstPage() override { showPage(1); }
    void showPreviousPage() override { showPage(m_page - 1); }
    void showNextPage() override { showPage(m_page + 1); }
    void showLastPage() override;

    // The idle step of the background layout: lays out a few more pages. Public for tests.
    void layoutSomeMore();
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
    struct Work;
    // Attaches the progress of `report`'s long work to this viewer, or detaches the current one
    // (cancelling what runs).
    void attachProgress(const std::shared_ptr<platform::Report>& report);
    void showProgress(int done, int total);
    void updateCanvas();
    void updateNavigator();
    void addGroupMarks();
    void layoutFailed(const std::exception& e);
    void onZoomChosen(int index);
    void onTreeItem(QTreeWidgetItem* item);
    // PageDown and PageUp turn pages; true when the key was one of them.
    bool turnPageByKey(const QKeyEvent& key);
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
};

}  // namespace reporting
