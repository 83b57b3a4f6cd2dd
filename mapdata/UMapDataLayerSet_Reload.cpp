// Replacing the layer set when the list of layer files changed, the commands
// that open the levels' area lists, opening the files the user chose, and the
// warning about circle files of older releases.
#include "mapdata/UMapDataLayerSet.h"

#include "foundation/ULogger.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayers.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMenu>

namespace {

const QString LineBreak = QStringLiteral("\r\n");

} // namespace

// ---------------------------------------------------------------------------
// The list menu

void TMapDataLayerSet::FreeListItems()
{
    for (const QPointer<QAction>& item : FListItems)
        delete item.data(); // null when its owner freed it already
    FListItems.clear();
}

void TMapDataLayerSet::AddListMenuItems(QMenu* AMenu, int AIndex, QWidget* AOwner, const TCenterMapProc& ACenterMap,
                                        const QString& ACaptionPrefix)
{
    // The five arguments are kept even when there is no menu, because Reload passes them on to the
    // next set, which puts its items at the same place.
    FListOwner = AOwner;
    FCenterMap = ACenterMap;
    FListMenu = AMenu;
    FListIndex = AIndex;
    FListPrefix = ACaptionPrefix;
    if (!AMenu)
        return;
    int inserted = 0;
    for (int flat = 0; flat < FFlat.size(); ++flat)
    {
        // Only levels with a table get an item, so the place in the menu is counted apart from the
        // level number: with AIndex 3 and tables at levels 0 and 2, the items land at 3 and 4.
        if (!FlatLevel(flat).Data.HasTable)
            continue;
        QString title = FlatTitle(flat);
        // Qt reads a single & in an action's text as the mark of a shortcut letter; doubled, it is
        // shown as itself.
        title.replace(u'&', QStringLiteral("&&"));
        auto* item = new QAction(ACaptionPrefix + title + QStringLiteral("..."), AOwner);
        item->setData(flat);
        // The slot holds this set and a level number, so the items must not outlive the set; with
        // the item as context, deleting it ends the connection.
        QObject::connect(item, &QAction::triggered, item, [this, flat]() { ShowList(flat); });
        const QList<QAction*> actions = AMenu->actions();
        const int at = std::clamp(AIndex + inserted, 0, int(actions.size()));
        AMenu->insertAction(at < actions.size() ? actions[at] : nullptr, item);
        FListItems.append(item);
        ++inserted;
    }
}

// ---------------------------------------------------------------------------
// Reloading

std::unique_ptr<TMapDataLayerSet> TMapDataLayerSet::Reload(TLayerRegistry& ARegistry, TLayer* AAfter,
                                                           const QString& AConfigFolder)
{
    // Saved while the old layers are still registered; the LoadFromConfig near the end reads it
    // back for the new ones.
    ARegistry.SaveToConfig();

    const QStringList listed = ListedMapLayerFiles();
    std::unique_ptr<TMapDataLayerSet> fresh;
    if (FDeferred)
        fresh = CreateDeferred(AConfigFolder, listed);
    else
    {
        std::vector<TMapDataFileLayer> files;
        TFailedLayerFiles failed;
        OpenLayerFiles(files, AConfigFolder, listed, false, failed);
        fresh = std::make_unique<TMapDataLayerSet>(std::move(files));
        fresh->FFailed = failed;
    }

    // What was set on the old set moves over here; a setting that is not copied is lost with it.
    fresh->PropertiesProc = PropertiesProc;
    fresh->FFills = FFills;
    fresh->OnLevelsRead = OnLevelsRead;
    fresh->FFilterKeys = FFilterKeys;
    fresh->FFilters = FFilters;

    // Levels read before are read again now, without the levels-read call:
    // the caller hands the arrays over once the set is in place.
    QHash<QString, bool> wasRead;
    // Levels are matched by key, since a file added in front shifts the numbers: level 2 of the
    // old set may be level 3 of the fresh one.
    for (int flat = 0; flat < FFlat.size(); ++flat)
        if (FlatLevel(flat).Loaded)
            wasRead.insert(FlatLevel(flat).Key, true);
    for (int flat = 0; flat < fresh->FFlat.size(); ++flat)
        if (wasRead.contains(fresh->FlatLevel(flat).Key))
            fresh->ReadDeferredLevel(fresh->FFlat[flat].FileIndex, fresh->FFlat[flat].Level);

    // Open area lists follow the new areas, or close when their level is gone.
    QHash<QString, bool> withAreas;
    IMapDataWindows* windows = MapDataWindows();
    for (int flat = 0; flat < fresh->FFlat.size(); ++flat)
    {
        const TMapDataLevel& level = fresh->FlatLevel(flat);
        // A level without areas stays out of withAreas, so the loop below closes its list as it
        // does for a level that is gone.
        if (!level.Areas)
            continue;
        withAreas.insert(level.Key, true);
        if (windows)
            windows->RefreshAreaList(level.Key, fresh->ListedAreas(flat), level.AreaStyle, fresh->FlatTitle(flat),
                                     fresh->AreaListFillsOf(flat), fresh->ListedRanks(flat));
    }
    // This loop walks the old set, because a level that is gone can only be found there.
    if (windows)
        for (int flat = 0; flat < FFlat.size(); ++flat)
            if (!withAreas.contains(FlatLevel(flat).Key))
                windows->CloseAreaList(FlatLevel(flat).Key);

    {
        const TLayersChangeScope bracket;
        // The old items go before the new ones are added: FListIndex counts menu places without
        // them, and their slots point to the old set.
        FreeListItems();
        ARegistry.RemoveLayersOfKind(lkMapDataFile);
        fresh->RegisterLayers(ARegistry, AAfter);
        ARegistry.LoadFromConfig();
        fresh->AddListMenuItems(FListMenu, FListIndex, FListOwner, FCenterMap, FListPrefix);
    }
    return fresh;
}

// ASet must hold a set on entry. It is empty while Reload runs and gets the old set back if that
// throws. AHandArrays runs outside the try: if it throws, the fresh set stays in place.
void ReloadLayerSetInPlace(std::unique_ptr<TMapDataLayerSet>& ASet, TLayerRegistry& ARegistry, TLayer* AAfter,
                           const QString& AConfigFolder, const std::function<void()>& AHandArrays)
{
    std::unique_ptr<TMapDataLayerSet> old = std::move(ASet);
    try
    {
        ASet = old->Reload(ARegistry, AAfter, AConfigFolder);
    }
    catch (...)
    {
        ASet = std::move(old);
        throw;
    }
    if (AHandArrays)
        AHandArrays();
    // The old set goes here, after the control let go of its arrays.
}

// ---------------------------------------------------------------------------
// Opening the files the user chose

QString OpenMapDataFiles(std::unique_ptr<TMapDataLayerSet>& ASet, const QStringList& AFiles,
                         TLayerRegistry& ARegistry, TLayer* AAfter, const QString& AConfigFolder,
                         std::unique_ptr<TMapDataLayerSet>& AReplaced)
{
    // Frees the set a former call left here; below it takes the set being replaced, which keeps
    // the old arrays alive until the caller lets go of them.
    AReplaced.reset();
    QString special;
    QStringList toAdd;
    for (const QString& file : AFiles)
        if (IsSpecialLayerFile(file))
            special += LineBreak + file;
        else
            toAdd << file;

    QString report;
    if (!toAdd.isEmpty())
        report = AddLayerFiles(
            toAdd, [&ASet](const QString& AFile) { return ASet->IndexOfFile(AFile) >= 0; },
            [&]() {
                // Taken into a local first: if Reload throws, ASet and AReplaced are as they were.
                std::unique_ptr<TMapDataLayerSet> fresh = ASet->Reload(ARegistry, AAfter, AConfigFolder);
                AReplaced = std::move(ASet);
                ASet = std::move(fresh);
            },
            [&](const QString& AFile) {
                // The lambdas hold ASet by reference, so after a reload they ask the fresh set.
                const QString key = ASet->KeyOf(AFile);
                if (TLayer* layer = key.isEmpty() ? nullptr : ARegistry.Find(key))
                    layer->SetVisible(true);
            },
            [&](const QString& AFile) { return ASet->ProblemOf(AFile, AConfigFolder); });

    if (!special.isEmpty())
    {
        if (!report.isEmpty())
            report += LineBreak + LineBreak;
        report += QStringLiteral("These files have the name of a file that the program shows in a layer of its own "
                                 "(Halvex's FIRs), from the file that its configuration lists (section LayerFiles): "
                                 "they are not opened as layers:") +
                  special;
    }
    return report;
}

// ---------------------------------------------------------------------------
// Circle files

void WarnCircleFilesIn(const QString& AFolder)
{
    // An empty path has to be caught first, as QDir would take it for the current folder.
    if (AFolder.isEmpty() || !QFileInfo(AFolder).isDir())
        return;
    // Name filters compare case-sensitively on Linux; the extension is
    // compared here ignoring case instead.
    const QFileInfoList entries = QDir(AFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (entry.fileName().endsWith(QLatin1String(".circles"), Qt::CaseInsensitive))
            Log(QStringLiteral("WARNING: \"") + entry.absoluteFilePath() +
                QStringLiteral("\" is a circle file, which is not read (a map data file in this folder is a "
                               "layer at every start)."));
}
