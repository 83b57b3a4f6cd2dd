#pragma once
// The map control's measuring tools without OpenGL: the state of a
// measurement (a great-circle line, a circle around a centre, or a path of
// legs that can be closed into a polygon), how double clicks with Shift, Ctrl
// and Alt and the mouse drive it, its points as temporary bookmarks, the
// result texts and the ticks along the legs.
//
// TBaseWorldMapGL derives from TMeasureTools and answers its hooks (repaint,
// centring the map, the change event, the modifier keys held now); the tests
// drive the same class without a window. Distances are nautical miles on the
// WGS-84 ellipsoid (radius 3440.07), angles degrees.
#include "foundation/MapTypes.h"
#include "foundation/UColor.h"
#include "mapdata/UBookmarks.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <Qt>
#include <vector>

enum TMapMode
{
    MapModeNormal,
    MapModeMeasureNone,
    MapModeMeasureActive,
    MapModeMeasureEnd
};
enum TMeasureMode
{
    MeasureModeNone,
    MeasureModeLine,
    MeasureModeCircle,
    MeasureModeMultiline
};

// The radius of the filled polygon above the globe, of the legs' lines, and
// the largest piece of the polygon's mesh in degrees.
inline constexpr double MeasureFillRadius = 1.0008;
inline constexpr double MeasureLineRadius = 1.0003;
inline constexpr double MeasureFillPieceDegrees = 3;

class TMeasureTools
{
public:
    TMeasureTools();
    virtual ~TMeasureTools();
    TMeasureTools(const TMeasureTools&) = delete;
    TMeasureTools& operator=(const TMeasureTools&) = delete;

    // MapModeMeasureNone clears the path; both setters repaint and fire the
    // change event.
    TMapMode MapMode() const { return FMapMode; }
    void SetMapMode(TMapMode AValue);
    TMeasureMode MeasureMode() const { return FMeasureMode; }
    void SetMeasureMode(TMeasureMode AValue);
    TColor MeasureColor() const { return FMeasureColor; }
    void SetMeasureColor(TColor AValue);

    TLatLon MeasureStart() const { return FMeasureStart; }
    TLatLon MeasureEnd() const { return FMeasureEnd; }
    bool MeasureClosed() const { return FMeasureClosed; }
    // Square nautical miles of the closed polygon, else 0.
    double MeasureArea() const { return FMeasureArea; }
    // The current leg: distance (NM), central angle and initial course (degrees).
    double MeasureDistance() const { return FMeasureDistance; }
    double MeasureAngle() const { return FMeasureAngle; }
    double MeasureCourse() const { return FMeasureCourse; }
    const QString& MeasureUnits() const { return FMeasureUnits; }
    // The fixed points of a path, in order.
    const std::vector<TLatLon>& MeasureList() const { return FMeasureList; }
    // The closed polygon's triangles (x, y, z per vertex) at MeasureFillRadius.
    const std::vector<double>& MeasureFill() const { return FMeasureFill; }
    bool DraggingStart() const { return FDraggingStart; }
    double CircleRadiusNM() const { return FCircleRadiusNM; }
    double CircleBearing() const { return FCircleBearing; }

    // The double-click action at LL with the modifier keys AShift (Shift,
    // Ctrl, Alt); the first form takes the keys held at the time of the call.
    // Each call ends with one change event. A point off the globe (latitude
    // beyond 90, as the control gives it outside the disc) changes nothing.
    void ToggleMeasureMode(const TLatLon& LL);
    void ToggleMeasureMode(const TLatLon& LL, Qt::KeyboardModifiers AShift);
    // The moving end (or start, or the circle's centre) follows the mouse
    // point while a measurement is active; fires no event.
    void MeasureFollowPoint(const TLatLon& LL);
    // The tool buttons: switches the tool, also during a measurement (a path
    // becomes the leg from its first to its last point); from the path to
    // the line tool during a measurement is refused.
    void ChangeMeasureTool(TMeasureMode AMode);

    // The points of a finished measurement as temporary bookmarks ("Measure
    // start"/"Measure end", "Circle center"/"Circle edge", or "Measure point
    // 1", "Measure point 2" ...); empty unless MapMode is MapModeMeasureEnd.
    TBookmarkArray MeasureBookmarks() const;
    // Moves point AIndex of MeasureBookmarks (finished measurements only);
    // other indexes change nothing and fire nothing.
    void MoveMeasurePoint(int AIndex, double ALat, double ALon);
    // The sums over the path's legs and the open leg.
    void MeasurePath(double& ADistance, double& AAngle) const;

    void InitMeasureList();
    void DestroyMeasureList();
    void ClearMeasureList();
    void AddToMeasureList(double ALat, double ALon);
    void AddToMeasureList(const TLatLon& ALatLon);
    // Moves the circle to ACenter, keeping its radius and edge bearing.
    void MoveCircleCenter(const TLatLon& ACenter);
    void OpenMeasurePolygon();
    void CloseMeasurePolygon();

    // The result shown at the bottom left: one or two lines, none unless a
    // measurement is active or finished. Numbers in ALocale's separators.
    QStringList MeasureResultLines(const QLocale& ALocale = QLocale()) const;

protected:
    // What the owner does on behalf of the tools.
    virtual void MeasureRepaint() {}
    virtual void MeasureCenterMap(const TLatLon& /*ALatLon*/) {}
    virtual void DoMeasureChanged() {}
    virtual Qt::KeyboardModifiers MeasureKeysNow() const { return {}; }

    // Distance, angle and course of start to end.
    void RecomputeMeasureLeg();

    TMapMode FMapMode = MapModeNormal;
    TMeasureMode FMeasureMode = MeasureModeNone;
    TLatLon FMeasureStart;
    TLatLon FMeasureEnd;
    std::vector<TLatLon> FMeasureList;
    bool FDraggingStart = false;
    double FCircleRadiusNM = 0;
    double FCircleBearing = 0;
    double FMeasureDistance = 0;
    double FMeasureAngle = 0;
    double FMeasureCourse = 0;
    QString FMeasureUnits = QStringLiteral(" NM");
    TColor FMeasureColor = 0xFF00B2FF;
    bool FMeasureClosed = false;
    double FMeasureArea = 0;
    std::vector<double> FMeasureFill;
};

// The first line of the result: label, distance in AUnits, in feet and
// metres below 2 NM (else statute miles and km), the central angle in
// degrees, minutes and seconds, and for the line tool (and no tool) the
// course.
QString MeasureDistanceText(TMeasureMode AMode, double ADistance, double AAngle, double ACourse,
                            const QString& AUnits, const QLocale& ALocale);
// "Area=... NM² (... sq miles, ... km²)" of AArea square AUnits.
QString MeasureAreaText(double AArea, const QString& AUnits, const QLocale& ALocale);

// A tick across a leg: a GL line from A to B (model space) of line width Width.
struct TMeasureTick
{
    double A[3];
    double B[3];
    float Width;
    int LengthPixels;
};
// The ticks of the leg P0-P1 for the projection matrix AProjection (OpenGL's
// column-major order) of a client area AClientWidth x AClientHeight at
// AZoomFactor: none when the leg is shorter than 30 pixels on the screen,
// one in the middle (9 pixels, width 1.5), and from 60 pixels also at a
// quarter and three quarters (7 pixels, width 1). Ticks on the far side of
// the globe are left out.
std::vector<TMeasureTick> MeasureTicks(const TLatLon& P0, const TLatLon& P1, const double AProjection[16],
                                       int AClientWidth, int AClientHeight, double AZoomFactor);
