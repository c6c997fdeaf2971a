// A name typed into Qt's file dialog as the program shows it for a report's export (Laboratory Price
// List › More › PDF), key by key through the window system at a clerk's pace, in a folder whose
// folders share their first letters (`exports/` beside `elsewhere/` and `extra/`): the dialog's
// completer pops its list up over the name's box and closes it again as the name grows, and the
// window system gives the keys typed meanwhile to the list. Every key reaches the name's box, and
// the report is written at the name typed, and nowhere else.
#include "lab/shared/frmReportViewer.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/keyboard.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>

namespace unlocktest::typednames {
namespace {

using namespace std::chrono_literals;

// Counts the showings of a window.
class Showings : public QObject {
public:
    explicit Showings(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++count;
        return false;
    }
};

class TypedExportNames : public UnlockWithRealDialogs {
protected:
    // What one export saw.
    struct Typed {
        QString inBox;       // the name's box once the last key was typed
        int listShown = 0;   // how many times the completer's list popped up meanwhile
        QString writtenTo;   // what the viewer says it wrote
        QStringList said;    // the boxes that came up
    };

    // The price list's More › PDF; in the file dialog, at `folder`, `name` typed at `pace`, then Save.
    Typed exportTyping(const QString& folder, const QString& name, std::chrono::milliseconds pace) {
        Typed typed;
        AsShown user([&](QWidget* w) {
            if (auto* viewer = qobject_cast<lab::frmReportViewer*>(w)) {
                // The clerk waits for the pages before he exports.
                for (QWidget* child : viewer->findChildren<QWidget*>())
                    if (child->metaObject()->indexOfMethod("waitForReading(bool)") >= 0)
                        QMetaObject::invokeMethod(child, "waitForReading", Qt::DirectConnection, Q_ARG(bool, true));
                viewer->cmdMore_Click();
                viewer->imgPDF_Click();
                typed.writtenTo = viewer->lblExported->isVisible() ? viewer->lblExported->toolTip() : QString();
                viewer->close();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
                typeInto(*dialog, folder, name, pace, typed);
            } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
                typed.said << box->text();
                box->escapeButton() ? box->escapeButton()->click() : box->reject();
            }
        });
        EXPECT_TRUE(support::runAsEvent([&] { main->findChild<QAction*>(QStringLiteral("mRep_PriceList"))->trigger(); }));
        QCoreApplication::sendPostedEvents();
        return typed;
    }

    // The clerk goes to `folder`, waits for its folders to be listed, clicks in the name's box and
    // types the name, then clicks Save.
    static void typeInto(QFileDialog& dialog, const QString& folder, const QString& name, std::chrono::milliseconds pace,
                         Typed& typed) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(model && box && buttons && box->completer());
        dialog.setDirectory(folder);
        const QModelIndex listed = model->index(folder);
        while (model->rowCount(listed) < 3) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        support::clickOnScreen(box);
        const Showings list(box->completer()->popup());
        support::typeAtKeyboard(name, pace);
        typed.inBox = box->text();
        typed.listShown = list.count;
        support::clickOnScreen(buttons->button(QDialogButtonBox::Save));
        if (dialog.isVisible()) dialog.reject();  // refused: nothing left to wait on
    }
};

// Names typed at 10, 20, 40 and 80 ms a key, each into a folder of its own: `exports/name.pdf` and
// `extra/Lab Summary.pdf` from the folder, and a whole path to `elsewhere/`. The completer's list
// pops up on the first letter, and every name is whole in the box and written where it says.
TEST_F(TypedExportNames, EveryKeyTypedWhileTheCompletersListComesAndGoesReachesTheName) {
    const QStringList names = {QStringLiteral("exports/name.pdf"), QStringLiteral("extra/Lab Summary.pdf"),
                               QStringLiteral("%1/elsewhere/x-1.pdf")};
    QStringList faults;
    int typedNames = 0;
    for (const std::chrono::milliseconds pace : {10ms, 20ms, 40ms, 80ms}) {
        for (const QString& pattern : names) {
            QTemporaryDir tree;
            ASSERT_TRUE(tree.isValid());
            for (const char* sub : {"exports", "elsewhere", "extra"}) ASSERT_TRUE(QDir(tree.path()).mkdir(QString::fromLatin1(sub)));
            const QString name = QString(pattern).replace(QStringLiteral("%1"), tree.path());
            const QString path = QDir(tree.path()).filePath(name);
            const QString row = QStringLiteral("%1 at %2 ms a key").arg(name).arg(pace.count());
            const int linesBefore = int(auditLines().size());
            const Typed typed = exportTyping(tree.path(), name, pace);
            ++typedNames;
            const auto fault = [&](const QString& what) { faults << row + QStringLiteral(": ") + what; };
            if (typed.listShown == 0) fault(QStringLiteral("the completer's list never popped up"));
            if (typed.inBox != name) fault(QStringLiteral("the box reads \"%1\"").arg(typed.inBox));
            if (!typed.said.isEmpty()) fault(QStringLiteral("said: ") + typed.said.join(QStringLiteral(" | ")));
            if (typed.writtenTo != QDir::toNativeSeparators(path)) fault(QStringLiteral("\"Written to\" says \"%1\"").arg(typed.writtenTo));
            // The file at the name typed, and no other anywhere in the folder.
            QStringList files;
            for (QDirIterator it(tree.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();)
                files << it.next();
            if (files != QStringList{path}) fault(QStringLiteral("the folder holds: ") + files.join(QStringLiteral(", ")));
            const QStringList exported = auditLines().mid(linesBefore).filter(QStringLiteral("EXPORTED"));
            if (exported.size() != 1 || !exported.first().endsWith(QDir::toNativeSeparators(path), Qt::CaseInsensitive))
                fault(QStringLiteral("the audit trail says: ") + exported.join(QStringLiteral(" | ")));
        }
    }
    EXPECT_EQ(typedNames, 12);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace unlocktest::typednames
