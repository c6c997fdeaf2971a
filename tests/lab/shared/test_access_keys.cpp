// A button's access key, typed through the window system, acts at once: before the key typed after
// it reaches the window, as a click of the mouse does. The rule of the box being left runs first and
// may refuse; a check box or option button takes the keyboard and ticks as before; a button that is
// off does nothing.
#include "lab/shared/leaverule.h"
#include "tests/support/keyboard.h"
#include "tests/support/menu_window.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <map>
#include <string>

namespace {

// A window with a box whose leave rule the test sets, a Save button, a check box and two option
// buttons, each with its access key; Esc is heard by the window itself.
class Entry : public QDialog {
public:
    Entry() {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{box, save, urgent, inPatient, outPatient}) layout->addWidget(w);
        inPatient->setChecked(true);
        connect(save, &QPushButton::clicked, this, [this] { ++saves; });
        lab::OnLeave(box, [this] {
            ++checks;
            return passes;
        });
    }
    QLineEdit* box = new QLineEdit(this);
    QPushButton* save = new QPushButton(QStringLiteral("&Save"), this);
    QCheckBox* urgent = new QCheckBox(QStringLiteral("&Urgent"), this);
    QRadioButton* inPatient = new QRadioButton(QStringLiteral("&In-patient"), this);
    QRadioButton* outPatient = new QRadioButton(QStringLiteral("&Out-patient"), this);
    bool passes = true;
    int checks = 0, saves = 0;
    int savesAtEsc = -1;  // the saves done when the window heard Esc

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) savesAtEsc = saves;
        QDialog::keyPressEvent(event);
    }
};

TEST(AccessKeys, ActAtOnceAfterTheLeaveRuleAndBeforeTheNextKey) {
    support::PlatformScope platform;
    lab::WatchButtonPresses();
    struct Case {
        const char* name;
        Qt::Key key;
        bool rulePasses = true;
        bool saveOff = false;
        int saves;            // done when the key has been handled
        bool urgent = false;  // the check box ticked
        bool outPatient = false;
        const char* keyboard;  // the control with the keyboard afterwards
        int checks;            // the box's rule ran so often
    } cases[] = {
        {"Alt+S", Qt::Key_S, true, false, 1, false, false, "box", 1},
        {"Alt+S, the box refused", Qt::Key_S, false, false, 0, false, false, "box", 1},
        {"Alt+S, Save off", Qt::Key_S, true, true, 0, false, false, "box", 0},
        {"Alt+U", Qt::Key_U, true, false, 0, true, false, "urgent", 1},
        {"Alt+O", Qt::Key_O, true, false, 0, false, true, "outPatient", 1},
        {"Alt+I, already chosen", Qt::Key_I, true, false, 0, false, false, "inPatient", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entry w;
        w.passes = c.rulePasses;
        w.save->setEnabled(!c.saveOff);
        support::showAsMenuWindow(w);
        w.box->setFocus();
        w.box->setText(QStringLiteral("typed"));
        support::pressKeyAtOnce(&w, c.key, Qt::AltModifier);
        // Handled whole within the key, before anything the user typed next.
        EXPECT_EQ(w.saves, c.saves);
        support::pressKeyAtOnce(&w, Qt::Key_Escape);
        EXPECT_EQ(w.savesAtEsc, c.saves);
        EXPECT_EQ(w.urgent->isChecked(), c.urgent);
        EXPECT_EQ(w.outPatient->isChecked(), c.outPatient);
        EXPECT_EQ(w.inPatient->isChecked(), !c.outPatient);
        EXPECT_EQ(w.checks, c.checks);
        const std::map<std::string, QWidget*> controls = {
            {"box", w.box}, {"urgent", w.urgent}, {"inPatient", w.inPatient}, {"outPatient", w.outPatient}};
        EXPECT_EQ(w.focusWidget(), controls.at(c.keyboard));
        // Nothing comes later either.
        support::awaitDelayedClicks(&w);
        EXPECT_EQ(w.saves, c.saves);
    }
}

}  // namespace
