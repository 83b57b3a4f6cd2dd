#pragma once
// Helpers of the import tests: files written into a test's folder (plain or
// gzip-compressed), a progress interface that records and cancels on cue,
// the report's texts and the program's log.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <zlib.h>

#include "common/TestSupport.h"
#include "foundation/CorDOM.h"
#include "foundation/ULogger.h"
#include "foundation/UProgressIntf.h"

namespace importtest {

inline QByteArray Gzip(const QByteArray& AData)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(int(deflateBound(&z, uLong(AData.size())) + 64), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.constData()));
    z.avail_in = uInt(AData.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// Writes AData as AFolder/AName and returns the path.
inline QString WriteFile(const QString& AFolder, const QString& AName, const QByteArray& AData, bool AGzip = false)
{
    const QString path = QDir(AFolder).filePath(AName);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(AGzip ? Gzip(AData) : AData);
    return path;
}

// The "Text" of every child of the report, in order, as "Info: ..." or
// "Error: ...".
inline QStringList ReportLines(const INodePtr& AReport)
{
    QStringList lines;
    const INodeCollectionPtr children = AReport->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i)
        lines.append(children->GetItem(i)->GetNodeName() + QStringLiteral(": ") +
                     children->GetItem(i)->GetAttr(u"Text"));
    return lines;
}

// The node's attributes as name="value" in their order, joined by blanks.
inline QString Attrs(const INodePtr& ANode)
{
    QStringList items;
    const IAttributeCollectionPtr attrs = ANode->GetAttrList();
    for (int i = 0; i < attrs->GetCount(); ++i)
        items.append(attrs->GetItemName(i) + "=\"" + attrs->GetItemValue(i) + "\"");
    return items.join(u' ');
}

inline INodePtr NewReport()
{
    return NewNode(QStringLiteral("Info"), ntElement);
}

inline QString LogText()
{
    QFile file(LogFileName());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

// Records the steps and cancels once CancelWhen says so (asked at every
// GetCanceled with the last step's text).
class TRecordingProgress : public IProgressIndicator
{
public:
    std::function<bool(const QString& AStepText, int AStep)> CancelWhen;
    QStringList Steps;
    int ProgressCalls = 0;

    bool GetCanceled() override
    {
        if (!FCanceled && CancelWhen && CancelWhen(FStepText, FStep))
            FCanceled = true;
        return FCanceled;
    }
    void StartProgress(const QString&) override {}
    void StopProgress() override {}
    void UpdateStep(int AStep, int AMaxSteps, const QString& AMsg) override
    {
        FStep = AStep;
        FStepText = AMsg;
        Steps.append(QStringLiteral("%1/%2 %3").arg(AStep).arg(AMaxSteps).arg(AMsg));
    }
    void UpdateProgress(double, const QString&) override { ++ProgressCalls; }

private:
    bool FCanceled = false;
    int FStep = 0;
    QString FStepText;
};

} // namespace importtest
