// A report engine for the tests that print: it opens the real engine's reports, keeps each one,
// and a report's print() keeps what it would print instead of reaching a printer. A test never
// sends a job to the workstation's print queue, which may be a real printer (or CI's PDF queue, where
// a file that no print test took as its own job's fails the run).
#pragma once

#include "platform/database.h"
#include "platform/reporting.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace support {

// A read that the stand-in stops at the command timeout, as a slow print-out's read is stopped: a
// count over seven copies of the exam list, on `reading`, which throws what the stop throws.
inline void readPastTheCommandTime(platform::Connection& reading) {
    QStringList tables;
    for (int i = 0; i < 7; ++i) tables << QStringLiteral("Build_File..tbCoLabExam t%1").arg(i);
    const std::unique_ptr<platform::Cursor> rows =
        reading.openReadOnlyCursor(QStringLiteral("SELECT count(*) AS n FROM ") + tables.join(u','), {});
    while (rows->next()) {
    }
}

class PrintKeepingReport : public platform::Report {
public:
    explicit PrintKeepingReport(std::shared_ptr<platform::Report> inner) : m(std::move(inner)) {}
    int prints = 0;
    // Page 1's text and the parameter-prompting option, as they stood at the last print.
    QString printedText;
    bool promptingAtPrint = true;

    void print() override {
        ++prints;
        promptingAtPrint = m->option(platform::ReportOptions::ParameterPrompting);
        printedText = m->renderedText(1);
    }
    QString fileName() const override { return m->fileName(); }
    QString title() const override { return m->title(); }
    void setDocumentText(const QString& t) override { m->setDocumentText(t); }
    QString documentText() const override { return m->documentText(); }
    void setDatabase(const QString& n) override { m->setDatabase(n); }
    QString database() const override { return m->database(); }
    int parameterCount() const override { return m->parameterCount(); }
    QStringList parameterNames() const override { return m->parameterNames(); }
    void setParameter(int i, const QVariant& v) override { m->setParameter(i, v); }
    QVariant parameter(int i) const override { return m->parameter(i); }
    Report& openSubreport(const QString& n) override { return m->openSubreport(n); }
    QStringList subreportNames() const override { return m->subreportNames(); }
    void setOption(const QString& n, bool on) override { m->setOption(n, on); }
    bool option(const QString& n) const override { return m->option(n); }
    void exportTo(const QString& p, platform::ExportFormat f) override { m->exportTo(p, f); }
    int pageCount() override { return m->pageCount(); }
    int pageCountSoFar() const override { return m->pageCountSoFar(); }
    bool layoutComplete() const override { return m->layoutComplete(); }
    bool hasPage(int p) override { return m->hasPage(p); }
    int layoutMore(int p) override { return m->layoutMore(p); }
    QSizeF pageSize() const override { return m->pageSize(); }
    void paintPage(QPainter& painter, int p) override { m->paintPage(painter, p); }
    platform::RenderedPage renderedPage(int p) override { return m->renderedPage(p); }
    QString renderedText(int p) override { return m->renderedText(p); }
    QVector<platform::GroupMark> groupTree() const override { return m->groupTree(); }
    bool preparePage(int p) override { return m->preparePage(p); }
    bool canReadApart() const override { return m->canReadApart(); }
    void beginReadingApart() override { m->beginReadingApart(); }
    std::shared_ptr<platform::Connection> endReadingApart() override { return m->endReadingApart(); }
    void stopReading() override { m->stopReading(); }
    bool letReadingGo() override { return m->letReadingGo(); }

private:
    std::shared_ptr<platform::Report> m;
};

// Every report opened, in order; `last` is the latest.
class PrintKeepingEngine : public platform::ReportEngine {
public:
    explicit PrintKeepingEngine(std::shared_ptr<platform::ReportEngine> inner) : m(std::move(inner)) {}
    std::vector<std::shared_ptr<PrintKeepingReport>> opened;
    std::shared_ptr<PrintKeepingReport> last;

    bool exists(const QString& f) const override { return m->exists(f); }
    std::shared_ptr<platform::Report> open(const QString& f) override {
        last = std::make_shared<PrintKeepingReport>(m->open(f));
        opened.push_back(last);
        return last;
    }
    platform::ReportViewer* createViewer(QWidget* parent) override { return m->createViewer(parent); }

private:
    std::shared_ptr<platform::ReportEngine> m;
};

// A workstation without a printer: a report's print reaches none (the viewer then shows it instead).
class NoPrinterReport : public PrintKeepingReport {
public:
    using PrintKeepingReport::PrintKeepingReport;
    void print() override { throw platform::NoPrinter(QStringLiteral("No default printer is set up on this workstation.")); }
};

// An engine whose every report opened is the inner engine's, wrapped in `Wrapped` (a report of a
// test's own that fails, waits or keeps what it printed, made from the inner report).
template <class Wrapped>
class ReportsOpenedAs : public platform::ReportEngine {
public:
    explicit ReportsOpenedAs(std::shared_ptr<platform::ReportEngine> inner) : m(std::move(inner)) {}
    bool exists(const QString& f) const override { return m->exists(f); }
    std::shared_ptr<platform::Report> open(const QString& f) override { return std::make_shared<Wrapped>(m->open(f)); }
    platform::ReportViewer* createViewer(QWidget* parent) override { return m->createViewer(parent); }

private:
    std::shared_ptr<platform::ReportEngine> m;
};

using NoPrinterEngine = ReportsOpenedAs<NoPrinterReport>;

}  // namespace support
