// A window with a background picture, opened from its menu item as the program opens it, shows the
// picture stretched over the whole window, from corner to corner, under its controls.
#include "lab/shell/frmLABMain.h"
#include "tests/app/registered_windows.h"

#include <QAction>
#include <QApplication>
#include <QImage>

#include <cstdlib>

namespace {

using WindowPictures = apptest::RegisteredWindows;

// Whether `shot` shows, near each of its corners, what `picture` stretched over it shows there.
QStringList cornersUnlike(const QImage& shot, const QImage& picture) {
    const QImage stretched =
        picture.scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    const QImage seen = shot.convertToFormat(QImage::Format_RGB32);
    QStringList unlike;
    const int inset = 3;
    for (const QPoint at : {QPoint(inset, inset), QPoint(seen.width() - 1 - inset, inset),
                            QPoint(inset, seen.height() - 1 - inset),
                            QPoint(seen.width() - 1 - inset, seen.height() - 1 - inset)}) {
        const QColor want = stretched.pixelColor(at), got = seen.pixelColor(at);
        const int off = std::abs(want.red() - got.red()) + std::abs(want.green() - got.green()) +
                        std::abs(want.blue() - got.blue());
        if (off > 12)
            unlike << QStringLiteral("(%1,%2): %3 instead of %4").arg(at.x()).arg(at.y()).arg(got.name(), want.name());
    }
    return unlike;
}

TEST_F(WindowPictures, ListOfItemsExamsHasItsPictureOverTheWholeWindow) {
    QStringList unlike{QStringLiteral("the window was not opened")};
    platform.dialogs().onModal(QStringLiteral("lab::frmItemsExams"), [&](QWidget* w) {
        unlike = cornersUnlike(w->grab().toImage(), QImage(QStringLiteral(":/pictures/background.png")));
        w->hide();
    });
    lab::frmLABMain& main = lab::frmLABMain::instance();
    main.show();
    QAction* item = main.findChild<QAction*>(QStringLiteral("mFM_ListExams"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(unlike.isEmpty()) << unlike.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join('|').toStdString();
}

}  // namespace
