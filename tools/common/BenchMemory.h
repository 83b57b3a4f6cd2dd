#pragma once
// The memory of a benchmark's own process, as the kernel and the allocator
// count it.
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QList>

#include <algorithm>
#include <cstdio>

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

// Where the resident memory lies, from /proc/self/smaps and the allocator:
// the heap (glibc's main arena and the arenas of other threads, told apart by
// their 64 MB boundary, with what is in use and what is free in them; Mesa's
// display lists and Qt's images come through the heap too), other anonymous
// memory (thread stacks, JIT code, blocks above the allocator's mapping
// threshold), and the file mappings by library, the largest first. AIndent
// starts every line.
inline void PrintMemoryBreakdown(const char* AIndent = "  ")
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    struct TPart
    {
        QByteArray Name;
        double Kb = 0;
        int Mappings = 0;
    };
    QList<TPart> parts;
    const auto add = [&](const QByteArray& AName, double AKb) {
        for (TPart& part : parts)
            if (part.Name == AName) {
                part.Kb += AKb;
                ++part.Mappings;
                return;
            }
        parts.append(TPart{AName, AKb, 1});
    };
    QByteArray name;
    double sizeKb = 0;
    bool arenaAligned = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        if (line.contains('-') && !line.endsWith(" kB") && !line.startsWith("VmFlags")) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            name = fields.size() > 5 ? fields.mid(5).join(' ') : QByteArray();
            // A thread's malloc arena is a 64 MB reservation at a 64 MB boundary.
            const qulonglong start = fields.value(0).split('-').value(0).toULongLong(nullptr, 16);
            arenaAligned = start % (qulonglong(64) << 20) == 0;
            const int slash = name.lastIndexOf('/');
            if (slash >= 0)
                name = name.mid(slash + 1);
            continue;
        }
        if (line.startsWith("Size:"))
            sizeKb = line.mid(5).trimmed().split(' ').first().toDouble();
        if (!line.startsWith("Rss:"))
            continue;
        const double rss = line.mid(4).trimmed().split(' ').first().toDouble();
        if (rss <= 0)
            continue;
        if (!name.isEmpty())
            add(name, rss);
        else if (arenaAligned && sizeKb <= 65536)
            add("anonymous: malloc arenas of threads", rss);
        else if (sizeKb >= 8188 && sizeKb <= 8196) // a thread's stack
            add("anonymous: 8 MB mappings (thread stacks)", rss);
        else
            add("anonymous: other (large blocks, JIT, buffers)", rss);
    }
    std::sort(parts.begin(), parts.end(), [](const TPart& A, const TPart& B) { return A.Kb > B.Kb; });
    const struct mallinfo2 info = mallinfo2();
    std::printf("%smalloc: %.1f MB in use (%.1f MB of it in blocks of their own mappings), %.1f MB free in the "
                "arenas, %.1f MB held by the arenas\n",
                AIndent, double(info.uordblks + info.hblkhd) / 1048576.0, double(info.hblkhd) / 1048576.0,
                double(info.fordblks) / 1048576.0, double(info.arena) / 1048576.0);
    double shown = 0, total = 0;
    for (const TPart& part : parts)
        total += part.Kb;
    for (const TPart& part : parts) {
        if (part.Kb < 1024 && shown > 0)
            break;
        std::printf("%s%7.1f MB  %s (%d mappings)\n", AIndent, part.Kb / 1024.0, part.Name.constData(),
                    part.Mappings);
        shown += part.Kb;
    }
    std::printf("%s%7.1f MB  the rest; %.1f MB resident in all\n", AIndent, (total - shown) / 1024.0,
                total / 1024.0);
}
