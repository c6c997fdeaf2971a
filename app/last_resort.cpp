#include "app/last_resort.h"

#include "platform/database.h"
#include "platform/dialogs.h"

#include "lab/shared/formhelpers.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDebug>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace app {

namespace {

void report(const QString& description) {
    static bool showing = false;
    qCritical().noquote() << "Unhandled error:" << description;
    if (showing) return;
    showing = true;
    try {
        platform::msgBox(QStringLiteral("An unexpected error occurred: %1\n\nThe program goes on. If the error comes "
                                        "back, tell the system administrator.")
                             .arg(description),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
    } catch (...) {
        qCritical() << "The error could not be shown.";
    }
    showing = false;
}

}  // namespace

bool deliverTrapped(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const platform::SessionEnded&) {
        // Another user's unlock ended the session this event's handler was waiting in: its
        // windows are closed, and nothing it would have done is done. It should have stopped at
        // the user action Qt called (platform::runInSession): it crossed Qt's own frames to here.
        qWarning() << "The end of a session reached the event delivery past a handler that does not stop it.";
        return true;
    } catch (const platform::DatabaseError& e) {
        report(e.description());
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("an error of unknown kind"));
    }
    return false;
}

namespace {

// A box that would type the letter of an Alt key: text boxes, editable lists and spin boxes (a grid's
// cells keep their own key handling).
bool typesText(QObject* receiver) {
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w) return false;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p)) return false;
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->isEditable();
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w);
}

}  // namespace

bool deliverToProgram(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::KeyPress && modGlobal::IsAccessKey(*static_cast<QKeyEvent*>(event)) && typesText(receiver))
        return true;
    return deliverTrapped([&] { return qApp->QApplication::notify(receiver, event); });
}

bool LaboratoryApplication::notify(QObject* receiver, QEvent* event) { return deliverToProgram(receiver, event); }

}  // namespace app
