// The questions of Qt's own file dialog, under the program's real dialogs (every window in its own
// event loop, as the running program shows it): Laboratory Price List › More › Export to PDF, and in
// the file dialog a file's Delete, or a name that exists already, stops at the dialog's question
// when the lock comes. Another user unlocks: the question goes with the file dialog and the viewer,
// the notice names them, and the file is neither deleted nor written over, even by a Yes of his.
#include "lab/shared/frmReportViewer.h"
#include "lab/shell/frmStandBy.h"
#include "platform/reporting.h"
#include "tests/app/unlock_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

namespace unlocktest {
namespace {

class UnlockFileDialog : public UnlockWithRealDialogs {
protected:
    void SetUp() override {
        UnlockWithRealDialogs::SetUp();
        ASSERT_TRUE(folder.isValid());
        kept = folder.filePath(QStringLiteral("keep-copy.pdf"));
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kOriginal);
        file.close();
    }

    // ADMIN exports the price list to PDF; in the file dialog `ask` brings up the dialog's question,
    // over which the lock comes and MT01 unlocks. MT01 then answers Yes to whatever question of
    // the file dialog he still finds. Returns whether the export's event went on.
    bool exportAndUnlockAtTheQuestion(const QString& question, const std::function<void(QFileDialog&)>& ask) {
        bool wentOn = true;
        AsShown user([&](QWidget* w) {
            if (auto* standBy = qobject_cast<lab::frmStandBy*>(w)) {
                standBy->cmdOK_Click();
            } else if (auto* viewer = qobject_cast<lab::frmReportViewer*>(w)) {
                // The user waits for the pages before he exports.
                for (QWidget* child : viewer->findChildren<QWidget*>())
                    if (child->metaObject()->indexOfMethod("waitForReading(bool)") >= 0)
                        QMetaObject::invokeMethod(child, "waitForReading", Qt::DirectConnection, Q_ARG(bool, true));
                viewer->cmdMore_Click();
                viewer->imgPDF_Click();
                if (viewer->isVisible()) viewer->close();  // the road went elsewhere: nothing left to wait on
            } else if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
                ask(*dialog);
            } else if (auto* menu = qobject_cast<QMenu*>(w)) {
                // The file dialog's context menu: Delete.
                for (QAction* item : menu->actions())
                    if (item->objectName() == QLatin1String("qt_delete_action")) {
                        menu->setActiveAction(item);
                        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                        QApplication::sendEvent(menu, &enter);
                    }
                if (menu->isVisible()) menu->close();
            } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
                if (isNotice(box->text())) {
                    atNotice.shown = true;
                    atNotice.text = box->text();
                    atNotice.windows = shownWindows();
                    atNotice.windows.removeAll(QStringLiteral("QMessageBox \"Security Check\""));
                    atNotice.band = main->lblTmpAnnounce->text();
                    atNotice.changes = changes();
                    box->button(QMessageBox::Ok)->click();
                    // MT01 answers Yes to a question of the file dialog still up after the notice.
                    QMetaObject::invokeMethod(
                        qApp,
                        [question] {
                            for (QWidget* top : QApplication::topLevelWidgets())
                                if (auto* left = qobject_cast<QMessageBox*>(top);
                                    left && left->isVisible() && left->text() == question)
                                    left->button(QMessageBox::Yes)->click();
                        },
                        Qt::QueuedConnection);
                } else if (box->text() == question) {
                    seen << box->text();
                    lockAndUnlock(mt01);
                } else {
                    seen << box->text();
                    box->escapeButton() ? box->escapeButton()->click() : box->reject();
                }
            }
        });
        wentOn = support::runAsEvent([&] { main->findChild<QAction*>(QStringLiteral("mRep_PriceList"))->trigger(); });
        QCoreApplication::sendPostedEvents();
        return wentOn;
    }

    // What holds after another user's unlock over the file dialog's question.
    void expectEverythingClosedUnwritten(const QString& question) {
        EXPECT_EQ(seen, QStringList{question});
        ASSERT_TRUE(atNotice.shown);
        EXPECT_TRUE(atNotice.text.startsWith(QStringLiteral("ADMIN had these windows open under his own rights: List of "
                                                            "Laboratory Exams.")))
            << atNotice.text.toStdString();
        for (const QString& named : {QStringLiteral("the file dialog \"Export Report\""),
                                     QStringLiteral("the message \"%1\"").arg(question.simplified())})
            EXPECT_TRUE(atNotice.text.contains(named)) << named.toStdString() << "\n" << atNotice.text.toStdString();
        EXPECT_TRUE(atNotice.windows.isEmpty()) << atNotice.windows.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(atNotice.band.startsWith(QStringLiteral("Signed in as Teodoro S. Villaran."))) << atNotice.band.toStdString();
        EXPECT_TRUE(shownWindows().isEmpty()) << shownWindows().join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(auditLinesAfterLogOn().isEmpty()) << auditLinesAfterLogOn().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(auditLines().filter(QStringLiteral("EXPORTED")).isEmpty()) << auditLines().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(changes(), atNotice.changes);
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the file was deleted";
        EXPECT_EQ(file.readAll(), kOriginal);
    }

    static constexpr const char* kOriginal = "%PDF-1.4 the copy kept";
    QTemporaryDir folder;
    QString kept;
    QStringList seen;  // the file dialog's questions and other boxes, as they came
};

// Right-click a file › Delete: "Are you sure you want to delete 'keep-copy.pdf'?" stands when the
// lock comes.
TEST_F(UnlockFileDialog, TheDeleteQuestionGoesWithTheFileDialogAndTheFileStays) {
    const QString question = QStringLiteral("Are you sure you want to delete 'keep-copy.pdf'?");
    const bool delivered = exportAndUnlockAtTheQuestion(question, [&](QFileDialog& dialog) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_TRUE(model && list);
        // The file is chosen once the folder is listed.
        auto chosen = std::make_shared<bool>(false);
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&, model, list, chosen](const QString& path) {
            if (*chosen || QDir(path) != QDir(folder.path())) return;
            *chosen = true;
            support::runAsEvent([&] {
                const QModelIndex file = model->index(kept);
                list->selectionModel()->select(file, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                list->setCurrentIndex(file);
                // Right-click on it: the dialog's own menu, whose Delete the user picks (below).
                emit list->customContextMenuRequested(list->visualRect(file).center());
                if (dialog.isVisible()) dialog.reject();  // no question came: nothing left to wait on
            });
        });
        dialog.setDirectory(folder.path());
    });
    EXPECT_TRUE(delivered);
    expectEverythingClosedUnwritten(question);
}

// A name that exists: "keep-copy.pdf already exists. Do you want to replace it?" stands when the
// lock comes.
TEST_F(UnlockFileDialog, TheReplaceQuestionGoesWithTheFileDialogAndTheFileIsNotWrittenOver) {
    const QString question = QStringLiteral("keep-copy.pdf already exists.\nDo you want to replace it?");
    const bool delivered = exportAndUnlockAtTheQuestion(question, [&](QFileDialog& dialog) {
        dialog.setDirectory(folder.path());
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("keep-copy.pdf"));
        static_cast<QDialog&>(dialog).accept();  // Save, as pressed
        if (dialog.isVisible()) dialog.reject();  // no question came: nothing left to wait on
    });
    EXPECT_TRUE(delivered);
    expectEverythingClosedUnwritten(question);
}

}  // namespace
}  // namespace unlocktest
