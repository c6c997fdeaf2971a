// A report definition is a file of the program folder, which a workstation user can copy and point
// the program at: a definition that names a procedure which writes is refused where a user meets it,
// F3 and "Print Patient's Info", and nothing it names runs.
#include "app/windows.h"
#include "backends/reporting/ReportEngine.h"
#include "lab/patients/frmPatientInfo.h"
#include "lab/shared/globals.h"
#include "lab/shared/reportout.h"
#include "lab/shell/frmLABMain.h"
#include "lab/shell/modShell.h"
#include "tests/lab/shared/db_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

// The window system's delivery of a key to a window: the shortcut check first, then the key.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace {

void pressKey(QWidget* widget, int key) {
    QApplication::setActiveWindow(widget->window());
    QWindow* window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::processEvents();
}

class ForgedReports : public sharedtest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(programFolder.isValid());
        // A copy of the program folder's report definitions, as a user can make one.
        const QDir shipped(QStringLiteral(LAB_SOURCE_DIR "/reports"));
        QDir(programFolder.path()).mkpath(QStringLiteral("reports"));
        reports = QDir(programFolder.path()).filePath(QStringLiteral("reports"));
        for (const QString& name : shipped.entryList({QStringLiteral("*.json")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), QDir(reports).filePath(name)));
        platform.environment().setProgramFolder(programFolder.path());
        auto& g = lab::G();
        g.gstrCompany = QStringLiteral("ST. EXAMPLE GENERAL HOSPITAL");
        // As the program wires its engine at start: over the program folder's reports.
        g.reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
        app::registerLaboratoryWindows();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        shell::clearWindowRegistry();
        shell::clearActionRegistry();
        DbTest::TearDown();
    }

    // The patient's information slip made to call `procedure` with `args`.
    void forgeSlip(const QString& procedure, const QJsonArray& args) {
        QFile f(QDir(reports).filePath(QStringLiteral("PatientInfoSlip.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(QJsonObject{{"title", "Patient's Information"},
                                          {"parameters", QJsonArray{"Line1", "Line2", "Line3", "Line4"}},
                                          {"data", QJsonObject{{"procedure", procedure}, {"args", args}}},
                                          {"columns", QJsonArray{QJsonObject{{"field", "A"}}}}})
                    .toJson());
    }

    QTemporaryDir programFolder;
    QString reports;
};

TEST_F(ForgedReports, AProcedureThatWritesIsRefusedOnTheWayFromF3ToThePrintedSlip) {
    struct Case {
        const char* procedure;
        QJsonArray args;
        const char* written;  // counts what the procedure would write
    };
    const Case cases[] = {
        // A receptionist's grant of the financial reports' right to himself.
        {"Laboratory..Lab_LabUserSave", QJsonArray{QJsonObject{{"value", "MT01"}}, QJsonObject{{"value", 12}},
                                                   QJsonObject{{"value", true}}, QJsonObject{{"value", ""}},
                                                   QJsonObject{{"value", ""}}},
         "SELECT count(*) FROM Laboratory.tbLabPasswordMain WHERE EmployeeID = 'MT01' AND RightCode = 12"},
        // A forged line of the user-action log.
        {"BUILD_FILE..spBuild_LogUserUpdate", QJsonArray{QJsonObject{{"value", "ADMIN"}}, QJsonObject{{"value", "LB"}},
                                                         QJsonObject{{"value", "LOGGED OFF LAB MODULE"}}},
         "SELECT count(*) FROM Build_File.tbBuild_LogUserUpdate WHERE UserId = 'ADMIN'"},
    };
    // The slip is previewed as the user sees it: its first page is laid out.
    QStringList previewed;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"),
                               [&](QWidget*) { previewed << lab::G().gobjReport->renderedText(1); });
    // F3 shows the patient's information window; there the user presses "&Print Patient's Info".
    int printed = 0;
    platform.dialogs().onModal(QStringLiteral("lab::frmPatientInfo"), [&](QWidget* info) {
        static_cast<lab::frmPatientInfo*>(info)->cmdPrint->click();
        ++printed;
        // The window closes, so that F3 reaches the main window again: it is modal while it is up.
        platform.dialogs().answer(platform::MsgResult::Yes);  // "Are you sure you want to exit …?"
    });
    lab::frmLABMain& main = lab::frmLABMain::instance();
    main.show();
    QApplication::setActiveWindow(&main);
    QApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        forgeSlip(QString::fromLatin1(c.procedure), c.args);
        conn->clearCommandLog();
        platform.dialogs().clearMessages();
        const int before = printed;

        pressKey(&main, Qt::Key_F3);
        ASSERT_EQ(printed, before + 1);

        const QString procedure = QString::fromLatin1(c.procedure);
        // (The window's own question when it closes follows.)
        EXPECT_TRUE(platform.dialogs().prompts().contains(
            QStringLiteral("The report PatientInfoSlip.rpt calls the procedure %1, which is not a report procedure. A "
                           "report may only call the procedures that read data for the laboratory's reports; ask the "
                           "program's supplier for a correct report definition.")
                .arg(procedure)))
            << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(count(QString::fromLatin1(c.written)), 0);
        EXPECT_TRUE(previewed.isEmpty());
        EXPECT_EQ(lab::G().gobjReport, nullptr);
        QApplication::setActiveWindow(&main);
    }
}

}  // namespace
