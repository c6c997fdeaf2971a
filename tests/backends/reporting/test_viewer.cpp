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
#include <QToolButton>
#include <QTreeWidget>

using namespace reporting_test;

// Each test gets a fresh viewer from the fixture's engine, sized 900 by 700, so the zoom and
// scrolling checks measure against a fixed view.
class ViewerFixture : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        // The viewer is created with no parent and the unique_ptr owns it; reset destroys any
        // viewer left from before.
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

    // The tests reach past the platform interface to the widget's own hooks (layoutSomeMore,
    // scale, groupTree, waitForReading), so this cast holds only while createViewer returns a
    // ReportViewerWidget.
    auto* widget = static_cast<reporting::ReportViewerWidget*>(viewer.get());
    // The test expects one call to add at least one page. The loop below keeps calling it until
    // the report says its layout is complete, and then the count so far equals pageCount.
    widget->layoutSomeMore();
    EXPECT_GT(viewer->pageCountSoFar(), 1);
    while (!report->layoutComplete()) widget->layoutSomeMore();
    EXPECT_EQ(viewer->pageCountSoFar(), report->pageCount());
}

TEST_F(ViewerFixture, NavigatorStaysWithinThePages) {
    auto report = openLogbook(manyRows(400, 100));
    viewer->setReport(report);
    // Previous on the first page and Next on the last leave the page where it is. A page number
    // past the end lands on the last page.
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
    // The test expects zoom 1 to fit the page's width and zoom 2 to fit the whole page, whose
    // scale is no larger and fits the page's height within the 700-pixel view. Other values are
    // percentages of print size: 100 gives logicalDpiX/72 (1.333 at 96 dpi), and 90 gives 0.9 of
    // that and shows "90%".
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
    // The tree is read only after the loop has laid out every page, so each group has its page.
    QTreeWidget* tree = widget->groupTree();
    EXPECT_FALSE(tree->isHidden());
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    QTreeWidgetItem* last = tree->topLevelItem(3);
    EXPECT_EQ(last->text(0), "Section: S003");
    // Emitting itemClicked runs the same handler a click would, so the viewer should turn to a
    // later page whose text holds the caption.
    emit tree->itemClicked(last, 0);
    EXPECT_GT(viewer->currentPage(), 1);
    EXPECT_TRUE(report->renderedText(viewer->currentPage()).contains("Section: S003"));

    viewer->setGroupTreeVisible(false);
    EXPECT_TRUE(tree->isHidden());
}

// A data command that fails before the first page is told to the window, with no page shown.
TEST_F(ViewerFixture, FailingDataCommandIsToldToTheWindow) {
    auto report = openLogbook({});
    // The failure is set after opening, so it strikes when setReport reads the first page: the
    // callback runs once, with shown false, and the viewer shows page 0 of 0.
    db->failWith = "Login failed.";
    QString told;
    int tellings = 0;
    bool pagesShown = true;
    // The failure comes as an exception_ptr. Rethrowing it inside try is how its type and
    // description are read, and catch(...) keeps any other type from leaving the callback.
    viewer->setReadingStopped([&](std::exception_ptr failure, bool shown) {
        ++tellings;
        pagesShown = shown;
        try {
            std::rethrow_exception(failure);
        } catch (const platform::DatabaseError& e) {
            told = e.description();
        } catch (...) {
        }
    });
    viewer->setReport(report);
    EXPECT_EQ(tellings, 1);
    EXPECT_EQ(told, "Login failed.");
    EXPECT_FALSE(pagesShown);
    EXPECT_EQ(viewer->currentPage(), 0);
    EXPECT_EQ(viewer->pageCountSoFar(), 0);
}

TEST_F(ViewerFixture, PaintsAPageWithoutThrowing) {
    auto report = openLogbook(manyRows(50, 10));
    viewer->setReport(report);
    const QImage image = viewer->grab().toImage();
    EXPECT_FALSE(image.isNull());
    // Clearing the report takes the viewer back to page 0, and printing with no report throws
    // ReportError.
    viewer->setReport(nullptr);
    EXPECT_EQ(viewer->currentPage(), 0);
    EXPECT_THROW(viewer->printReport(), platform::ReportError);
}

// A layout that fails while the viewer lays out the rest stops there: the pages read before it stay,
// with their groups, the navigator goes no further than them and says that the report stopped, and
// the window is told why, once.
TEST_F(ViewerFixture, LayoutFailingInTheBackgroundKeepsThePagesReadAndSaysWhy) {
    QVector<QVector<QVariant>> rows = manyRows(3000, 400);
    // Rows 2500 and 2501 get 9e14 in their fourth cell. The test expects the layout to stop with
    // "Overflow" only after more than one page has been read.
    rows[2500][3] = rows[2501][3] = 9e14;
    auto report = openLogbook(rows);
    QStringList told;
    bool pagesShown = false;
    viewer->setReadingStopped([&](std::exception_ptr failure, bool shown) {
        pagesShown = shown;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            told << QString::fromUtf8(e.what());
        }
    });
    viewer->setReport(report);
    viewer->setGroupTreeVisible(true);
    auto* widget = static_cast<reporting::ReportViewerWidget*>(viewer.get());
    ASSERT_EQ(viewer->currentPage(), 1);
    widget->waitForReading(true);
    EXPECT_EQ(told, QStringList{"Overflow"});
    EXPECT_TRUE(pagesShown);
    const int read = viewer->pageCountSoFar();
    EXPECT_GT(read, 1);
    EXPECT_EQ(viewer->currentPage(), 1);
    EXPECT_GT(widget->groupTree()->topLevelItemCount(), 0);
    auto* label = widget->findChild<QLabel*>("lblPage");
    // The label counts only the pages read and adds "(stopped)". Its tooltip carries the failure's
    // text.
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 of %1 (stopped)").arg(read));
    EXPECT_EQ(label->toolTip(), "Overflow");
    // The last page is the last page read, since the layout goes no further, and Next stays
    // disabled there.
    viewer->showLastPage();
    widget->waitForReading();
    EXPECT_EQ(viewer->currentPage(), read);
    EXPECT_FALSE(widget->findChild<QToolButton*>("cmdNextPage")->isEnabled());
    viewer->showNextPage();
    EXPECT_EQ(viewer->currentPage(), read);
    EXPECT_TRUE(report->renderedText(read).contains("Page " + QString::number(read)));
    // Moving through the pages after the failure does not tell the window again.
    EXPECT_EQ(told.size(), 1);
    EXPECT_FALSE(viewer->grab().toImage().isNull());
}

// PageDown and PageUp turn pages; the wheel scrolls through a page and, past its end or its top,
// turns to the next or the previous page (shown from its end).
TEST_F(ViewerFixture, PageKeysAndTheWheelTurnPages) {
    auto report = openLogbook(manyRows(400, 100));
    // The viewer is shown so that its scroll area lays out and its scroll bar gets a range.
    viewer->show();
    viewer->setReport(report);
    // Key events go to the focus proxy, which the test requires to be the scroll area itself.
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
        // The angle delta is in eighths of a degree, so 120 is one wheel notch, and a negative
        // value scrolls down.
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
