/*
 * Shared plumbing for the build-file windows: a dialog base that loads once on first show, unloads
 * once on a confirmed close, and sends every key press of each descendant control through
 * Form_KeyDown inside a session. Free helpers build controls, hook keys on single controls, fill
 * and size list grids, look up codes and doctors, and run a list of procedure calls with an
 * optional audit line in one transaction. Grids and trees keep each shown column at least as wide
 * as its heading, through a HeadingFloor child attached to their header. A widget is marked with a
 * dynamic property once the window filters it, and ChildAdded events extend the filter to controls
 * created later.
 */
#include "lab/buildfiles/catalogue/BuildFileWindow.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeView>
#include <QTextEdit>

#include <utility>

namespace buildfile {

namespace {

// Dynamic property set on a widget once the window's filter is on it, so repeated shows and
// ChildAdded passes never install a second filter.
const char* const kPreviewed = "buildFilePreviewed";

// The main Return key and the keypad Enter both count.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// Runs a callback on the keys of one control; the callback's true consumes the key.
class KeyHook : public QObject {
public:
    // Parented to the control it filters, so it is deleted with that control.
    KeyHook(QObject* parent, std::function<bool(QKeyEvent*)> fn) : QObject(parent), m_fn(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Only presses reach the callback; releases and every other event pass on untouched.
        if (event->type() != QEvent::KeyPress) return false;
        // A key's action is a user action of its own; one that did not run to its end took the key.
        bool taken = true;
        platform::runInSession([&] { taken = m_fn(static_cast<QKeyEvent*>(event)); });
        return taken;
    }

private:
    // Returning true keeps the key from the control.
    std::function<bool(QKeyEvent*)> m_fn;
};

// A null box is ignored; each call adds one more filter, so two hooks on one box both see its
// keys.
void hookKeys(QWidget* box, std::function<bool(QKeyEvent*)> fn) {
    if (box) box->installEventFilter(new KeyHook(box, std::move(fn)));
}


// The width a heading needs: its text, the margins the style draws around it and room for a sort
// mark. An empty heading needs nothing.
int headingWidth(const QHeaderView* header, int logical) {
    // Without a model the heading text is empty, so the width needed is 0.
    const QString text = header->model() ? header->model()->headerData(logical, header->orientation()).toString()
                                         : QString();
    if (text.isEmpty()) return 0;
    // For a style whose header margin is 4 px: 2 * 4 + 12 = 20 px on top of the text's advance,
    // the 12 being the sort mark's room.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 12;
    return QFontMetrics(header->font()).horizontalAdvance(text) + margins;
}

// Keeps every shown column of a header at least as wide as its heading, whenever a width or a
// heading changes: the width the window gives stays the floor, a hidden or 0-wide column stays so.
class HeadingFloor : public QObject {
public:
    // Parented to the header, and used as the connections' context, so it and its connections go
    // with the header.
    explicit HeadingFloor(QHeaderView* header) : QObject(header), m_header(header) {
        setObjectName(QStringLiteral("headingFloor"));
        // A user's drag below the heading's width snaps back; the resize made by keep signals
        // again, but the size then equals the need, so it stops.
        connect(header, &QHeaderView::sectionResized, this,
                platform::inSession([this](int logical, int, int) { keep(logical); }));
        connect(header, &QHeaderView::sectionCountChanged, this, platform::inSession([this] { keepAll(); }));
        // Only the model present now is watched.
        if (QAbstractItemModel* model = header->model()) {
            connect(model, &QAbstractItemModel::headerDataChanged, this,
                    platform::inSession([this](Qt::Orientation o, int first, int last) {
                        // A vertical header's row headings never concern a horizontal header, and
                        // the reverse.
                        if (o != m_header->orientation()) return;
                        for (int c = first; c <= last; ++c) keep(c);
                    }));
            connect(model, &QAbstractItemModel::modelReset, this, platform::inSession([this] { keepAll(); }));
        }
        // Sections that already exist are floored at once.
        keepAll();
    }
    void keepAll() {
        for (int c = 0; c < m_header->count(); ++c) keep(c);
    }

private:
    void keep(int logical) {
        // The model may report a range past the header's count; hidden columns stay as they are.
        if (logical < 0 || logical >= m_header->count() || m_header->isSectionHidden(logical)) return;
        const int size = m_header->sectionSize(logical);
        // A 0-wide column is left 0 wide.
        if (size == 0) return;
        const int needed = headingWidth(m_header, logical);
        // Only widens: a 60 px column whose heading needs 85 becomes 85, a 120 px one stays 120.
        if (size < needed) m_header->resizeSection(logical, needed);
    }
    QHeaderView* m_header;
};

// At most one floor per header, so MakeListGrid and every show can both ask for it.
void keepHeadingsWhole(QHeaderView* header) {
    // By name: the class has no meta-object of its own, so a cast would take any child for it.
    if (header && !header->findChild<QObject*>(QStringLiteral("headingFloor"), Qt::FindDirectChildrenOnly))
        new HeadingFloor(header);
}

}  // namespace

// ---- BuildFileWindow -------------------------------------------------------------------------------

BuildFileWindow::BuildFileWindow(QWidget* parent) : QDialog(parent) {
    // No help button in the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

QFrame* BuildFileWindow::addHeaderBand(QBoxLayout* layout, const QString& title, bool shadow) {
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("fraHeader"));
    band->setFrameShape(QFrame::StyledPanel);
    // At least 700 twips tall, however small its font.
    band->setMinimumHeight(modGlobal::TwipsToPixels(700));
    modGlobal::FillBackground(band, QColor(0xE8, 0xEE, 0xF8));
    auto* title0 = new QLabel(title, band);
    title0->setObjectName(QStringLiteral("lblHeader(0)"));
    title0->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 18, true));
    title0->setStyleSheet(QStringLiteral("color: #000080;"));
    // The title stands 240 twips in and 150 down, as it always did, but in a layout: the band, and the
    // window around it, are as wide as the title needs in whatever font the workstation gives it. A
    // window puts what goes beside the title (a close button) into this layout after the stretch.
    auto* row = new QHBoxLayout(band);
    // (The margins count from inside the band's frame.)
    row->setContentsMargins(modGlobal::TwipsToPixels(240) - band->frameWidth(), modGlobal::TwipsToPixels(150) - band->frameWidth(),
                            row->contentsMargins().right(), 0);
    // Title held to the top left; the stretch after it pushes whatever a window adds to the right
    // edge.
    row->addWidget(title0, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addStretch(1);
    layout->addWidget(band);
    if (shadow) modGlobal::DrawHeaderShadow(this);
    return band;
}

// Walks the whole subtree; non-widget objects are only descended into.
void BuildFileWindow::installPreview(QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (w && !w->property(kPreviewed).toBool()) {
        w->setProperty(kPreviewed, true);
        w->installEventFilter(this);
    }
    for (QObject* child : object->children()) installPreview(child);
}

void BuildFileWindow::showEvent(QShowEvent* event) {
    // Runs on every show, so controls made since the last one are filtered too.
    installPreview(this);
    // Every grid and list of the window, the entry grids included, reads its headings whole.
    for (QTableView* table : findChildren<QTableView*>()) keepHeadingsWhole(table->horizontalHeader());
    for (QTreeView* tree : findChildren<QTreeView*>()) keepHeadingsWhole(tree->header());
    // Form_Load runs on the first show only; closeEvent clears the flag, so a window shown again
    // after closing loads again.
    if (!m_loaded) {
        m_loaded = true;
        platform::runInSession([this] { Form_Load(); });
    }
    QDialog::showEvent(event);
}

void BuildFileWindow::closeEvent(QCloseEvent* event) {
    // Not the dialog's own handling, which would reject() and so press the cancel button again.
    modGlobal::CloseWhenConfirmed(this, event, [this] { return Form_QueryUnload(); },
                                  {.work = [this] {
                                      // exchange clears the flag and returns its old value, so
                                      // Form_Unload runs once, and only after a load.
                                      if (std::exchange(m_loaded, false)) Form_Unload();
                                  }});
}

void BuildFileWindow::reject() {
    // Esc presses the cancel button while it can be pressed; while it cannot (a window between two
    // entries, its Cancel or Delete off), Esc closes the window as it does every other build file.
    if (m_cancelButton && m_cancelButton->isEnabled() && m_cancelButton->isVisible()) {
        // The click runs the cancel button's own handler exactly as a user's press would.
        m_cancelButton->click();
        return;
    }
    // Goes through closeEvent, so the query before unloading still applies.
    close();
}

bool BuildFileWindow::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on parents too, so a control added later gets the filter on itself and its
    // children.
    if (event->type() == QEvent::ChildAdded) installPreview(static_cast<QChildEvent*>(event)->child());
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    bool taken = true;
    // Stays true when Form_KeyDown does not run to its end, so an aborted key is dropped rather
    // than typed.
    platform::runInSession([&] { taken = Form_KeyDown(key); });
    if (taken) return true;
    // Only a key the window's handler left is swapped; the apostrophe itself is consumed.
    if (m_apostropheFilter && key->text() == QLatin1String("'")) {
        QKeyEvent backtick(QEvent::KeyPress, Qt::Key_QuoteLeft, key->modifiers(), QStringLiteral("`"));
        // The replacement goes to the control itself; it passes this filter again as a backtick.
        QApplication::sendEvent(watched, &backtick);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Keyboard ------------------------------------------------------------------------------------

void OnKey(QWidget* box, std::function<bool(QKeyEvent*)> fn) { hookKeys(box, std::move(fn)); }

// Moves focus as a Tab press would; no window or no focused control does nothing.
void SendTab(QWidget* window) {
    if (QWidget* f = window ? window->focusWidget() : nullptr) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(f, &tab);
    }
}

// Enter is always consumed, even when no other control can take focus; other keys pass to the box.
void EnterAsTab(QWidget* box) {
    hookKeys(box, [box](QKeyEvent* e) {
        if (!isEnter(e)) return false;
        if (QWidget* next = box->nextInFocusChain()) {
            QWidget* w = next;
            // Follows the circular focus chain to the next enabled, visible control taking Tab
            // focus; stopping at the box ends the walk when none qualifies.
            while (w && w != box && !(w->focusPolicy() & Qt::TabFocus && w->isEnabled() && w->isVisible()))
                w = w->nextInFocusChain();
            if (w && w != box) w->setFocus(Qt::TabFocusReason);
        }
        return true;
    });
}

// Enter runs the action in a session of its own and is consumed; other keys reach the box.
void OnEnter(QWidget* box, std::function<void()> action) {
    hookKeys(box, [action = std::move(action)](QKeyEvent* e) {
        if (!isEnter(e)) return false;
        platform::runInSession(action);
        return true;
    });
}

void AllowOnly(QLineEdit* box, const QString& allowed) {
    hookKeys(box, [allowed](QKeyEvent* e) {
        const QString t = e->text();
        if (t.isEmpty() || t.at(0).unicode() < 32) return isEnter(e);  // editing keys pass, Enter is dropped
        // A printable character is dropped when FilterKeyAscii turns it into 0.
        return modGlobal::FilterKeyAscii(t.at(0).unicode(), allowed, true) == 0;
    });
}

// ---- Controls ------------------------------------------------------------------------------------

QLineEdit* TextBox(QWidget* parent, const QString& name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // Zero or less keeps Qt's default length.
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

QCheckBox* CheckBox(QWidget* parent, const QString& name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Off, so a dialog's Enter does not press the button that last had focus.
    b->setAutoDefault(false);
    return b;
}

void ConnectCodeBox(QLineEdit* code, std::function<void()> onChange) {
    // textChanged fires for text set by code as well as typed.
    QObject::connect(code, &QLineEdit::textChanged, code,
                     platform::inSession([onChange = std::move(onChange)] { onChange(); }));
}

void ValidateOnLeave(QWidget* control, QVector<QWidget*> exempt, std::function<bool()> check) {
    lab::OnLeave(control, std::move(check), QList<QWidget*>(exempt.begin(), exempt.end()));
}

void SetEnabled(std::initializer_list<std::pair<QWidget*, bool>> states) {
    // Null widgets in the list are skipped.
    for (const auto& [w, on] : states)
        if (w) w->setEnabled(on);
}

QGroupBox* ListFrame(QWidget* parent, const QString& frameName, const QString& caption, const QString& gridName,
                     QTableWidget*& grid) {
    auto* frame = new QGroupBox(caption, parent);
    // An empty name leaves the frame's object name unset.
    if (!frameName.isEmpty()) frame->setObjectName(frameName);
    auto* layout = new QVBoxLayout(frame);
    // The caller's pointer receives the new grid.
    grid = MakeListGrid(frame, gridName);
    layout->addWidget(grid);
    return frame;
}

QTableWidget* MakeListGrid(QWidget* parent, const QString& name) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    // A read-only list: one whole row selected at a time, no row numbers, the last column filling
    // the rest.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    keepHeadingsWhole(grid->horizontalHeader());
    return grid;
}

// Twips per column: 0 hides, a positive value sets the width, a negative one shows the column at
// its current width; entries past the column count are ignored. {1440, 0} sets column 0 and hides
// column 1.
void SetColumnWidths(QTableWidget* grid, const QVector<int>& twips) {
    for (int c = 0; c < twips.size() && c < grid->columnCount(); ++c) {
        grid->setColumnHidden(c, twips[c] == 0);
        if (twips[c] > 0) grid->setColumnWidth(c, modGlobal::TwipsToPixels(twips[c]));
    }
    WidenColumnsToHeadings(grid);
}

// Widens only, as HeadingFloor does, covering widths set before any floor is attached.
void WidenColumnsToHeadings(QTableWidget* grid) {
    QHeaderView* header = grid->horizontalHeader();
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        const int needed = headingWidth(header, c);
        if (grid->columnWidth(c) < needed) grid->setColumnWidth(c, needed);
    }
}

QString CurrentCell(const QTableWidget* grid, int column) {
    // With no current row the first row is read; an empty grid or missing item gives empty text.
    const int row = grid->currentRow() >= 0 ? grid->currentRow() : (grid->rowCount() > 0 ? 0 : -1);
    if (row < 0) return {};
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

bool BindGrid(QTableWidget* grid, const platform::Recordset& rows) {
    // An empty recordset leaves the grid as it was and reports false.
    if (rows.isEmpty()) return false;
    modGlobal::FillGridFromRecordset(grid, rows);
    // The first row becomes current, so CurrentCell reads it.
    grid->setCurrentCell(0, 0);
    return true;
}

// ---- Look-ups --------------------------------------------------------------------------------------

namespace {
std::optional<platform::Record> lookUp(long kind, const QString& text, const QString& filter) {
    platform::Record r = modGlobal::SearchLabCode(kind, text, filter);
    // The record is trusted only when the global found flag says the search matched.
    if (!lab::G().gblnSearchFound) return std::nullopt;
    return r;
}
}  // namespace

std::optional<platform::Record> LookUpExam(const QString& text) { return lookUp(1, text, QStringLiteral("C")); }
std::optional<platform::Record> LookUpSpecimen(const QString& text) { return lookUp(2, text, QStringLiteral("A")); }
std::optional<platform::Record> LookUpFormFormat(const QString& text) { return lookUp(7, text, QString()); }

void FormFormatRow(QWidget* parent, QGridLayout* grid, int row, QLineEdit*& code, QLineEdit*& description,
                   QLineEdit*& formType, QLineEdit*& valueType) {
    code = TextBox(parent, QStringLiteral("txtFormCode"));
    description = TextBox(parent, QStringLiteral("txtDescription"));
    formType = TextBox(parent, QStringLiteral("txtFormType"));
    valueType = TextBox(parent, QStringLiteral("txtValuetype"));
    // Only the code is typed; the other three are filled from the look-up.
    for (QLineEdit* box : {description, formType, valueType}) box->setReadOnly(true);
    formType->setMaximumWidth(modGlobal::TwipsToPixels(600));
    valueType->setMaximumWidth(modGlobal::TwipsToPixels(600));
    grid->addWidget(new QLabel(QStringLiteral("Form Format"), parent), row, 0);
    grid->addWidget(code, row, 1);
    grid->addWidget(description, row, 2);
    grid->addWidget(formType, row, 3);
    grid->addWidget(valueType, row, 4);
}

bool FillFormFormat(QLineEdit* code, QLineEdit* description, QLineEdit* formType, QLineEdit* valueType) {
    const auto rec = LookUpFormFormat(code->text());
    if (!rec) return false;
    // The canonical code replaces what was typed, from FormCode when the record has it, else Code;
    // this emits textChanged like typing.
    code->setText(rec->has(QStringLiteral("FormCode")) ? rec->text(QStringLiteral("FormCode"))
                                                       : rec->text(QStringLiteral("Code")));
    description->setText(rec->text(QStringLiteral("Description")));
    formType->setText(rec->text(QStringLiteral("FormType")));
    valueType->setText(rec->text(QStringLiteral("ValueType")));
    return true;
}

DoctorPick LookUpDoctor(const QString& text) {
    DoctorPick pick;
    auto& search = lab::G().gobjCodeSearch;
    // Without the shared search object the look-up cannot run and throws.
    if (!search) throw std::runtime_error("The code search is not available.");
    // Search mode is set before every listing.
    search->setSearchMode(true);
    if (search->SearchListing(text, platform::CodeSearch::Doctor)) {
        const platform::Record& d = search->DoctorRecord();
        pick.outcome = DoctorPick::Chosen;
        pick.code = d.text(QStringLiteral("ResultCode"));
        // The name reads "DR. " then first and last name, as ApplyDoctorPick writes it.
        pick.name = QStringLiteral("DR. ") + d.text(QStringLiteral("FirstName")) + QLatin1Char(' ') +
                    d.text(QStringLiteral("LastName"));
    } else if (search->Cancelled()) {
        pick.outcome = DoctorPick::Cancelled;
    }
    return pick;
}

bool ApplyDoctorPick(const DoctorPick& pick, QLineEdit* code, QLineEdit* name, QWidget* window) {
    // A cancelled pick is reported; any pick not Chosen returns false without filling.
    if (pick.outcome == DoctorPick::Cancelled)
        platform::msgBox(QStringLiteral("Invalid Doctor!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                         QStringLiteral("Invalid Code"));
    if (pick.outcome != DoctorPick::Chosen) return false;
    name->setText(pick.name);
    // The name is set first, so handlers on the code box see both filled; focus then passes to the
    // next control.
    code->setText(pick.code);
    code->setFocus();
    SendTab(window);
    return true;
}

// ---- Next code and the guarded save ----------------------------------------------------------------

QString NextCode(const QString& sql, const QString& field) {
    const platform::Recordset rs = lab::db().query(sql);
    // No row gives "0".
    return rs.eof() ? QStringLiteral("0") : rs.text(field);
}

bool SaveAllowed(QWidget* window) {
    return lab::RightHoldsForSave(window);
}

bool GuardedSave(QWidget* window, const QVector<Command>& commands, const std::function<QString()>& remarks,
                 const std::function<void(const QString&)>& onError) {
    // Without a window the right check is skipped.
    if (window && !SaveAllowed(window)) return false;
    try {
        platform::Connection& c = lab::db();
        // A throw from any call leaves the transaction uncommitted.
        platform::Transaction transaction(c);
        for (const Command& command : commands) c.call(command.procedure, command.params);
        // Remarks are asked for after the commands, inside the transaction; none or empty writes
        // no audit line.
        const QString text = remarks ? remarks() : QString();
        if (!text.isEmpty()) modGlobal::WriteAuditLine(c, EmployeeCode(), text);
        transaction.commit();
        return true;
    } catch (const platform::DatabaseError& e) {
        // A save refused until the program is started again is said in the database's words, and a
        // save undone because its audit line failed says so: a window's own wording of its failure
        // ("Error encountered while saving data!") would hide either.
        if (e.kind() == platform::DatabaseError::Kind::RestartNeeded) platform::showError(e.description());
        else if (dynamic_cast<const modGlobal::AuditLineError*>(&e))
            platform::showError(modGlobal::RolledBackText(QStringLiteral("Nothing was saved."), e));
        else onError(e.description());
    } catch (const std::exception& e) {
        // Any other exception's message, read in the local 8-bit encoding, goes to the window's
        // own handler.
        onError(QString::fromLocal8Bit(e.what()));
    }
    // Every failure path, refused right or caught error, ends here.
    return false;
}

QString EmployeeCode() {
    const auto& user = lab::G().gobjCurrentUser;
    // No current user gives an empty code.
    return user ? user->Employeecode() : QString();
}

}  // namespace buildfile
