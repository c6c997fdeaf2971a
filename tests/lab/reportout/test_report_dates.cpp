// A date typed into a report's date dialog that no report can cover ("99/99/9999") is refused with a
// message that names it as the box shows it: the dialog stays open, nothing is stored for the
// launcher, and the date typed again is taken.
#include "lab/shared/frmDateEntry.h"
#include "lab/shared/frmDoctorDate.h"
#include "reportout_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace reportout_test {
namespace {

// Types `text` into a date picker key by key, where its keyboard stands, as the user does.
void typeDate(lab::DateBox* picker, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(picker, &press);
    }
}

using ReportDatesTest = ReportOutTest;

TEST_F(ReportDatesTest, AnImpossibleDateIsRefusedWithAMessageAndTheDialogWaitsForAPossibleOne) {
    using Mode = lab::frmDateEntry::Mode;
    struct Case {
        const char* name;
        QString dialogClass;
        std::function<QDialog*()> open;
        // The picker typed into and the OK button, of the dialog shown.
        std::function<lab::DateBox*(QWidget*)> picker;
        std::function<QPushButton*(QWidget*)> ok;
        QDate again;     // picked after the refusal
        QString stored;  // what the launcher then reads
    };
    const auto dateEntry = [](Mode mode) {
        return [mode]() -> QDialog* {
            lab::frmDateEntry& d = lab::frmDateEntry::instance();
            d.setMode(mode);
            return &d;
        };
    };
    const auto entry = [](QWidget* w) { return static_cast<lab::frmDateEntry*>(w); };
    const auto doctor = [](QWidget* w) { return static_cast<lab::frmDoctorDate*>(w); };
    const QVector<Case> cases = {
        {"date range, start", "lab::frmDateEntry", dateEntry(Mode::DateRange),
         [=](QWidget* w) { return entry(w)->dtStart; }, [=](QWidget* w) { return entry(w)->cmdDate[0]; }, QDate(2026, 12, 1),
         "12/01/2026"},
        {"date range, end", "lab::frmDateEntry", dateEntry(Mode::DateRange),
         [=](QWidget* w) { return entry(w)->dtEnd; }, [=](QWidget* w) { return entry(w)->cmdDate[0]; }, QDate(2026, 12, 1),
         "12/01/2026"},
        {"year", "lab::frmDateEntry", dateEntry(Mode::YearAndDivision),
         [=](QWidget* w) { return entry(w)->dtYear; }, [=](QWidget* w) { return entry(w)->cmdDate[0]; }, QDate(2025, 1, 1),
         "2025"},
        {"doctor and dates", "lab::frmDoctorDate", [] { return static_cast<QDialog*>(&lab::frmDoctorDate::instance()); },
         [=](QWidget* w) { return doctor(w)->dtEnd; }, [=](QWidget* w) { return doctor(w)->cmdDate[0]; }, QDate(2026, 12, 1),
         "12/01/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs().clearMessages();
        auto& g = lab::G();
        g.gstrStartDate = QStringLiteral("before");
        g.gstrEndDate = QStringLiteral("before");
        g.gstrReportYear = QStringLiteral("before");
        QString typedShows;
        bool openAfterRefusal = false;
        dialogs().onModal(c.dialogClass, [&](QWidget* w) {
            lab::DateBox* picker = c.picker(w);
            // The box's text selected, as when the user comes to it by Tab.
            picker->setFocus(Qt::TabFocusReason);
            picker->selectAll();
            typeDate(picker, QStringLiteral("99/99/9999"));
            typedShows = picker->text();
            c.ok(w)->click();
            openAfterRefusal = w->isVisible();
            // The refusal gave the box the keyboard with its text selected; the user picks a
            // possible date in the calendar and presses OK again.
            EXPECT_EQ(picker->selectedText(), typedShows);
            picker->setDate(c.again);
            c.ok(w)->click();
        });
        platform::showModal(c.open());
        EXPECT_TRUE(openAfterRefusal);
        ASSERT_EQ(dialogs().messages().size(), 1u);
        const auto m = dialogs().lastMessage();
        if (QString(c.name) == QLatin1String("year")) {
            // A year box takes the digits only, as many as a year has.
            EXPECT_EQ(typedShows, "9999");
            EXPECT_EQ(m.prompt, "9999 is not a possible year for a report. Type a year from 1900 to 2099.");
        } else {
            EXPECT_EQ(typedShows, "99/99/9999");
            EXPECT_EQ(m.prompt, typedShows + QStringLiteral(" is not a possible date for a report. Type a date from "
                                                            "01/01/1900 to 12/31/2099, or pick one in the calendar."));
        }
        EXPECT_EQ(m.icon, platform::MsgIcon::Exclamation);
        // Stored only at the second OK, from the date typed again.
        if (QString(c.name) == QLatin1String("year")) {
            EXPECT_EQ(g.gstrReportYear, c.stored);
        } else {
            EXPECT_NE(g.gstrStartDate, QStringLiteral("before"));
            EXPECT_NE(g.gstrEndDate, QStringLiteral("before"));
            EXPECT_EQ(QString(c.name).endsWith(QLatin1String("start")) ? g.gstrStartDate : g.gstrEndDate, c.stored);
        }
        dialogs().clearModalHandler(c.dialogClass);
    }
}

}  // namespace
}  // namespace reportout_test
