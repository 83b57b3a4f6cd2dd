// Fills of single areas (TCountryFillStore and its fill text), the country
// list files and the palette colours of areas.
#include "UCountries.h"

#include "UMapDataText.h"
#include "UMapJSON.h"
#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// SetFill applies this before it compares, so two values that differ only above the low 24 bits
// count as the same colour.
constexpr TColor ColorMask = 0xFFFFFF;

// Six hexadecimal digits in the order red, green, blue.
QString ColorText(TColor AColor)
{
    const TColor rgb = RGBToColor(AColor); // the same byte swap turns a colour back into RRGGBB
    // Padding with zeros to width 6 keeps the leading digits: blue comes out as "0000FF", not
    // "FF".
    return QStringLiteral("%1").arg(rgb, 6, 16, QChar(u'0')).toUpper();
}

// One piece of a ";"-separated list, and whether it was written in quotes.
struct TListPiece
{
    // Held without the enclosing quotes and with doubled quotes already reduced to one.
    QString Text;
    // FromText needs this to choose which "=" ends the id.
    bool Quoted = false;
};

// Splits a list at every ";", keeping empty pieces. A piece that starts with
// a double quote runs to the closing quote (a doubled quote stands for one),
// so that it may hold ";"; anything between the closing quote and the next
// ";" is appended to it. A trailing ";" adds an empty last piece; the empty
// text gives no pieces.
std::vector<TListPiece> SplitList(QStringView AText)
{
    std::vector<TListPiece> pieces;
    if (AText.isEmpty())
        return pieces;
    qsizetype i = 0;
    const qsizetype n = AText.size();
    while (true) {
        TListPiece piece;
        // Only a quote at the very start of a piece opens a quoted one. A quote further on, or
        // after a blank, is an ordinary character, and the next ";" then ends the piece.
        if (i < n && AText[i] == u'"') {
            piece.Quoted = true;
            ++i;
            // Without a closing quote this runs to the end of the text; the search below then
            // finds no ";" and the piece becomes the last one.
            while (i < n) {
                if (AText[i] == u'"') {
                    // Doubled quotes must be tested before a closing one: in "a""b" the middle
                    // pair adds one quote and reading goes on, so the text becomes a"b.
                    if (i + 1 < n && AText[i + 1] == u'"') {
                        piece.Text += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                piece.Text += AText[i++];
            }
        }
        // The search starts behind the closing quote, so a ";" inside the quotes has already been
        // passed. For an unquoted piece it starts at the piece's first character.
        const qsizetype end = AText.indexOf(u';', i);
        piece.Text += AText.mid(i, (end < 0 ? n : end) - i);
        pieces.push_back(std::move(piece));
        if (end < 0)
            break;
        // For "a;" this sets i to n, so one more round adds the empty last piece before the loop
        // ends.
        i = end + 1;
    }
    return pieces;
}

// The entry of the fill text; quoted when the id could not be read back otherwise.
QString FillEntryText(const QString& AId, TColor AColor)
{
    const QString entry = AId + u'=' + ColorText(AColor);
    // A quote in the middle of an id needs no quoting, as SplitList looks for an opening quote
    // only at the start of a piece.
    if (!AId.contains(u';') && !AId.contains(u'=') && !AId.startsWith(u'"'))
        return entry;
    // The quotes enclose the whole entry, not just the id: A;B in blue becomes "A;B=0000FF". An id
    // starting with a quote ends up with three in front, the enclosing one and the doubled one.
    QString quoted = entry;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void CheckIndex(int AIndex, int ACount)
{
    // With ACount 0 no index passes, so IdAt and ColorAt raise on an empty store.
    if (AIndex < 0 || AIndex >= ACount)
        throw EArgumentOutOfRangeException(
            Format(u"The fill index %d is outside the range 0 to %d.", {AIndex, ACount - 1}));
}

// ---------------------------------------------------------------------------
// Country list files

[[noreturn]] void Fail(const QString& AMessage)
{
    // Since this does not return, LoadCountryListFile can use its list pointer after the null
    // check without a further branch.
    throw ECountryListFile(AMessage);
}

// The text between double quotes with characters below U+0020 as \u00XX, a
// double quote as \" and a backslash as \\; all others stand as they are.
QString JsonString(QStringView AText)
{
    QString result;
    result.reserve(AText.size() + 2);
    result += u'"';
    // Line breaks are escaped too, so a name that contains one still leaves its entry on one line
    // of the country list file. Only the four digits are upper-cased, because JSON requires the
    // "u" of the escape in lower case.
    for (const QChar c : AText) {
        if (c == u'"')
            result += QStringLiteral("\\\"");
        else if (c == u'\\')
            result += QStringLiteral("\\\\");
        else if (c.unicode() < 0x20)
            result +=
                QStringLiteral("\\u") + QStringLiteral("%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
        else
            result += c;
    }
    result += u'"';
    return result;
}

QString FromStd(const std::string& AText)
{
    // The length is passed explicitly, so a NUL character inside a JSON string does not cut the
    // text short.
    return QString::fromUtf8(AText.data(), qsizetype(AText.size()));
}

QString NumberText(const TMapJson& AValue)
{
    // Integers are printed from their 64-bit value, since a double could not hold every one of
    // them exactly.
    if (AValue.is_number_integer())
        return AValue.is_number_unsigned() ? QString::number(AValue.get<quint64>())
                                           : QString::number(AValue.get<qint64>());
    const double value = AValue.get<double>();
    // A whole number such as 2.0 is shown as "2". The limit of 1e18 keeps the cast within qint64,
    // whose largest value is about 9.2e18.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e18)
        return QString::number(qint64(value));
    return FloatToStrShortest(value);
}

QByteArray ReadWholeFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.exists())
        throw EFileNotFoundException(Format(u"The file \"%s\" does not exist.", {AFileName}));
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(
            Format(u"The file \"%s\" could not be opened: %s", {AFileName, file.errorString()}));
    QByteArray data = file.readAll();
    // readAll reports a failure only through error(); without this test a partly read file would
    // go on to the parser as if complete.
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(Format(u"The file \"%s\" could not be read: %s", {AFileName, file.errorString()}));
    return data;
}

// The index of each area by its lower-cased id; with repeated ids the last wins.
QHash<QString, int> IdIndex(const QStringList& AIds)
{
    // Lookups must lower-case their key with toLower as well, or an id written in capitals is not
    // found.
    QHash<QString, int> index;
    index.reserve(AIds.size());
    for (int i = 0; i < AIds.size(); ++i)
        index.insert(AIds[i].toLower(), i);
    return index;
}

} // namespace

// ---------------------------------------------------------------------------
// TCountryFillStore

void TCountryFillStore::BeginUpdate()
{
    // Batches nest: only the EndUpdate that brings the counter back to 0 can call OnChange.
    ++FUpdating;
}

void TCountryFillStore::EndUpdate()
{
    // A surplus call is ignored, so the counter cannot go negative and upset the next batch.
    if (FUpdating <= 0)
        return;
    if (--FUpdating == 0 && FChangedWhileUpdating) {
        // Reset before the call, so that a handler that runs a batch of its own starts with a
        // clear flag.
        FChangedWhileUpdating = false;
        if (OnChange)
            OnChange(*this);
    }
}

void TCountryFillStore::Changed()
{
    // Inside a batch the change is only noted; EndUpdate reports it once, however many there were.
    if (FUpdating > 0)
        FChangedWhileUpdating = true;
    else if (OnChange)
        OnChange(*this);
}

const QString& TCountryFillStore::IdAt(int AIndex) const
{
    CheckIndex(AIndex, Count());
    return FIds[AIndex];
}

TColor TCountryFillStore::ColorAt(int AIndex) const
{
    CheckIndex(AIndex, Count());
    return FColors[std::size_t(AIndex)];
}

bool TCountryFillStore::Find(QStringView AId, TColor& AColor) const
{
    // FromText can leave repeated ids, so the scan runs from the front and the earliest entry
    // decides.
    for (int i = 0; i < FIds.size(); ++i)
        if (SameTextAscii(FIds[i], AId)) {
            AColor = FColors[std::size_t(i)];
            return true;
        }
    // 0 is also the colour black, so callers must go by the return value and not by the colour.
    AColor = 0;
    return false;
}

void TCountryFillStore::SetFill(const QString& AId, TColor AColor)
{
    // Masked before the comparison below; otherwise setting 0x010000FF over a stored 0x0000FF
    // would signal a change that is none.
    AColor &= ColorMask;
    for (int i = 0; i < FIds.size(); ++i)
        if (SameTextAscii(FIds[i], AId)) {
            if (FColors[std::size_t(i)] == AColor)
                return;
            FColors[std::size_t(i)] = AColor;
            Changed();
            return;
        }
    // Both lists grow together, as entry i is FIds[i] with FColors[i].
    FIds.append(AId);
    FColors.push_back(AColor);
    Changed();
}

void TCountryFillStore::Clear(QStringView AId)
{
    for (int i = 0; i < FIds.size(); ++i)
        if (SameTextAscii(FIds[i], AId)) {
            // Both lists lose the same position to stay parallel. If the id was repeated, its next
            // entry now becomes the one that Find returns.
            FIds.removeAt(i);
            FColors.erase(FColors.begin() + i);
            Changed();
            return;
        }
}

void TCountryFillStore::ClearAll()
{
    // An already empty store signals nothing, whereas Assign and FromText signal even when the
    // entries stay the same.
    if (FIds.isEmpty())
        return;
    FIds.clear();
    FColors.clear();
    Changed();
}

void TCountryFillStore::Assign(const TCountryFillStore& ASource)
{
    // Only the entries are taken over: the store keeps its own OnChange and any open batch.
    // Assigning a store to itself copies nothing but still signals.
    if (&ASource != this) {
        FIds = ASource.FIds;
        FColors = ASource.FColors;
    }
    Changed();
}

QString TCountryFillStore::ToText() const
{
    QString text;
    for (int i = 0; i < FIds.size(); ++i) {
        if (i > 0)
            text += u';';
        text += FillEntryText(FIds[i], FColors[std::size_t(i)]);
    }
    return text;
}

void TCountryFillStore::FromText(QStringView AText)
{
    FIds.clear();
    FColors.clear();
    for (const TListPiece& piece : SplitList(AText)) {
        // A quoted entry may hold "=" in its id: its colour follows the last one.
        const qsizetype pos = piece.Quoted ? piece.Text.lastIndexOf(u'=') : piece.Text.indexOf(u'=');
        // Covers both a piece without "=" (-1) and one with nothing before it (0). The quoted
        // piece "A=B=0000FF" splits at its last "=" into the id A=B and the colour 0000FF.
        if (pos < 1)
            continue;
        // Blanks around the id and the colour are dropped, so "FR = 0000FF" reads like
        // "FR=0000FF".
        const QString id = TrimmedText(QStringView(piece.Text).left(pos));
        const QString color = TrimmedText(QStringView(piece.Text).mid(pos + 1));
        TColor value = 0;
        if (id.isEmpty() || !TryParseHexRGB(color, value))
            continue;
        // Appended directly instead of through SetFill, which would merge repeated ids and signal
        // for each entry.
        FIds.append(id);
        FColors.push_back(value);
    }
    Changed();
}

QList<TCountryFill> TCountryFillStore::Fills(const TCountries& ACountries) const
{
    QList<TCountryFill> fills;
    for (int i = 0; i < FIds.size(); ++i) {
        // Ids that the layer lacks are left out of the result but stay in the store. A repeated id
        // gives its area more than once.
        const int index = ACountries.IndexOfId(FIds[i]);
        if (index >= 0)
            fills.append(TCountryFill{index, FColors[std::size_t(i)]});
    }
    return fills;
}

bool SameFills(const TCountryFillStore& A, const TCountryFillStore& B)
{
    if (A.Count() != B.Count())
        return false;
    // Compared as sorted (id, colour) pairs, so that a store that holds an id
    // twice (fill texts keep repeated ids) still equals itself and its copies.
    const auto pairs = [](const TCountryFillStore& S) {
        std::vector<std::pair<QString, TColor>> result;
        result.reserve(std::size_t(S.Count()));
        for (int i = 0; i < S.Count(); ++i)
            result.emplace_back(LowerAscii(S.IdAt(i)), S.ColorAt(i));
        // Pairs sort by id and then by colour, so repeated ids with different colours line up
        // whatever their order in the stores.
        std::sort(result.begin(), result.end());
        return result;
    };
    return pairs(A) == pairs(B);
}

bool HasNewListEntries(QStringView AOld, QStringView ANew)
{
    const std::vector<TListPiece> oldEntries = SplitList(AOld);
    for (const TListPiece& entry : SplitList(ANew)) {
        // Empty pieces, such as the one after a trailing ";", never count as new.
        if (entry.Text.isEmpty())
            continue;
        bool known = false;
        // The colour is part of the compared text: "FR=2255CC" is new against "FR=0000FF", while
        // an entry that was merely removed gives no true. Blanks are not trimmed, so they make a
        // difference.
        for (const TListPiece& old : oldEntries)
            if (old.Text.compare(entry.Text, Qt::CaseInsensitive) == 0) {
                known = true;
                break;
            }
        if (!known)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// TCountryListFile

void TCountryListFile::SetFileName(const QString& Value)
{
    QString folder = FFolder;
    if (!Value.isEmpty()) {
        const qsizetype slash = Value.lastIndexOf(u'/');
        // "lists/eu.countrylist" gives "lists", "/eu.countrylist" gives "/" and a bare name gives
        // an empty folder.
        folder = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : Value.left(slash);
    }
    // Both are compared, because SetFolder may have moved the folder since: setting the same file
    // name again then restores its folder and signals.
    if (Value == FFileName && folder == FFolder)
        return;
    // Both fields are set before OnChange runs, so the handler sees a matching pair.
    FFileName = Value;
    FFolder = folder;
    if (OnChange)
        OnChange(*this);
}

void TCountryListFile::SetFolder(const QString& Value)
{
    if (Value == FFolder)
        return;
    FFolder = Value;
    if (OnChange)
        OnChange(*this);
}

// ---------------------------------------------------------------------------
// Country list files

void SaveCountryListFile(const QString& AFileName, const QStringList& AIds, const QStringList& ANames,
                         const TCountryFillStore& AStore, bool AAll)
{
    static const QString crlf = QStringLiteral("\r\n");
    QStringList lines;
    // A null AColor leaves out the "color" member, and an empty name leaves out "name"; the loader
    // counts an entry without a colour instead of rejecting it.
    const auto addEntry = [&lines](const QString& AId, const QString& AName, const TColor* AColor) {
        QString line = QStringLiteral("    {\"id\":") + JsonString(AId);
        if (!AName.isEmpty())
            line += QStringLiteral(",\"name\":") + JsonString(AName);
        if (AColor)
            line += QStringLiteral(",\"color\":\"") + ColorText(*AColor) + u'"';
        line += QStringLiteral("},");
        lines.append(line);
    };
    if (AAll) {
        // This goes by the layer's areas, so a fill whose id is not in AIds is not written here.
        for (int i = 0; i < AIds.size(); ++i) {
            TColor color = 0;
            const bool filled = AStore.Find(AIds[i], color);
            addEntry(AIds[i], i < ANames.size() ? ANames[i] : QString(), filled ? &color : nullptr);
        }
    } else {
        const QHash<QString, int> index = IdIndex(AIds);
        for (int i = 0; i < AStore.Count(); ++i) {
            // A fill whose id the layer lacks is still written, only without a name.
            const int area = index.value(AStore.IdAt(i).toLower(), -1);
            const TColor color = AStore.ColorAt(i);
            addEntry(AStore.IdAt(i), area >= 0 && area < ANames.size() ? ANames[area] : QString(), &color);
        }
    }
    // Every entry was given a comma, and JSON allows none after the last one.
    if (!lines.isEmpty())
        lines.last().chop(1);

    QString text = QStringLiteral("{") + crlf + QStringLiteral("  \"format\": \"CountryList\",") + crlf +
                   QStringLiteral("  \"version\": 1,") + crlf + QStringLiteral("  \"countries\": [") + crlf;
    for (const QString& line : lines)
        text += line + crlf;
    text += QStringLiteral("  ]") + crlf + QStringLiteral("}") + crlf;
    SaveFileBytes(AFileName, text.toUtf8());
}

void LoadCountryListFile(const QString& AFileName, const QStringList& AIds, const QStringList& ANames,
                         TCountryFillStore& AStore, int& ANoColor)
{
    const QByteArray data = ReadWholeFile(AFileName);
    TMapJson root;
    QString error;
    if (!ParseMapJSON(data, root, &error))
        Fail(error.isEmpty() ? QStringLiteral("the file is not valid JSON")
                             : QStringLiteral("the file is not valid JSON: ") + error);

    const TMapJson* list = nullptr;
    // A bare array is taken as the list itself, with no format or version to check.
    if (root.is_array())
        list = &root;
    else if (root.is_object()) {
        const auto format = root.find("format");
        if (format != root.end() && format->is_string()) {
            // A missing or empty format is accepted; only a different name is refused.
            const QString name = TrimmedText(FromStd(format->get<std::string>()));
            if (!name.isEmpty() && !SameTextAscii(name, u"CountryList"))
                Fail(QStringLiteral("the file is not a list of fills (its format is \"") + name +
                     QStringLiteral("\")"));
        }
        const auto version = root.find("version");
        // A missing version, or one that is not a number, passes as well.
        if (version != root.end() && version->is_number() && version->get<double>() > 1)
            Fail(QStringLiteral("the file has version ") + NumberText(*version) +
                 QStringLiteral(", which this program does not know"));
        const auto countries = root.find("countries");
        if (countries != root.end() && countries->is_array())
            list = &*countries;
    }
    if (!list)
        Fail(QStringLiteral("the file is not a list of fills (it has no \"countries\")"));

    const QHash<QString, int> ids = IdIndex(AIds);
    // The smaller size, so that the name search below can index both lists even when their lengths
    // differ.
    const int named = int(qMin(AIds.size(), ANames.size()));
    // Entries gather in a local store, so a failure halfway leaves AStore untouched, and its
    // listeners hear of one change at the end.
    TCountryFillStore fills;
    int noColor = 0;
    for (const TMapJson& entry : *list) {
        if (!entry.is_object())
            continue;
        const auto idMember = entry.find("id");
        if (idMember == entry.end() || !idMember->is_string())
            continue;
        QString id = TrimmedText(FromStd(idMember->get<std::string>()));
        QString color;
        const auto colorMember = entry.find("color");
        // A colour that is not a string is treated like a missing one.
        if (colorMember != entry.end() && colorMember->is_string()) {
            color = TrimmedText(FromStd(colorMember->get<std::string>()));
            if (color.startsWith(u'#'))
                color.remove(0, 1);
        }
        // Also reached by a lone "#". Such entries are counted and skipped, whereas a colour that
        // cannot be parsed makes the whole load fail.
        if (color.isEmpty()) {
            ++noColor;
            continue;
        }
        TColor value = 0;
        if (!TryParseHexRGB(color, value))
            Fail(QStringLiteral("the color \"") + color + QStringLiteral("\" of \"") + id +
                 QStringLiteral("\" is not red, green and blue in hexadecimal (like 2255CC)"));
        // An entry may name its area instead of giving its id.
        if (!AIds.isEmpty() && !ids.contains(id.toLower()))
            for (int i = 0; i < named; ++i)
                if (!AIds[i].isEmpty() && !ANames[i].isEmpty() && SameTextAscii(ANames[i], id)) {
                    // Ids take precedence, since names are searched only when no area has that id.
                    // Of several areas with the same name the first is taken.
                    id = AIds[i];
                    break;
                }
        // Entries that lead to the same id, one by id and one by name for instance, merge: the
        // last colour wins, at the place of the first.
        fills.SetFill(id, value);
    }
    // The entries are copied as they are: an id holding ";" or "=" would not
    // survive a passage through the fill text.
    AStore.Assign(fills);
    // Set only on success; when the load raises, the caller's value stays as it was.
    ANoColor = noColor;
}

// ---------------------------------------------------------------------------
// Palette colours

TColor AreaPaletteColor(const TCountries& AAreas, int AIndex, QStringView AColumn)
{
    // ColorBrewer Set1 as red, green, blue.
    static constexpr quint32 Palette[7] = {0xe41a1c, 0x377eb8, 0x4daf4a, 0x984ea3,
                                           0xff7f00, 0xffff33, 0xa65628};
    // All three bytes are equal, so this needs no conversion from red, green, blue order.
    constexpr TColor Grey = 0x888888;
    if (AColumn.isEmpty())
        return Grey;
    bool ok = false;
    // A missing column or area gives an empty text, which fails to convert and so ends in grey, as
    // does "3.0".
    const int value = TrimmedText(AAreas.Text(AIndex, AColumn)).toInt(&ok, 10);
    if (!ok || value < 1 || value > 7)
        return Grey;
    // Column values count from 1: value 1 takes entry 0, e41a1c, which the swap below turns into
    // the TColor 0x1C1AE4.
    const quint32 rgb = Palette[value - 1];
    return RGBToColor(rgb);
}
