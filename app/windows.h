// The windows and launchers of the subsystems that the main window opens, registered by class.
#pragma once

#include <QStringList>

namespace app {

void registerLaboratoryWindows();

// The windows and actions that the main window's entries and menus name but that are not part of
// the program yet (they show "Not available yet"). A subsystem that registers one of them takes it
// off this list; a test keeps the list and the registry in step with the entry table and the menus.
QStringList namesNotBuiltYet();

}  // namespace app
