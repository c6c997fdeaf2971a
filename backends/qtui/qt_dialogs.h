// Message boxes, file dialogs, prompts and modal showing on Qt Widgets.
#pragma once

#include "platform/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include <memory>
#include <vector>

namespace qtui {

class QtDialogs : public platform::Dialogs {
public:
    platform::MsgResult message(const platform::MessageRequest& request) override;
    // A QDialog gives its result code, any other window 0. The window is shown application-modal
    // and a local event loop runs until it is closed, hidden or destroyed; a window that closes
    // itself while it is being shown returns at once.
    int showModal(QWidget* window) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString inputText(QWidget* parent, const QString& title, const QString& prompt, const QString& initial,
                      bool password, bool* ok) override;
    // The windows in showModal's loops, message boxes, file dialogs and prompts included (they are
    // shown through it).
    std::vector<platform::ShownModal> shownModals() const override;
    void cancelShownBoxes() override;
    // A local event loop until the lock screen is hidden, closed or destroyed.
    void waitUntilHidden(QWidget* lockScreen) override;

private:
    std::vector<QPointer<QWidget>> m_shown;  // outermost first
};

// The pieces of a message box, kept apart so that they can be checked without showing anything.
QMessageBox::StandardButtons standardButtons(platform::MsgButtons buttons);
// The default button (1, 2 or 3, in the order the buttons appear); out of range: the first.
QMessageBox::StandardButton defaultStandardButton(platform::MsgButtons buttons, int defaultButton);
// The button that Esc and the window's close button answer with: Cancel when there is one, No for
// Yes/No, OK for OK alone, Abort (the answer that stops) for Abort/Retry/Ignore.
QMessageBox::StandardButton escapeStandardButton(platform::MsgButtons buttons);
QMessageBox::Icon messageIcon(platform::MsgIcon icon);
platform::MsgResult toMsgResult(QMessageBox::StandardButton button);
// A message box set up for `request`, not yet shown.
std::unique_ptr<QMessageBox> createMessageBox(const platform::MessageRequest& request, QWidget* parent);

// The program's file dialog, set up and not yet shown: Qt's own dialog (never a desktop's native one),
// which tells each listed file's icon and type by its name, without opening it, and refuses a file
// of the database the program holds open (platform/heldfiles.h), and a name to save under that holds
// a wildcard character ("*", "?"), with a message, staying open.
std::unique_ptr<QFileDialog> createFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                                              const QString& filter, QFileDialog::AcceptMode mode);

// File-dialog filters: the classic form "Rich Text Format (*.rtf)|*.rtf|Text (*.txt)|*.txt" becomes
// Qt's "Rich Text Format (*.rtf);;Text (*.txt)"; text already in Qt's form is returned unchanged.
QString toQtFilter(const QString& filter);

}  // namespace qtui
