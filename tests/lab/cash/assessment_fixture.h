// The cash assessment window over the demo hospital, with the program's own stand-ins (Qt exam
// grid, code and admission searches, report definitions of the source tree) and a report engine
// whose reports count their prints instead of reaching a printer.
#pragma once

#include "lab/cash/frmAssessmentEntry.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace cashtest {

// A report of the real engine whose print() is only counted.
class CountingReport : public platform::Report {
public:
    explicit CountingReport(std::shared_ptr<platform::Report> inner) : m(std::move(inner)) {}
    int prints = 0;
    void print() override { ++prints; }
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

private:
    std::shared_ptr<platform::Report> m;
};

// Every report opened, in order.
class CountingEngine : public platform::ReportEngine {
public:
    explicit CountingEngine(std::shared_ptr<platform::ReportEngine> inner) : m(std::move(inner)) {}
    std::vector<std::shared_ptr<CountingReport>> opened;
    bool exists(const QString& f) const override { return m->exists(f); }
    std::shared_ptr<platform::Report> open(const QString& f) override {
        opened.push_back(std::make_shared<CountingReport>(m->open(f)));
        return opened.back();
    }
    platform::ReportViewer* createViewer(QWidget* parent) override { return m->createViewer(parent); }

private:
    std::shared_ptr<platform::ReportEngine> m;
};

class AssessmentTest : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        engine = std::make_shared<CountingEngine>(lab::G().reportEngine);
        lab::G().reportEngine = engine;
        lab::G().gstrTitle = QStringLiteral("SAN ISIDRO MEDICAL CENTER, INC.");
        lab::G().gstrTinNo = QStringLiteral("000-123-456-000");
        lab::G().gstrAllowWalkInEntry = QStringLiteral("True");
        lab::G().gblnAllowWalkIn = true;
    }

    lab::frmAssessmentEntry& w() { return lab::frmAssessmentEntry::instance(); }

    static void key(QWidget* target, int k, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    // The patient look-up of the chosen type with the typed text.
    void patient(int type, const QString& text) {
        w().optPatientType[type]->click();
        w().txtLName->setText(text);
        key(w().txtLName, Qt::Key_Return, "\r");
    }
    void doctor(const QString& code, const QString& name = {}) {
        w().txtDoctorID->setText(code);
        key(w().txtDoctorID, Qt::Key_Return, "\r");
        if (code != "0") return;
        w().txtDoctorName->setText(name);
        key(w().txtDoctorName, Qt::Key_Return, "\r");
    }
    // A code typed into the entry row and Enter.
    void addCode(const QString& code) {
        platform::EntryGrid& g = *w().grdInput;
        g.setRow(g.Rows() - 1);
        g.setCol(1);
        g.setCellText(g.Rows() - 1, 1, code);
        int k = 13;
        w().grdInput_KeyPress(k);
    }
    // Enter in a cell of a row after typing its text.
    void enterCell(int row, int col, const QString& text) {
        platform::EntryGrid& g = *w().grdInput;
        g.setRow(row);
        g.setCol(col);
        g.setCellText(row, col, text);
        int k = 13;
        w().grdInput_KeyPress(k);
    }
    QString cell(int row, int col) { return w().grdInput->Get_CellText(row, col); }
    // The window shown modally, driven by `drive` while it is open.
    void run(std::function<void()> drive) {
        platform.dialogs().onModal(QStringLiteral("lab::frmAssessmentEntry"), [drive](QWidget*) { drive(); });
        platform::showModal(&w());
    }
    int counter() { return conn->queryNative("SELECT AssessmentNum FROM Billing.tbAssessmentNum").value(0).toInt(); }
    // The window opened (its load step) without showing it: for the saves and pricing steps.
    void open() { w().Form_Load(); }

    std::shared_ptr<CountingEngine> engine;
};

}  // namespace cashtest
