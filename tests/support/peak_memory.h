#pragma once
// The process's peak resident memory, as the kernel counts it, with a reset: a test measures what
// one operation took at its worst.

#include <QFile>
#include <QtGlobal>

namespace kalmora::testing
{

// Starts a new peak at the present resident size (the kernel's clear_refs, value 5).
inline void ResetPeakMemory()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// The peak resident size since the last reset (VmHWM), in MiB; -1 when unknown.
inline qint64 PeakMemoryMiB()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return -1;
}

// The resident size now (VmRSS), in MiB.
inline qint64 ResidentMemoryMiB()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return -1;
}

} // namespace kalmora::testing
