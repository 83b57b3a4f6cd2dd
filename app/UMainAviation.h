#pragma once
// The aviation map data: "aviation.mapdata" written from the navigation
// database when out of date, and the warnings when it lacks layers.
#include "UMainContext.h"

#include "navdb/UAviationMapData.h"

#include <future>

class TMainLayers;

class TMainAviation
{
public:
    TMainAviation(TMainContext& AContext, TMainLayers& ALayers);

    // At a start without aviation.mapdata, before the layer files are opened:
    // copies the file laid beside the navigation database when its record
    // names that very database file, so that the first frames draw it; the
    // rest of what follows a new file is done by UpdateAviationMapData.
    void CopyShippedAviationMapData();
    // Starts the check of the file beside the database that
    // CopyShippedAviationMapData copies (its digests take a while) on a
    // thread of its own, as soon as the configuration is read.
    void StartShippedAviationCheck();
    // Writes aviation.mapdata anew when it is out of date, or always with AForce
    // (when not forced, the file beside the database is copied in its place
    // when its record names that very database file). AProgress, when given,
    // shows a step for each layer written.
    void UpdateAviationMapData(bool AForce, const IProgressIndicatorPtr& AProgress = nullptr);
    // Warns (logged each time, a box once per text) when it lacks layers.
    void CheckAviationLayers();
    // Nothing the aviation map data are drawn from (AviationMapDataEmpty);
    // a database of airports alone is not empty.
    bool NavDatabaseEmpty() const;
    QString AviationFileName() const;
    // Whether the settings of the older built-in aviation layers were carried
    // over at this start (set once by the hub from the layers' creation).
    bool AviationPackCarried() const { return FAviationPackCarried; }
    void SetAviationPackCarried(bool ACarried) { FAviationPackCarried = ACarried; }

    // Answers to the hub: UM_LOADMAPDATA's last steps (UpdateAviationMapData,
    // CheckAviationLayers). No commands.

private:
    // "aviation.mapdata" in the database file's folder.
    static QString ShippedAviationFileName(const QString& ADatabase);
    // Whether that file may stand for one written now from the database.
    bool ShippedFileServes(const QString& ADatabase) const;
    // The same of AUserFile, which needs no configuration (any thread).
    static bool ShippedFileServes(const QString& ADatabase, const QString& AUserFile);
    static void LogCopied(const QString& AFile, const QString& AShipped, int AMilliseconds);
    // What follows putting a new file in place: the procedure layers after a
    // file of version 1 to 20, the pinned layers, the box for a kept file.
    void FinishNewFile(TAviationLayerMask AOldMask, int AOldVersion, const QString& AKept, const QString& AProblem);

    TMainContext& FContext;
    TMainLayers& FLayers;
    bool FAviationPackCarried = false;
    // Set by CopyShippedAviationMapData until UpdateAviationMapData ran.
    bool FCopiedAtCreation = false;
    // The check started by StartShippedAviationCheck: for which database and
    // user file, and its answer (the future's destructor waits for it).
    QString FCheckedDatabase;
    QString FCheckedFile;
    std::future<bool> FShippedCheck;
    // The warnings of CheckAviationLayers shown in this run, each between two #1.
    QString FAviationWarned;
};
