// The ward communications on the demo hospital: the stand-in components, the report definitions of
// the source tree, scripted dialogs, the server clock at the moment the demo requests were written
// around, the command log on, and the window registry cleared at the end.
#pragma once

#include "lab/shell/modShell.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QTableWidget>

namespace commtest {

class CommTest : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        conn->setClock(QDateTime::currentDateTime());
        conn->setCommandLogging(true);
        shell::clearWindowRegistry();
    }
    void TearDown() override {
        shell::clearWindowRegistry();
        EntryTest::TearDown();
    }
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
    // One text per row of a query on the stand-in.
    QStringList texts(const QString& sql, const QVariantList& params = {}) {
        QStringList out;
        for (platform::Recordset rs = conn->queryNative(sql, params); !rs.eof(); rs.moveNext()) out << rs.text(0);
        return out;
    }
};

}  // namespace commtest
