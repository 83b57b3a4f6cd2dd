#pragma once
// The base of the file importers of navigation data: the database they
// change, the report node they write to, the progress interface, the flags
// the import driver reads afterwards, and a log that names bad records
// without flooding the log file (1000 lines per category, then only a count).
#include <QHash>
#include <QString>

#include "foundation/CorDOM.h"
#include "foundation/UProgressIntf.h"

class TNavData;

class TImportBase
{
public:
    TImportBase(TNavData& ANavData, const INodePtr& AMessages, const IProgressIndicatorPtr& AProgress,
                const QString& ALogPrefix);
    virtual ~TImportBase();
    TImportBase(const TImportBase&) = delete;
    TImportBase& operator=(const TImportBase&) = delete;

    bool Imported() const { return FImported; }
    bool Canceled() const { return FCanceled; }

    // Lines logged per key before only the count goes on.
    static constexpr int LogLimit = 1000;

protected:
    // Appends an "Info" or "Error" child with the attribute "Text".
    void AddInfo(const QString& AText);
    void AddError(const QString& AText);
    // Logs the prefix and the text while the key has had fewer than LogLimit
    // lines; the key's count grows in every case.
    void LogLimited(const QString& AKey, const QString& AText);
    // One closing line per key that went over the limit, then a fresh count.
    void FlushLogLimits();
    // The end of an import, also when it raises: ACanceledError when the
    // user cancelled, then FlushLogLimits.
    void CloseImport(const QString& ACanceledError);

    TNavData& FNavData;
    INodePtr FMessages;
    IProgressIndicatorPtr FProgress;
    bool FCanceled = false;
    bool FImported = false;
    QString FLogPrefix;
    QHash<QString, int> FLogged;
};
