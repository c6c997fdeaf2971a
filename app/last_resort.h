// The program's last line against an error that no action trapped: every action traps its own and
// shows its description, but an exception that still escapes an event handler must not reach Qt's
// event loop (which cannot carry it and would end the program with the user's work). The handler
// logs it, tells the user what went wrong, and lets the program go on with the next event.
#pragma once

#include <QApplication>

#include <functional>

namespace app {

// Runs `deliver` (the delivery of one event); an exception that escapes it is logged and shown, and
// the event counts as not handled. An error raised while the message of an earlier one is on screen
// is only logged, so that a fault that repeats cannot stack message boxes.
bool deliverTrapped(const std::function<bool()>& deliver);

// How the program delivers one event: an Alt+letter key that no access key took (its button is off,
// or no button has it) goes nowhere, where a text box would otherwise type its letter; every other
// event goes to `receiver` through deliverTrapped.
bool deliverToProgram(QObject* receiver, QEvent* event);

// The program's application object: every event goes through deliverToProgram.
class LaboratoryApplication : public QApplication {
public:
    LaboratoryApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace app
