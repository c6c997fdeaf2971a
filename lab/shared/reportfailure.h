// The text a user is shown for a failure of the report output: the description of a database or
// report error, or the message of any other error.
#pragma once

#include <QString>

#include <exception>

namespace modGlobal {

QString ReportFailureText(std::exception_ptr failure);

}  // namespace modGlobal
