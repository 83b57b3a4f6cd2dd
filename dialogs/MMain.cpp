/*
 * Keeps the state shared by the windows and tells subscribers when it changes. The constructor
 * prepares the tour, the four lists of shown runway ends and the flight track, while the plan is
 * created when its first waypoint is added. A change of the simulator connection resets the
 * records and posts a progress update; weather texts are sent to their subscribers directly. Plan
 * coordinates stay as text and become numbers through PlanNumber on each reading. The routines at
 * the end turn times, enumerators and positions into display text.
 */
#include "MMain.h"

#include "livedata/UMetarPresenter.h"

#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/USysUtils.h"
#include "platform/UMessages.h"

#include <QLocale>

#include <cmath>

TData* Data = nullptr;

namespace {

INodePtr NewElement(const QString& AName)
{
    return NewNode(AName, ntElement);
}


// The attribute alone decides the direction: true means take the end out of the list, otherwise
// add it. List and attribute therefore have to change together. Each list has its own attribute,
// so one runway end can be shown in several lists at once.
void Toggle(const INodePtr& AEnd, const QString& AAttr, const INodePtr& AList)
{
    if (!AEnd)
        return;
    if (AttrIsTrue(AEnd, AAttr))
    {
        const INodeCollectionPtr children = AList->GetNodeList();
        // Counting down keeps the indexes still to be visited valid after a deletion, and going on
        // after a match removes duplicates as well.
        for (int i = children->GetCount() - 1; i >= 0; --i)
            if (children->GetItem(i) == AEnd)
                children->Delete(i);
        AEnd->SetAttr(AAttr, QStringLiteral("0"));
    }
    else
    {
        AList->GetNodeList()->Add(AEnd);
        AEnd->SetAttr(AAttr, QStringLiteral("-1"));
    }
}

} // namespace

// Accepts "true" in any letter case or any non-zero integer, so the "-1" that Toggle writes is
// true. "0", an empty text, "yes" and "1.5" are all false.
bool AttrIsTrue(const INodePtr& ANode, const QString& AName)
{
    const QString text = ANode->GetAttr(AName).trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const long long v = text.toLongLong(&ok);
    return ok && v != 0;
}

// FFlightPlan is left null here, which FlightPlanExists and FlightPlanAddTo allow for; the tour,
// by contrast, starts as an empty element.
TData::TData()
{
    FComputerOffsetToZulu = ComputerOffsetToZulu(QDateTime::currentDateTime(), QDateTime::currentDateTimeUtc());
    FTour = NewElement(QStringLiteral("FlightTour"));
    FOnGround = true;
    ILSShown = NewElement(QStringLiteral("ILSList"));
    ProceduresShown = NewElement(QStringLiteral("ILSList"));
    DeparturesShown = NewElement(QStringLiteral("ILSList"));
    ArrivalsShown = NewElement(QStringLiteral("ILSList"));
    InitFlightTrack();
}

TData::~TData()
{
    FinalizeFlightTrack();
}

int TData::ComputerOffsetToZulu(const QDateTime& ALocal, const QDateTime& AUtc)
{
    // The wall-clock difference, whole minutes, negative when UTC is later.
    const qint64 seconds = QDateTime(ALocal.date(), ALocal.time(), Qt::UTC).secsTo(
        QDateTime(AUtc.date(), AUtc.time(), Qt::UTC));
    const double minutes = double(-seconds / 60);
    // Rounding to quarter hours absorbs the moment between the two clock readings. If local time
    // is two hours ahead but UTC was read a second later, the gap is 7199 seconds, which truncates
    // to 119 minutes; 119 / 15 rounds to 8, giving 120.
    return int(std::lround(minutes / 15)) * 15;
}

// Replaces only the element: the plan's file name and the waypoint index keep their values.
void TData::NewFlightPlan()
{
    FFlightPlan = NewElement(QStringLiteral("FlightPlan"));
}

// Appends at the end of the plan, so the order of the calls is the order of the route. The
// coordinates are stored as given, without being parsed.
void TData::FlightPlanAddTo(const QString& PointType, const QString& Symbol, const QString& Name, const QString& Lat,
                            const QString& Lon)
{
    if (!FFlightPlan)
        NewFlightPlan();
    const INodePtr point = FFlightPlan->GetNodeList()->AddNew(QStringLiteral("Waypoint"), ntElement);
    point->SetAttr(u"ID", Symbol.trimmed());
    point->SetAttr(u"Lat", Lat.trimmed());
    point->SetAttr(u"Lon", Lon.trimmed());
    point->SetAttr(u"Descr", Name.trimmed());
    point->SetAttr(u"Type", PointType.trimmed());
}

bool TData::FlightPlanExists() const
{
    return FFlightPlan && FFlightPlan->GetNodeList()->GetCount() > 0;
}

bool TData::TourExists() const
{
    return FTour && FTour->GetNodeList()->GetCount() > 0;
}

// Needs an existing plan and a valid index; callers check FlightPlanExists first, as
// FlightPlanFromTo does. The same holds for the two methods below.
TLatLon TData::FlightPlanLatLon(int AIndex) const
{
    return ReadNodeLatLon(FFlightPlan->GetNodeList()->GetItem(AIndex));
}

TLatLon TData::FlightPlanFromLatLon() const
{
    return FlightPlanLatLon(0);
}

TLatLon TData::FlightPlanToLatLon() const
{
    return FlightPlanLatLon(FFlightPlan->GetNodeList()->GetCount() - 1);
}

// Joins the first and last identifiers, so a plan with the single waypoint ABC gives "ABC-ABC".
QString TData::FlightPlanFromTo() const
{
    if (!FlightPlanExists())
        return QString();
    const INodeCollectionPtr points = FFlightPlan->GetNodeList();
    return points->GetItem(0)->GetAttr(u"ID") + u'-' + points->GetItem(points->GetCount() - 1)->GetAttr(u"ID");
}

// GPS.Cycles falls back to 0 with the rest, but FOnGround and the recorded flight track are not
// touched.
void TData::ClearSimRecords()
{
    CurrPos = TFlightData();
    GPS = TGPSData();
    Aircraft = TAircraftData();
    for (QString& row : Progress)
        row.clear();
    SimData = TSimData();
}

// The callback runs after the flag is set but before the records are cleared, so it sees the new
// state with the old data. On disconnection only the simulator time is invalidated, and the last
// position stays readable.
void TData::SetIsFSXConnected(bool AValue)
{
    FSXConnected = AValue;
    if (NotifyIsFSXConnectedChange)
        NotifyIsFSXConnectedChange(*this);
    if (AValue)
        ClearSimRecords();
    else
        GPS.TimeKnown = false;
    UpdateProgressSubscribers(1);
}

bool TData::SimUTC(TDateTime& AValue) const
{
    if (!FSXConnected || !GPS.TimeKnown)
        return false;
    TDateTime date = 0;
    // A simulator date that is out of range, or that does not exist, such as 31 February, is
    // replaced by today's UTC date; the time of day still comes from the simulator.
    if (GPS.ZuluYear < 1 || GPS.ZuluYear > 9999 || GPS.ZuluMonth < 1 || GPS.ZuluMonth > 12 || GPS.ZuluDay < 1 ||
        GPS.ZuluDay > 31 || !TryEncodeDate(GPS.ZuluYear, GPS.ZuluMonth, GPS.ZuluDay, date))
        date = std::floor(UtcNow());
    // A TDateTime counts days, so 43200 seconds add 0.5, which is noon.
    AValue = date + GPS.ZuluTime / 86400;
    return true;
}

void TData::OnTheGroundChange(bool AOnGround)
{
    // Repeated reports of the same state are dropped, so a takeoff followed by a landing adds
    // exactly 2 to the cycles.
    if (AOnGround == FOnGround)
        return;
    FOnGround = AOnGround;
    ++GPS.Cycles;
}

// An existing track is emptied in place, so pointers to the object stay valid until
// FinalizeFlightTrack destroys it. ComputeTrackStatistics must not be called after that without a
// new InitFlightTrack.
void TData::InitFlightTrack()
{
    if (!FlightTrack)
        FlightTrack = std::make_unique<TFlightTrack>();
    else
        FlightTrack->Reset();
}

void TData::FinalizeFlightTrack()
{
    FlightTrack.reset();
}

void TData::ComputeTrackStatistics()
{
    FlightTrack->ComputeStatistics();
}

void TData::SubscribeFligthProgress(QObject* AWindow)
{
    FProgressSubs.append(AWindow);
}

// The message is posted, not sent: windows handle it later and then read whatever values the data
// module holds at that time.
void TData::UpdateProgressSubscribers(int AFlag)
{
    for (const QPointer<QObject>& window : FProgressSubs)
        if (window)
            PostMessage(window, UM_UPDATECURRENTPOSITION, 0, AFlag);
}

void TData::SubscribeMETAR(QObject* AWindow)
{
    if (!FMetarSubs.contains(AWindow))
        FMetarSubs.append(AWindow);
}

void TData::UnsubscribeMETAR(QObject* AWindow)
{
    FMetarSubs.removeAll(AWindow);
}

void TData::UpdateMETARSubscribers(const QString& AMetar)
{
    // A copy of the list: a subscriber may unsubscribe while it handles the text.
    const QVector<QPointer<QObject>> subscribers = FMetarSubs;
    for (const QPointer<QObject>& window : subscribers)
        if (window)
        {
            const QString text = AMetar;
            SendMessage(window, UM_ASYNCGETAIRPORTWEATHER, 0, LPARAM(&text));
        }
}

QString TData::TranslateFSXMetar(const QString& AMetar) const
{
    return TranslateMetar(AMetar);
}

void TData::ToggleILSShown(const INodePtr& ARunwayEnd)
{
    Toggle(ARunwayEnd, QStringLiteral("ILSVisible"), ILSShown);
}

void TData::ToggleProceduresShown(const INodePtr& ARunwayEnd)
{
    Toggle(ARunwayEnd, QStringLiteral("ProcVisible"), ProceduresShown);
}

void TData::ToggleDeparturesShown(const INodePtr& ARunwayEnd)
{
    Toggle(ARunwayEnd, QStringLiteral("DepVisible"), DeparturesShown);
}

void TData::ToggleArrivalsShown(const INodePtr& ARunwayEnd)
{
    Toggle(ARunwayEnd, QStringLiteral("ArrVisible"), ArrivalsShown);
}

// ---- unit routines ----

bool TryPlanNumber(const QString& AText, double& AValue)
{
    const QString text = AText.trimmed();
    // A decimal point first (files and the program's own writers), then the
    // user's format, with group separators refused, so that "100,500" under
    // a decimal comma reads as 100.5 and not as 100500.
    double v = 0;
    if (TryStrToFloatInv(text, v))
    {
        AValue = v;
        return true;
    }
    QLocale regional;
    // A text such as "1,234" under a decimal point format is thus refused as a whole instead of
    // being read as 1234.
    regional.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    v = regional.toDouble(text, &ok);
    if (ok)
        AValue = v;
    return ok;
}

// A result of 0 may be a real zero or an unreadable text; callers that must tell them apart use
// TryPlanNumber.
double PlanNumber(const QString& AText)
{
    double v = 0;
    return TryPlanNumber(AText, v) ? v : 0;
}

TLatLon ReadNodeLatLon(const INodePtr& AElement)
{
    return MakeLatLon(PlanNumber(AElement->GetAttr(u"Lat")), PlanNumber(AElement->GetAttr(u"Lon")));
}

QString NodeLatLonText(const INodePtr& AElement, int AFormat)
{
    const TLatLon p = ReadNodeLatLon(AElement);
    return LatitudeToDMS(p.Latitude, AFormat) + u' ' + LongitudeToDMS(p.Longitude, AFormat);
}

QString EngineTypeName(TSimConnectEngineType AType)
{
    // Indexed by the enumerator's value, so the names must keep the order of
    // TSimConnectEngineType, and a new enumerator needs both a name and a higher limit below.
    // Values outside the table give an empty text.
    static const char16_t* const names[] = {u"Piston", u"Jet", u"None", u"Turbine", u"Unsupported", u"Turboprop"};
    const int i = int(AType);
    return i >= 0 && i < 6 ? QString::fromUtf16(names[i]) : QString();
}

// Rounds the sum and wraps it into 0 to 86399. With A = 1800 and B = -3600 the remainder is -1800,
// and adding a day gives 84600, or 23:30. 86399.6 rounds to 86400 and wraps to 0.
qint64 SecondsOfDay(double A, double B)
{
    qint64 s = qint64(std::llround(A + B)) % 86400;
    if (s < 0)
        s += 86400;
    return s;
}

// Both clocks move by the same offset but wrap separately, since midnight falls at different
// moments in UTC and local time.
QString UtcLocalText(double AUtcSeconds, double ALocalSeconds, double AOffsetSeconds)
{
    return Format(u"%s UTC (%s local)", {ClockText(SecondsOfDay(AUtcSeconds, AOffsetSeconds)),
                                         ClockText(SecondsOfDay(ALocalSeconds, AOffsetSeconds))});
}

QString FlightProgressCaption(TFlightProgressItem AItem)
{
    static const char16_t* const captions[] = {
        u"Real Local Time", u"Real UTC Time", u"Takeoffs and Landings", u"Max G-force Attained", u"Latitude",
        u"Longitude", u"-", u"Sim Time", u"Sim Time OUT", u"Sim Time IN", u"Flight Time", u"Distance Flown", u"-",
        u"Altitude MSL", u"Altitude AGL", u"Ground Elev.", u"Ground Speed", u"Vertical Speed",
        u"V/S Required to Land", u"Airspeed IND", u"Heading", u"Pitch Angle", u"Bank Angle", u"Flaps", u"-",
        u"Total Fuel Remaining", u"Fuel Flow", u"Fuel Time Remaining", u"Est. Range", u"Distance to Destination",
        u"ETE to Destination", u"Sim ETA at Destination", u"Real ETA at Destination", u"-", u"Previous Waypoint",
        u"Next Waypoint", u"Distance to Next Waypoint", u"ETE to Next Waypoint", u"Sim ETA at Next Waypoint",
        u"Real ETA at Next Waypoint"};
    // Catches a missing or surplus caption, but not two in the wrong order; the array has to
    // follow TFlightProgressItem, with "-" at each divider.
    static_assert(std::size(captions) == prMustBeLAST);
    return AItem >= 0 && AItem < prMustBeLAST ? QString::fromUtf16(captions[AItem]) : QString();
}

// Only the separators follow the locale; the order stays year, month, day. With "." and ":" as
// separators, 9 March 2001 at 07:05:02 gives "2001.03.09 07:05:02".
QString RegionalDateTimeText(TDateTime AValue, bool ASeconds)
{
    const QLocale locale;
    // The first character of the short formats that is not a field letter.
    auto separator = [](const QString& AFormat, QChar AFallback) {
        for (const QChar c : AFormat)
            if (!c.isLetter() && c != u' ')
                return c;
        return AFallback;
    };
    const QChar date = separator(locale.dateFormat(QLocale::ShortFormat), u'/');
    const QChar time = separator(locale.timeFormat(QLocale::ShortFormat), u':');
    // Reading the value as UTC keeps its fields as stored, with no shift for time zone or daylight
    // saving.
    const QDateTime t = QDateTimeFromDateTime(AValue, Qt::UTC);
    QString text = QStringLiteral("%1%2%3%2%4 %5%6%7")
                       .arg(t.date().year(), 4, 10, QChar(u'0'))
                       .arg(date)
                       .arg(t.date().month(), 2, 10, QChar(u'0'))
                       .arg(t.date().day(), 2, 10, QChar(u'0'))
                       .arg(t.time().hour(), 2, 10, QChar(u'0'))
                       .arg(time)
                       .arg(t.time().minute(), 2, 10, QChar(u'0'));
    if (ASeconds)
        text += time + QStringLiteral("%1").arg(t.time().second(), 2, 10, QChar(u'0'));
    return text;
}
