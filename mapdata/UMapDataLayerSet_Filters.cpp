// Feature filters of the map-data layer set: setting, replacing and clearing
// a level's filter, and rebuilding a loaded level with its current filter.
#include "mapdata/UMapDataLayerSet.h"

void TMapDataLayerSet::SetFeatureFilter(const QString& AKey, const TMapFeatureFilter& AFilter)
{
    // Entries are never removed: a cleared filter is an entry without one.
    bool found = false;
    for (int i = 0; i < FFilterKeys.size(); ++i)
        if (FFilterKeys[i] == AKey)
        {
            FFilters[i] = AFilter;
            found = true;
        }
    if (!found && AFilter)
    {
        FFilterKeys.append(AKey);
        FFilters.append(AFilter);
    }
    Refilter(AKey);
}

void TMapDataLayerSet::Refilter(const QString& AKey)
{
    int file = -1, level = -1;
    if (!FindLevel(AKey, file, level))
        return;
    // Freed when this scope ends, also when a refresh raises: only after the
    // map control and the area lists were handed the new areas.
    std::unique_ptr<TCountries> oldAreas;
    if (!RebuildLevel(file, level, oldAreas))
        return;
    if (OnLevelsRead)
        OnLevelsRead();
    if (IMapDataWindows* windows = MapDataWindows())
    {
        const int flat = FlatIndexOf(file, level);
        const TMapDataLevel& rebuilt = Level(file, level);
        windows->RefreshAreaList(AKey, ListedAreas(flat), rebuilt.AreaStyle, FlatTitle(flat),
                                 AreaListFillsOf(flat), ListedRanks(flat));
    }
}

bool TMapDataLayerSet::RebuildLevel(int AFile, int ALevel, std::unique_ptr<TCountries>& AOldAreas)
{
    AOldAreas.reset();
    if (!ValidLevel(AFile, ALevel))
        return false;
    TMapDataLevel& level = LevelAt(AFile, ALevel);
    const TMapFeatureFilter filter = FilterOf(level.Key);
    // A lazy level not read yet is filtered when it is read.
    if (!level.Loaded || !(level.Filtered || filter))
        return false;

    const QString name = LevelDisplayName(FFiles[std::size_t(AFile)], ALevel);
    if (!level.Filtered)
        level.AllData = level.Data;

    const TMapDataParts parts = level.Parts;
    QList<bool> present;
    for (const TMapDataLabelPart& part : level.LabelParts)
        present.append(part.Present);
    const QList<bool> valuePresent = level.ValuePresent;
    AOldAreas = std::move(level.Areas);

    level.Filtered = bool(filter);
    if (filter)
        level.Data = FilterLayer(level.AllData, filter);
    else
    {
        level.Data = std::move(level.AllData);
        level.AllData = TMapDataLayer();
    }

    BuildMapDataLevel(level, name);
    if (level.Filtered)
    {
        level.AllData.Count(level.PointPaths, level.LinePaths, level.ClosedPaths, level.AllPoints);
        level.FeatureCount = level.AllData.FeatureCount();
    }
    if (level.Parent >= 0)
        if (TCountries* parentAreas = LevelAt(AFile, level.Parent).Areas.get())
            level.Areas->SetParentAreas(parentAreas);

    // The registered layers were made from these and stay as they are.
    level.Parts = parts;
    for (int l = 0; l < level.LabelParts.size() && l < present.size(); ++l)
        level.LabelParts[l].Present = present[l];
    for (int k = 0; k < level.ValuePresent.size() && k < valuePresent.size(); ++k)
        level.ValuePresent[k] = valuePresent[k];

    // The children's parent areas: the old object is about to be freed.
    std::vector<TMapDataLevel>& levels = FFiles[std::size_t(AFile)].Levels;
    for (int l = 0; l < int(levels.size()); ++l)
        if (l != ALevel && levels[std::size_t(l)].Parent == ALevel && levels[std::size_t(l)].Areas)
            levels[std::size_t(l)].Areas->SetParentAreas(level.Areas.get());
    return true;
}
