// The import base: report children in order and the limited log.
#include <gtest/gtest.h>

#include "NavImportTestSupport.h"
#include "navdb/UNavData.h"
#include "navimport/UImportBase.h"

using namespace importtest;

namespace {

// Widens the access of the logging and reporting helpers of TImportBase with using declarations,
// so the tests can call them from outside; nothing is overridden, so what runs is the base's own
// code.
class TProbeImport : public TImportBase
{
public:
    using TImportBase::TImportBase;
    using TImportBase::AddError;
    using TImportBase::AddInfo;
    using TImportBase::FlushLogLimits;
    using TImportBase::LogLimited;
};

} // namespace

TEST(ImportBase, ReportChildrenFollowWhatIsThere)
{
    TNavData db;
    const INodePtr report = NewReport();
    // This child is in the report before the importer exists; the lines of AddInfo and AddError
    // must follow it, not replace it.
    report->GetNodeList()->AddNew("Error", ntElement)->SetAttr(u"Text", "from the driver");
    TProbeImport probe(db, report, std::make_shared<TNullProgress>(), "Probe: ");
    probe.AddInfo("  counted");
    probe.AddError("failed");
    EXPECT_EQ(ReportLines(report), QStringList({"Error: from the driver", "Info:   counted", "Error: failed"}));
    // Writing an Info or Error line does not count as an import: both flags stay false until
    // something else sets them.
    EXPECT_FALSE(probe.Imported());
    EXPECT_FALSE(probe.Canceled());
}

TEST(ImportBase, LogLinesStopAtTheLimitPerKeyAndTheFlushCountsTheRest)
{
    TNavData db;
    TProbeImport probe(db, NewReport(), std::make_shared<TNullProgress>(), "Probe base: ");
    struct
    {
        const char* Key;
        int Asked;
    } keys[] = {{"exact", 1000}, {"over", 1001}, {"far over", 3500}};
    // With a limit of 1000 lines per key, 1001 calls leave 1 unnamed and 3500 leave 2500; exactly
    // 1000 leave none, so the flush has no line for that key.
    for (const auto& k : keys)
        for (int i = 1; i <= k.Asked; ++i)
            probe.LogLimited(k.Key, QStringLiteral("%1 line %2").arg(k.Key).arg(i));
    probe.FlushLogLimits();
    probe.FlushLogLimits(); // an empty count writes nothing more
    const QString log = LogText();
    for (const auto& k : keys) {
        const QString key = QLatin1String(k.Key);
        EXPECT_TRUE(log.contains(": Probe base: " + key + " line 1000\r\n")) << k.Key;
        EXPECT_FALSE(log.contains(": Probe base: " + key + " line 1001\r\n")) << k.Key;
    }
    EXPECT_FALSE(log.contains("more of exact"));
    EXPECT_EQ(log.count(": Probe base: 1 more of over, not named\r\n"), 1);
    EXPECT_EQ(log.count(": Probe base: 2500 more of far over, not named\r\n"), 1);
}
