// The communication windows over the demo hospital with the program's own stand-ins, opened as the
// pending list opens it: the visit's properties set through the shell's window registry, then the
// window's load.
#pragma once

#include "lab/communications/CommunicationPostings.h"
#include "lab/communications/frmCommunication.h"
#include "lab/shell/modShell.h"
#include "tests/lab/charging/entry_fixture.h"
#include "tests/support/print_keeping.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace commtest {

class CommWindowTest : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        engine = std::make_shared<support::PrintKeepingEngine>(lab::G().reportEngine);
        lab::G().reportEngine = engine;
        shell::clearWindowRegistry();
        shell::registerWindow<lab::frmCommunication>();
    }
    void TearDown() override {
        shell::clearWindowRegistry();
        EntryTest::TearDown();
    }

    lab::frmCommunication& w() { return lab::frmCommunication::instance(); }

    // The pending list's hand-over, then the window's load.
    void open(const QString& idNum, const QString& department, const QString& patientType = QStringLiteral("I"),
              const QString& doctor = QStringLiteral("8201")) {
        QWidget* window = shell::windowInstance(QStringLiteral("frmCommunication"));
        ASSERT_NE(window, nullptr);
        shell::setWindowProperty(window, "IdNum", idNum);
        shell::setWindowProperty(window, "DoctorID", doctor);
        shell::setWindowProperty(window, "PatientType", patientType);
        shell::setWindowProperty(window, "RequestingNurse", QStringLiteral("JOCELYN ROBLES, RN"));
        shell::setWindowProperty(window, "RequestDepartmentID", department);
        w().Form_Load();
    }
    QString cell(int row, int col) { return w().currentTable().Get_CellText(row, col); }
    QStringList column(platform::EntryGrid& g, int col) {
        QStringList out;
        for (int r = 1; r < g.Rows(); ++r) out << g.Get_CellText(r, col);
        return out;
    }
    // State of a nurse's row: status / reference number / printed flag.
    QString nurse(const QString& requestNum, const QString& item) {
        platform::Recordset rs = conn->queryNative(
            "SELECT coalesce(RecordStatus, '-') || '/' || coalesce(ReferenceNum, '') || '/' || coalesce(Printed, '-') "
            "FROM Station.tbNurseCommunicationFile WHERE RequestNum = ?1 AND ItemID = ?2 AND RevenueID = 'LB'",
            {requestNum, item});
        return rs.eof() ? QString() : rs.value(0).toString();
    }
    QStringList reportsOpened() const {
        QStringList out;
        for (const auto& r : engine->opened) out << r->fileName().section(u'/', -1).section(u'\\', -1);
        return out;
    }
    static QVariantList parametersOf(const platform::Report& report) {
        QVariantList params;
        for (int i = 0; i < report.parameterCount(); ++i) params << report.parameter(i);
        return params;
    }

    std::shared_ptr<support::PrintKeepingEngine> engine;
};

// The pending list and the blood-bank window over the demo hospital: the server clock at the moment
// the demo requests were written around, the command log on, and the window registry cleared.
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
