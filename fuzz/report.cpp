// The report definition loader and the first page's layout: any file is a report or the documented
// "report definition" error; a report lays out its first page over a few rows of every field it
// names, whatever their values.
#include "backends/reporting/DefinitionReport.h"
#include "backends/reporting/ReportDefinition.h"
#include "fuzz_support.h"
#include "platform/database.h"
#include "platform/reporting.h"

#include <QApplication>
#include <QDate>

namespace {

// Answers every command with the same rows: each field the definition names, as text, number,
// date and null in turn.
class RowsConnection : public platform::Connection {
public:
    explicit RowsConnection(const reporting::Definition& def) {
        QStringList fields;
        for (const auto& c : def.columns) fields << c.field;
        for (const auto& g : def.groups) fields << g.field;
        fields.removeDuplicates();
        QVector<QVector<QVariant>> rows;
        const QVariant values[] = {QVariant(QStringLiteral("CHEM")), QVariant(1234.5), QVariant(QDate(2026, 12, 7)),
                                   QVariant()};
        for (int r = 0; r < 6; ++r) {
            QVector<QVariant> row;
            for (int f = 0; f < fields.size(); ++f) row << values[(r + f) % 4];
            rows << row;
        }
        m_rows = platform::Recordset(fields, rows);
    }
    platform::Recordset query(const QString&, const QVariantList&) override { return m_rows; }
    platform::Recordset call(const QString&, const QVariantList&) override { return m_rows; }
    int execute(const QString&, const QVariantList&) override { return 0; }
    void beginTrans() override {}
    void commitTrans() override {}
    void rollbackTrans() override {}
    bool inTransaction() const override { return false; }
    bool isOpen() const override { return true; }
    void close() override {}
    std::unique_ptr<platform::Connection> openAnother() const override { return nullptr; }
    QString defaultDatabase() const override { return QStringLiteral("LABORATORY"); }
    int commandTimeout() const override { return 120; }
    void setCommandTimeout(int) override {}
    QString describe() const override { return QStringLiteral("fuzz rows"); }

private:
    platform::Recordset m_rows;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    std::shared_ptr<const reporting::Definition> def;
    try {
        def = reporting::parseDefinition(json, QStringLiteral("Fuzzed"), QStringLiteral("Fuzzed.json"));
    } catch (const platform::ReportError&) {
        return 0;  // the documented refusal of a malformed definition
    }
    try {
        reporting::DefinitionReport report(def, std::make_shared<RowsConnection>(*def), QStringLiteral("Fuzzed.rpt"));
        for (int i = 0; i < report.parameterCount(); ++i) report.setParameter(i, QStringLiteral("P%1").arg(i));
        if (report.hasPage(1)) (void)report.renderedText(1);
    } catch (const platform::ReportError&) {
        // A layout the definition makes impossible is reported, never drawn wrongly.
    } catch (const platform::DatabaseError&) {
    } catch (const std::overflow_error&) {
        // A total beyond the range of amounts.
    }
    return 0;
}
