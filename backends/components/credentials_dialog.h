// The window behind both password prompts of the stand-ins (the log-in and the rights prompt): a
// user field, a password field, OK and Cancel. OK runs the check it is given; a wrong answer is
// shown under the window's title and leaves the window open for another try. A check the database
// refused until the program is started again (its log-on bookkeeping is a save) closes the window
// instead, since no answer can pass it any more: the error is kept for whoever showed the window,
// who says it once. The typed password is cleared after every try, on Cancel and when the window
// goes.
#pragma once

#include <QDialog>
#include <QString>

#include <exception>
#include <functional>

class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace components {

class CredentialsDialog : public QDialog {
    Q_OBJECT
public:
    // Returns an empty text when the check passed, else the message to show.
    using Check = std::function<QString(const QString& userId, const QString& password)>;

    ~CredentialsDialog() override;

    QLineEdit* txtUserID;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdOK_Click();
    void cmdCancel_Click();

    // The error that closed the window (DatabaseError::Kind::RestartNeeded), or null.
    std::exception_ptr stopped() const { return m_stopped; }

protected:
    // `userCaption` labels the user field ("User ID:", "Employee ID:"); `title` is the window's
    // title and the title of its messages.
    CredentialsDialog(const QString& title, const QString& userCaption, Check check, QWidget* parent);

    // The outer layout, for a window that adds a line above the fields.
    QVBoxLayout* mainLayout() const { return m_layout; }
    // The row of buttons, for a window that adds one.
    QHBoxLayout* buttonRow() const { return m_buttons; }
    // Runs a check of the typed values as OK does: the window closes when it passes, else says why.
    void runCheck(const Check& check);

private:
    QString m_title;
    Check m_check;
    std::exception_ptr m_stopped;
    QVBoxLayout* m_layout;
    QHBoxLayout* m_buttons;
};

}  // namespace components
