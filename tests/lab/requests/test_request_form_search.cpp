// The request form search: its messages, and the hand-over of the found slip to the request form.
#include "lab/requests/frmRequestForm.h"
#include "lab/requests/frmSearchRequestForm.h"
#include "lab/shared/frmRefNumSearch.h"
#include "tests/lab/charging/entry_fixture.h"
#include "tests/support/menu_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace requeststest {
namespace {

using lab::frmRequestForm;
using lab::frmSearchRequestForm;

class RequestFormSearchTest : public EntryTest {
protected:
    frmSearchRequestForm& w() { return frmSearchRequestForm::instance(); }
    void search(const QString& slipOrName, const QString& orNumber) {
        w().txtCSNum->setText(slipOrName);
        w().txtORNum->setText(orNumber);
        w().cmdSearch_Click();
    }
};

TEST_F(RequestFormSearchTest, NothingToSearchOrNothingFoundIsSaidAndOpensNoForm) {
    const struct {
        const char *slip, *orNumber, *message, *title;
    } cases[] = {{"  ", "", "You should fill-in one of the search categories first.", "Message"},
                 {"C9999L", "", "Request Form not found!", "No Request Form"},
                 {"", "OR-000", "Request Form not found!", "No Request Form"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slip);
        search(c.slip, c.orNumber);
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, c.message);
        EXPECT_EQ(platform.dialogs().lastMessage().title, c.title);
    }
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmRequestForm")), 0);
}

TEST_F(RequestFormSearchTest, AFoundSlipOpensItsRequestFormEvenWithoutABirthDate) {
    conn->execNative("UPDATE Patient_Data.tbMaster SET BirthDate = NULL WHERE HospNum = '0010007'");
    QStringList seen;
    platform.dialogs().onModal(QStringLiteral("lab::frmRequestForm"), [&](QWidget*) {
        frmRequestForm& f = frmRequestForm::instance();
        seen << f.txtAdmNum->text() << f.txtCSNum->text() << f.txtHospNum->text() << f.txtPatientName->text()
             << QString::number(f.grdRequests->rowCount());
    });
    search("C2101L", "");
    EXPECT_EQ(seen, (QStringList{"2612031B", "C2101L", "0010007", "AGUILAR, FERNANDO DIZON", "2"}));
}

// Enter in the first box: a last name lists the patient's charge slips, and the one chosen replaces
// the name with the focus waiting on "&Search"; cancelling leaves the name. A typed number opens
// its form at once when it exists, and says so when it does not.
TEST_F(RequestFormSearchTest, EnterLooksTheChargeSlipUpByNumberOrByLastName) {
    struct Case {
        const char* typed;
        bool pick;       // the user picks a slip in the list (else cancels it)
        const char* box; // the first box afterwards
        int lists, forms;
        bool focusOnSearch;
        const char* message;
    };
    const Case cases[] = {
        {"aguilar", true, "C2101L", 1, 0, true, ""},
        {"AGUILAR", false, "AGUILAR", 1, 0, false, ""},
        {"C2101L", false, "C2101L", 0, 1, false, ""},
        {"C9999L", false, "C9999L", 0, 0, false, "No Record Found!"},
    };
    QStringList listed;
    QString formSlip;
    platform.dialogs().onModal(QStringLiteral("lab::frmRequestForm"),
                               [&](QWidget*) { formSlip = frmRequestForm::instance().txtCSNum->text(); });
    support::showAsMenuWindow(w());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        platform.dialogs().clearMessages();
        const int lists = platform.dialogs().modalCount(QStringLiteral("lab::frmRefNumSearch"));
        const int forms = platform.dialogs().modalCount(QStringLiteral("lab::frmRequestForm"));
        platform.dialogs().onModal(QStringLiteral("lab::frmRefNumSearch"), [&](QWidget* window) {
            auto* list = static_cast<lab::frmRefNumSearch*>(window);
            listed.clear();
            for (int r = 0; r < list->grdRefNum->rowCount(); ++r) listed << list->grdRefNum->item(r, 0)->text();
            if (!c.pick) return list->cmdCancel_Click();
            list->grdRefNum->setCurrentCell(int(listed.indexOf("C2101L")), 0);
            list->cmdSelect_Click();
        });
        QApplication::setActiveWindow(&w());
        w().txtORNum->clear();
        w().txtCSNum->setFocus();
        w().txtCSNum->setText(QString::fromLatin1(c.typed).toUpper());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w().txtCSNum, &enter);
        EXPECT_EQ(w().txtCSNum->text(), c.box);
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmRefNumSearch")) - lists, c.lists);
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmRequestForm")) - forms, c.forms);
        EXPECT_EQ(w().cmdSearch->hasFocus(), c.focusOnSearch);
        if (c.lists) {
            EXPECT_TRUE(listed.contains("C2101L")) << listed.join(',').toStdString();
        }
        if (c.forms) {
            EXPECT_EQ(formSlip, "C2101L");
        }
        EXPECT_EQ(platform.dialogs().prompts().join('\n'), c.message);
    }
    w().hide();
}

// "&Search" with a last name in the first box, or an OR number in the second, finds the patient's
// latest slip and hands it to the form.
TEST_F(RequestFormSearchTest, ALastNameOrAnOrNumberFindsTheLatestSlip) {
    conn->execNative("UPDATE Laboratory.tbLabMaster SET ORNumber = 'OR-55120' WHERE RefNum = 'C2101L'");
    QStringList seen;
    platform.dialogs().onModal(QStringLiteral("lab::frmRequestForm"), [&](QWidget*) {
        frmRequestForm& f = frmRequestForm::instance();
        seen << f.txtCSNum->text() + u'/' + f.txtRefNum->text() + u'/' + f.txtPatientName->text();
    });
    search("AGUILAR", "");
    search("", " OR-55120");
    EXPECT_EQ(seen, (QStringList{"C2101L/OR-55120/AGUILAR, FERNANDO DIZON", "C2101L/OR-55120/AGUILAR, FERNANDO DIZON"}));
    const auto calls = support::loggedCalls(conn, "Lab_Get_PatientInfo_RequestForm");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].params, (QVariantList{"AGUILAR", ""}));
    EXPECT_EQ(calls[1].params, (QVariantList{"", "OR-55120"}));
}

// What the user types reaches the boxes upper-cased, an apostrophe as a backtick; a click in one box
// empties the other; Enter in the OR box waits on "&Search"; Escape closes the window.
TEST_F(RequestFormSearchTest, TypingClicksAndKeysOfTheTwoBoxes) {
    support::showAsMenuWindow(w());
    QApplication::setActiveWindow(&w());
    auto type = [](QLineEdit* box, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &k);
        }
    };
    auto click = [](QLineEdit* box) {
        const QPointF at(4, 4);
        QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    };
    w().txtCSNum->clear();
    w().txtORNum->setText("OR-1");
    click(w().txtCSNum);
    EXPECT_TRUE(w().txtORNum->text().isEmpty());
    type(w().txtCSNum, "o'neil");
    EXPECT_EQ(w().txtCSNum->text(), "O`NEIL");
    click(w().txtORNum);
    EXPECT_TRUE(w().txtCSNum->text().isEmpty());
    w().txtORNum->setFocus();
    type(w().txtORNum, "or-7'1");
    EXPECT_EQ(w().txtORNum->text(), "OR-7`1");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w().txtORNum, &enter);
    EXPECT_TRUE(w().cmdSearch->hasFocus());
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmRequestForm")), 0) << "Enter only moves on";
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w().txtORNum, &escape);
    EXPECT_FALSE(w().isVisible());
}

// A slip whose requests all have results has nothing to print: the form says so and closes, and
// nothing of it stays on screen holding the program's other windows.
TEST_F(RequestFormSearchTest, ASlipWithNoPrintableRowsClosesItsFormAndTheSearchStaysUsable) {
    bool shownOnScreen = true;
    platform.dialogs().onModal(QStringLiteral("lab::frmRequestForm"), [&](QWidget* form) {
        QApplication::processEvents();  // the form's own event loop runs
        shownOnScreen = form->isVisible() || (form->windowHandle() && form->windowHandle()->isVisible());
    });
    support::showAsMenuWindow(w());
    search("C1002L", "");  // CREATININE of C1002L is verified
    EXPECT_EQ(platform.dialogs().prompts(), QStringList{"Sorry, but you cannot print requests with result."});
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Request with Result cannot be printed");
    EXPECT_FALSE(shownOnScreen);
    EXPECT_FALSE(frmRequestForm::instance().isVisible());
    // Nothing of the form is left modal over the search, which is again the window on top.
    EXPECT_EQ(QGuiApplication::modalWindow(), w().windowHandle());
    EXPECT_EQ(QApplication::activeModalWidget(), &w());
    EXPECT_TRUE(w().isVisible());
    EXPECT_TRUE(w().isEnabled());
    // The next search opens the next slip's form.
    int forms = 0;
    platform.dialogs().onModal(QStringLiteral("lab::frmRequestForm"), [&](QWidget*) { ++forms; });
    search("C2101L", "");
    EXPECT_EQ(forms, 1);
    EXPECT_TRUE(frmRequestForm::instance().txtCSNum->text() == "C2101L");
    w().hide();
}

// Opened again from the main window, the search starts anew: the boxes are empty and the first one
// has the cursor, whatever the last search or a window that drove this one left in them.
TEST_F(RequestFormSearchTest, EachOpeningStartsWithEmptyBoxesAndTheCursorInTheFirst) {
    platform.dialogs().onModal(QStringLiteral("lab::frmRequestForm"), [](QWidget*) {});
    search("C2101L", "OR-1");  // driven unseen, as the paid cash list does
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        support::showAsMenuWindow(w());
        QApplication::setActiveWindow(&w());
        EXPECT_TRUE(w().txtCSNum->text().isEmpty());
        EXPECT_TRUE(w().txtORNum->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), w().txtCSNum);
        w().txtCSNum->setText("C2101L");
        w().cmdSearch_Click();
        w().hide();
    }
}

// A failing look-up shows the server's description, and no form opens.
TEST_F(RequestFormSearchTest, AFailingLookUpSaysWhyAndOpensNoForm) {
    conn->failCommand(1, QStringLiteral("Timeout expired"));
    search("C2101L", "");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Timeout expired");
    EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmRequestForm")), 0);
}

}  // namespace
}  // namespace requeststest
