// The report engine over the definition files of reports/: one <name>.json per report, matched to
// the laboratory's file name ("LabRequestForm.rpt", any case, with or without a folder).
#pragma once

#include "backends/reporting/ReportDefinition.h"
#include "platform/database.h"
#include "platform/reporting.h"

#include <memory>

namespace reporting {

class DefinitionEngine : public platform::ReportEngine {
public:
    // The data commands run on `connection`, the program's own; the engine holds no log-on.
    // A definition may call only the procedures of `procedures` (the report procedures: see
    // reportProcedures()); any other is refused when the report opens.
    DefinitionEngine(std::shared_ptr<platform::Connection> connection, QString reportsFolder,
                     QStringList procedures = reportProcedures());

    bool exists(const QString& fileName) const override;
    std::shared_ptr<platform::Report> open(const QString& fileName) override;
    platform::ReportViewer* createViewer(QWidget* parent) override;

    const QString& reportsFolder() const { return m_folder; }
    // Whether the viewer reads the reports it opens on a thread and a connection of its own (on by
    // default). Off, for a connection that cannot be opened again apart, every page is read on the
    // window's thread.
    void setReadsApart(bool on) { m_readsApart = on; }
    // The definition file for a laboratory file name, or empty text when there is none.
    QString definitionPath(const QString& fileName) const;

private:
    std::shared_ptr<platform::Connection> m_connection;
    QString m_folder;
    QStringList m_procedures;
    bool m_readsApart = true;
};

}  // namespace reporting
