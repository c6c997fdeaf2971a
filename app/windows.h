// The windows of the later subsystems that the main window opens, registered by class name.
#pragma once

namespace app {

void registerLaboratoryWindows();

}  // namespace app
