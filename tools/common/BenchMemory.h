#pragma once
// The memory of a benchmark's own process, as the kernel and the allocator
// count it.
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QList>

#include <malloc.h>

// The resident memory of this process in MB (VmRSS), -1 when unknown.
inline double ResidentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The bytes the C heap has handed out and not had back, in MB: what of the
// resident memory the program (and the libraries it calls, Mesa's display
// lists among them) holds, apart from freed heap not yet returned.
inline double HeapInUseMB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}
