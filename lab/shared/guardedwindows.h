// Windows opened behind the rights prompt belong to the user signed in when the prompt was passed.
//
// The prompt is asked when a guarded window opens (User Rights, Module Settings, ...). What it lets
// through is that user's, not the workstation's: when another user unlocks the workstation, those
// windows close without saving, and a save of such a window checks, when it runs, that the right
// was passed for the user signed in at that moment. The grant lives on the window itself, so that it
// goes with the window and a window opened without a prompt holds none.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace lab {

struct RightGrant {
    QString deptCode;   // "00" administration, "3" the laboratory
    QString rightCode;  // "7" user rights, ...
    QString title;      // the prompt's title, as the user saw it
    QString holder;     // the employee signed in when the prompt was passed
    QString approver;   // the employee whose password passed it (the holder or a supervisor)
};

// Marks `window` as opened under `grant`, replacing any grant of an earlier opening.
void GrantWindow(QWidget* window, const RightGrant& grant);
// The grant `window` was opened under; an empty holder when none.
RightGrant WindowGrant(const QWidget* window);

// The name of `window` in messages: its caption, or, for a window whose caption is blank, the
// caption of the menu item that opened it (as given by SetMenuCaption).
QString WindowName(const QWidget* window);
void SetMenuCaption(QWidget* window, const QString& caption);

// Whether `window` may save now: it was opened behind its rights prompt for the user signed in at
// this moment. Otherwise the user is told why, nothing is saved, and false is returned.
bool RightHoldsForSave(QWidget* window);

// Closes, without saving and without asking, every window of the program opened under the rights
// of a user other than `employee`, and returns their captions. Their unsaved input is dropped: a
// window shown again starts afresh, as every guarded window does when it opens, and keeps its grant
// until its prompt is passed again, so that a save pressed in it meanwhile is refused.
QStringList CloseWindowsGrantedToOthers(const QString& employee);

}  // namespace lab
