/*
 * Numbers the levels of all opened layer files in one flat list and reads a level's data when
 * something first asks for it. The constructor fills the index tables once, from the parts known
 * after opening, and later code finds a layer by its position in them. A read therefore puts the
 * recorded parts back after building a level, so the tables stay true. Reading runs from ReadLevel
 * through ReadDeferredLevel, which reads a needed parent, takes the data, applies the level's
 * filter and builds the level. The fill and rank queries take a flat index and give an empty
 * answer when it is out of range.
 */
#include "mapdata/UMapDataLayerSet.h"

#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"
#include "mapdata/ULayerFills.h"
#include "mapdata/UMapDataText.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>

#include <cmath>
#include <limits>

namespace {

// Sets a flag for the length of a scope, whatever way the scope ends.
class TFlagScope
{
public:
    // The end of the scope stores false, not the earlier value, so two scopes on the same flag
    // must not nest. ReadDeferredLevel keeps to this by returning early when the flag is already
    // set.
    explicit TFlagScope(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
};

// The value valueSlots of a level: -1 alone without value parts, else 0 and
// k + 1 for every value part k that is present.
QList<int> LevelSlots(const TMapDataLevel& ALevel)
{
    if (ALevel.Style.ValueParts.isEmpty())
        return {-1};
    QList<int> valueSlots{0};
    // A slot keeps the position of its part, so gaps stay: with parts 0 and 2 present and part 1
    // absent the result is 0, 1, 3.
    for (int k = 0; k < ALevel.ValuePresent.size(); ++k)
        if (ALevel.ValuePresent[k])
            valueSlots.append(k + 1);
    return valueSlots;
}

// The generation of the last set made; sets are made on the main thread only.
std::uint64_t LastGeneration = 0;

} // namespace

TMapDataLayerSet::TMapDataLayerSet(std::vector<TMapDataFileLayer> AFiles)
    : FFiles(std::move(AFiles)), FGeneration(++LastGeneration)
{
    FShown = QList<bool>(qsizetype(FFiles.size()), true);
    BuildFlatTables();
}

TMapDataLayerSet::~TMapDataLayerSet()
{
    FreeListItems();
}

std::unique_ptr<TMapDataLayerSet> TMapDataLayerSet::CreateDeferred(const QString& AConfigFolder,
                                                                   const QStringList& AOpenedFiles)
{
    std::vector<TMapDataFileLayer> files;
    TFailedLayerFiles failed;
    OpenLayerFiles(files, AConfigFolder, AOpenedFiles, true, failed);
    auto set = std::make_unique<TMapDataLayerSet>(std::move(files));
    // The constructor takes only the files and leaves these two members at their defaults, so they
    // are filled in here.
    set->FFailed = failed;
    set->FDeferred = true;
    return set;
}

// Appends to the tables without clearing them, so it may run only once per set. The tables of one
// kind are parallel: entry i of FCircleFlat and of FCircleSet describe the same layer. A level
// with symbols and the slots 0, 1, 3 adds three circle entries, all with the same flat index.
void TMapDataLayerSet::BuildFlatTables()
{
    for (int f = 0; f < int(FFiles.size()); ++f)
        for (int l = 0; l < int(FFiles[std::size_t(f)].Levels.size()); ++l)
        {
            const TMapDataLevel& level = Level(f, l);
            const int flat = int(FFlat.size());
            FFlat.append(TMapDataLevelRef{f, l});
            const QList<int> valueSlots = LevelSlots(level);
            for (const int slot : valueSlots)
            {
                if (level.Parts.Contains(mdpSymbols))
                {
                    FCircleFlat.append(flat);
                    FCircleSet.append(slot);
                }
                if (level.HasLines)
                {
                    FLineFlat.append(flat);
                    FLineSet.append(slot);
                }
            }
            if (level.Parts.Contains(mdpFills))
                FAreaFlat.append(flat); // areas are not split by value slot
            const auto addLabels = [&](int APart) {
                for (const int slot : valueSlots)
                {
                    FLabelFlat.append(flat);
                    FLabelPart.append(APart);
                    FLabelSet.append(slot);
                }
            };
            if (level.Parts.Contains(mdpNames))
            {
                // The level's own labels come first, then each label part that is present, each
                // repeated for every slot. With two parts present and the slots 0 and 1 that makes
                // (1 + 2) * 2 = 6 label entries.
                addLabels(-1);
                for (int part = 0; part < level.LabelParts.size(); ++part)
                    if (level.LabelParts[part].Present)
                        addLabels(part);
            }
        }
    // Sized after the loop, when the number of levels is known, so that every flat index has an
    // entry here.
    FParts.assign(std::size_t(FFlat.size()), TMapDataPartLayers{});
    FLabelPartLayers.assign(std::size_t(FFlat.size()), {});
    FValuePartLayers.assign(std::size_t(FFlat.size()), {});
}

bool TMapDataLayerSet::ValidLevel(int AFile, int ALevel) const
{
    // The file index is tested first, because the last test uses it to index FFiles.
    return AFile >= 0 && AFile < int(FFiles.size()) && ALevel >= 0 &&
           ALevel < int(FFiles[std::size_t(AFile)].Levels.size());
}

int TMapDataLayerSet::FlatIndexOf(int AFile, int ALevel) const
{
    for (int i = 0; i < FFlat.size(); ++i)
        if (FFlat[i].FileIndex == AFile && FFlat[i].Level == ALevel)
            return i;
    return -1;
}

QString TMapDataLayerSet::FlatTitle(int AFlat) const
{
    if (AFlat < 0 || AFlat >= FFlat.size())
        return QString();
    return LevelDisplayName(FFiles[std::size_t(FFlat[AFlat].FileIndex)], FFlat[AFlat].Level);
}

bool TMapDataLayerSet::FindLevel(const QString& AKey, int& AFile, int& ALevel) const
{
    for (int f = 0; f < int(FFiles.size()); ++f)
        for (int l = 0; l < int(FFiles[std::size_t(f)].Levels.size()); ++l)
            if (Level(f, l).Key == AKey)
            {
                AFile = f;
                ALevel = l;
                return true;
            }
    AFile = -1;
    ALevel = -1;
    return false;
}

bool TMapDataLayerSet::ReadLevel(int AFile, int ALevel)
{
    // The callback runs only when this call did the reading. A false result can also mean that the
    // level was loaded before, so the answer is taken from the level's state afterwards.
    if (ReadDeferredLevel(AFile, ALevel) && OnLevelsRead)
        OnLevelsRead();
    return ValidLevel(AFile, ALevel) && Level(AFile, ALevel).Loaded;
}

bool TMapDataLayerSet::ReadFlatLevel(int AFlat)
{
    if (AFlat < 0 || AFlat >= FFlat.size())
        return false;
    return ReadLevel(FFlat[AFlat].FileIndex, FFlat[AFlat].Level);
}

// Tries a level at most once: on success the data is replaced and the level built, on failure the
// level is marked Failed and keeps what opening gave it.
bool TMapDataLayerSet::ReadDeferredLevel(int AFile, int ALevel)
{
    if (!ValidLevel(AFile, ALevel))
        return false;
    TMapDataLevel& level = LevelAt(AFile, ALevel);
    // Failed is tested so that a broken file is not read again, with a new warning, each time the
    // level is asked for.
    if (level.Loaded || level.Failed || level.Reading)
        return false;
    const TMapDataFileLayer& file = FFiles[std::size_t(AFile)];
    const QString name = LevelDisplayName(file, ALevel);
    const QString source = LevelSourceText(file, ALevel);
    const TFlagScope reading(level.Reading);

    // A child that names its parent's areas reads its parent first; the
    // Reading flag ends a chain that leads back here.
    if (level.Parent >= 0 && level.Data.Table.IndexOf(u"parent") >= 0)
        ReadDeferredLevel(AFile, level.Parent);

    // Started after the parent's read, so the logged time covers this level alone, including its
    // filtering and building.
    QElapsedTimer watch;
    watch.start();
    TMapDataLayer read;
    // The data goes into a local layer first, so an exception leaves the level's own data
    // untouched.
    try
    {
        read = TakeLevelRead(file.FileName, level.Folder);
    }
    catch (const std::exception& e)
    {
        Log(QStringLiteral("WARNING: ") + name + QStringLiteral(": could not read \"") + source +
            QStringLiteral("\" when it was first needed: ") + ExceptionMessage(e) +
            QStringLiteral("; it stays empty (its file changed or went since the start)."));
        level.Failed = true;
        return false;
    }
    // What opening added to the metadata (the file-wide rights) stays.
    read.Metadata = level.Data.Metadata;

    const TMapFeatureFilter filter = FilterOf(level.Key);
    if (filter)
    {
        // The complete layer is moved to AllData before filtering, since FilterLayer copies the
        // kept features and rows out of it.
        level.Filtered = true;
        level.AllData = std::move(read);
        level.Data = FilterLayer(level.AllData, filter);
    }
    else
    {
        level.Filtered = false;
        level.Data = std::move(read);
    }

    // Remembered before the build, which may work the parts out anew from the data just read; they
    // are compared and put back below.
    const TMapDataParts parts = level.Parts;
    QList<bool> present;
    for (const TMapDataLabelPart& part : level.LabelParts)
        present.append(part.Present);
    const QList<bool> valuePresent = level.ValuePresent;

    BuildMapDataLevel(level, name);
    // The counts of a filtered level are taken from the complete layer, so the log line tells what
    // the file holds and not what the filter kept.
    if (level.Filtered)
    {
        level.AllData.Count(level.PointPaths, level.LinePaths, level.ClosedPaths, level.AllPoints);
        level.FeatureCount = level.AllData.FeatureCount();
    }
    // This must follow the parent's read above. A parent that has no areas leaves the child
    // without the link.
    if (level.Parent >= 0 && level.Areas)
        if (TCountries* parentAreas = LevelAt(AFile, level.Parent).Areas.get())
            level.Areas->SetParentAreas(parentAreas);

    Log(Format(u"%s: %d features (%d points, %d lines, %d closed paths), %d points in all, read from \"%s\" in %d "
               u"ms, when it was first needed.",
               {name, level.FeatureCount, level.PointPaths, level.LinePaths, level.ClosedPaths, level.AllPoints,
                source, qint64(watch.elapsed())}));

    // The registered layers were made from the prepared parts and stay until
    // the layers are made again: the level keeps them.
    bool changed = !(level.Parts == parts);
    // Both sizes limit the loop, since the build may give another number of parts than before.
    // Recorded flags of true, false against new ones of true, true set the second back to false
    // and count as a change.
    for (int l = 0; l < level.LabelParts.size() && l < present.size(); ++l)
        if (level.LabelParts[l].Present != present[l])
        {
            changed = true;
            level.LabelParts[l].Present = present[l];
        }
    for (int k = 0; k < level.ValuePresent.size() && k < valuePresent.size(); ++k)
        if (level.ValuePresent[k] != valuePresent[k])
        {
            changed = true;
            level.ValuePresent[k] = valuePresent[k];
        }
    level.Parts = parts;
    // A filter can drop the very rows a part came from, so a difference in a filtered level does
    // not prove that the file changed.
    if (changed && !level.Filtered)
        Log(QStringLiteral("WARNING: ") + name +
            QStringLiteral(": its file changed since the start, and its parts with it: they are as they were "
                           "until the layers are made again."));
    return true;
}

TMapFeatureFilter TMapDataLayerSet::FilterOf(const QString& AKey) const
{
    // An empty function comes back both for an unknown key and for an entry whose filter is empty;
    // the caller tests the result before calling it.
    for (int i = 0; i < FFilterKeys.size(); ++i)
        if (FFilterKeys[i] == AKey)
            return FFilters[i];
    return TMapFeatureFilter();
}

// AFilter must not be empty, as calling an empty std::function throws. It must also cope with a
// row index past the end of the table, which it gets when there are more features than rows.
TMapDataLayer TMapDataLayerSet::FilterLayer(const TMapDataLayer& AData, const TMapFeatureFilter& AFilter)
{
    TMapDataLayer result;
    result.Folder = AData.Folder;
    result.Metadata = AData.Metadata;
    result.HasGeometry = AData.HasGeometry;
    result.HasTable = AData.HasTable;
    result.Warnings = AData.Warnings;
    const int features = AData.FeatureCount();
    const int rows = AData.Table.RowCount();
    // A feature without a row is kept or dropped like the others; so is a
    // row of a table-only layer.
    std::vector<int> keptRows;
    // Feature i belongs to row i, and one test decides on both, so the pairs stay aligned. With 3
    // features and 5 rows, a filter that keeps 1 and 4 leaves one feature and two rows, and the
    // feature still matches the first row.
    for (int i = 0; i < std::max(features, rows); ++i)
    {
        if (!AFilter(AData.Table, i))
            continue;
        if (i < features)
            result.Features.push_back(AData.Features[std::size_t(i)]);
        if (i < rows)
            keptRows.push_back(i);
    }
    result.Table = AData.Table.Subset(keptRows);
    return result;
}

bool TMapDataLayerSet::Fillable(int AFlat) const
{
    if (AFlat < 0 || AFlat >= FFlat.size())
        return false;
    const TMapDataLevel& level = Level(FFlat[AFlat].FileIndex, FFlat[AFlat].Level);
    // A level not read yet counts as fillable although it has no areas so far, so a caller that
    // needs the areas has to read it first. If that read fails, the level is no longer fillable.
    return level.Parts.Contains(mdpFills) && level.Data.Table.IndexOf(u"id") >= 0 &&
           (level.Areas || (!level.Loaded && !level.Failed));
}

TCountryFillStore* TMapDataLayerSet::FillStore(int AFlat) const
{
    if (!FFills || !Fillable(AFlat))
        return nullptr;
    // Looked up by the level's key and not by its flat index, which is only a position within this
    // set.
    return &FFills->Store(Level(FFlat[AFlat].FileIndex, FFlat[AFlat].Level).Key);
}

TAreaListFills TMapDataLayerSet::AreaListFillsOf(int AFlat) const
{
    TAreaListFills result;
    result.Store = FillStore(AFlat);
    // FillStore has checked the index and the fills object, so both can be used here without
    // another test.
    if (result.Store)
    {
        const TMapDataLevel& level = Level(FFlat[AFlat].FileIndex, FFlat[AFlat].Level);
        result.ListFile = &FFills->ListFile(level.Key);
        result.MapColorColumn = level.Style.MapColorColumn;
    }
    return result;
}

QList<int> TMapDataLayerSet::FeatureRanks(int AFlat) const
{
    if (AFlat < 0 || AFlat >= FFlat.size())
        return {};
    const TMapDataLevel& level = Level(FFlat[AFlat].FileIndex, FFlat[AFlat].Level);
    const TMapTable& table = level.Data.Table;
    const int valueColumn = table.IndexOf(u"value");
    if (valueColumn < 0 || table.IndexOf(u"rank") >= 0 || !level.Areas)
        return {};
    const int count = level.Areas->Count();
    if (level.Parts.Contains(mdpSymbols))
    {
        // The ranks of the drawn symbols are reused, so a list shows the same ones as the map. A
        // feature without a circle keeps 0.
        QList<int> ranks(count, 0);
        for (int f = 0; f < count && f < level.FeatureCircle.size(); ++f)
            if (level.FeatureCircle[f] >= 0)
                ranks[f] = level.Circles[level.FeatureCircle[f]].Rank;
        return ranks;
    }
    QList<double> values;
    values.reserve(count);
    for (int f = 0; f < count; ++f)
    {
        double value = 0;
        // A text that is no number, or no finite one, becomes NaN instead of being skipped, so
        // that entry f stays the value of area f. The texts "12.5" and "" give 12.5 and NaN.
        values.append(TryStrToFloatInv(MapTrimView(table.Value(f, valueColumn)), value) && std::isfinite(value)
                          ? value
                          : std::numeric_limits<double>::quiet_NaN());
    }
    return ValueRanks(values);
}
