// Where the report viewer's exports are written: a partial file of the program's own beside the
// target, removed at the next export into its folder when its export was stopped; every name the
// file system takes; a full disk said; a link's file replaced; the audit line and the file together.
#include "backends/reporting/ExportFile.h"
#include "lab/shared/exportplace.h"
#include "lab/shared/frmReportViewer.h"
#include "reportout_fixture.h"
#include "tests/support/outside_process.h"

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace reportout_test {
namespace {

// Every file of the folder, hidden ones too.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

const auto kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const auto kAnyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                         QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
                         QFileDevice::ExeOther;

// Counts the files the exporters begin to write; with `fault` also fails or stops them as it says.
class ExportWatch {
public:
    explicit ExportWatch(std::function<int(qint64)> fault = {}) {
        reporting::ExportFile::setFault([this, fault = std::move(fault)](qint64 bytes) {
            if (bytes == 0) ++begun;
            return fault ? fault(bytes) : 0;
        });
    }
    ~ExportWatch() { reporting::ExportFile::setFault({}); }
    std::atomic<int> begun{0};
};

// The user's settings in a file, as the program keeps them: what one run of the program wrote is
// what the next one reads.
class SettingsFile : public platform::Registry {
public:
    explicit SettingsFile(const QString& file) : m_file(file) {}
    QString getSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue) const override {
        return QSettings(m_file, QSettings::IniFormat).value(keyOf(application, section, key), defaultValue).toString();
    }
    void saveSetting(const QString& application, const QString& section, const QString& key, const QString& value) override {
        QSettings settings(m_file, QSettings::IniFormat);
        settings.setValue(keyOf(application, section, key), value);
        settings.sync();
    }
    void deleteSetting(const QString& application, const QString& section, const QString& key) override {
        QSettings settings(m_file, QSettings::IniFormat);
        settings.remove(keyOf(application, section, key));
        settings.sync();
    }

private:
    static QString keyOf(const QString& application, const QString& section, const QString& key) {
        return application.toUpper() + QLatin1Char('/') + section.toUpper() + QLatin1Char('/') + key.toUpper();
    }
    QString m_file;
};

class ExportPlaceTest : public ReportOutTest {
protected:
    // The databases in files of `folder` rather than in memory, so that another run of the program
    // (another process) works on the same ones; and the user's settings in `settings`.
    void useDataFolder(const QString& folder, const QString& settings) {
        localdb::Options options;
        options.dataFolder = folder;
        options.logCommands = true;
        conn = localdb::LocalConnection::open(options);
        conn->setClock(support::fixedNow());
        user->connection = conn;
        lab::G().gcnnMain = conn;
        lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
        settingsFile = std::make_unique<SettingsFile>(settings);
        earlierRegistry = platform::setRegistry(settingsFile.get());
    }
    void TearDown() override {
        if (settingsFile) platform::setRegistry(earlierRegistry);
        ReportOutTest::TearDown();
    }
    std::unique_ptr<SettingsFile> settingsFile;
    platform::Registry* earlierRegistry = nullptr;

    // Exports the four-field report through its viewer, as the user does: the options panel, the
    // picture button of the format, the file dialog's answer `path`. Returns what the panel then says
    // was written ("" when nothing). `beforeClick` and `afterClick` run with the viewer shown.
    QString exportThroughViewer(const QString& path, platform::ExportFormat format = platform::ExportFormat::Pdf,
                                const std::function<void()>& beforeClick = {}, const std::function<void()>& afterClick = {}) {
        EXPECT_TRUE(modGlobal::OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"),
                                                 {QStringLiteral("A")}));
        dialogs().answerSaveFile(path);
        QString said;
        dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
            auto& viewer = static_cast<lab::frmReportViewer&>(*w);
            viewer.cmdMore->click();
            QToolButton* button = format == platform::ExportFormat::Pdf    ? viewer.imgPDF
                                  : format == platform::ExportFormat::Xlsx ? viewer.imgExcel
                                                                           : viewer.imgRTF;
            if (beforeClick) beforeClick();
            button->click();
            if (afterClick) afterClick();
            if (viewer.lblExported->isVisibleTo(&viewer)) {
                said = viewer.lblExported->text();
                shownTip = viewer.lblExported->toolTip();
                shownRoom = viewer.lblExported->contentsRect().width();
                shownFont = viewer.lblExported->font();
                // Every line the label shows fits its width: nothing of the name is cut off unseen.
                shownWhole = true;
                for (const QString& line : said.split(QLatin1Char('\n')))
                    shownWhole = shownWhole && viewer.lblExported->fontMetrics().horizontalAdvance(line) <=
                                                   viewer.lblExported->contentsRect().width();
            }
        });
        modGlobal::ShowCrystalReport(false, QStringLiteral("Four Fields"), false);
        return said;
    }

    // The "Written to" label's tip, and whether each of its lines showed whole, at the last export.
    QString shownTip;
    bool shownWhole = false;
    int shownRoom = 0;
    QFont shownFont;

    // The remarks of the audit lines stored (not those only tried).
    QStringList storedExportLines() const {
        QStringList out;
        platform::Recordset rs = conn->queryNative(QStringLiteral("SELECT Remarks FROM Build_File.tbBuild_LogUserUpdate"));
        for (; !rs.eof(); rs.moveNext())
            if (rs.text(QStringLiteral("Remarks")).startsWith(QStringLiteral("EXPORTED"))) out << rs.text(QStringLiteral("Remarks"));
        return out;
    }

    // The one message the user read; it shows the path once, and is short enough to stay within
    // the screen.
    QString theMessageShowingOnce(const QString& path) {
        EXPECT_EQ(dialogs().messages().size(), 1u) << dialogs().prompts().join('|').toStdString();
        if (dialogs().messages().empty()) return {};
        const QString said = dialogs().lastMessage().prompt;
        const QString shown = lab::exportplace::shownPath(path);
        EXPECT_EQ(said.count(shown), 1) << said.toStdString();
        EXPECT_LE(said.size(), 400) << said.toStdString();
        return said;
    }

    QTemporaryDir out;
};

// An export stopped part-way (the program killed) leaves one file beside its target, of the
// program's own form, the user's alone; an export into the same folder while the stopped one still
// runs leaves it be, and the next export after it was stopped removes it. Files of another form stay.
TEST_F(ExportPlaceTest, AStoppedExportLeavesOneFileOfItsOwnThatTheNextExportRemoves) {
    for (const auto format : {platform::ExportFormat::Pdf, platform::ExportFormat::Xlsx}) {
        SCOPED_TRACE(int(format));
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("report") + platform::exportExtension(format));
        QProcessEnvironment values;
        values.insert(QStringLiteral("LAB_EXPORT_TARGET"), target);
        values.insert(QStringLiteral("LAB_EXPORT_FORMAT"), QString::number(int(format)));
        auto other = support::startOutsideProcess(QStringLiteral("ExportPlaceTest.DISABLED_AnExportThatRunsUntilStopped"), values);
        // It says when its export writes, and waits there.
        for (QByteArray line; line != "writing";) {
            while (!other->canReadLine()) ASSERT_TRUE(other->waitForReadyRead(-1)) << "the other program ended before it wrote";
            line = other->readLine().trimmed();
        }
        const QStringList during = filesIn(folder.path());
        ASSERT_EQ(during.size(), 1) << during.join(' ').toStdString();
        const QString partial = during.first();
        EXPECT_TRUE(lab::exportplace::isPartialName(partial)) << partial.toStdString();
        EXPECT_EQ(partial.size(), QStringLiteral(".laboratory-export-0123456789abcdef.partial").size());

        // A running export is not this program's to remove.
        EXPECT_FALSE(exportThroughViewer(folder.filePath(QStringLiteral("first.pdf"))).isEmpty());
        EXPECT_EQ(filesIn(folder.path()), (QStringList{partial, QStringLiteral("first.pdf")}));

        ::kill(pid_t(other->processId()), SIGKILL);
        other->waitForFinished(-1);
        EXPECT_EQ(filesIn(folder.path()), (QStringList{partial, QStringLiteral("first.pdf")}));
        EXPECT_EQ(QFile::permissions(folder.filePath(partial)) & kAnyone, kPrivate);
        EXPECT_FALSE(QFileInfo::exists(target));

        // Names near the program's own that are not of its form are the user's.
        const QStringList theUsers = {QStringLiteral(".laboratory-export-0123456789abcdef.partial.bak"),
                                      QStringLiteral(".laboratory-export-0123456789ABCDEF.partial"),
                                      QStringLiteral(".laboratory-export-0123.partial"),
                                      QStringLiteral("laboratory-export-0123456789abcdef.partial"),
                                      QStringLiteral(".report.pdf-AbC123")};
        for (const QString& name : theUsers) writeFile(folder.filePath(name), "the user's");

        EXPECT_FALSE(exportThroughViewer(folder.filePath(QStringLiteral("second.pdf"))).isEmpty());
        QStringList left = theUsers;
        left << QStringLiteral("first.pdf") << QStringLiteral("second.pdf");
        left.sort();
        EXPECT_EQ(filesIn(folder.path()), left);
        EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join('|').toStdString();
    }
}

// The other program of the test above: it exports the four-field report, says when its export
// begins to write, and waits there until it is stopped.
TEST_F(ExportPlaceTest, DISABLED_AnExportThatRunsUntilStopped) {
    const QString target = support::outsideValue("LAB_EXPORT_TARGET");
    ASSERT_FALSE(target.isEmpty());
    const auto format = platform::ExportFormat(support::outsideValue("LAB_EXPORT_FORMAT").toInt());
    reporting::ExportFile::setFault([](qint64) {
        std::printf("writing\n");
        std::fflush(stdout);
        for (;;) ::pause();
        return 0;
    });
    exportThroughViewer(target, format);
}

// Every name the folder's file system takes is written, up to its last byte (the partial file's name
// costs the user's nothing), letters of two bytes too; a longer name is refused before the report is
// read or anything written, in a message that shows the path once, shortened in its middle.
TEST_F(ExportPlaceTest, EveryNameTheFileSystemTakesIsWrittenAndALongerOneIsRefusedBeforeTheWork) {
    const long most = ::pathconf(QFile::encodeName(out.path()).constData(), _PC_NAME_MAX);
    ASSERT_GT(most, 20);
    QStringList names;
    for (const long bytes : {most - 11, most - 8, most - 7, most - 1, most})
        names << QString(int(bytes) - 4, QLatin1Char('a')) + QStringLiteral(".pdf");
    names << QString(int(most - 5) / 2, QChar(0xe9)) + QStringLiteral(".pdf");  // two bytes a letter
    for (const QString& name : names) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        const QString path = out.filePath(name);
        const QString said = exportThroughViewer(path);
        EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join('|').toStdString();
        EXPECT_EQ(contentOf(path).left(4), QByteArray("%PDF"));
        EXPECT_TRUE(said.startsWith(QStringLiteral("Written to\n"))) << said.toStdString();
        EXPECT_TRUE(shownWhole) << said.toStdString();
        EXPECT_EQ(shownTip, QDir::toNativeSeparators(path));
        EXPECT_TRUE(storedExportLines().last().endsWith(name.right(40)));
        EXPECT_EQ(filesIn(out.path()), QStringList{name});
        ASSERT_TRUE(QFile::remove(path));
    }
    EXPECT_EQ(storedExportLines().size(), names.size());

    const QString tooLong = out.filePath(QString(int(most) - 3, QLatin1Char('b')) + QStringLiteral(".pdf"));
    ExportWatch watch;
    EXPECT_TRUE(exportThroughViewer(tooLong).isEmpty());
    const QString said = theMessageShowingOnce(tooLong);
    EXPECT_TRUE(said.contains(QStringLiteral("its name takes %1 bytes, and a name in its folder may take at most %2").arg(most + 1).arg(most)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QChar(0x2026))) << said.toStdString();
    EXPECT_EQ(watch.begun, 0) << "the export began";
    EXPECT_TRUE(filesIn(out.path()).isEmpty());
    EXPECT_EQ(storedExportLines().size(), names.size());
}

// A full disk stops the export and says so, of the file the user named (a long name shown once,
// shortened); the earlier file of the name stays as it was, nothing is left beside it, and no
// audit line says it was exported.
TEST_F(ExportPlaceTest, AFullDiskIsSaidAndTheEarlierFileStaysAsItWas) {
    const long most = ::pathconf(QFile::encodeName(out.path()).constData(), _PC_NAME_MAX);
    for (const auto format : {platform::ExportFormat::Pdf, platform::ExportFormat::Rtf}) {
        SCOPED_TRACE(int(format));
        dialogs().clearMessages();
        const QString name = QString(int(most) - 4, QLatin1Char('c')) + platform::exportExtension(format);
        const QString path = out.filePath(name);
        writeFile(path, "the earlier export");
        ExportWatch full([](qint64 bytes) { return bytes > 100 ? ENOSPC : 0; });
        EXPECT_TRUE(exportThroughViewer(path, format).isEmpty());
        EXPECT_EQ(theMessageShowingOnce(path),
                  QStringLiteral("The file %1 cannot be written: the disk is full. Free some space on it (or ask the system "
                                 "administrator to), then export the report again.")
                      .arg(lab::exportplace::shownPath(path)));
        EXPECT_EQ(full.begun, 1);
        EXPECT_EQ(contentOf(path), QByteArray("the earlier export"));
        EXPECT_EQ(filesIn(out.path()), QStringList{name});
        EXPECT_TRUE(storedExportLines().isEmpty());
        ASSERT_TRUE(QFile::remove(path));
    }
}

// A name that is a link (to a file there or not yet there, directly or through another link) replaces
// the file the link names, the user's alone, and the link stays as it was.
TEST_F(ExportPlaceTest, AnExportOverALinkReplacesTheFileItNamesAndTheLinkStays) {
    QTemporaryDir real;
    const QString named = real.filePath(QStringLiteral("target.pdf"));
    writeFile(named, "the earlier export");
    ASSERT_TRUE(QFile::setPermissions(named, kPrivate | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    struct Link {
        QString name, to, file;
    };
    const QVector<Link> links = {
        {QStringLiteral("link.pdf"), named, named},
        {QStringLiteral("chain.pdf"), QStringLiteral("link.pdf"), named},  // relative, through another link
        {QStringLiteral("ahead.pdf"), real.filePath(QStringLiteral("new.pdf")), real.filePath(QStringLiteral("new.pdf"))},
    };
    for (const Link& l : links) ASSERT_EQ(::symlink(QFile::encodeName(l.to).constData(), QFile::encodeName(out.filePath(l.name)).constData()), 0);
    for (const Link& l : links) {
        SCOPED_TRACE(l.name.toStdString());
        writeFile(named, "the earlier export");
        const QString path = out.filePath(l.name);
        EXPECT_FALSE(exportThroughViewer(path).isEmpty());
        EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join('|').toStdString();
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_EQ(QFile::symLinkTarget(path), QFileInfo(l.to).isAbsolute() ? l.to : out.filePath(l.to));
        EXPECT_EQ(contentOf(l.file).left(4), QByteArray("%PDF"));
        EXPECT_EQ(QFile::permissions(l.file) & kAnyone, kPrivate);
        EXPECT_EQ(storedExportLines().last(), QStringLiteral("EXPORTED REPORT FourFields.RPT TO ") + QDir::toNativeSeparators(path));
    }
    EXPECT_EQ(filesIn(out.path()), (QStringList{QStringLiteral("ahead.pdf"), QStringLiteral("chain.pdf"), QStringLiteral("link.pdf")}));
    EXPECT_EQ(filesIn(real.path()), (QStringList{QStringLiteral("new.pdf"), QStringLiteral("target.pdf")}));
}

// What cannot be written is refused before the report is read: a folder of that name, a folder that
// is not there. Nothing is written and no audit line says it was.
TEST_F(ExportPlaceTest, WhatCannotBeWrittenIsRefusedBeforeTheWork) {
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("folder.pdf")));
    // A link whose file would be in a folder that is not there: the folder the user is in is.
    const QString linkedTo = out.filePath(QStringLiteral("gone/report.pdf"));
    ASSERT_EQ(::symlink(QFile::encodeName(linkedTo).constData(), QFile::encodeName(out.filePath(QStringLiteral("link.pdf"))).constData()), 0);
    struct Case {
        QString path, why;
    };
    const QVector<Case> cases = {
        {out.filePath(QStringLiteral("folder.pdf")), QStringLiteral("a folder has that name. Choose another name.")},
        {out.filePath(QStringLiteral("missing/report.pdf")), QStringLiteral("its folder does not exist. Choose another folder.")},
        {out.filePath(QStringLiteral("link.pdf")),
         QStringLiteral("it is a link to %1, whose folder does not exist. Choose another name.").arg(QDir::toNativeSeparators(linkedTo))},
        // A folder that is there, but one of the system's, where no file can be made.
        {QStringLiteral("/proc/self/mem.pdf"), QStringLiteral("its folder takes no files. Choose another folder.")},
    };
    ExportWatch watch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        dialogs().clearMessages();
        EXPECT_TRUE(exportThroughViewer(c.path).isEmpty());
        EXPECT_EQ(theMessageShowingOnce(c.path),
                  QStringLiteral("The file %1 cannot be written: %2").arg(QDir::toNativeSeparators(c.path), c.why));
    }
    EXPECT_EQ(watch.begun, 0) << "an export began";
    EXPECT_EQ(filesIn(out.path()), (QStringList{QStringLiteral("folder.pdf"), QStringLiteral("link.pdf")}));
    EXPECT_TRUE(filesIn(out.filePath(QStringLiteral("folder.pdf"))).isEmpty());
    EXPECT_TRUE(storedExportLines().isEmpty());
}

// The audit line and the file stand together or neither: a failure at each command of the line's
// save (its beginning, the line, its commit) leaves no line stored, the earlier file of the name as
// it was (or no file), nothing beside it, and says that the report was not exported.
TEST_F(ExportPlaceTest, TheAuditLineAndTheFileStandTogetherOrNeither) {
    const QString path = out.filePath(QStringLiteral("slip.pdf"));
    // The commands of one export done.
    int before = 0, commands = 0;
    ASSERT_FALSE(exportThroughViewer(
                     path, platform::ExportFormat::Pdf, [&] { before = conn->commandLog().size(); },
                     [&] { commands = conn->commandLog().size() - before; })
                     .isEmpty());
    ASSERT_GE(commands, 3);
    ASSERT_EQ(storedExportLines().size(), 1);
    ASSERT_TRUE(QFile::remove(path));

    for (const bool earlier : {false, true}) {
        for (int at = 1; at <= commands; ++at) {
            SCOPED_TRACE(QStringLiteral("earlier %1, command %2").arg(earlier).arg(at).toStdString());
            dialogs().clearMessages();
            if (earlier) writeFile(path, "the earlier export");
            EXPECT_TRUE(exportThroughViewer(path, platform::ExportFormat::Pdf,
                                            [&] { conn->failCommand(at, QStringLiteral("simulated failure")); })
                            .isEmpty());
            const QString said = theMessageShowingOnce(path);
            EXPECT_TRUE(said.startsWith(QStringLiteral("The report was not exported: its line in the audit trail could not be written")))
                << said.toStdString();
            EXPECT_TRUE(said.endsWith(earlier ? QStringLiteral("The earlier file %1 is kept as it was; export the report again.").arg(path)
                                              : QStringLiteral("Nothing was written to %1; export the report again.").arg(path)))
                << said.toStdString();
            EXPECT_EQ(storedExportLines().size(), 1);
            if (earlier) {
                EXPECT_EQ(contentOf(path), QByteArray("the earlier export"));
                EXPECT_EQ(filesIn(out.path()), QStringList{QStringLiteral("slip.pdf")});
                ASSERT_TRUE(QFile::remove(path));
            } else {
                EXPECT_TRUE(filesIn(out.path()).isEmpty()) << filesIn(out.path()).join(' ').toStdString();
            }
        }
    }
    // The connection saves as before.
    dialogs().clearMessages();
    EXPECT_FALSE(exportThroughViewer(path).isEmpty());
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join('|').toStdString();
    EXPECT_EQ(storedExportLines().size(), 2);
}


// The "Written to" line keeps the file's own name whole and shortens its folder, in its middle;
// only a name that alone takes more than the line is shortened too. Each shows within the panel.
TEST_F(ExportPlaceTest, TheWrittenToLineShortensTheFolderAndKeepsTheFileName) {
    const QString folder = out.filePath(QStringLiteral("financial reports/laboratory/price lists/2026"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = QStringLiteral("newco-list-december.pdf");
    const QString path = folder + QLatin1Char('/') + name;
    QString said = exportThroughViewer(path).section(QLatin1Char('\n'), 1);
    ASSERT_FALSE(said.isEmpty()) << dialogs().prompts().join('|').toStdString();
    EXPECT_TRUE(shownWhole) << said.toStdString();
    const QFontMetrics metrics(shownFont);
    ASSERT_LT(metrics.horizontalAdvance(QChar(0x2026) + name), shownRoom) << "the name alone does not fit the panel";
    ASSERT_GT(metrics.horizontalAdvance(QDir::toNativeSeparators(path)), shownRoom) << "the path fits the panel whole";
    // The folder's beginning, "…", its end, then the name.
    ASSERT_EQ(said.count(QChar(0x2026)), 1) << said.toStdString();
    const QString head = said.section(QChar(0x2026), 0, 0), tail = said.section(QChar(0x2026), 1);
    EXPECT_FALSE(head.isEmpty()) << said.toStdString();
    EXPECT_TRUE(QDir::toNativeSeparators(path).startsWith(head)) << said.toStdString();
    EXPECT_TRUE(tail.endsWith(QLatin1Char('/') + name)) << said.toStdString();
    EXPECT_TRUE(QDir::toNativeSeparators(path).endsWith(tail)) << said.toStdString();
    EXPECT_EQ(shownTip, QDir::toNativeSeparators(path));

    // A name wider than the panel: the folder goes to "…/", the name is shortened in its middle.
    const QString wide = QStringLiteral("laboratory-price-list-of-the-whole-hospital-for-december-2026-newco.pdf");
    said = exportThroughViewer(folder + QLatin1Char('/') + wide).section(QLatin1Char('\n'), 1);
    EXPECT_TRUE(shownWhole) << said.toStdString();
    ASSERT_GT(metrics.horizontalAdvance(wide), shownRoom) << "the name fits the panel";
    EXPECT_TRUE(said.startsWith(QString(QChar(0x2026)) + QLatin1Char('/') + wide.left(3))) << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral(".pdf"))) << said.toStdString();
    EXPECT_EQ(said.count(QChar(0x2026)), 2) << said.toStdString();
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join('|').toStdString();
}

// The program stopped (killed) after any step of putting an export in place, over an earlier file
// of the name or none: the next export into that folder, or the next start, puts it right. When the
// export's line was committed the export stands with it; when it was not, the earlier file is back
// under its name (or there is no file), and no line says it was exported. Nothing of the program's
// is left in the folder, and the earlier file is never lost to the clean-up of unfinished exports.
TEST_F(ExportPlaceTest, AKillAtAnyStepOfThePlacingIsPutRightByTheNextExportOrStart) {
    using lab::exportplace::PlacingStep;
    QTemporaryDir data, settings;
    const QString settingsPath = settings.filePath(QStringLiteral("settings.ini"));
    useDataFolder(data.path(), settingsPath);
    const PlacingStep steps[] = {PlacingStep::Recorded, PlacingStep::EarlierKept,    PlacingStep::Placed,
                                 PlacingStep::LineCommitted, PlacingStep::EarlierDropped, PlacingStep::Done};
    for (const bool byStart : {false, true}) {
        for (const bool earlier : {true, false}) {
            for (const PlacingStep step : steps) {
                // The start is tried on either side of the line's commit.
                if (byStart && step != PlacingStep::Placed && step != PlacingStep::LineCommitted) continue;
                SCOPED_TRACE(QStringLiteral("%1, earlier %2, killed after step %3")
                                 .arg(byStart ? QStringLiteral("next start") : QStringLiteral("next export"))
                                 .arg(earlier)
                                 .arg(int(step))
                                 .toStdString());
                dialogs().clearMessages();
                QTemporaryDir folder;
                const QString target = folder.filePath(QStringLiteral("price list.pdf"));
                if (earlier) writeFile(target, "the earlier export");
                QProcessEnvironment values;
                values.insert(QStringLiteral("LAB_EXPORT_DATA"), data.path());
                values.insert(QStringLiteral("LAB_EXPORT_SETTINGS"), settingsPath);
                values.insert(QStringLiteral("LAB_EXPORT_TARGET"), target);
                values.insert(QStringLiteral("LAB_EXPORT_STEP"), QString::number(int(step)));
                ASSERT_TRUE(support::runOutsideProcess(QStringLiteral("ExportPlaceTest.DISABLED_AnExportKilledAfterAStep"), values));
                // The earlier file is never held only under a name the clean-up removes.
                if (earlier && step < PlacingStep::LineCommitted) {
                    bool kept = contentOf(target) == "the earlier export";
                    for (const QString& name : filesIn(folder.path()))
                        kept = kept || (!lab::exportplace::isPartialName(name) && contentOf(folder.filePath(name)) == "the earlier export");
                    EXPECT_TRUE(kept) << filesIn(folder.path()).join(' ').toStdString();
                }

                if (byStart) lab::exportplace::settleStoppedPlacings();
                else EXPECT_FALSE(exportThroughViewer(folder.filePath(QStringLiteral("next.pdf"))).isEmpty());

                const bool stood = step >= PlacingStep::LineCommitted;
                const QString line = QStringLiteral("EXPORTED REPORT FourFields.RPT TO ") + QDir::toNativeSeparators(target);
                EXPECT_EQ(storedExportLines().count(line), stood ? 1 : 0);
                QStringList left;
                if (stood) {
                    EXPECT_EQ(contentOf(target).left(4), QByteArray("%PDF"));
                } else if (earlier) {
                    EXPECT_EQ(contentOf(target), QByteArray("the earlier export"));
                }
                if (stood || earlier) left << QStringLiteral("price list.pdf");
                if (!byStart) left << QStringLiteral("next.pdf");
                left.sort();
                EXPECT_EQ(filesIn(folder.path()), left);
                EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join('|').toStdString();
            }
        }
    }
    // Nothing is left for the start after that.
    EXPECT_EQ(settingsFile->getSetting(QStringLiteral("LABORATORY"), QStringLiteral("Exports"), QStringLiteral("Placings"), {}), QString());
}

// The other program of the test above: on the same databases and settings, it exports the four-field
// report to the file named, and is killed (it ends at once, nothing after running) after the step
// of putting it in place that it is told.
TEST_F(ExportPlaceTest, DISABLED_AnExportKilledAfterAStep) {
    const QString data = support::outsideValue("LAB_EXPORT_DATA");
    ASSERT_FALSE(data.isEmpty());
    useDataFolder(data, support::outsideValue("LAB_EXPORT_SETTINGS"));
    const int step = support::outsideValue("LAB_EXPORT_STEP").toInt();
    lab::exportplace::setPlacingStepHook([step](lab::exportplace::PlacingStep done) {
        if (int(done) == step) ::_exit(0);
    });
    exportThroughViewer(support::outsideValue("LAB_EXPORT_TARGET"));
    ADD_FAILURE() << "the export ran past its step";
}

}  // namespace
}  // namespace reportout_test
