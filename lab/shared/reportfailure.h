// The text a user is shown for a failure of the report output: the description of a database or
// report error, or the message of any other error.
#pragma once

#include "lab/shared/reprintplace.h"

#include <QString>

#include <exception>

namespace modGlobal {

// `printedAgain`: for a print-out that has neither a period nor rows to choose (a charge slip), where
// it is printed again (F8): a read of it stopped for running past the time a command may take then
// says where to print it again, or who can, for the user signed in now (ReprintPlace), instead of
// choosing a shorter period or fewer rows.
QString ReportFailureText(std::exception_ptr failure, const lab::ReprintPlace& printedAgain = {});

}  // namespace modGlobal
