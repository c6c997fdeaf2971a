// Every test executable starts here: the offscreen platform and one application, which fails the
// running test when the end of a session (another user's unlock) reaches Qt's event delivery: it
// crossed Qt's own frames, which are not built to be unwound, instead of stopping at the user action
// that Qt called (platform::runInSession). It fails the running test too when pending events run
// (processEvents, a nested loop) while a transaction is open on a test's database: a key, a box, the
// idle lock, another user's unlock or a timer's write would act inside the transaction, as a box
// shown then would (ScriptedDialogs).
#include "platform/dialogs.h"
#include "tests/support/localdb_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QMetaEnum>

namespace {

class CrossingDetector : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        // Read before the delivery: the handler may delete either.
        const QEvent::Type type = event->type();
        const char* className = receiver ? receiver->metaObject()->className() : "nothing";
        const QString name = receiver ? receiver->objectName() : QString();
        try {
            return QApplication::notify(receiver, event);
        } catch (const platform::SessionEnded&) {
            const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            ADD_FAILURE() << "the end of a session crossed Qt's own frames: the event "
                          << (typeName ? typeName : "?") << " (" << int(type) << ") to " << className << " \""
                          << name.toStdString() << "\" was left by it instead of the user action Qt called";
            return true;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    CrossingDetector app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Laboratory"));
    // The main thread's dispatcher wakes at every processEvents and every turn of a nested loop.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &app, [] {
        if (support::transactionOpen())
            ADD_FAILURE() << "pending events run while a transaction is open: nothing of the user's may run "
                             "before it has committed or rolled back";
    }, Qt::DirectConnection);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
