// The sector-file reader: sections, fields, bad lines counted, numbers
// written with a point whatever the user's settings, and the merge that
// never adds an identifier twice.
#include "navimport/USectorFile.h"

#include "common/TestSupport.h"
#include "navdb/UNavData.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

INodePtr ListNamed(const INodePtr& ASector, const char* AName)
{
    INodeCollectionPtr lists = ASector->GetNodeList();
    for (int i = 0; i < lists->GetCount(); ++i)
        if (lists->GetItem(i)->GetNodeName() == QLatin1String(AName))
            return lists->GetItem(i);
    return nullptr;
}

void ExpectFixtureRead(const QLocale& ALocale)
{
    testsupport::LocaleScope locale(ALocale);
    TSectorReadCounts counts;
    const INodePtr sector = ReadSectorFile(testsupport::FixturePath(QStringLiteral("navimport/sector/test.sct")), counts);
    EXPECT_EQ(counts.BadLines, 2) << "the short VOR and the short runway";
    EXPECT_EQ(counts.Records, 7);
    EXPECT_EQ(sector->GetNodeList()->GetCount(), 5) << "one list per kind, the second [VOR] reuses its list";

    const INodePtr vors = ListNamed(sector, "VORList");
    ASSERT_NE(vors, nullptr);
    ASSERT_EQ(vors->GetNodeList()->GetCount(), 3);
    const INodePtr klo = vors->GetNodeList()->GetItem(0);
    EXPECT_EQ(klo->GetAttr(u"ID"), QStringLiteral("KLO"));
    EXPECT_EQ(klo->GetAttr(u"Freq"), QStringLiteral("114.3"));
    EXPECT_EQ(klo->GetAttr(u"Lat"), QStringLiteral("47.4582"));
    EXPECT_EQ(klo->GetAttr(u"Name"), QStringLiteral("Kloten"));
    EXPECT_EQ(vors->GetNodeList()->GetItem(1)->GetAttr(u"Name"), QString());
    EXPECT_EQ(vors->GetNodeList()->GetItem(2)->GetAttr(u"ID"), QStringLiteral("HOC"));

    const INodePtr ndbs = ListNamed(sector, "NDBList");
    ASSERT_NE(ndbs, nullptr);
    EXPECT_EQ(ndbs->GetNodeList()->GetItem(0)->GetAttr(u"Freq"), QStringLiteral("375.5"));
    const INodePtr fixes = ListNamed(sector, "FIXList");
    ASSERT_NE(fixes, nullptr);
    EXPECT_EQ(fixes->GetNodeList()->GetCount(), 1) << "the unknown section's line is passed over";
    EXPECT_EQ(fixes->GetNodeList()->GetItem(0)->GetAttr(u"Lon"), QStringLiteral("8.1"));

    const INodePtr runways = ListNamed(sector, "RunwayList");
    ASSERT_NE(runways, nullptr);
    ASSERT_EQ(runways->GetNodeList()->GetCount(), 1);
    const INodePtr runway = runways->GetNodeList()->GetItem(0);
    EXPECT_EQ(runway->GetAttr(u"Rwy1"), QStringLiteral("14"));
    EXPECT_EQ(runway->GetAttr(u"Head2"), QStringLiteral("317"));
    // About 3.3 km between the ends: some 10,900 feet, written without a
    // thousands separator.
    const double feet = QLocale::c().toDouble(runway->GetAttr(u"Len"));
    EXPECT_NEAR(feet, 10900, 300) << runway->GetAttr(u"Len").toStdString();
    EXPECT_FALSE(runway->GetAttr(u"Len").contains(u',')) << runway->GetAttr(u"Len").toStdString();
    EXPECT_FALSE(runway->GetAttr(u"Len").contains(u'.'));
}

} // namespace

TEST(SectorFile, ReadsItsSectionsAndCountsBadLines)
{
    ExpectFixtureRead(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(SectorFile, ReadsTheSameUnderACommaLocale)
{
    ExpectFixtureRead(QLocale(QLocale::German, QLocale::Germany));
}

TEST(SectorFile, AMergeAddsEachIdentifierOnce)
{
    TNavData db;
    TSectorReadCounts counts;
    const QString file = testsupport::FixturePath(QStringLiteral("navimport/sector/test.sct"));
    EXPECT_EQ(MergeSectorData(db, ReadSectorFile(file, counts)), 5);
    EXPECT_EQ(db.DB_VORs->GetNodeList()->GetCount(), 3);
    EXPECT_EQ(db.DB_NDBs->GetNodeList()->GetCount(), 1);
    EXPECT_EQ(db.DB_FIXes->GetNodeList()->GetCount(), 1);
    EXPECT_EQ(db.DB_Airports->GetNodeList()->GetCount(), 0) << "airports are read, not merged";
    EXPECT_EQ(MergeSectorData(db, ReadSectorFile(file, counts)), 0);
    EXPECT_EQ(db.DB_VORs->GetNodeList()->GetCount(), 3);
}

TEST(SectorFile, AMissingFileRaises)
{
    TSectorReadCounts counts;
    EXPECT_THROW(ReadSectorFile(testsupport::TempFolder() + QStringLiteral("/none.sct"), counts), Exception);
}
