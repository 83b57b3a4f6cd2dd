#pragma once
// The main window's own painters over the map: the tour, the active plan,
// the flight track, the user's aircraft with its label (after the map's own
// drawing), and the approach cones of the chosen runway ends (in the draw
// event). Colours and widths are read from the configuration at every paint.
#include "UMainContext.h"

#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"

#include <QStringList>

class TLayer;
class TMainLayers;
class TMainSimLink;
class TMainView;
struct TPlanLayerSet;

class TMainPainters
{
public:
    TMainPainters(TMainContext& AContext, TMainLayers& ALayers, TMainView& AView, TMainSimLink& ASimLink);

    // The map's OnAfterDrawMap: tour, plan, track, aircraft in this order.
    void FormAfterDrawMap();
    void DrawTour();
    void DrawFlightPlan();
    void DrawFlightTrack();
    void DrawAircraft();
    void DrawRoute(const INodePtr& APlan, float ALineWidth, TColor APathColor, TColor AAirwayColor,
                   TColor ALabelColor, TColor AWaypointColor, const TPlanLayerSet& ALayers);
    // The cones of the runway ends shown with their ILS.
    void DrawApproachCones();
    void DrawApproachCone(const INodePtr& ARunwayEnd, TColor AColor);
    void DrawAirplaneSymbol(const TLatLon& APos, double AHeading, TColor ABorder, TColor AFill, double AScale);
    void DrawMultilineText(const TLatLon& ALL, double ALayer, const QStringList& ALines, TColor AColor,
                           quint32 AFontListID, int ALineHeight);

    // The aircraft label's two lines: "FL" + hundreds of feet (three digits
    // at least, the user's thousands separator) with "^" or "v" beyond
    // 1.5 ft/s, and the ground speed in knots.
    static QStringList AircraftLabel(double AAltitude, double AVertSpeed, double AGndSpeed);
    // The middle of a leg's longitudes the short way round, -180..180.
    static double MidLongitude(double A, double B);
    static double MidLatitude(double A, double B) { return (A + B) / 2; }

private:
    bool Drawn(const TLayer* ALayer) const;

    TMainContext& FContext;
    TMainLayers& FLayers;
    TMainView& FView;
    TMainSimLink& FSimLink;
};
