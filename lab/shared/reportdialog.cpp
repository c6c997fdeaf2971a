/*
 * Builds the parts shared by the report parameter dialogs and sends every way of ending one
 * through cancel() and done(). Esc (reject) and the close box both call the subclass's cancel()
 * while the dialog is still loaded. done() marks it unloaded before it closes, so any later reject
 * or close skips cancel(). The add… helpers create child widgets owned by the dialog or the given
 * frame, and place them in twips.
 */
#include "lab/shared/reportdialog.h"

#include "lab/shared/formhelpers.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace lab {

using modGlobal::PlaceTwips;
using modGlobal::ReportFont;

void ReportParameterDialog::reject() {
    if (!m_unloaded) cancel();
}

void ReportParameterDialog::done(int result) {
    // Set first, so that from here on reject() and closeEvent() no longer call cancel().
    m_unloaded = true;
    QDialog::done(result);
}

void ReportParameterDialog::closeEvent(QCloseEvent* event) {
    if (!m_unloaded) cancel();
    // Accepted whether or not cancel() ran: the window closes either way, and cancel() only
    // decides what else happens.
    event->accept();
}

QLabel* ReportParameterDialog::addTitleStrip(int widthTwips, bool withIcon) {
    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("shpTitle"));
    modGlobal::FillBackground(strip, QColor(0xC6, 0xE2, 0xFF));
    PlaceTwips(strip, 0, 0, widthTwips, 450);
    // The title starts 200 twips in, or 500 when it follows the icon. For example, a 4800-twip
    // strip with an icon gives a title 4800 - 500 - 80 = 4220 twips wide.
    int titleLeft = 200;
    if (withIcon) {
        auto* icon = new QLabel(strip);
        icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(20, 20));
        PlaceTwips(icon, 90, 60, 330, 330);
        titleLeft = 500;
    }
    auto* title = new QLabel(QStringLiteral("Report Date"), strip);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setFont(ReportFont(QStringLiteral("Arial"), 9.75, true));
    PlaceTwips(title, titleLeft, 90, widthTwips - titleLeft - 80, 285);
    return title;
}

std::array<QPushButton*, 2> ReportParameterDialog::addOkCancel(int leftTwips, int topTwips,
                                                                const std::function<void(int)>& click) {
    std::array<QPushButton*, 2> buttons{};
    const QStringList captions{QStringLiteral("&Ok"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("cmdDate(%1)").arg(i));
        b->setFlat(true);
        // A button with the keyboard takes Enter itself (Cancel cancels); elsewhere Ok takes it.
        b->setAutoDefault(true);
        b->setDefault(i == 0);
        // Ok sits at leftTwips and Cancel 1200 twips further on; each is 1100 wide, which leaves
        // 100 twips between them.
        PlaceTwips(b, leftTwips + i * 1200, topTwips, 1100, 375);
        // `i` is captured by value, so each button passes its own index (0 for Ok, 1 for Cancel)
        // to `click`.
        connect(b, &QPushButton::clicked, this, platform::inSession([click, i] { click(i); }));
        buttons[i] = b;
    }
    return buttons;
}

QLabel* ReportParameterDialog::addCaption(QWidget* frame, const QString& text, int topTwips, int widthTwips,
                                          const QString& name) {
    auto* l = new QLabel(text, frame);
    if (!name.isEmpty()) l->setObjectName(name);
    l->setFont(ReportFont(QStringLiteral("Tahoma"), 8.25, true));
    PlaceTwips(l, 120, topTwips, widthTwips, 285);
    return l;
}

DateBox* ReportParameterDialog::addDatePicker(QWidget* frame, const QString& name, int leftTwips, int topTwips) {
    auto* d = new DateBox(frame);
    d->setObjectName(name);
    PlaceTwips(d, leftTwips, topTwips, 2100, 315);
    return d;
}

bool ReportParameterDialog::possibleDates(std::initializer_list<DateBox*> pickers) {
    // The check itself is done by DatesAccepted, which is given the window title and the purpose.
    return DatesAccepted(pickers, windowTitle(), QStringLiteral("for a report"));
}

}  // namespace lab
