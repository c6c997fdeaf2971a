// The viewer control: first page at once, the rest while idle, navigation, zoom and group tree.
#include "report_fixture.h"

#include "backends/reporting/ReportViewerWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QLabel>
#include <QTreeWidget>

using namespace reporting_test;

class ViewerFixture : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        viewer.reset(engine->createViewer(nullptr));
        viewer->resize(900, 700);
    }

    std::unique_ptr<platform::ReportViewer> viewer;
};

TEST_F(ViewerFixture, FirstPageShowsBeforeTheRestIsLaidOut) {
    auto report = openLogbook(manyRows(10000, 500));
    viewer->setReport(report);
    EXPECT_EQ(viewer->currentPage(), 1);
    EXPECT_EQ(viewer->pageCountSoFar(), 1);
    EXPECT_FALSE(report->layoutComplete());

    auto* widget = static_cast<reporting::ReportViewerWidget*>(viewer.get());
    widget->layoutSomeMore();
    EXPECT_GT(viewer->pageCountSoFar(), 1);
    while (!report->layoutComplete()) widget->layoutSomeMore();
    EXPECT_EQ(viewer->pageCountSoFar(), report->pageCount());
}

TEST_F(ViewerFixture, NavigatorStaysWithinThePages) {
    auto report = openLogbook(manyRows(400, 100));
    viewer->setReport(report);
    viewer->showPreviousPage();
    EXPECT_EQ(viewer->currentPage(), 1);
    viewer->showNextPage();
    EXPECT_EQ(viewer->currentPage(), 2);
    viewer->showLastPage();
    const int last = report->pageCount();
    EXPECT_EQ(viewer->currentPage(), last);
    viewer->showNextPage();
    EXPECT_EQ(viewer->currentPage(), last);
    viewer->showPage(last + 50);
    EXPECT_EQ(viewer->currentPage(), last);
    viewer->showFirstPage();
    EXPECT_EQ(viewer->currentPage(), 1);
}

TEST_F(ViewerFixture, ZoomFitsTheWidthTheWholePageOrAPercentage) {
    auto report = openLogbook({{"CHE", "C1", "FBS", 1}});
    viewer->setReport(report);
    auto* widget = static_cast<reporting::ReportViewerWidget*>(viewer.get());
    viewer->setZoom(1);
    const double width = widget->scale();
    viewer->setZoom(2);
    const double whole = widget->scale();
    EXPECT_LE(whole, width);
    EXPECT_LE(report->pageSize().height() * whole, 700);
    viewer->setZoom(100);
    EXPECT_DOUBLE_EQ(widget->scale(), viewer->logicalDpiX() / 72.0);
    EXPECT_EQ(viewer->zoom(), 100);
    viewer->setZoom(90);
    EXPECT_EQ(viewer->findChild<QComboBox*>("cboZoom")->currentText(), "90%");
    EXPECT_DOUBLE_EQ(widget->scale(), 0.9 * viewer->logicalDpiX() / 72.0);
}

TEST_F(ViewerFixture, GroupTreeJumpsToTheGroupsPage) {
    auto report = openLogbook(manyRows(2000, 500));
    viewer->setGroupTreeVisible(true);
    viewer->setReport(report);
    auto* widget = static_cast<reporting::ReportViewerWidget*>(viewer.get());
    while (!report->layoutComplete()) widget->layoutSomeMore();
    QTreeWidget* tree = widget->groupTree();
    EXPECT_FALSE(tree->isHidden());
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    QTreeWidgetItem* last = tree->topLevelItem(3);
    EXPECT_EQ(last->text(0), "Section: S003");
    emit tree->itemClicked(last, 0);
    EXPECT_GT(viewer->currentPage(), 1);
    EXPECT_TRUE(report->renderedText(viewer->currentPage()).contains("Section: S003"));

    viewer->setGroupTreeVisible(false);
    EXPECT_TRUE(tree->isHidden());
}

TEST_F(ViewerFixture, FailingDataCommandReachesTheCaller) {
    auto report = openLogbook({});
    db->failWith = "Login failed.";
    EXPECT_THROW(viewer->setReport(report), platform::DatabaseError);
    EXPECT_EQ(viewer->report(), nullptr);
    EXPECT_EQ(viewer->currentPage(), 0);
}

TEST_F(ViewerFixture, PaintsAPageWithoutThrowing) {
    auto report = openLogbook(manyRows(50, 10));
    viewer->setReport(report);
    const QImage image = viewer->grab().toImage();
    EXPECT_FALSE(image.isNull());
    viewer->setReport(nullptr);
    EXPECT_EQ(viewer->currentPage(), 0);
    EXPECT_THROW(viewer->printReport(), platform::ReportError);
}

// A layout that fails while the viewer lays out the rest drops the pages it had: the viewer shows no
// page and no groups rather than the first pages of a report whose totals never came, and says why.
TEST_F(ViewerFixture, LayoutFailingInTheBackgroundClearsThePages) {
    QVector<QVector<QVariant>> rows = manyRows(3000, 400);
    rows[2500][3] = rows[2501][3] = 9e14;
    auto report = openLogbook(rows);
    viewer->setReport(report);
    viewer->setGroupTreeVisible(true);
    auto* widget = static_cast<reporting::ReportViewerWidget*>(viewer.get());
    ASSERT_EQ(viewer->currentPage(), 1);
    widget->layoutSomeMore();
    ASSERT_GT(widget->groupTree()->topLevelItemCount(), 0);
    while (!report->layoutComplete() && viewer->pageCountSoFar() > 0) widget->layoutSomeMore();
    EXPECT_EQ(viewer->pageCountSoFar(), 0);
    EXPECT_EQ(viewer->currentPage(), 0);
    EXPECT_EQ(widget->groupTree()->topLevelItemCount(), 0);
    EXPECT_EQ(widget->findChild<QLabel*>("lblPage")->toolTip(), "Overflow");
    viewer->showLastPage();
    EXPECT_EQ(viewer->currentPage(), 0);
    EXPECT_FALSE(viewer->grab().toImage().isNull());
    EXPECT_EQ(db->log.size(), 1);
}

// PageDown and PageUp turn pages; the wheel scrolls through a page and, past its end or its top,
// turns to the next or the previous page (shown from its end).
TEST_F(ViewerFixture, PageKeysAndTheWheelTurnPages) {
    auto report = openLogbook(manyRows(400, 100));
    viewer->show();
    viewer->setReport(report);
    QWidget* area = viewer->focusProxy();
    ASSERT_NE(area, nullptr);
    auto* scroll = qobject_cast<QScrollArea*>(area);
    ASSERT_NE(scroll, nullptr);

    struct Key {
        int key;
        int page;
    };
    for (const Key& k : {Key{Qt::Key_PageDown, 2}, Key{Qt::Key_PageDown, 3}, Key{Qt::Key_PageUp, 2}}) {
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
        QApplication::sendEvent(area, &press);
        EXPECT_EQ(viewer->currentPage(), k.page);
    }

    auto wheel = [&](int delta) {
        QWheelEvent w(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &w);
    };
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page must be taller than the view";
    int turns = 0;
    while (viewer->currentPage() == 2 && turns++ < 200) wheel(-120);
    EXPECT_EQ(viewer->currentPage(), 3);
    EXPECT_EQ(bar->value(), 0);
    wheel(120);
    EXPECT_EQ(viewer->currentPage(), 2);
    EXPECT_EQ(bar->value(), bar->maximum());
}
