// The demo hospital with the program's own windows and actions registered, as the running program
// has them; every window is hidden and the registries emptied when the test ends.
#pragma once

#include "app/windows.h"
#include "lab/shell/modShell.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QApplication>
#include <QWidget>

namespace apptest {

class RegisteredWindows : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        app::registerLaboratoryWindows();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        shell::clearWindowRegistry();
        shell::clearActionRegistry();
        EntryTest::TearDown();
    }
};

}  // namespace apptest
