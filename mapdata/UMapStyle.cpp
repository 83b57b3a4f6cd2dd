/*
 * Turns the map settings of a data set's metadata into a checked style for a layer and its parts.
 * MapStyleOfSettings walks the settings twice, first to learn which parts are for values, then to
 * send each one to ApplyMapSetting or ApplyValuePartSetting. Those parse the text through small
 * helpers that write to a field only when the value is good, so a bad value costs a warning and
 * the field stays as it was. NamesPartStyle later builds the style of one Names part from the
 * finished layer style, reading the same settings again.
 */
#include "UMapStyle.h"

#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// The range ZoomLevel accepts, both ends included, and the values "min" and "max" stand for.
// ZoomText spells the same two numbers out in its message and NamesPartStyle resets to them, so
// the three places have to change together.
constexpr double ZoomLevelMin = -25;
constexpr double ZoomLevelMax = 100;

const QString& KeepsDefault()
{
    static const QString text = QStringLiteral("; it keeps its default");
    return text;
}

QString Quoted(const QString& AText)
{
    return QLatin1Char('"') + AText + QLatin1Char('"');
}

// "a color #RRGGBB, not \"x\"" and the like: the text of a bad value.
QString NotValue(const char* AText, const QString& AValue)
{
    return QLatin1String(AText) + QStringLiteral("not ") + Quoted(AValue);
}

// Gives every bad value the same shape of warning. A line-width of 12 on a table with no such
// column reads: map:line-width: a number of pixels from 0 to 10, or a column of the table, not
// "12"; it keeps its default.
void AddBad(QStringList& AWarnings, const QString& AFullKey, const QString& AText)
{
    AWarnings.append(QStringLiteral("map:") + AFullKey + QStringLiteral(": ") + AText + KeepsDefault());
}

// A number within [ALow, AHigh]; the low end excluded when ALowOpen.
bool NumberIn(const QString& AValue, double ALow, bool ALowOpen, double AHigh, double& AResult)
{
    // Parsed into a local, so AResult is untouched on failure. Callers rely on this: they pass a
    // field of the style directly and expect it to keep its value when the text is bad.
    double v = 0;
    if (!TryStrToFloatInv(AValue, v) || !std::isfinite(v))
        return false;
    // The low end 0 is open for sizes that must not vanish: with ALowOpen a 0 is refused, without
    // it a 0 passes. The high end is always included.
    if (ALowOpen ? !(v > ALow) : !(v >= ALow))
        return false;
    if (!(v <= AHigh))
        return false;
    AResult = v;
    return true;
}

// For values with no range of their own, such as the ends of the ramp: negative numbers and 0
// pass, infinities and NaN do not. As in NumberIn, AResult changes only on success.
bool AnyNumber(const QString& AValue, double& AResult)
{
    double v = 0;
    if (!TryStrToFloatInv(AValue, v) || !std::isfinite(v))
        return false;
    AResult = v;
    return true;
}

// The words are tried before the number, ignoring case, so "MAX" gives 100, "-25" gives -25 and
// "101" fails. AResult is written only on success.
bool ZoomLevel(const QString& AValue, double& AResult)
{
    if (SameTextAscii(AValue, QLatin1String("min"))) {
        AResult = ZoomLevelMin;
        return true;
    }
    if (SameTextAscii(AValue, QLatin1String("max"))) {
        AResult = ZoomLevelMax;
        return true;
    }
    return NumberIn(AValue, ZoomLevelMin, false, ZoomLevelMax, AResult);
}

// Accepts just the two words, in either case; "true", "1" and an empty value fail and leave
// AResult alone, which ApplyYesNo needs because it passes the field itself.
bool YesNo(const QString& AValue, bool& AResult)
{
    if (SameTextAscii(AValue, QLatin1String("yes"))) {
        AResult = true;
        return true;
    }
    if (SameTextAscii(AValue, QLatin1String("no"))) {
        AResult = false;
        return true;
    }
    return false;
}

// The index of AValue in AWords ignoring case; -1 when none.
int WordIndex(const QString& AValue, const QStringList& AWords)
{
    for (int i = 0; i < AWords.size(); ++i)
        if (SameTextAscii(AValue, AWords[i]))
            return i;
    return -1;
}

// Compares trimmed and without regard to case, so " Name" finds the column "name". The callers
// store the text as the setting wrote it, not as the table spells it, so a later lookup of the
// column has to be as tolerant.
bool IsColumn(const QString& AValue, const QStringList& AColumns)
{
    const QString value = TrimmedText(AValue);
    for (const QString& column : AColumns)
        if (SameTextAscii(TrimmedText(column), value))
            return true;
    return false;
}

QString NoColumnText(const QString& AValue)
{
    return QStringLiteral("the table has no column ") + Quoted(AValue);
}

// A column setting: a named column takes the value as written, an empty
// value clears the field.
void ApplyColumn(QString& AField, const QString& AValue, const QStringList& AColumns, const QString& AFullKey,
                 QStringList& AWarnings)
{
    // The empty value is tested first because here it is a valid request to use no column, not an
    // unknown column name. An unknown name leaves the field as it was.
    if (AValue.isEmpty())
        AField.clear();
    else if (IsColumn(AValue, AColumns))
        AField = AValue;
    else
        AddBad(AWarnings, AFullKey, NoColumnText(AValue));
}

// A symbol name as the style keeps it (lower case); false with the warning
// text otherwise.
bool SymbolValue(const QString& AValue, QString& AResult, QString& AText)
{
    if (IsMapSymbolName(AValue)) {
        // Stored trimmed and in lower case, the spelling MapSymbolNames uses, so "Aviation:VOR"
        // becomes "aviation:vor" and can be compared exactly from here on. On failure AResult
        // stays as it was and only AText is filled.
        AResult = LowerAscii(TrimmedText(AValue));
        return true;
    }
    // A picture is refused like any unknown name; the prefix is recognized only to give a message
    // that says why, instead of the list of symbols.
    if (AValue.startsWith(QLatin1String("image:"), Qt::CaseInsensitive))
        AText = QStringLiteral("a picture of the layer's own (") + Quoted(AValue) +
                QStringLiteral(") is not drawn yet");
    else
        AText = Quoted(AValue) + QStringLiteral(" is not a symbol (") +
                MapSymbolNames().join(QStringLiteral(", ")) + QLatin1Char(')');
    return false;
}

// AWord fills both places of the message, so "rank" gives: pairs of a zoom factor and a rank,
// zoom:rank, separated by commas, or nothing.
QString StepsText(const QString& AWord, const QString& AValue)
{
    return QStringLiteral("pairs of a zoom factor and a ") + AWord + QStringLiteral(", zoom:") + AWord +
           QStringLiteral(", separated by commas, or nothing, not ") + Quoted(AValue);
}

QString PixelsText(int AHigh, const QString& AValue)
{
    return QStringLiteral("a number of pixels from 0 to %1, not ").arg(AHigh) + Quoted(AValue);
}

QString ZoomText(const QString& AValue)
{
    return QStringLiteral("a zoom level from -25 to 100, min or max, not ") + Quoted(AValue);
}

// These three end in a comma and a space because NotValue puts "not " and the quoted value
// straight after them.
const char* const ColorOrNoneText = "a color #RRGGBB or none, ";
const char* const PlainColorText = "a color #RRGGBB, ";
const char* const YesNoText = "yes or no, ";

bool PlainColor(const QString& AValue, TMapColor& AColor)
{
    // The local is needed because TryParseMapColor resets its output before it parses; handing it
    // AColor would wipe the style's color on a bad value.
    TMapColor c;
    // Refusing the ramp is not enough here: "none" still parses with AAllowRamp false, so the kind
    // is checked too and only #RRGGBB gets through.
    if (!TryParseMapColor(AValue, false, c) || c.Kind != mckColor)
        return false;
    AColor = c;
    return true;
}

// Goes through a local for the same reason as PlainColor. AAllowRamp is true only for fill-color;
// elsewhere "ramp" is reported as a bad value.
bool ColorOrNone(const QString& AValue, bool AAllowRamp, TMapColor& AColor)
{
    TMapColor c;
    if (!TryParseMapColor(AValue, AAllowRamp, c))
        return false;
    AColor = c;
    return true;
}

// Sets a Boolean field from a yes-or-no value, or reports the value.
void ApplyYesNo(bool& AField, const QString& AValue, const QString& AFullKey, QStringList& AWarnings)
{
    if (!YesNo(AValue, AField))
        AddBad(AWarnings, AFullKey, NotValue(YesNoText, AValue));
}

// Both ends count: with AHigh 10, "0" and "10" are taken and "10.5" is reported. AHigh also goes
// into the message, so limit and text cannot drift apart.
void ApplyPixels(double& AField, const QString& AValue, int AHigh, const QString& AFullKey,
                 QStringList& AWarnings)
{
    if (!NumberIn(AValue, 0, false, AHigh, AField))
        AddBad(AWarnings, AFullKey, PixelsText(AHigh, AValue));
}

void ApplyZoom(double& AField, bool& AGiven, const QString& AValue, const QString& AFullKey,
               QStringList& AWarnings)
{
    // AGiven is set only for a good value, so it tells a zoom level that was written from one that
    // is merely the default. A bad value does not take back an earlier good one.
    if (ZoomLevel(AValue, AField))
        AGiven = true;
    else
        AddBad(AWarnings, AFullKey, ZoomText(AValue));
}

bool ContainsIgnoringCase(const QStringList& AList, const QString& AText)
{
    for (const QString& s : AList)
        if (s.compare(AText, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Settings are matched by this form of their name: trimmed and lower case. The exact comparisons
// further down, in the is() tests and the contains() calls on the lists of settings, depend on it.
QString KeyOf(const TMapSetting& ASetting)
{
    return LowerAscii(TrimmedText(ASetting.Name));
}

} // namespace

// ---------------------------------------------------------------------------
// Tables

const QStringList& MapSymbolNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; the other lists here work the same way. Names must be in lower case, since
    // SymbolValue lowers what it stores. The order shows in the warning for an unknown symbol.
    static const QStringList names = {
        QStringLiteral("circle"),
        QStringLiteral("square"),
        QStringLiteral("diamond"),
        QStringLiteral("triangle"),
        QStringLiteral("pentagon"),
        QStringLiteral("hexagon"),
        QStringLiteral("octagon"),
        QStringLiteral("star"),
        QStringLiteral("none"),
        QStringLiteral("aviation:threshold"),
        QStringLiteral("aviation:ils"),
        QStringLiteral("aviation:airport"),
        QStringLiteral("aviation:vor"),
        QStringLiteral("aviation:vordme"),
        QStringLiteral("aviation:ndb"),
        QStringLiteral("aviation:fix"),
        QStringLiteral("aviation:dme"),
        QStringLiteral("aviation:tacan"),
        QStringLiteral("aviation:marker"),
    };
    return names;
}

const QStringList& MapLabelPlaceNames()
{
    // The order is part of the meaning: ApplyMapSetting casts the index of the word to
    // TMapLabelPlace, so the words must stand in the order of that enumeration's values.
    // "north-east" has index 4 and becomes the value 4.
    static const QStringList names = {
        QStringLiteral("east"),       QStringLiteral("west"),       QStringLiteral("north"),
        QStringLiteral("south"),      QStringLiteral("north-east"), QStringLiteral("north-west"),
        QStringLiteral("south-east"), QStringLiteral("south-west"), QStringLiteral("center"),
    };
    return names;
}

// IsOwnPartName refuses these, so a key such as "lines.color" never creates a part and ends in a
// warning that lists them.
const QStringList& ReservedPartNames()
{
    static const QStringList names = {QStringLiteral("symbols"), QStringLiteral("outlines"),
                                      QStringLiteral("lines"), QStringLiteral("fills"),
                                      QStringLiteral("names")};
    return names;
}

// What may follow the dot in the key of a value part. MapStyleOfSettings checks against this list
// before it calls ApplyValuePartSetting, so a new setting needs an entry here as well as a branch
// there.
const QStringList& ValuePartSettings()
{
    static const QStringList names = {QStringLiteral("value"),      QStringLiteral("title"),
                                      QStringLiteral("color"),      QStringLiteral("outline-width"),
                                      QStringLiteral("line-width"), QStringLiteral("label-color"),
                                      QStringLiteral("zoom-from"),  QStringLiteral("zoom-to")};
    return names;
}

// What may follow the dot in the key of a Names part. Each entry is also a key of ApplyMapSetting,
// which does the work for the layer and for the part alike; a setting missing here is refused for
// parts even if the layer knows it.
const QStringList& LabelPartSettings()
{
    static const QStringList names = {
        QStringLiteral("label-column"),     QStringLiteral("label-color"),
        QStringLiteral("label-steps"),      QStringLiteral("rank-steps"),
        QStringLiteral("label-min-radius"), QStringLiteral("label-min-width"),
        QStringLiteral("label-min-length"), QStringLiteral("label-place"),
        QStringLiteral("label-gap"),        QStringLiteral("label-title"),
        QStringLiteral("label-zoom-from"),  QStringLiteral("label-zoom-to"),
        QStringLiteral("label-overlap"),    QStringLiteral("label-legs"),
    };
    return names;
}

// The defaults come from TMapStyle itself; a setting that is absent or bad leaves them standing.
TMapStyle DefaultMapStyle()
{
    return TMapStyle();
}

TMapValuePart DefaultValuePart(const QString& AName)
{
    TMapValuePart part;
    part.Name = AName;
    return part;
}

// ---------------------------------------------------------------------------
// Values

bool TryParseMapColor(QStringView AText, bool AAllowRamp, TMapColor& AColor)
{
    // The output is reset first, so after a failure it holds a default color, not the caller's old
    // one. Callers that must keep the old color parse into a local.
    AColor = TMapColor();
    const QString text = TrimmedText(AText);
    if (SameTextAscii(text, QLatin1String("none"))) {
        AColor.Kind = mckNone;
        return true;
    }
    if (AAllowRamp && SameTextAscii(text, QLatin1String("ramp"))) {
        AColor.Kind = mckRamp;
        return true;
    }
    TColor color = 0;
    // The length test comes first and guards text[0] on an empty text. Seven characters are the #
    // and six digits, so the short form #RGB is refused.
    if (text.size() != 7 || text[0] != u'#' || !TryParseHexRGB(text.mid(1), color))
        return false;
    AColor.Kind = mckColor;
    AColor.Color = color;
    return true;
}

bool TryParseGroundSize(QStringView AText, double& AKm, double& APx)
{
    // On success one of the two outputs is set and the other stays 0, which is how callers tell a
    // size on the ground from one on the screen. On failure both are 0.
    AKm = 0;
    APx = 0;
    const QString text = TrimmedText(AText);
    // Walks back from the end over ASCII letters to split number and unit. For "45 m" it stops at
    // index 3: the unit is "m", the number "45" once trimmed, and AKm becomes 45 * 0.001 = 0.045.
    // "45m" gives the same.
    qsizetype unitStart = text.size();
    while (unitStart > 0) {
        const char16_t c = text[unitStart - 1].unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            break;
        --unitStart;
    }
    const QString unit = text.mid(unitStart);
    const QString number = TrimmedText(QStringView(text).left(unitStart));
    struct TUnit
    {
        const char* Name;
        double Km; // 0 for pixels
    };
    static const TUnit units[] = {{"m", 0.001},     {"km", 1},         {"nm", 1.852},
                                  {"mi", 1.609344}, {"ft", 0.0003048}, {"px", 0}};
    const TUnit* found = nullptr;
    for (const TUnit& u : units)
        if (SameTextAscii(unit, QLatin1String(u.Name)))
            found = &u;
    // A bare number has an empty unit, which matches no entry, so "45" fails here: the unit is
    // required. A unit with no number, such as "km", fails too.
    if (!found || number.isEmpty())
        return false;
    double v = 0;
    if (!TryStrToFloatInv(number, v) || !std::isfinite(v) || !(v > 0))
        return false;
    // Pixels are marked by a factor of 0 and have their own limit of 1000. They must leave before
    // the multiplication below, which would turn them into 0 km.
    if (found->Km == 0) {
        if (!(v <= 1000))
            return false;
        APx = v;
        return true;
    }
    // The limit applies after conversion, so it is the same ground size in each unit: "20000 km"
    // passes, while "20000 mi" is about 32187 km and fails.
    const double km = v * found->Km;
    if (!(km <= 20000))
        return false;
    AKm = km;
    return true;
}

bool ParseMapSteps(QStringView AText, QList<TMapStep>& ASteps)
{
    // Cleared before parsing, so a failure leaves an empty list and not the old steps. An empty
    // text is a success with no steps: it is the way to switch the steps off.
    ASteps.clear();
    const QString text = TrimmedText(AText);
    if (text.isEmpty())
        return true;
    QList<TMapStep> steps;
    for (QStringView piece : QStringView(text).split(u',')) {
        // Has to be a named variable: the views in parts point into it and are read until the end
        // of this pass.
        const QString trimmed = TrimmedText(piece);
        const QList<QStringView> parts = QStringView(trimmed).split(u':');
        // One bad piece fails the whole text. That includes the empty piece after a trailing
        // comma: "2:10," is refused, unlike in SplitCommaList, which skips empty pieces.
        if (parts.size() != 2)
            return false;
        TMapStep step;
        // The zoom factor must be above 0, while the threshold below may be 0.
        if (!TryStrToFloatInv(TrimmedText(parts[0]), step.Zoom) || !std::isfinite(step.Zoom) ||
            !(step.Zoom > 0))
            return false;
        if (!TryStrToFloatInv(TrimmedText(parts[1]), step.Threshold) || !std::isfinite(step.Threshold) ||
            !(step.Threshold >= 0))
            return false;
        steps.append(step);
    }
    // The largest zoom comes first, whatever the order written: "2:10, 5:3" becomes 5:3, 2:10. The
    // sort is stable, so steps with the same zoom keep their written order.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const TMapStep& A, const TMapStep& B) { return A.Zoom > B.Zoom; });
    ASteps = steps;
    return true;
}

// Pieces are trimmed and empty ones dropped, so "a, ,b," gives "a" and "b", and a text of nothing
// but commas gives an empty list. Callers have to handle that empty list; duplicates are kept.
QStringList SplitCommaList(QStringView AText)
{
    QStringList result;
    for (QStringView piece : AText.split(u',')) {
        QString trimmed = TrimmedText(piece);
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

bool IsMapSymbolName(QStringView AText)
{
    return WordIndex(TrimmedText(AText), MapSymbolNames()) >= 0;
}

bool SplitPartKey(const QString& AKey, QString& APart, QString& ASetting)
{
    // Splits at the first dot only: "heavy.color" gives "heavy" and "color", while "a.b.c" gives
    // "a" and "b.c". A key without a dot is a setting of the layer: the part is emptied, the whole
    // key becomes the setting and the result is false.
    const qsizetype dot = AKey.indexOf(u'.');
    if (dot < 0) {
        APart.clear();
        ASetting = AKey;
        return false;
    }
    APart = AKey.left(dot);
    ASetting = AKey.mid(dot + 1);
    return true;
}

// Upper case fails, so keys must go through KeyOf first; "Heavy.color" then arrives as "heavy" and
// passes. The empty part of a key like ".color" is refused here too.
bool IsOwnPartName(QStringView AText)
{
    if (AText.isEmpty())
        return false;
    for (const QString& reserved : ReservedPartNames())
        if (SameTextAscii(AText, reserved))
            return false;
    for (QChar ch : AText) {
        const char16_t c = ch.unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Settings

void ApplyMapSetting(TMapStyle& AStyle, const QString& AKey, const QString& AValue,
                     const QStringList& AColumns, const QString& AFullKey, QStringList& AWarnings)
{
    // AKey must already be in lower case and AValue trimmed, as both callers do it. AFullKey
    // serves only the warnings: for a part's setting it carries the part's name, while AKey is the
    // bare setting. Settings are applied one at a time, so a later good value for the same key
    // replaces an earlier one.
    const QString& k = AKey;
    const QString& v = AValue;
    auto is = [&k](const char* AName) { return k == QLatin1String(AName); };
    auto bad = [&](const QString& AText) { AddBad(AWarnings, AFullKey, AText); };

    // Lines
    if (is("line-color")) {
        if (!ColorOrNone(v, false, AStyle.LineColor))
            bad(NotValue(ColorOrNoneText, v));
    } else if (is("line-width")) {
        double w = 0;
        // A number in range wins over a column of the same name. "4" sets the width and drops a
        // column set earlier; a column name leaves the fixed width in place beside it. "12" is out
        // of range and is then still tried as a column.
        if (NumberIn(v, 0, false, 10, w)) {
            AStyle.LineWidth = w;
            AStyle.LineWidthGiven = true;
            AStyle.LineWidthColumn.clear();
        } else if (!v.isEmpty() && IsColumn(v, AColumns))
            AStyle.LineWidthColumn = v;
        else
            bad(QStringLiteral("a number of pixels from 0 to 10, or a column of the table, not ") +
                Quoted(v));
    } else if (is("line-ground-width")) {
        double km = 0, px = 0;
        const bool isSize = TryParseGroundSize(v, km, px);
        // Pixels parse as a size but leave km at 0, so "3 px" fails this test, and the isSize test
        // below keeps it from being looked up as a column; it ends in the warning. Fixed width and
        // column exclude each other: setting one resets the other.
        if (isSize && km > 0) {
            AStyle.LineGroundWidthKm = km;
            AStyle.LineGroundWidthColumn.clear();
        } else if (!isSize && !v.isEmpty() && IsColumn(v, AColumns)) {
            AStyle.LineGroundWidthKm = 0;
            AStyle.LineGroundWidthColumn = v;
        } else
            bad(QStringLiteral(
                    "a size on the ground with its unit (m, km, nm, mi, ft; 45 m, 150 ft) or a column of "
                    "the table, not ") +
                Quoted(v));
    }
    // Fills and the value ramp
    else if (is("fill-color")) {
        if (!ColorOrNone(v, true, AStyle.FillColor))
            bad(NotValue("a color #RRGGBB, none or ramp, ", v));
    } else if (is("fill-opacity")) {
        if (NumberIn(v, 0, false, 1, AStyle.FillOpacity))
            AStyle.FillOpacityGiven = true;
        else
            bad(NotValue("a number from 0 to 1, ", v));
    } else if (is("fill-by"))
        ApplyColumn(AStyle.FillBy, v, AColumns, AFullKey, AWarnings);
    else if (is("fill-closed"))
        ApplyYesNo(AStyle.FillClosed, v, AFullKey, AWarnings);
    else if (is("ramp-low-color") || is("ramp-high-color")) {
        // The two ends of the ramp take a plain color only and store just its color value. The
        // middle color below may also be "none", so that field keeps the kind as well.
        TMapColor c;
        if (PlainColor(v, c))
            (is("ramp-low-color") ? AStyle.RampLowColor : AStyle.RampHighColor) = c.Color;
        else
            bad(NotValue(PlainColorText, v));
    } else if (is("ramp-mid-color")) {
        if (!ColorOrNone(v, false, AStyle.RampMidColor))
            bad(NotValue(ColorOrNoneText, v));
    } else if (is("ramp-low-value")) {
        // The flag records that the number was written, so a given 0 can be told from no value at
        // all.
        if (AnyNumber(v, AStyle.RampLowValue))
            AStyle.RampLowGiven = true;
        else
            bad(NotValue("a number, ", v));
    } else if (is("ramp-high-value")) {
        if (AnyNumber(v, AStyle.RampHighValue))
            AStyle.RampHighGiven = true;
        else
            bad(NotValue("a number, ", v));
    } else if (is("ramp-mid-value")) {
        if (AnyNumber(v, AStyle.RampMidValue))
            AStyle.RampMidGiven = true;
        else
            bad(NotValue("a number, ", v));
    } else if (is("values")) {
        if (SameTextAscii(v, QLatin1String("positive")))
            AStyle.Signed = false;
        else if (SameTextAscii(v, QLatin1String("signed")))
            AStyle.Signed = true;
        else
            bad(NotValue("positive or signed, ", v));
    } else if (is("negative-fill-color")) {
        if (!ColorOrNone(v, false, AStyle.NegativeFillColor))
            bad(NotValue(ColorOrNoneText, v));
    } else if (is("map-color-column"))
        ApplyColumn(AStyle.MapColorColumn, v, AColumns, AFullKey, AWarnings);
    // Symbols
    else if (is("symbol")) {
        QString text;
        if (!SymbolValue(v, AStyle.Symbol, text))
            bad(text);
    } else if (is("outline-color")) {
        if (!ColorOrNone(v, false, AStyle.OutlineColor))
            bad(NotValue(ColorOrNoneText, v));
    } else if (is("outline-width"))
        ApplyPixels(AStyle.OutlineWidth, v, 10, AFullKey, AWarnings);
    else if (is("size")) {
        if (SameTextAscii(v, QLatin1String("ground")))
            AStyle.Size = mssGround;
        else if (SameTextAscii(v, QLatin1String("screen")))
            AStyle.Size = mssScreen;
        else
            bad(NotValue("ground or screen, ", v));
    } else if (is("scale")) {
        if (SameTextAscii(v, QLatin1String("linear")))
            AStyle.Scale = mscLinear;
        else if (SameTextAscii(v, QLatin1String("log")))
            AStyle.Scale = mscLog;
        else if (SameTextAscii(v, QLatin1String("none")))
            AStyle.Scale = mscNone;
        else
            bad(NotValue("linear, log or none, ", v));
    } else if (is("density")) {
        // HUGE_VAL means no upper limit; NumberIn still refuses infinity itself.
        if (!NumberIn(v, 0, true, HUGE_VAL, AStyle.Density))
            bad(NotValue("a number greater than 0, ", v));
    } else if (is("min-radius") || is("max-radius")) {
        if (!NumberIn(v, 0, true, 20000, is("min-radius") ? AStyle.MinRadius : AStyle.MaxRadius))
            bad(QStringLiteral("a number greater than 0 and up to 20000, not ") + Quoted(v));
    } else if (is("overlay-symbol")) {
        QString text;
        if (v.isEmpty())
            AStyle.OverlaySymbol.clear();
        else if (!SymbolValue(v, AStyle.OverlaySymbol, text))
            bad(text);
    } else if (is("overlay-symbol-column"))
        ApplyColumn(AStyle.OverlaySymbolColumn, v, AColumns, AFullKey, AWarnings);
    else if (is("symbol-size")) {
        double km = 0, px = 0;
        // Exactly one source of the size remains: a size with a unit clears the column, and a
        // column clears the size and its flag. Of km and px one is 0, as TryParseGroundSize leaves
        // it.
        if (TryParseGroundSize(v, km, px)) {
            AStyle.SymbolSizeGiven = true;
            AStyle.SymbolSizeKm = km;
            AStyle.SymbolSizePx = px;
            AStyle.SymbolSizeColumn.clear();
        } else if (!v.isEmpty() && IsColumn(v, AColumns)) {
            AStyle.SymbolSizeGiven = false;
            AStyle.SymbolSizeKm = 0;
            AStyle.SymbolSizePx = 0;
            AStyle.SymbolSizeColumn = v;
        } else
            bad(QStringLiteral(
                    "a size with its unit (m, km, nm, mi, ft, px; 2.5 nm, 160 m, 3 px) or a column of the "
                    "table, not ") +
                Quoted(v));
    } else if (is("symbol-min-size")) {
        double km = 0, px = 0;
        // "5 px" is taken here and a bare "5" by NumberIn below, because TryParseGroundSize wants
        // a unit. "5 km" parses with px at 0, so it falls through and is reported: this minimum is
        // on the screen only.
        if (TryParseGroundSize(v, km, px) && px > 0)
            AStyle.SymbolMinSizePx = px;
        else if (!NumberIn(v, 0, true, 1000, AStyle.SymbolMinSizePx))
            bad(QStringLiteral("a number of pixels above 0 and at most 1000 (5, 5 px), not ") + Quoted(v));
    } else if (is("symbols-over-lines"))
        ApplyYesNo(AStyle.SymbolsOverLines, v, AFullKey, AWarnings);
    else if (is("value-column"))
        ApplyColumn(AStyle.ValueColumn, v, AColumns, AFullKey, AWarnings);
    // Labels
    else if (is("label-column")) {
        if (v.isEmpty())
            AStyle.LabelColumn = QStringLiteral("name");
        else {
            // All names are checked before the field changes, so one unknown column rejects the
            // whole list and the old one stays. The names are joined again with ", ", which makes
            // "name ,code" into "name, code". An empty value means the column "name", not no
            // label.
            const QStringList pieces = SplitCommaList(v);
            for (const QString& piece : pieces)
                if (!IsColumn(piece, AColumns)) {
                    bad(NoColumnText(piece));
                    return;
                }
            if (!pieces.isEmpty())
                AStyle.LabelColumn = pieces.join(QStringLiteral(", "));
        }
    } else if (is("label-color")) {
        if (!PlainColor(v, AStyle.LabelColor))
            bad(NotValue(PlainColorText, v));
    } else if (is("label-steps") || is("rank-steps")) {
        const bool ranks = is("rank-steps");
        QList<TMapStep> steps;
        // Parsed into a local because ParseMapSteps clears its output even when it fails. An empty
        // value is good and sets the flag with an empty list, so "no steps" differs from "not
        // set".
        if (ParseMapSteps(v, steps)) {
            (ranks ? AStyle.RankSteps : AStyle.LabelSteps) = steps;
            (ranks ? AStyle.RankStepsGiven : AStyle.LabelStepsGiven) = true;
        } else
            bad(StepsText(ranks ? QStringLiteral("rank") : QStringLiteral("value"), v));
    } else if (is("label-min-radius")) {
        if (!NumberIn(v, 0, true, 1000, AStyle.LabelMinRadius))
            bad(QStringLiteral("a number of pixels greater than 0 and up to 1000, not ") + Quoted(v));
    } else if (is("label-min-width"))
        ApplyPixels(AStyle.LabelMinWidth, v, 2000, AFullKey, AWarnings);
    else if (is("label-min-length"))
        ApplyPixels(AStyle.LabelMinLength, v, 5000, AFullKey, AWarnings);
    else if (is("label-place")) {
        const int place = WordIndex(v, MapLabelPlaceNames());
        if (place >= 0)
            AStyle.LabelPlace = TMapLabelPlace(place);
        else
            bad(QStringLiteral("one of ") + MapLabelPlaceNames().join(QStringLiteral(", ")) +
                QStringLiteral(", not ") + Quoted(v));
    } else if (is("label-gap"))
        ApplyPixels(AStyle.LabelGap, v, 100, AFullKey, AWarnings);
    else if (is("label-title"))
        AStyle.LabelTitle = v;
    else if (is("label-zoom-from"))
        ApplyZoom(AStyle.LabelZoomFrom, AStyle.LabelZoomFromGiven, v, AFullKey, AWarnings);
    else if (is("label-zoom-to"))
        ApplyZoom(AStyle.LabelZoomTo, AStyle.LabelZoomToGiven, v, AFullKey, AWarnings);
    else if (is("label-overlap"))
        ApplyYesNo(AStyle.LabelOverlap, v, AFullKey, AWarnings);
    else if (is("label-legs"))
        ApplyYesNo(AStyle.LabelLegs, v, AFullKey, AWarnings);
    // The layer as a whole
    else if (is("shown"))
        ApplyYesNo(AStyle.Shown, v, AFullKey, AWarnings);
    else if (is("zoom-from"))
        ApplyZoom(AStyle.ZoomFrom, AStyle.ZoomFromGiven, v, AFullKey, AWarnings);
    else if (is("zoom-to"))
        ApplyZoom(AStyle.ZoomTo, AStyle.ZoomToGiven, v, AFullKey, AWarnings);
    else if (is("parent-layer")) {
        // Slashes are stripped from both ends and kept inside: "/a/b/" gives from 1 and to 4, thus
        // "a/b". The test from < to stops a value of slashes alone from running past the ends; it
        // gives an empty parent that still counts as given.
        qsizetype from = 0, to = v.size();
        while (from < to && v[from] == u'/')
            ++from;
        while (to > from && v[to - 1] == u'/')
            --to;
        AStyle.ParentLayer = v.mid(from, to - from);
        AStyle.ParentLayerGiven = true;
    } else if (is("join-by"))
        ApplyColumn(AStyle.JoinBy, v, AColumns, AFullKey, AWarnings);
    else if (is("hover-columns")) {
        // An unknown column costs only itself, unlike in label-column: the known ones are kept in
        // their order. The new list replaces the old one even when it ends up empty.
        QStringList columns;
        for (const QString& piece : SplitCommaList(v)) {
            if (IsColumn(piece, AColumns))
                columns.append(piece);
            else
                AWarnings.append(QStringLiteral("map:hover-columns: ") + NoColumnText(piece) +
                                 QStringLiteral("; it is left out"));
        }
        AStyle.HoverColumns = columns;
    } else if (is("value-name"))
        AStyle.ValueName = v;
    else if (is("value-unit"))
        AStyle.ValueUnit = v;
    else if (is("group-name"))
        AStyle.GroupName = v;
    // Keys that set nothing
    else if (is("title"))
        AWarnings.append(QStringLiteral("map:title is not a setting: the title is dc:title; it is ignored"));
    else if (is("layer"))
        AWarnings.append(QStringLiteral(
            "map:layer belongs in the root metadata.xml (the list of the layers); it is ignored"));
    else if (is("name-steps") || is("name-min-radius") || is("name-min-width"))
        AWarnings.append(QStringLiteral("map:") + AFullKey +
                         QStringLiteral(" is a setting of the older files; a map data file calls it label-") +
                         k.mid(5) + QStringLiteral(": it is ignored"));
    else
        AWarnings.append(QStringLiteral("map:") + AFullKey +
                         QStringLiteral(" is not a setting; it is ignored"));
}

namespace {

QString NotValuePartSetting(const QString& AFullKey)
{
    return QStringLiteral("map:") + AFullKey +
           QStringLiteral(" is not a setting: a part of its own for values has the settings ") +
           ValuePartSettings().join(QStringLiteral(", ")) + QStringLiteral("; it is ignored");
}

} // namespace

void ApplyValuePartSetting(TMapValuePart& APart, const QString& AKey, const QString& AValue,
                           const QString& AFullKey, QStringList& AWarnings)
{
    // Works like ApplyMapSetting but on the smaller set of fields of one value part. AKey is the
    // setting without the part's name, in lower case; AFullKey has both, for the warnings.
    const QString& k = AKey;
    const QString& v = AValue;
    auto is = [&k](const char* AName) { return k == QLatin1String(AName); };
    auto bad = [&](const QString& AText) { AddBad(AWarnings, AFullKey, AText); };
    if (is("value")) {
        // "a, b" gives the part two values. An empty value, or one of commas only, is reported and
        // leaves the list as it was.
        const QStringList values = SplitCommaList(v);
        if (values.isEmpty())
            bad(NotValue("a value of the column, or several separated by commas, ", v));
        else
            APart.Values = values;
    } else if (is("title"))
        APart.Title = v;
    else if (is("color")) {
        if (!PlainColor(v, APart.Color))
            bad(NotValue(PlainColorText, v));
    } else if (is("label-color")) {
        if (!PlainColor(v, APart.LabelColor))
            bad(NotValue(PlainColorText, v));
    } else if (is("outline-width"))
        ApplyPixels(APart.OutlineWidth, v, 10, AFullKey, AWarnings);
    else if (is("line-width"))
        ApplyPixels(APart.LineWidth, v, 10, AFullKey, AWarnings);
    else if (is("zoom-from"))
        ApplyZoom(APart.ZoomFrom, APart.ZoomFromGiven, v, AFullKey, AWarnings);
    else if (is("zoom-to"))
        ApplyZoom(APart.ZoomTo, APart.ZoomToGiven, v, AFullKey, AWarnings);
    else
        AWarnings.append(NotValuePartSetting(AFullKey));
}

// ---------------------------------------------------------------------------
// Layers and parts

TMapStyle MapStyleOfSettings(const TDataMetadata& AMetadata, const QStringList& AColumns,
                             QStringList& AWarnings)
{
    TMapStyle style = DefaultMapStyle();
    QStringList valuePartNames;
    QString part, setting;

    // A first pass is needed because one key, "value", decides the kind of the whole part, and it
    // may come after the part's other settings. With "heavy.color" before "heavy.value", one pass
    // would take heavy for a Names part and refuse its color. SplitPartKey must stay first in the
    // condition, since it fills part and setting for the tests after it.
    for (const TMapSetting& s : AMetadata.Map) {
        if (SplitPartKey(KeyOf(s), part, setting) && setting == QLatin1String("value") &&
            IsOwnPartName(part) && !ContainsIgnoringCase(valuePartNames, part))
            valuePartNames.append(part);
    }

    for (const TMapSetting& s : AMetadata.Map) {
        const QString key = KeyOf(s);
        const QString value = TrimmedText(s.Value);
        if (!SplitPartKey(key, part, setting)) {
            ApplyMapSetting(style, key, value, AColumns, key, AWarnings);
            continue;
        }
        if (!IsOwnPartName(part)) {
            AWarnings.append(
                QStringLiteral("map:") + key + QStringLiteral(": ") + Quoted(part) +
                QStringLiteral(" cannot be the name of a part of its own (lower-case letters, digits and "
                               "-, not ") +
                ReservedPartNames().join(QStringLiteral(", ")) + QStringLiteral("); it is ignored"));
            continue;
        }
        // The kind of the part decides which settings it may have. "label-color" is in both lists
        // and goes to the value part here, to a Names part otherwise.
        if (ContainsIgnoringCase(valuePartNames, part)) {
            if (!ValuePartSettings().contains(setting)) {
                AWarnings.append(NotValuePartSetting(key));
                continue;
            }
            int index = -1;
            for (int i = 0; i < style.ValueParts.size(); ++i)
                if (style.ValueParts[i].Name.compare(part, Qt::CaseInsensitive) == 0) {
                    index = i;
                    break;
                }
            // The part is created at its first accepted setting, so ValueParts follows the order
            // of the settings. That order matters below, where a value claimed twice goes to the
            // earlier part.
            if (index < 0) {
                style.ValueParts.append(DefaultValuePart(part));
                index = int(style.ValueParts.size()) - 1;
            }
            ApplyValuePartSetting(style.ValueParts[index], setting, value, key, AWarnings);
            continue;
        }
        if (!LabelPartSettings().contains(setting)) {
            AWarnings.append(
                QStringLiteral("map:") + key +
                QStringLiteral(" is not a setting: a Names part of its own has the label settings (") +
                LabelPartSettings().join(QStringLiteral(", ")) + QStringLiteral("); it is ignored"));
            continue;
        }
        // Only the name is recorded, once, in the order of first appearance. It is recorded even
        // when the value turns out bad, so the part exists and falls back on the layer's style.
        if (!ContainsIgnoringCase(style.LabelParts, part))
            style.LabelParts.append(part);
        // Only to report a bad value: the part's style is built by NamesPartStyle.
        TMapStyle scratch = DefaultMapStyle();
        ApplyMapSetting(scratch, setting, value, AColumns, key, AWarnings);
    }

    // Checked after the loop because the two keys may come in either order. It is only a notice:
    // the overlay symbol stays set.
    if (!style.OverlaySymbol.isEmpty() && style.OverlaySymbolColumn.isEmpty())
        AWarnings.append(
            QStringLiteral("map:overlay-symbol has no overlay-symbol-column: it is drawn on every point"));

    // Also has to wait for the end of the loop, since value-column may follow the parts. Without
    // that column there is nothing to compare the values with, so one warning names all the parts
    // and the list is emptied, leaving the loop below nothing to do.
    if (!style.ValueParts.isEmpty()) {
        if (style.ValueColumn.isEmpty()) {
            QStringList keys;
            for (const TMapValuePart& p : style.ValueParts)
                keys.append(p.Name + QStringLiteral(".value"));
            AWarnings.append(
                QStringLiteral("map:") + keys.join(QStringLiteral(", ")) +
                QStringLiteral(": the parts of their own for values have no value-column (a column of "
                               "the table); they are ignored"));
            style.ValueParts.clear();
        }
        // Each value belongs to one part at most, ignoring case. If the first part has "a, b" and
        // the second "B, c", the second keeps only "c" and "B" is reported. A part that loses all
        // its values stays in the list with none.
        QStringList taken;
        for (TMapValuePart& p : style.ValueParts) {
            QStringList kept;
            for (const QString& value : p.Values) {
                if (ContainsIgnoringCase(taken, value)) {
                    AWarnings.append(QStringLiteral("map:") + p.Name + QStringLiteral(".value: ") +
                                     Quoted(value) +
                                     QStringLiteral(" is a value of a part before it; it stays that part's"));
                    continue;
                }
                taken.append(value);
                kept.append(value);
            }
            p.Values = kept;
        }
    }
    return style;
}

TMapStyle NamesPartStyle(const TMapStyle& ALayerStyle, const TDataMetadata& AMetadata,
                         const QStringList& AColumns, const QString& APart)
{
    // Starts from the layer's finished style, so a label setting the part does not give is
    // inherited. The part lists, the title and the label zoom range are reset: they belong to the
    // layer's own labels, and the part shows at all zoom levels unless it sets its own limits.
    TMapStyle style = ALayerStyle;
    style.LabelParts.clear();
    style.ValueParts.clear();
    style.LabelTitle.clear();
    style.LabelZoomFrom = -25;
    style.LabelZoomTo = 100;
    style.LabelZoomFromGiven = false;
    style.LabelZoomToGiven = false;
    // Warnings collected here are dropped, because MapStyleOfSettings has already reported the
    // same bad values through its scratch style.
    QStringList ignored;
    QString part, setting;
    for (const TMapSetting& s : AMetadata.Map) {
        const QString key = KeyOf(s);
        // Keeps only this part's label settings and applies them in the order of the metadata, so
        // the last good value wins; a bad one leaves what was inherited. APart is not checked
        // against LabelParts: a name without settings simply yields the layer's style with the
        // resets above.
        if (SplitPartKey(key, part, setting) && SameTextAscii(part, TrimmedText(APart)) &&
            LabelPartSettings().contains(setting))
            ApplyMapSetting(style, setting, TrimmedText(s.Value), AColumns, key, ignored);
    }
    return style;
}
