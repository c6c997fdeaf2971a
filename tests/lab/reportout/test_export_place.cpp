// Where the report viewer's exports are written: a partial file of the program's own beside the
// target, removed at the next export into its folder when its export was stopped; every name the
// file system takes; a full disk said; a link's file replaced; the audit line and the file together.
#include "backends/reporting/ExportFile.h"
#include "lab/shared/exportplace.h"
#include "lab/shared/frmReportViewer.h"
#include "reportout_fixture.h"
#include "tests/support/outside_process.h"

#include <QDirIterator>
#include <QLabel>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <grp.h>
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

// Every name under `folder` (links not followed) and what it is: a folder, a link and its target, or
// a file and what it holds.
QMap<QString, QByteArray> treeOf(const QString& folder) {
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        tree[path.mid(folder.size())] = info.isSymLink() ? "link to " + QFile::encodeName(info.symLinkTarget())
                                        : info.isDir()   ? QByteArray("folder")
                                                         : contentOf(path);
    }
    return tree;
}

// The table of links made by other users and by the user, and what the export comes to through
// them. Each cell is a tree of its own under the table's folder, root's (0755) as a folder of the
// users' folders is: the user's home (Documents/notes.odt, desk, private/sub of his alone), the
// folder owner's folder (his/own.odt, 0777, so that the user may write there), a third user's 0777
// folder (third: his 0666 file, his file writable by the user's group, root's 0666 file, and the
// user's own folder mine/notes.odt), the third user's own 0755 folder (thirds: his 0666 file), a
// 1777 folder of root's holding the user's folder tmp/mine/notes.odt, and the folder where the cell's
// link stands, of the folder's owner, in a folder above it as its kind says.
namespace linktable {

constexpr uid_t kFolderOwner = 4242, kThird = 4244;
// Who made the link; UserGivenASecondName: the user's own link in his home, given a second name
// where the cell's link stands by the folder's owner, as the system lets anyone where hard links
// are not protected.
enum class Owner { User, Root, FolderOwner, Third, UserGivenASecondName };
enum class Folder { Sticky, StickyOfAGroup, HisOwn0755, HisOwn0777, HisOwnInAPlainFolder };
// What the link leads to. From FolderOfHomes on, a folder that is not the user's, from which the
// name typed goes on down into a folder of the user's (met as a folder above the name only).
enum class LeadsTo {
    UsersFile,
    UsersFolder,
    HisFile,
    Missing,
    ThirdsFile,
    ThirdsFileOfTheUsersGroup,
    RootsFile,
    ThirdsFileInHisOwnFolder,
    FolderOfHomes,
    SharedFolder,
    TheRoot,
    ThirdsFolder,
    PastAPrivateFolder,
};
enum class Place { Name, Hop, FolderAbove, PastDotDot };

bool goesOnIntoTheUsers(LeadsTo leadsTo) { return int(leadsTo) >= int(LeadsTo::FolderOfHomes); }

// Whether the table holds the cell: every link at every place to what the first four lead to; to a
// third user's file or a folder of nobody's, links in folders with no sticky bit (where the shared
// folder's rule does not settle them first), as the name or a folder above it (on into the user's:
// as a folder above only); the user's link given a second name, to his file.
bool inTheTable(Owner owner, Folder folder, LeadsTo leadsTo, Place place) {
    if (owner == Owner::UserGivenASecondName) return leadsTo == LeadsTo::UsersFile;
    if (int(leadsTo) <= int(LeadsTo::Missing)) return true;
    if (folder == Folder::Sticky || folder == Folder::StickyOfAGroup) return false;
    return goesOnIntoTheUsers(leadsTo) ? place == Place::FolderAbove : place == Place::Name || place == Place::FolderAbove;
}

struct Cell {
    QString what;
    Owner owner;
    Folder folder;
    LeadsTo leadsTo;
    Place place;
    uid_t user;
    QString base;     // the cell's tree
    QString link;     // the cell's link
    QString to;       // its target
    QString named;    // what the user exports to
    QString landsIn;  // the file written ("": none)
    QString why;      // what the refusal says ("": none)
};

uid_t uidOf(Owner owner, uid_t user) {
    switch (owner) {
    case Owner::User:
    case Owner::UserGivenASecondName: return user;
    case Owner::Root: return 0;
    case Owner::FolderOwner: return kFolderOwner;
    case Owner::Third: return kThird;
    }
    return user;
}

// The cells of the table for the user `user`, under `root`, and what each should come to.
QVector<Cell> cells(const QString& root, uid_t user) {
    QVector<Cell> out;
    const char* owners[] = {"the user", "root", "the folder's owner", "a third user", "the user, given a second name by the folder's owner"};
    const char* folders[] = {"1777", "1770 of a group", "his own 0755 in a 1777 folder", "his own 0777 in a 1777 folder",
                             "his own in a plain 0755 folder"};
    const char* leads[] = {"the user's file",
                           "the user's folder",
                           "his file",
                           "a missing name",
                           "a third user's 0666 file",
                           "a third user's file of the user's group",
                           "root's 0666 file",
                           "a third user's 0666 file in his own 0755 folder",
                           "root's folder of the users' folders, on into the user's",
                           "a 1777 folder, on into the user's",
                           "/, on into the user's",
                           "a third user's 0777 folder, on into the user's",
                           "past the user's private folder's ../.., on into the user's"};
    const char* places[] = {"the name", "a hop", "a folder above", "past ../"};
    for (const Owner owner : {Owner::User, Owner::Root, Owner::FolderOwner, Owner::Third, Owner::UserGivenASecondName}) {
        // As root, root's link is the user's: the same cells.
        if (owner == Owner::Root && user == 0) continue;
        for (const Folder folder : {Folder::Sticky, Folder::StickyOfAGroup, Folder::HisOwn0755, Folder::HisOwn0777,
                                    Folder::HisOwnInAPlainFolder}) {
            for (int lead = 0; lead <= int(LeadsTo::PastAPrivateFolder); ++lead) {
                const auto leadsTo = LeadsTo(lead);
                for (const Place place : {Place::Name, Place::Hop, Place::FolderAbove, Place::PastDotDot}) {
                    if (!inTheTable(owner, folder, leadsTo, place)) continue;
                    Cell c{QStringLiteral("link of %1, in %2, to %3, at %4")
                               .arg(QLatin1String(owners[int(owner)]), QLatin1String(folders[int(folder)]),
                                    QLatin1String(leads[int(leadsTo)]), QLatin1String(places[int(place)])),
                           owner, folder, leadsTo, place, user, root + QStringLiteral("/%1").arg(out.size()), {}, {}, {}, {}, {}};
                    const QString home = c.base + QStringLiteral("/home"), documents = home + QStringLiteral("/Documents");
                    const QString his = c.base + QStringLiteral("/his"), third = c.base + QStringLiteral("/third");
                    const QString above = c.base + (place == Place::PastDotDot ? QStringLiteral("/share/lab") : QStringLiteral("/share"));
                    const QString box = above + QStringLiteral("/box");
                    const bool inFolder = place == Place::FolderAbove;
                    c.link = box + (inFolder ? QStringLiteral("/docs") : QStringLiteral("/report.pdf"));
                    // A file the link leads to (`file`, in the folder `in`), or a folder it leads to and
                    // what is typed past it (`rest`, to the file `lands`).
                    QString in, file, rest, lands;
                    switch (leadsTo) {
                    case LeadsTo::UsersFile: in = documents, file = QStringLiteral("/notes.odt"); break;
                    case LeadsTo::UsersFolder:
                        c.to = inFolder ? home : documents;
                        rest = QStringLiteral("/Documents/notes.odt");
                        lands = documents + QStringLiteral("/notes.odt");
                        break;
                    case LeadsTo::HisFile: in = his, file = QStringLiteral("/own.odt"); break;
                    case LeadsTo::Missing:
                        c.to = inFolder ? home + QStringLiteral("/gone") : documents + QStringLiteral("/new.pdf");
                        rest = QStringLiteral("/new.pdf");
                        lands = documents + QStringLiteral("/new.pdf");
                        break;
                    case LeadsTo::ThirdsFile: in = third, file = QStringLiteral("/writable.odt"); break;
                    case LeadsTo::ThirdsFileOfTheUsersGroup: in = third, file = QStringLiteral("/group.odt"); break;
                    case LeadsTo::RootsFile: in = third, file = QStringLiteral("/roots.odt"); break;
                    case LeadsTo::ThirdsFileInHisOwnFolder: in = c.base + QStringLiteral("/thirds"), file = QStringLiteral("/writable.odt"); break;
                    case LeadsTo::FolderOfHomes: c.to = c.base; break;
                    case LeadsTo::SharedFolder: c.to = c.base + QStringLiteral("/tmp"); break;
                    case LeadsTo::TheRoot: c.to = QStringLiteral("/"); break;
                    case LeadsTo::ThirdsFolder: c.to = third; break;
                    case LeadsTo::PastAPrivateFolder: c.to = home + QStringLiteral("/private/sub/../../.."); break;
                    }
                    if (!file.isEmpty()) {
                        c.to = inFolder ? in : in + file;
                        rest = file;
                        lands = in + file;
                    }
                    if (goesOnIntoTheUsers(leadsTo)) {
                        const bool intoMine = leadsTo == LeadsTo::SharedFolder || leadsTo == LeadsTo::ThirdsFolder;
                        rest = intoMine ? QStringLiteral("/mine/notes.odt")
                                        : (leadsTo == LeadsTo::TheRoot ? c.base : QString()) + QStringLiteral("/home/Documents/notes.odt");
                        lands = intoMine ? c.to + QStringLiteral("/mine/notes.odt") : documents + QStringLiteral("/notes.odt");
                    }
                    switch (place) {
                    case Place::Name: c.named = c.link; break;
                    case Place::Hop: c.named = home + QStringLiteral("/desk/report.pdf"); break;
                    case Place::FolderAbove: c.named = c.link + rest; break;
                    case Place::PastDotDot: c.named = home + QStringLiteral("/desk/reports/current.pdf"); break;
                    }
                    // What it comes to: the shared folder's rule first, as the walk meets the link; then
                    // whether another user than root made it, whatever it leads to; then its second name.
                    const uid_t by = uidOf(owner, user);
                    const bool sticky = folder == Folder::Sticky || folder == Folder::StickyOfAGroup;
                    const QString shownLink = lab::exportplace::shownPath(c.link);
                    const auto refusal = [&](const QString& made) {
                        return place == Place::Name ? QStringLiteral("it is a link %1, and such a link is not followed. Choose another "
                                                                     "name.")
                                                          .arg(made)
                                                    : QStringLiteral("it leads through %1, a link %2, and such a link is not followed. "
                                                                     "Choose another name.")
                                                          .arg(shownLink, made);
                    };
                    if (sticky && by != user && by != kFolderOwner) {
                        c.why = refusal(QStringLiteral("that another user made in a shared folder"));
                    } else if (by != user && by != 0) {
                        c.why = refusal(QStringLiteral("that another user made"));
                    } else if (owner == Owner::UserGivenASecondName) {
                        // The folder the link stands in is the folder's owner's, never the user's.
                        c.why = refusal(QStringLiteral("with more than one name in %1, where this system lets anyone give another "
                                                       "user's link a name")
                                            .arg(sticky ? QStringLiteral("a shared folder") : QStringLiteral("a folder that is not yours")));
                    } else if (leadsTo == LeadsTo::UsersFolder && !inFolder) {
                        c.why = QStringLiteral("a folder has that name. Choose another name.");
                    } else if (leadsTo == LeadsTo::Missing && inFolder) {
                        c.why = QStringLiteral("its folder does not exist. Choose another folder.");
                    } else if (leadsTo == LeadsTo::ThirdsFileInHisOwnFolder && user != 0) {
                        c.why = QStringLiteral("this user may not write in its folder. Choose another folder.");
                    } else {
                        c.landsIn = lands;
                    }
                    out << c;
                }
            }
        }
    }
    return out;
}

// Makes the cell's tree, as root does for the users it names.
void build(const Cell& c) {
    const auto native = [](const QString& path) { return QFile::encodeName(path); };
    const uid_t user = c.user;
    const gid_t group = c.user;  // the users of the table have groups of their numbers
    const auto folder = [&](const QString& path, uid_t owner, gid_t ownerGroup, mode_t mode) {
        ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
        ASSERT_EQ(::chown(native(path).constData(), owner, ownerGroup), 0) << path.toStdString();
        ASSERT_EQ(::chmod(native(path).constData(), mode), 0) << path.toStdString();
    };
    const auto file = [&](const QString& path, const QByteArray& content, uid_t owner, gid_t ownerGroup = gid_t(-1), mode_t mode = 0644) {
        writeFile(path, content);
        ASSERT_EQ(::chown(native(path).constData(), owner, ownerGroup == gid_t(-1) ? owner : ownerGroup), 0);
        ASSERT_EQ(::chmod(native(path).constData(), mode), 0);
    };
    const auto link = [&](const QString& to, const QString& at, uid_t owner) {
        ASSERT_EQ(::symlink(native(to).constData(), native(at).constData()), 0) << at.toStdString();
        ASSERT_EQ(::lchown(native(at).constData(), owner, owner), 0);
    };
    folder(c.base, 0, 0, 0755);
    const QString home = c.base + QStringLiteral("/home");
    for (const QString& mine : {home, home + QStringLiteral("/Documents"), home + QStringLiteral("/desk")}) folder(mine, user, group, 0755);
    folder(home + QStringLiteral("/private"), user, group, 0700);
    folder(home + QStringLiteral("/private/sub"), user, group, 0755);
    file(home + QStringLiteral("/Documents/notes.odt"), "my notes", user);
    folder(c.base + QStringLiteral("/his"), kFolderOwner, kFolderOwner, 0777);
    file(c.base + QStringLiteral("/his/own.odt"), "his own", kFolderOwner);
    const QString third = c.base + QStringLiteral("/third"), thirds = c.base + QStringLiteral("/thirds");
    folder(third, kThird, kThird, 0777);
    file(third + QStringLiteral("/writable.odt"), "the third's", kThird, kThird, 0666);
    file(third + QStringLiteral("/group.odt"), "the third's, of the user's group", kThird, group, 0660);
    file(third + QStringLiteral("/roots.odt"), "root's", 0, 0, 0666);
    folder(thirds, kThird, kThird, 0755);
    file(thirds + QStringLiteral("/writable.odt"), "the third's in his own", kThird, kThird, 0666);
    folder(c.base + QStringLiteral("/tmp"), 0, 0, 01777);
    for (const QString& in : {third, c.base + QStringLiteral("/tmp")}) {
        folder(in + QStringLiteral("/mine"), user, group, 0755);
        file(in + QStringLiteral("/mine/notes.odt"), "my notes there", user);
    }
    const QString box = QFileInfo(c.link).path(), above = QFileInfo(box).path();
    folder(c.base + QStringLiteral("/share"), 0, 0, 0755);
    // The folder above the link's, and the link's folder, of the folder's owner (its group the user's).
    struct Modes {
        uid_t aboveOwner;
        mode_t above, box;
    };
    const Modes modes[] = {{0, 0755, 01777}, {0, 0755, 01770}, {0, 01777, 0755}, {0, 01777, 0777}, {kFolderOwner, 0755, 0755}};
    const Modes& m = modes[int(c.folder)];
    folder(above, m.aboveOwner, m.aboveOwner, m.above);
    folder(box, kFolderOwner, group, m.box);
    if (c.owner == Owner::UserGivenASecondName) {
        const QString own = home + QStringLiteral("/latest");
        link(c.to, own, user);
        ASSERT_EQ(::linkat(AT_FDCWD, native(own).constData(), AT_FDCWD, native(c.link).constData(), 0), 0) << std::strerror(errno);
    } else {
        link(c.to, c.link, uidOf(c.owner, user));
    }
    if (c.place == Place::Hop) link(c.link, c.named, user);
    if (c.place == Place::PastDotDot) {
        // desk/reports is the user's link to share/lab/reports, where current.pdf is his link to
        // ../box/report.pdf, the cell's link; desk/box is not there.
        folder(above + QStringLiteral("/reports"), 0, 0, 0755);
        link(above + QStringLiteral("/reports"), home + QStringLiteral("/desk/reports"), user);
        link(QStringLiteral("../box/report.pdf"), above + QStringLiteral("/reports/current.pdf"), user);
    }
}

}  // namespace linktable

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
        useSettings(settings);
    }
    void useSettings(const QString& settings) {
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

    // Exports the four-field report to `path` `times` times from one viewer, as a user who presses
    // its PDF button again and again; returns each outcome: "written", or the message shown.
    QStringList exportAgainAndAgain(const QString& path, int times) {
        EXPECT_TRUE(modGlobal::OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"),
                                                 {QStringLiteral("A")}));
        QStringList outcomes;
        dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
            auto& viewer = static_cast<lab::frmReportViewer&>(*w);
            viewer.cmdMore->click();
            for (int i = 0; i < times; ++i) {
                dialogs().clearMessages();
                dialogs().answerSaveFile(path);
                viewer.imgPDF->click();
                outcomes << (dialogs().messages().empty() && viewer.lblExported->isVisibleTo(&viewer)
                                 ? QStringLiteral("written")
                                 : dialogs().prompts().join(QLatin1Char('|')));
            }
        });
        modGlobal::ShowCrystalReport(false, QStringLiteral("Four Fields"), false);
        return outcomes;
    }

    // Exports to every cell of the link table (made under `root` for the user this program is now)
    // through the viewer, where the system does not protect hard links (the setting the table's
    // maker wrote), and checks what each came to: the message, or the file written; the rest of the
    // cell's tree as it was (the user's file, his file, no partial file left anywhere); an audit
    // line for each export written and none for one refused, which begins nothing.
    void exportThroughTheLinkTable(const QString& root) {
        lab::exportplace::setSecondNamesSettingFile(root + QStringLiteral("/protected_hardlinks"));
        struct Restore {
            ~Restore() { lab::exportplace::setSecondNamesSettingFile({}); }
        } restore;
        ExportWatch watch;
        int refused = 0, written = 0;
        for (const linktable::Cell& c : linktable::cells(root, ::geteuid())) {
            SCOPED_TRACE(c.what.toStdString());
            dialogs().clearMessages();
            const QMap<QString, QByteArray> before = treeOf(c.base);
            const qsizetype linesBefore = storedExportLines().size();
            const int begunBefore = watch.begun;
            const QString said = exportThroughViewer(c.named);
            QMap<QString, QByteArray> after = treeOf(c.base), expected = before;
            if (c.landsIn.isEmpty()) {
                ++refused;
                EXPECT_TRUE(said.isEmpty()) << said.toStdString();
                EXPECT_EQ(theMessageShowingOnce(c.named),
                          QStringLiteral("The file %1 cannot be written: %2").arg(lab::exportplace::shownPath(c.named), c.why));
                EXPECT_EQ(storedExportLines().size(), linesBefore);
                EXPECT_EQ(watch.begun, begunBefore) << "the export began";
            } else {
                ++written;
                EXPECT_TRUE(said.startsWith(QStringLiteral("Written to\n"))) << dialogs().prompts().join('|').toStdString();
                EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join('|').toStdString();
                EXPECT_TRUE(contentOf(c.landsIn).startsWith("%PDF")) << c.landsIn.toStdString();
                EXPECT_EQ(storedExportLines().size(), linesBefore + 1);
                if (storedExportLines().size() > linesBefore) {
                    EXPECT_TRUE(storedExportLines().last().endsWith(c.named.right(40))) << storedExportLines().last().toStdString();
                }
                const QString landed = c.landsIn.mid(c.base.size());
                after.remove(landed);
                expected.remove(landed);
            }
            EXPECT_EQ(after, expected);
        }
        // Both kinds of cell were met.
        EXPECT_GT(refused, 0);
        EXPECT_GT(written, 0);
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

// What cannot be written is refused before the report is read: a folder of that name, a name typed
// as a folder's (ending in "/", or "." or ".."), a folder that is not there, a link that leads round
// in a circle, a chain of more links than the system follows (which is no circle). Nothing is written
// and no audit line says it was.
TEST_F(ExportPlaceTest, WhatCannotBeWrittenIsRefusedBeforeTheWork) {
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("folder.pdf")));
    // A chain of 41 links, each to the next, the last to a file that is not there yet.
    const QString chain = out.filePath(QStringLiteral("chain"));
    ASSERT_TRUE(QDir().mkdir(chain));
    for (int n = 0; n < 41; ++n) {
        const QByteArray to = n == 40 ? QByteArray("report.pdf") : QByteArray::number(n + 1) + ".pdf";
        ASSERT_EQ(::symlink(to.constData(), QFile::encodeName(chain + QStringLiteral("/%1.pdf").arg(n)).constData()), 0);
    }
    // A link whose file would be in a folder that is not there: the folder the user is in is.
    const QString linkedTo = out.filePath(QStringLiteral("gone/report.pdf"));
    ASSERT_EQ(::symlink(QFile::encodeName(linkedTo).constData(), QFile::encodeName(out.filePath(QStringLiteral("link.pdf"))).constData()), 0);
    // A link that leads back to itself through its folder's "..".
    const QString circle = QStringLiteral("../%1/circle.pdf").arg(QFileInfo(out.path()).fileName());
    ASSERT_EQ(::symlink(QFile::encodeName(circle).constData(), QFile::encodeName(out.filePath(QStringLiteral("circle.pdf"))).constData()), 0);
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
        {out.filePath(QStringLiteral("circle.pdf")), QStringLiteral("it is a link that leads round in a circle. Choose another name.")},
        {chain + QStringLiteral("/0.pdf"), QStringLiteral("it leads through more links than the system follows (40). Choose another name.")},
        {out.filePath(QStringLiteral("x.pdf/")), QStringLiteral("it names a folder, not a file. Type a name for the file.")},
        {out.filePath(QStringLiteral("folder.pdf/")), QStringLiteral("it names a folder, not a file. Type a name for the file.")},
        {out.path() + QStringLiteral("/."), QStringLiteral("it names a folder, not a file. Type a name for the file.")},
        {out.path() + QStringLiteral("/.."), QStringLiteral("it names a folder, not a file. Type a name for the file.")},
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
    EXPECT_EQ(filesIn(out.path()), (QStringList{QStringLiteral("chain"), QStringLiteral("circle.pdf"), QStringLiteral("folder.pdf"),
                                                QStringLiteral("link.pdf")}));
    EXPECT_TRUE(filesIn(out.filePath(QStringLiteral("folder.pdf"))).isEmpty());
    EXPECT_EQ(filesIn(chain).size(), 41);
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


// The "Written to" line keeps the file's own name whole and shortens its folder, in its middle: on
// the name's line when the folder keeps a few letters there, else on a line of its own above the
// name; a name wider than the panel goes on over as many lines as it takes. Each line shows within
// the panel.
TEST_F(ExportPlaceTest, TheWrittenToLineShortensTheFolderAndKeepsTheFileName) {
    const QString folder = out.filePath(QStringLiteral("financial reports/laboratory/price lists/2026"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString shownFolder = QDir::toNativeSeparators(folder + QLatin1Char('/'));
    const QString names[] = {QStringLiteral("newco-list-december.pdf"), QStringLiteral("daily-statistics-december-fifteen.pdf"),
                             QStringLiteral("laboratory-price-list-of-the-whole-hospital-for-december-2026-newco.pdf")};
    int linesOfTheLast = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder + QLatin1Char('/') + name;
        const QStringList lines = exportThroughViewer(path).split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 2) << dialogs().prompts().join('|').toStdString();
        EXPECT_EQ(lines.first(), QStringLiteral("Written to"));
        EXPECT_TRUE(shownWhole) << lines.join('|').toStdString();
        const QFontMetrics metrics(shownFont);
        ASSERT_GT(metrics.horizontalAdvance(QDir::toNativeSeparators(path)), shownRoom) << "the path fits the panel whole";
        // The name whole at the end; before it, the folder's beginning, "…", its end.
        const QString said = lines.mid(1).join(QString());
        ASSERT_TRUE(said.endsWith(name)) << lines.join('|').toStdString();
        const QString shownOfFolder = said.chopped(name.size());
        ASSERT_EQ(shownOfFolder.count(QChar(0x2026)), 1) << lines.join('|').toStdString();
        const QString head = shownOfFolder.section(QChar(0x2026), 0, 0), tail = shownOfFolder.section(QChar(0x2026), 1);
        EXPECT_FALSE(head.isEmpty()) << lines.join('|').toStdString();
        EXPECT_GE(tail.size(), 2) << lines.join('|').toStdString();
        EXPECT_TRUE(shownFolder.startsWith(head)) << lines.join('|').toStdString();
        EXPECT_TRUE(shownFolder.endsWith(tail)) << lines.join('|').toStdString();
        EXPECT_TRUE(tail.endsWith(QDir::separator())) << lines.join('|').toStdString();
        // Broken where the name breaks itself: its extension stays whole.
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral(".pdf"))) << lines.join('|').toStdString();
        EXPECT_EQ(shownTip, QDir::toNativeSeparators(path));
        linesOfTheLast = int(lines.size());
    }
    // The widest name did not fit one line of the panel: it went on over more.
    EXPECT_GE(linesOfTheLast, 4);
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join('|').toStdString();
}

// What a user meets after the program was stopped (killed) after any step of putting an export in
// place, over an earlier file of the name or none, then whatever came between that stop and the next
// start: nothing, another workstation of the same account exporting the same report to the same file
// while the stopped one stood at its step, an export into another folder whose long path differs only
// at its start (the audit trail keeps only a path's end), the user copying a file of his own over the
// name (the same file on the disk), or deleting it and saving a new one. The other workstation's
// export is done whole while the stopped one stands between writing its file and its line. After the next start and the
// next export into the folder, no file of the user's is lost or replaced on a guess: the name holds
// what was put there last and whole (the earlier file while the stopped export had not taken it), an
// earlier file that nothing replaced is whole, nothing of the program's is left beside it, and nobody
// is told anything. The stopped export's line stands once it was committed (before its file took the
// name, so a stop right after the commit leaves a line for an export that did not land).
TEST_F(ExportPlaceTest, AStopAtAnyStepLosesNoFileOfTheUsersWhateverCameBetween) {
    using lab::exportplace::PlacingStep;
    enum class Between { Nothing, OtherWorkstation, SameEndElsewhere, UserCopiesOver, UserSavesAnew };
    QTemporaryDir data, settings, elsewhere;
    useDataFolder(data.path(), settings.filePath(QStringLiteral("settings.ini")));
    // Long folders whose paths differ only at their start: their lines' remarks read the same.
    const QString tail = QStringLiteral("/price lists of the laboratory/") + QString(220, QLatin1Char('p'));
    for (const Between between : {Between::Nothing, Between::OtherWorkstation, Between::SameEndElsewhere,
                                  Between::UserCopiesOver, Between::UserSavesAnew}) {
        for (const bool earlier : {true, false}) {
            for (const PlacingStep step : {PlacingStep::Written, PlacingStep::LineCommitted, PlacingStep::Placed}) {
                SCOPED_TRACE(QStringLiteral("between %1, earlier %2, stopped after step %3").arg(int(between)).arg(earlier).arg(int(step)).toStdString());
                dialogs().clearMessages();
                QTemporaryDir top;
                const QString folder = top.path() + QStringLiteral("/a") + tail;
                ASSERT_TRUE(QDir().mkpath(folder));
                const QString target = folder + QStringLiteral("/price list.pdf");
                if (earlier) writeFile(target, "the earlier export");
                const qsizetype linesBefore = storedExportLines().size();

                QProcessEnvironment values;
                values.insert(QStringLiteral("LAB_EXPORT_DATA"), data.path());
                values.insert(QStringLiteral("LAB_EXPORT_SETTINGS"), settings.filePath(QStringLiteral("settings.ini")));
                values.insert(QStringLiteral("LAB_EXPORT_TARGET"), target);
                values.insert(QStringLiteral("LAB_EXPORT_STEP"), QString::number(int(step)));
                auto stopped = support::startOutsideProcess(QStringLiteral("ExportPlaceTest.DISABLED_AnExportThatStopsAfterAStep"), values);
                const auto waitFor = [&stopped](const QByteArray& said) {
                    for (QByteArray line; line != said;) {
                        while (!stopped->canReadLine()) ASSERT_TRUE(stopped->waitForReadyRead(-1)) << "the export ended before " << said.constData();
                        line = stopped->readLine().trimmed();
                    }
                };
                // It says when its file is written, and waits to be let go on; then it says when it has
                // done its step, and does nothing more until it is killed.
                waitFor("written");
                QByteArray last;  // what the name should hold now
                if (step == PlacingStep::Placed) last = "%PDF";
                else if (earlier) last = "the earlier export";
                int othersLines = 0;
                if (between == Between::OtherWorkstation) {
                    // The same account on another workstation, in RTF, so that its file can be told, done
                    // whole while the stopped one stands between its writing and its line.
                    EXPECT_FALSE(exportThroughViewer(target, platform::ExportFormat::Rtf).isEmpty());
                    if (step != PlacingStep::Placed) last = "{\\rtf";
                    othersLines = 1;
                }
                stopped->write("go\n");
                waitFor("stopped");
                ::kill(pid_t(stopped->processId()), SIGKILL);
                stopped->waitForFinished(-1);
                if (between == Between::SameEndElsewhere) {
                    const QString other = elsewhere.path() + QStringLiteral("/b") + tail;
                    ASSERT_TRUE(QDir().mkpath(other));
                    EXPECT_FALSE(exportThroughViewer(other + QStringLiteral("/price list.pdf")).isEmpty());
                    othersLines = 1;
                }
                if (between == Between::UserCopiesOver) {
                    // As `cp` does: the file at the name is opened, emptied and written; it stays the same file.
                    if (QFileInfo::exists(target)) {
                        writeFile(target, "the user's own");
                        last = "the user's own";
                    }
                }
                if (between == Between::UserSavesAnew) {
                    QFile::remove(target);
                    writeFile(target, "the user's own");
                    last = "the user's own";
                }
                const QString kept = lab::exportplace::keepWhatStoppedPlacingsLeft();
                EXPECT_TRUE(kept.isEmpty()) << kept.toStdString();
                EXPECT_FALSE(exportThroughViewer(folder + QStringLiteral("/next.pdf")).isEmpty());

                if (last.isEmpty()) EXPECT_FALSE(QFileInfo::exists(target));
                else EXPECT_TRUE(contentOf(target).startsWith(last)) << contentOf(target).left(20).toStdString();
                QStringList left{QStringLiteral("next.pdf")};
                if (!last.isEmpty()) left << QStringLiteral("price list.pdf");
                left.sort();
                EXPECT_EQ(filesIn(folder), left);
                const int stoppedLines = step == PlacingStep::Written ? 0 : 1;
                EXPECT_EQ(storedExportLines().size() - linesBefore, stoppedLines + othersLines + 1);
                EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join('|').toStdString();
            }
        }
    }
}

// The other program of the test above: on the same databases and settings, it exports the four-field
// report to the file named, says when it has done the step of putting it in place that it is told,
// and does nothing more until it is killed.
TEST_F(ExportPlaceTest, DISABLED_AnExportThatStopsAfterAStep) {
    const QString data = support::outsideValue("LAB_EXPORT_DATA");
    ASSERT_FALSE(data.isEmpty());
    useDataFolder(data, support::outsideValue("LAB_EXPORT_SETTINGS"));
    const int step = support::outsideValue("LAB_EXPORT_STEP").toInt();
    lab::exportplace::setPlacingStepHook([step](lab::exportplace::PlacingStep done) {
        if (done == lab::exportplace::PlacingStep::Written) {
            std::printf("written\n");
            std::fflush(stdout);
            char go[8] = {};
            if (!std::fgets(go, sizeof go, stdin)) ::_exit(1);
        }
        if (int(done) != step) return;
        std::printf("stopped\n");
        std::fflush(stdout);
        for (;;) ::pause();
    });
    exportThroughViewer(support::outsideValue("LAB_EXPORT_TARGET"));
    ADD_FAILURE() << "the export ran past its step";
}

// An earlier version of the program gave the earlier file of the name a second name of its own form
// while it put an export in place (or a copy, where the file system gives no second names), beside a
// record of that placing, and settled a stop there by a guess. What such a stop left is kept, not
// settled: the file at the name stays as it is; an earlier file that is only a second name of it
// goes (nothing is lost); any other earlier file of the user's takes a name he can read beside it,
// never over a file of his, however many there are; a copy the stop may have cut short (its export
// never took the name, and it is smaller than the file it was copied from) is said to be perhaps
// incomplete, and a larger one to be larger (a copy cut short never is); a record is read no further
// than a record's size, and one that names a file of the program's own (its own earlier file, as no
// record the earlier version wrote did) names nothing: its earlier file is kept and said (of one
// file, as one with no record is: nothing stands at a name beside it), not deleted as a second name
// of itself; another user's file is not touched;
// a placing that still runs is left to it; a listed folder that cannot be reached (a disk not
// plugged in) stays listed until it can. The user is told once what was kept where, in a box that
// fits the screen however many there are and in however many folders: the first few in full, then
// how many more and where.
TEST_F(ExportPlaceTest, WhatAnEarlierVersionsStoppedPlacingLeftIsKeptAndSaidOnce) {
    QTemporaryDir settings;
    useSettings(settings.filePath(QStringLiteral("settings.ini")));
    const QString id = QStringLiteral("0123456789abcdef");
    enum class Earlier { Other, SecondName, None, OthersFile, CutCopy, LargerCopy };
    struct Case {
        const char* what;
        Earlier earlier;
        bool record;         // the record of the placing is there
        qint64 recordSize;   // 0: a record as it was written; else a sparse file of that size
        bool held;           // the placing still runs (its record locked)
        bool readableTaken;  // "price list (earlier).pdf" is a file of the user's already
        QString keptAs;      // where the earlier file is found afterwards ("" where it is not moved)
        int count = 1;       // placings stopped so, each with its own digits
        bool reached = true;  // the folder is there at the first log-on after
        bool namesItsOwn = false;  // the record names its own earlier file
    };
    const QVector<Case> cases = {
        {"an earlier file of its own", Earlier::Other, true, 0, false, false, QStringLiteral("price list (earlier).pdf")},
        {"the readable name taken", Earlier::Other, true, 0, false, true, QStringLiteral("price list (earlier 2).pdf")},
        {"a second name of the file at the name", Earlier::SecondName, true, 0, false, false, {}},
        {"no record", Earlier::Other, false, 0, false, false, QStringLiteral("earlier file of a stopped export")},
        {"a record far past a record's size", Earlier::Other, true, 512LL << 20, false, false,
         QStringLiteral("earlier file of a stopped export")},
        {"a record alone", Earlier::None, true, 0, false, false, {}},
        {"a placing that still runs", Earlier::Other, true, 0, true, false, {}},
        {"another user's earlier file", Earlier::OthersFile, true, 0, false, false, {}},
        {"a copy the stop cut short", Earlier::CutCopy, true, 0, false, false, QStringLiteral("price list (earlier).pdf")},
        {"a copy larger than its file", Earlier::LargerCopy, true, 0, false, false, QStringLiteral("price list (earlier).pdf")},
        {"a record that names its own earlier file", Earlier::Other, true, 0, false, false,
         QStringLiteral("earlier file of a stopped export"), 1, true, true},
        {"2,000 placings stopped in one folder", Earlier::Other, true, 0, false, false, QStringLiteral("price list (earlier).pdf"), 2000},
        {"a folder away at the first log-on", Earlier::Other, true, 0, false, false, QStringLiteral("price list (earlier).pdf"), 1, false},
    };
    const auto listed = [this] {
        return settingsFile->getSetting(QStringLiteral("LABORATORY"), QStringLiteral("Exports"), QStringLiteral("Placings"), {});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.earlier == Earlier::OthersFile && ::geteuid() != 0) continue;  // only root can give a file away
        dialogs().clearMessages();
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("price list.pdf"));
        // The export took the name, except where the stop came while the earlier file was copied.
        const QByteArray atName = c.earlier == Earlier::CutCopy    ? "the earlier export"
                                  : c.earlier == Earlier::LargerCopy ? "new notes"
                                                                     : "%PDF the export";
        writeFile(target, atName);
        struct stat exported {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &exported), 0);
        if (c.earlier == Earlier::CutCopy || c.earlier == Earlier::LargerCopy) exported.st_ino += 1;  // the partial file, gone
        QStringList left{QStringLiteral("price list.pdf")}, readable;
        int holder = -1;
        for (int n = 0; n < c.count; ++n) {
            const QString digits = c.count == 1 ? id : QStringLiteral("%1").arg(n, 16, 16, QLatin1Char('0'));
            const QString earlierName = QStringLiteral(".laboratory-export-%1.earlier").arg(digits);
            const QString recordName = QStringLiteral(".laboratory-export-%1.placing").arg(digits);
            if (c.earlier == Earlier::SecondName) {
                ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(folder.filePath(earlierName)).constData()), 0);
            }
            if (c.earlier == Earlier::Other || c.earlier == Earlier::OthersFile || c.earlier == Earlier::LargerCopy)
                writeFile(folder.filePath(earlierName), "the earlier export");
            if (c.earlier == Earlier::CutCopy) writeFile(folder.filePath(earlierName), "the earl");
            if (c.earlier == Earlier::OthersFile) {
                ASSERT_EQ(::chown(QFile::encodeName(folder.filePath(earlierName)).constData(), 4242, 4242), 0);
            }
            if (c.record) {
                const QString record = folder.filePath(recordName);
                if (c.recordSize == 0) {
                    const QByteArray names = c.namesItsOwn ? QFile::encodeName(earlierName) : QByteArray("price list.pdf");
                    writeFile(record, QByteArray(R"({"target":")") + names.toBase64() + R"(","earlier":true,"device":")" +
                                          QByteArray::number(quint64(exported.st_dev)) + R"(","inode":")" +
                                          QByteArray::number(quint64(exported.st_ino)) + R"(","line":{}})");
                } else {
                    writeFile(record, "{");
                    ASSERT_TRUE(QFile(record).resize(c.recordSize));
                }
                if (c.held) {
                    holder = ::open(QFile::encodeName(record).constData(), O_RDONLY | O_CLOEXEC);
                    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
                }
            }
            if (c.held || c.earlier == Earlier::OthersFile) left << earlierName;
            if (c.held) left << recordName;
            if (!c.keptAs.isEmpty())
                readable << (n == 0 ? c.keptAs : QStringLiteral("price list (earlier %1).pdf").arg(n + (c.readableTaken ? 2 : 1)));
        }
        if (c.readableTaken) writeFile(folder.filePath(QStringLiteral("price list (earlier).pdf")), "the user's own");
        settingsFile->saveSetting(QStringLiteral("LABORATORY"), QStringLiteral("Exports"), QStringLiteral("Placings"),
                                  QStringLiteral("[\"%1\"]").arg(folder.path()));
        if (!c.reached) {
            // The folder is away at this log-on: nothing is said, and it is tried again at the next.
            const QString away = folder.path() + QStringLiteral("-away");
            ASSERT_TRUE(QDir().rename(folder.path(), away));
            EXPECT_TRUE(lab::exportplace::keepWhatStoppedPlacingsLeft().isEmpty());
            EXPECT_EQ(listed(), QStringLiteral("[\"%1\"]").arg(folder.path()));
            ASSERT_TRUE(QDir().rename(away, folder.path()));
        }

        const QString said = lab::exportplace::keepWhatStoppedPlacingsLeft();

        EXPECT_EQ(contentOf(target), atName);
        if (c.readableTaken) left << QStringLiteral("price list (earlier).pdf");
        // Every earlier file under a name the user reads; the first few named in what he is told, the
        // rest counted, with their folder; one box's worth of text however many there are.
        for (const QString& name : readable) {
            left << name;
            EXPECT_EQ(contentOf(folder.filePath(name)), c.earlier == Earlier::CutCopy ? QByteArray("the earl") : QByteArray("the earlier export"))
                << name.toStdString();
        }
        for (int n = 0; n < readable.size(); ++n)
            EXPECT_EQ(said.count(lab::exportplace::shownPath(folder.filePath(readable[n]))), n < 3 ? 1 : 0) << said.toStdString();
        // An earlier file whose name is not known is one file, with nothing at a name beside it: said
        // of one file, with no choice between two.
        const bool alone = c.keptAs == QStringLiteral("earlier file of a stopped export");
        if (alone) {
            EXPECT_EQ(said, QStringLiteral("An earlier run of the program was stopped while it put an export in place, and what the file "
                                           "it had put aside was for cannot be told, so it is kept: The earlier file is kept as %1. "
                                           "Remove it if you do not need it.")
                                .arg(lab::exportplace::shownPath(folder.filePath(c.keptAs))));
        } else if (!readable.isEmpty()) {
            EXPECT_TRUE(said.startsWith(QStringLiteral("An earlier run of the program was stopped while it put an export in place, so "
                                                       "it cannot be told which file is the one to keep, and both are kept: ")))
                << said.toStdString();
            EXPECT_TRUE(said.endsWith(readable.size() == 1 ? QStringLiteral(" Remove the one you do not need.")
                                                           : QStringLiteral(" Remove the ones you do not need.")))
                << said.toStdString();
            EXPECT_LE(said.size(), 1500) << said.toStdString();
        } else {
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        }
        if (readable.size() > 3) {
            EXPECT_TRUE(said.contains(QStringLiteral(" The same was done for %1 more in %2.").arg(readable.size() - 3).arg(folder.path())))
                << said.left(2000).toStdString();
        }
        EXPECT_EQ(said.contains(QStringLiteral("a copy of it that may be incomplete (8 bytes, where it has 18)")), c.earlier == Earlier::CutCopy)
            << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("incomplete")), c.earlier == Earlier::CutCopy) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("an earlier copy of it, larger than it is now (18 bytes, where it has 9), is kept as")),
                  c.earlier == Earlier::LargerCopy)
            << said.toStdString();
        if (c.readableTaken) {
            EXPECT_EQ(contentOf(folder.filePath(QStringLiteral("price list (earlier).pdf"))), QByteArray("the user's own"));
        }
        left.sort();
        QStringList found = filesIn(folder.path());
        found.sort();
        EXPECT_EQ(found.size(), left.size());
        // A list of thousands is not printed whole when it differs.
        if (found.size() < 10) {
            EXPECT_EQ(found, left);
        } else {
            EXPECT_TRUE(found == left);
        }
        // Said once: a placing that still runs keeps its folder for the next start, and nothing else does.
        EXPECT_EQ(listed().isEmpty(), !c.held) << listed().toStdString();
        if (holder >= 0) ::close(holder);
        if (!c.held) {
            EXPECT_TRUE(lab::exportplace::keepWhatStoppedPlacingsLeft().isEmpty());
        }
        settingsFile->deleteSetting(QStringLiteral("LABORATORY"), QStringLiteral("Exports"), QStringLiteral("Placings"));
    }

    // Copies cut short in more listed folders than the box names, two in each: the first few said in
    // full, then the count of each named folder, the rest counted together, and how many of them may
    // be incomplete.
    QTemporaryDir top;
    QStringList folders;
    for (int f = 0; f < 5; ++f) {
        folders << top.filePath(QString::number(f));
        ASSERT_TRUE(QDir().mkpath(folders.last()));
        writeFile(folders.last() + QStringLiteral("/price list.pdf"), "the earlier export");
        for (int n = 0; n < 2; ++n) {
            const QString digits = QStringLiteral("%1").arg(f * 2 + n, 16, 16, QLatin1Char('0'));
            writeFile(folders.last() + QStringLiteral("/.laboratory-export-%1.earlier").arg(digits), "the earl");
            writeFile(folders.last() + QStringLiteral("/.laboratory-export-%1.placing").arg(digits),
                      QByteArray(R"({"target":")") + QByteArray("price list.pdf").toBase64() + R"(","earlier":true,"device":"1","inode":"1","line":{}})");
        }
    }
    settingsFile->saveSetting(QStringLiteral("LABORATORY"), QStringLiteral("Exports"), QStringLiteral("Placings"),
                              QStringLiteral("[\"%1\"]").arg(folders.join(QStringLiteral("\",\""))));
    const QString said = lab::exportplace::keepWhatStoppedPlacingsLeft();
    EXPECT_EQ(said.count(QStringLiteral("a copy of it that may be incomplete (8 bytes, where it has 18)")), 3) << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral(" The same was done for 1 more in %1, 2 more in %2, 2 more in %3 and 2 more in another "
                                             "folder; 7 of them are copies that may be incomplete. Remove the ones you do not need.")
                                  .arg(folders[1], folders[2], folders[3])))
        << said.toStdString();
    EXPECT_TRUE(listed().isEmpty()) << listed().toStdString();
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join('|').toStdString();
}

// A link in a shared folder (the sticky bit, as /tmp) is followed only when the user or the folder's
// owner made it, at every hop of a chain, root included; and a link another user made, the folder's
// owner too, in a shared folder or not, is not followed, whatever it leads to. Such a link named
// as the export's file, or met on the way, is refused before any work, with a message that says why
// (of the first such link the walk met), and the document stays as it was, with no line saying it
// was exported. The user's own links are followed as before.
TEST_F(ExportPlaceTest, ALinkAnotherUserMadeInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a link in another user's name";
    const uid_t me = ::geteuid(), other = 4242;
    const auto native = [](const QString& path) { return QFile::encodeName(path); };
    QTemporaryDir home, shared, plain;
    // The user's own document, which another user's link would have the export overwrite.
    const QString thesis = home.filePath(QStringLiteral("thesis.odt"));
    struct Hop {
        bool sticky;
        uid_t folderOwner, linkOwner;
    };
    struct Case {
        const char* what;
        QVector<Hop> hops;  // the named link first; the last hop leads to the document
        int refusedAt;      // the hop refused (-1: followed)
        bool anywhere = false;  // refused as another user's link in any folder, not for its shared folder
    };
    const Hop othersInSticky{true, me, other}, mineInSticky{true, me, me}, folderOwnersInSticky{true, other, other},
        othersInPlain{false, me, other};
    const QVector<Case> cases = {
        {"another user's link in a shared folder", {othersInSticky}, 0},
        {"the user's own link in a shared folder", {mineInSticky}, -1},
        {"the shared folder's owner's link", {folderOwnersInSticky}, 0, true},
        {"another user's link in a folder that is not shared", {othersInPlain}, 0, true},
        {"the user's link leading through another user's in a shared folder", {mineInSticky, othersInSticky}, 1},
        {"another user's link in a plain folder leading through another's in a shared one", {othersInPlain, othersInSticky}, 0, true},
        {"a chain of links each made by whom its folder allows", {mineInSticky, othersInPlain, folderOwnersInSticky}, 1, true},
        {"a chain of the user's links in shared folders", {mineInSticky, mineInSticky}, -1},
    };
    ExportWatch watch;
    int followed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().clearMessages();
        writeFile(thesis, "my thesis");
        // Each hop in a folder of its own, as the case makes it, the last leading to the document.
        QVector<QString> links;
        QTemporaryDir root;
        for (int i = 0; i < c.hops.size(); ++i) {
            const QString folder = root.filePath(QString::number(i));
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(::chmod(native(folder).constData(), c.hops[i].sticky ? 01777 : 0777), 0);
            ASSERT_EQ(::chown(native(folder).constData(), c.hops[i].folderOwner, c.hops[i].folderOwner), 0);
            links << folder + QStringLiteral("/pricelist%1.pdf").arg(i);
        }
        for (int i = 0; i < c.hops.size(); ++i) {
            const QString to = i + 1 < c.hops.size() ? links[i + 1] : thesis;
            ASSERT_EQ(::symlink(native(to).constData(), native(links[i]).constData()), 0);
            ASSERT_EQ(::lchown(native(links[i]).constData(), c.hops[i].linkOwner, c.hops[i].linkOwner), 0);
        }
        const int begunBefore = watch.begun;
        const QString said = exportThroughViewer(links.first());
        if (c.refusedAt < 0) {
            ++followed;
            EXPECT_FALSE(said.isEmpty()) << dialogs().prompts().join('|').toStdString();
            EXPECT_TRUE(contentOf(thesis).startsWith("%PDF"));
            EXPECT_EQ(storedExportLines().size(), followed);
            continue;
        }
        EXPECT_TRUE(said.isEmpty());
        const QString made = c.anywhere ? QString() : QStringLiteral(" in a shared folder");
        const QString why = c.refusedAt == 0
                                ? QStringLiteral("it is a link that another user made%1, and such a link is not followed. Choose another name.").arg(made)
                                : QStringLiteral("it leads through %1, a link that another user made%2, and such a link is not "
                                                 "followed. Choose another name.")
                                      .arg(lab::exportplace::shownPath(links[c.refusedAt]), made);
        EXPECT_EQ(theMessageShowingOnce(links.first()),
                  QStringLiteral("The file %1 cannot be written: %2").arg(lab::exportplace::shownPath(links.first()), why));
        EXPECT_EQ(watch.begun, begunBefore) << "the export began";
        EXPECT_EQ(contentOf(thesis), QByteArray("my thesis"));
        EXPECT_EQ(storedExportLines().size(), followed);
        for (const QString& link : links) EXPECT_TRUE(QFileInfo(link).isSymLink());
    }

    // The same between two ordinary users: the user 4243 exports to a name in a shared folder where
    // the user 4242 put a link to 4243's document.
    QTemporaryDir common;
    ASSERT_EQ(::chmod(native(common.path()).constData(), 0755), 0);
    const QString theirs = common.filePath(QStringLiteral("home"));
    const QString sharedFolder = common.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(theirs) && QDir().mkpath(sharedFolder));
    ASSERT_EQ(::chmod(native(sharedFolder).constData(), 01777), 0);
    ASSERT_EQ(::chown(native(theirs).constData(), 4243, 4243), 0);
    const QString document = theirs + QStringLiteral("/thesis.odt");
    writeFile(document, "my thesis");
    ASSERT_EQ(::chown(native(document).constData(), 4243, 4243), 0);
    const QString link = sharedFolder + QStringLiteral("/pricelist.pdf");
    ASSERT_EQ(::symlink(native(document).constData(), native(link).constData()), 0);
    ASSERT_EQ(::lchown(native(link).constData(), 4242, 4242), 0);
    QProcessEnvironment values;
    values.insert(QStringLiteral("LAB_EXPORT_TARGET"), link);
    QString output;
    EXPECT_TRUE(support::runOutsideProcess(QStringLiteral("ExportLinkRule.DISABLED_AnOrdinaryUserExportsToAName"), values, &output))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("it is a link that another user made in a shared folder"))) << output.toStdString();
    EXPECT_EQ(contentOf(document), QByteArray("my thesis"));
    EXPECT_TRUE(filesIn(sharedFolder) == QStringList{QStringLiteral("pricelist.pdf")}) << filesIn(sharedFolder).join(' ').toStdString();
}

// A link that neither the user nor root made is not followed, wherever the walk of the path meets it
// and whatever it leads to: the user's file or folder, a name in a folder of his, a file of the
// link's maker, a file of a third user's that the user may write (where the link's maker could not),
// or a folder of nobody's from which the name typed goes on into a folder of the user's. Another
// user's folder of his own (0755, 0777, in a 1777 folder or in a plain one as a home) needs no sticky
// bit to hold his link. In a shared folder (the sticky bit: 1777 as /tmp, 1770 of a group) a link is
// followed only when the user or the folder's owner made it. Where hard links are not protected, the
// user's own link given a second name in a folder that is not his is not followed either. The table:
// the link made by the user, by root, by its folder's owner, by a third user, or the user's given a
// second name × its folder × what it leads to × where the walk meets it (the name itself, a later hop
// of the name's chain, a folder above the name, past another link's "../", read from the folder that
// link stands in), as root and as an ordinary user. A refused export says which link it met, stores
// no line, begins nothing and leaves the cell's files as they were; an allowed one writes through the
// links, which stay, and leaves nothing else beside.
TEST_F(ExportPlaceTest, ALinkIsFollowedOnlyWhenTheUserOrRootMadeItWhereverTheWalkMeetsItAndWhateverItLeadsTo) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make links in other users' names";
    const auto build = [](const QString& root, uid_t user) {
        ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
        // Hard links not protected, as the table's exports read it.
        writeFile(root + QStringLiteral("/protected_hardlinks"), "0\n");
        for (const linktable::Cell& c : linktable::cells(root, user)) {
            linktable::build(c);
            ASSERT_FALSE(HasFatalFailure()) << c.what.toStdString();
        }
    };
    QTemporaryDir asRoot;
    build(asRoot.path(), 0);
    ASSERT_FALSE(HasFatalFailure());
    exportThroughTheLinkTable(asRoot.path());

    // The ordinary user 4243, in a program of his own.
    QTemporaryDir asUser;
    build(asUser.path(), 4243);
    ASSERT_FALSE(HasFatalFailure());
    QProcessEnvironment values;
    values.insert(QStringLiteral("LAB_LINK_TABLE"), asUser.path());
    QString output;
    EXPECT_TRUE(support::runOutsideProcess(QStringLiteral("ExportPlaceTest.DISABLED_AnOrdinaryUserExportsThroughTheLinkTable"), values, &output))
        << output.toStdString();
}

// The ordinary user of the test above: as the user 4243, exports through the table made for him and
// checks every cell.
TEST_F(ExportPlaceTest, DISABLED_AnOrdinaryUserExportsThroughTheLinkTable) {
    const QString root = support::outsideValue("LAB_LINK_TABLE");
    ASSERT_FALSE(root.isEmpty());
    // The report definitions stay readable to the user it becomes; root again at the end, so that
    // the test's own folders go with it.
    ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), 0755), 0);
    ASSERT_EQ(::setgroups(0, nullptr), 0);
    ASSERT_EQ(::setresgid(4243, 4243, 0), 0);
    ASSERT_EQ(::setresuid(4243, 4243, 0), 0);
    struct RootAgain {
        ~RootAgain() {
            if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0) std::perror("root again");
        }
    } rootAgain;
    exportThroughTheLinkTable(root);
}

// Where the system lets anyone give another user's file a name (fs.protected_hardlinks off), another
// user can give a link of the user's own, which leads to his document, a second name in a shared
// folder or in a folder of his own, and the name is then the user's by its owner. A link met under
// more than one name in a shared folder, or in a folder that is not the user's (0755 or 0777), is not
// followed there (at the name, at a later hop, as a folder above), and a file with more than one name
// in a shared folder is not replaced: refused before any work, the document as it was, no line.
// Where the system keeps such names from being given, or the folder is the user's own and not
// shared, they are followed and replaced as before, and replacing a name never writes the file of
// its other name. A setting that cannot be read is taken as off.
TEST_F(ExportPlaceTest, ANameThatMayBeAnotherUsersSecondNameOfTheUsersFileIsNotFollowedInASharedFolder) {
    enum class Setting { Off, On, Unread };
    enum class Second { LinkAtTheName, LinkAtAHop, LinkAsAFolderAbove, File };
    QTemporaryDir settingFolder;
    const QString setting = settingFolder.filePath(QStringLiteral("protected_hardlinks"));
    lab::exportplace::setSecondNamesSettingFile(setting);
    struct Restore {
        ~Restore() { lab::exportplace::setSecondNamesSettingFile({}); }
    } restore;
    const auto native = [](const QString& path) { return QFile::encodeName(path); };
    ExportWatch watch;
    for (const Setting kept : {Setting::Off, Setting::On, Setting::Unread}) {
        QFile::remove(setting);
        if (kept != Setting::Unread) writeFile(setting, kept == Setting::Off ? "0\n" : "1\n");
        // Where the second name is given: a folder of the user's, shared (1777) or not (0777), or the
        // user 4242's own, 0755 or 0777.
        struct Where {
            mode_t mode;
            uid_t owner;  // 0: the user
        };
        for (const Where where : {Where{01777, 0}, Where{0777, 0}, Where{0755, 4242}, Where{0777, 4242}}) {
            if (where.owner != 0 && ::geteuid() != 0) continue;  // only root can give a folder away
            const bool sticky = where.mode & S_ISVTX;
            for (const Second second : {Second::LinkAtTheName, Second::LinkAtAHop, Second::LinkAsAFolderAbove, Second::File}) {
                SCOPED_TRACE(QStringLiteral("setting %1, folder %2 of %3, second name %4")
                                 .arg(int(kept))
                                 .arg(where.mode, 0, 8)
                                 .arg(where.owner)
                                 .arg(int(second))
                                 .toStdString());
                dialogs().clearMessages();
                QTemporaryDir root;
                const QString documents = root.filePath(QStringLiteral("home/Documents")), desk = root.filePath(QStringLiteral("home/desk"));
                ASSERT_TRUE(QDir().mkpath(documents) && QDir().mkpath(desk));
                const QString notes = documents + QStringLiteral("/notes.odt");
                writeFile(notes, "my notes");
                // The user's own links: to his document, and to its folder.
                const QString latest = root.filePath(QStringLiteral("home/latest.odt")), docs = root.filePath(QStringLiteral("home/docs"));
                ASSERT_EQ(::symlink(native(notes).constData(), native(latest).constData()), 0);
                ASSERT_EQ(::symlink(native(documents).constData(), native(docs).constData()), 0);
                const QString shared = root.filePath(QStringLiteral("shared"));
                ASSERT_TRUE(QDir().mkpath(shared));
                ASSERT_EQ(::chmod(native(shared).constData(), where.mode), 0);
                // The second name, given in the shared folder (a link's own, not followed).
                const QString of = second == Second::File ? notes : second == Second::LinkAsAFolderAbove ? docs : latest;
                const QString given = shared + (second == Second::LinkAsAFolderAbove ? QStringLiteral("/docs") : QStringLiteral("/report.pdf"));
                ASSERT_EQ(::linkat(AT_FDCWD, native(of).constData(), AT_FDCWD, native(given).constData(), 0), 0) << std::strerror(errno);
                QString named = given;
                if (second == Second::LinkAtAHop) {
                    named = desk + QStringLiteral("/report.pdf");
                    ASSERT_EQ(::symlink(native(given).constData(), native(named).constData()), 0);
                }
                if (second == Second::LinkAsAFolderAbove) named = given + QStringLiteral("/notes.odt");
                // The other user's folder is his once the name is given (as root, standing in for him).
                if (where.owner != 0) {
                    ASSERT_EQ(::chown(native(shared).constData(), where.owner, where.owner), 0);
                }
                const QMap<QString, QByteArray> before = treeOf(root.path());
                const qsizetype lines = storedExportLines().size();
                const int begun = watch.begun;

                const QString said = exportThroughViewer(named);

                // Replacing a file's second name takes the name only: only a shared folder's is kept.
                if ((sticky || (where.owner != 0 && second != Second::File)) && kept != Setting::On) {
                    const QString shownGiven = lab::exportplace::shownPath(given);
                    const QString in = sticky ? QStringLiteral("a shared folder") : QStringLiteral("a folder that is not yours");
                    const QString why =
                        second == Second::File
                            ? QStringLiteral("it is a file with more than one name in a shared folder, where this system lets anyone give "
                                             "another user's file a name, and such a file is not replaced. Choose another name.")
                        : second == Second::LinkAtTheName
                            ? QStringLiteral("it is a link with more than one name in %1, where this system lets anyone give "
                                             "another user's link a name, and such a link is not followed. Choose another name.")
                                  .arg(in)
                            : QStringLiteral("it leads through %1, a link with more than one name in %2, where this system "
                                             "lets anyone give another user's link a name, and such a link is not followed. Choose "
                                             "another name.")
                                  .arg(shownGiven, in);
                    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
                    EXPECT_EQ(theMessageShowingOnce(named),
                              QStringLiteral("The file %1 cannot be written: %2").arg(lab::exportplace::shownPath(named), why));
                    EXPECT_EQ(treeOf(root.path()), before);
                    EXPECT_EQ(storedExportLines().size(), lines);
                    EXPECT_EQ(watch.begun, begun) << "the export began";
                    continue;
                }
                EXPECT_TRUE(said.startsWith(QStringLiteral("Written to\n"))) << dialogs().prompts().join('|').toStdString();
                EXPECT_EQ(storedExportLines().size(), lines + 1);
                // A file's other name keeps the file; a link's leads to the document, written.
                const QString landed = second == Second::File ? given : notes;
                EXPECT_TRUE(contentOf(landed).startsWith("%PDF"));
                EXPECT_EQ(contentOf(notes), second == Second::File ? QByteArray("my notes") : contentOf(landed));
                QMap<QString, QByteArray> after = treeOf(root.path()), expected = before;
                for (const QString& path : {notes, given})
                    for (QMap<QString, QByteArray>* tree : {&after, &expected}) tree->remove(path.mid(root.path().size()));
                EXPECT_EQ(after, expected);
            }
        }
    }
}

// While the user exports into a shared folder, another user swaps two names of his there over and
// over (renameat2 RENAME_EXCHANGE): a real folder of his with his link to the user's documents, or a
// plain file of his with his link to the user's document. Whatever the walk of each export met, no
// file of the user's is replaced, nothing is left beside it, and each export either lands in the real
// folder or is refused with the message of what the walk saw there: never another's (no "device, a
// pipe or a socket" for a plain file). As root, and as the ordinary user 4243. The verdict does not
// depend on how the two interleave: every outcome is checked against what either state allows.
TEST_F(ExportPlaceTest, NamesSwappedWithALinkWhileTheExportsRunLeadNoExportOntoTheUsersFiles) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can act as two other users";
    constexpr int kExports = 150;
    const auto native = [](const QString& path) { return QFile::encodeName(path); };
    const auto refusal = [](const QString& named, const QString& why) {
        return QStringLiteral("The file %1 cannot be written: %2").arg(lab::exportplace::shownPath(named), why);
    };
    const QString throughLink = QStringLiteral("it leads through %1, a link that another user made in a shared folder, and such a "
                                               "link is not followed. Choose another name.");
    const QString othersLink = QStringLiteral("it is a link that another user made in a shared folder, and such a link is not "
                                              "followed. Choose another name.");
    const QString othersFile = QStringLiteral("it is another user's file in a shared folder. Choose another name.");
    enum class Swapped { Folder, Name };
    struct Case {
        const char* what;
        uid_t user;
        Swapped swapped;
    };
    const Case cases[] = {{"a folder, as root", 0, Swapped::Folder},
                          {"a folder, as an ordinary user", 4243, Swapped::Folder},
                          {"the name, as an ordinary user", 4243, Swapped::Name}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        ASSERT_EQ(::chmod(native(root.path()).constData(), 0755), 0);
        const QString home = root.filePath(QStringLiteral("home")), documents = home + QStringLiteral("/Documents");
        ASSERT_TRUE(QDir().mkpath(documents));
        const QString notes = documents + QStringLiteral("/notes.odt");
        writeFile(notes, "my notes");
        for (const QString& mine : {home, documents, notes}) ASSERT_EQ(::chown(native(mine).constData(), c.user, c.user), 0);
        struct stat notesBefore {};
        ASSERT_EQ(::stat(native(notes).constData(), &notesBefore), 0);
        const QString shared = root.filePath(QStringLiteral("shared"));
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_EQ(::chmod(native(shared).constData(), 01777), 0);
        // The other user's two names, and what each outcome may say.
        const QString real = shared + (c.swapped == Swapped::Folder ? QStringLiteral("/box") : QStringLiteral("/name.odt"));
        const QString linked = shared + QStringLiteral("/swap");
        QString named;
        QStringList allowed;
        if (c.swapped == Swapped::Folder) {
            ASSERT_TRUE(QDir().mkdir(real));
            ASSERT_EQ(::chmod(native(real).constData(), 0777), 0);
            ASSERT_EQ(::symlink(native(documents).constData(), native(linked).constData()), 0);
            named = real + QStringLiteral("/notes.odt");
            allowed << QStringLiteral("written") << refusal(named, throughLink.arg(lab::exportplace::shownPath(real)));
        } else {
            writeFile(real, "his own");
            ASSERT_EQ(::symlink(native(notes).constData(), native(linked).constData()), 0);
            named = real;
            allowed << refusal(named, othersLink) << refusal(named, othersFile);
        }
        ASSERT_EQ(::lchown(native(real).constData(), 4242, 4242), 0);
        ASSERT_EQ(::lchown(native(linked).constData(), 4242, 4242), 0);

        QProcessEnvironment swap;
        swap.insert(QStringLiteral("LAB_SWAP_A"), real);
        swap.insert(QStringLiteral("LAB_SWAP_B"), linked);
        auto swapper = support::startOutsideProcess(QStringLiteral("ExportSwap.DISABLED_AnotherUserSwapsTwoNamesOfHisUntilStopped"), swap);
        for (QByteArray line; line != "swapping";) {
            while (!swapper->canReadLine()) ASSERT_TRUE(swapper->waitForReadyRead(-1)) << "the other user stopped before he swapped";
            line = swapper->readLine().trimmed();
        }
        QStringList outcomes;
        if (c.user == 0) {
            outcomes = exportAgainAndAgain(named, kExports);
        } else {
            QProcessEnvironment values;
            values.insert(QStringLiteral("LAB_EXPORT_TARGET"), named);
            values.insert(QStringLiteral("LAB_EXPORT_USER"), QString::number(c.user));
            values.insert(QStringLiteral("LAB_EXPORT_TIMES"), QString::number(kExports));
            QString output;
            EXPECT_TRUE(support::runOutsideProcess(QStringLiteral("ExportPlaceTest.DISABLED_AnOrdinaryUserExportsOverAndOver"), values, &output))
                << output.toStdString();
            for (const QString& line : output.split(QLatin1Char('\n')))
                if (line.startsWith(QStringLiteral("outcome: "))) outcomes << line.mid(9);
        }
        // Still swapping at the end: it stops only on a failure, which it says.
        EXPECT_EQ(swapper->state(), QProcess::Running) << swapper->readAll().toStdString();
        ::kill(pid_t(swapper->processId()), SIGKILL);
        swapper->waitForFinished(-1);

        ASSERT_EQ(outcomes.size(), kExports);
        QMap<QString, int> counted;
        for (const QString& outcome : outcomes) ++counted[outcome];
        for (auto it = counted.cbegin(); it != counted.cend(); ++it)
            EXPECT_TRUE(allowed.contains(it.key())) << it.value() << " times: " << it.key().toStdString();
        struct stat notesAfter {};
        ASSERT_EQ(::stat(native(notes).constData(), &notesAfter), 0);
        EXPECT_EQ(notesAfter.st_ino, notesBefore.st_ino) << "the user's document was replaced";
        EXPECT_EQ(contentOf(notes), QByteArray("my notes"));
        EXPECT_EQ(filesIn(documents), QStringList{QStringLiteral("notes.odt")});
        // What landed is in the other user's real folder, whichever of his names it has now.
        if (counted.value(QStringLiteral("written")) > 0) {
            const QString folder = QFileInfo(real).isSymLink() ? linked : real;
            EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("notes.odt")});
            EXPECT_TRUE(contentOf(folder + QStringLiteral("/notes.odt")).startsWith("%PDF"));
        }
        if (c.user == 0) {
            EXPECT_EQ(storedExportLines().size(), counted.value(QStringLiteral("written")));
        }
    }
}

// The other user of the test above: as the user 4242, exchanges his two names over and over, says
// once he has, and goes on until he is stopped; a failed exchange is said, and ends him.
TEST(ExportSwap, DISABLED_AnotherUserSwapsTwoNamesOfHisUntilStopped) {
    const QByteArray a = QFile::encodeName(support::outsideValue("LAB_SWAP_A"));
    const QByteArray b = QFile::encodeName(support::outsideValue("LAB_SWAP_B"));
    ASSERT_EQ(::setgid(4242), 0);
    ASSERT_EQ(::setuid(4242), 0);
    for (bool first = true;; first = false) {
        if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) != 0) {
            std::printf("the exchange failed: %s\n", std::strerror(errno));
            std::fflush(stdout);
            return;
        }
        if (first) {
            std::printf("swapping\n");
            std::fflush(stdout);
        }
    }
}

// The ordinary user of the test above: exports the four-field report to the name it is given, the
// times it is told, and says each outcome: "written", or the message shown.
TEST_F(ExportPlaceTest, DISABLED_AnOrdinaryUserExportsOverAndOver) {
    const auto user = support::outsideValue("LAB_EXPORT_USER").toUInt();
    ASSERT_NE(user, 0u);
    // The report definitions stay readable to the user it becomes; root again at the end, so that
    // the test's own folders go with it.
    ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), 0755), 0);
    ASSERT_EQ(::setgroups(0, nullptr), 0);
    ASSERT_EQ(::setresgid(user, user, 0), 0);
    ASSERT_EQ(::setresuid(user, user, 0), 0);
    struct RootAgain {
        ~RootAgain() {
            if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0) std::perror("root again");
        }
    } rootAgain;
    for (const QString& outcome : exportAgainAndAgain(support::outsideValue("LAB_EXPORT_TARGET"), support::outsideValue("LAB_EXPORT_TIMES").toInt()))
        std::printf("outcome: %s\n", qPrintable(outcome));
    std::fflush(stdout);
}

// The other program of the tests of links above: as the ordinary user 4243, it begins an export to the name it
// is given, and says what it was told.
TEST(ExportLinkRule, DISABLED_AnOrdinaryUserExportsToAName) {
    ASSERT_EQ(::setgid(4243), 0);
    ASSERT_EQ(::setuid(4243), 0);
    try {
        lab::exportplace::PlacedExport placed(support::outsideValue("LAB_EXPORT_TARGET"));
        std::printf("begun: %s\n", qPrintable(placed.partialPath()));
    } catch (const platform::ReportError& e) {
        std::printf("%s\n", e.what());
    }
    std::fflush(stdout);
}

}  // namespace
}  // namespace reportout_test
