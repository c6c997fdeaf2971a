// Creating the outside result components through the program's component factory, and the texts
// shared by the windows that hand requests to them.
#pragma once

#include "platform/components.h"

#include <QString>

#include <exception>
#include <memory>

namespace lab::results {

// Each raises std::runtime_error when the component cannot be created on this workstation (no
// factory, or the factory has none of that role).
std::unique_ptr<platform::ResultEntry> CreateResultEntry();
std::unique_ptr<platform::LISResultEntry> CreateLISResultEntry();
std::unique_ptr<platform::ResultViewer> CreateResultViewer();

// The description of an error as a message shows it.
QString ErrorText(const std::exception& e);

// The message of a request that its header look-up did not find: nothing is handed over.
QString RequestNotFoundText(const QString& requestNumber);

}  // namespace lab::results
