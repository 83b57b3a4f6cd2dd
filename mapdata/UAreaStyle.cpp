/*
 * Works out fill colours for a table of areas and the texts shown for one area, reading cells as
 * strings and finding special columns by header name. For colours, AreaFillColors first gathers
 * the value range or the distinct fill-by values, then goes through the areas again to choose each
 * colour, with RampColor for ramp values. For texts, NumericAreaColumns judges whole columns, and
 * its flags tell AreaHoverText and AreaFeatureProperties which cells to format as numbers. Nothing
 * is kept between calls, so results depend on the table and style passed in.
 */
#include "UAreaStyle.h"

#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"
#include "mapdata/UMapStyle.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

// AreaFillColors wraps positions with a literal 12, so the length here and that divisor must
// change together. The order matters too, since a value's sorted position picks its entry.
const std::array<TColor, 12> FillByPalette = {0xC7D38D, 0xB3FFFF, 0xDABABE, 0x7280FB, 0xD3B180, 0x62B4FD,
                                              0x69DEB3, 0xE5CDFC, 0xD9D9D9, 0xBD80BC, 0xC5EBCC, 0x6FEDFF};

namespace {

// The area's cell in a column; '' beyond its values or for a missing column.
QString Cell(const TCountries& AAreas, int AArea, int AColumn)
{
    return AAreas.Value(AArea, AColumn);
}

// Guards the cell reads and the Items(AArea) call of the text routines, which give an empty result
// for an index outside the table.
bool ValidArea(const TCountries& AAreas, int AArea)
{
    return AArea >= 0 && AArea < AAreas.Count();
}

// The header is trimmed, so one written with blanks around it still matches in IsColumnNamed. An
// index outside the header gives an empty name, which equals none of the names tested here.
QString ColumnName(const TCountries& AAreas, int AColumn)
{
    return AColumn >= 0 && AColumn < AAreas.Columns().size() ? TrimmedText(AAreas.Columns()[AColumn])
                                                             : QString();
}

bool IsColumnNamed(const TCountries& AAreas, int AColumn, const char* AName)
{
    return AColumn >= 0 && SameTextAscii(ColumnName(AAreas, AColumn), QLatin1String(AName));
}

// The area's value cell as a number; false when it does not read or is NaN.
bool AreaValue(const TCountries& AAreas, int AArea, int AValueColumn, double& AValue)
{
    return TryStrToFloatInv(Cell(AAreas, AArea, AValueColumn), AValue) && !std::isnan(AValue);
}

} // namespace

// Translates the map colour parser's kinds into the style's kinds. Color stays 0 for none and
// ramp, so Kind must be looked at before Color is used.
bool TryParseStyleColor(QStringView AText, bool AAllowRamp, TStyleColor& AColor)
{
    AColor.Color = 0;
    TMapColor color;
    if (!TryParseMapColor(AText, AAllowRamp, color))
        return false;
    switch (color.Kind) {
    case mckNone:
        AColor.Kind = sckNone;
        break;
    case mckRamp:
        AColor.Kind = sckRamp;
        break;
    default:
        AColor.Kind = sckColor;
        AColor.Color = color.Color;
        break;
    }
    return true;
}

TColor MixColors(TColor AFrom, TColor ATo, double AFraction)
{
    return BlendColors(AFrom, ATo, AFraction);
}

// Turns the value into a fraction of the ramp and mixes the end colours by it. With ends 0 and 200
// and no middle colour, the value 50 gives (50 - 0) / (200 - 0) = 0.25, a quarter of the way from
// low to high. Values beyond a given end take that end's colour, because MixColors holds the
// fraction within 0..1.
TColor RampColor(double AValue, const TAreaStyle& AStyle, double ALeast, double AGreatest)
{
    const double low = AStyle.RampLowGiven ? AStyle.RampLowValue : ALeast;
    const double high = AStyle.RampHighGiven ? AStyle.RampHighValue : AGreatest;
    if (AStyle.RampMidColor.Kind != sckColor) {
        // Also prevents a division by zero when the readable values are all the same; those areas
        // then take the low colour.
        if (high > low)
            return MixColors(AStyle.RampLowColor, AStyle.RampHighColor, (AValue - low) / (high - low));
        return AStyle.RampLowColor;
    }
    const TColor mid = AStyle.RampMidColor.Color;
    double middle;
    // Without a given middle, a range that crosses zero turns at zero, so the middle colour parts
    // negative from positive values. Ends of -10 and 30 put it at 0, and the value 15 is then
    // mixed 15 / 30 of the way from middle to high; ends of 10 and 30 put it at 20.
    if (AStyle.RampMidGiven)
        middle = AStyle.RampMidValue;
    else if (low < 0 && high > 0)
        middle = 0;
    else
        middle = (low + high) / 2;
    if (AValue <= middle) {
        // A middle at or below the low end leaves no lower part to mix in and would make the
        // divisor zero or negative.
        if (middle > low)
            return MixColors(AStyle.RampLowColor, mid, (AValue - low) / (middle - low));
        return mid;
    }
    if (high > middle)
        return MixColors(mid, AStyle.RampHighColor, (AValue - middle) / (high - middle));
    return AStyle.RampHighColor;
}

// Each area tries up to three sources in turn: its own colour cell, its fill-by value and last the
// style's fill colour. A colour cell that does not parse, or an empty fill-by cell, passes the
// area on to the next source, so a colour column overrides the rest just where it is filled in.
QList<TColor> AreaFillColors(const TCountries* AAreas, const TAreaStyle& AStyle, TColor ALayerColor,
                             bool AFilled)
{
    QList<TColor> result;
    if (!AFilled || !AAreas || AAreas->Count() == 0)
        return result;
    const TCountries& areas = *AAreas;
    const int valueColumn = areas.ColumnIndex(u"value");
    int colorColumn = areas.ColumnIndex(u"color");
    if (colorColumn < 0)
        colorColumn = areas.ColumnIndex(u"fill-color");
    const int fillByColumn = AStyle.FillBy.isEmpty() ? -1 : areas.ColumnIndex(AStyle.FillBy);
    const bool ramp = AStyle.FillColor.Kind == sckRamp && valueColumn >= 0;
    if (colorColumn < 0 && fillByColumn < 0 && !ramp)
        return result;

    // The start values are the wrong way round so that the first readable value replaces both.
    // They stay so when no value can be read, but then no area reaches RampColor, since the second
    // pass applies the same AreaValue test.
    double least = std::numeric_limits<double>::max();
    double greatest = -std::numeric_limits<double>::max();
    if (ramp)
        for (int i = 0; i < areas.Count(); ++i) {
            double v = 0;
            if (AreaValue(areas, i, valueColumn, v)) {
                least = std::min(least, v);
                greatest = std::max(greatest, v);
            }
        }

    // The distinct fill-by values sorted ignoring case; values differing only
    // in case are one.
    QHash<QString, int> fillByIndex; // case-folded value -> palette position
    if (fillByColumn >= 0) {
        QStringList distinct;
        QStringList keys;
        for (int i = 0; i < areas.Count(); ++i) {
            const QString cell = Cell(areas, i, fillByColumn);
            if (cell.isEmpty())
                continue;
            const QString key = cell.toCaseFolded();
            if (fillByIndex.contains(key))
                continue;
            // The first spelling met stands for the value in the sort; the 0 is a placeholder
            // until the sorted positions are known.
            fillByIndex.insert(key, 0);
            distinct.append(cell);
        }
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(distinct.begin(), distinct.end(), [&collator](const QString& A, const QString& B) {
            const int c = collator.compare(A, B);
            if (c != 0)
                return c < 0;
            // Settles values the collator ranks equal although their keys differ. Without it their
            // order, and so their colours, would be left to std::sort, which is not stable.
            return A.toCaseFolded() < B.toCaseFolded();
        });
        for (int i = 0; i < distinct.size(); ++i)
            fillByIndex[distinct[i].toCaseFolded()] = i;
    }

    result.reserve(areas.Count());
    for (int i = 0; i < areas.Count(); ++i) {
        if (colorColumn >= 0) {
            TStyleColor color;
            // A cell that reads as none is a valid answer: the area gets no fill and does not fall
            // through to the fill-by value or the style.
            if (TryParseStyleColor(Cell(areas, i, colorColumn), false, color)) {
                result.append(color.Kind == sckColor ? color.Color : clNone);
                continue;
            }
        }
        if (fillByColumn >= 0) {
            const QString cell = Cell(areas, i, fillByColumn);
            if (!cell.isEmpty()) {
                // Positions past the palette start again: the 13th distinct value has position 12,
                // and 12 % 12 = 0 gives it the first colour.
                result.append(FillByPalette[std::size_t(fillByIndex.value(cell.toCaseFolded()) % 12)]);
                continue;
            }
        }
        switch (AStyle.FillColor.Kind) {
        case sckNone:
            result.append(clNone);
            break;
        case sckColor:
            result.append(AStyle.FillColor.Color);
            break;
        case sckRamp: {
            double v = 0;
            // An area without a readable value gets no fill rather than an end colour, so missing
            // data cannot be taken for a low value.
            if (valueColumn >= 0 && AreaValue(areas, i, valueColumn, v))
                result.append(RampColor(v, AStyle, least, greatest));
            else
                result.append(clNone);
            break;
        }
        default:
            result.append(ALayerColor);
            break;
        }
    }
    if (std::all_of(result.cbegin(), result.cend(), [&result](TColor C) { return C == result.first(); }))
        result.clear();
    return result;
}

// A hover list in the style replaces the default set completely. Its columns come in the style's
// order, names not found are dropped, and if none is found the result is empty. The name column is
// left out because AreaHoverText already starts with the name.
QList<int> AreaHoverColumns(const TCountries& AAreas, const TAreaStyle& AStyle)
{
    QList<int> result;
    if (!AStyle.HoverColumns.isEmpty()) {
        for (const QString& name : AStyle.HoverColumns) {
            const int column = AAreas.ColumnIndex(TrimmedText(name));
            if (column >= 0 && !IsColumnNamed(AAreas, column, "name"))
                result.append(column);
        }
        return result;
    }
    // The parent column is hidden because AreaHoverText writes the parent chain after the name;
    // without this entry the nearest parent would show twice.
    static const char* const hidden[] = {"name",       "label-latitude", "label-longitude",
                                         "fill-color", "color",          "parent"};
    for (int column = 0; column < AAreas.Columns().size(); ++column) {
        bool shown = true;
        for (const char* name : hidden)
            if (IsColumnNamed(AAreas, column, name))
                shown = false;
        if (shown)
            result.append(column);
    }
    return result;
}

// The style's names win for the value and group columns, and a parent column is headed by the
// title of the parent table. Value and group without a style name go through ColumnCaption like
// ordinary columns.
QString AreaColumnCaption(const TCountries& AAreas, int AColumn, const TAreaStyle& AStyle)
{
    if (IsColumnNamed(AAreas, AColumn, "value") && !AStyle.ValueName.isEmpty())
        return AStyle.ValueName;
    if (IsColumnNamed(AAreas, AColumn, "group") && !AStyle.GroupName.isEmpty())
        return AStyle.GroupName;
    if (IsColumnNamed(AAreas, AColumn, "parent")) {
        QString title;
        if (AAreas.ParentAreas())
            title = TrimmedText(AAreas.ParentAreas()->Metadata().First(dcTitle));
        return title.isEmpty() ? QStringLiteral("Parent") : title;
    }
    return ColumnCaption(ColumnName(AAreas, AColumn));
}

// The leading-zero test keeps codes as text, since formatting them as numbers would lose the
// zeros; "0" and "0.5" pass because nothing or a point follows the zero. ANumber is written only
// on success, so the caller's start value survives a refusal.
bool IsPlainNumber(QStringView AText, double& ANumber)
{
    QStringView rest = AText;
    if (rest.startsWith(u'-'))
        rest = rest.mid(1);
    if (rest.isEmpty())
        return false;
    if (rest[0] == u'0' && rest.size() > 1 && rest[1] != u'.')
        return false;
    double v = 0;
    if (!TryStrToFloatInv(AText, v) || !std::isfinite(v))
        return false;
    ANumber = v;
    return true;
}

// One filled cell that is not a plain number makes the whole column text and ends its scan, so a
// column of 1, 2 and 007 stays unformatted throughout. The id column is refused from the start,
// because ids are keys even when they look like numbers.
QList<bool> NumericAreaColumns(const TCountries& AAreas)
{
    QList<bool> result;
    for (int column = 0; column < AAreas.Columns().size(); ++column) {
        bool numeric = !IsColumnNamed(AAreas, column, "id");
        bool filled = false;
        for (int i = 0; numeric && i < AAreas.Count(); ++i) {
            const QString cell = Cell(AAreas, i, column);
            if (cell.isEmpty())
                continue;
            filled = true;
            double v = 0;
            numeric = IsPlainNumber(cell, v);
        }
        // In a column of empty cells numeric is still true at this point, so filled has to decide.
        result.append(numeric && filled);
    }
    return result;
}

// Shows a parent by name instead of id; an id the parent table does not know stays as it is.
// ANumeric is the column's flag from NumericAreaColumns.
QString AreaCellText(const TCountries& AAreas, int AArea, int AColumn, const TAreaStyle& AStyle,
                     bool ANumeric)
{
    if (!ValidArea(AAreas, AArea) || AColumn < 0)
        return QString();
    if (AColumn >= AAreas.Columns().size())
        return QString();
    QString text = AAreas.Value(AArea, AColumn);
    if (IsColumnNamed(AAreas, AColumn, "parent") && !text.isEmpty() && AAreas.ParentAreas()) {
        const int parent = AAreas.ParentAreas()->IndexOfId(text);
        if (parent >= 0)
            return AAreas.ParentAreas()->Items(parent).Name;
    }
    double number = 0;
    if (ANumeric && IsPlainNumber(text, number))
        text = FormatSymbolValue(number);
    // The unit comes after the number formatting, because a text with a unit no longer reads as a
    // plain number.
    if (IsColumnNamed(AAreas, AColumn, "value") && !text.isEmpty() && !AStyle.ValueUnit.isEmpty())
        text += QLatin1Char(' ') + AStyle.ValueUnit;
    return text;
}

QString AreaParentChain(const TCountries& AAreas, int AArea)
{
    QStringList names;
    if (!ValidArea(AAreas, AArea))
        return QString();
    const TCountries* areas = &AAreas;
    int index = AArea;
    // areas and index move up together, since a parent id must be looked up in the table above the
    // one it stands in. The limit on names also ends the walk when tables refer to each other in a
    // circle.
    while (names.size() < 8) {
        const TCountries* parents = areas->ParentAreas();
        const int parentColumn = areas->ColumnIndex(u"parent");
        if (!parents || parentColumn < 0)
            break;
        const QString id = Cell(*areas, index, parentColumn);
        if (id.isEmpty())
            break;
        const int parent = parents->IndexOfId(id);
        if (parent < 0)
            break;
        names.append(parents->Items(parent).Name);
        areas = parents;
        index = parent;
    }
    return names.join(QStringLiteral(", "));
}

QString AreaHoverText(const TCountries& AAreas, int AArea, const TAreaStyle& AStyle)
{
    if (!ValidArea(AAreas, AArea))
        return QString();
    const TCountry& area = AAreas.Items(AArea);
    QString text = area.Name;
    const QString chain = AreaParentChain(AAreas, AArea);
    if (!chain.isEmpty())
        text += QStringLiteral(", ") + chain;
    // Taken once before the loop, because NumericAreaColumns scans the whole table.
    const QList<bool> numeric = NumericAreaColumns(AAreas);
    for (int column : AreaHoverColumns(AAreas, AStyle)) {
        const QString cell = AreaCellText(AAreas, AArea, column, AStyle, numeric.value(column));
        if (cell.isEmpty())
            continue;
        if (IsColumnNamed(AAreas, column, "id") && cell.compare(area.Name, Qt::CaseInsensitive) == 0)
            continue;
        text +=
            QStringLiteral("\r\n") + AreaColumnCaption(AAreas, column, AStyle) + QStringLiteral(": ") + cell;
    }
    return text;
}

// Works on the characters and uses the parsed number just as a check, so long numbers keep all
// their digits instead of being rounded through a double. Texts with an exponent are returned
// unchanged, since their digits cannot be grouped by place.
QString GroupDigits(const QString& AText)
{
    double number = 0;
    if (!IsPlainNumber(AText, number) || AText.contains(u'e') || AText.contains(u'E'))
        return AText;
    QString rest = AText;
    QString result;
    if (rest.startsWith(u'-')) {
        result = QStringLiteral("-");
        rest.remove(0, 1);
    }
    if (rest.startsWith(u'+'))
        rest.remove(0, 1);
    const qsizetype dot = rest.indexOf(u'.');
    QString whole = dot < 0 ? rest : rest.left(dot);
    // A text such as ".5" has no whole part and gets a 0 before the point.
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    const QLocale locale;
    const QString groupSep = locale.groupSeparator();
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A separator goes in where the number of digits left is a multiple of three: in 1234567
        // that is at i = 1 with 6 left and at i = 4 with 3 left.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            result += groupSep;
        result += whole[i];
    }
    if (dot >= 0)
        result += locale.decimalPoint() + rest.mid(dot + 1);
    return result;
}

// Unlike in the hover text, empty cells still make a line, a parent found by its id keeps that id
// in brackets after the name, and numbers go through GroupDigits, which keeps the digits as
// written.
QList<TFeatureProperty> AreaFeatureProperties(const TCountries& AAreas, int AArea, const TAreaStyle& AStyle,
                                              bool AOmitPlaceColumns)
{
    QList<TFeatureProperty> result;
    if (!ValidArea(AAreas, AArea))
        return result;
    const QList<bool> numeric = NumericAreaColumns(AAreas);
    for (int column = 0; column < AAreas.Columns().size(); ++column) {
        if (IsColumnNamed(AAreas, column, "name"))
            continue;
        if (AOmitPlaceColumns &&
            (IsColumnNamed(AAreas, column, "latitude") || IsColumnNamed(AAreas, column, "longitude")))
            continue;
        QString value = Cell(AAreas, AArea, column);
        if (IsColumnNamed(AAreas, column, "parent") && !value.isEmpty() && AAreas.ParentAreas()) {
            const int parent = AAreas.ParentAreas()->IndexOfId(value);
            if (parent >= 0 && !AAreas.ParentAreas()->Items(parent).Name.isEmpty())
                value = AAreas.ParentAreas()->Items(parent).Name + QStringLiteral(" (") + value +
                        QLatin1Char(')');
        } else if (!value.isEmpty() && numeric.value(column))
            value = GroupDigits(value);
        if (IsColumnNamed(AAreas, column, "value") && !value.isEmpty() && !AStyle.ValueUnit.isEmpty())
            value += QLatin1Char(' ') + AStyle.ValueUnit;
        result.append(TFeatureProperty{AreaColumnCaption(AAreas, column, AStyle), value});
    }
    return result;
}
