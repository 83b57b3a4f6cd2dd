#pragma once
// Geographic value types of the whole system: positions, rectangles, their
// text forms and readers, durations and offsets as text, the geodesic entry
// points (distance, azimuth, destination) and the small tree of map elements.
//
// Texts for people (degrees, minutes and seconds, durations) use the user's
// regional settings (QLocale()). The value form of a position in the
// configuration (LatLonToStr) is always written with a decimal point, and its
// reader takes a point first and the user's decimal separator second.
#include "UColor.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <memory>
#include <vector>

class QBuffer;
class QObject;

// A geographic position in degrees, north and east positive. (0, 0) means
// that no position is set. As a stored node it is 16 bytes, latitude first.
struct TLatLon
{
    double Latitude = 0;
    double Longitude = 0;
};
static_assert(sizeof(TLatLon) == 16, "TLatLon is stored as two packed doubles");
using PLatLon = TLatLon*;
using TLatLonArr = TLatLon[];
using PLatLonArr = TLatLon*;

// A rectangle in degrees: south latitude, west longitude, north latitude,
// east longitude.
struct TMapRect
{
    double Bottom = 0;
    double Left = 0;
    double Top = 0;
    double Right = 0;
};

inline TLatLon MakeLatLon(double Latitude, double Longitude)
{
    return TLatLon{Latitude, Longitude};
}

// True for the unset position (0, 0); -0 counts as 0.
inline bool IsZeroLatLon(const TLatLon& P)
{
    return qAbs(P.Latitude) + qAbs(P.Longitude) == 0;
}

// One position as an object, for places that keep positions in object lists.
class TCoordinates
{
public:
    TCoordinates(double ALatitude, double ALongitude) : Latitude(ALatitude), Longitude(ALongitude) {}
    explicit TCoordinates(const TLatLon& APosition)
        : Latitude(APosition.Latitude), Longitude(APosition.Longitude)
    {
    }
    TLatLon ToLatLon() const { return MakeLatLon(Latitude, Longitude); }

    double Latitude = 0;
    double Longitude = 0;
};

// ---------------------------------------------------------------------------
// Value routines

// Each text read as a number (a decimal point, or the user's separator); a text
// that is no number gives -1 for the latitude and 181 for the longitude, both
// outside the valid ranges.
TLatLon LatLonFromStrings(QStringView LatText, QStringView LonText);
// The point on the other side of the earth: latitude negated, longitude + 180
// brought back into -180..180.
TLatLon Antipode(const TLatLon& P);
// Snaps each coordinate to a multiple of its step (ties to even). A zero step
// leaves that coordinate as it is.
void RoundLatLon(TLatLon& P, const TLatLon& Step);
// The integer's decimal text with "0" put in front up to Width characters.
QString ZeroPad(qint64 Value, int Width);

// ---------------------------------------------------------------------------
// Text forms of degrees. Decimals < 0 means as many as the value needs.

// The whole part of |X| ("5" for -5.7).
QString WholeDegreesText(double X);
// |X| as 50°30'15.5" (degrees always, minutes and seconds when not zero).
QString DegreesToDMS(double X, int Decimals);
QString LatitudeToDMS(double X, int Decimals);  // "N"/"S" + DegreesToDMS
QString LongitudeToDMS(double X, int Decimals); // "E"/"W" + DegreesToDMS
// "S33°30' E151°15'": the list form of fixes and search results.
QString LatLonToDMS(const TLatLon& P, int Decimals);
// The flight-plan export form 47° 25' 53.47": the degree mark is U+00B0 (in
// the UTF-8 of the simulator's files the bytes C2 B0), and the seconds always
// have a decimal point (the form is a file format, not a text for people).
QString DegreesToPlanDMS(double X, int Decimals);
QString LatitudeToPlanDMS(double X);  // "N"/"S" + DegreesToPlanDMS, 2 decimals
QString LongitudeToPlanDMS(double X); // "E"/"W" + DegreesToPlanDMS, 2 decimals
// Compact degrees and minutes digits: Width degree digits, then two minute
// digits (a resolution of 0.6 minutes) when ForceMinutes or the value has
// hundredths of a degree.
QString DegreesToDM(double X, int Width, bool ForceMinutes);
QString LatitudeToDM(double X, bool ForceMinutes);  // "0530N"
QString LongitudeToDM(double X, bool ForceMinutes); // "00230W"
// "5015N00230W": the name of a user waypoint made at a position.
QString LatLonToDM(const TLatLon& P, bool ForceMinutes);
// The value form of a position in the configuration: "50.500,-1.250"
// (Decimals < 0 gives 3 decimals). Always with a decimal point.
QString LatLonToStr(const TLatLon& P, int Decimals = -1);

// ---------------------------------------------------------------------------
// Text readers. Numbers are read with a decimal point first and with the
// user's decimal separator second.

// Latitude and longitude separated by "," (or, without a comma, by blanks or
// tabs), each read by ParseLatitude/ParseLongitude. One piece gives (0, 0).
// An empty or blank text raises the silent EAbort.
TLatLon StrToLatLon(QStringView Text);
// StrToLatLon, or Default when it raises anything.
TLatLon StrToLatLonDef(QStringView Text, const TLatLon& Default);
// A number not above 90 (180), or a hemisphere letter followed by degrees,
// minutes and seconds ("S50 30 15.5", "S 50 30"); south (west) negative.
// Blanks at both ends are ignored; empty gives 0.
double ParseLatitude(QStringView Text);
double ParseLongitude(QStringView Text);
// The numbers of a degrees-minutes-seconds text: "50 30 15.5", "50°30'15.5\""
// and "50-30-15.5" all give 50, 30, 15.5; "50.5 30" gives 50.5, 0, 0. The
// user's decimal separator counts as a decimal point too (under a decimal
// comma "50,5" gives 50.5, elsewhere 50, 5, 0).
void SplitDMSText(QStringView Text, double& Degrees, double& Minutes, double& Seconds);
// The number when the text is one within -90..90 (-180..180), else ParseLatitude
// (ParseLongitude).
double TextToLatitude(QStringView Text);
double TextToLongitude(QStringView Text);
// True for a number within -90..90 (-180..180), or, for a text that is no
// number, when it begins with "N" or "S" ("E" or "W"), either case, followed
// by degrees that ParseLatitude (ParseLongitude) reads as a value other than
// 0 within that range. A number outside the range is never valid, nor "E20"
// as a latitude. Blanks at both ends are ignored.
bool IsValidLatitudeText(QStringView Text);
bool IsValidLongitudeText(QStringView Text);
// Degrees of digits and points, "N" or "S", degrees, "E" or "W" (upper
// case): "50N8E" gives (50, 8), "47.5N8.5E" (47.5, 8.5). A part of exactly
// four (latitude) or five (longitude) digits is degrees and minutes, the
// form LatLonToDM writes: "4230N09000W" gives (42.5, -90). False when a part
// is missing or out of range; P may then hold a partly filled position.
bool ParseCompactLatLon(QStringView Text, TLatLon& P);

// ---------------------------------------------------------------------------
// Durations and offsets

// "1h 0m 5s", "2m 30s", "0s"; negative durations give "0s".
QString DurationText(qint64 Seconds);
// "hh:nn" of whole hours (may exceed 23) and minutes: 90000 gives "25:00".
QString ClockText(qint64 Seconds);
// "2h 5m", or "5m" under an hour.
QString MinutesText(double Minutes);
// A time zone's offset from UTC: "+5:30", "-5", "0".
QString UtcOffsetText(double Minutes);

// ---------------------------------------------------------------------------
// Geodesy. A radius within 1e-6 of EarthRadiusNM selects the WGS-84 ellipsoid
// in nautical miles; any other radius a sphere of that radius (results in the
// radius's unit).

inline constexpr double EarthRadiusNM = 3440.07;
inline constexpr double EarthRadiusFeet = 20902262.6136843;

double LatLonDistance(const TLatLon& From, const TLatLon& To, double Radius);
// Haversine distance on a sphere of the radius.
double SphereDistance(const TLatLon& From, const TLatLon& To, double Radius);
// Haversine central angle in degrees.
double CentralAngle(const TLatLon& From, const TLatLon& To);
// Initial azimuth on the ellipsoid, 0 <= azimuth < 360.
double LatLonAzimuth(const TLatLon& From, const TLatLon& To);
// The position reached from Start along Bearing (degrees) after Distance.
TLatLon LatLonDestination(const TLatLon& Start, double Bearing, double Distance, double Radius);

// ---------------------------------------------------------------------------
// Map element tree

// A captioned element with drawing attributes.
class TMapElement
{
public:
    TMapElement(TMapElement* AParent, const QString& ACaption);
    virtual ~TMapElement() = default;
    TMapElement(const TMapElement&) = delete;
    TMapElement& operator=(const TMapElement&) = delete;

    virtual QString GetCaption() const;
    virtual void SetCaption(const QString& AValue);

    // An object that the user interface attaches to the element (not owned).
    QObject* GUIElement() const { return FGuiElement; }
    void SetGUIElement(QObject* AValue) { FGuiElement = AValue; }
    // The element above (not owned).
    TMapElement* Parent() const { return FParent; }

    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue) { FVisible = AValue; }
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor AValue) { FLineColor = AValue; }
    int LineWidth() const { return FLineWidth; }
    void SetLineWidth(int AValue) { FLineWidth = AValue; }
    int MinZoom() const { return FMinZoom; }
    void SetMinZoom(int AValue) { FMinZoom = AValue; }
    int MaxZoom() const { return FMaxZoom; }
    void SetMaxZoom(int AValue) { FMaxZoom = AValue; }

protected:
    TMapElement* FParent = nullptr;
    QString FCaption;

private:
    QObject* FGuiElement = nullptr;
    int FMinZoom = 0;
    int FMaxZoom = 30;
    TColor FLineColor = clNone;
    int FLineWidth = 1;
    bool FVisible = true;
};

class TMapLayer;

// The class reference of TMapLayer and its descendants: the type name and a
// constructor. MapLayerClass<T>() gives the one reference of class T.
struct TMapLayerClassInfo
{
    QString (*TypeName)();
    std::unique_ptr<TMapLayer> (*Create)(TMapLayer* AParent, const QString& ACaption);
};
using TMapLayerClass = const TMapLayerClassInfo*;

template <class T>
TMapLayerClass MapLayerClass()
{
    static const TMapLayerClassInfo Info{
        &T::TypeName,
        [](TMapLayer* AParent, const QString& ACaption) -> std::unique_ptr<TMapLayer> {
            return std::make_unique<T>(AParent, ACaption);
        }};
    return &Info;
}

// A layer: owns its child layers and an in-memory data stream.
class TMapLayer : public TMapElement
{
public:
    // An empty caption becomes the type name and a running number ("Vector1"),
    // one counter for all layer classes.
    TMapLayer(TMapLayer* AParent, const QString& ACaption);
    ~TMapLayer() override;

    static QString TypeName() { return QStringLiteral("Container"); }
    virtual TMapLayerClass ClassType() const { return MapLayerClass<TMapLayer>(); }

    // Children, index from 0. An index outside 0..count-1 raises
    // EArgumentOutOfRangeException.
    virtual TMapLayer* GetLayer(int Index) const;
    virtual int GetLayerCount() const;
    virtual QList<TMapLayer*> GetLayers() const;
    // The node array and its length; null and 0 for layers without nodes.
    virtual PLatLonArr GetNodes();
    virtual int GetNodeCount() const;
    // The data stream, created (empty, open for reading and writing) on first use.
    virtual QBuffer* GetDataStream();
    virtual TMapLayer* GetParent() const;
    // Frees all child layers.
    virtual void Clear();
    // Creates a child of the class, one level below this layer, and appends it.
    virtual TMapLayer* NewChild(TMapLayerClass AType, const QString& ACaption);
    // As above, the class found by its registered name. Raises Exception
    // "Layer "<caption>" (<type>) has no type spec" for an empty name and
    // "Unknown feature type: <name>" for an unknown one.
    virtual TMapLayer* NewChild(const QString& AType, const QString& ACaption);

    // Appends a layer and makes this layer its parent and owner; returns its
    // index. Its level is not changed.
    int AddChild(std::unique_ptr<TMapLayer> AChild);
    // Takes the layer out of its parent's list and clears the parent. The
    // result owns the layer when the parent did (null when the layer was not
    // in its parent's list: then the caller owns it already).
    [[nodiscard]] std::unique_ptr<TMapLayer> DetachFromParent();

    // Writes the whole data stream to the file (through a temporary file that
    // replaces it when complete); raises EInOutError on failure.
    void SaveDataToFile(const QString& AFileName);
    // Replaces the data stream's content by the file's bytes and rewinds it;
    // raises EFileNotFoundException / EInOutError on failure.
    void LoadDataFromFile(const QString& AFileName);

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool AValue) { FExpanded = AValue; }
    int Level() const { return FLevel; }
    void SetLevel(int AValue) { FLevel = AValue; }
    const QString& DataName() const { return FDataName; }
    void SetDataName(const QString& AValue) { FDataName = AValue; }

protected:
    // For descendants: an empty caption is numbered after ATypeName.
    TMapLayer(TMapLayer* AParent, const QString& ACaption, const QString& ATypeName);
    // The stream's bytes as a node array (16 bytes a node, trailing bytes
    // ignored); null when there are no whole nodes.
    PLatLonArr StreamNodes();
    int StreamNodeCount() const;

private:
    std::vector<std::unique_ptr<TMapLayer>> FLayers;
    std::unique_ptr<QBuffer> FDataStream;
    QString FDataName;
    int FLevel = 0;
    bool FExpanded = false;
};

// A line layer: the data stream is a packed array of TLatLon nodes; a (0, 0)
// node ends one line and begins the next.
class TMapFeatureVector : public TMapLayer
{
public:
    TMapFeatureVector(TMapLayer* AParent, const QString& ACaption)
        : TMapLayer(AParent, ACaption, TypeName())
    {
    }
    static QString TypeName() { return QStringLiteral("Vector"); }
    TMapLayerClass ClassType() const override { return MapLayerClass<TMapFeatureVector>(); }
    PLatLonArr GetNodes() override { return StreamNodes(); }
    int GetNodeCount() const override { return StreamNodeCount(); }
};

// A place layer without nodes.
class TMapFeatureCity : public TMapLayer
{
public:
    TMapFeatureCity(TMapLayer* AParent, const QString& ACaption)
        : TMapLayer(AParent, ACaption, TypeName())
    {
    }
    static QString TypeName() { return QStringLiteral("City"); }
    TMapLayerClass ClassType() const override { return MapLayerClass<TMapFeatureCity>(); }
    PLatLonArr GetNodes() override { return nullptr; }
    int GetNodeCount() const override { return 0; }
};

// The registry of layer classes by type name (compared without regard to
// case). It holds "Container", "Vector" and "City" from the start.
// Registering a name twice raises EArgumentException.
void RegisterLayerClass(TMapLayerClass AClass, const QString& AName = QString());
// The class registered under the name, or null.
TMapLayerClass FindLayerClass(const QString& AName);

// Calls Fn(a, b) for every drawn segment of a node array: between two
// consecutive nodes when neither is the (0, 0) line separator.
template <class F>
void ForEachLineSegment(const TLatLon* Nodes, qsizetype Count, F&& Fn)
{
    for (qsizetype i = 1; i < Count; ++i)
        if (!IsZeroLatLon(Nodes[i - 1]) && !IsZeroLatLon(Nodes[i]))
            Fn(Nodes[i - 1], Nodes[i]);
}
