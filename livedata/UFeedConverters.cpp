/*
 * Turns the JSON feeds of VATSIM, IVAO, ADS-B services and OpenSky into one Whazzup text: a
 * general section, then a clients section with one colon-separated line per pilot, controller or
 * aircraft. JsonFeedToWhazzup parses the text, recognises the feed by its top-level members and
 * hands the root to one converter. Each converter fills a fresh TFields per client by fixed index,
 * flattens it with WhazzupJoin and ends up with the text of a TWhazzupText. The two network feeds
 * throw EConvertError when a client list holds something other than an object, while the aircraft
 * feeds skip such entries and leave out stale positions.
 */
#include "livedata/UFeedConverters.h"

#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"

#include <QDateTime>
#include <cmath>

namespace {

// The converters write fields by fixed index up to 40, so a smaller count would put f[40] outside
// the list.
constexpr int kFieldCount = 41;
const QString kCrLf = QStringLiteral("\r\n");

// The text of one feed, grown in one buffer.
class TWhazzupText
{
public:
    // AReserve is an estimate in characters that saves reallocations; a longer text still grows
    // past it.
    explicit TWhazzupText(qsizetype AReserve) { FText.reserve(AReserve); }
    void Line(const QString& ALine)
    {
        FText += ALine;
        FText += kCrLf;
    }
    // AVersion differs by source: 8 for VATSIM, 4 for IVAO and 9 for the aircraft feeds. The
    // section goes first, and the caller adds its own CONNECTED CLIENTS line, if it has one,
    // before opening the clients section.
    void General(int AVersion, const QString& AStamp)
    {
        Line(QStringLiteral("!GENERAL:"));
        Line(QStringLiteral("VERSION = %1").arg(AVersion));
        Line(QStringLiteral("RELOAD = 1"));
        Line(QStringLiteral("UPDATE = ") + AStamp);
    }
    // Moves the buffer out instead of copying it, so this is the last call on the object.
    QString Take() { return std::move(FText); }

private:
    QString FText;
};

// The 41 fields of one client line, empty until set.
struct TFields
{
    // The parentheses matter: they make a list of 41 empty strings, so every index can be assigned
    // at once and a field nobody sets still yields its colon in the line.
    QStringList Items = QStringList(kFieldCount);
    QString& operator[](int AIndex) { return Items[AIndex]; }
};

// The elements of an array member, every one checked to be an object (else
// EConvertError); none for a missing member or one that is no array. The
// check comes before anything is reserved for the elements: a document of a
// million numbers fails at once instead of reserving room for a million
// client lines first.
const TJson::array_t& ObjectList(const TJson& AParent, const char* AName)
{
    // Static because the function returns a reference, which must outlive the call. In the other
    // case the reference points into AParent, so the document has to stay alive while the list is
    // in use.
    static const TJson::array_t none;
    const TJson* list = JsonMember(AParent, AName);
    if (!list || !list->is_array())
        return none;
    const TJson::array_t& elements = list->get_ref<const TJson::array_t&>();
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (!elements[i].is_object())
            throw EConvertError(Format(u"Entry %d of \"%s\" in the feed is not an object", {qint64(i), AName}));
    return elements;
}

// Room for the client lines of checked lists.
qsizetype LinesReserve(std::initializer_list<const TJson::array_t*> ALists)
{
    qsizetype count = 0;
    for (const TJson::array_t* list : ALists)
        count += qsizetype(list->size());
    // Allows 200 characters a client. Three lists of 1000, 200 and 50 entries reserve 250000
    // characters.
    return count * 200;
}

// The two-character pieces of an "hhmm" text.
QString TextPiece(const QString& AText, int AFrom)
{
    // A text too short for the piece gives a shorter or empty one: "0130" splits into "01" and
    // "30", while an empty time leaves both fields empty.
    return AText.mid(AFrom, 2);
}

QString FixedNumber(double AValue)
{
    return FormatInv(u"%.0f", {AValue});
}

// "N0450" -> "450", "M078" -> "78"; other texts stay.
QString IvaoSpeedText(const QString& ASpeed)
{
    // The prefix test is case-sensitive. A text with one of these letters but no readable number
    // after it becomes "0", not the original text.
    if (ASpeed.isEmpty() || !QStringLiteral("KMN").contains(ASpeed[0]))
        return ASpeed;
    int value = 0;
    if (!TryStrToIntInv(ASpeed.mid(1), value))
        value = 0;
    return QString::number(value);
}

// The part that controllers and ATIS stations have in common. Fields 16, 18 and 19 are left to the
// caller, because controllers read them from the feed and ATIS entries have fixed zeros there.
void VatsimControllerFields(TFields& AFields, const TJson& AEntry)
{
    AFields[0] = JsonText(AEntry, "callsign");
    AFields[1] = JsonText(AEntry, "cid");
    AFields[2] = JsonText(AEntry, "name");
    AFields[3] = QStringLiteral("ATC");
    AFields[4] = JsonText(AEntry, "frequency");
    for (int i : {5, 6, 7, 8, 17})
        AFields[i] = QStringLiteral("0");
    AFields[14] = JsonText(AEntry, "server");
    AFields[15] = QStringLiteral("100");
    // Line breaks and colons left in this text become spaces in WhazzupJoin, so a long ATIS still
    // stays on one client line.
    AFields[35] = JsonLinesText(JsonMember(AEntry, "text_atis"));
    AFields[37] = WhazzupStamp(JsonText(AEntry, "logon_time"));
    AFields[38] = QStringLiteral("0");
    AFields[39] = QStringLiteral("29.92");
    AFields[40] = QStringLiteral("1013");
}

// The text of an ADS-B or OpenSky feed: its general section counts the
// aircraft lines.
QString AircraftFeedText(const QString& AStamp, const QStringList& ALines)
{
    // About 160 characters a line, plus 128 for the header lines.
    TWhazzupText text(ALines.size() * 160 + 128);
    text.General(9, AStamp);
    text.Line(QStringLiteral("CONNECTED CLIENTS = %1").arg(ALines.size()));
    text.Line(QStringLiteral("!CLIENTS:"));
    for (const QString& line : ALines)
        text.Line(line);
    return text.Take();
}

} // namespace

// Replaces the characters that would end a field or a line, one for one, so the length stays the
// same: "12:30" becomes "12 30". Without this a colon in a remark would shift every later field by
// one.
QString WhazzupField(const QString& AText)
{
    QString field = AText;
    for (QChar& c : field)
        if (c == u':' || c == u'\r' || c == u'\n')
            c = u' ';
    return field;
}

// The last field gets a colon too, so 41 fields give exactly 41 colons. An empty list gives an
// empty line.
QString WhazzupJoin(const QStringList& AFields)
{
    QString line;
    for (const QString& field : AFields) {
        line += WhazzupField(field);
        line += u':';
    }
    // A line that begins with "!" opens a section: a feed's callsign "!X"
    // would hide every client after it.
    if (line.startsWith(u'!'))
        line[0] = u' ';
    return line;
}

QString WhazzupStamp(const QString& AIsoText)
{
    // The seconds end at index 18, so at least 19 characters are needed; anything shorter, a
    // missing time included, gives an empty stamp.
    if (AIsoText.size() <= 18)
        return QString();
    // Picks digits by position and skips the separators unchecked: "2024-05-06T07:08:09.123Z"
    // becomes "20240506070809". Fractions and the zone suffix are dropped without conversion.
    return AIsoText.mid(0, 4) + AIsoText.mid(5, 2) + AIsoText.mid(8, 2) + AIsoText.mid(11, 2) + AIsoText.mid(14, 2) +
           AIsoText.mid(17, 2);
}

// Accepts seconds or milliseconds since 1970. 1700000000 and 1700000000000 both give
// "20231114221320". Zero, negative, non-finite or too large values give the current UTC time, so a
// feed without a time still gets a stamp.
QString UnixStamp(double AValue)
{
    // The last second of the year 9999: later values are no usable time.
    constexpr double kLastSecond = 253402300799.0;
    // Read as seconds, 1e11 lies beyond the year 5100, so larger values are taken for
    // milliseconds.
    double seconds = AValue > 1e11 ? AValue / 1000 : AValue;
    QDateTime time;
    // The range is checked before the cast, since converting a double that does not fit into
    // qint64 is undefined.
    if (std::isfinite(seconds) && seconds >= 1 && seconds <= kLastSecond)
        time = QDateTime::fromSecsSinceEpoch(qint64(std::floor(seconds)), Qt::UTC);
    else
        time = QDateTime::currentDateTimeUtc();
    return time.toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Serves both aircraft feeds. These have no flight plan or logon time, so those fields stay empty;
// the registration goes where the network feeds put the person's name.
QString AircraftWhazzupLine(const QString& ACallsign, const QString& AAddress, const QString& ARegistration,
                            const QString& ALatitude, const QString& ALongitude, const QString& AAltitude,
                            const QString& AGroundSpeed, const QString& AType, const QString& ANetworkName,
                            const QString& ASquawk, const QString& ARemarks, const QString& ATrack)
{
    TFields f;
    f[0] = ACallsign;
    f[1] = AAddress;
    f[2] = ARegistration;
    f[3] = QStringLiteral("PILOT");
    f[5] = ALatitude;
    f[6] = ALongitude;
    f[7] = AAltitude;
    f[8] = AGroundSpeed;
    f[9] = AType;
    f[14] = ANetworkName;
    f[15] = QStringLiteral("100");
    for (int i : {16, 18, 19, 20})
        f[i] = QStringLiteral("0");
    f[17] = ASquawk;
    f[29] = ARemarks;
    f[38] = ATrack;
    f[39] = QStringLiteral("29.92");
    f[40] = QStringLiteral("1013");
    return WhazzupJoin(f.Items);
}

QString VatsimJsonToWhazzup(const TJson& ARoot)
{
    const TJson& general = JsonObjectMember(ARoot, "general");
    // All three lists are checked before any text is built, so one bad entry fails the whole feed
    // rather than leaving a partial result.
    const TJson::array_t& pilots = ObjectList(ARoot, "pilots");
    const TJson::array_t& controllers = ObjectList(ARoot, "controllers");
    const TJson::array_t& atisList = ObjectList(ARoot, "atis");
    TWhazzupText text(LinesReserve({&pilots, &controllers, &atisList}));
    text.General(8, WhazzupStamp(JsonText(general, "update_timestamp")));
    text.Line(QStringLiteral("CONNECTED CLIENTS = ") + JsonTextDef(general, "connected_clients", QStringLiteral("0")));
    text.Line(QStringLiteral("!CLIENTS:"));
    const QString zero = QStringLiteral("0");
    for (const TJson& pilot : pilots) {
        const TJson& fp = JsonObjectMember(pilot, "flight_plan");
        TFields f;
        f[0] = JsonText(pilot, "callsign");
        f[1] = JsonText(pilot, "cid");
        f[2] = JsonText(pilot, "name");
        f[3] = QStringLiteral("PILOT");
        f[5] = JsonTextDef(pilot, "latitude", zero);
        f[6] = JsonTextDef(pilot, "longitude", zero);
        f[7] = JsonTextDef(pilot, "altitude", zero);
        f[8] = JsonTextDef(pilot, "groundspeed", zero);
        // The short type is the fallback for a plan without the FAA form.
        f[9] = JsonTextDef(fp, "aircraft_faa", JsonText(fp, "aircraft_short"));
        f[10] = JsonTextDef(fp, "cruise_tas", zero);
        f[11] = JsonText(fp, "departure");
        f[12] = JsonText(fp, "altitude");
        f[13] = JsonText(fp, "arrival");
        f[14] = JsonText(pilot, "server");
        f[15] = QStringLiteral("100");
        f[16] = JsonTextDef(pilot, "pilot_rating", zero);
        f[17] = JsonTextDef(pilot, "transponder", zero);
        f[18] = zero;
        f[19] = zero;
        f[20] = JsonTextDef(fp, "revision_id", zero);
        f[21] = JsonText(fp, "flight_rules");
        // The feed has a single departure time, which fills both fields.
        f[22] = f[23] = JsonText(fp, "deptime");
        const QString enroute = JsonText(fp, "enroute_time");
        f[24] = TextPiece(enroute, 0);
        f[25] = TextPiece(enroute, 2);
        const QString fuel = JsonText(fp, "fuel_time");
        f[26] = TextPiece(fuel, 0);
        f[27] = TextPiece(fuel, 2);
        f[28] = JsonText(fp, "alternate");
        f[29] = JsonText(fp, "remarks");
        f[30] = JsonText(fp, "route");
        f[37] = WhazzupStamp(JsonText(pilot, "logon_time"));
        f[38] = JsonTextDef(pilot, "heading", zero);
        f[39] = JsonTextDef(pilot, "qnh_i_hg", QStringLiteral("29.92"));
        f[40] = JsonTextDef(pilot, "qnh_mb", QStringLiteral("1013"));
        text.Line(WhazzupJoin(f.Items));
    }
    for (const TJson& controller : controllers) {
        TFields f;
        VatsimControllerFields(f, controller);
        f[16] = JsonTextDef(controller, "rating", zero);
        f[18] = JsonTextDef(controller, "facility", zero);
        f[19] = JsonTextDef(controller, "visual_range", zero);
        text.Line(WhazzupJoin(f.Items));
    }
    for (const TJson& atis : atisList) {
        TFields f;
        VatsimControllerFields(f, atis);
        f[16] = f[18] = f[19] = zero;
        text.Line(WhazzupJoin(f.Items));
    }
    return text.Take();
}

QString IvaoJsonToWhazzup(const TJson& ARoot)
{
    const TJson& clients = JsonObjectMember(ARoot, "clients");
    const TJson::array_t& pilots = ObjectList(clients, "pilots");
    const TJson::array_t& atcs = ObjectList(clients, "atcs");
    TWhazzupText text(LinesReserve({&pilots, &atcs}));
    text.General(4, WhazzupStamp(JsonText(ARoot, "updatedAt")));
    text.Line(QStringLiteral("!CLIENTS:"));
    const QString zero = QStringLiteral("0");
    auto common = [&](TFields& f, const TJson& client, const char* AType) {
        f[0] = JsonText(client, "callsign");
        f[1] = JsonText(client, "userId");
        // Built from the user id, so field 1 must be set before this line: user 123456 appears as
        // "IVAO 123456".
        f[2] = QStringLiteral("IVAO ") + f[1];
        f[3] = QString::fromLatin1(AType);
        f[14] = JsonText(client, "serverId");
        f[15] = QStringLiteral("100");
        f[16] = JsonTextDef(client, "rating", zero);
        f[18] = f[19] = zero;
        f[37] = WhazzupStamp(JsonText(client, "createdAt"));
        f[39] = QStringLiteral("29.92");
        f[40] = QStringLiteral("1013");
    };
    for (const TJson& pilot : pilots) {
        const TJson& tr = JsonObjectMember(pilot, "lastTrack");
        const TJson& fp = JsonObjectMember(pilot, "flightPlan");
        const TJson& ac = JsonObjectMember(fp, "aircraft");
        int eet = 0;
        // An unreadable duration counts as zero, which later gives "0" hours and "0" minutes.
        if (!TryStrToIntInv(JsonText(fp, "eet"), eet))
            eet = 0;
        TFields f;
        common(f, pilot, "PILOT");
        f[5] = JsonTextDef(tr, "latitude", zero);
        f[6] = JsonTextDef(tr, "longitude", zero);
        f[7] = JsonTextDef(tr, "altitude", zero);
        f[8] = JsonTextDef(tr, "groundSpeed", zero);
        f[9] = JsonText(ac, "icaoCode");
        f[10] = IvaoSpeedText(JsonText(fp, "speed"));
        f[11] = JsonText(fp, "departureId");
        f[12] = JsonText(fp, "level");
        f[13] = JsonText(fp, "arrivalId");
        f[17] = JsonTextDef(tr, "transponder", zero);
        // Carries the flight plan's id in the field where the VATSIM converter writes the plan's
        // revision number.
        f[20] = JsonTextDef(fp, "id", zero);
        f[21] = JsonText(fp, "flightRules");
        f[22] = f[23] = JsonText(fp, "departureTime");
        // The duration is in seconds: 3900 gives "1" and "5". Unlike the pieces cut from VATSIM's
        // "hhmm" texts, these are not padded with zeros.
        f[24] = QString::number(eet / 3600);
        f[25] = QString::number((eet % 3600) / 60);
        f[28] = JsonText(fp, "alternativeId");
        f[29] = JsonText(fp, "remarks");
        f[30] = JsonText(fp, "route");
        f[38] = JsonTextDef(tr, "heading", zero);
        text.Line(WhazzupJoin(f.Items));
    }
    for (const TJson& atc : atcs) {
        const TJson& session = JsonObjectMember(atc, "atcSession");
        const TJson& atis = JsonObjectMember(atc, "atis");
        TFields f;
        common(f, atc, "ATC");
        f[4] = JsonText(session, "frequency");
        // Controllers are written at position 0, 0; no coordinates are read for them.
        for (int i : {5, 6, 7, 8, 17, 38})
            f[i] = zero;
        f[35] = JsonLinesText(JsonMember(atis, "lines"));
        text.Line(WhazzupJoin(f.Items));
    }
    return text.Take();
}

QString AdsbJsonToWhazzup(const TJson& ARoot, const QString& ANetworkName)
{
    QStringList lines;
    if (const TJson* aircraft = JsonMember(ARoot, "ac"); aircraft && aircraft->is_array()) {
        for (const TJson& ac : *aircraft) {
            if (!ac.is_object())
                continue;
            const QString lat = JsonText(ac, "lat");
            const QString lon = JsonText(ac, "lon");
            // An aircraft needs both coordinates and a position no more than 60 seconds old.
            // Exactly 60 still passes, and an entry without an age counts as fresh.
            if (lat.isEmpty() || lon.isEmpty() || InvariantFloatDef(JsonText(ac, "seen_pos"), 0) > 60)
                continue;
            const QString address = TrimmedText(JsonText(ac, "hex")).toUpper();
            const QString registration = TrimmedText(JsonText(ac, "r"));
            const QString type = TrimmedText(JsonText(ac, "t"));
            const QString description = TrimmedText(JsonText(ac, "desc"));
            const QString owner = TrimmedText(JsonText(ac, "ownOp"));
            QString callsign = TrimmedText(JsonText(ac, "flight"));
            // Falls back to the registration and then to the address, so an aircraft that sends no
            // flight identification can still be told apart.
            if (callsign.isEmpty())
                callsign = registration.isEmpty() ? address : registration;
            QString altitude = JsonText(ac, "alt_baro");
            // The altitude may be the word "ground" instead of a number; that and a missing
            // altitude both become 0.
            if (altitude.isEmpty() || SameTextAscii(altitude, QLatin1String("ground")))
                altitude = QStringLiteral("0");
            QString remarks = QStringLiteral("ICAO ") + address;
            if (!registration.isEmpty())
                remarks += QStringLiteral(" REG/") + registration;
            if (!description.isEmpty())
                remarks += u' ' + description;
            if (!owner.isEmpty())
                remarks += QStringLiteral(" OPR/") + owner;
            lines << AircraftWhazzupLine(callsign, address, registration, lat, lon, altitude,
                                         JsonTextDef(ac, "gs", QStringLiteral("0")), type, ANetworkName,
                                         JsonText(ac, "squawk"), remarks, JsonText(ac, "track"));
        }
    }
    // A missing "now" turns into 0, for which UnixStamp takes the current time.
    return AircraftFeedText(UnixStamp(InvariantFloatDef(JsonText(ARoot, "now"), 0)), lines);
}

QString OpenSkyJsonToWhazzup(const TJson& ARoot, const QString& ANetworkName)
{
    const double time = InvariantFloatDef(JsonText(ARoot, "time"), 0);
    QStringList lines;
    if (const TJson* states = JsonMember(ARoot, "states"); states && states->is_array()) {
        for (const TJson& state : *states) {
            if (!state.is_array())
                continue;
            // States are arrays whose values are known by position alone. The bounds check lets a
            // short row read as empty fields instead of reaching past its end.
            auto field = [&state](std::size_t AIndex) {
                return AIndex < state.size() ? JsonValueText(state[AIndex]) : QString();
            };
            const QString longitude = field(5);
            const QString latitude = field(6);
            if (longitude.isEmpty() || latitude.isEmpty())
                continue;
            const double contact = InvariantFloatDef(field(4), 0);
            // Without a position time the last contact stands in for it.
            const double position = InvariantFloatDef(field(3), contact);
            // Age is tested only when both times are known. With a feed time of 1000, a position
            // from 930 is 70 seconds old and dropped, while one from 940 is kept.
            if (time > 0 && position > 0 && time - position > 60)
                continue;
            const QString address = TrimmedText(field(0)).toUpper();
            QString callsign = TrimmedText(field(1));
            if (callsign.isEmpty())
                callsign = address;
            QString altitude = QStringLiteral("0");
            // Aircraft on the ground keep altitude 0. Otherwise metres become whole feet: 1000
            // gives "3281".
            if (!SameTextAscii(field(8), QLatin1String("true")) && !field(7).isEmpty())
                altitude = FixedNumber(InvariantFloatDef(field(7), 0) * 3.28084);
            // Metres per second become whole knots: 100 gives "194".
            const QString speed = field(9).isEmpty() ? QStringLiteral("0")
                                                     : FixedNumber(InvariantFloatDef(field(9), 0) * 1.943844);
            QString remarks = QStringLiteral("ICAO ") + address;
            if (const QString country = TrimmedText(field(2)); !country.isEmpty())
                remarks += QStringLiteral(" registered in ") + country;
            lines << AircraftWhazzupLine(callsign, address, QString(), latitude, longitude, altitude, speed, QString(),
                                         ANetworkName, field(14), remarks, field(10));
        }
    }
    return AircraftFeedText(UnixStamp(time), lines);
}

// An empty result means the text is not a JSON object or matches no known feed. An EConvertError
// from the VATSIM or IVAO converter passes through to the caller. ANetworkName is used just for
// the aircraft feeds.
QString JsonFeedToWhazzup(const QString& AText, const QString& ANetworkName)
{
    const std::optional<TJson> document = ParseJsonKeepingNumberText(AText);
    if (!document || !document->is_object())
        return QString();
    const TJson& root = *document;
    auto isArray = [&root](const char* AName) {
        const TJson* member = JsonMember(root, AName);
        return member && member->is_array();
    };
    const TJson* clients = JsonMember(root, "clients");
    // Here "clients" must be an object, the one that holds the IVAO lists; with any other type the
    // tests below go on.
    if (clients && clients->is_object())
        return IvaoJsonToWhazzup(root);
    // Either list is enough, and the converter treats the other as empty. A document with nothing
    // but "atis" is not recognised.
    if (isArray("pilots") || isArray("controllers"))
        return VatsimJsonToWhazzup(root);
    if (isArray("ac"))
        return AdsbJsonToWhazzup(root, ANetworkName);
    if (isArray("states"))
        return OpenSkyJsonToWhazzup(root, ANetworkName);
    return QString();
}
