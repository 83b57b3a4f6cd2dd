// The user's layer files: opening, closing, reordering and reloading them,
// and the map control's share of the layer set (its arrays and the levels
// read before each frame, in UMainLayers.cpp).
#include "UMainLayers.h"

#include "FLayers.h"
#include "FMain.h"
#include "UMainDataSets.h"

#include "foundation/UConfig.h"
#include "mapdata/UCountries.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"
#include "mapdata/UMapDataSets.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace {

// The number after "data." of a data-set layer's key, from 1; 0 when none.
int DataSetNumber(const TLayer* ALayer)
{
    const QString key = ALayer ? ALayer->Key() : QString();
    return key.startsWith(QStringLiteral("data.")) ? key.mid(5).toInt() : 0;
}

// A filter of name and pattern pairs ("A (*.a)|*.a|B|*.b;*.c") as the name
// filters of a file dialog ("A (*.a)", "B (*.b *.c)").
QStringList DialogNameFilters(const QString& AFilter)
{
    const QStringList parts = AFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    {
        QString name = parts[i];
        const qsizetype open = name.indexOf(u'(');
        if (open > 0)
            name = name.left(open).trimmed();
        filters << name + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    }
    return filters;
}

} // namespace

void TMainLayers::CreateLayerFileCommands(QMenu* AMapMenu)
{
    QAction* open = AMapMenu->addAction(QStringLiteral("Open Layer &File..."));
    open->setObjectName(QStringLiteral("CmdMapOpenLayerFile"));
    open->setStatusTip(QStringLiteral("Open a data file as a layer of its own, at every start until it is closed"));
    QObject::connect(open, &QAction::triggered, &FContext.Form, [this]() { CmdMapOpenLayerFileExecute(); });
    FContext.AddToTable(open);
    MiCloseLayerFile = AMapMenu->addMenu(QStringLiteral("Clos&e Layer File"));
    MiCloseLayerFile->menuAction()->setStatusTip(
        QStringLiteral("Close a file opened with Open Layer File...: it is no longer a layer"));
}

void TMainLayers::CloseLayerFile(const QString& AFileName)
{
    // The caller may be a layer that the reload frees: run after it returned.
    // The form's pointer tells whether the window (and so the layers) is
    // still there when the call comes.
    QPointer<TFormMain> self(&FContext.Form);
    QMetaObject::invokeMethod(
        &FContext.Form,
        [self, this, AFileName]() {
            if (!self)
                return;
            QStringList files = ListedLayerFiles();
            // A layer's file may be the configuration folder's copy in the
            // place of the listed one.
            const int index = IndexOfLayerFile(files, ListedLayerFileOf(AFileName, FContext.ConfigFolder()));
            if (index < 0)
                return;
            const TLayerFileKind kind = LayerFileKindOf(files[index]);
            files.removeAt(index);
            WriteListedLayerFiles(files);
            // Circle, point and area files show through their map-data twins.
            ReloadLayersOfKind(kind == lfkCircles || kind == lfkLines || kind == lfkAreas ? lfkMapData : kind);
        },
        Qt::QueuedConnection);
}

void TMainLayers::ReorderLayer(TLayer* ALayer, TLayer* ATarget)
{
    if (!ALayer || !ATarget)
        return;
    if (ALayer->Kind() == lkDataSet)
    {
        const int from = DataSetNumber(ALayer) - 1;
        const int target = DataSetNumber(ATarget) - 1;
        FDataSets.MoveDataSetQueued(from, target);
        return;
    }
    ReorderLayerFile(ALayer->UnloadFile(), ATarget->UnloadFile());
}

void TMainLayers::ReorderLayerFile(const QString& AFileName, const QString& ATargetFile)
{
    QPointer<TFormMain> self(&FContext.Form);
    QMetaObject::invokeMethod(
        &FContext.Form,
        [self, this, AFileName, ATargetFile]() {
            if (self && MoveListedLayerFile(ListedLayerFileOf(AFileName, FContext.ConfigFolder()),
                                            ListedLayerFileOf(ATargetFile, FContext.ConfigFolder())))
                ReloadLayersOfKind(LayerFileKindOf(AFileName));
        },
        Qt::QueuedConnection);
}

void TMainLayers::ReloadLayersOfKind(int AKind)
{
    if (HideHover)
        HideHover();
    if (AKind == lfkMapData && FLayerRegistry && FMapDataLayers)
    {
        // The new set carries the old one's states and callbacks; the old
        // set goes only after the map control has the new arrays.
        ReloadLayerSetInPlace(FMapDataLayers, *FLayerRegistry, FLayerCountries, FContext.ConfigFolder(),
                              [this]() { LayerFilesChanged(); });
        return;
    }
    LayerFilesChanged();
}

void TMainLayers::LayerFilesChanged()
{
    if (FContext.Map)
    {
        SetMapLayerArrays();
        FContext.Map->update();
    }
    if (MiCloseLayerFile)
        FillLayerFilesMenu(
            MiCloseLayerFile,
            [this](QAction* AItem) {
                const QStringList files = ListedLayerFiles();
                const int index = AItem->data().toInt();
                if (index >= 0 && index < files.size())
                    CloseLayerFile(files[index]);
            },
            [this](const QString& AFileName) { return LayerFileTitle(AFileName); });
}

QString TMainLayers::LayerFileTitle(const QString& AFileName) const
{
    if (LayerFileKindOf(AFileName) != lfkMapData || !FMapDataLayers)
        return QString();
    // A listed file is open as its copy in the configuration folder when it has one.
    return FMapDataLayers->TitleOf(ResolveLayerFile(AFileName, ProgramFolder(), FContext.ConfigFolder()));
}

QString TMainLayers::OpenLayerFiles(const QStringList& AFiles)
{
    QStringList mapData, others, points, noAreas;
    for (const QString& file : AFiles)
    {
        const QString suffix = QFileInfo(file).suffix();
        const bool json = suffix.compare(QLatin1String("geojson"), Qt::CaseInsensitive) == 0 ||
                          suffix.compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
        switch (LayerFileKindOf(file))
        {
        case lfkMapData:
            mapData << file;
            break;
        case lfkCircles:
        case lfkLines:
        case lfkAreas:
            points << file;
            break;
        default:
            // A GeoJSON file that shows no areas says why (a parse error
            // names its line and column).
            if (json && QFileInfo(file).isFile())
                noAreas << file + QStringLiteral(": ") + GeoJSONAreaFileProblem(file);
            else
                others << file;
            break;
        }
    }
    if (HideHover)
        HideHover();
    QString message;
    QString opened;
    if (!mapData.isEmpty())
    {
        TWaitCursor wait;
        message = AddLayerFiles(
            mapData,
            [this](const QString& AFileName) {
                return FMapDataLayers && !FMapDataLayers->KeyOf(AFileName).isEmpty();
            },
            [this]() { ReloadLayersOfKind(lfkMapData); },
            [this, &opened](const QString& AFileName) {
                if (FMapDataLayers && !FMapDataLayers->KeyOf(AFileName).isEmpty())
                    opened = FMapDataLayers->KeyOf(AFileName);
            },
            [this](const QString& AFileName) {
                return FMapDataLayers ? FMapDataLayers->ProblemOf(AFileName, FContext.ConfigFolder()) : QString();
            });
        // The pane shows the layer of the file opened last.
        TFormLayers::SelectLayer(opened);
    }
    else
        LayerFilesChanged();
    if (!others.isEmpty())
    {
        if (!message.isEmpty())
            message += QStringLiteral("\n\n");
        message += QStringLiteral("These files are not of a kind that Halvex can show as a layer (map data files "
                                  "(*.mapdata) or GeoJSON files of areas (*.geojson, *.json)):\n") +
                   others.join(u'\n');
    }
    if (!noAreas.isEmpty())
    {
        if (!message.isEmpty())
            message += QStringLiteral("\n\n");
        message += QStringLiteral("These GeoJSON files have no areas that Halvex can show as a layer:\n") +
                   noAreas.join(u'\n');
    }
    if (!points.isEmpty())
    {
        if (!message.isEmpty())
            message += QStringLiteral("\n\n");
        message += QStringLiteral("These files are points, area or circle files, which Halvex does not read:\n") +
                   points.join(u'\n');
    }
    return message;
}

void TMainLayers::CmdMapOpenLayerFileExecute()
{
    QFileDialog dialog(FContext.Parent(), QStringLiteral("Open Layer File"), LayerFilesFolder());
    dialog.setNameFilters(DialogNameFilters(LayerFileFilter({lfkMapData})));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QStringList files = dialog.selectedFiles();
    Config->WriteString(QStringLiteral("Global"), QStringLiteral("FolderLayerFiles"),
                        QFileInfo(files.first()).absolutePath());
    const QString message = OpenLayerFiles(files);
    if (!message.isEmpty())
        FContext.MessageBox(QMessageBox::Warning, message);
}
