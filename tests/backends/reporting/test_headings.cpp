// Every report of reports/ shows each column's heading whole: a heading wider than its column (after
// the columns are narrowed to the page) is cut short with "...", and the reader cannot tell what
// the column holds ("Hospital ...", "Secti...").
#include "page_room.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// The room a cell leaves its text, as the pages draw it.
constexpr double kPageMargin = 36;
constexpr double kCellPadding = 4;

}  // namespace

TEST(ReportHeadings, EveryColumnHeadingFitsItsColumn) {
    const QFontMetricsF fm(reporting_test::pageFont(true));  // the headings' font
    const QDir folder(QStringLiteral(LAB_SOURCE_DIR "/reports"));
    const auto files = folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    QStringList cut;
    for (const QFileInfo& info : files) {
        QFile file(info.absoluteFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto top = reporting::parseDefinition(file.readAll(), info.completeBaseName(), info.fileName());
        const double pageWidth = top->landscape ? top->paper.height() : top->paper.width();
        QVector<std::shared_ptr<const reporting::Definition>> pending = {top};
        while (!pending.isEmpty()) {
            const auto def = pending.takeLast();
            pending += def->subreports;
            double total = 0;
            for (const auto& c : def->columns) total += c.width;
            const double available = pageWidth - 2 * kPageMargin;
            const double scale = total > available ? available / total : 1.0;
            for (const auto& c : def->columns) {
                const double room = c.width * scale - kCellPadding;
                if (fm.horizontalAdvance(c.heading) > room)
                    cut << QStringLiteral("%1/%2: \"%3\" needs %4 pt, has %5")
                               .arg(info.fileName(), def->name, c.heading)
                               .arg(fm.horizontalAdvance(c.heading) + kCellPadding, 0, 'f', 0)
                               .arg(c.width * scale, 0, 'f', 0);
            }
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.size() << " headings cut short:\n" << cut.join(u'\n').toStdString();
}
