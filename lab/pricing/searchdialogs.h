// What the exam search and the reader search dialogs share: the window's shape (a heading, a frame
// with the search box, a frame with the result list, "&Select" and "&Cancel" at the bottom right)
// and Enter in the search box.
#pragma once

#include <QString>

#include <functional>

class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lab::searchdialog {

// The object names and captions of one dialog's shared parts.
struct Layout {
    QString heading;           // the heading's text
    QString headingName;       // lblTitle, lblHeader
    QString searchFrame;       // caption of the frame around the search box
    QString searchBoxName;     // txtSearchCriteria, txtSearch
    QString listFrame;         // caption of the frame around the list (may be empty)
    QString listFrameName;     // fraList, fraResults
    QString cancelName;        // cmdCancel, cmdClose
};

struct Parts {
    QLabel* heading = nullptr;
    QGroupBox* searchFrame = nullptr;
    QLineEdit* searchBox = nullptr;
    QGroupBox* listFrame = nullptr;
    QPushButton* select = nullptr;
    QPushButton* cancel = nullptr;
};

// Builds the shared parts and lays the dialog out around `list`, which goes into the list frame.
// Neither button is a default button: Enter belongs to the search box and the list.
Parts build(QDialog& dialog, QWidget* list, const Layout& layout);

// Enter in the search box runs `search` with the box's text. A failing search is shown, as the
// failure of any user action is, and the dialog stays open.
void searchOnEnter(QLineEdit* box, std::function<void(const QString&)> search);

}  // namespace lab::searchdialog
