#pragma once
// The application data module: the state that several windows share (the
// aircraft as the simulator reports it, the active flight plan and the tour,
// the runway ends whose cones and procedures are shown, the recorded flight
// track, the windows that follow position and weather updates, and the rows of
// the flight-progress display). One instance, `Data`, made by the main block
// before the navigation database and the main window. Main thread only.
//
// Subscribers are held as QPointers: a window that was destroyed is skipped
// (the lists keep no dangling references).
#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"
#include "foundation/UDateTime.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// One fix of the aircraft. Altitude in hundreds of feet above sea level, AGL
// in feet, VertSpeed in feet per second, speeds in knots, angles in degrees,
// fuel in pounds (flows per hour), SimZulu/SimLocal seconds since midnight.
struct TFlightData
{
    TDateTime Time = 0; // the computer's UTC date-time of the fix
    double Latitude = 0;
    double Longitude = 0;
    double AirspeedInd = 0;
    double AirspeedTrue = 0;
    double Altitude = 0;
    double AGL = 0;
    double VertSpeed = 0;
    double GndSpeed = 0;
    double Heading = 0;
    double TrueHeading = 0;
    double Pitch = 0;
    double Bank = 0;
    std::array<double, 4> FuelFlow{};
    double FuelTotal = 0;
    double MaxGForce = 0;
    double SimZulu = 0;
    double SimLocal = 0;
};

struct TGPSData
{
    double ZuluTime = 0, LocalTime = 0;
    int ZuluYear = 0, ZuluMonth = 0, ZuluDay = 0;
    bool TimeKnown = false;
    double DistDestination = 0, ETEDestination = 0, ETADEstination = 0;
    double DistWaypoint = 0, ETEWaypoint = 0, ETAWaypoint = 0;
    double SimTimeOUTZulu = 0, SimTimeOUTLocal = 0, SimTimeINLocal = 0, SimTimeINZulu = 0;
    TDateTime SysTimeOUTLocal = 0, SysTimeINLocal = 0, SysTimeOUTZULU = 0, SysTimeINZULU = 0;
    int Cycles = 0;
    bool Arrived = false;
    QString PrevWaypoint, NextWaypoint;
};

struct TSimData
{
    QString szApplicationName;
    float GroundSpeed = 0, AirspeedMach = 0, FlapsHandleIndex = 0, FlapsHandlePercent = 0;
    bool IsOnTheGround = false, Overspeed = false, Stall = false, ParkingBrakeOn = false, SpoilersArmed = false,
         SimDisabled = false, SlewActive = false;
    int CrashSequence = 0, CrashFlag = 0;
};

enum TSimConnectEngineType { engPiston, engJet, engNone, engHeliTurbine, engUnsupported, engTurboprop };

struct TAircraftData
{
    QString Title, ATCType, ATCModel;
    int NumEngines = 0;
    TSimConnectEngineType EngineType = engPiston;
    float TotalWeight = 0, GrossWeight = 0, SpeedVS0 = 0, SpeedVS1 = 0, SpeedVC = 0, CruiseSpeed = 0,
          RwyTakeoff = 0, RwyLanding = 0, DescentRate = 0, MinDragVelocity = 0, FuelCapacity = 0,
          MaxSpeedRedline = 0, MaxSpeedRedMach = 0, SpeedOperatingMach = 0;
};

struct TEnvironmentData
{
    float Temperature = 0, Pressure = 0, WindDirection = 0, WindSpeed = 0, Crosswind = 0, Headwind = 0,
          Visibility = 0;
};

enum TFlightProgressItem
{
    prTimeStampLocal, prTimeStampUTC, prNumCycles, prMaxGForce, prLatitude, prLongitude, prDivider1,
    prSimTime, prSimTimeOUT, prSimTimeIN, prFlightTime, prDistanceFlown, prDivider2, prAltitudeMSL,
    prAltitudeAGL, prGroundLevel, prGroundSpeed, prVertSpeed, prVertSpeedToLand, prAirspeed, prHeading,
    prPitch, prBank, prFlaps, prDivider3, prFuelTotal, prFuelFlow, prEnduranceRem, prEstRange,
    prDistToDestination, prETEtoDestination, prETAatDestination, prETAatDestinationReal, prDivider4,
    prPrevWaypoint, prNextWaypoint, prDistToNextWP, prETEtoNextWP, prETAatNextWP, prETAatNextWPReal,
    prMustBeLAST
};
using TFlightProgress = std::array<QString, prMustBeLAST + 1>;

// ---- the flight track (MMain_FlightTrack.cpp) ----

enum TFlightAnalysisData
{
    DATA_START_UTC, DATA_START_LOCAL, DATA_START_SIM, DATA_LAST_UTC, DATA_LAST_LOCAL, DATA_LAST_SIM,
    DATA_DURATION, DATA_TOTAL_DISTANCE, DATA_AVG_SPEED, DATA_MAX_ALTITUDE, DATA_MIN_ALTITUDE,
    DATA_MAX_GNDSPEED
};

// The recorded fixes of the user's aircraft, their statistics, and the track
// file: two header lines, then one line of fourteen invariant numbers per fix
// (CR LF line ends).
class TFlightTrack
{
public:
    // The array grows by one hour of fixes at a time.
    static constexpr int CapacityStep = 3600;

    TFlightTrack();

    void Reset();
    void AddFix(const TFlightData& AFix);
    TFlightData GetFix(int AIndex) const { return FTrack[std::size_t(AIndex)]; }
    void Assign(const TFlightTrack& ASource);
    int Count() const { return FCount; }
    int Capacity() const { return FCapacity; }
    bool Dirty() const { return FDirty; }

    void ComputeStatistics();
    double Value(TFlightAnalysisData AItem) const { return Values[AItem]; }
    QString AnalysisText(TFlightAnalysisData AItem) const;

    // The whole file's bytes.
    QByteArray SaveToBytes() const;
    void SaveToStream(class QIODevice& AStream) const;
    // Through a temporary file renamed into place: a failed write raises
    // EInOutError and leaves the old file. Clears Dirty.
    void SaveToFile(const QString& AFileName);
    // Appends every fix line of the stream (read from its start) that parses.
    void LoadFromStream(class QIODevice& AStream);
    // Raises EInOutError, with the track unchanged, when the file cannot be opened.
    void LoadFromFile(const QString& AFileName);

    std::array<double, DATA_MAX_GNDSPEED + 1> Values{};

private:
    int FCount = 0;
    int FCapacity = 0;
    bool FDirty = false;
    std::vector<TFlightData> FTrack;
};

// ---- the data module ----

class QPagedPaintDevice;
// A Boolean attribute text ("ILSVisible", ...): missing or unreadable counts
// as false.
bool AttrIsTrue(const INodePtr& ANode, const QString& AName);

class TData
{
public:
    TData();  // DataModuleCreate
    ~TData(); // DataModuleDestroy
    TData(const TData&) = delete;
    TData& operator=(const TData&) = delete;

    static QString AppName() { return QStringLiteral("Halvex"); }
    static QString AppVersion() { return QStringLiteral("2.0"); }

    void NewFlightPlan();
    void FlightPlanAddTo(const QString& PointType, const QString& Symbol, const QString& Name, const QString& Lat,
                         const QString& Lon);
    bool FlightPlanExists() const;
    bool TourExists() const;
    TLatLon FlightPlanLatLon(int AIndex) const;
    TLatLon FlightPlanFromLatLon() const;
    TLatLon FlightPlanToLatLon() const;
    QString FlightPlanFromTo() const;
    // Prints the active plan's waypoints on ADevice (a printer or a PDF
    // writer; the report printer's own printer when null) under the header of
    // APlan (MMain_PlanPrint.cpp). Nothing without an active plan; printing
    // errors raise.
    void PrintFlightPlan(const INodePtr& APlan, QPagedPaintDevice* ADevice);

    bool IsFSXConnected() const { return FSXConnected; }
    void SetIsFSXConnected(bool AValue);
    bool SimUTC(TDateTime& AValue) const;
    void OnTheGroundChange(bool AOnGround);

    void InitFlightTrack();
    void FinalizeFlightTrack();
    void ComputeTrackStatistics();

    void SubscribeFligthProgress(QObject* AWindow);
    void UpdateProgressSubscribers(int AFlag);
    void SubscribeMETAR(QObject* AWindow);
    void UnsubscribeMETAR(QObject* AWindow);
    // Sends UM_ASYNCGETAIRPORTWEATHER to every weather subscriber in order,
    // the METAR text reaching each as a QString (lParam points to a copy that
    // lives during the call).
    void UpdateMETARSubscribers(const QString& AMetar);
    QString TranslateFSXMetar(const QString& AMetar) const;

    void ToggleILSShown(const INodePtr& ARunwayEnd);
    void ToggleProceduresShown(const INodePtr& ARunwayEnd);
    void ToggleDeparturesShown(const INodePtr& ARunwayEnd);
    void ToggleArrivalsShown(const INodePtr& ARunwayEnd);

    // MMain_Progress.cpp.
    void UpdateFlightProgress();

    // Resets the simulator records at the start of a session (Environment stays).
    void ClearSimRecords();

    // The local time minus UTC in whole minutes, rounded to 15; the clocks
    // are given so that a test can set them.
    static int ComputerOffsetToZulu(const QDateTime& ALocal, const QDateTime& AUtc);

    int FComputerOffsetToZulu = 0;
    QString FFlightPlanFileName;
    INodePtr FFlightPlan;
    QString FTourFileName;
    int FWaypointIndex = 0;
    INodePtr FTour;
    bool FSXConnected = false;
    bool FOnGround = true;
    QVector<QPointer<QObject>> FProgressSubs;
    QVector<QPointer<QObject>> FMetarSubs;
    INodePtr FPrevSearchResults;
    std::function<void(TData& Sender)> NotifyIsFSXConnectedChange;
    int SimOffsetToZULU = 0;
    TSimData SimData;
    TFlightData CurrPos;
    TGPSData GPS;
    TAircraftData Aircraft;
    TEnvironmentData Environment;
    TFlightProgress Progress;
    INodePtr LastSearch;
    INodePtr ILSShown, ProceduresShown, DeparturesShown, ArrivalsShown;
    std::unique_ptr<TFlightTrack> FlightTrack;
    std::uint64_t HSimConnect = 0;
    // The 16 x 16 images of the commands and the toolbar; a command shows
    // the image whose index its "ImageIndex" property holds.
    std::vector<QImage> ImageList1;
};

// The property of a command that holds the index of its image in ImageList1.
inline constexpr const char* ImageIndexProperty = "ImageIndex";

// The one data module, from the main block's start to its end.
extern TData* Data;

// ---- unit routines ----

// A plan's number: with a decimal point (files, database records), or in the
// user's regional format (what the plan's windows write); 0 when it is
// neither.
double PlanNumber(const QString& AText);
// The same reading; false (AValue untouched) when the text is neither.
bool TryPlanNumber(const QString& AText, double& AValue);
// "Lat" and "Lon" of an element, each read by PlanNumber.
TLatLon ReadNodeLatLon(const INodePtr& AElement);
QString NodeLatLonText(const INodePtr& AElement, int AFormat);
QString EngineTypeName(TSimConnectEngineType AType);
qint64 SecondsOfDay(double A, double B);
QString UtcLocalText(double AUtcSeconds, double ALocalSeconds, double AOffsetSeconds);
QString FlightProgressCaption(TFlightProgressItem AItem);
// A date-time as "yyyy/mm/dd hh:nn:ss" (or without the seconds), with the
// user's regional date and time separators in place of "/" and ":".
QString RegionalDateTimeText(TDateTime AValue, bool ASeconds = true);
