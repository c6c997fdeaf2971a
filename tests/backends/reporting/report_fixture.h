// A reports folder of its own per test, a fake connection and helpers to read what a reader sees.
#pragma once

#include "backends/reporting/ReportEngine.h"
#include "tests/support/scripted_connection.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace reporting_test {

using Command = support::SentCommand;
using FakeConnection = support::ScriptedConnection;

using Kind = platform::RenderedRow::Kind;

inline platform::Recordset table(const QStringList& fields, const QVector<QVector<QVariant>>& rows) {
    return platform::Recordset(fields, rows);
}

// A logbook grouped by section: three parameters, the data command reads from "{db}".
inline const char* kLogbook = R"({
  "title": "Laboratory Logbook",
  "parameters": ["StartDate", "EndDate", "Address"],
  "database": "Laboratory",
  "data": {"sql": "select Section, RefNum, Exam, Amount from {db}..tbLabMaster where RequestDate between ? and ? order by Section",
           "args": ["param:StartDate", "param:EndDate"]},
  "header": ["{company}", "{param:Address}", {"text": "{title}", "style": "bold"}, "From {param:0} to {param:1}"],
  "groups": [{"field": "Section", "header": "Section: {value}", "footer": "Subtotal {value}"}],
  "columns": [
    {"field": "RefNum", "heading": "Charge Slip", "width": 90},
    {"field": "Exam", "heading": "Exam", "width": 200},
    {"field": "Amount", "heading": "Amount", "width": 90, "align": "right", "format": "#,##0.00"}
  ],
  "totals": [{"column": "RefNum", "function": "count"}, {"column": "Amount", "function": "sum"}],
  "grandTotal": "GRAND TOTAL"
})";

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The procedures these tests' own definitions call stand for report procedures here.
        engine = std::make_unique<reporting::DefinitionEngine>(
            db, folder.path(), QStringList{QStringLiteral("Lab_Report_Daily"), QStringLiteral("Lab_ReaderFees")});
        // The scripted connection answers only here: its viewers read on the window's thread.
        engine->setReadsApart(false);
    }

    void define(const QString& fileName, const QByteArray& json) {
        QFile f(folder.filePath(fileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }

    // The logbook, pointed at the Laboratory database, with its three parameters and `rows`.
    std::shared_ptr<platform::Report> openLogbook(const QVector<QVector<QVariant>>& rows) {
        define(QStringLiteral("Logbook.json"), kLogbook);
        db->respond = [rows](const Command&) {
            return table({QStringLiteral("Section"), QStringLiteral("RefNum"), QStringLiteral("Exam"), QStringLiteral("Amount")}, rows);
        };
        auto report = engine->open(QStringLiteral("Logbook.rpt"));
        report->setDocumentText(QStringLiteral("St. Example General Hospital"));
        report->setDatabase(QStringLiteral("Laboratory"));
        report->setParameter(0, QStringLiteral("12/01/2026"));
        report->setParameter(1, QStringLiteral("12/31/2026"));
        report->setParameter(2, QStringLiteral("12 Main Street, Example City"));
        return report;
    }

    // Every band of a kind over all pages.
    static QVector<platform::RenderedRow> bands(platform::Report& report, Kind kind) {
        QVector<platform::RenderedRow> out;
        const int pages = report.pageCount();
        for (int p = 1; p <= pages; ++p)
            for (const auto& row : report.renderedPage(p).rows)
                if (row.kind == kind) out << row;
        return out;
    }

    // The body of every page, in reading order, without page headers and footers.
    static QVector<platform::RenderedRow> body(platform::Report& report) {
        QVector<platform::RenderedRow> out;
        const int pages = report.pageCount();
        for (int p = 1; p <= pages; ++p) {
            const auto rows = report.renderedPage(p).rows;
            for (int i = 0; i < rows.size(); ++i) {
                const Kind k = rows[i].kind;
                if (k == Kind::HeaderLine || k == Kind::PageFooter) continue;
                if (k == Kind::ColumnHeadings && (i == 0 || rows[i - 1].kind == Kind::HeaderLine)) continue;
                out << rows[i];
            }
        }
        return out;
    }

    QTemporaryDir folder;
    std::shared_ptr<FakeConnection> db = std::make_shared<FakeConnection>();
    std::unique_ptr<reporting::DefinitionEngine> engine;
};

// `n` rows in sections of `perSection`, charge slips numbered from 1, amounts 1.25 each.
inline QVector<QVector<QVariant>> manyRows(int n, int perSection) {
    QVector<QVector<QVariant>> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.push_back({QStringLiteral("S%1").arg(i / perSection, 3, 10, QLatin1Char('0')), QStringLiteral("C%1").arg(i + 1),
                        QStringLiteral("Exam %1").arg(i % 37), 1.25});
    return rows;
}

}  // namespace reporting_test
