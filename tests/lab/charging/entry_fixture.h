// Request entry with the program's own stand-ins: the demo hospital, the Qt exam grid, the
// stand-in code searches and admission search, and the report definitions of the source tree.
#pragma once

#include "backends/components/stand_in_components.h"
#include "backends/qtui/qt_entry_grid.h"
#include "backends/reporting/ReportEngine.h"
#include "lab/shared/frmReportViewer.h"
#include "lab/shared/reportout.h"
#include "tests/lab/charging/requests_fixture.h"

namespace requeststest {

class EntryTest : public RequestsTest {
protected:
    void SetUp() override {
        RequestsTest::SetUp();
        qtui::QtEntryGrid::install();
        auto& g = lab::G();
        auto components = std::make_shared<components::StandInComponents>(conn, QStringLiteral("LABSERVER"));
        g.components = components;
        g.gobjCodeSearch = std::shared_ptr<platform::CodeSearch>(components->createCodeSearch());
        g.gobjCodeSearch->setConnection(conn);
        g.gobjLabSearch = std::shared_ptr<platform::LabCodeSearch>(components->createLabCodeSearch());
        g.gobjLabSearch->setConnection(conn);
        g.gstrAddress = QStringLiteral("415 Rizal Avenue, Santa Lucia City");
        g.gstrCompany = QStringLiteral("SAN ISIDRO MEDICAL CENTER");
        g.reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
    }
    void setClock(int hour, int minute) { conn->setClock(QDateTime(support::fixedNow().date(), QTime(hour, minute))); }
    // The report a viewer shown as a modal dialog holds, and the values of its parameters in order.
    static std::shared_ptr<platform::Report> reportOf(QWidget* viewer) {
        return static_cast<lab::frmReportViewer&>(*viewer).crViewer1->report();
    }
    static QVariantList parametersOf(const platform::Report& report) {
        QVariantList params;
        for (int i = 0; i < report.parameterCount(); ++i) params << report.parameter(i);
        return params;
    }
};

}  // namespace requeststest
