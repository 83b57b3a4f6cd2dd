#include "navimport/UImportBase.h"

#include "foundation/UFormat.h"
#include "foundation/ULogger.h"

TImportBase::TImportBase(TNavData& ANavData, const INodePtr& AMessages, const IProgressIndicatorPtr& AProgress,
                         const QString& ALogPrefix)
    : FNavData(ANavData), FMessages(AMessages), FProgress(AProgress), FLogPrefix(ALogPrefix)
{
}

TImportBase::~TImportBase() = default;

void TImportBase::AddInfo(const QString& AText)
{
    FMessages->GetNodeList()->AddNew(QStringLiteral("Info"), ntElement)->SetAttr(u"Text", AText);
}

void TImportBase::AddError(const QString& AText)
{
    FMessages->GetNodeList()->AddNew(QStringLiteral("Error"), ntElement)->SetAttr(u"Text", AText);
}

void TImportBase::LogLimited(const QString& AKey, const QString& AText)
{
    int& count = FLogged[AKey];
    if (count < LogLimit)
        Log(FLogPrefix + AText);
    ++count;
}

void TImportBase::FlushLogLimits()
{
    for (auto it = FLogged.cbegin(); it != FLogged.cend(); ++it)
        if (it.value() > LogLimit)
            Log(FLogPrefix + FormatInv(u"%d more of %s, not named", {it.value() - LogLimit, it.key()}));
    FLogged.clear();
}

void TImportBase::CloseImport(const QString& ACanceledError)
{
    if (FCanceled)
        AddError(ACanceledError);
    FlushLogLimits();
}
