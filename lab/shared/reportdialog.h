// What the report parameter dialogs (frmDateEntry, frmDoctorDate, frmGridSelection) have in common:
// one window object per kind, loaded anew from its design for the showing after the one that
// unloaded it; Esc and the close box act as the dialog's own cancel; and the title strip, the
// "&Ok" / "&Cancel" buttons, the captions and the date pickers they are built from.
#pragma once

#include "lab/shared/datebox.h"
#include "lab/shared/globals.h"

#include <QDialog>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

class QLabel;
class QPushButton;

namespace lab {

class ReportParameterDialog : public QDialog {
    Q_OBJECT
public:
    // True once the dialog has closed: its next use loads a new one.
    bool unloaded() const { return m_unloaded; }

    // Esc acts as the dialog's cancel.
    void reject() override;
    // Every way the dialog ends unloads it.
    void done(int result) override;

protected:
    ReportParameterDialog() : QDialog(nullptr) {}

    // The one dialog of kind `Form`: created by `create` and loaded (Form_Load) on first use and
    // again after the last showing unloaded it; dropped when the shared state is reset. A failure
    // while loading reaches the caller and leaves no half-loaded dialog behind.
    template <class Form>
    static Form& loadedInstance(const std::function<Form*()>& create) {
        if (windowExists<Form>() && runSlot<Form>()->unloaded()) releaseWindow<Form>();
        return runWindow<Form>([&create] {
            std::unique_ptr<Form> form(create());
            form->Form_Load();
            return form.release();
        });
    }

    // What Esc and the close box do; by default the dialog unloads storing nothing.
    virtual void cancel() { done(QDialog::Rejected); }
    void closeEvent(QCloseEvent* event) override;

    // The light blue title strip across the top (450 twips high) with the title label `lblTitle`
    // (design text "Report Date"), and an icon before it when `withIcon`.
    QLabel* addTitleStrip(int widthTwips, bool withIcon);
    // The flat buttons cmdDate(0) "&Ok" and cmdDate(1) "&Cancel", side by side from the given place;
    // a click calls `click` with the button's index. "&Ok" is the dialog's default button: Enter in a
    // date box, a list or any other box that has no Enter of its own presses it; Enter on a button
    // that has the keyboard presses that button.
    std::array<QPushButton*, 2> addOkCancel(int leftTwips, int topTwips, const std::function<void(int)>& click);
    // A field's caption (Tahoma 8.25 bold) at the left of a frame.
    static QLabel* addCaption(QWidget* frame, const QString& text, int topTwips, int widthTwips,
                              const QString& name = {});
    // A month/day/year date box with a calendar.
    static DateBox* addDatePicker(QWidget* frame, const QString& name, int leftTwips, int topTwips);
    // Whether every box shows a date a report can cover (01/01/1900 to 12/31/2099): the first that
    // shows anything else is named in a message, as it shows it, and given the keyboard, and false
    // is returned.
    bool possibleDates(std::initializer_list<DateBox*> pickers);

private:
    bool m_unloaded = false;
};

}  // namespace lab
