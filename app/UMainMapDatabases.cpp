// Map database files and their compiled lines.
#include "UMainMapDatabases.h"

#include "FMain.h"
#include "UMainStaticData.h"

#include "foundation/CorZip.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/ULogger.h"
#include "mapdata/UDataArchive.h"
#include "mapdata/UMapDataFile.h"
#include "navdb/UFlightInfoRegions.h"

#include <QAction>
#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QStatusBar>

#include <memory>
#include <vector>

namespace {

// Brings coastlines, country borders, FIRs and the texture source of a map database, a zip
// archive, into the running map. A load starts from the menu command or from the stored setting,
// and both meet in LoadMapDatabase. That method works in two phases: it first reads and checks the
// entries into local buffers, then hands them to the map, the static data and the configuration.
// Line entries are slow text, so their parsed form is kept in compiled files and reused while the
// source text stored in them still matches the database.
const QString Global = QStringLiteral("Global");

// An entry of a database is read whole; larger ones are no map data.
constexpr qint64 MaxEntrySize = qint64(512) * 1024 * 1024;

// A static inside the function is created on first use, and returning a reference lets the setter
// and the command share the one object. While it is empty, the command shows the real file dialog.
TMainMapDatabases::TOpenDialogFunc& OpenDialogFunc()
{
    static TMainMapDatabases::TOpenDialogFunc func;
    return func;
}

// A number of a line file: with a decimal point, or as the user's settings
// write it (files made by hand on such a system).
double LineNumber(const QString& AText)
{
    // The decimal point is tried first, so "12.5" reads the same under any regional setting.
    // "12,5" fails there and gives 12.5 on a system whose decimal sign is the comma.
    bool ok = false;
    const QString text = AText.trimmed();
    double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
    {
        // Group separators are refused in this second reading, so a stray thousands mark ends in
        // the error below and not in another number.
        QLocale regional = QLocale::system();
        regional.setNumberOptions(QLocale::RejectGroupSeparator);
        value = regional.toDouble(text, &ok);
    }
    // Empty text fails too: a line such as "12.5:" throws for its missing second number, and the
    // import then returns no partial vector.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

// One line file of a database and where its lines go.
struct TLineEntry
{
    // The list of the map that receives the lines, and also the key of the node count in
    // FLoadedNodes.
    quint32 ListID;
    const char* Entry;
    bool Coast; // coastline width and colours, else the borders'
};

// The map's vector lists of the overview and the detailed coastlines.
constexpr quint32 OverviewCoastList = 52;
constexpr quint32 DetailedCoastList = 53;

// The table order is the load order. The base names must differ, because the compiled file is
// named after them: coastlines.dat becomes coastlines.mapdata.
constexpr TLineEntry LineEntries[] = {
    {OverviewCoastList, "simplecoast.dat", true},
    {DetailedCoastList, "coastlines.dat", true},
    {TBaseWorldMapGL::CountryBordersList, "countries.dat", false},
};

// What one line entry of a database gave before anything is changed.
struct TPreparedLines
{
    // Points into LineEntries, which lives as long as the program, so moving this struct into the
    // vector leaves it valid.
    const TLineEntry* Line = nullptr;
    // The raw bytes of consecutive TLatLon nodes, without a header or a count.
    QByteArray Vector;
    // The text from CompiledSource that decides whether a compiled file still belongs to this
    // entry.
    QString Source;
    bool Compiled = false; // read from the entry, to be written as a compiled file
};

// The boundary vectors (when the database has them), then the FIR list, resolved.
void LoadFIRData(TFlightInfoRegionList& AList, QByteArray& AVectors, QByteArray& AFIRs)
{
    // Runs twice on the same bytes, first into a trial list and later into the real one. The
    // buffers read straight from the caller's arrays and are opened read-only, so the second run
    // sees what the first one checked.
    if (!AVectors.isEmpty())
    {
        QBuffer vectors(&AVectors);
        vectors.open(QIODevice::ReadOnly);
        AList.LoadVectorList(vectors);
    }
    QBuffer list(&AFIRs);
    list.open(QIODevice::ReadOnly);
    AList.LoadFIRList(list);
    AList.Resolve();
}

} // namespace

TMainMapDatabases::TMainMapDatabases(TMainContext& AContext, TMainStaticData& AStaticData)
    : FContext(AContext), FStaticData(AStaticData)
{
}

void TMainMapDatabases::SetOpenDialogFunc(TOpenDialogFunc AFunc)
{
    // Passing an empty function brings the file dialog back.
    OpenDialogFunc() = std::move(AFunc);
}

void TMainMapDatabases::CreateMapDatabaseCommands(QMenu* AMapMenu)
{
    auto* action = new QAction(QStringLiteral("&Open..."), &FContext.Form);
    action->setObjectName(QStringLiteral("CmdMapOpenMapData"));
    action->setStatusTip(QStringLiteral("Open a map database: globe textures, coastlines, borders and FIRs"));
    const QList<QAction*> items = AMapMenu->actions();
    // The command goes to the top of the menu; in an empty menu the null position makes
    // insertAction append it.
    AMapMenu->insertAction(items.isEmpty() ? nullptr : items.first(), action);
    // The connection ends with the form, not with this object, so this object must live as long as
    // the command can be triggered.
    QObject::connect(action, &QAction::triggered, &FContext.Form, [this] { CmdMapOpenMapDataExecute(); });
    FContext.AddToTable(action);
}

void TMainMapDatabases::CmdMapOpenMapDataExecute()
{
    QString file;
    if (OpenDialogFunc())
        file = OpenDialogFunc()(FContext.Parent());
    else
    {
        QFileDialog dialog(FContext.Parent(), QStringLiteral("Open"));
        dialog.setNameFilters({QStringLiteral("Halvex Map Database files (*.mapdb)"),
                               QStringLiteral("Zip Archives (*.zip) in Halvex mapdb format (*.zip)"),
                               QStringLiteral("All files (*)")});
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            file = dialog.selectedFiles().first();
    }
    // A cancelled dialog and an empty answer of the installed function both end here with nothing
    // loaded.
    if (file.isEmpty())
        return;
    LoadMapDatabase(file);
    if (FContext.Map)
        FContext.Map->update();
}

void TMainMapDatabases::LoadStaticMapData()
{
    // The name is one that LoadMapDatabase stored after a successful load. If the file is gone,
    // the setting is kept and the built-in data serve for this run, so the database is used again
    // once it is back.
    const QString name = Config->ReadString(Global, QStringLiteral("MapDatabaseName"), QString(), true).trimmed();
    if (!name.isEmpty() && QFileInfo(name).isFile())
        LoadMapDatabase(name);
    else
    {
        if (!name.isEmpty())
            Log(QStringLiteral("The map database \"") + name +
                QStringLiteral("\" (MapDatabaseName) is not there: the built-in map data are used."));
        FStaticData.SetTextureZip(QString());
        FStaticData.LoadFIRs();
    }
    // The built-in lines replace the database's; its textures and FIRs stay.
    FStaticData.ResourceLoadStaticLayerData();
}

// ---------------------------------------------------------------------------
// The reader of colon-separated lines

QByteArray TMainMapDatabases::ImportColonSeparatedLayerData(QIODevice& ASource, QChar ADelimiter)
{
    // The text is taken as UTF-16 in the machine's own byte order. An odd last byte is dropped by
    // the division, and a leading byte order mark is skipped so that it does not become part of
    // the first line.
    QByteArray bytes = ASource.readAll();
    const auto* chars = reinterpret_cast<const char16_t*>(bytes.constData());
    qsizetype count = bytes.size() / 2;
    qsizetype i = 0;
    if (count > 0 && chars[0] == u'\uFEFF')
        i = 1;
    QByteArray vector;
    auto append = [&vector](double ALat, double ALon) {
        // Nodes are appended as plain memory, which lets LoadMapDatabase view the finished array
        // as TLatLon again.
        const TLatLon node{ALat, ALon};
        vector.append(reinterpret_cast<const char*>(&node), sizeof node);
    };
    // Lines end at the carriage return; a line feed alone does not split them. When the last
    // carriage return has nothing after it, i ends one past count, which the "less than" test
    // allows for.
    while (i < count)
    {
        const qsizetype start = i;
        while (i < count && chars[i] != u'\r')
            ++i;
        const QString line = QString::fromUtf16(chars + start, i - start);
        // The character after the carriage return (the line feed) is skipped.
        if (i < count)
            i += 2;
        if (line.isEmpty())
            continue;
        // The first character decides, before any trimming. "51.5:-0.1" gives the node 51.5, -0.1,
        // while a line starting with a letter, a space or a plus sign adds the node 0, 0.
        const QChar first = line.at(0);
        if (first == u'-' || first.isDigit())
        {
            const qsizetype at = line.indexOf(ADelimiter);
            if (at < 0)
            {
                // Without a delimiter the one number fills both members: "7" gives the node 7, 7.
                const double value = LineNumber(line);
                append(value, value);
            }
            else
                append(LineNumber(line.left(at)), LineNumber(line.mid(at + 1)));
        }
        else
            append(0, 0);
    }
    return vector;
}

QString TMainMapDatabases::CompiledSource(const QString& AZipFile, const QString& AEntry, qint64 ASize,
                                          qint64 AModified)
{
    // Path, size and time together identify the state of the entry, and a change in any of them
    // makes the compiled file stale. So does a change of this wording, since the texts are
    // compared whole. The time is written in UTC so that a new time zone does not matter. The four
    // values go in with one arg call, so a "%3" inside a path is left alone.
    return QStringLiteral("%1 of the map database %2, %3 bytes, %4")
        .arg(AEntry, QFileInfo(AZipFile).absoluteFilePath(), QString::number(ASize),
             QDateTime::fromSecsSinceEpoch(AModified, Qt::UTC).toString(Qt::ISODate));
}

QString TMainMapDatabases::CompiledFileName(const QString& AFolder, const QString& AEntry)
{
    // AFolder must end with a separator, as none is added. The name does not depend on the
    // database, so a folder holds the compiled lines of one database at a time, and the stored
    // source text tells whose they are.
    return AFolder + QFileInfo(AEntry).completeBaseName() + QStringLiteral(".mapdata");
}

// ---------------------------------------------------------------------------
// Loading a database

bool TMainMapDatabases::LoadMapDatabase(const QString& AFileName)
{
    TWaitCursor wait;
    // The absolute path is used throughout: in the source text, in the comparison with the loaded
    // FIRs and in the stored setting, which must not depend on the current folder.
    const QString file = QFileInfo(AFileName).absoluteFilePath();
    QStatusBar* status = FContext.Form.statusBar();
    std::vector<TPreparedLines> lines;
    QByteArray firList;
    QByteArray firDisplay;
    bool newFIRs = false;
    // Everything is read and checked first: a database that fails changes
    // nothing of the map, the FIRs or the options.
    try
    {
        const IUnzipPtr zip = NewUnzip();
        zip->Open(file);
        Log(QStringLiteral("Loading static map data from \"") + file + QStringLiteral("\"."));
        status->showMessage(QStringLiteral("Loading coastline and country data..."));
        Log(QStringLiteral("Loading coastline and country data..."));
        // Written in the user's folder; the all-users folder is only read.
        const QStringList folders = {UserDataFolder(), CommonDataFolder()};
        for (const TLineEntry& line : LineEntries)
        {
            const QString entry = QString::fromLatin1(line.Entry);
            qint64 size = 0;
            qint64 modified = 0;
            // Line entries are optional; a database without one simply adds nothing to that list.
            if (!zip->EntryInfo(entry, size, modified))
                continue;
            TPreparedLines prepared;
            prepared.Line = &line;
            prepared.Source = CompiledSource(file, entry, size, modified);
            for (const QString& folder : folders)
            {
                const QString compiled = CompiledFileName(folder, entry);
                if (!QFileInfo(compiled).isFile())
                    continue;
                try
                {
                    QFile stream(compiled);
                    if (!stream.open(QIODevice::ReadOnly))
                        continue;
                    const TMapDataLayer layer = ReadFirstLineLayer(stream);
                    // Compiled from another database, or from another state
                    // of this one: compiled again.
                    if (layer.Metadata.First(dcSource) != prepared.Source)
                        continue;
                    Log(QStringLiteral("Loading precompiled map data from \"") + compiled + QStringLiteral("\"."));
                    prepared.Vector = LayerToVector(layer);
                    // The first file that matches wins, so the user's folder goes before the
                    // all-users folder.
                    break;
                }
                catch (const std::exception&)
                {
                    // Unreadable: compiled again from the database.
                }
            }
            // Reached when no compiled file was found, matched or could be read, and also when a
            // matching one held no nodes.
            if (prepared.Vector.isEmpty())
            {
                status->showMessage(QStringLiteral("Compiling map data..."));
                Log(QStringLiteral("Compiling map data from \"") + entry + QStringLiteral("\"."));
                QByteArray data = zip->ReadBytes(entry, MaxEntrySize);
                QBuffer buffer(&data);
                buffer.open(QIODevice::ReadOnly);
                prepared.Vector = ImportColonSeparatedLayerData(buffer, u':');
                prepared.Compiled = true;
            }
            lines.push_back(std::move(prepared));
        }
        Log(QStringLiteral("Loading FIRs..."));
        // firlist.dat decides: without it the FIRs in use stay, and a firdisplay.dat on its own is
        // not read.
        if (zip->Exists(QStringLiteral("firlist.dat")))
        {
            if (file.compare(FStaticData.FIRSource(), Qt::CaseInsensitive) == 0)
                Log(QStringLiteral("  The FIRs of \"") + file + QStringLiteral("\" are loaded already."));
            else
            {
                if (zip->Exists(QStringLiteral("firdisplay.dat")))
                    firDisplay = zip->ReadBytes(QStringLiteral("firdisplay.dat"), MaxEntrySize);
                firList = zip->ReadBytes(QStringLiteral("firlist.dat"), MaxEntrySize);
                // Read once aside, so that a damaged list leaves the FIRs be.
                TFlightInfoRegionList check;
                LoadFIRData(check, firDisplay, firList);
                newFIRs = true;
            }
        }
    }
    catch (const std::exception& e)
    {
        // No option, list or compiled file has been touched yet, so leaving here keeps the former
        // database in use.
        status->clearMessage();
        const QString message = QString::fromUtf8(e.what());
        Log(QStringLiteral("WARNING: The map database \"") + file + QStringLiteral("\" could not be loaded: ") +
            message);
        FContext.MessageBox(QMessageBox::Critical, QStringLiteral("The map database \"%1\" could not be opened: %2")
                                                       .arg(QDir::toNativeSeparators(file), message));
        return false;
    }

    status->showMessage(QStringLiteral("Loading map data..."));
    FStaticData.SetTextureZip(file);
    // The counts describe the last database loaded, so those of the one before must not linger.
    FLoadedNodes.clear();
    if (FContext.Map)
    {
        // Both lists are removed even if the new database lacks their entries; otherwise lines of
        // the former one would stay on the map. The overview list is not removed here, so a
        // database without simplecoast.dat leaves it as it was.
        FContext.Map->DeleteVectorLayer(DetailedCoastList);
        FContext.Map->DeleteVectorLayer(TBaseWorldMapGL::CountryBordersList);
    }
    const int coastWidth = Config->ReadInt(Global, QStringLiteral("CoastLineWidth"), 2, true);
    const TColor coastEqu = Config->ReadColor(Global, QStringLiteral("CoastlineColorEquatorial"), 0x003A7500, true);
    const TColor coastPol = Config->ReadColor(Global, QStringLiteral("CoastlineColorPolar"), 0x007E4E25, true);
    const int borderWidth = Config->ReadInt(Global, QStringLiteral("CountryLineWidth"), 1, true);
    const TColor borderEqu = Config->ReadColor(Global, QStringLiteral("CountryBorderColorEquatorial"), 0x00666666, true);
    const TColor borderPol = Config->ReadColor(Global, QStringLiteral("CountryBorderColorPolar"), 0x00666666, true);
    for (const TPreparedLines& prepared : lines)
    {
        // Turns bytes into nodes: three nodes take three times sizeof(TLatLon) bytes and give 3.
        const int count = int(prepared.Vector.size() / qsizetype(sizeof(TLatLon)));
        const bool coast = prepared.Line->Coast;
        // Before the map exists only the drawing is skipped; the nodes are still counted and the
        // compiled files still written.
        if (FContext.Map)
            FContext.Map->AddVectorLayer(prepared.Line->ListID, reinterpret_cast<const TLatLon*>(prepared.Vector.constData()),
                                         count, coast ? coastWidth : borderWidth, coast ? coastEqu : borderEqu,
                                         coast ? coastPol : borderPol);
        FLoadedNodes.insert(prepared.Line->ListID, count);
        if (prepared.Compiled)
        {
            const QString entry = QString::fromLatin1(prepared.Line->Entry);
            const QString compiled = CompiledFileName(UserDataFolder(), entry);
            try
            {
                QDir().mkpath(QFileInfo(compiled).absolutePath());
                TDataMetadata metadata;
                metadata.Put(dcTitle, QStringLiteral("Map data compiled from ") + entry +
                                          QStringLiteral(" of a map database"));
                metadata.Put(dcDate, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
                // Must be the very text that the next load builds for this entry, or the file
                // would be compiled again every time.
                metadata.Put(dcSource, prepared.Source);
                WriteMapDataLayerFile(compiled, VectorToLayer(prepared.Vector, QStringLiteral("lines"), metadata));
                Log(QStringLiteral("Compiled map data to ") + compiled);
            }
            catch (const std::exception& e)
            {
                // The map has the lines; the next load compiles them again.
                Log(QStringLiteral("WARNING: The compiled map data \"") + compiled +
                    QStringLiteral("\" could not be written: ") + QString::fromUtf8(e.what()));
            }
        }
        Log(QStringLiteral("  %1 nodes loaded.").arg(count));
    }
    if (newFIRs)
    {
        // The lambda holds references to the local byte arrays, so it may run only during this
        // call.
        FStaticData.ReplaceFIRs([&firList, &firDisplay](TFlightInfoRegionList& AList) {
            LoadFIRData(AList, firDisplay, firList);
        }, file);
        Log(QStringLiteral("  %1 (%2 unique) FIRs loaded.").arg(FIRList->Count()).arg(FIRList->VectorCount()));
    }
    // Stored after everything else has been taken over, so LoadStaticMapData is never pointed at a
    // database that failed to load here.
    Config->WriteString(Global, QStringLiteral("MapDatabaseName"), file);
    Log(QStringLiteral("Static map data loaded successfully."));
    status->clearMessage();
    return true;
}
