#pragma once
// The navigation database's commands in the Database menu: search, the list
// windows, open, save, save as and clear, usable once the database is loaded.
#include "UMainContext.h"

#include <QString>

#include <functional>

class QAction;
class TMainAviation;
class TMainRecords;

class TMainDatabase
{
public:
    TMainDatabase(TMainContext& AContext, TMainRecords& ARecords, TMainAviation& AAviation);

    // After the area lists and "Previous Search Results...".
    void CreateDatabaseCommands();
    void CmdDataOpenExecute();
    void CmdDataSaveExecute();
    void CmdDataSaveAsExecute();
    void CmdDatabaseClearExecute();
    // Opens AFileName as the database: a partial load keeps the database and
    // the name of the file opened at start as they were, and says so.
    void OpenDatabase(const QString& AFileName);
    // Writes the database to AFileName; a failure is shown.
    bool SaveDatabaseAs(const QString& AFileName);
    // The file dialogs: the chosen file, empty on Cancel; tests put their own in.
    std::function<QString(bool ASave, const QString& AFolder)> ChooseFile;
    // "Import ProController Files..": the sector files' navaids that the
    // database lacks, and a summary; AFilter 0 a .sct file, 1 a zip of them,
    // 2 any other file (refused).
    void ImportSectorFile(const QString& AFileName, int AFilter);
    void CmdDataImportFileExecute();
    // "Import NavData Files...": the importers read the files; their report
    // is shown.
    void RunNavDataImport(const QStringList& AFiles);
    void CmdDataImportNavDataExecute();
    // The import dialogs: the chosen files and the filter's index; tests put
    // their own in.
    std::function<QStringList(const QString& ATitle, const QStringList& AFilters, const QString& AFolder,
                              bool AMany, int& AFilter)>
        ChooseImportFiles;
    // True when the existing file can be opened for writing.
    static bool FileWritable(const QString& AFileName);

    // Answers to the hub: UM_DATABASENEW, UM_DATABASEOPEN, UM_DATABASESAVE,
    // UM_DATABASESAVEAS, UM_NEWAIRPORT.
    bool HandleMessage(unsigned AMsg);

private:
    QString DatabaseFolder() const;
    // The aviation map data are rewritten once records reached the database.
    void AfterImport();
    bool FNavDataImported = false;

    TMainContext& FContext;
    TMainRecords& FRecords;
    TMainAviation& FAviation;
};
