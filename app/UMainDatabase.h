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
    // True when the existing file can be opened for writing.
    static bool FileWritable(const QString& AFileName);

    // Answers to the hub: UM_DATABASENEW, UM_DATABASEOPEN, UM_DATABASESAVE,
    // UM_DATABASESAVEAS, UM_NEWAIRPORT.
    bool HandleMessage(unsigned AMsg);

private:
    QString DatabaseFolder() const;

    TMainContext& FContext;
    TMainRecords& FRecords;
    TMainAviation& FAviation;
};
