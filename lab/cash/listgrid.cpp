/*
 * Helpers shared by the cash list windows: sizing grid columns from twips widths, widening columns
 * and the grid to fit their contents, sorting a grid by one column's text, and the messages and
 * transaction around marking a document printed. AcknowledgePrint runs a caller's stamp inside one
 * transaction with an audit line, and its result feeds AcknowledgedText. The other message helpers
 * report a form that could not be read or a list that could not be read again.
 */
#include "lab/cash/listgrid.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace lab::cashlists {

void SetColumnWidths(QTableWidget* grid, const QVector<int>& twips) {
    for (int c = 0; c < grid->columnCount(); ++c) {
        // A column without a width of its own keeps the grid's default one.
        const int set = c < twips.size() ? modGlobal::TwipsToPixels(twips[c]) : grid->horizontalHeader()->defaultSectionSize();
        // A zero width hides the column; columns beyond the list keep whatever hidden state they
        // had. With widths {2000, 0} on three columns, column 0 gets at least 2000 twips in
        // pixels, column 1 is hidden and column 2 gets at least the default size.
        if (c < twips.size()) grid->setColumnHidden(c, twips[c] == 0);
        if (grid->isColumnHidden(c)) continue;
        // Never narrower than the column's heading or its values, which would show cut.
        grid->resizeColumnToContents(c);
        grid->setColumnWidth(c, std::max(set, grid->columnWidth(c)));
    }
}

void WidenToContents(QTableWidget* grid, const QVector<int>& columns) {
    for (int c : columns) {
        // Out-of-range and hidden columns are skipped; a listed column only grows, never shrinks.
        if (c < 0 || c >= grid->columnCount() || grid->isColumnHidden(c)) continue;
        const int set = grid->columnWidth(c);
        grid->resizeColumnToContents(c);
        if (grid->columnWidth(c) < set) grid->setColumnWidth(c, set);
    }
    // The minimum width covers both frames, a vertical scroll bar, the row header when shown and
    // every visible column, and never lowers an existing minimum.
    int total = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (grid->verticalHeader()->isVisible()) total += grid->verticalHeader()->width();
    for (int c = 0; c < grid->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) total += grid->columnWidth(c);
    grid->setMinimumWidth(std::max(grid->minimumWidth(), total));
}

void SortGeneric(QTableWidget* grid, int column) {
    if (column < 0 || column >= grid->columnCount()) return;
    const int rows = grid->rowCount(), cols = grid->columnCount();
    QVector<QStringList> data(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) data[r] << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    auto less = [column](const QStringList& a, const QStringList& b) {
        const QString &x = a[column], &y = b[column];
        // Numbers sort before text, numbers by value and text without regard to case: "10", "abc",
        // "9", "B" becomes "9", "10", "abc", "B"; stable_sort keeps equal keys in their old order.
        const bool nx = vb::IsNumeric(x), ny = vb::IsNumeric(y);
        if (nx && ny) return vb::Val(x) < vb::Val(y);
        if (nx != ny) return nx;
        return QString::compare(x, y, Qt::CaseInsensitive) < 0;
    };
    std::stable_sort(data.begin(), data.end(), less);
    grid->setUpdatesEnabled(false);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Empty cells get an item so the sorted text has somewhere to go.
            if (!grid->item(r, c)) grid->setItem(r, c, new QTableWidgetItem);
            grid->item(r, c)->setText(data[r][c]);
        }
    grid->setUpdatesEnabled(true);
}

QString Describe(const std::exception& e) {
    // Database errors give their description, any other exception its what() text.
    auto* d = dynamic_cast<const platform::DatabaseError*>(&e);
    return d ? d->description() : QString::fromUtf8(e.what());
}

Acknowledged AcknowledgePrint(const QString& reference, const std::function<int()>& stamp, const QString& remarks,
                              bool shownAsPrinted) {
    int stamped = 0;
    try {
        platform::Connection& c = db();
        platform::Transaction t(c);
        // stamp returns how many rows it marked; the audit line and the commit happen only when
        // that is above zero.
        stamped = stamp();
        if (stamped > 0) {
            modGlobal::WriteAuditLine(c, currentUser().Employeecode(), remarks);
            t.commit();
        }
    } catch (const std::exception& e) {
        platform::msgBox(modGlobal::RolledBackText(
                             QStringLiteral("%1 was not marked as printed: it stays in the list, to be printed again.").arg(reference), e),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return Acknowledged::Failed;
    }
    if (stamped > 0) return Acknowledged::Stamped;
    // Zero stamped rows means it was already printed; the note is skipped when the row is already
    // shown as printed.
    if (!shownAsPrinted)
        platform::msgBox(QStringLiteral("%1 had already been acknowledged as printed: no second acknowledgement was "
                                        "written.")
                             .arg(reference),
                         platform::MsgButtons::OK, platform::MsgIcon::Information);
    return Acknowledged::AlreadyPrinted;
}

QString AcknowledgedText(const QString& reference, Acknowledged result) {
    // Only a fresh stamp gives text; the other results give an empty string.
    return result == Acknowledged::Stamped ? QStringLiteral("%1 is marked as printed.").arg(reference) : QString();
}

void SayFormNotRead(const QString& reference, const QString& reason) {
    QString text = QStringLiteral("%1 was not marked as printed: its request form could not be read. It stays in the "
                                  "list, to be printed again.")
                       .arg(reference);
    // The database reason is appended only when there is one.
    if (!reason.isEmpty()) text += QStringLiteral("\n\nThe database said: ") + reason;
    platform::msgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

void ClearNotRefreshed(QTableWidget* grid, const QString& saved, const QString& readAgain, const std::exception& e) {
    // The grid is emptied first, so rows that could not be read again are not left on screen.
    grid->setRowCount(0);
    platform::msgBox(modGlobal::NotRefreshedText(saved, readAgain, e), platform::MsgButtons::OK,
                     platform::MsgIcon::Exclamation);
}

}  // namespace lab::cashlists
