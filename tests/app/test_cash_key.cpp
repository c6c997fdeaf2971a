// F6 on the main window, as the keyboard delivers it, opens the cash patients' request entry through
// the program's own window registry, starting empty on out-patients; so does its menu item.
#include "app/windows.h"
#include "lab/cash/frmAssessmentEntry.h"
#include "lab/shell/frmLABMain.h"
#include "lab/shell/modShell.h"
#include "tests/app/registered_windows.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

// The window system's delivery of a key to a window: the shortcut check first, then the key.
// (Declared without defaults: another test of this program declares it with them.)
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

namespace {

using CashKey = apptest::RegisteredWindows;

TEST_F(CashKey, F6OnTheMainWindowOpensTheCashPatientRequests) {
    struct Seen {
        QString title, type, name;
        bool saveEnabled = true;
    };
    QVector<Seen> seen;
    platform.dialogs().onModal(QStringLiteral("lab::frmAssessmentEntry"), [&](QWidget* w) {
        auto& cash = static_cast<lab::frmAssessmentEntry&>(*w);
        QString type;
        for (QRadioButton* o : cash.optPatientType)
            if (o->isChecked()) type = o->text();
        seen.append({cash.windowTitle(), type, cash.txtLName->text(), cash.cmdSaveExit->isEnabled()});
        cash.txtLName->setText(QStringLiteral("LEFT BY THE USER"));  // the next opening starts empty again
        w->hide();
    });
    lab::frmLABMain& main = lab::frmLABMain::instance();
    main.show();
    QApplication::setActiveWindow(&main);
    QApplication::processEvents();
    ASSERT_NE(main.windowHandle(), nullptr);

    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        qt_handleKeyEvent(main.windowHandle(), QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier, QString(), false, 1);
        qt_handleKeyEvent(main.windowHandle(), QEvent::KeyRelease, Qt::Key_F6, Qt::NoModifier, QString(), false, 1);
        QApplication::processEvents();
        ASSERT_EQ(seen.size(), time + 1) << platform.dialogs().prompts().join('|').toStdString();
        EXPECT_EQ(seen.last().title, "Assessment Entry");
        EXPECT_EQ(seen.last().type, "&Out-Patients");
        EXPECT_EQ(seen.last().name, "");
        EXPECT_FALSE(seen.last().saveEnabled);
        QApplication::setActiveWindow(&main);
    }
    // The menu item that carries the key is the cash entry's.
    QAction* item = main.findChild<QAction*>(QStringLiteral("mDer_Cash"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "C&ash Patient Requests");
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F6));
    item->trigger();
    EXPECT_EQ(seen.size(), 3);
    EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join('|').toStdString();
}

}  // namespace
