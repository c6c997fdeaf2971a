// A report opened from its definition: runs the data commands on the program's connection, turns
// the rows into bands (header, groups, details, totals, sub-reports) and lays the bands out on pages
// one page at a time, so that the first page is ready long before the last.
#pragma once

#include "backends/reporting/ReportDefinition.h"
#include "platform/database.h"
#include "platform/reporting.h"

#include <QMap>
#include <QPageLayout>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace reporting {

struct Layout;
struct RunSection;
struct Band;

class DefinitionReport : public platform::Report {
public:
    DefinitionReport(std::shared_ptr<const Definition> definition, std::shared_ptr<platform::Connection> connection,
                     QString fileName, DefinitionReport* parent = nullptr);
    ~DefinitionReport() override;

    QString fileName() const override { return m_fileName; }
    QString title() const override { return m_def->title; }

    void setDocumentText(const QString& text) override;
    QString documentText() const override;
    void setDatabase(const QString& name) override;
    QString database() const override;

    int parameterCount() const override { return int(m_def->parameters.size()); }
    QStringList parameterNames() const override { return m_def->parameters; }
    void setParameter(int index, const QVariant& value) override;
    QVariant parameter(int index) const override;

    Report& openSubreport(const QString& name) override;
    QStringList subreportNames() const override;

    void setOption(const QString& name, bool on) override;
    bool option(const QString& name) const override;

    // Prints to the workstation's default printer (see printTo).
    void print() override;
    // Sends the report to the print queue `queue`; a queue that refuses it raises ReportError with
    // the print server's reason.
    void printTo(const QString& queue);
    void exportTo(const QString& path, platform::ExportFormat format) override;

    int pageCount() override;
    int pageCountSoFar() const override;
    bool layoutComplete() const override;
    bool hasPage(int page) override;
    int layoutMore(int pages) override;
    QSizeF pageSize() const override;
    void paintPage(QPainter& painter, int page) override;

    platform::RenderedPage renderedPage(int page) override;
    QString renderedText(int page) override;
    QVector<platform::GroupMark> groupTree() const override;

    const Definition& definition() const { return *m_def; }

private:
    friend struct RunSection;

    void invalidate();
    Layout& layout();  // runs the data commands on first use
    bool layoutNextPage();
    std::unique_ptr<RunSection> run() const;
    QString effectiveDatabase() const;
    QPageLayout pageLayout() const;
    void writeDocument(QPagedPaintDevice& device, QPainter& painter);
    void exportXlsx(const QString& path);
    void exportRtf(const QString& path);

    std::shared_ptr<const Definition> m_def;
    std::shared_ptr<platform::Connection> m_connection;
    QString m_fileName;
    DefinitionReport* m_parent;
    std::optional<QString> m_documentText;
    QString m_database;  // empty: the parent's, else the definition's, else "Laboratory"
    QVector<std::optional<QVariant>> m_parameters;
    QMap<QString, bool> m_options;
    std::vector<std::unique_ptr<DefinitionReport>> m_subreports;
    std::unique_ptr<Layout> m_layout;
    std::exception_ptr m_layoutFailure;  // why the last layout stopped part-way, until the report changes
};

}  // namespace reporting
