// bench-sector-merge [DATABASE]
//
// Reads a generated sector file of 5,000 records (VORs, NDBs and fixes, half
// of them with identifiers the database already has, some written twice) and
// merges it into a world-sized navigation database: the database file given,
// else the shipped one beside this program (Data/halvex.navdb.zip) when it
// was made, else 120,000 generated fixes with 4,000 VORs and 4,000 NDBs. As a
// reference it times the lookup by scanning the list (the database's own
// SearchDBForFIXByID) for a sample of the records and scales it to all of
// them. The last line:
//   result: X.XXX s read, Y.YYY s merge of N records (A added) into M fixes;
//           a scan per record would take Z.Z s (ratio R)
// Goal: the read and merge together well under a second.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "foundation/UProgressIntf.h"
#include "navdb/UNavData.h"
#include "navimport/USectorFile.h"

namespace {

constexpr int GeneratedFixes = 120000;
constexpr int SectorRecords = 5000;

// The identifier the generator gives record AIndex (five letters of A..Z).
QString GeneratedID(int AIndex)
{
    QString id(5, u'A');
    for (int i = 4; i >= 0; --i, AIndex /= 26)
        id[i] = QChar(u'A' + AIndex % 26);
    return id;
}

void Generate(TNavData& ADb)
{
    const auto add = [](const INodePtr& AList, const char* AKind, const QString& AID, int AIndex) {
        INodePtr record = AList->GetNodeList()->AddNew(QString::fromLatin1(AKind), ntElement);
        record->SetAttr(u"ID", AID);
        record->SetAttr(u"Lat", QString::number(-80 + (AIndex % 1600) * 0.1, 'f', 1));
        record->SetAttr(u"Lon", QString::number(-179 + (AIndex % 3580) * 0.1, 'f', 1));
    };
    for (int i = 0; i < GeneratedFixes; ++i)
        add(ADb.DB_FIXes, "FIX", GeneratedID(i * 3), i);
    for (int i = 0; i < 4000; ++i) {
        add(ADb.DB_VORs, "VOR", GeneratedID(i * 7).left(3), i);
        add(ADb.DB_NDBs, "NDB", GeneratedID(i * 11).left(2), i);
    }
}

// A sector file: half of its identifiers taken from the database (as they
// are, or in lower case), half new, and every tenth record written twice.
QByteArray SectorText(const TNavData& ADb)
{
    const auto existing = [&](const INodePtr& AList, int AIndex) {
        const INodeCollectionPtr records = AList->GetNodeList();
        return records->GetCount() > 0
                   ? records->GetItem((AIndex * 7919) % records->GetCount())->GetAttr(u"ID")
                   : QString();
    };
    QByteArray text = "; generated\r\n";
    const char* const headers[] = {"[VOR]", "[NDB]", "[FIXES]"};
    const INodePtr lists[] = {ADb.DB_VORs, ADb.DB_NDBs, ADb.DB_FIXes};
    const int shares[] = {SectorRecords / 10, SectorRecords / 10, SectorRecords - SectorRecords / 5};
    int written = 0;
    for (int kind = 0; kind < 3; ++kind) {
        text += headers[kind];
        text += "\r\n";
        for (int i = 0; i < shares[kind]; ++i, ++written) {
            QString id =
                i % 2 ? existing(lists[kind], i) : QStringLiteral("Q%1").arg(written, 5, 10, QChar(u'0'));
            if (i % 4 == 1)
                id = id.toLower();
            if (i % 10 == 9)
                id = QStringLiteral("Q%1").arg(written - 1, 5, 10, QChar(u'0'));
            const QByteArray position = QStringLiteral("N%1.%2.%3.000 W%4:%5:%6")
                                            .arg(i % 90, 3, 10, QChar(u'0'))
                                            .arg(i % 60, 2, 10, QChar(u'0'))
                                            .arg((i * 7) % 60, 2, 10, QChar(u'0'))
                                            .arg(i % 180, 3, 10, QChar(u'0'))
                                            .arg((i * 3) % 60, 2, 10, QChar(u'0'))
                                            .arg((i * 11) % 60, 2, 10, QChar(u'0'))
                                            .toLatin1();
            text += id.toLatin1() + ' ';
            if (kind < 2)
                text += kind == 0 ? "113.10 " : "375 ";
            text += position + (kind < 2 ? " ;Generated\r\n" : "\r\n");
        }
    }
    return text;
}

int Count(const INodePtr& AList)
{
    return AList->GetNodeList()->GetCount();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/Data/halvex.navdb.zip");
    const QString database = args.size() > 1 ? args[1] : (QFile::exists(shipped) ? shipped : QString());

    TNavData db;
    QElapsedTimer timer;
    timer.start();
    if (!database.isEmpty()) {
        if (!db.LoadDatabase(database)) {
            std::fprintf(stderr, "bench-sector-merge: %s could not be read\n", qPrintable(database));
            return 1;
        }
        std::printf("database: %s\n", qPrintable(database));
    } else {
        Generate(db);
        std::printf("database: generated (no Data/halvex.navdb.zip beside the program)\n");
    }
    std::printf("database: %.2f s, %d VORs, %d NDBs, %d fixes\n", timer.nsecsElapsed() / 1e9,
                Count(db.DB_VORs), Count(db.DB_NDBs), Count(db.DB_FIXes));

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("generated.sct"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(SectorText(db)) < 0) {
            std::fprintf(stderr, "bench-sector-merge: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }

    timer.restart();
    TSectorReadCounts counts;
    const INodePtr sector = ReadSectorFile(file, counts);
    const double readSeconds = timer.nsecsElapsed() / 1e9;

    // The reference: one scan of the fix list per record, for a sample.
    constexpr int Sample = 100;
    const INodeCollectionPtr fixes = db.DB_FIXes->GetNodeList();
    timer.restart();
    int found = 0;
    for (int i = 0; i < Sample; ++i)
        found += db.SearchDBForFIXByID(QStringLiteral("Q%1").arg(i, 5, 10, QChar(u'0'))) ? 1 : 0;
    const double scanSeconds = timer.nsecsElapsed() / 1e9 / Sample * counts.Records;

    TNullProgress progress;
    const int fixesBefore = Count(db.DB_FIXes);
    timer.restart();
    const int added = MergeSectorData(db, sector, &progress);
    const double mergeSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("read: %.3f s, %d records, %d bad lines\n", readSeconds, counts.Records, counts.BadLines);
    std::printf("merge: %.3f s, %d added (%d fixes)\n", mergeSeconds, added,
                Count(db.DB_FIXes) - fixesBefore);
    std::printf(
        "result: %.3f s read, %.3f s merge of %d records (%d added) into %d fixes; a scan per record would "
        "take %.1f s (ratio %.0f)\n",
        readSeconds, mergeSeconds, counts.Records, added, fixesBefore, scanSeconds,
        mergeSeconds > 0 ? scanSeconds / mergeSeconds : 0.0);
    (void)found;
    return 0;
}
