/*
 * Maps a laboratory report file name to a JSON definition in the reports folder and opens it as a
 * report. The exists and open calls both go through definitionPath, which strips the folder and
 * extension and looks the name up in the folder's own listing. The open call reads and parses that
 * file, refuses any procedure off the engine's list across the whole sub-report tree, then builds
 * a DefinitionReport that shares the engine's connection and list.
 */
#include "backends/reporting/ReportEngine.h"

#include "backends/reporting/DefinitionReport.h"
#include "backends/reporting/ReportViewerWidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace reporting {

namespace {

// "C:\Lab\Reports\LabRequestForm.RPT" -> "LabRequestForm.RPT"
QString withoutFolder(const QString& fileName) {
    // Whichever separator comes last wins, so both slash kinds work; with none, -1 + 1 keeps the
    // whole name.
    return fileName.mid(std::max(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/'))) + 1);
}

// "C:\Lab\Reports\LabRequestForm.RPT" -> "LabRequestForm"
QString reportBaseName(const QString& fileName) {
    const QString name = withoutFolder(fileName.trimmed());
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The check is dot > 0, so ".rpt" stays whole, and "a.b.rpt" becomes "a.b", cutting only the
    // last extension.
    return dot > 0 ? name.left(dot) : name;
}

}  // namespace

DefinitionEngine::DefinitionEngine(std::shared_ptr<platform::Connection> connection, QString reportsFolder,
                                   QStringList procedures)
    : m_connection(std::move(connection)), m_folder(std::move(reportsFolder)), m_procedures(std::move(procedures)) {}

QString DefinitionEngine::definitionPath(const QString& fileName) const {
    const QString base = reportBaseName(fileName);
    // A blank name, or one ending in a separator, matches nothing.
    if (base.isEmpty()) return {};
    // Compared against the folder's own listing, so a name never becomes a path of its own.
    const QDir dir(m_folder);
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files))
        if (info.completeBaseName().compare(base, Qt::CaseInsensitive) == 0) return info.absoluteFilePath();
    return {};
}

bool DefinitionEngine::exists(const QString& fileName) const { return !definitionPath(fileName).isEmpty(); }

std::shared_ptr<platform::Report> DefinitionEngine::open(const QString& fileName) {
    const QString path = definitionPath(fileName);
    const QString shownName = withoutFolder(fileName);
    if (path.isEmpty())
        throw platform::ReportError(QStringLiteral("The report %1 is not defined: there is no %2.json in %3.")
                                        .arg(shownName, reportBaseName(fileName), QDir::toNativeSeparators(m_folder)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::ReportError(QStringLiteral("The report definition %1 cannot be read: %2").arg(path, file.errorString()));
    auto def = parseDefinition(file.readAll(), QFileInfo(path).completeBaseName(), QFileInfo(path).fileName());
    // A procedure off the list is refused before anything runs, the sub-reports' too.
    QVector<std::shared_ptr<const Definition>> pending{def};
    // The vector is worked as a stack, so every nested sub-report is checked, depth first, before
    // the report is built.
    while (!pending.isEmpty()) {
        const auto d = pending.takeLast();
        pending += d->subreports;
        if (d->data.isProcedure && !isReportProcedure(d->data.text, m_procedures))
            throw platform::ReportError(notReportProcedureMessage(shownName, d->data.text));
    }
    auto report = std::make_shared<DefinitionReport>(def, m_connection, shownName, nullptr, m_procedures);
    report->setReadsApart(m_readsApart);
    return report;
}

platform::ReportViewer* DefinitionEngine::createViewer(QWidget* parent) { return new ReportViewerWidget(parent); }

}  // namespace reporting
