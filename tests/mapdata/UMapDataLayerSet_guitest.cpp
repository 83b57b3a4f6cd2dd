// The windows a map-data layer set opens for its owner form: the area list
// of a level, with its title, ranks and fills, and the properties of a
// feature; through a recording stand-in of the windows.
#include "mapdata/UMapDataLayerSet.h"

#include "mapdata/MapDataLevelTesting.h"
#include "mapdata/MapDataRegistryTesting.h"
#include "mapdata/ULayerFills.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace leveltest;

namespace {

// Checks what a layer set asks of the installed windows when a level's area list or a feature's
// properties are wanted. The recorder turns each such call into one line of text, the fixture
// installs it through SetMapDataWindows, and the test compares the whole sequence at its end. The
// set opens nothing until AddListMenuItems has given it an owner form, so that call has to come
// before the ones that are expected to leave a line.
class TRecordingWindows : public IMapDataWindows
{
public:
    QStringList Calls;

    void ShowAreaList(QWidget* AOwner, const TCountries* AAreas, const TAreaStyle&, const QString& ATitle,
                      const TCenterMapProc& ACenterMap, const QString& AKey, const TAreaPropertiesProc& AProperties,
                      const TAreaListFills& AFills, const QList<int>& ARanks) override
    {
        QStringList ranks;
        for (const int rank : ARanks)
            ranks.append(QString::number(rank));
        // Pointers and callbacks are reduced to 1 or 0 for set or not, as their addresses differ
        // from run to run. A null area list gives areas=-1, which keeps it apart from an empty
        // one.
        Calls.append(QStringLiteral("list %1 \"%2\" areas=%3 ranks=%4 owner=%5 centre=%6 properties=%7 store=%8")
                         .arg(AKey, ATitle)
                         .arg(AAreas ? AAreas->Count() : -1)
                         .arg(ranks.join(','))
                         .arg(AOwner != nullptr)
                         .arg(bool(ACenterMap))
                         .arg(bool(AProperties))
                         .arg(AFills.Store != nullptr));
    }
    void RefreshAreaList(const QString&, const TCountries*, const TAreaStyle&, const QString&, const TAreaListFills&,
                         const QList<int>&) override
    {
    }
    void CloseAreaList(const QString&) override {}
    void ShowProperties(QWidget* AOwner, const TFeatureProperties& AProps, const TCenterMapProc&) override
    {
        Calls.append(QStringLiteral("properties %1 lines=%2 owner=%3")
                         .arg(AProps.Name)
                         .arg(AProps.Lines.size())
                         .arg(AOwner != nullptr));
    }
};

class MapDataWindowsTest : public ::testing::Test, protected TLayerFolders
{
protected:
    MapDataWindowsTest() : FWindows(std::make_shared<TRecordingWindows>()) { SetMapDataWindows(FWindows); }
    // The windows are set for the whole program, so the recorder is taken out again before the
    // next test.
    ~MapDataWindowsTest() override { SetMapDataWindows(nullptr); }

    std::shared_ptr<TRecordingWindows> FWindows;
};

} // namespace

TEST_F(MapDataWindowsTest, TheAreaListAndThePropertiesOpenForTheOwnerForm)
{
    // Bland and Cland share the highest value and both rank 1, Aland with 5 follows those two at
    // 3, and Dland without a value gets 0: the ranks=3,1,1,0 expected below.
    WriteLayers(FOther + "world.mapdata",
                {MakeLayer("countries", {"id", "name", "value"},
                           {{"A", "Aland", "5"}, {"B", "Bland", "7"}, {"C", "Cland", "7"}, {"D", "Dland", ""}},
                           {Square(0, 0), Square(0, 2), Square(0, 4), Square(0, 6)}),
                 MakeLayer("roads", {"name"}, {{"R"}}, {Line({Pt(0, 0.5), Pt(1, 1)})})},
                "World");
    auto set = TMapDataLayerSet::CreateDeferred(FConfigFolder, {FOther + "world.mapdata"});
    TMapRegistry map;
    set->RegisterLayers(map.Registry, map.Countries);
    TLayerFills fills;
    set->SetFills(&fills);
    set->PropertiesProc = [](const QString&, int) {};

    // Without an owner form nothing opens.
    set->ShowList(0);
    // Feature 1 exists, so the refusal comes from the missing owner form alone.
    EXPECT_FALSE(set->ShowProperties(0, 1));
    EXPECT_TRUE(FWindows->Calls.isEmpty());

    QWidget owner;
    // The null menu receives no commands, but the call still hands over the owner form and the
    // centring callback.
    set->AddListMenuItems(nullptr, 0, &owner, [](double, double) {}, QString());
    set->ShowList(0); // reads the lazy level
    EXPECT_TRUE(set->ShowProperties(0, 1));
    EXPECT_FALSE(set->ShowProperties(0, 9)) << "no such feature";
    EXPECT_TRUE(set->ShowPropertiesOf("map.world.countries", 2));
    EXPECT_FALSE(set->ShowPropertiesOf("MAP.WORLD.COUNTRIES", 2)) << "keys are compared exactly";
    set->ShowList(1);
    // The refused calls leave no line. The roads have no value column, hence their empty ranks and
    // no store of fills.
    EXPECT_EQ(FWindows->Calls,
              QStringList({"list map.world.countries \"World: countries\" areas=4 ranks=3,1,1,0 owner=1 centre=1 "
                           "properties=1 store=1",
                           "properties Bland lines=7 owner=1", "properties Cland lines=7 owner=1",
                           "list map.world.roads \"World: roads\" areas=1 ranks= owner=1 centre=1 properties=1 "
                           "store=0"}));
}
