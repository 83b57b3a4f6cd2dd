#pragma once
// The terminal procedures of the navigation database (departures, arrivals
// and approaches) as one flat list of ARINC 424 legs with an index by
// airport, and their line form in the database member "procedures.dat".
#include <QChar>
#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

enum TProcedureKind : std::uint8_t
{
    pkApproach,
    pkDeparture,
    pkArrival
};

// The letter of each kind in "procedures.dat", indexed by TProcedureKind.
extern const char ProcedureKindLetters[3];

// One leg of a procedure. A real number that is not given holds NaN, a text
// that is not given is empty, a one-character field that is not given holds
// a blank.
struct TProcedureLeg
{
    static constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

    QString Airport; // as the importer gives it (not trimmed, case kept)
    TProcedureKind Kind = pkApproach;
    QString Ident;          // procedure identifier as published
    QChar RouteType = u' '; // ARINC 424 route type; "A" = approach transition
    QString Transition;     // empty for the common route; "RW09L", "RW27B"...
    int Seq = 0;            // sequence number within the route
    QString PathTerm;       // path terminator: "IF", "TF", "RF"...
    QString Fix;            // fix identifier; runway fixes begin with "RW"
    bool HasFix = false;    // Lat and Lon hold the fix position
    double Lat = NoValue;
    double Lon = NoValue;
    QString Desc;               // four-character waypoint description, blanks included
    QChar Turn = u' ';          // "L", "R", else none or either
    double CourseMag = NoValue; // published course (magnetic, or true when published so)
    double Course = NoValue;    // true course, 0 up to 360
    double Distance = NoValue;  // NM
    double Minutes = NoValue;   // leg time
    QChar AltDesc = u' ';       // "+", "-", "B" or as published
    QString Alt1;               // altitude text: feet digits or "FL" and a level
    QString Alt2;
    int Speed = 0;              // knots; 0 = none
    double VertAngle = NoValue; // degrees, negative for a descent
    bool HasCenter = false;     // CenterLat and CenterLon hold an arc centre
    double CenterLat = NoValue;
    double CenterLon = NoValue;
    double ArcRadius = NoValue; // NM
    QString Navaid;             // recommended navaid
    double Theta = NoValue;     // magnetic bearing from the navaid
    double Rho = NoValue;       // distance from the navaid, NM

    // The third character of Desc is "M": the first leg of the missed approach.
    bool MissedApproachStart() const;
    // The fourth character of Desc is "M": the missed-approach point.
    bool IsMAP() const;
    // The fourth character of Desc is "F": the final approach fix.
    bool IsFAF() const;
    // The leg has a fix position and a path terminator that ends at its fix.
    bool EndsAtFix() const;

    // The leg as one line of "procedures.dat" (27 fields separated by ":").
    QString ToLine() const;
    // Parses one line into ALeg (reset first); False when the line is not a
    // leg: fewer than 27 fields, an empty airport or identifier, or a kind
    // field that is not exactly one of the kind letters.
    static bool FromLine(const QString& ALine, TProcedureLeg& ALeg);
};

// Number fields of "procedures.dat": fixed-point text with ADecimals digits
// after the point (at most 15 significant digits), empty for NaN.
QString FormatLegNumber(double AValue, int ADecimals);
// Blanks trimmed, then an invariant decimal number; NaN for anything else.
double ParseLegNumber(QStringView AText);
// A one-character field: the character, or empty for a blank.
QString LegCharText(QChar AChar);
// The first character of a field, or a blank for an empty one.
QChar LegTextChar(QStringView AText);

class TProcedureList
{
public:
    TProcedureList() = default;
    virtual ~TProcedureList() = default;
    TProcedureList(const TProcedureList&) = delete;
    TProcedureList& operator=(const TProcedureList&) = delete;

    // The number of legs.
    int Count() const { return static_cast<int>(FLegs.size()); }

    // Empties the legs, the airport index and the interned texts.
    void Clear();
    // Appends a copy of the leg; its texts are interned, and it joins the
    // current run of its airport when it follows a leg of the same airport
    // (compared upper-cased), else it starts a new run that replaces the
    // airport's index entry.
    void Add(const TProcedureLeg& ALeg);
    // Clears this list and moves the content of AOther into it without
    // copying; AOther is empty afterwards.
    void TakeFrom(TProcedureList& AOther);
    // Copies of the legs of the airport's indexed run, in list order; the
    // argument is trimmed and upper-cased first. Empty for an unknown airport.
    std::vector<TProcedureLeg> LegsOf(const QString& AAirport) const;
    // The number of airports in the index.
    int AirportCount() const { return static_cast<int>(FAirports.size()); }
    // Every indexed airport once, in list order, spelled as in its first leg.
    QStringList Airports() const;
    // Runs of adjacent legs with the same airport, kind and identifier.
    int ProcedureCount() const;
    // Replaces the content by the legs of a "procedures.dat" text read from
    // the start of AStream (Windows-1252, lines ended by CR, LF or CR LF);
    // lines that are not legs are skipped. A stream that cannot be read
    // raises EInOutError.
    void LoadFromStream(QIODevice* AStream);
    // Clears AData and adds the line of every leg in list order.
    void SaveToStrings(QStringList& AData) const;

    // A copy of the leg at AIndex; EArgumentOutOfRangeException outside
    // 0..Count-1.
    TProcedureLeg GetLeg(int AIndex) const;

    // The stored instance of a text equal to AText (stored now when new).
    QString InternText(const QString& AText);

private:
    struct TAirportRun
    {
        int First = 0;
        int Number = 0;
    };

    std::vector<TProcedureLeg> FLegs;
    QHash<QString, TAirportRun> FAirports;
    QString FLastAirport;
    QSet<QString> FTexts;
};
