// The search windows of the code search and the laboratory code look-up: a filter box over a list,
// OK and Cancel. The list shows the rows of a cursor a batch at a time (more as the
// user scrolls), so that a long list opens at once, holding no read of the database meanwhile; typing in the filter box shows the rows
// that contain the text in any column (without regard to case), reading on until one matches.
#pragma once

#include "platform/cursor_model.h"
#include "platform/database.h"
#include "platform/record.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTreeView;

namespace components {

// One column of a search list: the field it shows and its heading.
struct SearchColumn {
    QString field;
    QString heading;
};

// One list a look-up can show: its window's title, the command that reads it and the columns shown.
struct SearchList {
    long kind;
    QString title;
    QString select;      // the columns, under the names the callers read
    QString from;        // table (and joins)
    QString codeColumn;  // the column an exact code is matched against
    QString order;
    QVector<SearchColumn> columns;

    // The rows whose code equals a bound value, under further `conditions`.
    QString codeQuery(QStringList conditions) const;
    // The browse list under `conditions`, in its order.
    QString listQuery(const QStringList& conditions) const;
};

// The list of that kind, or nullptr.
const SearchList* findList(const QVector<SearchList>& lists, long kind);

class SearchWindow : public QDialog {
    Q_OBJECT
public:
    SearchWindow(const QString& title, const QVector<SearchColumn>& columns, std::unique_ptr<platform::Cursor> rows,
                 QWidget* parent = nullptr);
    // The same over rows already read.
    SearchWindow(const QString& title, const QVector<SearchColumn>& columns, const platform::Recordset& rows,
                 QWidget* parent = nullptr);

    QLineEdit* txtFilter;
    QTreeView* lstResults;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Shows the rows that contain `text`; the first of them becomes the current row.
    void applyFilter(const QString& text);
    // Makes the first visible row whose `field` equals `value` (without regard to case) current.
    bool selectWhere(const QString& field, const QString& value);
    // How many rows the list shows (of those read so far), and the text of one column of each.
    int visibleCount() const;
    QStringList visibleColumn(int column) const;
    // Makes the n-th row shown current.
    void setCurrentRow(int row);
    // The text in a column of the current row; empty when there is none.
    QString currentText(int column) const;

    // The row the user chose (after OK), as a record of every field of the rows given; empty when
    // nothing was chosen.
    platform::Record chosen() const { return m_chosen; }
    // Shows the window modally and gives the row chosen, or an empty record when it was closed
    // without one.
    platform::Record choose();

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    platform::CursorModel* m_model;
    QSortFilterProxyModel* m_shown;
    platform::Record m_chosen;
};

// The code search's window (addresses, doctors, exams, sections).
class frmCodeSearch : public SearchWindow {
    Q_OBJECT
public:
    using SearchWindow::SearchWindow;
};

// The laboratory code look-up's window (exams, specimens, companies, formats, reagents, ages,
// machines).
class frmLabCodeSearch : public SearchWindow {
    Q_OBJECT
public:
    using SearchWindow::SearchWindow;
};

// The record of row `row` of a recordset: every field by its name.
platform::Record recordOf(const platform::Recordset& rows, int row);

}  // namespace components
