/*
 * Launches this same executable as a child that runs one named test, adding extra environment
 * values on top of the current ones. Either returns the running process or waits for it and
 * reports whether it passed.
 */
#include "tests/support/outside_process.h"

#include <QCoreApplication>

namespace support {

std::unique_ptr<QProcess> startOutsideProcess(const QString& test, const QProcessEnvironment& values) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(values);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Without the second flag, the filter could not reach a DISABLED_ test.
    process->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=%1").arg(test), QStringLiteral("--gtest_also_run_disabled_tests")});
    // A timeout of -1 means no time limit.
    process->waitForStarted(-1);
    return process;
}

bool runOutsideProcess(const QString& test, const QProcessEnvironment& values, QString* output) {
    const auto process = startOutsideProcess(test, values);
    process->waitForFinished(-1);
    if (output) *output = QString::fromLocal8Bit(process->readAllStandardOutput());
    // A crash fails the run even if its exit code reads zero.
    return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

QString outsideValue(const char* name) { return qEnvironmentVariable(name); }

}  // namespace support
