// What a benchmark reads of its own process's memory, for the counters beside its times.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

namespace bench {

// Resident memory of the process, in MiB.
inline double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

}  // namespace bench
