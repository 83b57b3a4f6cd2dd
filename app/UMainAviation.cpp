// The aviation map data: the airports, runways, navaids, airways and
// procedures of the navigation database are written into "aviation.mapdata"
// in the configuration folder, which the layer set draws like any map-data
// file. Written anew when it is out of date (at start-up) or always (after
// another database or an import), through a temporary file.
#include "UMainAviation.h"

#include "UMainLayers.h"
#include "UMainStaticData.h"

#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataFileLayers.h"
#include "mapdata/UMapDataLayerSet.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

// The name of the program in which users edit map-data files.
const char* const MapDataEditorName = "the map-data editor";

// A fresh copy (the copy is as new as the moment it was made, so that the
// database is not newer than it). Raises EInOutError.
void CopyFileThroughTemporary(const QString& AFrom, const QString& ATo)
{
    QFile source(AFrom);
    if (!source.open(QIODevice::ReadOnly))
        throw EInOutError(Format(u"\"%s\" could not be read: %s", {AFrom, source.errorString()}));
    const QByteArray bytes = source.readAll();
    SaveFileBytes(ATo, bytes);
}

} // namespace

TMainAviation::TMainAviation(TMainContext& AContext, TMainLayers& ALayers) : FContext(AContext), FLayers(ALayers) {}

bool TMainAviation::NavDatabaseEmpty() const
{
    // A null NavData counts as empty and must be tested first.
    return !NavData || AviationMapDataEmpty(*NavData);
}

QString TMainAviation::AviationFileName() const
{
    // The folder is joined without a separator, so ConfigFolder has to end in one.
    return FContext.ConfigFolder() + QStringLiteral("aviation.mapdata");
}

QString TMainAviation::ShippedAviationFileName(const QString& ADatabase)
{
    return QFileInfo(ADatabase).absolutePath() + QStringLiteral("/aviation.mapdata");
}

bool TMainAviation::ShippedFileServes(const QString& ADatabase) const
{
    return ShippedFileServes(ADatabase, AviationFileName());
}

bool TMainAviation::ShippedFileServes(const QString& ADatabase, const QString& AUserFile)
{
    const QString shipped = ShippedAviationFileName(ADatabase);
    // When the database lies in the configuration folder, both names are the same file, which
    // cannot stand in for itself: with "C:/cfg/nav.db" and the folder "C:/cfg/" both are
    // "C:/cfg/aviation.mapdata" and the answer is false. This quick test comes before the one that
    // needs digests.
    return QFileInfo(shipped).absoluteFilePath() != QFileInfo(AUserFile).absoluteFilePath() &&
           AviationMapDataWrittenFrom(shipped, ADatabase, AviationFullMask);
}

void TMainAviation::StartShippedAviationCheck()
{
    const TNavLoadOptions options = TMainStaticData::ReadNavLoadOptions(false);
    const QString file = AviationFileName();
    // A check already started is not started again, and none is needed when the user's file
    // exists, since CopyShippedAviationMapData then copies nothing.
    if (!options.LoadNavData || FShippedCheck.valid() || QFileInfo::exists(file))
        return;
    // Remembered so that CopyShippedAviationMapData can tell whether the answer still fits, as the
    // settings may name another database by then.
    FCheckedDatabase = options.FileName;
    FCheckedFile = file;
    // The thread gets its own copies of both names and calls the static overload, so it shares no
    // member with the main thread. std::launch::async makes it start now; a deferred check would
    // run only inside get().
    FShippedCheck = std::async(std::launch::async, [database = options.FileName, file] {
        return ShippedFileServes(database, file);
    });
}

void TMainAviation::CopyShippedAviationMapData()
{
    const TNavLoadOptions options = TMainStaticData::ReadNavLoadOptions();
    const QString file = AviationFileName();
    if (!options.LoadNavData || QFileInfo::exists(file))
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    // The check started early serves when it was of this database and file.
    const bool checked = FShippedCheck.valid() && FCheckedDatabase == options.FileName && FCheckedFile == file;
    // get() waits when the check is still running, and it empties the future, so the answer serves
    // once. An answer for another database or file is passed over and the check is made here.
    const bool serves = checked ? FShippedCheck.get() : ShippedFileServes(options.FileName);
    if (!serves)
        return;
    const QString shipped = ShippedAviationFileName(options.FileName);
    try
    {
        // A new user's folder may not have been written to yet.
        QDir().mkpath(QFileInfo(file).absolutePath());
        CopyFileThroughTemporary(shipped, file);
    }
    catch (const std::exception& e)
    {
        // The file is then written at the end of the start-up.
        Log(QStringLiteral("WARNING: ") + QString::fromUtf8(e.what()) + u'.');
        return;
    }
    LogCopied(file, shipped, int(elapsed.elapsed()));
    // Tells UpdateAviationMapData that the file is new and only the steps after a write remain.
    // After a failed copy it stays false, and that method goes its usual way.
    FCopiedAtCreation = true;
}

void TMainAviation::LogCopied(const QString& AFile, const QString& AShipped, int AMilliseconds)
{
    Log(Format(u"\"%s\" copied from \"%s\", which was written from the same database (%d ms).",
               {AFile, AShipped, AMilliseconds}));
}

void TMainAviation::UpdateAviationMapData(bool AForce, const IProgressIndicatorPtr& AProgress)
{
    // With an empty database nothing is written, even with AForce, and a file from before stays.
    // From here on NavData is not null.
    if (NavDatabaseEmpty())
        return;
    const QString database = TMainStaticData::ReadNavLoadOptions().FileName;
    // AForce passes the copy by and writes the file again. Otherwise FinishNewFile gets version 0
    // and no kept name, which leaves it only the pinned layers to do.
    if (FCopiedAtCreation && !AForce)
    {
        // Copied before the layer files were opened: what follows a write,
        // but for reading the file again, is still to be done.
        FCopiedAtCreation = false;
        // There was no file before it (the layers of the older release's
        // built-in ones when their settings were carried over).
        FinishNewFile(FAviationPackCarried ? OlderAviationLayerMask : 0, 0, QString(), QString());
        CheckAviationLayers();
        return;
    }
    FCopiedAtCreation = false;
    if (!AForce && !AviationMapDataOutdated(FContext.ConfigFolder(), database, AviationFullMask))
        return;
    const QString file = AviationFileName();
    // Both branches below write to this name, so the file in use stays whole until
    // ReplaceAviationMapData takes over.
    const QString temporary = file + QStringLiteral(".new");
    // The layers and the version of the old file have to be read now, as another file has this
    // name after the replacement.
    const TAviationLayerMask oldMask = ExistingAviationLayers(file, FAviationPackCarried);
    const int oldVersion = AviationMapDataVersion(file);
    QElapsedTimer elapsed;
    elapsed.start();

    // The file that the database's maker wrote beside it serves as well as
    // one written now when its record names this very database file.
    const bool copy = !AForce && ShippedFileServes(database);
    TAviationMapDataCounts counts;
    try
    {
        if (copy)
            CopyFileThroughTemporary(ShippedAviationFileName(database), temporary);
        else
            WriteAviationMapData(*NavData, temporary, counts, AviationFullMask, QString(), AProgress);
    }
    catch (const std::exception& e)
    {
        // Nothing was replaced yet, so the map goes on with the file it has.
        Log(QStringLiteral("WARNING: \"") + temporary + QStringLiteral("\" could not be written: ") +
            QString::fromUtf8(e.what()) + u'.');
        return;
    }
    // problem has two uses: after a failure it says why the file was not replaced, and after a
    // success with kept filled it says in what way the old file had been changed.
    QString kept, problem;
    if (!ReplaceAviationMapData(temporary, file, kept, problem))
    {
        Log(QStringLiteral("WARNING: ") + problem + QStringLiteral("; \"") + file + QStringLiteral("\" was not written anew."));
        QFile::remove(temporary);
        return;
    }
    if (copy)
        LogCopied(file, ShippedAviationFileName(database), int(elapsed.elapsed()));
    else
        Log(Format(u"\"%s\" written: %s (%d ms).", {file, AviationCountsText(counts), int(elapsed.elapsed())}));
    // The order matters: the settings are stored first, for layers that exist only once the file
    // is read again, and CheckAviationLayers comes last because it looks at the layers then
    // loaded.
    FinishNewFile(oldMask, oldVersion, kept, problem);
    FLayers.ReloadLayersOfKind(lfkMapData);
    CheckAviationLayers();
}

void TMainAviation::FinishNewFile(TAviationLayerMask AOldMask, int AOldVersion, const QString& AKept,
                                  const QString& AProblem)
{
    const QString file = AviationFileName();
    const QString fileKey = MapDataFileKey(QStringLiteral("aviation.mapdata"));
    // An old version of 20 switches the procedure layers on; 21 does not, nor does the 0 passed
    // for a file copied at the start.
    if (AOldVersion >= 1 && AOldVersion <= 20)
    {
        for (int bit = 0; bit < AviationLayerCount; ++bit)
        {
            // The bit number also indexes AviationLayerNames, so the order of the names has to
            // agree with the bits.
            if (!(ProcedureLayerMask & AviationLayerBit(bit)))
                continue;
            const QString key = fileKey + u'.' + AviationLayerNames[std::size_t(bit)];
            // Stored in the configuration as well, since a layer that is not in the registry yet
            // cannot be switched on below.
            Config->WriteBool(QStringLiteral("Layers"), key, true);
            if (TLayer* layer = FContext.Registry ? FContext.Registry->Find(key) : nullptr)
                layer->SetVisible(true);
        }
        Log(QStringLiteral("The layers of the approaches and the procedures switched on: they show what the user "
                           "chose (Show APCH, IAP, SID and STAR), where the file of before showed every one."));
    }

    const QString pinned = Config->ReadString(QStringLiteral("Layers"), QStringLiteral("Pinned"), QString(), false);
    const QString shippedPinned = TConfig::ReadDefaultString(QStringLiteral("Layers"), QStringLiteral("Pinned"), QString());
    QString added;
    // AOldMask names the layers the old file had, so that only pins of layers new with this file
    // are added and the user's own choice for the others stands.
    const QString merged = MergePinnedAviationLayers(pinned, shippedPinned, fileKey, AOldMask, AviationFullMask, added);
    if (!added.isEmpty())
    {
        Config->WriteString(QStringLiteral("Layers"), QStringLiteral("Pinned"), merged);
        // added is one text, also used for the log. It is taken apart at the comma and blank, so
        // no key may contain them.
        for (const QString& key : added.split(QStringLiteral(", ")))
            if (TLayer* layer = FContext.Registry ? FContext.Registry->Find(key) : nullptr)
                layer->SetPinned(true);
        Log(QStringLiteral("Pinned to the Layers drop-down, as the shipped configuration pins them: ") + added +
            QStringLiteral(", which \"") + file + QStringLiteral("\" has now and did not have before."));
    }

    // Empty when there was no changed file to keep, as after the copy at the start-up.
    if (!AKept.isEmpty())
    {
        Log(u'"' + file + QStringLiteral("\" had been changed since Halvex wrote it (") + AProblem +
            QStringLiteral("): it was kept as \"") + AKept + QStringLiteral("\"."));
        const QString editor = QString::fromUtf8(MapDataEditorName);
        const QFileInfo keptInfo(AKept);
        FContext.QueueMessageBox(QMessageBox::Information,
                        QStringLiteral("The map data file aviation.mapdata had been changed since Halvex wrote it (in ") +
                            editor +
                            QStringLiteral(", for example). Halvex has written it anew from the navigation database, "
                                           "and kept the changed file as ") +
                            keptInfo.fileName() + QStringLiteral(" in ") +
                            QDir::toNativeSeparators(keptInfo.absolutePath()) +
                            QStringLiteral(".\r\n\r\nThe kept file is not shown on the map: it is only kept so that "
                                           "your changes are not lost. Copy what you need from it in ") +
                            editor + QStringLiteral(", or delete it."));
    }
}

void TMainAviation::CheckAviationLayers()
{
    TMapDataLayerSet* set = FLayers.MapDataLayers();
    if (!set || NavDatabaseEmpty())
        return;
    QString warning;
    const QString fileKey = MapDataFileKey(QStringLiteral("aviation.mapdata"));
    if (set->IndexOfFile(AviationFileName()) >= 0)
    {
        QStringList missing;
        for (const QString& name : AviationLayerNames)
        {
            int file = -1, level = -1;
            if (!set->FindLevel(fileKey + u'.' + name, file, level))
                missing << name;
        }
        if (missing.isEmpty())
            return;
        warning = QStringLiteral("The map data file aviation.mapdata, from which Halvex draws the aviation data of the "
                                 "navigation database, has no layer ") +
                  missing.join(QStringLiteral(", ")) +
                  QStringLiteral(", so they are not drawn. Halvex writes the file anew when another database is "
                                 "opened or data are imported; delete it to have it written anew at the next start.");
    }
    else
        warning = QStringLiteral("The map data file aviation.mapdata, from which Halvex draws the airports, runways, "
                                 "VORs, DMEs, TACANs, NDBs, fixes, airways, approaches, marker beacons and procedures "
                                 "of the navigation database, is not a layer now (it could not be written or read: the "
                                 "log says why), so none of them is drawn.");
    Log(QStringLiteral("WARNING: ") + warning);
    // The marks at both ends let contains find a whole text only, never a part of a longer one.
    // Another set of missing layers makes another text and so gets its own box.
    const QString marked = u'\x01' + warning + u'\x01';
    if (FAviationWarned.contains(marked))
        return;
    FAviationWarned += marked;
    FContext.QueueMessageBox(QMessageBox::Warning, warning);
}
