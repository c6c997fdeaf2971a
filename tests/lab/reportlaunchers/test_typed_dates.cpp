// A report's dates typed key by key into its real dialog, as a clerk types them (Ctrl+R's Daily
// Statistical Report through the Date Entry, the Daily Transactions Report's day): the report runs
// from the date typed, or the date is refused with a message that names what the box shows, the
// dialog waits, and no report is run and no line written. Enter in a date box runs the report as
// Ok does.
#include "launchers_fixture.h"

#include "lab/reportlaunchers/frmAntiBiogram.h"
#include "lab/reportlaunchers/frmDailyReport.h"
#include "lab/shared/frmDateEntry.h"
#include "lab/shared/frmDoctorDate.h"
#include "platform/vb.h"
#include "tests/support/typed_dates.h"
#include "tests/support/menu_window.h"

#include <QPushButton>

namespace launcherstest {
namespace {

struct Box {
    const char* name;
    const char* item;         // the menu item that opens the dialog
    const char* dialogClass;  // the dialog it opens
    // The box typed into, Ok, and Cancel, of the dialog shown.
    std::function<lab::DateBox*(QWidget*)> box;
    std::function<QPushButton*(QWidget*)> ok, cancel;
    int parameter;  // the report's parameter that carries the box's date
};

TEST_F(LaunchersTest, AReportRunsFromTheDateTypedOrTheDateIsRefusedByName) {
    const auto entry = [](QWidget* w) { return static_cast<lab::frmDateEntry*>(w); };
    const auto daily = [](QWidget* w) { return static_cast<lab::frmDailyReport*>(w); };
    const QVector<Box> boxes = {
        {"Date Entry, Start Date", "mFin_StatDaily", "lab::frmDateEntry", [=](QWidget* w) { return entry(w)->dtStart; },
         [=](QWidget* w) { return entry(w)->cmdDate[0]; }, [=](QWidget* w) { return entry(w)->cmdDate[1]; }, 0},
        {"Date Entry, End Date", "mFin_StatDaily", "lab::frmDateEntry", [=](QWidget* w) { return entry(w)->dtEnd; },
         [=](QWidget* w) { return entry(w)->cmdDate[0]; }, [=](QWidget* w) { return entry(w)->cmdDate[1]; }, 1},
        {"Daily Transactions, the day", "mFin_Daily", "lab::frmDailyReport", [=](QWidget* w) { return daily(w)->dtpReportDate; },
         [=](QWidget* w) { return daily(w)->cmdOptions[3]; }, [=](QWidget* w) { return daily(w)->cmdOptions[4]; }, 0},
    };
    for (const Box& b : boxes) {
        for (const auto& c : typeddates::table()) {
            SCOPED_TRACE(std::string(b.name) + ": " + c.name);
            platform.dialogs().clearMessages();
            shown.clear();
            const int opened = int(auditOpened().size());
            QString boxShows;
            bool waited = false;
            platform.dialogs().onModal(QString::fromLatin1(b.dialogClass), [&](QWidget* w) {
                lab::DateBox* box = b.box(w);
                typeddates::type(box, c);
                boxShows = box->text();
                b.ok(w)->click();
                waited = w->isVisible();
                // Refused: the keyboard is back in the box, its text selected; the user gives up.
                if (waited) {
                    EXPECT_EQ(box->selectedText(), boxShows);
                    b.cancel(w)->click();
                }
            });
            item(b.item)->trigger();
            platform.dialogs().clearModalHandler(QString::fromLatin1(b.dialogClass));
            // The box shows what was typed.
            EXPECT_EQ(boxShows, c.keys);
            if (c.date) {
                EXPECT_FALSE(waited);
                EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join('|').toStdString();
                ASSERT_EQ(shown.size(), 1);
                EXPECT_EQ(shown[0].parameters.value(b.parameter).toString(), vb::ShortDate(*c.date));
                EXPECT_EQ(auditOpened().size(), opened + 1);
            } else {
                EXPECT_TRUE(waited);
                ASSERT_EQ(platform.dialogs().messages().size(), 1u);
                EXPECT_EQ(platform.dialogs().lastMessage().prompt, typeddates::refusal(c, QStringLiteral("for a report")));
                EXPECT_TRUE(shown.isEmpty());
                EXPECT_EQ(auditOpened().size(), opened);
            }
        }
    }
}

// Types a date into the box, its text selected as after Tab, and presses Enter there.
void typeAndEnter(lab::DateBox* box, const QString& date) {
    typeddates::type(box, {"", date, true, std::nullopt});
    typeddates::press(box, Qt::Key_Return, QStringLiteral("\r"));
}

// Enter in a report dialog's date box presses its Ok, as Alt+O does: the report runs from the date
// typed. Enter in the doctor's code only looks the doctor up; Enter on Cancel, where the keyboard
// is, cancels.
TEST_F(LaunchersTest, EnterInADateBoxRunsTheReportAsOkDoes) {
    const auto entry = [](QWidget* w) { return static_cast<lab::frmDateEntry*>(w); };
    const auto doctor = [](QWidget* w) { return static_cast<lab::frmDoctorDate*>(w); };
    const QString typed = QStringLiteral("03/15/2026");
    struct Case {
        const char* name;
        const char* item;
        const char* dialogClass;
        std::function<void(QWidget*)> keys;  // what the user does in the dialog
        QVariantList parameters;             // of the report run, at their places; empty: none run
        QList<int> places;
    };
    const QVector<Case> cases = {
        {"Date Entry, Start Date", "mFin_StatDaily", "lab::frmDateEntry",
         [=](QWidget* w) { typeAndEnter(entry(w)->dtStart, typed); }, {typed}, {0}},
        {"Date Entry, End Date", "mFin_StatDaily", "lab::frmDateEntry",
         [=](QWidget* w) { typeAndEnter(entry(w)->dtEnd, typed); }, {typed}, {1}},
        {"Doctor Report, the doctor then the End Date", "mFin_ProfessionalFee", "lab::frmDoctorDate",
         [=](QWidget* w) {
             doctor(w)->txtDoctorID->setText(QStringLiteral("0"));
             typeddates::press(doctor(w)->txtDoctorID, Qt::Key_Return, QStringLiteral("\r"));
             EXPECT_TRUE(w->isVisible()) << "Enter in the doctor's code runs no report";
             typeAndEnter(doctor(w)->dtEnd, typed);
         },
         {typed, QStringLiteral("0")}, {3, 4}},
        {"Date Entry, Enter on Cancel", "mFin_StatDaily", "lab::frmDateEntry",
         [=](QWidget* w) {
             entry(w)->cmdDate[1]->setFocus();
             typeddates::press(entry(w)->cmdDate[1], Qt::Key_Return, QStringLiteral("\r"));
         },
         {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.dialogs().clearMessages();
        shown.clear();
        bool stayed = true;
        platform.dialogs().onModal(QString::fromLatin1(c.dialogClass), [&](QWidget* w) {
            c.keys(w);
            stayed = w->isVisible();
            if (stayed) w->close();
        });
        item(c.item)->trigger();
        platform.dialogs().clearModalHandler(QString::fromLatin1(c.dialogClass));
        EXPECT_FALSE(stayed);
        EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().prompts().join('|').toStdString();
        if (c.parameters.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty());
            EXPECT_EQ(lab::G().gstrStartDate, "CANCEL");
            continue;
        }
        ASSERT_EQ(shown.size(), 1);
        for (int i = 0; i < c.places.size(); ++i)
            EXPECT_EQ(shown[0].parameters.value(c.places[i]), c.parameters[i]) << c.places[i];
    }

    // The antibiogram window's dates: Enter reports, and the window stays for the next choice.
    lab::frmAntiBiogram& w = lab::frmAntiBiogram::instance();
    support::showAsMenuWindow(w);
    shown.clear();
    typeAndEnter(w.dtStart, typed);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].parameters.value(0), QVariant(typed + QStringLiteral(" 12:00 AM")));
    EXPECT_TRUE(w.isVisible());
    w.cmdDate[1]->click();
}

}  // namespace
}  // namespace launcherstest
