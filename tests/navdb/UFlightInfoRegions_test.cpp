// The flight information regions: the boundary vectors, the readers of
// "firlist.dat" and "firdisplay.dat", the areas of a "firs.mapdata" file,
// resolving, sorting, the lookups by ICAO code and the retiring of FIRs.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include "common/TestSupport.h"
#include "foundation/UExceptions.h"
#include "foundation/ULogger.h"
#include "mapdata/UCountries.h"
#include "mapdata/UMapDataFile.h"
#include "navdb/UFlightInfoRegions.h"

namespace {

QString LogText()
{
    QFile file(LogFileName());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

bool LogHasLine(const QString& AText)
{
    return LogText().contains(QStringLiteral(": ") + AText + QStringLiteral("\r\n"));
}

QByteArray ReadFixture(const QString& AName)
{
    QFile file(testsupport::FixturePath(QStringLiteral("navdb/") + AName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName.toStdString();
    return file.readAll();
}

void LoadFIRText(TFlightInfoRegionList& AList, const QByteArray& AText)
{
    QBuffer buffer;
    buffer.setData(AText);
    buffer.open(QIODevice::ReadOnly);
    AList.LoadFIRList(buffer);
}

void LoadVectorText(TFlightInfoRegionList& AList, const QByteArray& AText)
{
    QBuffer buffer;
    buffer.setData(AText);
    buffer.open(QIODevice::ReadOnly);
    AList.LoadVectorList(buffer);
}

// The list as the main window fills it from a map database archive.
void LoadArchiveFixtures(TFlightInfoRegionList& AList)
{
    AList.Clear();
    LoadVectorText(AList, ReadFixture(QStringLiteral("firdisplay.dat")));
    LoadFIRText(AList, ReadFixture(QStringLiteral("firlist.dat")));
    AList.Resolve();
}

QStringList Codes(const TFlightInfoRegionList& AList)
{
    QStringList codes;
    for (int i = 0; i < AList.Count(); ++i)
        codes << AList.GetFIR(i)->ICAO();
    return codes;
}

// ---- map-data areas ----

TMapPoint P(double ALat, double ALon)
{
    return TMapPoint{qint32(qRound(ALat * 1e7)), qint32(qRound(ALon * 1e7))};
}

TMapPath Square(double ALat0, double ALon0, double ALat1, double ALon1)
{
    return TMapPath{true, {P(ALat0, ALon0), P(ALat0, ALon1), P(ALat1, ALon1), P(ALat1, ALon0)}};
}

TMapDataLayer AreaLayer(const QString& AFolder)
{
    TMapDataLayer layer;
    layer.Folder = AFolder;
    layer.HasGeometry = layer.HasTable = true;
    layer.Table.Columns = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("positions"),
                           QStringLiteral("country")};
    return layer;
}

void AddArea(TMapDataLayer& ALayer, TMapFeature AFeature, const QStringList& ARow)
{
    ALayer.Features.push_back(std::move(AFeature));
    ALayer.Table.AppendRow(ARow);
}

// A "firs.mapdata" of two layers, written with the map-data writer.
QString WriteFIRMapData()
{
    TMapDataLayer europe = AreaLayer(QStringLiteral("europe"));
    // Two FIRs share one boundary.
    AddArea(europe, TMapFeature{{Square(47, 8, 50, 12)}},
            {QStringLiteral("EDGG-EDMM"), QStringLiteral("Germany south"),
             QStringLiteral("EDGG|Langen| EDMM | Munich "), QStringLiteral("Germany")});
    // Without positions: the area's id and name are the FIR.
    AddArea(europe, TMapFeature{{Square(43, -1, 49, 5)}},
            {QStringLiteral("LFFF"), QStringLiteral("Paris"), QString(), QStringLiteral("France")});
    // One item only: the id and name again. An outer ring with a hole.
    AddArea(europe, TMapFeature{{Square(54, 8, 58, 16), Square(55, 10, 56, 12)}},
            {QStringLiteral("EKDK"), QStringLiteral("Copenhagen"), QStringLiteral("EKXX"),
             QStringLiteral("Denmark")});
    // Without any path: a vector without points or rings, and its FIR.
    AddArea(europe, TMapFeature{}, {QStringLiteral("XXXX"), QStringLiteral("Nowhere"), QString(), QString()});
    // A pair without ICAO code and an unpaired last item are left out.
    AddArea(europe, TMapFeature{{Square(60, 20, 62, 22)}},
            {QStringLiteral("EFIN"), QStringLiteral("Finland"), QStringLiteral("EFIN|Finland| |Blank|EFXX"),
             QStringLiteral("Finland")});

    TMapDataLayer pacific = AreaLayer(QStringLiteral("pacific"));
    // Across the antimeridian: the file holds the jump from 170 to -169.5.
    AddArea(pacific,
            TMapFeature{{TMapPath{true, {P(-20, 170), P(-20, -169.5), P(-10, -169.5), P(-10, 170)}}}},
            {QStringLiteral("NZZO"), QStringLiteral("Auckland Oceanic"), QString(),
             QStringLiteral("New Zealand")});

    TMapDataFile file;
    file.Metadata.Put(dcTitle, QStringLiteral("Flight information regions"));
    file.Layers = {europe, pacific};
    const QString name = testsupport::TempFolder() + QStringLiteral("/firs.mapdata");
    WriteMapDataFile(name, file);
    return name;
}

// The list as the main window fills it from "firs.mapdata".
void LoadFIRMapData(TFlightInfoRegionList& AList, const QString& AFileName)
{
    const TMapDataFile file = ReadMapDataFile(AFileName);
    AList.Clear();
    for (const TMapDataLayer& layer : file.Layers) {
        TCountries areas;
        ASSERT_TRUE(areas.LoadFromMapData(layer, true, AFileName + QStringLiteral(", ") + layer.Folder));
        AList.LoadAreas(areas);
    }
    AList.Resolve();
    AList.Sort();
}

// ---- classes of the list's objects ----

class TOwnVector : public TFlightInfoRegionVector
{
public:
    using TFlightInfoRegionVector::TFlightInfoRegionVector;
    static std::unique_ptr<TFlightInfoRegionVector> Create(int AnID)
    {
        return std::make_unique<TOwnVector>(AnID);
    }
    void Compact() override
    {
        ++Compacted;
        TFlightInfoRegionVector::Compact();
    }
    int Compacted = 0;
};

class TOwnFIR : public TFlightInfoRegion
{
public:
    static std::unique_ptr<TFlightInfoRegion> Create() { return std::make_unique<TOwnFIR>(); }
};

class TOwnList : public TFlightInfoRegionList
{
public:
    TFlightInfoRegionVectorClass VectorClass() const override { return &TOwnVector::Create; }
    TFlightInfoRegionClass FIRClass() const override { return &TOwnFIR::Create; }
};

} // namespace

// ---------------------------------------------------------------------------
// Vectors

TEST(FIRVector, PointsGrowBy32AndCompactToCount)
{
    TFlightInfoRegionVector vector(7);
    EXPECT_EQ(vector.ID(), 7);
    EXPECT_EQ(vector.Count(), 0);
    EXPECT_EQ(vector.Capacity(), 32);
    for (int i = 0; i < 32; ++i)
        vector.AddPoint(MakeLatLon(i, -i));
    EXPECT_EQ(vector.Capacity(), 32);
    vector.AddPoint(MakeLatLon(40, 41));
    EXPECT_EQ(vector.Count(), 33);
    EXPECT_EQ(vector.Capacity(), 64);
    EXPECT_EQ(vector.GetPoint(31)->Longitude, -31);
    EXPECT_EQ(vector.GetPoint(32)->Latitude, 40);
    vector.Compact();
    EXPECT_EQ(vector.Capacity(), 33);
    EXPECT_EQ(vector.GetPoint(32)->Longitude, 41);
    vector.AddPoint(MakeLatLon(1, 2)); // a full array grows by 32 again
    EXPECT_EQ(vector.Capacity(), 65);

    TFlightInfoRegionVector empty(1);
    empty.Compact();
    EXPECT_EQ(empty.Capacity(), 0);
    empty.AddPoint(MakeLatLon(5, 6));
    EXPECT_EQ(empty.Capacity(), 32);
    EXPECT_TRUE(empty.Rings().empty());
}

// ---------------------------------------------------------------------------
// "firlist.dat" and "firdisplay.dat"

TEST(FIRList, ReadsTheArchiveMembers)
{
    TFlightInfoRegionList list;
    LoadArchiveFixtures(list);

    EXPECT_EQ(list.VectorCount(), 7);
    // The lines sorted ignoring case; the FIRs keep that order.
    EXPECT_EQ(Codes(list),
              (QStringList{"EDGG", "EDGG", "EDMM", "edww", "EGTT", "KZAK", "LFFF", "NZZO", "SBBS"}));
    // Index counts every sorted line: the empty line first, and the lines
    // left out between the FIRs.
    std::vector<int> indexes;
    for (int i = 0; i < list.Count(); ++i)
        indexes.push_back(list.GetFIR(i)->Index());
    EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3, 4, 6, 10, 11, 13, 14}));

    const TFlightInfoRegion* london = list.GetFIR(4);
    EXPECT_EQ(london->ICAO(), QStringLiteral("EGTT")); // fields trimmed
    EXPECT_EQ(london->Name(), QStringLiteral("London"));
    EXPECT_EQ(london->Country(), QStringLiteral("United Kingdom"));
    EXPECT_EQ(london->LatLon().Latitude, 51.5);
    EXPECT_EQ(london->LatLon().Longitude, -0.5);
    EXPECT_EQ(london->ListID(), 9);
    EXPECT_EQ(london->Vector(), list.FindVector(9));
    EXPECT_EQ(london->NumPoints(), 2);
    EXPECT_FALSE(london->Visible());

    // Windows-1252 text.
    EXPECT_EQ(list.GetFIR(8)->Name(), QStringLiteral(u"Bras\u00EDlia"));
    // A latitude that is no number counts as 0; the longitude keeps the FIR.
    EXPECT_EQ(list.GetFIR(5)->LatLon().Latitude, 0);
    EXPECT_EQ(list.GetFIR(5)->LatLon().Longitude, -150);
    // FIRs may share a vector.
    EXPECT_EQ(list.GetFIR(5)->Vector(), list.GetFIR(7)->Vector());
}

TEST(FIRList, ReadsTheBoundaryBlocks)
{
    TFlightInfoRegionList list;
    LoadArchiveFixtures(list);

    struct TCase
    {
        int ID;
        std::vector<TLatLon> Points;
    };
    const TCase cases[] = {
        // Empty lines inside the block are skipped, further fields ignored, 0:0
        // dropped; the later block of the same number is discarded.
        {1, {MakeLatLon(50, 8), MakeLatLon(50.5, 8.5), MakeLatLon(51, 9)}},
        // A point line with leading blanks; one with a single field is left out.
        {2, {MakeLatLon(48, 11), MakeLatLon(-48.5, -11.5)}},
        // A latitude with a decimal comma is no number and counts as 0.
        {3, {MakeLatLon(49, 2), MakeLatLon(0, 3)}},
        {4, {MakeLatLon(53, 8)}},
        {6, {MakeLatLon(-30, 179.5), MakeLatLon(-31, -179.5), MakeLatLon(-32, 179)}},
        // A point on the prime meridian is kept.
        {9, {MakeLatLon(51, -1), MakeLatLon(52, 0)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ID);
        const TFlightInfoRegionVector* vector = list.FindVector(c.ID);
        ASSERT_NE(vector, nullptr);
        EXPECT_EQ(vector->ID(), c.ID);
        ASSERT_EQ(vector->Count(), int(c.Points.size()));
        EXPECT_EQ(vector->Capacity(), vector->Count()); // compacted at the end of its block
        for (int i = 0; i < vector->Count(); ++i) {
            EXPECT_EQ(vector->GetPoint(i)->Latitude, c.Points[std::size_t(i)].Latitude);
            EXPECT_EQ(vector->GetPoint(i)->Longitude, c.Points[std::size_t(i)].Longitude);
        }
        EXPECT_TRUE(vector->Rings().empty());
    }
    // The block whose header has no number is left out with its points.
    EXPECT_EQ(list.FindVector(0), nullptr);
}

TEST(FIRList, LinesLeftOutAreNamedAndSummarised)
{
    TFlightInfoRegionList list;
    LoadVectorText(list, ReadFixture(QStringLiteral("firdisplay.dat")));
    EXPECT_EQ(list.LeftOut(), 5);
    LoadFIRText(list, ReadFixture(QStringLiteral("firlist.dat")));
    EXPECT_EQ(list.LeftOut(), 5);

    // Line numbers are those of the file, not of the sorted lines.
    const char* const lines[] = {
        "FIRs: \"firdisplay.dat\" line 1 is a point before the first header, left out: 12.0:13.0",
        "FIRs: \"firdisplay.dat\" line 7 has no position, left out: 0:0",
        "FIRs: \"firdisplay.dat\" line 11 has fewer than 2 fields, left out: 48.9",
        "FIRs: \"firdisplay.dat\" line 12 has no vector number, left out with its block: DISPLAY_LIST_",
        "FIRs: \"firdisplay.dat\" line 15 repeats the vector number 1, left out with its block: "
        "DISPLAY_LIST_1",
        "WARNING: FIRs: 5 lines of \"firdisplay.dat\" were left out.",
        "FIRs: \"firlist.dat\" line 6 has no label position, left out: EFIN:Finland without "
        "position:Finland:0:0:7",
        "FIRs: \"firlist.dat\" line 9 has no label position, left out: LIRR:Roma with decimal "
        "commas:Italy:41,8:12,5:8",
        "FIRs: \"firlist.dat\" line 10 has no vector number, left out: EHAA:Amsterdam without "
        "vector:Netherlands:52.3:4.8:0",
        "FIRs: \"firlist.dat\" line 11 has no vector number, left out: EKDK:Copenhagen without vector "
        "number:Denmark:55.6:12.6:x",
        "FIRs: \"firlist.dat\" line 12 has fewer than 6 fields, left out: ESAA:Sweden short:Sweden:59.6",
        "WARNING: FIRs: 5 lines of \"firlist.dat\" were left out.",
    };
    for (const char* line : lines)
        EXPECT_TRUE(LogHasLine(QString::fromUtf8(line))) << line;

    // A clean text leaves nothing out and logs no summary.
    LoadFIRText(list, "ABCD:Clean:Nowhere:1:1:1\n");
    EXPECT_EQ(list.LeftOut(), 0);
}

TEST(FIRList, LogNamesAtMostAThousandLinesOfOneFile)
{
    QByteArray text;
    for (int i = 0; i < 1003; ++i)
        text += "LIM" + QByteArray::number(i) + ":Limit test:Nowhere:0:0:1\n";
    TFlightInfoRegionList list;
    LoadFIRText(list, text);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.LeftOut(), 1003);
    EXPECT_EQ(LogText().count(QRegularExpression(QStringLiteral("left out: LIM\\d+:Limit test"))), 1000);
    EXPECT_TRUE(LogHasLine(QStringLiteral("FIRs: 3 more of \"firlist.dat\" (lines left out), not named")));
    EXPECT_TRUE(LogHasLine(QStringLiteral("WARNING: FIRs: 1003 lines of \"firlist.dat\" were left out.")));
}

TEST(FIRList, LineBreaksAndByteOrderMark)
{
    TFlightInfoRegionList list;
    // CR, LF and CR LF all end lines; UTF-8 after a byte-order mark.
    LoadFIRText(list, "\xEF\xBB\xBF"
                      "BBBB:Zw\xC3\xB6lf:X:1:1:1\rAAAA:A:X:2:2:2\r\nCCCC:C:X:3:3:3");
    EXPECT_EQ(Codes(list), (QStringList{"AAAA", "BBBB", "CCCC"}));
    EXPECT_EQ(list.GetFIR(1)->Name(), QStringLiteral(u"Zw\u00F6lf"));
    EXPECT_EQ(list.LeftOut(), 0);

    QBuffer closed;
    EXPECT_THROW(list.LoadFIRList(closed), EInOutError);
    EXPECT_THROW(list.LoadVectorList(closed), EInOutError);
}

TEST(FIRList, FindAnswersTheFirstOfACode)
{
    TFlightInfoRegionList list;
    LoadArchiveFixtures(list);
    // Two lines of EDGG: the first in sorted order is indexed.
    ASSERT_NE(list.Find(QStringLiteral("EDGG")), nullptr);
    EXPECT_EQ(list.Find(QStringLiteral("EDGG"))->Name(), QStringLiteral("Alpha"));
    EXPECT_EQ(list.Find(QStringLiteral("EDGG")), list.GetFIR(0));
    // Exact and case-sensitive.
    EXPECT_EQ(list.Find(QStringLiteral("edww")), list.GetFIR(3));
    EXPECT_EQ(list.Find(QStringLiteral("EDWW")), nullptr);
    EXPECT_EQ(list.Find(QStringLiteral("EDG")), nullptr);
    EXPECT_EQ(list.Find(QStringLiteral("EFIN")), nullptr); // left out
}

TEST(FIRList, FindPartialByID)
{
    TFlightInfoRegionList list;
    LoadFIRText(list, "AAAA:A::1:1:1\nBBBB:B::1:1:1\nEDGG:E::1:1:1\nFFFF:F::1:1:1\nGGGG:G::1:1:1\n"
                      "GGHH:G::1:1:1\nHHHH:H::1:1:1\n");
    ASSERT_EQ(list.Count(), 7);
    struct TCase
    {
        int Start;
        const char* Text;
        int Expected;
    };
    const TCase cases[] = {
        {5, "ED", 2},                                     // none from 5 on: the first from the beginning
        {0, "ED", 2},   {2, "ED", 2},     {100, "ED", 2}, // beyond the end
        {-3, "BB", 1},  {4, "GG", 4},     {5, "GG", 5},   {6, "GG", 4},
        {0, "EDGG", 2}, {0, "EDGGX", -1}, {0, "ed", -1}, // case-sensitive
        {0, "QQ", -1},  {3, "", -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(list.FindPartialByID(c.Start, QString::fromLatin1(c.Text)), c.Expected)
            << c.Start << " " << c.Text;
}

TEST(FIRList, ResolveNamesTheMissingVectors)
{
    TFlightInfoRegionList list;
    LoadVectorText(list, "DISPLAY_LIST_1\n1:1\n2:2\n");
    LoadFIRText(list, "AAAA:A::1:1:12\nBBBB:B::1:1:1\nCCCC:C::1:1:57\nDDDD:D::1:1:12\n");
    try {
        list.Resolve();
        FAIL() << "Resolve did not raise";
    } catch (const EFIRVectors& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid FIR vector lists: \r\n12,57"));
    }
    // Every FIR was resolved before the exception.
    EXPECT_EQ(list.GetFIR(1)->Vector(), list.FindVector(1));
    EXPECT_EQ(list.GetFIR(1)->NumPoints(), 2);
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(list.GetFIR(i)->Vector(), nullptr);
        EXPECT_EQ(list.GetFIR(i)->NumPoints(), 0);
    }
    EXPECT_EQ(list.Count(), 4);
}

TEST(FIRList, GetFIRRaisesOutsideTheList)
{
    TFlightInfoRegionList list;
    EXPECT_THROW(list.GetFIR(0), EArgumentOutOfRangeException);
    LoadFIRText(list, "AAAA:A::1:1:1\n");
    EXPECT_NO_THROW(list.GetFIR(0));
    EXPECT_THROW(list.GetFIR(1), EArgumentOutOfRangeException);
    EXPECT_THROW(list.GetFIR(-1), EArgumentOutOfRangeException);
}

TEST(FIRList, SortIgnoresCaseAndKeepsTiesInIndexOrder)
{
    TFlightInfoRegionList list;
    // Two loads without sorting leave the FIRs in load order.
    LoadFIRText(list, "bbbb:second b::1:1:1\nCCCC:C::1:1:1\n");
    LoadFIRText(list, "BBBB:first B::1:1:1\naaaa:A::1:1:1\n");
    // Index values now: bbbb 0, CCCC 1, aaaa 0, BBBB 1.
    list.Sort();
    EXPECT_EQ(Codes(list), (QStringList{"aaaa", "bbbb", "BBBB", "CCCC"}));
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.GetFIR(i)->Index(), i);
    // The index is case-sensitive: both codes are found.
    EXPECT_EQ(list.Find(QStringLiteral("bbbb"))->Name(), QStringLiteral("second b"));
    EXPECT_EQ(list.Find(QStringLiteral("BBBB"))->Name(), QStringLiteral("first B"));
}

TEST(FIRList, ClearRetiresTheFIRs)
{
    TFlightInfoRegionList list;
    LoadArchiveFixtures(list);
    TFlightInfoRegion* held = list.Find(QStringLiteral("LFFF"));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->NumPoints(), 2);
    held->SetVisible(true);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.VectorCount(), 0);
    EXPECT_EQ(list.RetiredCount(), 9);
    EXPECT_EQ(list.Find(QStringLiteral("LFFF")), nullptr);
    // The object a window still holds is valid, without its boundary.
    EXPECT_EQ(held->Vector(), nullptr);
    EXPECT_EQ(held->NumPoints(), 0);
    EXPECT_EQ(held->ICAO(), QStringLiteral("LFFF"));

    // Loading again makes new FIRs; the retired ones stay until the list goes.
    LoadArchiveFixtures(list);
    EXPECT_EQ(list.Count(), 9);
    EXPECT_NE(list.Find(QStringLiteral("LFFF")), held);
    EXPECT_FALSE(list.Find(QStringLiteral("LFFF"))->Visible());
    list.Clear();
    EXPECT_EQ(list.RetiredCount(), 18);
}

TEST(FIRList, HideAll)
{
    TFlightInfoRegionList list;
    LoadArchiveFixtures(list);
    for (int i = 0; i < list.Count(); i += 2)
        list.GetFIR(i)->SetVisible(true);
    list.HideAll();
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_FALSE(list.GetFIR(i)->Visible());
}

TEST(FIRList, LoadersMakeObjectsOfTheListsClasses)
{
    TOwnList list;
    LoadVectorText(list, "DISPLAY_LIST_1\n1:1\nDISPLAY_LIST_2\n2:2\n");
    LoadFIRText(list, "AAAA:A::1:1:1\n");
    TCountries areas;
    TMapDataLayer layer = AreaLayer(QStringLiteral("one"));
    AddArea(layer, TMapFeature{{Square(1, 1, 2, 2)}},
            {QStringLiteral("BBBB"), QStringLiteral("B"), QString(), QString()});
    ASSERT_TRUE(areas.LoadFromMapData(layer, true, QStringLiteral("one")));
    list.LoadAreas(areas);
    list.Resolve();

    ASSERT_EQ(list.VectorCount(), 3);
    for (int id : {1, 2, 3}) {
        const auto* vector = dynamic_cast<const TOwnVector*>(list.FindVector(id));
        ASSERT_NE(vector, nullptr) << id;
        EXPECT_EQ(vector->Compacted, 1) << id;
    }
    ASSERT_EQ(list.Count(), 2);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_NE(dynamic_cast<const TOwnFIR*>(list.GetFIR(i)), nullptr);
}

// ---------------------------------------------------------------------------
// Areas of "firs.mapdata"

TEST(FIRAreas, ReadsTheLayersOfAMapDataFile)
{
    TFlightInfoRegionList list;
    LoadFIRMapData(list, WriteFIRMapData());

    EXPECT_EQ(list.VectorCount(), 6); // one per area, also without points
    EXPECT_EQ(Codes(list), (QStringList{"EDGG", "EDMM", "EFIN", "EKDK", "LFFF", "NZZO", "XXXX"}));
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.GetFIR(i)->Index(), i);

    // Two pairs share the area's vector, names and codes trimmed.
    const TFlightInfoRegion* langen = list.Find(QStringLiteral("EDGG"));
    const TFlightInfoRegion* munich = list.Find(QStringLiteral("EDMM"));
    ASSERT_TRUE(langen && munich);
    EXPECT_EQ(langen->Name(), QStringLiteral("Langen"));
    EXPECT_EQ(munich->Name(), QStringLiteral("Munich"));
    EXPECT_EQ(munich->Country(), QStringLiteral("Germany"));
    EXPECT_EQ(langen->ListID(), 1);
    EXPECT_EQ(langen->Vector(), munich->Vector());
    EXPECT_EQ(langen->NumPoints(), 4);
    EXPECT_NEAR(langen->LatLon().Latitude, 48.5, 1e-9); // the area's label point
    EXPECT_NEAR(langen->LatLon().Longitude, 10, 1e-9);
    const TFlightInfoRegionVector* germany = langen->Vector();
    ASSERT_EQ(germany->Rings().size(), 1u);
    EXPECT_EQ(germany->Capacity(), 4);
    EXPECT_EQ(germany->GetPoint(2)->Latitude, 50);
    EXPECT_EQ(germany->GetPoint(2)->Longitude, 12);

    // Empty positions, and a single item: the area's id and name.
    const TFlightInfoRegion* paris = list.Find(QStringLiteral("LFFF"));
    ASSERT_NE(paris, nullptr);
    EXPECT_EQ(paris->Name(), QStringLiteral("Paris"));
    EXPECT_EQ(paris->Country(), QStringLiteral("France"));
    EXPECT_EQ(paris->ListID(), 2);
    const TFlightInfoRegion* copenhagen = list.Find(QStringLiteral("EKDK"));
    ASSERT_NE(copenhagen, nullptr);
    EXPECT_EQ(copenhagen->Name(), QStringLiteral("Copenhagen"));
    EXPECT_EQ(list.Find(QStringLiteral("EKXX")), nullptr);
    // The outer ring is the points; every ring is kept.
    const TFlightInfoRegionVector* denmark = copenhagen->Vector();
    ASSERT_EQ(denmark->Rings().size(), 2u);
    EXPECT_EQ(denmark->Count(), 4);
    EXPECT_EQ(denmark->Rings()[1].size(), 4u);
    EXPECT_EQ(denmark->Rings()[1][0].Latitude, 55);

    // An area without points: a vector without points or rings.
    const TFlightInfoRegion* nowhere = list.Find(QStringLiteral("XXXX"));
    ASSERT_NE(nowhere, nullptr);
    ASSERT_NE(nowhere->Vector(), nullptr);
    EXPECT_EQ(nowhere->NumPoints(), 0);
    EXPECT_TRUE(nowhere->Vector()->Rings().empty());
    EXPECT_EQ(nowhere->Country(), QString());

    // The second layer numbers its boundary on.
    EXPECT_EQ(list.Find(QStringLiteral("NZZO"))->ListID(), 6);
}

TEST(FIRAreas, BoundariesAcrossTheAntimeridian)
{
    TFlightInfoRegionList list;
    LoadFIRMapData(list, WriteFIRMapData());
    const TFlightInfoRegion* auckland = list.Find(QStringLiteral("NZZO"));
    ASSERT_NE(auckland, nullptr);
    const TFlightInfoRegionVector* vector = auckland->Vector();
    ASSERT_EQ(vector->Count(), 4);
    // The areas run on to 190.5 degrees east; the boundary folds it to -169.5.
    const double expected[] = {170, -169.5, -169.5, 170};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(vector->GetPoint(i)->Longitude, expected[i], 1e-9) << i;
        EXPECT_NEAR(vector->Rings()[0][std::size_t(i)].Longitude, expected[i], 1e-9) << i;
    }
    // The label point in the middle of the box (180.25 east) as well.
    EXPECT_NEAR(auckland->LatLon().Latitude, -15, 1e-9);
    EXPECT_NEAR(auckland->LatLon().Longitude, -179.75, 1e-9);
}

TEST(FIRAreas, EntriesLeftOutAreNamedAndSummarised)
{
    TFlightInfoRegionList list;
    const TMapDataFile file = ReadMapDataFile(WriteFIRMapData());
    TCountries areas;
    ASSERT_TRUE(areas.LoadFromMapData(file.Layers[0], true, QStringLiteral("europe")));
    list.LoadAreas(areas);
    EXPECT_EQ(list.LeftOut(), 2);
    EXPECT_TRUE(LogHasLine(
        QStringLiteral("FIRs: area \"EFIN\": a FIR without ICAO code (name \"Blank\") is left out.")));
    EXPECT_TRUE(LogHasLine(QStringLiteral(
        "FIRs: area \"EFIN\": the last item of its positions, \"EFXX\", has no pair and is left out.")));
    EXPECT_TRUE(LogHasLine(QStringLiteral("WARNING: FIRs: 2 entries of the FIR areas were left out.")));
    EXPECT_EQ(list.Find(QStringLiteral("EFXX")), nullptr);
    EXPECT_EQ(list.Find(QStringLiteral("EFIN"))->Name(), QStringLiteral("Finland"));
}

TEST(FIRAreas, BoundaryNumbersPassOverVectorsOfTheTextFiles)
{
    TFlightInfoRegionList list;
    LoadVectorText(list, "DISPLAY_LIST_1\n1:1\nDISPLAY_LIST_2\n2:2\nDISPLAY_LIST_4\n4:4\n");
    LoadFIRText(list, "AAAA:A::1:1:2\n");
    TCountries areas;
    TMapDataLayer layer = AreaLayer(QStringLiteral("two"));
    AddArea(layer, TMapFeature{{Square(10, 10, 11, 11)}},
            {QStringLiteral("BBBB"), QStringLiteral("B"), QString(), QString()});
    AddArea(layer, TMapFeature{{Square(20, 20, 21, 21)}},
            {QStringLiteral("CCCC"), QStringLiteral("C"), QString(), QString()});
    ASSERT_TRUE(areas.LoadFromMapData(layer, true, QStringLiteral("two")));
    list.LoadAreas(areas);
    list.Resolve();
    EXPECT_EQ(list.VectorCount(), 5);
    EXPECT_EQ(list.Find(QStringLiteral("BBBB"))->ListID(), 3);
    EXPECT_EQ(list.Find(QStringLiteral("CCCC"))->ListID(), 5);
    EXPECT_EQ(list.Find(QStringLiteral("BBBB"))->Vector()->GetPoint(0)->Latitude, 10);
    // The FIR of the text files keeps its own boundary.
    EXPECT_EQ(list.Find(QStringLiteral("AAAA"))->Vector()->GetPoint(0)->Latitude, 2);
    // The FIR's Index is its position in the list.
    EXPECT_EQ(list.Find(QStringLiteral("CCCC"))->Index(), 2);

    // After Clear the numbers start afresh.
    list.Clear();
    list.LoadAreas(areas);
    EXPECT_EQ(list.Find(QStringLiteral("BBBB"))->ListID(), 1);
}
