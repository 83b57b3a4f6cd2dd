/*
 * Turns a METAR weather report into a list of named text values. Parse splits the report at blanks
 * and picks one of two decoders: ParseStandard recognises each token by its shape, while
 * ParseExtended runs a state machine that expects the groups in a fixed order and reads '&' as a
 * separator inside a token. Both write to FResponse and count sky layers and temperatures in
 * members that Parse resets first, and the counts are written last. Setting an empty value removes
 * a name, and the decoders rely on this to leave absent groups out.
 */
#include "MetarParser.h"

#include "foundation/SplitStrLib.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/URegex.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

// ---- the response list ----

int TNameValueList::IndexOf(QStringView AName) const
{
    // A linear search that ignores ASCII case, so two spellings of a name that differ in case
    // share one entry.
    for (int i = 0; i < int(FItems.size()); ++i)
        if (SameTextAscii(FItems[i].first, AName))
            return i;
    return -1;
}

QString TNameValueList::Value(QStringView AName) const
{
    // A missing name reads as an empty text. No entry is stored with an empty value through
    // SetValue, so callers need no separate test for presence.
    const int i = IndexOf(AName);
    return i < 0 ? QString() : FItems[i].second;
}

void TNameValueList::SetValue(const QString& AName, const QString& AValue)
{
    // Replacing a value keeps the entry's position. A name that is removed and set again goes to
    // the end, which shows in the order of Text.
    const int i = IndexOf(AName);
    if (AValue.isEmpty()) {
        if (i >= 0)
            FItems.removeAt(i);
    } else if (i >= 0) {
        FItems[i].second = AValue;
    } else {
        FItems.append({AName, AValue});
    }
}

void TNameValueList::Remove(QStringView AName)
{
    const int i = IndexOf(AName);
    if (i >= 0)
        FItems.removeAt(i);
}

QString TNameValueList::Text() const
{
    // One "name=value" line per entry, in list order. Nothing is escaped, so a line break inside a
    // value would split its line.
    QString text;
    for (const auto& [name, value] : FItems)
        text += name + u'=' + value + u'\n';
    return text;
}

// ---- shared helpers ----

QString CardinalDirection(double Degrees)
{
    // Sector i ends at 11.25 + 22.5 * i degrees, inclusive. For 270 the first bound that is large
    // enough is 281.25 at i = 12, which is "W". Anything above 348.75, such as 360, passes every
    // bound and falls back to north, where the circle closes.
    static const char16_t* const Names[16] = {u"N", u"NNE", u"NE", u"ENE", u"E", u"ESE", u"SE", u"SSE",
                                              u"S", u"SSW", u"SW", u"WSW", u"W", u"WNW", u"NW", u"NNW"};
    for (int i = 0; i < 16; ++i)
        if (Degrees <= 11.25 + 22.5 * i)
            return QString::fromUtf16(Names[i]);
    return QStringLiteral("N");
}

QString MetarStation(QStringView AMetar)
{
    // Split as Parse splits, so that the station is the token the decoders
    // begin with.
    for (const QString& token : SplitAtAny(TrimmedText(AMetar), TCharSet{u' ', u'\t'})) {
        // Compared in upper case, so a report typed in lower case still skips its leading type
        // words and yields an upper-case station.
        const QString upper = UpperAscii(token);
        if (upper.isEmpty() || upper == u"METAR" || upper == u"SPECI" || upper == u"COR")
            continue;
        // Cuts off the extended form's suffix: "KJFK&A4" gives "KJFK". Without an '&' indexOf
        // answers -1, and left then returns the whole text.
        return upper.left(upper.indexOf(u'&'));
    }
    return QString();
}

namespace metartext {

QString NumberText(double AValue)
{
    // The decimal point follows the user's locale, so the result is text for display; the readers
    // in this file use locale-independent conversions instead. A locale without a decimal point
    // gets a full stop.
    const QString point = QLocale().decimalPoint();
    return FormatGeneral(AValue, 15, point.isEmpty() ? QChar(u'.') : point[0]);
}

namespace {
// The first character of a regional date or time pattern that is not a
// letter: the separator between its fields.
QChar PatternSeparator(const QString& APattern, QChar ADefault)
{
    // "dd.MM.yyyy" gives '.' and "M/d/yy" gives '/'. Apostrophes are skipped because they quote
    // text in such patterns, and LocalTimeText puts the separator between apostrophes itself.
    for (QChar c : APattern)
        if (!c.isLetter() && c != u' ' && c != u'\'')
            return c;
    return ADefault;
}
} // namespace

QString LocalTimeText()
{
    // Reports are decoded many to a second: the text is made again only when
    // the second or the user's regional settings have changed.
    thread_local qint64 cachedSecond = -1;
    // One cache per thread, so decoding on several threads needs no lock here.
    thread_local QLocale cachedLocale;
    thread_local QString cachedText;
    const QLocale locale;
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    // The locale is part of the test because a change of settings within the same second also
    // changes the separators.
    if (second == cachedSecond && locale == cachedLocale)
        return cachedText;
    const QChar date = PatternSeparator(locale.dateFormat(QLocale::ShortFormat), u'/');
    const QChar time = PatternSeparator(locale.timeFormat(QLocale::ShortFormat), u':');
    // The separators are quoted so that they are copied literally. With '.' and ':' the pattern is
    // yyyy'.'MM'.'dd HH':'mm':'ss. The C locale formats it, which keeps plain digits whatever the
    // user's locale is.
    const QString pattern = QStringLiteral("yyyy'%1'MM'%1'dd HH'%2'mm'%2'ss").arg(date, time);
    cachedText = QLocale::c().toString(QDateTime::fromSecsSinceEpoch(second), pattern);
    cachedSecond = second;
    cachedLocale = locale;
    return cachedText;
}

} // namespace metartext

using metartext::Copy;
using metartext::NumberText;

namespace {

// A text read as an integer, ADefault when it is not one.
int IntOr(QStringView AText, int ADefault)
{
    // The parsed value is used only when the conversion reports success, so the default covers
    // empty and malformed text alike.
    int v = 0;
    return TryStrToIntInv(AText, v) ? v : ADefault;
}

// A text read as a number, ADefault when it is not one.
double FloatOr(QStringView AText, double ADefault)
{
    double v = 0;
    return TryStrToFloatInv(AText, v) ? v : ADefault;
}

// A visibility that a report can mean: beyond a million kilometres the group
// is damaged, not a sight distance (the limit also keeps whole miles well
// inside an int and metres inside a 64-bit integer).
bool IsVisibilityMeters(double AMeters)
{
    constexpr double kMaxVisibilityMeters = 1e9;
    // NaN fails both comparisons and is rejected with the negative and oversized values.
    return AMeters >= 0 && AMeters <= kMaxVisibilityMeters;
}

// ---- the standard decoder's patterns, compiled once per process ----

struct TStandardPatterns
{
    // Fits any four-letter word as well, so ParseStandard must test words such as AUTO before it
    // tries this one.
    TRegex Station{u"^[A-Z][A-Z0-9]{3}$"};
    TRegex Time{u"^\\d{6}Z$"};
    TRegex Wind{u"^(\\d{3}|VRB)\\d{2,3}(G\\d{2,3})?(KT|MPS|KMH)$"};
    // Accepts the same tokens as Wind but captures direction, speed, gust and unit as groups 1 to
    // 4. The plain form decides and this one is run after it has matched.
    TRegex WindGroups{u"^(\\d{3}|VRB)(\\d{2,3})(?:G(\\d{2,3}))?(KT|MPS|KMH)$"};
    TRegex WindSector{u"^\\d{3}V\\d{3}$"};
    TRegex Metres{u"^\\d{4}$"};
    TRegex Miles{u"^\\d+(/\\d+)?SM$"};
    TRegex MilesGroups{u"^(\\d+)(?:/(\\d+))?SM$"};
    TRegex Digit{u"^\\d$"};
    // Only the start is fixed, since the range after the slash varies; the caller's quick test for
    // it is therefore a leading 'R' and not a length.
    TRegex RunwayRange{u"^R\\d\\d[LCR]?/"};
    // An optional intensity or vicinity mark, an optional descriptor, then one or more phenomena:
    // "+SHRA", "VCFG" and "-RASN" all match.
    TRegex Weather{u"^(\\+|-|VC)?(MI|BC|PR|DR|BL|SH|TS|FZ)?"
                   u"(DZ|RA|SN|SG|IC|PL|GR|GS|UP|BR|FG|FU|VA|DU|SA|HZ|PY|PO|SQ|FC|SS|DS)+$"};
    // Three slashes stand where the height is missing, so group 2 is not always a number and must
    // be compared before it is converted.
    TRegex Cloud{u"^(FEW|SCT|BKN|OVC|VV)(\\d{3}|///)(CB|TCU)?$"};
    // The dew point may be missing but the slash may not: "12/" matches and "12" does not.
    TRegex Temperature{u"^M?\\d{2}/(M?\\d{2})?$"};
    TRegex TemperatureGroups{u"^(M?\\d{2})/(M?\\d{2})?$"};
    TRegex Altimeter{u"^[AQ]\\d{4}$"};
};

const TStandardPatterns& Patterns()
{
    // Built at the first call and shared from then on. Initialisation of a local static is
    // thread-safe, so the first call may come from any thread.
    static const TStandardPatterns patterns;
    return patterns;
}

// The groups of an anchored pattern's match; empty when it does not match.
// An unmatched optional group reads as an empty text.
QList<QString> MatchGroups(const TRegex& ARegex, const QString& AToken)
{
    // Index 0 holds the whole match, so the captures start at 1. Later matches, if there were any,
    // are ignored once the list is filled.
    QList<QString> groups;
    ARegex.ForEachMatch(AToken, [&](const TRegexMatch& AMatch) {
        if (!groups.isEmpty())
            return;
        for (int g = 0; g < AMatch.GroupCount(); ++g)
            groups.append(AMatch.Group(g).toString());
    });
    return groups;
}

QString Group(const QList<QString>& AGroups, int AIndex)
{
    // An index past the end reads as an empty text, so callers can ask for a group without
    // checking that the pattern matched.
    return AIndex < AGroups.size() ? AGroups[AIndex] : QString();
}

QString CloudCoverName(const QString& ACode)
{
    if (ACode == u"FEW")
        return QStringLiteral("Few clouds");
    if (ACode == u"SCT")
        return QStringLiteral("Scattered clouds");
    if (ACode == u"BKN")
        return QStringLiteral("Broken clouds");
    if (ACode == u"OVC")
        return QStringLiteral("Overcast");
    if (ACode == u"VV")
        return QStringLiteral("Vertical visibility");
    return QString();
}

// "M05" is "-5" (and "M00" "-0"); any other text its integer, 0 when unreadable.
QString TemperatureText(const QString& AText)
{
    // The sign is joined on as text, because a negative zero would be lost in an integer.
    if (AText.size() == 3 && AText[0] == u'M')
        return u'-' + QString::number(IntOr(AText.mid(1), 0));
    return QString::number(IntOr(AText, 0));
}

// Hundreds of feet as the two base keys of a sky layer.
void SetCloudBase(TNameValueList& AResponse, int ALayer, int AHundreds)
{
    // 25 becomes "025" for the flight level and 2500 for the feet; 5 becomes "005" and 500.
    QString level = QString::number(AHundreds);
    PadLeft(level, 3, u'0');
    AResponse.SetValue(QStringLiteral("SkyCondition.Altitude.FL.") + QString::number(ALayer), level);
    AResponse.SetValue(QStringLiteral("SkyCondition.Altitude.Feet.") + QString::number(ALayer),
                       Format(u"%.0n", {double(AHundreds) * 100}));
}

void SetClearSky(TNameValueList& AResponse)
{
    // Writes layer 0 alone and leaves the counter as it is, so both callers set FSkyConditionNum
    // to 1 afterwards.
    AResponse.SetValue(QStringLiteral("SkyCondition.Code.0"), QStringLiteral("CLR"));
    AResponse.SetValue(QStringLiteral("SkyCondition.Cloud.0"), QStringLiteral("Clear"));
}

} // namespace

// ---- Parse ----

void TMetarParser::Parse(QStringView AMetar)
{
    // The parser object is reused between reports: the tokens, the list and both counters are
    // replaced here, so nothing of the previous report stays.
    FToken = SplitAtAny(TrimmedText(AMetar), TCharSet{u' ', u'\t'});
    FResponse.Clear();
    FSkyConditionNum = 0;
    FTemperatureNum = 0;
    // A report of fewer than two tokens goes to the state machine, and so does one with an '&' in
    // any token; the standard patterns have no place for that character.
    bool extended = FToken.size() < 2;
    for (const QString& token : FToken)
        if (token.contains(u'&')) {
            extended = true;
            break;
        }
    if (!extended) {
        ParseStandard();
        return;
    }
    ParseExtended();
    // FCurrent is then the number of tokens the state machine consumed, which can be less than the
    // report holds. ParseStandard passes the full token count instead and writes its own counts.
    WriteCounts(FCurrent);
}

void TMetarParser::WriteCounts(int ATokens)
{
    // A count of zero is stored as "0", which is not empty, so the entry stays in the list. Call
    // this after decoding, as the counters grow until then.
    FResponse.SetValue(QStringLiteral("SkyCondition.Count"), QString::number(FSkyConditionNum));
    FResponse.SetValue(QStringLiteral("Temperature.Count"), QString::number(FTemperatureNum));
    FResponse.SetValue(QStringLiteral("Tokens"), QString::number(ATokens));
}

// ---- the standard decoder ----

bool TMetarParser::SetVisibility(double AMeters)
{
    // On false nothing has been written, so an earlier visibility stays as it was.
    if (!IsVisibilityMeters(AMeters))
        return false;
    FResponse.SetValue(QStringLiteral("SurfaceVisibility.Meters"), QString::number(std::llround(AMeters)));
    const double miles = AMeters / 1609.344;
    FResponse.SetValue(QStringLiteral("SurfaceVisibility.Miles"), Format(u"%n", {miles}));
    // From 5 miles up a whole number is enough: 10000 metres is 6.21 miles and gives "6", while
    // 3000 metres is 1.86 and gives "1.9".
    FResponse.SetValue(QStringLiteral("SurfaceVisibility.MilesAndFrac"),
                       miles >= 5 ? Format(u"%d", {qint64(std::llround(miles))}) : Format(u"%.1f", {miles}));
    return true;
}

void TMetarParser::ParseStandard()
{
    const TStandardPatterns& re = Patterns();
    // Preset, so that a report that does not name its type still has one.
    FResponse.SetValue(QStringLiteral("Report.Type"), QStringLiteral("METAR"));
    // Each flag closes its branch after the first hit. A later token of the same shape then runs
    // on through the remaining branches and is ignored if none fits.
    bool haveStation = false, haveTime = false, haveWind = false, haveVisibility = false,
         haveTemperature = false, haveAltimeter = false;
    // The token before the current one, needed for visibilities written in two parts such as "1
    // 1/2SM".
    QString previous;
    QString weather;
    for (const QString& raw : FToken) {
        const QString token = UpperAscii(raw);
        // Each pattern below is anchored at both ends; a token of a length
        // that it cannot match is not handed to it (the tests are the
        // decoder's cost).
        const qsizetype n = token.size();
        // Remarks and trend forecasts follow these words. Their groups look like the observed
        // ones, so reading on would mix them into the current weather.
        if (token == u"RMK" || token == u"TEMPO" || token == u"BECMG" || token == u"NOSIG")
            break;
        if (token == u"METAR") {
            FResponse.SetValue(QStringLiteral("Report.Type"), QStringLiteral("METAR"));
        } else if (token == u"SPECI") {
            FResponse.SetValue(QStringLiteral("Report.Type"), QStringLiteral("SPECIAL REPORT"));
        } else if (token == u"COR") {
            FResponse.SetValue(QStringLiteral("Report.Type"), QStringLiteral("Correction"));
        } else if (token == u"AUTO") {
            // This test has to stay ahead of the station test, because "AUTO" also has the shape
            // of a station code.
            FResponse.SetValue(QStringLiteral("Report.Mode"), QStringLiteral("Automated"));
        } else if (!haveStation && n == 4 && re.Station.Matches(token)) {
            FResponse.SetValue(QStringLiteral("ICAO"), token);
            haveStation = true;
        } else if (!haveTime && n == 7 && re.Time.Matches(token)) {
            FResponse.SetValue(QStringLiteral("DateTime.Raw"), token);
            // The clock at the moment of decoding, not a conversion of the report's own time.
            FResponse.SetValue(QStringLiteral("DateTime.System.Local"), metartext::LocalTimeText());
            haveTime = true;
        } else if (!haveWind && n >= 7 && re.Wind.Matches(token)) {
            const QList<QString> g = MatchGroups(re.WindGroups, token);
            const QString direction = Group(g, 1);
            FResponse.SetValue(QStringLiteral("SurfaceWind.Direction"), direction);
            // "VRB" has no angle, so it is handled before the conversion to a number; otherwise it
            // would read as 0 and come out as north.
            FResponse.SetValue(QStringLiteral("SurfaceWind.Direction.Cardinal"),
                               direction == u"VRB" ? QStringLiteral("variable")
                                                   : CardinalDirection(FloatOr(direction, 0)));
            // Calm air is reported as "00000KT": the speed reads as 0 and the text becomes "CALM".
            const int speed = IntOr(Group(g, 2), 0);
            FResponse.SetValue(QStringLiteral("SurfaceWind.Speed.KT"),
                               speed > 0 ? NumberText(speed) : QStringLiteral("CALM"));
            // Without a gust the group is empty and SetValue leaves the name out.
            FResponse.SetValue(QStringLiteral("SurfaceWind.Gust"), Group(g, 3));
            const QString units = Group(g, 4);
            FResponse.SetValue(QStringLiteral("SurfaceWind.Units"), units);
            // Factors to kilometres per hour: 10 MPS gives 36, 10 KT gives 18.52, and KMH stays as
            // it is.
            const double factor = units == u"MPS" ? 3.6 : units == u"KT" ? 1.852 : 1.0;
            FResponse.SetValue(QStringLiteral("SurfaceWind.Speed.KM"), NumberText(speed * factor));
            haveWind = true;
        } else if (n == 7 && re.WindSector.Matches(token)) {
            // "180V240" becomes "180-240"; position 3, the 'V', is skipped.
            FResponse.SetValue(QStringLiteral("SurfaceWind.Variable"),
                               token.mid(0, 3) + u'-' + token.mid(4, 3));
        } else if (!haveVisibility && token == u"CAVOK") {
            // One word stands for both visibility and sky, so it fills in 10 kilometres and a
            // clear layer 0.
            SetVisibility(10000);
            SetClearSky(FResponse);
            FSkyConditionNum = 1;
            haveVisibility = true;
        } else if (!haveVisibility && n == 4 && re.Metres.Matches(token)) {
            const int metres = IntOr(token, 0);
            // 9999 is the code for 10 kilometres or more, so it is stored as a round 10000.
            SetVisibility(metres >= 9999 ? 10000 : metres);
            haveVisibility = true;
        } else if (!haveVisibility && token.endsWith(u"SM") && re.Miles.Matches(token)) {
            const QList<QString> g = MatchGroups(re.MilesGroups, token);
            // Read as a number, so that a count beyond an int is out of
            // range rather than 0 miles.
            double miles = FloatOr(Group(g, 1), 0);
            if (!Group(g, 2).isEmpty()) {
                // A denominator of 0 is raised to 1, which keeps the division defined.
                const int denominator = std::max(1, IntOr(Group(g, 2), 1));
                miles /= denominator;
                // "1 1/2SM" arrives as two tokens. The second gives 1 / 2 = 0.5, the previous "1"
                // is added, and 1.5 miles become 2414 metres. A previous token of more than one
                // digit is not taken as the whole part.
                if (re.Digit.Matches(previous))
                    miles += IntOr(previous, 0);
            }
            // When the distance is out of range the flag stays false, so a later group can still
            // supply the visibility.
            haveVisibility = SetVisibility(miles * 1609.344);
        } else if (token.startsWith(u'R') && re.RunwayRange.Matches(token)) {
            // runway visual range: not shown
        } else if (n >= 2 && re.Weather.Matches(token)) {
            // Several weather groups are collected in report order, separated by blanks, and
            // stored once after the loop.
            if (!weather.isEmpty())
                weather += u' ';
            weather += token;
        } else if (n >= 5 && n <= 9 && re.Cloud.Matches(token)) {
            const QList<QString> g = MatchGroups(re.Cloud, token);
            // Inside this branch n is the layer's number as text and hides the token length of the
            // same name.
            const QString n = QString::number(FSkyConditionNum);
            const QString code = Group(g, 1);
            QString cloud = CloudCoverName(code);
            if (Group(g, 3) == u"CB")
                cloud += QStringLiteral(" (cumulonimbus)");
            else if (Group(g, 3) == u"TCU")
                cloud += QStringLiteral(" (towering cumulus)");
            FResponse.SetValue(QStringLiteral("SkyCondition.Code.") + n, code);
            FResponse.SetValue(QStringLiteral("SkyCondition.Cloud.") + n, cloud);
            // With an unknown height the layer keeps its code and cover but gets no base entries;
            // it is still counted. "BKN025CB" gives "Broken clouds (cumulonimbus)" with its base
            // at 2500 feet.
            if (Group(g, 2) != u"///")
                SetCloudBase(FResponse, FSkyConditionNum, IntOr(Group(g, 2), 0));
            ++FSkyConditionNum;
        } else if (token == u"SKC" || token == u"CLR" || token == u"NSC" || token == u"NCD") {
            SetClearSky(FResponse);
            FSkyConditionNum = 1;
        } else if (!haveTemperature && n >= 3 && n <= 7 && re.Temperature.Matches(token)) {
            // The tested lengths run from 3 ("12/") to 7 ("M05/M10"). A missing dew point leaves
            // its name out of the list.
            const QList<QString> g = MatchGroups(re.TemperatureGroups, token);
            FResponse.SetValue(QStringLiteral("Temperature.OAT.0"), TemperatureText(Group(g, 1)));
            if (!Group(g, 2).isEmpty())
                FResponse.SetValue(QStringLiteral("Temperature.Dew.0"), TemperatureText(Group(g, 2)));
            FTemperatureNum = 1;
            haveTemperature = true;
        } else if (!haveAltimeter && n == 5 && re.Altimeter.Matches(token)) {
            // "A2992" is hundredths of an inch: 29.92 inches, about 1013 hPa. "Q1013" is already
            // in hPa and gives 29.91 inches.
            const double digits = IntOr(token.mid(1), 0);
            double inches = 0, hPa = 0;
            if (token[0] == u'A') {
                inches = digits / 100;
                hPa = inches * 33.8639;
            } else {
                hPa = digits;
                inches = hPa / 33.8639;
            }
            FResponse.SetValue(QStringLiteral("Altimeter.InchesHg"), Format(u"%.2n", {inches}));
            FResponse.SetValue(QStringLiteral("Altimeter.hPa"), Format(u"%.0n", {hPa}));
            haveAltimeter = true;
        }
        // Set for unrecognised tokens too, since the whole miles of a split visibility match none
        // of the branches themselves.
        previous = token;
    }
    // An empty text, when no weather group was found, leaves the name out.
    FResponse.SetValue(QStringLiteral("PresentConditions.Token0"), weather);
    WriteCounts(int(FToken.size()));
}

// ---- the extended state machine ----

namespace {

QString OktasName(int AOktas)
{
    // Eighths of the sky covered. The digit 9 can also arrive here and takes the default.
    switch (AOktas) {
    case 0:
        return QStringLiteral("Clear");
    case 1:
    case 2:
        return QStringLiteral("Few");
    case 3:
    case 4:
        return QStringLiteral("Scattered");
    case 5:
    case 6:
        return QStringLiteral("Broken");
    case 7:
    case 8:
        return QStringLiteral("Overcast");
    default:
        return QStringLiteral("Unknown");
    }
}

QString CloudTypeName(const QString& APair)
{
    static const std::pair<const char16_t*, const char16_t*> Types[] = {
        {u"AC", u"Alto-cumulus"},  {u"AS", u"Alto-stratus"},  {u"CB", u"Cumulo-nimbus (Thunderstorm)"},
        {u"CC", u"Cirro-cumulus"}, {u"CI", u"Cirrus"},        {u"CS", u"Cirro-stratus"},
        {u"CU", u"Cumulus"},       {u"NS", u"Nimbo-stratus"}, {u"ST", u"Stratus"}};
    // Compared exactly, so the pair must be in upper case; CloudLayerName converts the code before
    // it cuts the pair out.
    for (const auto& [code, name] : Types)
        if (APair == QStringView(code))
            return QString::fromUtf16(name);
    return QStringLiteral("Unknown cloud type: ") + APair;
}

} // namespace

// The cover of a sky group's code: oktas and a cloud type ("8ST"), or one of
// the cover abbreviations.
QString CloudLayerName(const QString& ACode)
{
    // "8ST" becomes "Overcast (8/8) Stratus" and "3CU" becomes "Scattered (3/8) Cumulus". A code
    // that does not start with a digit is looked up among the abbreviations below.
    const QString code = UpperAscii(ACode);
    if (!code.isEmpty() && code[0] >= u'0' && code[0] <= u'9') {
        const int oktas = code[0].unicode() - u'0';
        return OktasName(oktas) + QStringLiteral(" (") + code[0] + QStringLiteral("/8) ") +
               CloudTypeName(Copy(code, 1, 2));
    }
    static const std::pair<const char16_t*, const char16_t*> Covers[] = {
        {u"BKN", u"BKN (Broken)"},   {u"CLR", u"CLR (Clear)"},     {u"FEW", u"FEW (Few clouds)"},
        {u"OVC", u"OVC (Overcast)"}, {u"SCT", u"SCT (Scattered)"}, {u"SKC", u"SKC (Sky clear)"}};
    for (const auto& [abbreviation, name] : Covers)
        if (code == QStringView(abbreviation))
            return QString::fromUtf16(name);
    return QStringLiteral("Unknown cloud type: ") + code;
}

namespace {

// A sky-layer temperature: "M" and an integer is minus it; unreadable is -300.
int TemperatureValue(const QString& AText)
{
    // The default after the sign is +300, so that an unreadable "M" value also ends up as -300.
    // "M05" gives -5.
    if (AText.startsWith(u'M') || AText.startsWith(u'm'))
        return -IntOr(AText.mid(1), 300);
    return IntOr(AText, -300);
}

// The visibility group with a trailing "KM" (either case) turned into metres.
QString KilometresToMetres(const QString& AGroup)
{
    // Works on the text, not on a number: "10KM" becomes "10000" by replacing the unit with three
    // zeros.
    if (AGroup.size() >= 2 && SameTextAscii(QStringView(AGroup).right(2), QLatin1String("KM")))
        return AGroup.left(AGroup.size() - 2) + QStringLiteral("000");
    return AGroup;
}

} // namespace

void TMetarParser::ParseExtended()
{
    FState = metarICAO;
    FCurrent = 0;
    // The counter moves on after every step, and a step that wants the same token again takes one
    // off first. The loop ends because such steps lead on to a later state, or to
    // metarMinMaxWinds, which consumes its token.
    while (FCurrent >= 0 && FCurrent < FToken.size() && FState != metarEnd) {
        ExtendedStep(FToken[FCurrent]);
        ++FCurrent;
    }
}

void TMetarParser::ExtendedStep(const QString& AToken)
{
    static const TCharSet Ampersand{u'&'};
    // The first piece is the group proper and further pieces are its qualifiers. States that
    // compare whole words look at AToken instead.
    const TStrArray pieces = SplitAtAny(AToken, Ampersand);
    const QString group = pieces.isEmpty() ? QString() : pieces[0];
    // Hands the current token to another state: the decrement cancels the increment in
    // ParseExtended's loop. It is how an optional group that is absent gets skipped without losing
    // the token.
    auto readAgain = [this](TMetarParserState ANext) {
        FState = ANext;
        --FCurrent;
    };
    // Visibility to temperature: a token without a group is passed over.
    if (FState >= metarSurfaceVisibility && FState <= metarTemperature && group.isEmpty())
        return;

    // The range test above compares enumerators, so the states from visibility to temperature must
    // stay together and in order in TMetarParserState.
    switch (FState) {
    case metarICAO:
        FResponse.SetValue(QStringLiteral("ICAO"), group);
        // A second piece that starts with 'A' is the station's height in metres: "KJFK&A4" gives 4
        // metres and 13 feet.
        if (pieces.size() > 1 && pieces[1].startsWith(u'A')) {
            const double metres = FloatOr(pieces[1].mid(1), 0);
            FResponse.SetValue(QStringLiteral("AltitudeMeters"), Format(u"%.0n", {metres}));
            FResponse.SetValue(QStringLiteral("AltitudeFeet"), Format(u"%.0n", {metres * 3.2808399}));
        }
        FState = metarReportType;
        break;

    case metarReportType:
        if (AToken == u"SPECI")
            FResponse.SetValue(QStringLiteral("Report.Type"), QStringLiteral("SPECIAL REPORT"));
        else if (AToken == u"METAR")
            FResponse.SetValue(QStringLiteral("Report.Type"), QStringLiteral("METAR"));
        else if (AToken == u"AUTO")
            FResponse.SetValue(QStringLiteral("Report.Type"), QStringLiteral("Automated"));
        else if (AToken == u"COR")
            FResponse.SetValue(QStringLiteral("Report.Type"), QStringLiteral("Correction"));
        else {
            // The type is optional: a report without one counts as a METAR, and its token goes on
            // to the next state.
            FResponse.SetValue(QStringLiteral("Report.Type"), QStringLiteral("METAR"));
            readAgain(metarAuto);
            break;
        }
        FState = metarAuto;
        break;

    case metarAuto:
        if (AToken == u"AUTO") {
            FResponse.SetValue(QStringLiteral("Report.Mode"), QStringLiteral("Automated"));
            FState = metarDateTime;
        } else {
            // The word is optional. When it is missing, the token is read again as the date and
            // time.
            FResponse.Remove(u"Report.Mode");
            readAgain(metarDateTime);
        }
        break;

    case metarDateTime:
        // The token is consumed whatever its length; outside 4 to 7 characters it just leaves no
        // raw entry.
        if (AToken.size() >= 4 && AToken.size() <= 7)
            FResponse.SetValue(QStringLiteral("DateTime.Raw"), AToken);
        FResponse.SetValue(QStringLiteral("DateTime.System.Local"), metartext::LocalTimeText());
        FState = metarSurfaceWinds;
        break;

    case metarSurfaceWinds: {
        // Returning here keeps the state, so the next token is tried as the wind.
        if (AToken.isEmpty())
            return;
        // Fields are cut at fixed places: in "18010G20KT" characters 0 to 2 are the direction 180,
        // and 3 to 4 the speed 10.
        const QString direction = Copy(group, 0, 3);
        FResponse.SetValue(QStringLiteral("SurfaceWind.Direction"), direction);
        FResponse.SetValue(QStringLiteral("SurfaceWind.Direction.Cardinal"),
                           direction == u"VRB" ? QStringLiteral("variable")
                                               : CardinalDirection(FloatOr(direction, 0)));
        const double speed = FloatOr(Copy(group, 3, 2), 0);
        FResponse.SetValue(QStringLiteral("SurfaceWind.Speed.KT"),
                           speed > 0 ? NumberText(speed) : QStringLiteral("CALM"));
        // The gust is found by its letter, and the two characters after it must form a number;
        // otherwise no gust is stored.
        const qsizetype gust = group.indexOf(u'G');
        double gustSpeed = 0;
        if (gust >= 0 && TryStrToFloatInv(Copy(group, gust + 1, 2), gustSpeed))
            FResponse.SetValue(QStringLiteral("SurfaceWind.Gust"), NumberText(gustSpeed));
        else
            FResponse.Remove(u"SurfaceWind.Gust");
        // Three characters are taken because units have two or three letters. "18010KT" gives
        // "0KT", whose leading digit is dropped, while "MPS" stays whole.
        QString units = group.right(3);
        if (!units.isEmpty() && units[0].isDigit())
            units.remove(0, 1);
        FResponse.SetValue(QStringLiteral("SurfaceWind.Units"), units);
        FResponse.SetValue(QStringLiteral("SurfaceWind.Speed.KM"), NumberText(speed * 1.852));
        FState = metarWindsAloft;
        break;
    }

    case metarWindsAloft:
        if (AToken.isEmpty())
            return;
        // Three or more pieces mark the visibility group and end the winds. A seven-character
        // group with 'V' in the middle, such as "180V240", is a range of directions.
        if (pieces.size() >= 3)
            readAgain(metarSurfaceVisibility);
        else if (group.size() == 7 && group[3] == u'V')
            readAgain(metarMinMaxWinds);
        break; // a wind aloft: passed over

    case metarMinMaxWinds:
        // Drops the range of directions and goes back, since more winds aloft may follow it.
        FState = metarWindsAloft;
        break;

    case metarSurfaceVisibility: {
        // An unreadable group becomes -1, which the range test rejects; the raw text is then kept
        // as Token0.
        const double metres = FloatOr(KilometresToMetres(group), -1);
        if (IsVisibilityMeters(metres)) {
            FResponse.SetValue(QStringLiteral("SurfaceVisibility.Meters"), NumberText(metres));
            const double miles = metres / 1609.344;
            FResponse.SetValue(QStringLiteral("SurfaceVisibility.Miles"), Format(u"%n", {miles}));
            // The fraction is rounded to hundredths and then to eighths. 3000 metres is 1.864
            // miles: whole 1, 86 hundredths, 6.88 eighths, so 7, shown as "1 7/8".
            int whole = int(miles);
            // Delphi's Round: halves go to the even neighbour (the default
            // rounding mode of nearbyint).
            const int eighths = int(std::nearbyint(std::nearbyint((miles - whole) * 100) * 8 / 100));
            int numerator = 0, denominator = 8;
            // Reduces the eighths to lowest terms: 2 and 6 become quarters and 4 becomes a half.
            // Odd counts, and 0, stay as they are.
            switch (eighths) {
            case 2:
            case 6:
                numerator = eighths / 2;
                denominator = 4;
                break;
            case 4:
                numerator = 1;
                denominator = 2;
                break;
            case 8:
                // The fraction rounded up to a full mile. 3200 metres is 1.988 miles, so eighths
                // is 8 and the text is "2".
                ++whole;
                break;
            default:
                numerator = eighths;
                break;
            }
            // From 5 miles up the fraction is dropped. Below that, a distance under one mile keeps
            // its zero: 800 metres gives "0 1/2".
            FResponse.SetValue(QStringLiteral("SurfaceVisibility.MilesAndFrac"),
                               numerator > 0 && whole < 5
                                   ? Format(u"%d %d/%d", {whole, numerator, denominator})
                                   : Format(u"%d", {whole}));
        } else {
            FResponse.SetValue(QStringLiteral("SurfaceVisibility.Token0"), group);
        }
        FResponse.SetValue(QStringLiteral("SurfaceVisibility.Token1"),
                           pieces.size() > 1 ? pieces[1] : QString());
        FResponse.SetValue(QStringLiteral("SurfaceVisibility.Token2"),
                           pieces.size() > 2 ? pieces[2] : QString());
        FState = metarVisibilityAloft;
        break;
    }

    case metarVisibilityAloft:
        // The state stays here as long as groups read as distances; the first one that does not is
        // tried as a runway range.
        if (FloatOr(KilometresToMetres(group), -1) < 0)
            readAgain(metarRVR);
        break; // a visibility aloft: passed over

    case metarRVR:
        if (!group.startsWith(u'R') && !group.startsWith(u'r'))
            readAgain(metarPresentConditions);
        break; // a runway visual range: passed over

    case metarPresentConditions:
        // Weather is recognised by its first character alone. The state does not move on, so a
        // further such group replaces the one stored before it.
        if (group.startsWith(u'+') || group.startsWith(u'-') || group.startsWith(u'V') ||
            group.startsWith(u'v'))
            FResponse.SetValue(QStringLiteral("PresentConditions.Token0"), group);
        else
            readAgain(metarSkyConditions);
        break;

    case metarSkyConditions: {
        // The layer's number is part of every name below, so the counter may be raised only after
        // the layer's entries are written.
        const QString n = QString::number(FSkyConditionNum);
        if (SameTextAscii(group, QLatin1String("CLR"))) {
            FResponse.SetValue(QStringLiteral("SkyCondition.Code.") + n, QStringLiteral("CLR"));
            FState = metarTemperature;
        } else if (group.size() == 6) {
            // Three characters of cover and three of height: "8ST025" splits into "8ST" and 25, so
            // its base is 2500 feet.
            const int hundreds = IntOr(group.mid(3, 3), -1);
            if (hundreds < 0) {
                // Without a readable height the group is kept as raw text, the layer is not
                // counted, and the sky section ends.
                FResponse.SetValue(QStringLiteral("SkyCondition.Token.") + n, group);
                FState = metarTemperature;
            } else {
                const QString code = group.left(3);
                FResponse.SetValue(QStringLiteral("SkyCondition.Code.") + n, code);
                FResponse.SetValue(QStringLiteral("SkyCondition.Cloud.") + n, CloudLayerName(code));
                SetCloudBase(FResponse, FSkyConditionNum, hundreds);
                // The state stays here, so the next token can add another layer.
                ++FSkyConditionNum;
            }
        } else {
            readAgain(metarTemperature);
        }
        break;
    }

    case metarTemperature: {
        static const TCharSet Slash{u'/'};
        const TStrArray values = SplitAtAny(group, Slash);
        // "12/08" gives 12 and 8 under the current number. The state stays, so a second pair is
        // stored under the next number, and a token that is not a pair is tried as the altimeter.
        if (values.size() == 2) {
            const QString m = QString::number(FTemperatureNum);
            FResponse.SetValue(QStringLiteral("Temperature.OAT.") + m,
                               QString::number(TemperatureValue(values[0])));
            FResponse.SetValue(QStringLiteral("Temperature.Dew.") + m,
                               QString::number(TemperatureValue(values[1])));
            ++FTemperatureNum;
        } else {
            readAgain(metarAltimeter);
        }
        break;
    }

    case metarAltimeter: {
        // Set before anything is examined: this state takes exactly one token, even an empty one,
        // and then ends the decoding.
        FState = metarEnd;
        const QString token = TrimmedText(AToken);
        if (token.isEmpty())
            break;
        const char16_t kind = AsciiUpperChar(token[0].unicode());
        // Both stay 0 for a token that starts with neither letter, or whose figure cannot be read,
        // and are then shown as "N/A". "Q1013" gives 1013 / 33.86 = 29.92 inches.
        double inches = 0, hPa = 0;
        if (kind == u'A') {
            inches = FloatOr(token.mid(1), 0);
            hPa = inches * 33.86;
        } else if (kind == u'Q') {
            hPa = FloatOr(token.mid(1), 0);
            inches = hPa / 33.86;
        }
        FResponse.SetValue(QStringLiteral("Altimeter.InchesHg"),
                           inches > 0 ? Format(u"%.2n", {inches}) : QStringLiteral("N/A"));
        FResponse.SetValue(QStringLiteral("Altimeter.hPa"),
                           hPa > 0 ? Format(u"%.0n", {hPa}) : QStringLiteral("N/A"));
        break;
    }

    case metarEnd:
        break;
    }
}
