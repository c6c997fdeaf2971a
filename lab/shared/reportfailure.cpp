#include "lab/shared/reportfailure.h"

#include "lab/shared/globals.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/reporting.h"

namespace modGlobal {

QString ReportFailureText(std::exception_ptr failure, const lab::ReprintPlace& printedAgain) {
    // The end of a session is no failure to describe: it goes on to the user action that waited,
    // where the session's own trap stops it.
    platform::rethrowIfSessionEnded(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const platform::ReportError& e) {
        return e.description();
    } catch (const platform::DatabaseError& e) {
        // The database's words for a read stopped at its time limit tell a report's user to choose a
        // shorter period or fewer rows; a print-out has neither, and is printed again elsewhere.
        if (e.kind() != platform::DatabaseError::Kind::OverTime || printedAgain.isEmpty()) return e.description();
        const auto& connection = lab::G().gcnnMain;
        const int seconds = connection ? connection->commandTimeout() : 0;
        const QString limit = seconds == 1  ? QStringLiteral("the 1 second")
                              : seconds > 0 ? QStringLiteral("the %1 seconds").arg(seconds)
                                            : QStringLiteral("the time");
        return QStringLiteral("Reading it took longer than %1 a command may take, and was stopped. %2")
            .arg(limit, printedAgain.printAgainSentence());
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unexpected error.");
    }
}

}  // namespace modGlobal
