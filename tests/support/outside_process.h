// Another process beside the test: a second start of the program, a tool that opens the data folder.
// The test executable runs one of its own disabled tests as that process, with values passed in
// its environment; in an ordinary run those tests are not run at all.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

namespace support {

// Starts this executable running only `test` ("Suite.DISABLED_Name") with `values` added to its
// environment. The child's standard output is read through the process; its errors go to the test's.
std::unique_ptr<QProcess> startOutsideProcess(const QString& test, const QProcessEnvironment& values);

// Starts `test` as above and waits for it to end; true when it ran and passed.
bool runOutsideProcess(const QString& test, const QProcessEnvironment& values, QString* output = nullptr);

// A value the starting test passed (empty when this process was not started by one).
QString outsideValue(const char* name);

}  // namespace support
