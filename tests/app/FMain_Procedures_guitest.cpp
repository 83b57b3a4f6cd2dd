// The chosen cones and procedures in the main window: the filters of the
// aviation layers follow the choice, the layer switches and the layer set;
// the signature that decides when they are rebuilt; and the fallback drawing
// of the kinds the aviation map data lack.
#include "MainWindowTest.h"
#include "app/FMain.h"

#include "dialogs/MMain.h"
#include "app/USplash.h"
#include "common/TestSupport.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"
#include "navdb/NavDataRecords.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <set>

using namespace navdbtest;

namespace {

// The airports KAAA (runways 09 and 27) and KBBB (runway 18) of the shared
// procedures, and a VOR so that the database is not empty.
void FillFixture(TNavData& ADb)
{
    ADb.AddAirport(Record("Airport", {{"ID", "KAAA"}, {"Name", "Alpha"}, {"Lat", "40.0"}, {"Lon", "-75.0"}}));
    ADb.AddAirport(Record("Airport", {{"ID", "KBBB"}, {"Name", "Bravo"}, {"Lat", "41.5"}, {"Lon", "-76.0"}}));
    ADb.AddRunwayEnd(Record("Runway", {{"ID", "KAAA"},
                                       {"RwyNo", "09"},
                                       {"Lat", "40.0"},
                                       {"Lon", "-75.01"},
                                       {"TrueHeading", "90"},
                                       {"Len", "8000"}}),
                     false);
    ADb.AddRunwayEnd(Record("Runway", {{"ID", "KAAA"},
                                       {"RwyNo", "27"},
                                       {"Lat", "40.0"},
                                       {"Lon", "-74.99"},
                                       {"TrueHeading", "270"},
                                       {"Len", "8000"},
                                       {"Freq", "110.30"}}),
                     false);
    ADb.AddRunwayEnd(Record("Runway", {{"ID", "KBBB"},
                                       {"RwyNo", "18"},
                                       {"Lat", "41.51"},
                                       {"Lon", "-76.0"},
                                       {"TrueHeading", "180"},
                                       {"Len", "6000"}}),
                     false);
    ADb.DB_VORs->GetNodeList()->Add(Record(
        "VOR", {{"ID", "AAA"}, {"Name", "ALPHA"}, {"Freq", "114.20"}, {"Lat", "40.1"}, {"Lon", "-75.1"}}));

    FillProcedures(ADb.Procedures());
}

using TRows = std::set<QString>;

class ChosenProceduresTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        const QString database = testsupport::TempFolder() + QStringLiteral("/procedures.navdb.zip");
        {
            TNavData fixture;
            FillFixture(fixture);
            fixture.SaveDatabase(database);
        }
        WriteConfig(QStringLiteral("procedures"), [&database](TConfig& AConfig) {
            AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), database);
        });
        Start(QStringLiteral("procedures"));
        ASSERT_TRUE(Form->NavDataReady());
        ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
        ASSERT_NE(Form->Layers().MapDataLayers(), nullptr);
        ASSERT_GE(Form->Layers().MapDataLayers()->IndexOfFile(Form->Aviation().AviationFileName()), 0);
        // Every procedure layer drawn, whatever a new user's defaults are.
        for (int bit = 0; bit < AviationLayerCount; ++bit)
            if (ProcedureLayerMask & AviationLayerBit(bit)) {
                TLayer* layer = Form->Procedures().AviationLayer(AviationLayerNames[std::size_t(bit)]);
                ASSERT_NE(layer, nullptr) << AviationLayerNames[std::size_t(bit)].toStdString();
                layer->SetVisible(true);
            }
    }

    static INodePtr Runway(const char* AAirport, const char* ADesignator)
    {
        const INodePtr airport = NavData->FindAirport(QString::fromLatin1(AAirport));
        if (!airport)
            return nullptr;
        const INodeCollectionPtr ends = airport->GetNodeList();
        for (int i = 0; i < ends->GetCount(); ++i)
            if (RunwayDesignator(ends->GetItem(i)) == QLatin1String(ADesignator))
                return ends->GetItem(i);
        return nullptr;
    }

    // The rows of an aviation level as the map has them now (read when lazy):
    // the values of AColumns joined by "|".
    TRows Rows(int ALayer, const QStringList& AColumns) const
    {
        TMapDataLayerSet* set = Form->Layers().MapDataLayers();
        int file = -1, level = -1;
        if (!set->FindLevel(Form->Procedures().AviationLevelKey(AviationLayerNames[std::size_t(ALayer)]), file, level) ||
            !set->ReadLevel(file, level)) {
            ADD_FAILURE() << "no level " << AviationLayerNames[std::size_t(ALayer)].toStdString();
            return {};
        }
        const TMapTable& table = set->Level(file, level).Data.Table;
        TRows rows;
        for (int row = 0; row < table.RowCount(); ++row) {
            QStringList values;
            for (const QString& column : AColumns)
                values << table.ValueOf(row, column);
            rows.insert(values.join(u'|'));
        }
        return rows;
    }
    TRows DepartureRows() const
    {
        return Rows(alDepartureProcedures, {QStringLiteral("airport"), QStringLiteral("transition")});
    }
    TRows FixRows() const
    {
        return Rows(alProcedureFixes, {QStringLiteral("airport"), QStringLiteral("name")});
    }

    // Frames the map as the user sees it: the before-draw step runs.
    void Frame() const { Form->MapCtrl()->grabFramebuffer(); }

    // The smallest zoom whose scale factor reaches AFactor.
    int ZoomReaching(double AFactor) const
    {
        TWorldMapGL* map = Form->MapCtrl();
        int zoom = 0;
        map->SetZoom(zoom);
        while (map->ZoomFactor() < AFactor && zoom < 200)
            map->SetZoom(++zoom);
        return zoom;
    }

    // Writes aviation.mapdata without the layers of AMissing and opens it again.
    void DropAviationLayers(TAviationLayerMask AMissing)
    {
        TAviationMapDataCounts counts;
        WriteAviationMapData(*NavData, Form->Aviation().AviationFileName(), counts,
                             TAviationLayerMask(AviationFullMask & ~AMissing));
        Form->Layers().ReloadLayersOfKind(lfkMapData);
        for (int bit = 0; bit < AviationLayerCount; ++bit) {
            const bool dropped = (ProcedureLayerMask & AviationLayerBit(bit) & AMissing) != 0;
            EXPECT_EQ(Form->Procedures().AviationLayer(AviationLayerNames[std::size_t(bit)]) == nullptr, dropped) << bit;
        }
    }

};

} // namespace

TEST_F(ChosenProceduresTest, TheFiltersPassTheChosenRunwaysFeaturesOnly)
{
    // Nothing chosen: every procedure layer draws nothing.
    Frame();
    EXPECT_TRUE(DepartureRows().empty());
    EXPECT_TRUE(FixRows().empty());
    EXPECT_TRUE(Rows(alApproaches, {QStringLiteral("parent")}).empty());
    EXPECT_TRUE(Rows(alArrivalProcedures, {QStringLiteral("airport")}).empty());
    EXPECT_TRUE(Rows(alApproachProcedures, {QStringLiteral("airport")}).empty());

    // The departures of KAAA 09: its runway transition and the common route,
    // not 27's; the fixes those pass; no other kind's rows.
    const INodePtr rw09 = Runway("KAAA", "09");
    const INodePtr rw27 = Runway("KAAA", "27");
    ASSERT_TRUE(rw09 && rw27);
    Data->ToggleDeparturesShown(rw09);
    Frame();
    EXPECT_EQ(DepartureRows(), (TRows{"KAAA|RW09", "KAAA|"}));
    EXPECT_EQ(FixRows(), (TRows{"KAAA|D09A", "KAAA|COMMN", "KAAA|EXIT1", "KAAA|EXIT2"}));
    EXPECT_TRUE(Rows(alArrivalProcedures, {QStringLiteral("airport")}).empty());
    EXPECT_TRUE(Rows(alApproachProcedures, {QStringLiteral("airport")}).empty());

    // The cone of 27 and its approach: its row, its paths, their fixes too.
    Data->ToggleILSShown(rw27);
    Data->ToggleProceduresShown(rw27);
    Frame();
    EXPECT_EQ(Rows(alApproaches, {QStringLiteral("parent"), QStringLiteral("name")}), (TRows{"KAAA|27"}));
    EXPECT_EQ(Rows(alApproachProcedures, {QStringLiteral("transition"), QStringLiteral("segment")}),
              (TRows{"ALPHA|transition", "|final", "|missed"}));
    EXPECT_EQ(FixRows(), (TRows{"KAAA|D09A", "KAAA|COMMN", "KAAA|EXIT1", "KAAA|EXIT2", "KAAA|ALPHA",
                                "KAAA|FAFIX", "KAAA|MISS1"}));
    Data->ToggleILSShown(rw27);
    Data->ToggleProceduresShown(rw27);

    // The departure layer switched off: its paths stay keyed (the layer is
    // not drawn anyway), but its fixes leave the fix layer.
    TLayer* departures = Form->Procedures().AviationLayer(AviationLayerNames[alDepartureProcedures]);
    departures->SetVisible(false);
    Frame();
    EXPECT_TRUE(FixRows().empty());
    EXPECT_EQ(DepartureRows(), (TRows{"KAAA|RW09", "KAAA|"}));
    departures->SetVisible(true);
    Frame();
    EXPECT_EQ(FixRows().size(), 4u);

    // Un-chosen: gone on the next frame.
    Data->ToggleDeparturesShown(rw09);
    Frame();
    EXPECT_TRUE(DepartureRows().empty());
    EXPECT_TRUE(FixRows().empty());
    ASSERT_NE(Form->Procedures().Chosen(), nullptr);
    EXPECT_TRUE(Form->Procedures().Chosen()->isEmpty());
}

TEST_F(ChosenProceduresTest, ANewLayerSetOrALayerSwitchChangesTheSignature)
{
    // Two sets made one after the other in the same memory: the old set's
    // address is the new one's, the signature is not.
    const std::array<INodePtr, 4> lists = {Data->ILSShown, Data->ProceduresShown, Data->DeparturesShown,
                                           Data->ArrivalsShown};
    alignas(TMapDataLayerSet) unsigned char memory[sizeof(TMapDataLayerSet)];
    auto* first = new (memory) TMapDataLayerSet(std::vector<TMapDataFileLayer>{});
    const QString before = TMainProcedures::ChosenSignatureText(lists, QStringLiteral("111"), first);
    first->~TMapDataLayerSet();
    auto* second = new (memory) TMapDataLayerSet(std::vector<TMapDataFileLayer>{});
    ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    EXPECT_NE(TMainProcedures::ChosenSignatureText(lists, QStringLiteral("111"), second), before);
    second->~TMapDataLayerSet();

    // The window's signature follows the choice, a procedure layer's switch
    // and the replacement of the layer set.
    const INodePtr rw09 = Runway("KAAA", "09");
    Data->ToggleDeparturesShown(rw09);
    Frame();
    const QString chosen = Form->Procedures().ChosenSignature();
    TLayer* arrivals = Form->Procedures().AviationLayer(AviationLayerNames[alArrivalProcedures]);
    arrivals->SetVisible(false);
    EXPECT_NE(Form->Procedures().ChosenSignature(), chosen);
    arrivals->SetVisible(true);
    EXPECT_EQ(Form->Procedures().ChosenSignature(), chosen);
    // A choice of the same node made anew is the same choice.
    Data->ToggleDeparturesShown(rw09);
    EXPECT_NE(Form->Procedures().ChosenSignature(), chosen);
    Data->ToggleDeparturesShown(rw09);
    EXPECT_EQ(Form->Procedures().ChosenSignature(), chosen);

    // The files read anew: a new set, a new signature, and on the first frame
    // the new set's levels are filtered as the old ones were.
    Form->Layers().ReloadLayersOfKind(lfkMapData);
    EXPECT_NE(Form->Procedures().ChosenSignature(), chosen);
    Frame();
    EXPECT_EQ(DepartureRows(), (TRows{"KAAA|RW09", "KAAA|"}));
    Data->ToggleDeparturesShown(rw09);
    Frame();
    EXPECT_TRUE(DepartureRows().empty());
}

TEST_F(ChosenProceduresTest, TheFallbackIsNeededOnlyForAMissingLayerZoomedIn)
{
    const int zoom = ZoomReaching(35);
    ASSERT_GE(Form->MapCtrl()->ZoomFactor(), 35);
    const INodePtr rw09 = Runway("KAAA", "09");
    const INodePtr rw27 = Runway("KAAA", "27");
    const INodePtr kbbb = Runway("KBBB", "18");
    ASSERT_TRUE(kbbb);
    Data->ToggleILSShown(rw27);
    Data->ToggleDeparturesShown(rw09);
    Data->ToggleArrivalsShown(kbbb);

    // All five layers present: nothing to draw, zoomed in or not.
    EXPECT_FALSE(Form->Procedures().ApproachConesNeeded());
    EXPECT_FALSE(Form->Procedures().ProcedurePathsNeeded());
    EXPECT_TRUE(Form->Procedures().FallbackProcedurePaths().empty());

    // Without the cones and the departures.
    DropAviationLayers(AviationLayerBit(alApproaches) | AviationLayerBit(alDepartureProcedures));
    TLayer* navData = Form->Layers().LayerRegistry()->Find(QStringLiteral("nav.data"));
    ASSERT_NE(navData, nullptr);
    struct TCase
    {
        int Zoom;
        bool NavShown;
        bool ILS, Departures; // chosen
        bool WantCones, WantPaths;
    };
    const TCase cases[] = {
        {zoom, true, true, true, true, true},       // zoomed in
        {zoom - 1, true, true, true, false, false}, // below the scale factor 35
        {zoom, false, true, true, false, false},    // the aviation layers hidden
        {zoom, true, false, false, false, false},   // only an arrival chosen, whose layer is there
        {zoom + 3, true, true, false, true, false}, // the cone, no departure
        {zoom + 3, true, false, true, false, true}, // a departure, no cone
    };
    for (const TCase& c : cases) {
        Form->MapCtrl()->SetZoom(c.Zoom);
        navData->SetVisible(c.NavShown);
        if ((Data->ILSShown->GetNodeList()->GetCount() > 0) != c.ILS)
            Data->ToggleILSShown(rw27);
        if ((Data->DeparturesShown->GetNodeList()->GetCount() > 0) != c.Departures)
            Data->ToggleDeparturesShown(rw09);
        const std::string row = "zoom " + std::to_string(c.Zoom) + (c.NavShown ? " shown" : " hidden") +
                                (c.ILS ? " ILS" : "") + (c.Departures ? " departures" : "");
        EXPECT_EQ(Form->Procedures().ApproachConesNeeded(), c.WantCones) << row;
        EXPECT_EQ(Form->Procedures().ProcedurePathsNeeded(), c.WantPaths) << row;
    }
    navData->SetVisible(true);
}

TEST_F(ChosenProceduresTest, TheFallbackDrawsTheChosenPathsOfTheMissingKinds)
{
    const INodePtr rw09 = Runway("KAAA", "09");
    const INodePtr rw27 = Runway("KAAA", "27");
    Data->ToggleDeparturesShown(rw09);
    Data->ToggleArrivalsShown(rw27);
    DropAviationLayers(AviationLayerBit(alDepartureProcedures));

    // The departures of 09 only (the arrivals have their layer), in flying
    // order from the runway.
    const std::vector<TProcedurePath> paths = Form->Procedures().FallbackProcedurePaths();
    ASSERT_FALSE(paths.empty());
    std::set<QString> transitions;
    for (const TProcedurePath& path : paths) {
        EXPECT_EQ(path.Kind, pkDeparture);
        EXPECT_EQ(path.Airport, QStringLiteral("KAAA"));
        EXPECT_GE(path.Points.size(), 2u);
        transitions.insert(path.Transition);
    }
    EXPECT_EQ(transitions, (std::set<QString>{QStringLiteral("RW09"), QString()}));

    // Drawn over the globe in the departures' colour when zoomed in there,
    // and not at all below the scale factor 35.
    TWorldMapGL* map = Form->MapCtrl();
    map->SetMapCenter(MakeLatLon(40.4, -75.0));
    const int zoom = ZoomReaching(35);
    auto departurePixels = [map]() {
        const QImage picture = map->grabFramebuffer();
        const QColor want(0x2e, 0x8b, 0x57);
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                n += std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                         std::abs(c.blue() - want.blue()) <=
                     12;
            }
        return n;
    };
    map->SetZoom(zoom + 4);
    EXPECT_GT(departurePixels(), 20);
    map->SetZoom(zoom - 1);
    EXPECT_EQ(departurePixels(), 0);
    Data->ToggleDeparturesShown(rw09);
    map->SetZoom(zoom + 4);
    EXPECT_EQ(departurePixels(), 0);
}
