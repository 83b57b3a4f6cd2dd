// The Database menu's commands over the one navigation database.
#include "UMainDatabase.h"

#include "FMain.h"
#include "UMainAviation.h"
#include "UMainRecords.h"

#include "dialogs/FDatabase.h"
#include "dialogs/FGenericProgress.h"
#include "dialogs/MMain.h"
#include "foundation/UConfig.h"
#include "foundation/ULogger.h"
#include "foundation/USysUtils.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataLock.h"
#include "navimport/UImportNavData.h"
#include "navimport/USectorFile.h"
#include "platform/UMessages.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>

#include <chrono>
#include <future>

namespace {

// Opens, saves, clears and imports into the navigation database that the whole program shares.
// Menu actions and window messages lead to the same Execute methods, which choose a file through
// replaceable functions and pass it to the method that does the work. An import merges its data
// under the write lock, and AfterImport then renews the map data if anything came in; opening a
// database renews it directly. Until the form reports the database ready, the menu actions are
// disabled and the database messages do nothing.
const QStringList DatabaseFilters = {QStringLiteral("Halvex Database files (*.navdb)"),
                                     QStringLiteral("Zip Archives in Halvex format (*.zip)"),
                                     QStringLiteral("All files (*)")};

} // namespace

TMainDatabase::TMainDatabase(TMainContext& AContext, TMainRecords& ARecords, TMainAviation& AAviation)
    : FContext(AContext), FRecords(ARecords), FAviation(AAviation)
{
    // The file dialogs are function members that can be replaced. Callers treat an unset function
    // like a cancelled dialog, which is told by an empty result.
    ChooseFile = [this](bool ASave, const QString& AFolder) {
        QFileDialog dialog(FContext.Parent());
        dialog.setNameFilters(DatabaseFilters);
        // Completes a name typed without a suffix: "europe" is returned as "europe.navdb".
        dialog.setDefaultSuffix(QStringLiteral("navdb"));
        dialog.setDirectory(AFolder);
        dialog.setAcceptMode(ASave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // AnyFile lets a save name a file that does not exist yet; opening demands one that does.
        dialog.setFileMode(ASave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    ChooseImportFiles = [this](const QString& ATitle, const QStringList& AFilters, const QString& AFolder, bool AMany,
                               int& AFilter) {
        QFileDialog dialog(FContext.Parent(), ATitle, AFolder);
        dialog.setNameFilters(AFilters);
        dialog.setFileMode(AMany ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::ReadOnly, true);
        if (dialog.exec() != QDialog::Accepted)
            return QStringList();
        // Gives the caller the position of the chosen filter in the list it passed in; it is left
        // untouched when the dialog is cancelled.
        AFilter = int(AFilters.indexOf(dialog.selectedNameFilter()));
        return dialog.selectedFiles();
    };
}

// Ends both kinds of import. The map is repainted in either case, but the aviation map data is
// written again only if the import set FNavDataImported.
void TMainDatabase::AfterImport()
{
    if (FContext.Map)
        FContext.Map->update();
    if (!FNavDataImported)
        return;
    // Reset before the update, so that the flag counts for one import only, even if the update
    // throws.
    FNavDataImported = false;
    FAviation.UpdateAviationMapData(true);
}

void TMainDatabase::ImportSectorFile(const QString& AFileName, int AFilter)
{
    // The number is the place in the filter list of CmdDataImportFileExecute: 0 is a plain sector
    // file, 1 a zipped one. "All files" gives 2 and is turned away here.
    if (AFilter != 0 && AFilter != 1) {
        FContext.MessageBox(QMessageBox::Critical, QStringLiteral("Importing arbitrary files is not supported yet."));
        return;
    }
    std::shared_ptr<IProgressIndicator> progress = CreateProgressWindow(FContext.Parent());
    progress->StartProgress(QStringLiteral("Importing data..."));
    TSectorReadCounts counts;
    int added = 0;
    try {
        // The file is parsed into a node tree of its own before the lock is taken, so that other
        // users of the database wait for the merge only, not for the reading.
        const INodePtr sector =
            AFilter == 0 ? ReadSectorFile(AFileName, counts) : ReadZippedSectorFiles(AFileName, counts);
        // A file without usable content skips both lock and merge; added stays 0 and the summary
        // says so.
        if (sector->GetNodeList()->GetCount() > 0) {
            // The importers take no lock: the whole merge is one writer's.
            TNavDataWriteLock lock;
            added = MergeSectorData(*NavData, sector, progress.get());
        }
    } catch (const std::exception& e) {
        // The progress window goes before the box opens. The lock, if it was taken, is already
        // released, as the exception left its block.
        progress->StopProgress();
        Log(QStringLiteral("The sector file import failed: ") + QString::fromUtf8(e.what()));
        FContext.MessageBox(QMessageBox::Critical, QString::fromUtf8(e.what()));
        return;
    }
    progress->StopProgress();
    // Records read are not records added: if a file yields 500 records that add no new navaid,
    // added is 0 and the aviation map data is not written again.
    FNavDataImported = added > 0;
    QString summary = QStringLiteral("%1 records were read, %2 new navaids were added to the database.")
                          .arg(counts.Records)
                          .arg(added);
    if (counts.BadLines > 0)
        summary += QStringLiteral(" %1 lines could not be read and were passed over (see the log).").arg(counts.BadLines);
    FContext.MessageBox(counts.BadLines > 0 ? QMessageBox::Warning : QMessageBox::Information, summary);
    AfterImport();
}

void TMainDatabase::CmdDataImportFileExecute()
{
    int filter = 0;
    const QStringList files =
        ChooseImportFiles ? ChooseImportFiles(QStringLiteral("Import Navaid Data"),
                                              {QStringLiteral("Pro Controller 2.0 Sector File (*.sct)"),
                                               QStringLiteral("ZIPped Pro Controller Sector File (*.zip)"),
                                               QStringLiteral("All files (*)")},
                                              QString(), false, filter)
                          : QStringList();
    if (!files.isEmpty())
        ImportSectorFile(files.constFirst(), filter);
}

void TMainDatabase::RunNavDataImport(const QStringList& AFiles)
{
    std::shared_ptr<IProgressIndicator> progress = CreateProgressWindow(FContext.Parent());
    progress->StartProgress(QStringLiteral("Importing data..."));
    // The importer reports through this node: each child's "Text" is a line for the user, and
    // "Error" on the node itself marks a failure.
    const INodePtr report = NewNode(QStringLiteral("Info"), ntElement);
    try {
        progress->StartProgress(QStringLiteral("Importing Nav Data"));
        // The importers take no lock: the whole import is one writer's.
        TNavDataWriteLock lock;
        // The lock lives to the end of the try block, so it is gone before any box is shown and
        // before AfterImport runs.
        ImportNavDataFiles(*NavData, AFiles, report, progress);
    } catch (const std::exception& e) {
        progress->StopProgress();
        Log(QStringLiteral("The navigation data import failed: ") + QString::fromUtf8(e.what()));
        FContext.MessageBox(QMessageBox::Critical, QString::fromUtf8(e.what()));
        return;
    }
    progress->StopProgress();
    INodeCollectionPtr lines = report->GetNodeList();
    // Three outcomes: no lines means success without a box, lines without "Error" are shown as
    // information and count as success, and lines with "Error" are shown as a failure and leave
    // the flag unset.
    if (lines->GetCount() == 0) {
        FNavDataImported = true;
    } else {
        QStringList text;
        for (int i = 0; i < lines->GetCount(); ++i)
            text << lines->GetItem(i)->GetAttr(u"Text");
        if (AttrIsTrue(report, QStringLiteral("Error"))) {
            FContext.MessageBox(QMessageBox::Critical, text.join(QStringLiteral("\r\n")));
        } else {
            FContext.MessageBox(QMessageBox::Information, text.join(QStringLiteral("\r\n")));
            FNavDataImported = true;
        }
    }
    AfterImport();
}

void TMainDatabase::CmdDataImportNavDataExecute()
{
    const QString folder =
        Config ? Config->ReadString(QStringLiteral("Global"), QStringLiteral("NavDataFolder"), QString(), true) : QString();
    int filter = 0;
    const QStringList files =
        ChooseImportFiles
            ? ChooseImportFiles(QStringLiteral("Import Navigation Data Files"),
                                {QStringLiteral("Navigation data files (X-Plane's awy.dat, fix.dat, nav.dat, apt.dat; "
                                                "the FAA's CSV; OurAirports' CSV; PMDG's wpNav*.txt) "
                                                "(*.dat *.dat.gz *_CSV.zip *.csv wpNav*.txt)"),
                                 QStringLiteral("All files (*)")},
                                folder, true, filter)
            : QStringList();
    if (files.isEmpty())
        return;
    // The folder is remembered before the import runs, so a failed import still starts the next
    // dialog there. The files come from one dialog, so the first stands for them all.
    if (Config)
        Config->WriteString(QStringLiteral("Global"), QStringLiteral("NavDataFolder"),
                            QFileInfo(files.constFirst()).absolutePath());
    RunNavDataImport(files);
}

void TMainDatabase::CreateDatabaseCommands()
{
    QMenu* menu = FContext.Menu(QStringLiteral("Database"));
    QList<QAction*> commands;
    // Makes a menu action, enters it in the command table and collects it for the enabling below.
    // The object name has to be set before AddToTable, which uses it as the key. The helper
    // captures local variables by reference and must not outlive this method, while the connected
    // handler keeps its own copy of AExecute.
    const auto command = [&](const char* AName, const QString& ACaption, std::function<void()> AExecute) {
        QAction* action = menu->addAction(ACaption);
        action->setObjectName(QString::fromLatin1(AName));
        FContext.AddToTable(action);
        QObject::connect(action, &QAction::triggered, &FContext.Form, [this, AExecute] {
            // Qt does not support exceptions that pass out of a slot, so a command's failure is
            // logged and shown here. This lets OpenDatabase clean up and throw again.
            try {
                AExecute();
            } catch (const std::exception& e) {
                Log(QStringLiteral("A database command failed: ") + QString::fromUtf8(e.what()));
                FContext.MessageBox(QMessageBox::Critical, QString::fromUtf8(e.what()));
            }
        });
        commands << action;
        return action;
    };
    QAction* search = command("CmdMapSearch", QStringLiteral("&Search..."), [this] { FRecords.SearchMap(nullptr); });
    search->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    search->setStatusTip(QStringLiteral("Search the map..."));
    // "Previous Search Results..." belongs with the search.
    if (FRecords.CmdMapPrevSearchResults) {
        // Removing and adding again moves the action to the present end of the menu, directly
        // below "Search...". It is not added to the commands list, so the handler below does not
        // switch it.
        menu->removeAction(FRecords.CmdMapPrevSearchResults);
        menu->addAction(FRecords.CmdMapPrevSearchResults);
    }
    menu->addSeparator();
    const char* lists[][2] = {{"CmdViewAirportList", "Airports..."}, {"CmdViewVORList", "VORs..."},
                              {"CmdViewNDBList", "NDBs..."},         {"CmdViewFIXList", "Intersections..."},
                              {"CmdViewAirways", "Airways..."},      {"CmdViewFIRList", "Centers/FIRs..."}};
    // The row number is also the tab handed to TFormDatabase: row 0 opens airports, row 3
    // intersections. Changing the order of the rows changes which tab a command opens, and the
    // bound 6 must match the number of rows. The tab is captured by value because the loop
    // variable is gone when the command runs.
    for (int tab = 0; tab < 6; ++tab)
        command(lists[tab][0], QString::fromLatin1(lists[tab][1]),
                [this, tab] { TFormDatabase::CreateAndShow(FContext.Parent(), tab); });
    menu->addSeparator();
    command("CmdDataOpen", QStringLiteral("Open..."), [this] { CmdDataOpenExecute(); })
        ->setStatusTip(QStringLiteral("Open database file"));
    command("CmdDataSave", QStringLiteral("&Save"), [this] { CmdDataSaveExecute(); });
    command("CmdDataSaveAs", QStringLiteral("Save As..."), [this] { CmdDataSaveAsExecute(); });
    command("CmdDatabaseClear", QStringLiteral("Clear..."), [this] { CmdDatabaseClearExecute(); });
    menu->addSeparator();
    command("CmdDataImportFile", QStringLiteral("Import ProController Files.."), [this] { CmdDataImportFileExecute(); })
        ->setStatusTip(QStringLiteral("Import data from an external file into the aviation database"));
    command("CmdDataImportNavData", QStringLiteral("Import NavData Files..."), [this] { CmdDataImportNavDataExecute(); });
    // The loader thread owns the database until it is ready.
    FContext.AddUpdateHandler([this, commands] {
        // Both are needed: the form's flag tells that loading has ended, the pointer that there is
        // a database to work on.
        const bool ready = FContext.Form.NavDataReady() && NavData;
        for (QAction* action : commands)
            action->setEnabled(ready);
    });
    // Disabled at once, since the first update pass may come later; a disabled action does not
    // answer its shortcut either.
    for (QAction* action : commands)
        action->setEnabled(false);
}

QString TMainDatabase::DatabaseFolder() const
{
    return Config ? Config->ReadString(QStringLiteral("Global"), QStringLiteral("FolderDatabase"), QString(), true)
                  : QString();
}

bool TMainDatabase::FileWritable(const QString& AFileName)
{
    QFile file(AFileName);
    // Opening for reading and writing leaves the content of an existing file alone but creates a
    // missing one. Callers therefore test that the file exists first, so that a mere check leaves
    // no empty file behind.
    return file.open(QIODevice::ReadWrite);
}

void TMainDatabase::OpenDatabase(const QString& AFileName)
{
    // The property windows are closed before the lists behind them are replaced.
    FRecords.CloseDatabasePropertyWindows();
    std::shared_ptr<IProgressIndicator> progress = CreateProgressWindow(FContext.Parent());
    progress->StartProgress(QStringLiteral("Compiling nav data..."));
    bool loaded = false;
    try {
        // The file is read on a thread of its own into lists that nothing
        // else shares, while the windows go on repainting; only replacing the
        // database's lists is done here.
        progress->UpdateStep(1, 3, QStringLiteral("Reading the navigation database"));
        // The launch policy matters: a deferred task would not start until get(), its wait would
        // never report ready and the loop below would not end. The thread has its own copy of the
        // file name.
        std::future<std::shared_ptr<TNavDatabaseFileRead>> reading =
            std::async(std::launch::async, [AFileName] { return ReadNavDatabaseFile(AFileName); });
        while (reading.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            progress->UpdateProgress(-1, QFileInfo(AFileName).fileName());
        progress->UpdateStep(2, 3, QStringLiteral("Loading the navigation database"));
        // An exception thrown on the reading thread comes out of get() here, so the catch below
        // covers both reading and loading.
        loaded = NavData->LoadDatabase(reading.get());
    } catch (...) {
        // Only the progress window is cleaned up here; the exception goes on to the caller, and
        // for a menu command the wrapper in CreateDatabaseCommands shows it.
        progress->StopProgress();
        throw;
    }
    // Done before the result is tested, so the map is redrawn after an incomplete load as well.
    if (FContext.Map)
        FContext.Map->update();
    if (!loaded) {
        progress->StopProgress();
        // The file opened at the next start stays the one that loaded.
        Log(QStringLiteral("The navigation database \"") + AFileName + QStringLiteral("\" could not be fully loaded."));
        FContext.MessageBox(QMessageBox::Critical, QStringLiteral("Unable to fully load Nav database file: ") +
                                                       AFileName +
                                                       QStringLiteral("\r\nThe database file may be corrupted."));
        return;
    }
    // Written before the aviation map data, so a failure in that last step does not undo the
    // choice of database.
    Config->WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), AFileName);
    progress->UpdateStep(3, 3, QStringLiteral("Writing the aviation map data"));
    try {
        FAviation.UpdateAviationMapData(true, progress);
    } catch (...) {
        progress->StopProgress();
        throw;
    }
    progress->StopProgress();
}

void TMainDatabase::CmdDataOpenExecute()
{
    if (!NavData)
        return;
    QString folder = DatabaseFolder();
    // The configured folder comes first, then that of the database now open; with neither, the
    // dialog is given an empty folder.
    if (folder.isEmpty() && !NavData->FileName().isEmpty())
        folder = QFileInfo(NavData->FileName()).absolutePath();
    const QString file = ChooseFile ? ChooseFile(false, folder) : QString();
    if (!file.isEmpty())
        OpenDatabase(file);
}

bool TMainDatabase::SaveDatabaseAs(const QString& AFileName)
{
    // A failure is logged and shown here, so callers need only the result to decide whether to go
    // on.
    try {
        NavData->SaveDatabase(AFileName);
    } catch (const std::exception& e) {
        Log(QStringLiteral("The navigation database could not be saved: ") + QString::fromUtf8(e.what()));
        FContext.MessageBox(QMessageBox::Critical, QStringLiteral("The navigation database could not be saved as ") +
                                                       AFileName + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TMainDatabase::CmdDataSaveExecute()
{
    if (!NavData)
        return;
    const QString file = NavData->FileName();
    // A database that has no file yet cannot be saved in place and is given a name first.
    if (file.isEmpty()) {
        CmdDataSaveAsExecute();
        return;
    }
    // Only an existing file that refuses writing is turned away. A file deleted meanwhile passes,
    // and the save is then tried under its old name.
    if (QFile::exists(file) && !FileWritable(file)) {
        const QString text = QStringLiteral("The navigation database cannot be saved where it is:\r\n\r\n") + file +
                             QStringLiteral("\r\n\r\nIt is part of Halvex's installation, or the file is read-only. "
                                            "Save it as a file of your own, which Halvex then opens from now on.");
        if (FContext.MessageBox(QMessageBox::Information, text, QMessageBox::Ok | QMessageBox::Cancel) ==
            QMessageBox::Ok)
            CmdDataSaveAsExecute();
        return;
    }
    SaveDatabaseAs(file);
}

void TMainDatabase::CmdDataSaveAsExecute()
{
    if (!NavData)
        return;
    QString folder = DatabaseFolder();
    if (folder.isEmpty()) {
        const QString current = NavData->FileName();
        // A database in a read-only installation folder would suggest a place where saving fails,
        // so the documents folder is offered instead, as it is when there is no file name. A
        // writable "D:/nav/my.navdb" suggests "D:/nav".
        folder = current.isEmpty() || (QFile::exists(current) && !FileWritable(current))
                     ? MyDocumentsFolder()
                     : QFileInfo(current).absolutePath();
    }
    const QString file = ChooseFile ? ChooseFile(true, folder) : QString();
    // The order of the tests matters: nothing is saved after a cancel, and the configured name
    // changes only once the file has been written.
    if (file.isEmpty() || !SaveDatabaseAs(file))
        return;
    Config->WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), file);
}

void TMainDatabase::CmdDatabaseClearExecute()
{
    if (!NavData)
        return;
    // Any answer other than Yes leaves the data alone.
    if (FContext.MessageBox(QMessageBox::Question,
                            QStringLiteral("Are you sure that you want to\r\nclear all Nav data from memory?"),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    FRecords.CloseDatabasePropertyWindows();
    // Clears the lists in memory; the configured database name stays as it was.
    NavData->ClearAllData();
    if (FContext.Map)
        FContext.Map->update();
}

// Returns true for a message that belongs to this concern, even when it is passed over because the
// database is not ready, and false for one it does not know.
bool TMainDatabase::HandleMessage(unsigned AMsg)
{
    if (AMsg == UM_NEWAIRPORT) {
        FAviation.UpdateAviationMapData(true);
        return true;
    }
    // The database is the loader's until it is ready.
    const bool ready = FContext.Form.NavDataReady();
    // These cases call the Execute methods directly, past the disabled menu actions, so readiness
    // has to be tested again for each of them.
    switch (AMsg) {
    case UM_DATABASENEW:
        if (ready)
            CmdDatabaseClearExecute();
        return true;
    case UM_DATABASEOPEN:
        if (ready)
            CmdDataOpenExecute();
        return true;
    case UM_DATABASESAVE:
        if (ready)
            CmdDataSaveExecute();
        return true;
    case UM_DATABASESAVEAS:
        if (ready)
            CmdDataSaveAsExecute();
        return true;
    default:
        return false;
    }
}
