#include "lab/shared/formhelpers.h"

#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace modGlobal {

namespace {

// The control that has the focus in the active window (or anywhere, when no window is active, as
// on the offscreen platform).
QWidget* activeControl() {
    if (QWidget* window = QApplication::activeWindow())
        if (QWidget* w = window->focusWidget()) return w;
    return QApplication::focusWidget();
}

// A line edit that is a text box of its own, not the editor inside a combo box or a spin box.
QLineEdit* asTextBox(QWidget* w) {
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit) return nullptr;
    for (QWidget* p = edit->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) return nullptr;
        if (p->isWindow()) break;
    }
    return edit;
}

class ApostropheFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->text() == QLatin1String("'")) {
                QKeyEvent replacement(QEvent::KeyPress, Qt::Key_QuoteLeft, key->modifiers(), QStringLiteral("`"));
                QCoreApplication::sendEvent(watched, &replacement);
                return true;
            }
        }
        return false;
    }
};

class SelectAllFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // After the click that gave the focus has placed the cursor.
            QPointer<QObject> target(watched);
            QTimer::singleShot(0, this, [target] {
                if (auto* edit = qobject_cast<QLineEdit*>(target.data())) edit->selectAll();
                else if (auto* plain = qobject_cast<QPlainTextEdit*>(target.data())) plain->selectAll();
                else if (auto* rich = qobject_cast<QTextEdit*>(target.data())) rich->selectAll();
            });
        }
        return false;
    }
};

// Keeps the four copies of a header title on the title as it moves, resizes or changes its text.
class HeaderShadow : public QObject {
public:
    HeaderShadow(QLabel* title, QVector<QLabel*> copies, QVector<QPoint> offsets)
        : QObject(title), m_title(title), m_offsets(std::move(offsets)) {
        for (QLabel* c : copies) m_copies.append(c);
        title->installEventFilter(this);
        sync();
    }
    void sync() {
        for (int i = 0; i < m_copies.size(); ++i) {
            QLabel* copy = m_copies[i];
            if (!copy) continue;
            if (copy->text() != m_title->text()) copy->setText(m_title->text());
            const QRect g = m_title->geometry().translated(m_offsets[i]);
            if (copy->geometry() != g) copy->setGeometry(g);
            copy->setVisible(m_title->isVisible() || !m_title->isHidden());
        }
    }
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Paint:
            sync();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLabel* m_title;
    QVector<QPointer<QLabel>> m_copies;
    QVector<QPoint> m_offsets;
};

QString headerName(int index) { return QStringLiteral("lblHeader(%1)").arg(index); }

class AlignmentDelegate : public QStyledItemDelegate {
public:
    AlignmentDelegate(Qt::Alignment alignment, QObject* parent) : QStyledItemDelegate(parent), m_alignment(alignment) {}
    Qt::Alignment alignment() const { return m_alignment; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = m_alignment;
    }

private:
    Qt::Alignment m_alignment;
};

QTableWidget* requireGrid(QWidget* window, const char* name) {
    auto* grid = window ? window->findChild<QTableWidget*>(QString::fromLatin1(name)) : nullptr;
    if (!grid) throw std::runtime_error("Method or data member not found");
    return grid;
}

std::function<DisplayerWindowSetup&()>& displayerProvider() {
    static std::function<DisplayerWindowSetup&()> provider;
    return provider;
}

}  // namespace

// ---- Text boxes and keys -------------------------------------------------------------------------

void SelectActiveTextBoxText() {
    QWidget* w = activeControl();
    if (QLineEdit* edit = asTextBox(w)) {
        edit->setSelection(0, int(edit->text().length()));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->selectAll();
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        rich->selectAll();
    }
}

int ReplaceApostropheKey(int keyAscii) { return keyAscii == 39 ? 96 : keyAscii; }

void UpperCaseKeyAscii(int& keyAscii) {
    QWidget* w = activeControl();
    const bool textOrCombo = asTextBox(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) ||
                             (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget()));
    if (!textOrCombo || keyAscii <= 0) return;
    const QString upper = QString(QChar(keyAscii)).toUpper();
    if (upper.size() == 1) keyAscii = upper.at(0).unicode();
}

int FilterKeyAscii(int keyAscii, const QString& allowed, bool allowBackspace) {
    if (keyAscii == 8) return allowBackspace ? keyAscii : 0;
    if (keyAscii <= 0) return 0;
    const QString ch = QString(QChar(keyAscii)).toUpper();
    return allowed.toUpper().contains(ch) ? keyAscii : 0;
}

void InstallApostropheToBacktick(QWidget* textBox) {
    if (textBox) textBox->installEventFilter(new ApostropheFilter(textBox));
}

void InstallSelectAllOnFocus(QWidget* textBox) {
    if (textBox) textBox->installEventFilter(new SelectAllFilter(textBox));
}

void InstallUpperCaseTyping(QLineEdit* textBox) {
    if (!textBox) return;
    QObject::connect(textBox, &QLineEdit::textEdited, textBox, [textBox](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int cursor = textBox->cursorPosition();
        textBox->setText(upper);
        textBox->setCursorPosition(cursor);
    });
}

bool IsAccessKey(const QKeyEvent& key) {
    // Ctrl and Alt together are AltGr on some keyboards, which types its character.
    const Qt::KeyboardModifiers held = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return held == Qt::AltModifier && !key.text().isEmpty() && key.text().at(0).isPrint();
}

// ---- Placing, fonts and colours ---------------------------------------------------------------------

int TwipsToPixels(int twips) {
    double dpi = 96.0;
    if (QScreen* screen = QApplication::primaryScreen()) dpi = screen->logicalDotsPerInchX();
    const double px = std::abs(twips) * dpi / 1440.0;
    const int rounded = twips == 0 ? 0 : std::max(1, int(std::ceil(px - 1e-9)));
    return twips < 0 ? -rounded : rounded;
}

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QFont ReportFont(const QString& family, double points, bool bold) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void FillBackground(QWidget* w, const QColor& colour) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

namespace {
// Paints its picture over the whole of the widget it watches, before the widget paints itself.
class StretchedPicture : public QObject {
public:
    StretchedPicture(QWidget* w, const QString& picture) : QObject(w), m_picture(picture) {
        setObjectName(QStringLiteral("backgroundPicture"));
        w->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_picture.isNull()) {
            auto* w = static_cast<QWidget*>(watched);
            QPainter painter(w);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(w->rect(), m_picture);
        }
        return false;
    }

private:
    QPixmap m_picture;
};
}  // namespace

void StretchBackgroundPicture(QWidget* w, const QString& picture) {
    if (w) new StretchedPicture(w, picture);
}

namespace {

// The windows whose close is under way: their question, or a box of their closing work, stands.
std::vector<QPointer<QWidget>>& closesUnderWay() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

// Whether `target` is a window whose close is under way, or the window system's window of one.
bool closeUnderWay(const QObject* target) {
    for (const QPointer<QWidget>& w : closesUnderWay())
        if (w && (target == w.data() || (w->isWindow() && target == w->windowHandle()))) return true;
    return false;
}

// A close that reaches a window while its own close waits on a box (the window system's close box,
// or any close sent to it meanwhile) goes no further, as the toolkit drops one for a window that a
// modal box blocks; the box comes forward, with the keyboard, for its answer. Qt lets the window
// system's close through while the window's own close() still runs (Esc, an exit key, its Exit
// pressed), and, finding the window closing already, takes it as done: the window went from the
// screen while its question stood, and on No nothing was left shown.
class CloseUnderBox : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || !closeUnderWay(watched)) return false;
        event->ignore();
        QWidget* box = nullptr;
        const std::vector<platform::ShownModal> shown = platform::dialogs().shownModals();
        if (!shown.empty()) box = shown.back().window;
        if (!box) box = QApplication::activeModalWidget();
        if (box && box->isVisible() && !closeUnderWay(box)) {
            box->raise();
            box->activateWindow();
        }
        return true;
    }
};

void WatchClosesUnderBoxes() {
    static QPointer<CloseUnderBox> rule;
    QCoreApplication* application = QCoreApplication::instance();
    if (rule || !application) return;
    rule = new CloseUnderBox(application);
    application->installEventFilter(rule);
}

// Marks `window`'s close under way for its lifetime. Closes nest (a window's close may close
// another one), so the marks come off in the order opposite to the one they were put on in.
class CloseUnderWay {
public:
    explicit CloseUnderWay(QWidget* window) {
        WatchClosesUnderBoxes();
        closesUnderWay().emplace_back(window);
    }
    ~CloseUnderWay() { closesUnderWay().pop_back(); }
    CloseUnderWay(const CloseUnderWay&) = delete;
    CloseUnderWay& operator=(const CloseUnderWay&) = delete;
};

}  // namespace

void CloseWhenConfirmed(QWidget* window, QCloseEvent* event, const std::function<bool()>& confirmed, const Closing& closing) {
    event->ignore();
    // A close sent to the window while this one asks is dropped (CloseUnderBox) before it gets here.
    const CloseUnderWay underWay(window);
    const quint64 session = platform::sessionNumber();
    bool yes = false;
    platform::runInSession([&] { yes = confirmed(); });
    if (!yes) return;
    if (closing.work) platform::runInSession(closing.work);
    // A box of the closing work closed by another user's unlock: the unlock has closed the window.
    if (platform::sessionNumber() != session) return;
    event->accept();
    if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->QDialog::done(closing.result);
    else window->hide();
    if (closing.afterwards) platform::runInSession(closing.afterwards);
}

void OpenMaximized(QWidget* window) {
    if (QScreen* screen = window->screen()) window->setGeometry(screen->availableGeometry());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void PlaceOnScreen(QWidget* window, const QPoint& twips) {
    const QPoint offset(TwipsToPixels(twips.x()), TwipsToPixels(twips.y()));
    QScreen* screen = window->screen();
    if (!screen) {
        window->move(offset);
        return;
    }
    const QRect free = screen->availableGeometry();
    if (window->width() > free.width() || window->height() > free.height())
        window->resize(window->size().boundedTo(free.size()));
    // The frame's size, where a window manager draws one; the window's own where none does.
    const QSize outer = window->frameGeometry().size().expandedTo(window->size());
    const auto within = [](int at, int low, int high) { return std::max(low, std::min(at, high)); };
    window->move(within(free.left() + offset.x(), free.left(), free.right() + 1 - outer.width()),
                 within(free.top() + offset.y(), free.top(), free.bottom() + 1 - outer.height()));
}

// ---- Header band -----------------------------------------------------------------------------------

QLabel* HeaderLabel(QWidget* window, int index) {
    return window ? window->findChild<QLabel*>(headerName(index)) : nullptr;
}

void DrawHeaderShadow(QWidget* window) {
    QLabel* title = HeaderLabel(window, 0);
    if (!title) throw std::runtime_error("Control array element '0' doesn't exist");
    for (int i = 1; i <= 4; ++i)
        if (HeaderLabel(window, i)) throw std::runtime_error("Object already loaded");

    // Element 1 takes the system's window background, the white of text boxes and lists (Base),
    // not the face colour of the form (Window): on the form's own colour the light edge would vanish.
    // A title coloured by a style sheet has that colour in its palette only once polished.
    title->ensurePolished();
    const QPalette system = QApplication::palette();
    const QColor colours[4] = {system.color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0),
                               system.color(QPalette::ButtonText), title->palette().color(QPalette::WindowText)};
    const int ten = TwipsToPixels(10), twenty = TwipsToPixels(20);
    const QVector<QPoint> offsets = {QPoint(-ten, -ten), QPoint(ten, ten), QPoint(twenty, twenty), QPoint(0, 0)};

    QWidget* parent = title->parentWidget();
    QVector<QLabel*> copies;
    for (int i = 1; i <= 4; ++i) {
        auto* copy = new QLabel(parent);
        copy->setObjectName(headerName(i));
        copy->setText(title->text());
        copy->setTextFormat(title->textFormat());
        copy->setFont(title->font());
        copy->setAlignment(title->alignment());
        copy->setWordWrap(title->wordWrap());
        copy->setIndent(title->indent());
        copy->setMargin(title->margin());
        copy->setContentsMargins(title->contentsMargins());
        copy->setAutoFillBackground(false);
        copy->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette pal = title->palette();
        pal.setColor(QPalette::WindowText, colours[i - 1]);
        copy->setPalette(pal);
        copy->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(colours[i - 1].name()));
        copy->raise();  // above every element loaded before it
        copies.append(copy);
    }
    new HeaderShadow(title, copies, offsets);
}

// ---- Grids -------------------------------------------------------------------------------------------

int TableEntryGrid::Rows() const { return m_table->rowCount() + 1; }

QString TableEntryGrid::Get_CellText(int row, int col) const {
    if (row == 0) {
        const QTableWidgetItem* header = m_table->horizontalHeaderItem(col);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem* item = m_table->item(row - 1, col);
    return item ? item->text() : QString();
}

void TableEntryGrid::setRow(int row) {
    if (row >= 1 && row - 1 < m_table->rowCount())
        m_table->setCurrentCell(row - 1, std::max(0, m_table->currentColumn()));
}

bool IsDuplicateInGrid(int row, const QString& text, EntryGridAccess& grid) {
    bool found = false;
    for (int i = 1; i <= grid.Rows() - 1; ++i) {
        if (i == row) continue;
        if (grid.Get_CellText(i, 1) == text) {
            found = true;
            break;
        }
    }
    grid.setRow(row);
    return found;
}

bool IsDuplicateInGrid(int row, const QString& text, QWidget* window) {
    TableEntryGrid grid(requireGrid(window, "grdInput"));
    return IsDuplicateInGrid(row, text, grid);
}

bool IsDuplicateInNewGrid(int row, const QString& text, QWidget* window) {
    TableEntryGrid grid(requireGrid(window, "grdNewInput"));
    return IsDuplicateInGrid(row, text, grid);
}

void SetGridHeaders(QTableWidget* grid, int columnCount, const QString& headers) {
    grid->setColumnCount(columnCount);
    if (columnCount > 0) grid->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
    qsizetype start = 0;
    for (int c = 1; c < columnCount; ++c) {
        const qsizetype end = headers.indexOf(QLatin1Char('?'), start);
        if (end < 0) break;  // an item no "?" closes is not written
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(headers.mid(start, end - start)));
        start = end + 1;
    }
}

void ApplyColumnAlignments(QTableWidget* grid, const QString& alignments) {
    int column = 0;
    for (QChar ch : alignments) {
        Qt::Alignment a;
        if (ch == QLatin1Char('<')) a = Qt::AlignLeft | Qt::AlignVCenter;
        else if (ch == QLatin1Char('>')) a = Qt::AlignRight | Qt::AlignVCenter;
        else if (ch == QLatin1Char('^')) a = Qt::AlignHCenter | Qt::AlignVCenter;
        else continue;
        if (column >= grid->columnCount()) break;
        QAbstractItemDelegate* old = grid->itemDelegateForColumn(column);
        grid->setItemDelegateForColumn(column, new AlignmentDelegate(a, grid));
        if (old && old->parent() == grid && dynamic_cast<AlignmentDelegate*>(old)) old->deleteLater();
        ++column;
    }
}

Qt::Alignment ColumnAlignment(const QTableWidget* grid, int column) {
    if (auto* d = dynamic_cast<AlignmentDelegate*>(grid->itemDelegateForColumn(column))) return d->alignment();
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void FillGridFromRecordset(QTableWidget* grid, const platform::Recordset& rows) {
    grid->clear();
    grid->setColumnCount(rows.fieldCount());
    grid->setHorizontalHeaderLabels(rows.fieldNames());
    grid->setRowCount(rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r)
        for (int c = 0; c < rows.fieldCount(); ++c) {
            const QVariant v = rows.row(r).value(c);
            grid->setItem(r, c, new QTableWidgetItem(v.isNull() ? QString() : v.toString()));
        }
}

// ---- Patient displayer window -----------------------------------------------------------------------

QVector<QPair<int, int>> ParseSizeList(const QString& list) {
    QVector<QPair<int, int>> sizes;
    int index = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i) != QLatin1Char(',')) continue;
        const QString item = list.mid(start, i - start);
        if (!item.isEmpty() && item != QLatin1String(",")) sizes.append({index, int(std::lround(vb::Val(item)))});
        ++index;
        start = i + 1;
        ++i;  // the character right after a comma is never a separator
    }
    return sizes;
}

void setDisplayerWindowProvider(std::function<DisplayerWindowSetup&()> provider) {
    displayerProvider() = std::move(provider);
}

void SetUpDisplayerWindow(DisplayerWindowSetup& window, int cols, int rows, int fixedCols, int fixedRows,
                          const QString& formatString, const QString& helpTip, const QString& colWidths,
                          const QString& rowHeights, const QString& title) {
    window.setDisplayerCaption(title);
    window.setTitleLabels(title + QStringLiteral("   "));
    window.setGridShape(cols, rows, fixedCols, fixedRows, formatString);
    window.setHelpTip(helpTip);
    for (const auto& [column, width] : ParseSizeList(colWidths)) window.setColumnWidth(column, width);
    for (const auto& [row, height] : ParseSizeList(rowHeights)) window.setRowHeight(row, height);
}

void SetUpDisplayerWindow(long, long, int cols, int rows, int fixedCols, int fixedRows, const QString& formatString,
                          const QString& helpTip, const QString& colWidths, const QString& rowHeights,
                          const QString& title) {
    if (!displayerProvider()) throw std::runtime_error("The patient displayer window is not available.");
    SetUpDisplayerWindow(displayerProvider()(), cols, rows, fixedCols, fixedRows, formatString, helpTip, colWidths,
                         rowHeights, title);
}

}  // namespace modGlobal
