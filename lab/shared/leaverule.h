// The rule of a box that runs when the keyboard leaves it: it sets what follows from what the box
// holds (an age from a birth date, a value put right, a cell typed kept in its grid) or refuses it,
// keeping the keyboard there.
//
// A button can act while the box still has the keyboard: its access key (Alt+S) presses it and
// leaves the keyboard where it was, and so does Enter on a dialog's default button; a rule run only
// when the keyboard moves would not have run, and the button would act on the box as typed. A click
// moves the keyboard out of the box in the middle of the press: a message the rule shows then takes
// the rest of the click, which is lost. So, in one place for every window, the rule of the box with
// the keyboard runs before a button of its window acts, however the button is pressed:
//  - its access key, or Enter on the dialog's default button: the rule runs, then the button acts,
//    at once, before the next key or click the user gave is handled;
//  - a click: the rule runs before the keyboard moves; once it has passed, the button gets the
//    keyboard and is clicked, whatever the rule showed meanwhile.
// A rule that refuses keeps the keyboard in its box, and the button does nothing. Leaving for an
// exempt control (Cancel, Close, Exit) runs no rule, and pressing one acts without it. A rule that
// ran before a button does not run again when the keyboard then leaves the box unchanged.
//
// A box with a rule may stand inside another box with its own (a grid's quantity box in the grid):
// the keyboard leaving the inner box for a control outside both runs the inner rule, then, when it
// passed, the outer one; a button outside both, pressed meanwhile, waits for both the same way.
#pragma once

#include <QList>

#include <functional>

class QWidget;

namespace lab {

// Which moves of the keyboard out of the box run its rule.
enum class LeftBy {
    AnyMove,   // any move to another control of the window, the window's own too (Enter moving on)
    UserMove,  // the user's own moves only: Tab, Shift+Tab, a click, an access key; not the window
               // moving the keyboard on by itself after a step or a save
};

// Sees every press of a button of every window from now on: the leave rules above run before it,
// and a button's access key clicks the button at once, as a click of the mouse does, so that what
// the user typed after the key (Esc, a click on the close box) acts after the button has acted.
// Installed for the whole run by the first window made for it (lab::runWindow) and by the first
// leave rule; calling it again does nothing.
void WatchButtonPresses();

// Gives `box` its leave rule: `check` runs when the keyboard leaves the box (or a control inside it)
// for another control of its window, and before any button of the window acts while the box has
// the keyboard. `check` answers false to refuse what the box holds (it has said why): the keyboard
// stays in the box and the button does nothing; an error it raises is shown, and refuses. Leaving
// for an `exempt` control (the window's Cancel, Close or Exit), or pressing one, runs nothing. The
// window giving the keyboard to another window (a message, a search window, the lock screen) is not
// leaving the box.
void OnLeave(QWidget* box, std::function<bool()> check, QList<QWidget*> exempt = {}, LeftBy by = LeftBy::AnyMove);

// Runs the leave rule of `box` now, as the keyboard leaving it would (Enter moving on from the box):
// false when it refused. It does not run again as the keyboard then leaves the box unchanged. A box
// without a rule passes.
bool RunLeaveRule(QWidget* box);

// When a cell of `grid` is being typed in (an editor over the cell has the keyboard), the keyboard
// goes back to the grid, which keeps what was typed and runs what follows from it: a rule that reads
// the grid's cells before a button acts reads them as typed.
void KeepTypedCell(QWidget* grid);

// The leave rule of a grid whose cells are typed into an editor over the cell: before a button of
// its window acts while a cell is being typed in, the keyboard goes back to the grid, which keeps
// what was typed (and runs what follows from it) as leaving the cell by a click always did.
void KeepTypedCells(QWidget* grid);

}  // namespace lab
