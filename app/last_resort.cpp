#include "app/last_resort.h"

#include "platform/database.h"
#include "platform/dialogs.h"

#include <QDebug>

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
    } catch (const platform::DatabaseError& e) {
        report(e.description());
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("an error of unknown kind"));
    }
    return false;
}

bool LaboratoryApplication::notify(QObject* receiver, QEvent* event) {
    return deliverTrapped([&] { return QApplication::notify(receiver, event); });
}

}  // namespace app
