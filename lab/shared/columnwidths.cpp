#include "lab/shared/columnwidths.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace modGlobal {

namespace {

// A column given no width (0) is hidden as surely as one set hidden, and stays so.
template <class View>
void keepWhole(View* view, QHeaderView* header) {
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c) || header->sectionSize(c) == 0) continue;
        const int given = header->sectionSize(c);
        view->resizeColumnToContents(c);  // the heading's and the shown rows' width
        header->resizeSection(c, std::max(given, header->sectionSize(c)));
    }
}

QHeaderView* headerOf(QAbstractItemView* list) {
    if (auto* table = qobject_cast<QTableView*>(list)) return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(list)) return tree->header();
    return nullptr;
}

bool holds(const QLayout* layout, const QWidget* w) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && holds(item->layout(), w))) return true;
    }
    return false;
}

// Placed by its parent's layout, or by a layout nested in it (a row of a column): the layout, not a
// move, places it, and its minimum is what makes room for it.
bool managedByLayout(QWidget* w) {
    QWidget* parent = w->parentWidget();
    return parent && parent->layout() && holds(parent->layout(), w);
}

int rightmostChild(QWidget* parent) {
    int right = 0;
    for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow() && !c->isHidden()) right = std::max(right, c->geometry().right() + 1);
    return right;
}

void growWindow(QWidget* window, int by) {
    if (window->minimumWidth() == window->maximumWidth()) {
        window->setFixedWidth(window->width() + by);
    } else {
        window->setMaximumWidth(std::max(window->maximumWidth(), window->width() + by));
        window->resize(window->width() + by, window->height());
    }
}

// Grows `w` by `by` pixels and whatever holds it as far as needed, up to its window.
void growWidth(QWidget* w, int by) {
    QWidget* child = w;
    while (by > 0) {
        if (child->isWindow()) {
            growWindow(child, by);
            return;
        }
        QWidget* parent = child->parentWidget();
        const int before = std::max(parent->width(), rightmostChild(parent));
        if (managedByLayout(child)) {
            child->setMinimumWidth(child->width() + by);
            parent->layout()->activate();
            by = parent->minimumSizeHint().width() - parent->width();
        } else {
            const QRect old = child->geometry();
            child->resize(old.width() + by, old.height());
            // What lay to the right of it moves with its right edge.
            for (QWidget* s : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (s != child && !s->isWindow() && s->x() > old.right()) s->move(s->x() + by, s->y());
            by = rightmostChild(parent) - before;
        }
        child = parent;
    }
}

// Moves a window that lies past the screen's right or bottom edge back onto it, as far as it fits.
void keepOnScreen(QWidget* window) {
    QScreen* screen = window->screen();
    if (!screen || window->isMaximized() || window->isFullScreen()) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    QPoint to = frame.topLeft();
    if (frame.right() > area.right()) to.setX(std::max(area.left(), area.right() + 1 - frame.width()));
    if (frame.bottom() > area.bottom()) to.setY(std::max(area.top(), area.bottom() + 1 - frame.height()));
    if (to != frame.topLeft()) window->move(to);
}

// The width a label's text takes as the label draws it (a buddy's mnemonic drawn underlined).
int textWidth(const QLabel* label) {
    QString text = label->text();
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) return 0;
    if (label->buddy()) text.replace(QLatin1String("&&"), QStringLiteral("\x1")).remove(QLatin1Char('&'));
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    return widest;
}

// A label placed by position whose text is wider than it grows to the text: to the left when its
// text is aligned right and there is room, else to the right with what lies beyond it.
void keepLabelsWhole(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->wordWrap() || label->isHidden() || managedByLayout(label) || label->window() != window) continue;
        int room = label->contentsRect().width() - 2 * label->margin();
        if (label->indent() > 0) room -= label->indent();
        else if (label->indent() < 0 && label->frameWidth() > 0) room -= label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        const int by = textWidth(label) - room;
        if (by <= 0) continue;
        if ((label->alignment() & Qt::AlignRight) && label->x() >= by) {
            label->setGeometry(label->x() - by, label->y(), label->width() + by, label->height());
        } else {
            growWidth(label, by);
        }
    }
}

// What the screen leaves a window to grow by.
int roomToGrow(QWidget* window, int wanted) {
    return window->screen() ? std::min(wanted, window->screen()->availableGeometry().width() - window->frameGeometry().width())
                            : wanted;
}

// A tab widget whose tabs do not all fit beside each other grows to them, so that none hides behind
// the tab bar's arrows.
void keepTabsWhole(QTabWidget* tabs) {
    QTabBar* bar = tabs->tabBar();
    int need = 0;
    for (int i = 0; i < bar->count(); ++i)
        if (bar->isTabVisible(i)) need += bar->tabRect(i).width();
    const int by = roomToGrow(tabs->window(), need - bar->width());
    if (by > 0) growWidth(tabs, by);
}

// Inside one of Qt's composite widgets (a spin box's, a combo box's or an item view's editor).
bool partOfAComposite(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) return true;
    return false;
}

// A line box whose value, filled in by the program (a patient's name looked up), is wider than the
// box grows to it. What the user types scrolls in the box as usual.
void keepBoxWhole(QLineEdit* box) {
    if (box->echoMode() != QLineEdit::Normal || box->text().isEmpty()) return;
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QMargins m = box->textMargins();
    const int room = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).width() - m.left() - m.right() - 4;
    const int by = roomToGrow(box->window(), box->fontMetrics().horizontalAdvance(box->text()) - room);
    if (by > 0) growWidth(box, by);
}

constexpr const char* kTyped = "labKeepWholeTyped";

void watchBox(QLineEdit* box) {
    if (box->property(kTyped).isValid() || partOfAComposite(box)) return;
    box->setProperty(kTyped, false);
    QObject::connect(box, &QLineEdit::textEdited, box, [box] { box->setProperty(kTyped, true); });
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        QMetaObject::invokeMethod(
            box,
            [box] {
                if (box->property(kTyped).toBool()) box->setProperty(kTyped, false);
                else if (box->isVisible()) keepBoxWhole(box);
            },
            Qt::QueuedConnection);
    });
    QMetaObject::invokeMethod(box, [box] { if (box->isVisible()) keepBoxWhole(box); }, Qt::QueuedConnection);
}

void keepListWhole(QAbstractItemView* list) {
    if (auto* table = qobject_cast<QTableView*>(list)) KeepColumnsWhole(table);
    else if (auto* tree = qobject_cast<QTreeView*>(list)) KeepColumnsWhole(tree);
    MakeRoomForColumns(list);
}

constexpr const char* kPending = "labKeepWholePending";
constexpr const char* kWatched = "labKeepWholeModel";

// Once the changes of this turn of the event loop are in (a list is filled row by row, then its
// widths are set), the list is measured once.
void schedule(QAbstractItemView* list) {
    if (list->property(kPending).toBool()) return;
    list->setProperty(kPending, true);
    QMetaObject::invokeMethod(
        list,
        [guard = QPointer<QAbstractItemView>(list)] {
            if (!guard) return;
            guard->setProperty(kPending, false);
            if (guard->isVisible()) keepListWhole(guard);
        },
        Qt::QueuedConnection);
}

void watch(QAbstractItemView* list) {
    QAbstractItemModel* model = list->model();
    if (!model || list->property(kWatched).value<QObject*>() == model) return;
    list->setProperty(kWatched, QVariant::fromValue<QObject*>(model));
    // A model may signal while its list is being destroyed (a list deletes its own model): the list
    // is then no longer a list, which qobject_cast tells and a typed pointer would not.
    const QPointer<QObject> guard(list);
    const auto again = [guard, model] {
        auto* view = qobject_cast<QAbstractItemView*>(guard.data());
        if (view && view->model() == model) schedule(view);
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, list, again);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, list, again);
    QObject::connect(model, &QAbstractItemModel::columnsInserted, list, again);
    QObject::connect(model, &QAbstractItemModel::dataChanged, list, again);
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, list, again);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, list, again);
}

class ListKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Resize) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        if (w->isWindow()) {
            const Qt::WindowType kind = w->windowType();
            if ((kind == Qt::Window || kind == Qt::Dialog || kind == Qt::Tool) && w->isVisible()) {
                // Once the window has filled its labels on showing.
                if (type == QEvent::Show)
                    QMetaObject::invokeMethod(
                        w, [guard = QPointer<QWidget>(w)] { if (guard && guard->isVisible()) keepLabelsWhole(guard); },
                        Qt::QueuedConnection);
                keepOnScreen(w);
            }
        }
        if (type == QEvent::Show && !w->isWindow()) {
            if (auto* box = qobject_cast<QLineEdit*>(w)) watchBox(box);
            if (auto* tabs = qobject_cast<QTabWidget*>(w))
                QMetaObject::invokeMethod(
                    tabs, [guard = QPointer<QTabWidget>(tabs)] { if (guard && guard->isVisible()) keepTabsWhole(guard); },
                    Qt::QueuedConnection);
        }
        if (type == QEvent::Show) {
            auto* list = qobject_cast<QAbstractItemView*>(w);
            if (list && headerOf(list) && !(list->window()->windowType() == Qt::Popup)) {
                watch(list);
                schedule(list);
            }
        }
        return false;
    }
};

}  // namespace

void KeepColumnsWhole(QTableView* grid) { keepWhole(grid, grid->horizontalHeader()); }
void KeepColumnsWhole(QTreeView* list) { keepWhole(list, list->header()); }

void MakeRoomForColumns(QAbstractItemView* list) {
    QHeaderView* header = headerOf(list);
    if (!header) return;
    int extra = header->length() - list->viewport()->width();
    // Rows past the list's height bring its scroll bar, which takes its width from the view only
    // once the list is laid out again: the room it will take is made now.
    QScrollBar* bar = list->verticalScrollBar();
    const int rows = list->model() ? list->model()->rowCount() : 0;
    if (list->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && !bar->isVisible() && rows > 0 &&
        qint64(rows) * std::max(list->sizeHintForRow(0), 1) > list->viewport()->height())
        extra += bar->sizeHint().width();
    if (extra <= 0) return;
    QWidget* window = list->window();
    const int room = window->screen() ? window->screen()->availableGeometry().width() - window->frameGeometry().width() : extra;
    growWidth(list, std::min(extra, room));
    keepOnScreen(window);
}

void KeepListsWhole() {
    static ListKeeper* keeper = nullptr;
    if (keeper || !qApp) return;
    keeper = new ListKeeper(qApp);
    qApp->installEventFilter(keeper);
}

}  // namespace modGlobal
