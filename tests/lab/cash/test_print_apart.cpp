// The cash window's Save/Print while its charge slip is read apart: the window waits for the read
// (its close is refused, not carried out in the middle of the save) and takes no key meanwhile, saying
// so; the slip's viewer then opens over the window that saved it.
#include "tests/lab/cash/assessment_fixture.h"

#include "platform/reporting.h"

#include <QEventLoop>
#include <QLabel>
#include <QWindow>

// The window system's delivery of a key to a window: to the control that has the keyboard.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

namespace cashtest {
namespace {

// A report whose work apart waits in an event loop, as a read on a busy server does, until the test
// lets it go on (`goOn`) or its Cancel stops it; `meanwhile` runs at the first turn of that loop.
class WaitingReport : public support::PrintKeepingReport {
public:
    using PrintKeepingReport::PrintKeepingReport;
    std::function<void()> meanwhile;
    void runApart(const std::function<void()>& work) override {
        QEventLoop loop;
        m_loop = &loop;
        m_stopped = false;
        if (meanwhile) QMetaObject::invokeMethod(&loop, meanwhile, Qt::QueuedConnection);
        loop.exec();
        m_loop = nullptr;
        if (m_stopped) throw platform::ReportCancelled(QStringLiteral("The read was cancelled."));
        work();
    }
    void stopApart() override {
        m_stopped = true;
        goOn();
    }
    void goOn() {
        if (m_loop) m_loop->quit();
    }

private:
    QEventLoop* m_loop = nullptr;
    bool m_stopped = false;
};

class WaitingEngine : public platform::ReportEngine {
public:
    explicit WaitingEngine(std::shared_ptr<platform::ReportEngine> inner) : m(std::move(inner)) {}
    std::function<void(WaitingReport&)> meanwhile;
    bool exists(const QString& f) const override { return m->exists(f); }
    std::shared_ptr<platform::Report> open(const QString& f) override {
        auto report = std::make_shared<WaitingReport>(m->open(f));
        WaitingReport* raw = report.get();
        if (meanwhile) report->meanwhile = [this, raw] { meanwhile(*raw); };
        return report;
    }
    platform::ReportViewer* createViewer(QWidget* parent) override { return m->createViewer(parent); }

private:
    std::shared_ptr<platform::ReportEngine> m;
};

class CashPrintApart : public AssessmentTest {};

TEST_F(CashPrintApart, SavePrintWaitsForItsSlipsReadTheCloseAndKeysMeanwhileAreRefusedAndSaid) {
    auto waiting = std::make_shared<WaitingEngine>(engine);
    lab::G().reportEngine = waiting;
    open();
    w().show();
    w().txtLName->setText(QStringLiteral("MORALES, JUAN PEREZ"));
    w().txtHospNum->setText(QStringLiteral(" W1001 "));
    w().txtIdNumber->setText(QStringLiteral(" TW1001C "));
    w().txtDoctorID->setText(QStringLiteral(" 8206 "));
    w().txtDoctorName->setText(QStringLiteral("GUEVARA,LOURDES"));
    w().txtRemarks->setText(QStringLiteral("pre-employment"));
    platform::EntryGrid& g = *w().grdInput;
    const QStringList rows[] = {{"1001", "COMPLETE BLOOD COUNT (CBC)", "ROUTINE", "01", "1", "350.00", "HEMA"},
                                {"3001", "URINALYSIS", "ROUTINE", "04", "1", "87.50", "CMIC"}};
    int n = 0;
    for (const QStringList& r : rows) {
        ++n;
        for (int i = 0; i < 4; ++i) g.setCellText(n, i + 1, r[i]);
        g.setCellText(n, 6, r[4]);
        g.setCellText(n, 9, r[5]);
        g.setCellText(n, 13, r[6]);
    }

    bool reading = false, openAfterClose = false;
    QString said, remarksBefore, remarksAfter;
    waiting->meanwhile = [&](WaitingReport& report) {
        reading = modGlobal::WorkRunningApart();
        // The user closes the window and types in the remarks while the slip is read.
        w().close();
        openAfterClose = w().isVisible();
        w().txtRemarks->setFocus();
        remarksBefore = w().txtRemarks->text();
        qt_handleKeyEvent(w().windowHandle(), QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), false, 1);
        qt_handleKeyEvent(w().windowHandle(), QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), false, 1);
        remarksAfter = w().txtRemarks->text();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("ReportWork") && top->isVisible())
                said = top->findChild<QLabel*>(QStringLiteral("lblWork"))->text();
        report.goOn();
    };
    bool windowOpenUnderViewer = false;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) { windowOpenUnderViewer = w().isVisible(); });
    w().cmdSave_Click(3);

    EXPECT_TRUE(w().assessmentSaved());
    EXPECT_TRUE(reading);
    EXPECT_TRUE(openAfterClose);
    EXPECT_EQ(said, QStringLiteral("Reading the report...\nWait until it ends, or cancel it."));
    EXPECT_EQ(remarksAfter, remarksBefore);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 1);
    EXPECT_TRUE(windowOpenUnderViewer);
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(modGlobal::WorkRunningApart());
}

}  // namespace
}  // namespace cashtest
