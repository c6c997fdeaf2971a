// The cost-center slip: the document number goes to the server as typed, an unknown one is refused,
// a known one shows its slip with the hospital's title and address.
#include "lab/cash/frmVerification.h"
#include "tests/lab/cash/lists_fixture.h"
#include "tests/support/menu_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace cashlists {
namespace {

using lab::frmVerification;

// Each test reaches the one frmVerification window through its instance(), so every case in a test
// works on the same text box and button.
class CostCenterTest : public ListsTest {
protected:
    frmVerification& w() { return frmVerification::instance(); }
};

// A leading blank makes a known number unknown, so the number is sent untrimmed; the quoted text
// is refused like any unknown number; CC-26120002 appears twice to show a slip can be viewed
// again.
TEST_F(CostCenterTest, ViewChecksTheDocumentAsTypedAndShowsItsSlip) {
    struct Case {
        const char* typed;
        bool shown;
    } cases[] = {{"CC-26120001", true}, {" CC-26120001", false}, {"CC-99999999", false}, {"CC-26120002", true},
                 {"CC-26120002", true}, {"X' OR '1'='1", false}};
    QVector<QVariantList> slips;
    QStringList captions;
    QStringList pages;
    // Each report viewer opened is caught here, keeping its parameters, title and first rendered
    // page, so a case shows a slip exactly when this list grows.
    platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget* v) {
        auto report = reportOf(v);
        slips << parametersOf(*report);
        captions << v->windowTitle();
        pages << report->renderedText(1);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        platform.dialogs().clearMessages();
        // Counting from the size before the click lets each case expect exactly one new slip or
        // none.
        const auto before = slips.size();
        w().txtDocNumber->setText(QString::fromLatin1(c.typed));
        w().cmdView_Click(0);
        // The last logged call must carry the text exactly as typed, blank and quotes included.
        EXPECT_EQ(support::loggedCalls(conn, "LAB_GET_COSTCENTERNUMBER").last().params, QVariantList{c.typed});
        EXPECT_EQ(slips.size() - before, c.shown ? 1 : 0);
        if (c.shown) {
            // Example: for "CC-26120001" the parameters are that number, the fixed department
            // title and the global address.
            EXPECT_EQ(slips.last(), (QVariantList{c.typed, "DEPARTMENT OF LABORATORY", lab::G().gstrAddress}));
            EXPECT_EQ(captions.last(), "Cost Center Nuber");
            EXPECT_TRUE(platform.dialogs().messages().empty());
        } else {
            EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Invalid LAB Document!");
            EXPECT_EQ(platform.dialogs().lastMessage().title, "Cost Center Slip");
            EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Critical);
            // A refused number is left in the box for the user to correct.
            EXPECT_EQ(w().txtDocNumber->text(), c.typed);
        }
    }
    // The slips show the documents' lines.
    ASSERT_EQ(pages.size(), 3);
    // Three slips were shown in order: pages[0] is CC-26120001's, pages[1] the first of
    // CC-26120002's.
    EXPECT_TRUE(pages[0].contains("URINALYSIS") && pages[0].contains("HUMAN RESOURCES")) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains("FECALYSIS") && !pages[1].contains("URINALYSIS")) << pages[1].toStdString();
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabCostCenterSlip"), 3);
}

// Letters are typed in upper case; Enter views the slip; leaving asks first, and "No" keeps the window with its number.
TEST_F(CostCenterTest, TypingIsUpperCasedAndLeavingAsksFirst) {
    support::showAsMenuWindow(w());
    QApplication::setActiveWindow(&w());
    w().txtDocNumber->setFocus();
    // Keys are sent with key code 0 and only their text, so the box itself must upper-case each
    // letter.
    for (const QChar ch : QStringLiteral("cc-26120001")) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w().txtDocNumber, &k);
    }
    EXPECT_EQ(w().txtDocNumber->text(), "CC-26120001");
    // Enter in the box views the slip.
    int viewed = 0;
    platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget*) { ++viewed; });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w().txtDocNumber, &enter);
    EXPECT_EQ(viewed, 1);
    EXPECT_TRUE(w().isVisible());
    // The answer is set before the click because the exit question is shown while the click runs;
    // "No" must leave the window open.
    platform.dialogs().answer(platform::MsgResult::No);
    w().cmdView[1]->click();
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Are you sure you want to exit?");
    EXPECT_EQ(platform.dialogs().lastMessage().defaultButton, 2);
    // Escape with the answer "Yes" closes the window.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    platform.dialogs().answer(platform::MsgResult::Yes);
    QApplication::sendEvent(&w(), &esc);
    EXPECT_FALSE(w().isVisible());
}

}  // namespace
}  // namespace cashlists
