// The airways layer and the four procedure layers of the aviation map-data
// file: lines and points computed from the airway fixes and from the
// drawable paths of the terminal procedures.
#include <algorithm>
#include <cmath>

#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

namespace {

// Positions are in degrees while the trigonometric functions take radians. AddGreatCircleLeg
// converts on the way in and on the way out.
constexpr double DegToRad = M_PI / 180.0;
constexpr double RadToDeg = 180.0 / M_PI;

// Moves the point list into a path of APaths when it holds a line; empties it.
void ClosePointList(std::vector<TMapPoint>& APoints, std::vector<TMapPath>& APaths)
{
    // A single point makes no line and is dropped.
    if (APoints.size() > 1) {
        TMapPath path;
        path.Closed = false;
        path.Points = std::move(APoints);
        APaths.push_back(std::move(path));
    }
    // Needed after the move as well: a moved-from vector has no guaranteed content, and the caller
    // goes on filling this one.
    APoints.clear();
}

// Departures and arrivals differ in their colour alone, which serves for both the lines and the
// labels. The value open is matched against the segment column that AddProcedures fills.
std::vector<TAviationSetting> DepartureOrArrivalSettings(const char16_t* AColor)
{
    return {
        LayerSetting(u"shown", u"yes"),
        LayerSetting(u"line-color", AColor),
        LayerSetting(u"label-color", AColor),
        LayerSetting(u"line-width", u"2"),
        LayerSetting(u"value-column", u"segment"),
        LayerSetting(u"open.value", u"open"),
        LayerSetting(u"open.title", u"Legs Without a Fix"),
        LayerSetting(u"label-overlap", u"yes"),
        LayerSetting(u"label-zoom-from", u"20"),
        LayerSetting(u"zoom-from", u"13"),
        LayerSetting(u"hover-columns", u"airport, transition, segment"),
    };
}

} // namespace

// Hidden until the user turns it on. BuildAirwayLayer stores each leg as a path of its own, and
// the label settings ask for a label on each leg, however short.
std::vector<TAviationSetting> AirwayLayerSettings()
{
    return {
        LayerSetting(u"shown", u"no"),
        LayerSetting(u"label-column", u"label"),
        // The label is the name in brackets: hints and lists show the name
        // alone.
        LayerSetting(u"hover-columns", u"name"),
        LayerSetting(u"line-color", u"#6b6b33"),
        LayerSetting(u"line-width", u"2"),
        LayerSetting(u"label-color", u"#6b6b33"),
        LayerSetting(u"zoom-from", u"1"),
        LayerSetting(u"label-zoom-from", u"15"),
        LayerSetting(u"label-overlap", u"yes"),
        LayerSetting(u"label-legs", u"yes"),
        LayerSetting(u"label-min-length", u"0"),
        LayerSetting(u"label-gap", u"0"),
    };
}

// The values transition, missed and open are compared with the segment column, which AddProcedures
// fills from ProcedureSegmentNames. A name changed there without a change here would lose its own
// style and title.
std::vector<TAviationSetting> ApproachProcedureLayerSettings()
{
    return {
        LayerSetting(u"shown", u"yes"),
        LayerSetting(u"line-color", u"#b0309c"),
        LayerSetting(u"line-width", u"2"),
        LayerSetting(u"label-color", u"#b0309c"),
        LayerSetting(u"value-column", u"segment"),
        LayerSetting(u"transition.value", u"transition"),
        LayerSetting(u"transition.title", u"Transitions"),
        LayerSetting(u"transition.line-width", u"1"),
        LayerSetting(u"missed.value", u"missed"),
        LayerSetting(u"missed.title", u"Missed Approaches"),
        LayerSetting(u"missed.color", u"#cc3333"),
        LayerSetting(u"open.value", u"open"),
        LayerSetting(u"open.title", u"Legs Without a Fix"),
        LayerSetting(u"label-overlap", u"yes"),
        LayerSetting(u"label-zoom-from", u"20"),
        LayerSetting(u"zoom-from", u"15"),
        LayerSetting(u"hover-columns", u"airport, transition, segment"),
    };
}

std::vector<TAviationSetting> DepartureProcedureLayerSettings()
{
    return DepartureOrArrivalSettings(u"#2e8b57");
}

std::vector<TAviationSetting> ArrivalProcedureLayerSettings()
{
    return DepartureOrArrivalSettings(u"#3366cc");
}

// Names appear from zoom 20. The altitudes follow from 22 and are placed to the south, so that
// both can be read at the same symbol.
std::vector<TAviationSetting> ProcedureFixLayerSettings()
{
    return {
        LayerSetting(u"shown", u"yes"),
        LayerSetting(u"symbol", u"aviation:fix"),
        LayerSetting(u"size", u"screen"),
        LayerSetting(u"scale", u"none"),
        LayerSetting(u"max-radius", u"3"),
        LayerSetting(u"symbols-over-lines", u"yes"),
        LayerSetting(u"fill-color", u"#b0309c"),
        LayerSetting(u"fill-opacity", u"1"),
        LayerSetting(u"label-column", u"name"),
        LayerSetting(u"label-color", u"#b0309c"),
        LayerSetting(u"label-title", u"Names"),
        LayerSetting(u"label-gap", u"2"),
        LayerSetting(u"label-min-radius", u"1"),
        LayerSetting(u"label-overlap", u"yes"),
        LayerSetting(u"label-zoom-from", u"20"),
        LayerSetting(u"alt.label-column", u"altitudes"),
        LayerSetting(u"alt.label-title", u"Altitudes"),
        LayerSetting(u"alt.label-place", u"south"),
        LayerSetting(u"alt.label-zoom-from", u"22"),
        LayerSetting(u"zoom-from", u"15"),
        LayerSetting(u"hover-columns", u"airport, procedures, altitudes"),
    };
}

// Appends the points of a great circle after its start, at most about one degree apart, and the
// end itself. The start is not added: the caller has to push it first.
void AddGreatCircleLeg(std::vector<TMapPoint>& APoints, double ALat1, double ALon1, double ALat2,
                       double ALon2)
{
    const double p1 = ALat1 * DegToRad, l1 = ALon1 * DegToRad;
    const double p2 = ALat2 * DegToRad, l2 = ALon2 * DegToRad;
    // Both ends as unit vectors from the centre of the earth. Their dot product is the cosine of
    // the angle between them.
    const double x1 = std::cos(p1) * std::cos(l1), y1 = std::cos(p1) * std::sin(l1), z1 = std::sin(p1);
    const double x2 = std::cos(p2) * std::cos(l2), y2 = std::cos(p2) * std::sin(l2), z2 = std::sin(p2);
    // Rounding can put the dot product of two nearly equal points slightly above 1, for which acos
    // gives no number. The clamp prevents that.
    const double d = std::acos(std::clamp(x1 * x2 + y1 * y2 + z1 * z2, -1.0, 1.0));
    // Started degrees of arc; a leg of a whole number of degrees that the
    // rounding of acos puts a hair above it keeps that number.
    const int n = int(std::ceil(d * RadToDeg / 1.0 - 1e-9));
    const double sd = std::sin(d);
    // With n of 1 or less the end point is enough. The sine is a divisor below and is close to
    // zero for equal and for opposite points; opposite points have no single shortest way, so they
    // get no points between.
    if (n > 1 && sd > 0.000000001) {
        // A leg of 2.5 degrees has n = 3 and gets two points between, at one and two thirds of the
        // way, then its end.
        for (int r = 1; r < n; ++r) {
            const double f = double(r) / n;
            // The weights of spherical interpolation, which spaces the points evenly along the
            // arc. Halfway along a 2 degree leg both are sin 1 / sin 2, about 0.5001, so the leg
            // from 0, 0 to 0, 2 passes through 0, 1.
            const double a = std::sin((1 - f) * d) / sd;
            const double b = std::sin(f * d) / sd;
            const double x = a * x1 + b * x2;
            const double y = a * y1 + b * y2;
            const double z = a * z1 + b * z2;
            APoints.push_back(MakeMapPoint(std::atan2(z, std::sqrt(x * x + y * y)) * RadToDeg,
                                           std::atan2(y, x) * RadToDeg));
        }
    }
    // The end is stored as given, not computed, so that legs meeting at a fix share exactly the
    // same point.
    APoints.push_back(MakeMapPoint(ALat2, ALon2));
}

// Tells whether two paths belong in the same row of a layer. The procedure name is not compared;
// AddProcedures takes it from the first path of the group.
bool SameProcedureGroup(const TProcedurePath& APath1, const TProcedurePath& APath2)
{
    return APath1.Airport == APath2.Airport && APath1.Ident == APath2.Ident &&
           APath1.Transition == APath2.Transition && APath1.Kind == APath2.Kind &&
           APath1.Segment == APath2.Segment;
}

// Writes one row per airway with a path for each leg between two neighbouring fixes that both have
// a position. Fixes A, B, one without a position, D and E give the legs A-B and D-E.
void BuildAirwayLayer(const TNavData& ADatabase, TMapDataLayer& AAirways, TAviationMapDataCounts& ACounts)
{
    // Set before the test of the list, so that a database without airways still gives a described,
    // empty layer.
    AAirways.Metadata = AviationLayerMetadataOf(alAirways);
    if (!ADatabase.DB_Airways)
        return;
    const INodeCollectionPtr airways = ADatabase.DB_Airways->GetNodeList();
    for (int i = 0; i < airways->GetCount(); ++i) {
        const INodePtr airway = airways->GetItem(i);
        if (!airway)
            continue;
        std::vector<TMapPath> paths;
        std::vector<TMapPoint> points;
        bool hasPrevious = false;
        double prevLat = 0, prevLon = 0;
        const INodeCollectionPtr fixes = airway->GetNodeList();
        for (int j = 0; j < fixes->GetCount(); ++j) {
            double lat = 0, lon = 0;
            if (TryNodeLatLon(fixes->GetItem(j), lat, lon)) {
                if (hasPrevious) {
                    // AddGreatCircleLeg leaves out the start, so it is pushed here.
                    points.push_back(MakeMapPoint(prevLat, prevLon));
                    AddGreatCircleLeg(points, prevLat, prevLon, lat, lon);
                    // Closing after each leg, not at the end of the airway, is what makes every
                    // leg a separate path. It also empties the list for the next leg.
                    ClosePointList(points, paths);
                    ++ACounts.AirwayLegs;
                }
                hasPrevious = true;
                prevLat = lat;
                prevLon = lon;
            } else {
                // Neither leg that touches a fix without a position is drawn.
                ClosePointList(points, paths);
                // Forgets the last position, so that the next fix starts afresh and no line
                // bridges the gap.
                hasPrevious = false;
            }
        }
        ClosePointList(points, paths);
        // An airway without a single drawable leg gets no row and is not counted.
        if (paths.empty())
            continue;
        const QString id = TrimmedAttr(airway, u"ID");
        TMapFeature feature;
        feature.Paths = std::move(paths);
        AddLayerRow(AAirways, {id, u'[' + id + u']'}, std::move(feature));
        ++ACounts.Airways;
    }
}

// Turns the drawable paths of all airports into rows of the three line layers and then writes the
// fixes met on the way. The metadata of all four layers is set, whatever AMask says; rows go only
// into the layers it asks for.
void AddProcedures(TNavData& ADatabase, TAviationLayerMask AMask, TMapDataLayer& AApproachProcedures,
                   TMapDataLayer& ADepartureProcedures, TMapDataLayer& AArrivalProcedures,
                   TMapDataLayer& AProcedureFixes, TAviationMapDataCounts& ACounts)
{
    AApproachProcedures.Metadata = AviationLayerMetadataOf(alApproachProcedures);
    ADepartureProcedures.Metadata = AviationLayerMetadataOf(alDepartureProcedures);
    AArrivalProcedures.Metadata = AviationLayerMetadataOf(alArrivalProcedures);
    AProcedureFixes.Metadata = AviationLayerMetadataOf(alProcedureFixes);

    auto has = [AMask](int ALayer) { return (AMask & AviationLayerBit(ALayer)) != 0; };
    // The layer and line count of a kind; null when the kind is not asked for.
    auto target = [&](TProcedureKind AKind, std::int32_t*& ACount) -> TMapDataLayer* {
        switch (AKind) {
        case pkApproach:
            ACount = &ACounts.ApproachLines;
            return has(alApproachProcedures) ? &AApproachProcedures : nullptr;
        case pkDeparture:
            ACount = &ACounts.DepartureLines;
            return has(alDepartureProcedures) ? &ADepartureProcedures : nullptr;
        case pkArrival:
            ACount = &ACounts.ArrivalLines;
            return has(alArrivalProcedures) ? &AArrivalProcedures : nullptr;
        }
        return nullptr;
    };

    std::vector<TProcedurePath> paths;
    // Declared outside the loop and not cleared in it, unlike paths, because the fix rows are
    // written from it once, after the last airport.
    std::vector<TProcedureFix> fixes;
    TProcedureList& store = ADatabase.Procedures();
    const QStringList airports = store.Airports();
    for (const QString& airport : airports) {
        paths.clear();
        BuildProcedurePaths(store.LegsOf(airport), AviationRunwayEnds(ADatabase), paths, fixes);
        size_t start = 0;
        while (start < paths.size()) {
            // Finds the run of neighbouring paths of one group: for groups a, a, b the runs are 0
            // to 1 and then 2. Only neighbours are joined, so the paths of a group have to arrive
            // side by side to end up in one row.
            size_t end = start + 1;
            while (end < paths.size() && SameProcedureGroup(paths[end - 1], paths[end]))
                ++end;
            const TProcedurePath& first = paths[start];
            // target sets this pointer for each kind it knows. It is used only when a layer comes
            // back too.
            std::int32_t* count = nullptr;
            if (TMapDataLayer* layer = target(first.Kind, count)) {
                TMapFeature feature;
                for (size_t i = start; i < end; ++i) {
                    TMapPath path;
                    path.Closed = false;
                    for (const TProcedurePoint& p : paths[i].Points)
                        path.Points.push_back(MakeMapPoint(p.Lat, p.Lon));
                    feature.Paths.push_back(std::move(path));
                }
                // All paths of the run share one row, with the texts of its first path. The count
                // rises by the number of paths, not by one: a run of three lines adds 3.
                AddLayerRow(*layer,
                            {first.Name, first.Airport, first.Transition,
                             QString::fromLatin1(ProcedureSegmentNames[first.Segment])},
                            std::move(feature));
                *count += std::int32_t(end - start);
            }
            // Reached for kinds that are not asked for as well; without it the loop would not move
            // past them.
            start = end;
        }
    }
    // The fixes come from the same pass as the lines, so they are written even when none of the
    // line layers is asked for.
    if (has(alProcedureFixes)) {
        for (const TProcedureFix& fix : fixes) {
            AddPointRow(AProcedureFixes, {fix.Fix, fix.Airport, fix.Procedures, fix.Altitudes}, fix.Lat, fix.Lon);
            ++ACounts.ProcedureFixes;
        }
    }
}

// Fills the airway and procedure layers that AMask asks for and leaves the others alone, except
// that one procedure layer is enough for AddProcedures to set the metadata of all four.
void FillRouteLayers(TNavData& ADatabase, TAviationLayerMask AMask,
                     std::array<TMapDataLayer, AviationLayerCount>& ALayers, TAviationMapDataCounts& ACounts)
{
    if ((AMask & AviationLayerBit(alAirways)) != 0)
        BuildAirwayLayer(ADatabase, ALayers[alAirways], ACounts);
    // One pass over the airports serves all four layers, so any one of their bits starts it, and
    // it is skipped entirely when none is set.
    constexpr TAviationLayerMask procedureLayers =
        AviationLayerBit(alApproachProcedures) | AviationLayerBit(alDepartureProcedures) |
        AviationLayerBit(alArrivalProcedures) | AviationLayerBit(alProcedureFixes);
    if ((AMask & procedureLayers) != 0)
        AddProcedures(ADatabase, AMask, ALayers[alApproachProcedures], ALayers[alDepartureProcedures],
                      ALayers[alArrivalProcedures], ALayers[alProcedureFixes], ACounts);
}
