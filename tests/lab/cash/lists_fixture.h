// The cash lists on the demo hospital: the stand-in components, the report definitions of the
// source tree, scripted dialogs, and the server clock set to the moment the demo rows were written
// around (they are dated relative to the time they are loaded).
#pragma once

#include "tests/lab/charging/entry_fixture.h"

#include <QTableWidget>

namespace cashlists {

class ListsTest : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        conn->setClock(QDateTime::currentDateTime());
        conn->setCommandLogging(true);
        auto& g = lab::G();
        g.gstrTitle = QStringLiteral("DEPARTMENT OF LABORATORY");
        g.gstrTinNo = QStringLiteral("000-123-456-000");
    }
    // The texts of one column of a list, top to bottom.
    static QStringList column(const QTableWidget* grid, int c) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return out;
    }
    static int rowOf(const QTableWidget* grid, int c, const QString& text) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, c) && grid->item(r, c)->text() == text) return r;
        return -1;
    }
    // The headings of the shown columns narrower than their heading or values need (shown cut).
    static QStringList cutColumns(QTableWidget* grid) {
        QStringList cut;
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->isColumnHidden(c)) continue;
            const int set = grid->columnWidth(c);
            grid->resizeColumnToContents(c);
            if (grid->columnWidth(c) > set) cut << grid->horizontalHeaderItem(c)->text();
            grid->setColumnWidth(c, set);
        }
        return cut;
    }
    // The message of an acknowledgement rolled back at some command: the reference stays in the list,
    // the busy database is named, and the audit trail only when its line was the command that failed.
    static void expectNotMarkedSaid(const QString& said, const QString& reference, bool auditLineFailed) {
        EXPECT_TRUE(said.startsWith(reference + " was not marked as printed: it stays in the list, to be printed again."))
            << said.toStdString();
        EXPECT_TRUE(said.contains("The database is busy with another workstation's save.")) << said.toStdString();
        EXPECT_EQ(said.contains("audit trail could not be written"), auditLineFailed) << said.toStdString();
    }
    // The position (1 = the first) of the first command in `log` from `from` on that calls
    // `procedure` with `lastParameter` as its last value ("" for any), or 0.
    static int positionOf(const QVector<localdb::CommandLogEntry>& log, const QString& procedure, int from = 0,
                          const QString& lastParameter = {}) {
        for (int i = from; i < log.size(); ++i)
            if (log[i].text.contains(procedure, Qt::CaseInsensitive) &&
                (lastParameter.isEmpty() || log[i].params.value(log[i].params.size() - 1).toString() == lastParameter))
                return i + 1;
        return 0;
    }
    // The audit lines written since the test began, by their remarks.
    QStringList auditLines() const {
        QStringList out;
        for (const auto& e : support::loggedCalls(conn, "BUILD_FILE..spBuild_LogUserUpdate")) out << e.params.value(2).toString();
        return out;
    }
};

}  // namespace cashlists
