// The layering of the tree, read from its #include lines: platform/ includes only platform/;
// backends/ never includes lab/ and lab/ never includes backends/; a folder includes only folders
// built before it (LAB_FOLDERS in the root CMakeLists.txt), and product code never includes app/ or
// the tests. The include roots of the build refuse most of these already; this test names every
// offending line at once, whatever the build sees.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const QStringList& folderOrder() {
    static const QStringList order = QString::fromLatin1(LAB_FOLDER_ORDER).split(QLatin1Char(','));
    return order;
}

QString layerOf(const QString& folder) { return folder.section(QLatin1Char('/'), 0, 0); }

// The folder of the order that holds `path` (the longest one), else the path's first part.
QString folderOf(const QString& path, const QStringList& order) {
    QString best;
    for (const QString& f : order)
        if (path.startsWith(f + QLatin1Char('/')) && f.size() > best.size()) best = f;
    return best.isEmpty() ? layerOf(path) : best;
}

// Why a file of folder `from` may not include a header of folder `to`; empty when it may.
QString violation(const QString& from, const QString& to, const QStringList& order) {
    if (from == to) return {};
    const QString fromLayer = layerOf(from), toLayer = layerOf(to);
    // The program and the tests wire everything together.
    if (fromLayer == QLatin1String("app") || fromLayer == QLatin1String("tests") || fromLayer == QLatin1String("bench"))
        return {};
    if (toLayer == QLatin1String("app") || toLayer == QLatin1String("tests") || toLayer == QLatin1String("bench"))
        return QStringLiteral("%1/ is not used by the program's libraries").arg(toLayer);
    if (fromLayer == QLatin1String("platform")) return QStringLiteral("platform/ includes only platform/");
    if (toLayer == QLatin1String("platform")) return {};
    if (fromLayer != toLayer) return QStringLiteral("%1/ does not use %2/").arg(fromLayer, toLayer);
    const qsizetype a = order.indexOf(from), b = order.indexOf(to);
    if (a < 0 || b < 0) return QStringLiteral("a folder that is not in LAB_FOLDERS");
    if (b > a) return QStringLiteral("%1 is built after %2").arg(to, from);
    return {};
}

struct Offence {
    QString file;
    int line;
    QString include;
    QString why;
};

// Every include of a product file that breaks the layering.
std::vector<Offence> offences(const QString& root, const QStringList& order) {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    static const QStringList layers = {QStringLiteral("platform"), QStringLiteral("backends"), QStringLiteral("lab"),
                                       QStringLiteral("app"), QStringLiteral("tests"), QStringLiteral("bench")};
    std::vector<Offence> found;
    const QDir top(root);
    for (const QString& layer : {QStringLiteral("platform"), QStringLiteral("backends"), QStringLiteral("lab")}) {
        QDirIterator it(top.filePath(layer), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = top.relativeFilePath(it.next());
            const QString from = folderOf(path, order);
            QFile file(top.filePath(path));
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                found.push_back({path, 0, {}, QStringLiteral("cannot be read")});
                continue;
            }
            QTextStream in(&file);
            for (int n = 1; !in.atEnd(); ++n) {
                const auto m = include.match(in.readLine());
                if (!m.hasMatch()) continue;
                const QString target = m.captured(1);
                if (!layers.contains(target.section(QLatin1Char('/'), 0, 0)) || !target.contains(QLatin1Char('/')))
                    continue;  // a header beside the file
                const QString why = violation(from, folderOf(target, order), order);
                if (!why.isEmpty()) found.push_back({path, n, target, why});
            }
        }
    }
    return found;
}

}  // namespace

TEST(Layering, EachDirectionOfADependencyIsAllowedOrRefused) {
    const QStringList order = {"platform",    "backends/qtui",  "backends/localdb",         "backends/components",
                               "lab/shared",  "lab/pricing",    "lab/shell",                "lab/charging", "lab/requests",
                               "lab/buildfiles/catalogue",      "lab/buildfiles/reference", "app"};
    const struct {
        const char* from;
        const char* to;
        bool allowed;
    } cases[] = {
        {"platform", "platform", true},
        {"platform", "backends/qtui", false},          // an interface including an implementation
        {"platform", "lab/shared", false},
        {"backends/localdb", "platform", true},
        {"backends/components", "backends/localdb", true},
        {"backends/localdb", "backends/components", false},  // built after it
        {"backends/qtui", "lab/shared", false},              // backends never use lab
        {"lab/shared", "platform", true},
        {"lab/shell", "lab/pricing", true},
        {"lab/pricing", "lab/shell", false},                 // a subsystem built after it
        {"lab/shell", "backends/localdb", false},            // lab never uses backends
        {"lab/buildfiles/reference", "lab/buildfiles/catalogue", true},
        {"lab/buildfiles/catalogue", "lab/buildfiles/reference", false},
        {"lab/shared", "tests", false},
        {"lab/requests", "app", false},
        {"lab/requests", "lab/charging", true},
        {"lab/charging", "lab/requests", false},   // the posting units lie below the request windows
        {"lab/unlisted", "lab/shared", false},              // every folder has its place in the order
        {"app", "backends/localdb", true},
        {"tests", "backends/localdb", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(violation(QString::fromLatin1(c.from), QString::fromLatin1(c.to), order).isEmpty(), c.allowed)
            << c.from << " -> " << c.to;

    // A file belongs to the longest folder of the order that holds it.
    EXPECT_EQ(folderOf(QStringLiteral("lab/buildfiles/reference/frmX.h"), order), QStringLiteral("lab/buildfiles/reference"));
    EXPECT_EQ(folderOf(QStringLiteral("backends/localdb/native/f.cpp"), order), QStringLiteral("backends/localdb"));
    EXPECT_EQ(folderOf(QStringLiteral("lab/unlisted/x.h"), order), QStringLiteral("lab"));
}

TEST(Layering, ATreeWithAWrongWayIncludeIsCaught) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    auto write = [&](const QString& path, const QByteArray& text) {
        root.mkpath(QFileInfo(path).path());
        QFile f(root.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(QStringLiteral("lab/shared/globals.h"), "#pragma once\n#include \"platform/database.h\"\n#include <QString>\n");
    write(QStringLiteral("lab/pricing/engine.cpp"),
          "#include \"lab/pricing/engine.h\"\n#include \"lab/shared/globals.h\"\n#include \"helper.h\"\n"
          "  #  include \"backends/localdb/localdb.h\"\n");
    write(QStringLiteral("platform/money.h"), "#include \"lab/shared/globals.h\"\n");
    const QStringList order = {"platform", "backends/localdb", "lab/shared", "lab/pricing"};
    const auto found = offences(dir.path(), order);
    ASSERT_EQ(found.size(), 2u);
    QStringList lines;
    for (const auto& o : found) lines << QStringLiteral("%1:%2 %3").arg(o.file).arg(o.line).arg(o.include);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("lab/pricing/engine.cpp:4 backends/localdb/localdb.h"),
                                  QStringLiteral("platform/money.h:1 lab/shared/globals.h")}));
}

TEST(Layering, EveryIncludeOfTheTreePointsTheRightWay) {
    ASSERT_FALSE(folderOrder().isEmpty());
    for (const auto& o : offences(QString::fromUtf8(LAB_SOURCE_DIR), folderOrder()))
        ADD_FAILURE() << o.file.toStdString() << ":" << o.line << " includes " << o.include.toStdString() << ": "
                      << o.why.toStdString();
}

// The laboratory's code lets pending events run only through modGlobal::DoEvents, which lets none run
// while a transaction is open on the shared connection and ends a loop whose session ended or whose
// window was closed meanwhile; it runs no event loop of its own. Two places stand apart: the splash,
// which blinks before anyone has signed in (no user input runs there), and the program's end, after
// the user was let go of.
TEST(Layering, TheLaboratoryLetsEventsRunOnlyThroughDoEvents) {
    const QString root = QString::fromUtf8(LAB_SOURCE_DIR);
    const QStringList apart{QStringLiteral("lab/shared/modGlobal_checks.cpp"), QStringLiteral("lab/shell/frmSplash.cpp"),
                            QStringLiteral("lab/shell/frmLABMain.cpp")};
    const QRegularExpression runsEvents(QStringLiteral(R"(processEvents\s*\(|QEventLoop\s+\w+|sendPostedEvents\s*\()"));
    int files = 0;
    for (QDirIterator it(root + QStringLiteral("/lab"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        ++files;
        if (apart.contains(relative)) continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << relative.toStdString();
        int line = 0;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString text = in.readLine();
            ++line;
            if (text.trimmed().startsWith(QLatin1String("//"))) continue;
            if (runsEvents.match(text).hasMatch())
                ADD_FAILURE() << relative.toStdString() << ":" << line << " lets events run itself: "
                              << text.trimmed().toStdString() << " (use modGlobal::DoEvents)";
        }
    }
    EXPECT_GT(files, 100);
}
