// The main window's painters: immediate-mode OpenGL in the map's frame.
#include "UMainPainters.h"

#include "UMainLayers.h"
#include "UMainSimLink.h"
#include "UMainView.h"

#include "dialogs/MMain.h"
#include "foundation/UConfig.h"
#include "foundation/UConfigColors.h"
#include "foundation/UFormat.h"
#include "globe/CtrlWorldMapGL.h"
#include "globe/CtrlWorldMapUtils.h"
#include "mapdata/ULayers.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QFontMetricsF>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Turns the positions held in Data into OpenGL geometry on the globe or just above it, at radii
// such as 1.00055. FormAfterDrawMap runs the tour, the plan, the track and the aircraft in turn;
// tour and plan share DrawRoute, while the approach cones have their own entry in
// DrawApproachCones. Layers decide through Drawn what appears at the current zoom, and Color
// fetches the configured colours. The painters share one OpenGL state: they switch the depth test
// to GL_ALWAYS and widen lines, then put GL_LESS and width 1 back for whoever draws next. They
// need a current OpenGL context with the map's matrices loaded.
const QString Global = QStringLiteral("Global");

// The default is written in the configuration's own text form and parsed by the same converter, so
// a default can be copied into the file as it stands.
TColor Color(const char* AName, const char* ADefault)
{
    return Config->ReadColor(Global, QString::fromLatin1(AName), ConfigTextToColor(QString::fromLatin1(ADefault)), true);
}

// A TColor holds red in the lowest byte, then green, blue and alpha in the highest: 0x660000FF is
// pure red with alpha 102.
void SetColor(TColor C)
{
    glColor4ub(GLubyte(C & 0xFF), GLubyte((C >> 8) & 0xFF), GLubyte((C >> 16) & 0xFF), GLubyte((C >> 24) & 0xFF));
}

void Vertex(double ALat, double ALon, double ARadius)
{
    glVertex3d(SphereX(ALat, ALon, ARadius), SphereY(ALat, ALon, ARadius), SphereZ(ALat, ALon, ARadius));
}

// Model-view at the point of APos with y along AHeading in the tangent plane.
void PushTangentFrame(const TLatLon& APos, double AHeading)
{
    glPushMatrix();
    glTranslated(SphereX(APos.Latitude, APos.Longitude), SphereY(APos.Latitude, APos.Longitude),
                 SphereZ(APos.Latitude, APos.Longitude));
    // OpenGL applies the last rotation to the vertices first: heading, then latitude, then
    // longitude. Another order would tilt the figure out of the tangent plane. The heading turns
    // about -z, so it runs clockwise seen from above: at 90 the y axis points east.
    glRotated(APos.Longitude, 0, 1, 0);
    glRotated(APos.Latitude, -1, 0, 0);
    glRotated(AHeading, 0, 0, -1);
}

// Points 0 to 15 are the contour, clockwise from the nose, with y forward and x to the right wing.
// Points 16 and 17 lie inside it and serve only as corners of the wing and tail triangles, so the
// outline loop must stop at 15.
constexpr std::array<std::array<double, 2>, 18> AirplaneOutline{{
    {0.0, 11.0}, {3.5, 5.0}, {3.0, 0.5}, {18.0, -5.0}, {1.8, -5.0}, {0.6, -14.5}, {5.0, -17.5}, {0.25, -17.5},
    {0.0, -19.0}, {-0.25, -17.5}, {-5.0, -17.5}, {-0.6, -14.5}, {-1.8, -5.0}, {-18.0, -5.0}, {-3.0, 0.5},
    {-3.5, 5.0}, {0.0, 1.45}, {0.0, -14.25},
}};

bool IsWaypoint(const INodePtr& ANode)
{
    return ANode && ANode->GetNodeName().compare(QLatin1String("Waypoint"), Qt::CaseInsensitive) == 0;
}

} // namespace

TMainPainters::TMainPainters(TMainContext& AContext, TMainLayers& ALayers, TMainView& AView, TMainSimLink& ASimLink)
    : FContext(AContext), FLayers(ALayers), FView(AView), FSimLink(ASimLink)
{
}

// A null layer counts as not drawn, so callers may pass a layer pointer without testing it first.
bool TMainPainters::Drawn(const TLayer* ALayer) const
{
    return ALayer && FContext.Map && ALayer->Drawn(double(FContext.Map->Zoom()));
}

void TMainPainters::FormAfterDrawMap()
{
    // The four painters below use Data and the map without testing them again, so this guard has
    // to stay in front of them.
    if (!FContext.Map || !Data || !Config)
        return;
    // With the depth test at GL_ALWAYS the later figure covers the earlier one, so this order is
    // also the stacking order, with the aircraft on top.
    DrawTour();
    DrawFlightPlan();
    DrawFlightTrack();
    DrawAircraft();
}

QStringList TMainPainters::AircraftLabel(double AAltitude, double AVertSpeed, double AGndSpeed)
{
    // Zeros are added in front up to three characters: 50 gives "FL050" and 350 gives "FL350". A
    // vertical speed of exactly 1.5 or -1.5 gets no mark.
    QString level = Format(u"%.0n", {AAltitude});
    while (level.size() < 3)
        level.prepend(u'0');
    QString first = QStringLiteral("FL") + level;
    if (AVertSpeed > 1.5)
        first += u'^';
    else if (AVertSpeed < -1.5)
        first += u'v';
    return {first, Format(u"%.0nkts", {AGndSpeed})};
}

double TMainPainters::MidLongitude(double A, double B)
{
    // A leg across the antimeridian has its middle there, not at 0.
    if (std::fabs(B - A) > 180)
    {
        if (A < B)
            A += 360;
        else
            B += 360;
    }
    double mid = (A + B) / 2;
    if (mid > 180)
        mid -= 360;
    return mid;
}

// AScale divides the outline's units, so a larger value gives a smaller symbol. The border is
// drawn before the fill.
void TMainPainters::DrawAirplaneSymbol(const TLatLon& APos, double AHeading, TColor ABorder, TColor AFill,
                                       double AScale)
{
    glDepthFunc(GL_ALWAYS);
    PushTangentFrame(APos, AHeading);
    auto point = [AScale](int I) { glVertex2d(AirplaneOutline[std::size_t(I)][0] / AScale, AirplaneOutline[std::size_t(I)][1] / AScale); };
    SetColor(ABorder);
    glLineWidth(float(Config->ReadInt(Global, QStringLiteral("AirplaneBorderWidth"), 2, true)));
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= 15; ++i)
        point(i);
    point(0);
    glEnd();
    SetColor(AFill);
    glBegin(GL_TRIANGLES);
    // Nose, fuselage, wings and tail, each a single triangle. The contour is concave, so it could
    // not be filled as one GL_POLYGON.
    for (const std::array<int, 3>& t : {std::array<int, 3>{0, 1, 15}, {1, 8, 15}, {3, 13, 16}, {6, 10, 17}})
        for (int i : t)
            point(i);
    glEnd();
    glPopMatrix();
    glLineWidth(1);
    glDepthFunc(GL_LESS);
}

void TMainPainters::DrawMultilineText(const TLatLon& ALL, double ALayer, const QStringList& ALines, TColor AColor,
                                      quint32 AFontListID, int ALineHeight)
{
    TWorldMapGL* map = FContext.Map;
    glDepthFunc(GL_ALWAYS);
    std::array<GLdouble, 16> model{}, projection{};
    std::array<GLint, 4> viewport{};
    // The matrices must be read before InitClientMode replaces the projection, since gluProject
    // needs those the globe was drawn with.
    glGetDoublev(GL_MODELVIEW_MATRIX, model.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    GLdouble x = 0, y = 0, z = 0;
    gluProject(SphereX(ALL.Latitude, ALL.Longitude, ALayer), SphereY(ALL.Latitude, ALL.Longitude, ALayer),
               SphereZ(ALL.Latitude, ALL.Longitude, ALayer), model.data(), projection.data(), viewport.data(), &x, &y,
               &z);
    // Window coordinates in device pixels, from the frame's corner: the
    // square viewport of the projection reaches past the frame of a map
    // that is not square, and client mode counts logical pixels from the
    // frame's top.
    const double ratio = map->devicePixelRatioF();
    x /= ratio;
    y /= ratio;
    glMatrixMode(GL_PROJECTION);
    map->InitClientMode(0, 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const QFontMetricsF metrics(map->LucidaFont());
    double offset = 0;
    for (const QString& line : ALines)
    {
        // gluProject counts y from the bottom and client mode from the top, hence the subtraction:
        // in a map 600 high, y = 450 becomes 150. An empty line draws nothing but still takes up
        // its height.
        if (!line.isEmpty())
            map->AbsDrawText(x, map->height() - y + offset, z, AColor, int(AFontListID), line);
        // A line height of 0 or less means that none is given; the height of the map's font stands
        // in.
        offset += ALineHeight > 0 ? ALineHeight : metrics.height();
    }
    glPopMatrix();
    map->InitProjectionMode();
    glDepthFunc(GL_LESS);
}

void TMainPainters::DrawAircraft()
{
    const TFlightData& pos = Data->CurrPos;
    if (pos.Latitude * pos.Longitude == 0)
        return;
    // Without a connection the last position stays on the map, in the "Inop" colours.
    const bool live = FSimLink.IsConnectedToFSX();
    const TColor border = live ? Color("AirplaneBorderColor", "FF000000") : Color("AirplaneBorderColorInop", "33333300");
    const TColor fill = live ? Color("AirplaneFillColor", "FFFFFF00") : Color("AirplaneFillColorInop", "77777700");
    const TColor label = live ? Color("AirplaneLabelColor", "FFFFFF00") : Color("AirplaneLabelColorInop", "99999900");
    TWorldMapGL* map = FContext.Map;
    const double zoom = map->ZoomFactor();
    if (Drawn(FLayers.LayerAircraftSymbol()))
        DrawAirplaneSymbol(MakeLatLon(pos.Latitude, pos.Longitude), pos.TrueHeading, border, fill, zoom * 900);
    if (Drawn(FLayers.LayerAircraftLabel()))
        DrawMultilineText(MakeLatLon(pos.Latitude + 2.5 / zoom, pos.Longitude + 0.75 / zoom), 1.00055,
                          AircraftLabel(pos.Altitude, pos.VertSpeed, pos.GndSpeed), label,
                          FLayers.LayerFontList(FLayers.LayerAircraftLabel()),
                          FLayers.LayerFontLineHeight(FLayers.LayerAircraftLabel()));
}

void TMainPainters::DrawFlightTrack()
{
    const TFlightTrack* track = Data->FlightTrack.get();
    // GetFix(0) below needs at least one fix. A track of a single fix passes but yields no line.
    if (!Drawn(FLayers.LayerTrack()) || !track || track->Count() < 1)
        return;
    glLineWidth(3);
    glDepthFunc(GL_ALWAYS);
    SetColor(Color("FlightTrackColor", "FF000000"));
    glBegin(GL_LINES);
    TFlightData last = track->GetFix(0);
    for (int i = 1; i < track->Count(); ++i)
    {
        const TFlightData fix = track->GetFix(i);
        // Only a fix that did not move is skipped.
        if (fix.Latitude == last.Latitude && fix.Longitude == last.Longitude)
            continue;
        // GL_LINES takes vertices in pairs, so both ends are given for each segment and the end of
        // one is repeated as the start of the next.
        Vertex(last.Latitude, last.Longitude, 1.00055);
        Vertex(fix.Latitude, fix.Longitude, 1.00055);
        last = fix;
    }
    glEnd();
    glLineWidth(1);
    glDepthFunc(GL_LESS);
}

void TMainPainters::DrawFlightPlan()
{
    if (FView.ShowPlan() && Data->FlightPlanExists())
        DrawRoute(Data->FFlightPlan, 3, Color("PlanPathColor", "00990000"), Color("PlanAirwayColor", "00990000"),
                  Color("PlanLabelColor", "00AA0000"), Color("PlanWaypointColor", "00990000"), FLayers.PlanLayers());
}

void TMainPainters::DrawTour()
{
    if (!FView.ShowTour() || !Data->TourExists())
        return;
    const INodeCollectionPtr plans = Data->FTour->GetNodeList();
    const bool planShown = FView.ShowPlan();
    for (int i = 0; i < plans->GetCount(); ++i)
    {
        const INodePtr plan = plans->GetItem(i);
        // The active plan may be one of the tour's own nodes. DrawFlightPlan draws it afterwards
        // in the plan's colours, so it is left out here, but only while plans are shown; otherwise
        // it appears as part of the tour.
        if (planShown && plan == Data->FFlightPlan)
            continue;
        DrawRoute(plan, 3, Color("TourPathColor", "66550000"), Color("TourAirwayColor", "66550000"),
                  Color("TourPointLabelColor", "77660000"), Color("TourWaypointColor", "77660000"), FLayers.TourLayers());
    }
}

// Draws one plan in separate passes: legs with waypoint labels, airway labels, waypoint dots and
// distance circles. Each has its own layer, and a null plan draws nothing.
void TMainPainters::DrawRoute(const INodePtr& APlan, float ALineWidth, TColor APathColor, TColor AAirwayColor,
                              TColor ALabelColor, TColor AWaypointColor, const TPlanLayerSet& ALayers)
{
    if (!APlan)
        return;
    TWorldMapGL* map = FContext.Map;
    const bool path = Drawn(ALayers.Path), labels = Drawn(ALayers.WaypointLabels),
               airways = Drawn(ALayers.AirwayLabels);
    const INodeCollectionPtr children = APlan->GetNodeList();
    const int count = children->GetCount();
    // The waypoints that count, with a position, in route order (the child's
    // index kept: the airway pass starts at child 0 whatever it is).
    struct TPoint
    {
        int Index;
        INodePtr Node;
        TLatLon Pos;
    };
    std::vector<TPoint> points;
    // A waypoint without a position is dropped rather than ending the route: with A, B, C and no
    // position for B, one leg runs from A to C.
    for (int i = 0; i < count; ++i)
        if (const INodePtr node = children->GetItem(i); IsWaypoint(node))
            if (const TLatLon p = ReadNodeLatLon(node); !IsZeroLatLon(p))
                points.push_back({i, node, p});
    glLineWidth(ALineWidth);
    glDepthFunc(GL_ALWAYS);
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        const TPoint& w = points[k];
        if (path && k > 0)
        {
            // The colour is set for each leg anew, because the label drawn after the previous leg
            // brings its own.
            SetColor(APathColor);
            map->DrawGCRoute(points[k - 1].Pos, w.Pos, 1);
        }
        if (labels)
        {
            // The label reads ID:Descr(Altitude), with the empty parts left out: "ABC:Lake(5000)",
            // or just "ABC".
            QString text = w.Node->GetAttr(u"ID");
            if (const QString d = w.Node->GetAttr(u"Descr"); !d.isEmpty())
                text += u':' + d;
            if (const QString a = w.Node->GetAttr(u"Altitude"); !a.isEmpty())
                text += u'(' + a + u')';
            map->DrawText(MakeLatLon(w.Pos.Latitude, w.Pos.Longitude + 0.025), ALabelColor, text, 1.0005,
                          FLayers.LayerFontList(ALayers.WaypointLabels));
        }
    }
    glDepthFunc(GL_LESS);
    if (count > 0 && airways)
    {
        TLatLon from = ReadNodeLatLon(children->GetItem(0));
        for (const TPoint& w : points)
        {
            if (w.Index == 0)
                continue;
            // An airway belongs to the leg that ends at its waypoint, so its name goes to the
            // middle between the previous position and this one.
            if (const QString airway = w.Node->GetAttr(u"Airway"); !airway.isEmpty())
                map->DrawText(MakeLatLon(MidLatitude(w.Pos.Latitude, from.Latitude),
                                         MidLongitude(w.Pos.Longitude, from.Longitude) - 0.025),
                              AAirwayColor, u'[' + airway + u']', 1.00052, FLayers.LayerFontList(ALayers.AirwayLabels));
            // Moves on even when the waypoint names no airway, so that the next label is centred
            // on its own leg.
            from = w.Pos;
        }
    }
    if (Drawn(ALayers.Waypoints))
    {
        glPointSize(5);
        SetColor(AWaypointColor);
        glBegin(GL_POINTS);
        for (const TPoint& w : points)
            Vertex(w.Pos.Latitude, w.Pos.Longitude, 1.00052);
        glEnd();
        glPointSize(1);
    }
    glLineWidth(float(Config->ReadInt(Global, QStringLiteral("PlanCircleLineWidth"), 2, true)));
    if (Drawn(ALayers.DistanceCircles) && count > 0)
    {
        bool on = false;
        // The circles are a choice of the plan itself: an attribute that does not parse as a
        // boolean draws none. The destination is the last child and the departure the first,
        // whatever kind of node they are.
        if (TConfig::TryConfigTextToBool(APlan->GetAttr(u"ShowDestCircles"), on) && on)
            for (double nm : {100.0, 50.0, 25.0})
                map->DrawCirclePerimeter(ReadNodeLatLon(children->GetItem(count - 1)), nm,
                                         Color("DestinationCircleColor", "66000000"));
        on = false;
        if (TConfig::TryConfigTextToBool(APlan->GetAttr(u"ShowDepartCircles"), on) && on)
            for (double nm : {100.0, 50.0, 25.0})
                map->DrawCirclePerimeter(ReadNodeLatLon(children->GetItem(0)), nm,
                                         Color("DepartureCircleColor", "00660000"));
    }
    glLineWidth(1);
}

void TMainPainters::DrawApproachCone(const INodePtr& ARunwayEnd, TColor AColor)
{
    if (!ARunwayEnd)
        return;
    const TLatLon pos = ReadNodeLatLon(ARunwayEnd);
    // The database writes the heading with a decimal point; a heading the
    // user typed may be in the regional format. Missing or not a number: none.
    double heading = 999;
    TryPlanNumber(ARunwayEnd->GetAttr(u"TrueHeading"), heading);
    if (heading > 360)
        return;
    // The cone opens towards arriving aircraft, against the landing direction: a heading of 90
    // gives 270, and 270 gives 450, brought back to 90.
    double course = heading + 180;
    if (course > 360)
        course -= 360;
    PushTangentFrame(pos, course);
    // Scales nautical miles to the globe's model units; the axis of 20 is about 0.0056 long.
    constexpr double nm = 1.0 / 3600;
    SetColor(AColor);
    glLineWidth(1);
    glBegin(GL_LINES);
    glVertex2d(0, 0);
    glVertex2d(0, 20 * nm);
    glEnd();
    glLineWidth(2);
    glBegin(GL_LINES);
    // Short cross marks on the axis at 5, 10 and 15.
    for (double y : {5.0, 10.0, 15.0})
    {
        glVertex2d(-0.1 * nm, y * nm);
        glVertex2d(0.1 * nm, y * nm);
    }
    glEnd();
    // The mask keeps red, green and blue and reduces the alpha bits, from 255 to 102 for an opaque
    // colour, so that the map shows through the cone.
    SetColor(AColor & 0x66FFFFFFu);
    glBegin(GL_TRIANGLES);
    glVertex2d(0, 0);
    glVertex2d(-0.5 * nm, 20 * nm);
    glVertex2d(0.5 * nm, 20 * nm);
    glEnd();
    glPopMatrix();
    glLineWidth(1);
}

void TMainPainters::DrawApproachCones()
{
    if (!Data || !Data->ILSShown || !Config)
        return;
    const TColor ils = Color("ILSConeColor", "00AA0000");
    const TColor nonPrecision = Color("NonPrecConeColor", "66666600");
    const INodeCollectionPtr ends = Data->ILSShown->GetNodeList();
    // DrawApproachCone does not set the depth test itself, so it is set once around the whole
    // loop.
    glDepthFunc(GL_ALWAYS);
    for (int i = 0; i < ends->GetCount(); ++i)
    {
        const INodePtr end = ends->GetItem(i);
        // A runway end with a frequency gets the ILS colour. A null entry is passed on too, and
        // DrawApproachCone returns at once for it.
        DrawApproachCone(end, end && !end->GetAttr(u"Freq").isEmpty() ? ils : nonPrecision);
    }
    glDepthFunc(GL_LESS);
}
