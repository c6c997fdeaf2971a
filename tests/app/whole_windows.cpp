#include "tests/app/whole_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QMap>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>

#include <optional>

namespace wholewindows {

namespace {

// A widget's path in its window, by object names where it has them.
QString pathOf(QWidget* window, QWidget* w) {
    QStringList parts;
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) parts.prepend(p->objectName());
    if (parts.isEmpty()) parts << QString::fromLatin1(w->metaObject()->className());
    return parts.join(QLatin1Char('.'));
}

// The part of `w` (in the window's co-ordinates) that its parents leave visible.
QRect visibleInWindow(QWidget* window, QWidget* w) {
    QRect seen(w->mapTo(window, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        seen &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return seen & window->rect();
}

QRect inWindow(QWidget* window, QWidget* w, const QRect& r) { return r.translated(w->mapTo(window, QPoint(0, 0))); }

bool shown(QWidget* window, QWidget* w) { return w->isVisible() && !visibleInWindow(window, w).isEmpty(); }

// Inside the parts of Qt's own composite widgets (a table's corner button, a tab bar's arrows).
bool partOfAComposite(QWidget* window, QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QTabBar*>(p) || qobject_cast<QComboBox*>(p)) return true;
    return false;
}

QString plainText(const QLabel* label) {
    if (label->textFormat() == Qt::PlainText ||
        (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())))
        // A label with a buddy shows its mnemonic underlined rather than as "&".
        return label->buddy() ? QString(label->text()).replace(QLatin1String("&&"), QStringLiteral("\x1"))
                                    .remove(QLatin1Char('&')).replace(QLatin1Char('\x1'), QLatin1Char('&'))
                              : label->text();
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

int widestLine(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

QString shortened(const QString& text) { return text.size() > 40 ? text.left(37) + QStringLiteral("...") : text; }

// The pages of stacked widgets (a tab widget's pages among them) that `w` lies on, outermost first,
// or nothing when `w` is hidden otherwise than by a page not shown: what it shows with.
std::optional<QVector<QPair<const QStackedWidget*, int>>> pagesOf(QWidget* window, QWidget* w) {
    QVector<QPair<const QStackedWidget*, int>> pages;
    for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
        const int page = stack ? stack->indexOf(p) : -1;
        if (page >= 0) pages.prepend({stack, page});
        else if (p->isHidden()) return std::nullopt;
    }
    return pages;
}

// Whether two controls can show at once: not on two pages of the same stack.
bool showTogether(const QVector<QPair<const QStackedWidget*, int>>& a, const QVector<QPair<const QStackedWidget*, int>>& b) {
    for (const auto& [stack, page] : a)
        for (const auto& [otherStack, otherPage] : b)
            if (stack == otherStack && page != otherPage) return false;
    return true;
}

// Whether `layout`, or a layout nested in it, places `w`.
bool holds(const QLayout* layout, const QWidget* w) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && holds(item->layout(), w))) return true;
    }
    return false;
}

}  // namespace

void Inspector::inspectAccessKeys(QWidget* window) {
    // Every control that answers Alt and a letter: buttons, frames, labels of a box, tabs; those on
    // a page not shown count, as they show with their page.
    struct Keyed {
        QWidget* w;
        QString text;
        QVector<QPair<const QStackedWidget*, int>> pages;
    };
    QMap<QString, QVector<Keyed>> byKey;
    const auto note = [&](QWidget* w, QWidget* shownWith, const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        // A control that is off takes no key: two that are never on together share one harmlessly.
        if (key.isEmpty() || !w->isEnabled()) return;
        const auto pages = pagesOf(window, shownWith);
        if (!pages) return;
        byKey[key.toString()].append({w, text, *pages});
    };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (!partOfAComposite(window, b)) note(b, b, b->text());
    for (QGroupBox* g : window->findChildren<QGroupBox*>()) note(g, g, g->title());
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && !partOfAComposite(window, l)) note(l, l, l->text());
    for (QTabBar* tabs : window->findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i) && tabs->isTabEnabled(i)) note(tabs, tabs, tabs->tabText(i));
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        const QVector<Keyed>& owners = it.value();
        for (int i = 0; i < owners.size(); ++i)
            for (int j = i + 1; j < owners.size(); ++j)
                if (showTogether(owners[i].pages, owners[j].pages))
                    fault(window, owners[i].w, QStringLiteral("\"%1\" and \"%2\" (%3) answer the same key %4: it picks neither")
                                                   .arg(owners[i].text, owners[j].text, pathOf(window, owners[j].w), it.key()));
    }
}

void Inspector::fault(QWidget* window, QWidget* w, const QString& what) {
    m_faults << QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(window->metaObject()->className()), pathOf(window, w), what);
}

void Inspector::inspect(QWidget* window) {
    m_inspected << QString::fromLatin1(window->metaObject()->className());
    QApplication::processEvents();  // the layout and the header sizes of what was just filled
    // A window without a title shows the program's name on its title bar and in the window list (a
    // blank title, the laboratory's own caption of some windows, shows blank).
    if (window->windowTitle().isEmpty()) fault(window, window, QStringLiteral("the window has no title"));
    inspectAccessKeys(window);
    const QRect screen = window->screen() ? window->screen()->geometry() : QRect(0, 0, 1280, 900);
    if (!screen.contains(window->frameGeometry()))
        fault(window, window, QStringLiteral("the window (%1,%2 %3x%4) lies outside the screen")
                                  .arg(window->frameGeometry().x()).arg(window->frameGeometry().y())
                                  .arg(window->frameGeometry().width()).arg(window->frameGeometry().height()));

    // A control that a layout places lies inside that layout's margins: one moved or grown past them
    // by hand, or squeezed out by a layout that needs more than its window has, is cut at the edge.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        // A main window's and a stack's layouts place their widgets over their margins.
        if (!shown(window, w) || !parent || qobject_cast<QMainWindow*>(parent) || !parent->layout() ||
            qobject_cast<QStackedLayout*>(parent->layout()) || !holds(parent->layout(), w) || partOfAComposite(window, w))
            continue;
        const QRect room = parent->contentsRect().marginsRemoved(parent->layout()->contentsMargins());
        if (!room.contains(w->geometry()))
            fault(window, w, QStringLiteral("it lies at %1,%2 %3x%4, past the edge of its layout (%5,%6 %7x%8)")
                                 .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                                 .arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height()));
    }

    // The scroll bars shown, which nothing may cover.
    QVector<QPair<QScrollBar*, QRect>> scrollBars;
    for (QScrollBar* bar : window->findChildren<QScrollBar*>())
        if (shown(window, bar)) scrollBars.append({bar, visibleInWindow(window, bar)});

    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!shown(window, button) || partOfAComposite(window, button)) continue;
        const QRect whole(button->mapTo(window, QPoint(0, 0)), button->size());
        if (visibleInWindow(window, button) != whole || !screen.contains(whole.translated(window->geometry().topLeft())))
            fault(window, button, QStringLiteral("the button \"%1\" is not wholly on the screen").arg(button->text()));
        for (const auto& [bar, area] : scrollBars)
            if (!bar->isAncestorOf(button) && area.intersects(whole))
                fault(window, button, QStringLiteral("the button \"%1\" lies on the scroll bar of %2").arg(button->text(), pathOf(window, bar)));
    }

    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!shown(window, label) || label->wordWrap() || partOfAComposite(window, label)) continue;
        const QString text = plainText(label);
        if (text.trimmed().isEmpty()) continue;
        const QFontMetrics fm = label->fontMetrics();
        int room = label->contentsRect().width() - 2 * label->margin();
        if (label->indent() > 0) room -= label->indent();
        else if (label->indent() < 0 && label->frameWidth() > 0) room -= fm.horizontalAdvance(QLatin1Char('x')) / 2;
        const int need = widestLine(fm, text);
        if (need > room) {
            fault(window, label, QStringLiteral("the label \"%1\" needs %2 px, has %3").arg(shortened(text)).arg(need).arg(room));
            continue;
        }
        const QRect textRect = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                                   QSize(need, std::min(fm.height(), label->contentsRect().height())),
                                                   label->contentsRect());
        const QRect r = inWindow(window, label, textRect);
        const QRect seen = visibleInWindow(window, label);
        if (r.left() < seen.left() || r.right() > seen.right() || !seen.contains(QPoint(r.left(), r.center().y())))
            fault(window, label, QStringLiteral("the label \"%1\" lies partly outside what its window shows").arg(shortened(text)));
    }

    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (!shown(window, box) || box->echoMode() != QLineEdit::Normal || box->text().isEmpty()) continue;
        if (qobject_cast<QComboBox*>(box->parentWidget())) continue;  // the combo box's own check
        if (partOfAComposite(window, box)) continue;
        QStyleOptionFrame opt;
        opt.initFrom(box);
        opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
        const QMargins m = box->textMargins();
        const int room = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).width() - m.left() - m.right() - 4;
        const int need = box->fontMetrics().horizontalAdvance(box->text());
        if (need > room)
            fault(window, box, QStringLiteral("the box's \"%1\" needs %2 px, has %3").arg(shortened(box->text())).arg(need).arg(room));
        else if (visibleInWindow(window, box).width() < box->width())
            fault(window, box, QStringLiteral("the box \"%1\" lies partly outside what its window shows").arg(shortened(box->text())));
    }

    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (!shown(window, combo) || combo->currentText().isEmpty() || partOfAComposite(window, combo)) continue;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        const int room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width() - 4;
        const int need = combo->fontMetrics().horizontalAdvance(combo->currentText());
        if (need > room)
            fault(window, combo, QStringLiteral("the box's \"%1\" needs %2 px, has %3").arg(shortened(combo->currentText())).arg(need).arg(room));
    }

    for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
        if (!shown(window, tabs)) continue;
        const QRect seen = visibleInWindow(window, tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i)) continue;
            const QRect r = inWindow(window, tabs, tabs->tabRect(i));
            if (!seen.contains(r) || tabs->tabRect(i).right() >= tabs->width())
                fault(window, tabs, QStringLiteral("the tab \"%1\" is not wholly shown").arg(tabs->tabText(i)));
        }
    }

    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!shown(window, view) || !view->model() || partOfAComposite(window, view)) continue;
        QHeaderView* header = nullptr;
        if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
        else if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
        if (!header) continue;
        const QRect seenView = visibleInWindow(window, view);
        // A list shown scrolled sideways hides its first columns (the patient's exam behind the tags).
        if (header->offset() > 0)
            fault(window, view, QStringLiteral("the list is scrolled %1 px sideways, its first columns out of view").arg(header->offset()));
        const int viewportWidth = view->viewport()->width();
        const QRect viewportSeen = visibleInWindow(window, view->viewport());
        int x = 0;  // where the column begins in an unscrolled view
        for (int v = 0; v < header->count(); ++v) {
            const int c = header->logicalIndex(v);
            if (header->isSectionHidden(c) || header->sectionSize(c) == 0) continue;
            const int width = header->sectionSize(c);
            const QString heading = view->model()->headerData(c, Qt::Horizontal).toString();
            const QString name = QStringLiteral("column %1 \"%2\"").arg(c).arg(heading);
            if (header->isVisible() && !heading.isEmpty() && header->sectionSizeHint(c) > width)
                fault(window, view, QStringLiteral("%1: the heading needs %2 px, has %3").arg(name).arg(header->sectionSizeHint(c)).arg(width));
            const int need = view->sizeHintForColumn(c);
            if (need > width) {
                // The value that is cut, for the message.
                QString widest;
                const int rows = std::min(view->model()->rowCount(), 500);
                for (int r = 0; r < rows; ++r) {
                    const QString t = view->model()->index(r, c).data().toString();
                    if (view->fontMetrics().horizontalAdvance(t) > view->fontMetrics().horizontalAdvance(widest)) widest = t;
                }
                fault(window, view, QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(name, shortened(widest)).arg(need).arg(width));
            }
            const QRect columnInWindow = inWindow(window, view->viewport(), QRect(x, 0, width, 1));
            // Only a window as wide as the screen leaves columns to the list's scroll bar.
            // Only a list that the screen leaves no room to grow to its columns may scroll to them.
            const bool canGrow = window->frameGeometry().width() + header->length() - viewportWidth <= screen.width();
            bool anyText = !heading.isEmpty();
            for (int r = 0; !anyText && r < std::min(view->model()->rowCount(), 500); ++r)
                anyText = !view->model()->index(r, c).data().toString().isEmpty();
            if (canGrow && (x + width > viewportWidth || columnInWindow.left() < viewportSeen.left() ||
                            columnInWindow.right() > viewportSeen.right()))
                if (anyText)
                    fault(window, view, QStringLiteral("%1 lies outside the list's view (window %2 px wide, view %3)")
                                            .arg(name).arg(window->frameGeometry().width()).arg(viewportWidth));
            x += width;
        }
        Q_UNUSED(seenView);
    }
}

}  // namespace wholewindows
