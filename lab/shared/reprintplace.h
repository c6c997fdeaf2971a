// Where a print-out that a save owes is printed again: a key of the main window, named as its key
// panel names it ("F8 (Chargeslip Duplicate/Cancellation)"). A message names the key only to a
// user whose rights open what it opens; to anyone else it says who can print it again ("a user with
// the right to reprint charge slips"), since the key does nothing for him.
//
// A box worded so may be read later by someone else: another user's unlock names, in his notice,
// the boxes the user before had open, as they said. What a place said there is said again for the
// user who reads the notice (WordedForSignedIn), so that it never sends him to a key that does
// nothing for him, nor hides from him the key that does.
#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

namespace lab {

struct ReprintPlace {
    QKeySequence key;  // the main window's key
    QString name;      // the key as its panel names it: "F8 (Chargeslip Duplicate/Cancellation)"
    QString reprints;  // what is printed there: "charge slips"

    bool isEmpty() const { return name.isEmpty(); }
    // Whether the key opens its window for the user signed in now (SetMainKeyOpens).
    bool opensForSignedIn() const;
    // The clause that tells the user signed in now who prints it again: "F8 (Chargeslip
    // Duplicate/Cancellation) prints it again" or "a user with the right to reprint charge slips can
    // print it again". An empty place: empty.
    QString printsItAgain() const;
    // The sentence that tells the user signed in now where to print it again: "Print it again from
    // F8 (Chargeslip Duplicate/Cancellation)." or "A user with the right to reprint charge slips
    // can print it again.". An empty place: empty.
    QString printAgainSentence() const;
};

// The main window answers whether its key opens what it opens for the user signed in now (its
// item enabled, the rights of its entry held); it sets this when it is made. A program without its
// main window (a window run on its own) has no such answer: every key is taken to open.
void SetMainKeyOpens(std::function<bool(const QKeySequence&)> opens);

// `shown`, a text shown to whoever was signed in then (a box's prompt), as the user signed in now
// reads it: each clause or sentence a place gave in it (printsItAgain, printAgainSentence) is the
// one that place gives him; the rest stays word for word.
QString WordedForSignedIn(const QString& shown);

}  // namespace lab
