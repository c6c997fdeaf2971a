#include "lab/shared/reportfailure.h"

#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/reporting.h"

namespace modGlobal {

QString ReportFailureText(std::exception_ptr failure) {
    // The end of a session is no failure to describe: it goes on to the user action that waited,
    // where the session's own trap stops it.
    platform::rethrowIfSessionEnded(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const platform::ReportError& e) {
        return e.description();
    } catch (const platform::DatabaseError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unexpected error.");
    }
}

}  // namespace modGlobal
