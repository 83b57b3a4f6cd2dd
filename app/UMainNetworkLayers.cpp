// The network layers on the map: the controllers, pilots and FIRs of the
// chosen network compiled into display lists when its data arrive, so that
// a frame only calls one list per drawn part.
//
// Every box item owns a slot of lists, one per kind; the list names come
// from glGenLists, so they never collide with the map control's own fixed
// numbers. Lists are compiled with the map's context made current (or
// inside its paint) and while the network's lock is held; drawing holds
// the lock too, so the lists and the snapshot they came from change
// together.
#include "UMainNetworks.h"

#include "FMain.h"
#include "UMainLayers.h"
#include "UMainLiveData.h"
#include "UMainStaticData.h"

#include "dialogs/FFIRDetails.h"
#include "foundation/UConfig.h"
#include "foundation/UConfigColors.h"
#include "globe/CtrlWorldMapUtils.h"
#include "livedata/UOnlineClients.h"
#include "livedata/UOnlineNetworks.h"
#include "mapdata/ULayers.h"
#include "navdb/UFlightInfoRegions.h"

#include <QComboBox>
#include <QOpenGLContext>

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace {

const QString Global = QStringLiteral("Global");
// Radius given by KindRadiusNM to tower disks and outlines, whatever range the controller reports.
constexpr double TowerRadiusNM = 25;
// The lower limit is inclusive: a pilot at speed 50 gets a trail, one at 49 does not.
constexpr double TrailMinSpeed = 50;
// Red; DrawPoint draws it opaque.
constexpr TColor SelectedFIRPointColor = 0x000000FF;

// Reads a colour of the Global section. ADefault is text in the configuration's own notation and
// passes through the same converter family as a stored value, so it has to be written that way,
// not as a TColor number.
TColor OptionColor(const char* AName, const char* ADefault)
{
    return Config->ReadColor(Global, QString::fromLatin1(AName), ConfigTextToColor(QString::fromLatin1(ADefault)), true);
}

// The colour's red, green and blue with AAlpha (0..1).
void ColorRGB(TColor AColor, double AAlpha)
{
    // Red sits in the lowest byte, then green, then blue, so 0x000000FF gives (1, 0, 0). The top
    // byte is not used here; a caller that wants it as alpha extracts it and passes it in AAlpha.
    glColor4d((AColor & 0xFF) / 255.0, ((AColor >> 8) & 0xFF) / 255.0, ((AColor >> 16) & 0xFF) / 255.0, AAlpha);
}

// Restores the depth test when a label pass ends, whatever happens.
class TDepthAlways
{
public:
    // The destructor sets GL_LESS instead of the function found on entry, so this belongs only
    // where GL_LESS is in force. Copying is forbidden because a copy's end would reset the
    // function too early.
    TDepthAlways() { glDepthFunc(GL_ALWAYS); }
    ~TDepthAlways() { glDepthFunc(GL_LESS); }
    TDepthAlways(const TDepthAlways&) = delete;
    TDepthAlways& operator=(const TDepthAlways&) = delete;
};

// The network's lock while it lives.
class TNetLock
{
public:
    // Holds a reference, so the network must outlive the guard. Unlocking in the destructor covers
    // early returns and the exceptions that CompileKinds passes on.
    explicit TNetLock(TOnlineATCNetwork& ANet) : FNet(ANet) { FNet.Lock(); }
    ~TNetLock() { FNet.Unlock(); }
    TNetLock(const TNetLock&) = delete;
    TNetLock& operator=(const TNetLock&) = delete;

private:
    TOnlineATCNetwork& FNet;
};

// The map's context, current while it lives unless it was already (inside
// the map's paint); false when the map has no context yet.
class TMapContext
{
public:
    explicit TMapContext(TWorldMapGL* AMap) : FMap(AMap)
    {
        if (!FMap || !FMap->context() || !FMap->context()->isValid())
            return;
        // Ownership is noted before makeCurrent, because only a context taken here may be released
        // again. Guards can therefore nest: the one in DeleteKinds, called from CompileKinds,
        // finds the context current and leaves it so.
        FOwn = QOpenGLContext::currentContext() != FMap->context();
        if (FOwn)
            FMap->makeCurrent();
        FValid = true;
    }
    ~TMapContext()
    {
        // Releasing a context that was already current would leave the rest of a paint, or an
        // outer guard, without one.
        if (FOwn)
            FMap->doneCurrent();
    }
    TMapContext(const TMapContext&) = delete;
    TMapContext& operator=(const TMapContext&) = delete;
    bool Valid() const { return FValid; }

private:
    TWorldMapGL* FMap;
    bool FOwn = false;
    bool FValid = false;
};

// Works because the kinds are numbered with the controllers' first, from 0, and the pilots' from
// FirstPilotKind to nlKindCount - 1. A new kind has to go into the right half, since refreshing
// and deleting use the same split.
bool IsControllerKind(int AKind)
{
    return AKind < TMainNetworks::FirstPilotKind;
}

} // namespace

// Decides which controllers go into a list. The roles do not split cleanly: an atcFSS controller
// appears in the FSS circles and points and gets its label through nlOtherLabels, together with
// the unknown and staff roles. Pilot kinds give false.
bool TMainNetworks::ControllerInKind(int AKind, TATCRole ARole)
{
    switch (AKind)
    {
    case nlCtrDisks:
    case nlCtrOutlines:
    case nlCtrLabels: return ARole == atcCenter;
    case nlAppDepDisks:
    case nlAppDepLabels: return ARole == atcAppDep;
    case nlTowerDisks:
    case nlTowerOutlines:
    case nlTowerLabels: return ARole == atcTower;
    case nlGndPoints:
    case nlGndLabels: return ARole == atcGndDel;
    case nlObsCircles:
    case nlObsLabels: return ARole == atcObserver;
    case nlFSSCircles:
    case nlFSSPoints: return ARole == atcFSS;
    case nlOtherLabels: return ARole == atcUnknown || ARole == atcStaff || ARole == atcFSS;
    default: return false;
    }
}

// Gives 0 for points and labels, which have no circle. A tower with range 40 still gets 25, while
// a centre with range 40 gets 40.
double TMainNetworks::KindRadiusNM(int AKind, double ARange)
{
    switch (AKind)
    {
    case nlTowerDisks:
    case nlTowerOutlines: return TowerRadiusNM; // whatever the range
    case nlCtrDisks:
    case nlCtrOutlines:
    case nlAppDepDisks:
    case nlObsCircles:
    case nlFSSCircles: return ARange;
    default: return 0;
    }
}

// Trails depend on speed; the other pilot kinds take everyone. The range check makes controller
// kinds, and numbers from nlKindCount up, give false.
bool TMainNetworks::PilotInKind(int AKind, double ASpeed)
{
    return AKind == nlPilotTrails ? ASpeed >= TrailMinSpeed : AKind >= FirstPilotKind && AKind < nlKindCount;
}

// Null when there is no registry yet or, as PartDrawn allows for, when no layer has that key.
TLayer* TMainNetworks::NetLayer(const char* AKey) const
{
    TLayerRegistry* registry = FLayers.LayerRegistry();
    return registry ? registry->Find(QString::fromLatin1(AKey)) : nullptr;
}

// A part shows only if its layer says so at the map's present zoom. A missing layer or map counts
// as not drawn, so callers may pass the result of NetLayer unchecked.
bool TMainNetworks::PartDrawn(const TLayer* ALayer) const
{
    return ALayer && FContext.Map && ALayer->Drawn(double(FContext.Map->Zoom()));
}

// Slots are keyed by box index plus one. The lookup does not insert, and 0, which is never a valid
// OpenGL list name, stands for no list.
quint32 TMainNetworks::SlotList(int AIndex, int AKind) const
{
    const auto it = FSlots.constFind(AIndex + 1);
    return it == FSlots.constEnd() ? 0 : (*it)[std::size_t(AKind)];
}

// ---------------------------------------------------------------------------
// Compiling

void TMainNetworks::EmitPilotTrail(const TLatLon& APos, double AHeading, double ASpeed, TColor ANear, TColor AFar)
{
    // The local frame at the pilot: up, east and north on the unit sphere,
    // turned so that y points along the heading (clockwise from north).
    const double lat = APos.Latitude * std::numbers::pi / 180, lon = APos.Longitude * std::numbers::pi / 180;
    const double h = AHeading * std::numbers::pi / 180;
    // On this sphere y points to the north pole and longitude 0 lies on the z axis: latitude 0,
    // longitude 0 gives up (0, 0, 1), east (1, 0, 0) and north (0, 1, 0).
    const double up[3] = {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
    const double east[3] = {std::cos(lon), 0, -std::sin(lon)};
    const double north[3] = {-std::sin(lat) * std::sin(lon), std::cos(lat), -std::sin(lat) * std::cos(lon)};
    double forward[3], right[3];
    for (int i = 0; i < 3; ++i)
    {
        // Heading 0 makes forward north and right east; heading 90 makes forward east and right
        // south.
        forward[i] = north[i] * std::cos(h) + east[i] * std::sin(h);
        right[i] = east[i] * std::cos(h) - north[i] * std::sin(h);
    }
    // AX runs to the right of the pilot and AY ahead, both in globe radii. The points lie in the
    // plane touching the globe at the pilot, so they never sink below the surface.
    auto vertex = [&](double AX, double AY) {
        glVertex3d(up[0] + AX * right[0] + AY * forward[0], up[1] + AX * right[1] + AY * forward[1],
                   up[2] + AX * right[2] + AY * forward[2]);
    };
    // Clockwise as seen from outside the globe: the map culls the faces
    // that turn towards the viewer in counter-clockwise order.
    glBegin(GL_TRIANGLES);
    ColorRGB(ANear, 0.5);
    vertex(-18 / 40000.0, -5 / 40000.0);
    vertex(18 / 40000.0, -5 / 40000.0);
    ColorRGB(AFar, 0.5);
    // The tip lies behind the pilot in proportion to speed: 400 gives 0.01 globe radii, against a
    // base 36/40000 = 0.0009 wide. The order stays clockwise only while the tip is further back
    // than the base at 5/40000, which the speed limit in PilotInKind ensures.
    vertex(0, -ASpeed / 40000.0);
    glEnd();
}

// Issues the drawing calls of one kind for the whole snapshot. It neither locks nor checks: the
// caller must hold the network's lock, have a map and have its context current. CompileKinds
// records these calls into a list, DrawImmediate lets them run at once.
void TMainNetworks::EmitKind(TOnlineATCNetwork& ANet, int AKind)
{
    TWorldMapGL& map = *FContext.Map;
    const TOnlineATCNetworkStatus& stat = *ANet.NetStat();
    if (!IsControllerKind(AKind))
    {
        // Options and font are read once before the loop, not once per pilot. In a compiled list
        // the colours are frozen, so a changed option shows only after the lists are built again.
        const quint32 font = FLayers.LayerFontList(NetLayer("net.pilotlabels"));
        const TColor position = OptionColor("PilotPositionColor", "AAAA0000");
        const TColor label = OptionColor("PilotIDLabelColor", "DDBB0000");
        const TColor border = OptionColor("NetAirplaneBorderColor", "DDAA0000");
        const TColor fill = OptionColor("NetAirplaneFillColor", "AAAAAA00");
        const TColor nearColor = OptionColor("PilotTrailNearColor", "99660000");
        const TColor farColor = OptionColor("PilotTrailFarColor", "33110000");
        for (int i = 0; i < stat.NumPilots(); ++i)
        {
            const TOnlinePilotClient& p = *stat.GetPilotClient(i);
            const TLatLon& pos = p.RealLatLon();
            if (!PilotInKind(AKind, p.Speed()))
                continue;
            switch (AKind)
            {
            case nlPilotPoints: map.DrawPoint(pos, position, 2, 1.001); break;
            case nlPilotLabels:
                // The label starts slightly south and east of the point so that the text does not
                // cover it.
                map.DrawText(MakeLatLon(pos.Latitude - 0.02, pos.Longitude + 0.005), label, p.Callsign(), 1.0015, font);
                break;
            case nlPilotSymbols:
                // The symbol routine is a replaceable hook; while none is set, this list simply
                // stays without symbols.
                if (DrawAirplaneSymbol)
                    DrawAirplaneSymbol(pos, p.Heading(), border, fill, 50000);
                break;
            case nlPilotTrails:
                EmitPilotTrail(pos, p.Heading(), p.Speed(), nearColor, farColor);
                break;
            default: break;
            }
        }
        return;
    }
    auto labelFont = [this](const char* AKey) { return FLayers.LayerFontList(NetLayer(AKey)); };
    const TColor labelColor = OptionColor("ATCLabelColor", "00BF3300");
    // Only the colours or the font that this kind needs are read below. The others keep 0 and are
    // not used by its branch of the loop.
    TColor ctrFill = 0, ctr = 0, appDep = 0, appDepEdge = 0, tower = 0, towerFill = 0, towerEdge = 0, gnd = 0,
           obs = 0, fss = 0;
    quint32 font = 0;
    switch (AKind)
    {
    case nlCtrDisks: ctrFill = OptionColor("ATCCenterFillColor", "6060FFEE"); break;
    case nlCtrOutlines: ctr = OptionColor("ATCCenterColor", "6060FF00"); break;
    case nlCtrLabels: font = labelFont("net.ctr.labels"); break;
    case nlAppDepDisks:
        appDep = OptionColor("ATCAppDepColor", "00207077");
        appDepEdge = OptionColor("ATCAppDepEdgeColor", "00705077");
        break;
    case nlAppDepLabels: font = labelFont("net.appdep.labels"); break;
    case nlTowerDisks:
        towerFill = OptionColor("ATCTowerFillColor", "00101055");
        towerEdge = OptionColor("ATCTowerFillEdgeColor", "00402077");
        break;
    case nlTowerOutlines: tower = OptionColor("ATCTowerColor", "00AA0000"); break;
    case nlTowerLabels: font = labelFont("net.twr.labels"); break;
    case nlGndPoints: gnd = OptionColor("ATCGndDelColor", "00993300"); break;
    case nlGndLabels: font = labelFont("net.gnd.labels"); break;
    case nlObsCircles: obs = OptionColor("ATCObserverColor", "33000000"); break;
    case nlObsLabels: font = labelFont("net.obs.labels"); break;
    case nlFSSCircles:
    case nlFSSPoints: fss = OptionColor("ATCFSSColor", "00AA0000"); break;
    case nlOtherLabels: font = labelFont("net.fss.labels"); break;
    default: break;
    }
    for (int i = 0; i < stat.NumATC(); ++i)
    {
        const TOnlineATCClient& c = *stat.GetATCClient(i);
        const TATCRole role = c.Role();
        // Controllers without a position have no place on the map and are left out of every kind,
        // labels included.
        if (!c.Positioned() || !ControllerInKind(AKind, role))
            continue;
        const TLatLon& pos = c.RealLatLon();
        const double radius = KindRadiusNM(AKind, c.Range());
        // Observers' labels stand ten times further east of their position than the others, 0.01
        // against 0.001 degrees.
        const double labelLon = pos.Longitude + (role == atcObserver ? 0.01 : 0.001);
        const TLatLon labelPos = MakeLatLon(pos.Latitude - 0.01, labelLon);
        switch (AKind)
        {
        case nlCtrDisks:
            // The point takes the colour current when the list is called.
            glPointSize(7);
            glBegin(GL_POINTS);
            glVertex3d(SphereX(pos.Latitude, pos.Longitude, 1.00015), SphereY(pos.Latitude, pos.Longitude, 1.00015),
                       SphereZ(pos.Latitude, pos.Longitude, 1.00015));
            glEnd();
            map.DrawFilledCircle(pos, radius, ctrFill, ctrFill, 1.006);
            break;
        case nlAppDepDisks: map.DrawFilledCircle(pos, radius, appDep, appDepEdge, 1.00025); break;
        case nlTowerDisks: map.DrawFilledCircle(pos, radius, towerFill, towerEdge, 1.01); break;
        case nlCtrOutlines:
        case nlTowerOutlines:
        case nlObsCircles:
        case nlFSSCircles: {
            // Four kinds share this branch, so colour and height are chosen per kind. The tower
            // outline at 1.011 lies just above the tower disk at 1.01.
            const TColor color = AKind == nlCtrOutlines ? ctr : AKind == nlTowerOutlines ? tower : AKind == nlObsCircles ? obs : fss;
            const double height = AKind == nlTowerOutlines ? 1.011 : AKind == nlObsCircles ? 1.01 : 1.006;
            glLineWidth(1);
            // Here the colour's top byte is the alpha: 0x80 there gives 128/255, about 0.5.
            ColorRGB(color, ((color >> 24) & 0xFF) / 255.0);
            map.DrawCirclePerimeter(pos, radius, clNone, height);
            break;
        }
        case nlGndPoints: map.DrawPoint(pos, gnd, 7, 1.0001); break;
        case nlFSSPoints: map.DrawPoint(pos, fss, 5, 1.001); break;
        case nlCtrLabels: map.DrawText(labelPos, labelColor, c.Callsign(), 1.0002, font); break;
        case nlAppDepLabels: map.DrawText(labelPos, labelColor, c.Callsign(), 1.0003, font); break;
        case nlTowerLabels: map.DrawText(labelPos, labelColor, c.Callsign(), 1.00035, font); break;
        case nlGndLabels: map.DrawText(labelPos, labelColor, c.Callsign(), 1.00015, font); break;
        case nlObsLabels: map.DrawText(labelPos, labelColor, c.Callsign(), 1.0001, font); break;
        case nlOtherLabels: map.DrawText(labelPos, labelColor, c.Callsign(), 1.01, font); break;
        default: break;
        }
    }
}

// Frees the lists from AFrom to ATo, both included, and leaves the slot in place with zeros. An
// item that never had a slot is left alone, so deleting twice does no harm.
void TMainNetworks::DeleteKinds(int AIndex, int AFrom, int ATo)
{
    const auto it = FSlots.find(AIndex + 1);
    if (it == FSlots.end())
        return;
    const TMapContext context(FContext.Map);
    for (int kind = AFrom; kind <= ATo; ++kind)
    {
        quint32& list = (*it)[std::size_t(kind)];
        if (list != 0 && context.Valid())
            glDeleteLists(list, 1);
        // Cleared even without a valid context, so that no later draw calls an old number.
        list = 0;
    }
}

// Replaces the lists AFrom to ATo of one box item. A missing network, map or context, or a
// negative index, leaves the old lists untouched, since these checks come before DeleteKinds.
void TMainNetworks::CompileKinds(TOnlineATCNetwork* ANet, int AIndex, int AFrom, int ATo)
{
    if (!ANet || AIndex < 0 || !FContext.Map)
        return;
    const TMapContext context(FContext.Map);
    if (!context.Valid())
        return;
    // Done before any list is opened, because EmitKind asks for the label fonts while a list is
    // being recorded.
    FLayers.PrepareLayerFonts();
    // The old lists go first. A kind that cannot be built afterwards is then 0 and skipped by
    // CallKind, instead of showing outdated data.
    DeleteKinds(AIndex, AFrom, ATo);
    // A new slot starts with no lists (value-initialised).
    TSlot& slot = FSlots[AIndex + 1];
    const TNetLock lock(*ANet);
    for (int kind = AFrom; kind <= ATo; ++kind)
    {
        const quint32 list = glGenLists(1);
        // glGenLists gives 0 when it has no name to give. The kind stays empty and the others are
        // still tried.
        if (list == 0)
            continue;
        // GL_COMPILE only records; nothing appears on screen until CallKind calls the list.
        glNewList(list, GL_COMPILE);
        try
        {
            EmitKind(*ANet, kind);
        }
        catch (...)
        {
            // The list must be closed before the exception leaves, or the OpenGL calls that follow
            // would be recorded into it. Its name is freed and never stored, so the slot keeps 0
            // for this kind and for those after it, while the kinds already built remain.
            glEndList();
            glDeleteLists(list, 1);
            throw;
        }
        glEndList();
        // Stored only once the list is complete, so the slot never names a half-built one.
        slot[std::size_t(kind)] = list;
    }
}

// Controllers and pilots are compiled separately, so either half can be replaced while the other's
// lists stay.
void TMainNetworks::RefreshATCLayers(TOnlineATCNetwork* ANet, int AIndex)
{
    CompileKinds(ANet, AIndex, 0, FirstPilotKind - 1);
}

void TMainNetworks::RefreshPilotLayers(TOnlineATCNetwork* ANet, int AIndex)
{
    CompileKinds(ANet, AIndex, FirstPilotKind, nlKindCount - 1);
}

void TMainNetworks::DeleteATCLayers(int AIndex)
{
    DeleteKinds(AIndex, 0, FirstPilotKind - 1);
}

void TMainNetworks::DeletePilotLayers(int AIndex)
{
    DeleteKinds(AIndex, FirstPilotKind, nlKindCount - 1);
}

// Builds the lists again from data already held, with no request. The slot is found by the
// network, not by the selection; ItemIndexOf gives -1 for a null network too, so that one test
// covers both cases.
void TMainNetworks::RebuildNetworkLayers()
{
    const int index = ItemIndexOf(FCurrATCNet);
    if (index < 0)
        return;
    RefreshATCLayers(FCurrATCNet, index);
    RefreshPilotLayers(FCurrATCNet, index);
    Redraw();
}

// ---------------------------------------------------------------------------
// Drawing

void TMainNetworks::CallKind(const TSlot& ASlot, int AKind, bool ALabel)
{
    const quint32 list = ASlot[std::size_t(AKind)];
    if (list == 0)
        return;
    if (ALabel)
    {
        // The guard lives only for this call, so the next part is drawn with GL_LESS again.
        const TDepthAlways always;
        glCallList(list);
    }
    else
        glCallList(list);
}

// Draws the FIRs first, as they need no chosen network, then the lists of the box's current item.
// Nothing is compiled here: an item without a slot shows no network parts until its data arrive.
void TMainNetworks::DrawNetworkData()
{
    // Reset before the first return, so that a frame with network data hidden reports 0 points and
    // not the last count.
    FSelectedFIRPointsDrawn = 0;
    if (!FLiveData.ShowNetworkData() || !FContext.Map)
        return;
    DrawFIRs();
    DrawSelectedFIRPoints();
    if (!FCurrATCNet || !FLstNetworks)
        return;
    // With nothing selected the index is -1 and the key 0, which CompileKinds never creates
    // because it refuses negative indexes.
    const auto it = FSlots.constFind(FLstNetworks->currentIndex() + 1);
    if (it == FSlots.constEnd())
        return;
    const TSlot& slot = *it;
    // The parts in drawing order, each with its lists; labels are drawn with
    // the depth test passing always, the pilots' trails, symbols and points
    // with it off.
    struct TPart
    {
        const char* Layer;
        std::array<int, 2> Kinds;
        bool Label;
        bool NoDepth;
    };
    // Zero cannot mean "none", because the controller kinds start at 0.
    static constexpr int None = -1;
    static constexpr TPart Parts[] = {
        {"net.appdep.areas", {nlAppDepDisks, None}, false, false},
        {"net.appdep.labels", {nlAppDepLabels, None}, true, false},
        {"net.ctr.areas", {nlCtrDisks, nlCtrOutlines}, false, false},
        {"net.ctr.labels", {nlCtrLabels, None}, true, false},
        {"net.twr.areas", {nlTowerDisks, nlTowerOutlines}, false, false},
        {"net.twr.labels", {nlTowerLabels, None}, true, false},
        {"net.gnd.points", {nlGndPoints, None}, false, false},
        {"net.gnd.labels", {nlGndLabels, None}, true, false},
        {"net.obs.circles", {nlObsCircles, None}, false, false},
        {"net.obs.labels", {nlObsLabels, None}, true, false},
        {"net.fss.areas", {nlFSSCircles, nlFSSPoints}, false, false},
        {"net.fss.labels", {nlOtherLabels, None}, true, false},
        {"net.pilots.trails", {nlPilotTrails, nlPilotSymbols}, false, true},
        {"net.pilots.points", {nlPilotPoints, None}, false, true},
        {"net.pilotlabels", {nlPilotLabels, None}, true, false},
    };
    // Taken after the FIR drawing and held across all parts, so the lists belong to one state of
    // the network.
    const TNetLock lock(*FCurrATCNet);
    for (const TPart& part : Parts)
    {
        if (!PartDrawn(NetLayer(part.Layer)))
            continue;
        // The state is asked for first, so the test is turned on again only if it was on before
        // this part.
        const bool depth = part.NoDepth && glIsEnabled(GL_DEPTH_TEST);
        if (depth)
            glDisable(GL_DEPTH_TEST);
        for (int kind : part.Kinds)
            if (kind != None)
                CallKind(slot, kind, part.Label);
        if (depth)
            glEnable(GL_DEPTH_TEST);
    }
}

// Looks at the layer and at whether a network has delivered data, not at the lists themselves.
bool TMainNetworks::PilotPointsDrawn() const
{
    return FCurrATCNet && PartDrawn(NetLayer("net.pilots.points"));
}

// Runs all kinds directly, without lists, layer switches or depth settings. The caller must have
// made the map's context current.
void TMainNetworks::DrawImmediate(TOnlineATCNetwork* ANet)
{
    if (!ANet || !FContext.Map)
        return;
    const TNetLock lock(*ANet);
    for (int kind = 0; kind < nlKindCount; ++kind)
        EmitKind(*ANet, kind);
}

// List group 0 holds the areas and group 1 the labels. Each visible FIR draws its area and then
// its label, so a later FIR's area is drawn after an earlier label.
void TMainNetworks::DrawFIRs()
{
    const bool areas = PartDrawn(NetLayer("net.firs.areas"));
    const bool labels = PartDrawn(NetLayer("net.firs.labels"));
    if ((!areas && !labels) || !FIRList)
        return;
    for (int i = 0; i < FIRList->Count(); ++i)
    {
        if (!FIRList->GetFIR(i)->Visible())
            continue;
        if (areas)
            FStaticData.CallFIRList(0, i);
        if (labels)
        {
            const TDepthAlways always;
            FStaticData.CallFIRList(1, i);
        }
    }
}

// Marks the points selected in each visible FIR window and counts them in FSelectedFIRPointsDrawn.
// A point selected in two windows of the same FIR is drawn and counted twice.
void TMainNetworks::DrawSelectedFIRPoints()
{
    FSelectedFIRPointsDrawn = 0;
    if (!FContext.Map)
        return;
    TWorldMapGL& map = *FContext.Map;
    for (const TFormFIRProperties* window : TFormFIRProperties::OpenWindows())
    {
        // A FIR retired by a reload of the FIR list has no vector any more.
        const TFlightInfoRegion* fir = window->isVisible() ? window->FIR() : nullptr;
        if (!fir || !fir->Vector())
            continue;
        const TFlightInfoRegionVector& vector = *fir->Vector();
        for (int i = 0; i < vector.Count(); ++i)
            if (window->GetSelected(i))
            {
                map.DrawPoint(*vector.GetPoint(i), SelectedFIRPointColor, 4, 1.00052);
                ++FSelectedFIRPointsDrawn;
            }
    }
}

// Hides all FIRs first and then lets each centre controller show its own. A null network therefore
// ends with none shown.
void TMainNetworks::RefreshDisplayedFIRs(TOnlineATCNetwork* ANet)
{
    if (!FIRList)
        return;
    FIRList->HideAll();
    if (!ANet)
        return;
    const TNetLock lock(*ANet);
    const TOnlineATCNetworkStatus& stat = *ANet->NetStat();
    for (int i = 0; i < stat.NumATC(); ++i)
        if (stat.GetATCClient(i)->Role() == atcCenter)
            stat.GetATCClient(i)->ShowFIR();
}
