// The file dialog's refusal of a name to write that holds a control character or an invisible one
// that turns the text around: such a name would break, or disguise, every line it is shown or logged
// in (the viewer's "Written to" label, the export's audit line).
#include "backends/qtui/qt_dialogs.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

TEST(QtDialogsFileDialog, ANameToSaveUnderWithAControlOrDirectionCharacterIsRefusedAndTheDialogStaysOpen) {
    support::DialogsScope scripted;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto typeAndSave = [&](const QString& typed) {
        std::unique_ptr<QFileDialog> dialog = qtui::createFileDialog(nullptr, QStringLiteral("Export Report"), folder.path(),
                                                                     QStringLiteral("PDF Document (*.pdf)"), QFileDialog::AcceptSave);
        dialog->show();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(name, nullptr);
        if (name) name->setText(typed);
        QMetaObject::invokeMethod(dialog.get(), "accept");  // the Save button
        const bool taken = !dialog->isVisible() && dialog->result() == QDialog::Accepted;
        dialog->reject();
        return taken;
    };
    const QStringList typed = {QStringLiteral("a\tb.pdf"), QStringLiteral("a") + QChar(0x1b) + QStringLiteral("b.pdf"),
                               QStringLiteral("a") + QChar(0x01) + QStringLiteral(".pdf"),
                               QStringLiteral("a") + QChar(0x7f) + QStringLiteral(".pdf"),
                               QStringLiteral("slip") + QChar(0x202e) + QStringLiteral("fdp.exe"),
                               QStringLiteral("a") + QChar(0x2066) + QStringLiteral("b.pdf")};
    for (const QString& name : typed) {
        SCOPED_TRACE(name.toStdString());
        scripted->clearMessages();
        EXPECT_FALSE(typeAndSave(name));
        ASSERT_EQ(scripted->messages().size(), 1u);
        EXPECT_TRUE(scripted->lastMessage().prompt.contains(
            QStringLiteral("\" is not a name a file can be given: it holds a line break, a tab or another control or invisible "
                           "character (shown here as <U+...>). Type the name without it.")))
            << scripted->lastMessage().prompt.toStdString();
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

}  // namespace
