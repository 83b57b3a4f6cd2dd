/*
 * Keeps a list of bookmarks in memory, reads and writes it as JSON, and offers helpers for naming,
 * finding and describing places and for reading typed coordinates. The store holds two lists: the
 * user's bookmarks, which are saved, and temporary measurement points, which follow them in the
 * common index but never reach the file. Edits end in Changed, which saves if asked and then
 * notifies, or just notes the change while an update block is open. Loading parses the whole text
 * before the list is touched, so a bad file cannot leave half a list.
 */
#include "mapdata/UBookmarks.h"

#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"
#include "foundation/ULogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

using TJson = nlohmann::ordered_json;

namespace {

QString FromStd(const std::string& S)
{
    // The length is passed along, so a zero character inside the text does not cut it short.
    return QString::fromUtf8(S.data(), qsizetype(S.size()));
}

std::string ToStd(const QString& S)
{
    return S.toStdString();
}

// ---------------------------------------------------------------------------
// The file text

// Pretty printing with two blanks a level, in the layout of the usual JSON
// writers ("key": value, one member or element a line, [] and {} when empty).
// Real numbers are written in the shortest general form with up to 15
// significant digits ("47", "8.5", "1.5E-6"), which a generic writer would not
// give; everything else, strings' escaping included, comes from nlohmann.
void WriteJson(const TJson& J, int Level, std::string& Out)
{
    // Members sit one level deeper than the brackets, so the closing bracket needs its own,
    // shorter indent. The opening bracket gets none here, because the caller has already written
    // the indent or the key before it.
    const std::string indent(size_t(Level + 1) * 2, ' ');
    const std::string closing(size_t(Level) * 2, ' ');
    if (J.is_object()) {
        if (J.empty()) {
            Out += "{}";
            return;
        }
        Out += "{\n";
        bool first = true;
        for (auto it = J.begin(); it != J.end(); ++it) {
            if (!first)
                Out += ",\n";
            first = false;
            Out += indent;
            // The replace handler puts a substitute character in place of invalid UTF-8; the
            // default handler would throw and stop the whole save.
            Out += TJson(it.key()).dump(-1, ' ', false, TJson::error_handler_t::replace);
            Out += ": ";
            WriteJson(it.value(), Level + 1, Out);
        }
        Out += '\n';
        Out += closing;
        Out += '}';
    } else if (J.is_array()) {
        if (J.empty()) {
            Out += "[]";
            return;
        }
        Out += "[\n";
        bool first = true;
        for (const TJson& e : J) {
            if (!first)
                Out += ",\n";
            first = false;
            Out += indent;
            WriteJson(e, Level + 1, Out);
        }
        Out += '\n';
        Out += closing;
        Out += ']';
    } else if (J.is_number_float()) {
        const double v = J.get<double>();
        // JSON has no notation for infinity or NaN. A coordinate written as null is not accepted
        // by CoordinateOf, so such an entry is skipped when the file is read again.
        Out += std::isfinite(v) ? FloatToStrInv(v).toStdString() : std::string("null");
    } else {
        Out += J.dump(-1, ' ', false, TJson::error_handler_t::replace);
    }
}

// A coordinate member: a number, or a text that reads as a number with a
// decimal point.
bool CoordinateOf(const TJson& AEntry, const char* AKey, double& AValue)
{
    const auto it = AEntry.find(AKey);
    if (it == AEntry.end())
        return false;
    // Whole numbers count as well, so 47 and 47.0 are both accepted.
    if (it->is_number()) {
        AValue = it->get<double>();
        return std::isfinite(AValue);
    }
    if (it->is_string())
        return TryStrToFloatInv(TrimmedText(FromStd(it->get<std::string>())), AValue) && std::isfinite(AValue);
    return false;
}

QByteArray ReadWholeFile(const QString& AFileName)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(Format(u"The file \"%s\" could not be opened: %s", {AFileName, f.errorString()}));
    QByteArray data = f.readAll();
    // readAll returns what it got even when reading broke off, so the error state must be checked
    // or a cut-off file would pass as complete.
    if (f.error() != QFileDevice::NoError)
        throw EInOutError(Format(u"The file \"%s\" could not be read: %s", {AFileName, f.errorString()}));
    return data;
}

// Writes the bytes under a temporary name beside the file and puts it in
// place when complete; the old file stays when anything fails.
void WriteWholeFile(const QString& AFileName, const QByteArray& AData)
{
    const QFileInfo info(AFileName);
    const QString folder = info.absolutePath();
    // The folder has to exist before saving, because the temporary file is created in it. mkpath
    // also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        throw EInOutError(Format(u"The folder \"%s\" could not be made.", {folder}));
    SaveFileBytes(AFileName, AData);
}

// Keeps a copy of a file that could not be read, so that the user's data are
// not lost when the next change rewrites the file. Failures are ignored.
void KeepBadCopy(const QString& AFileName)
{
    try {
        WriteWholeFile(AFileName + QStringLiteral(".bad"), ReadWholeFile(AFileName));
    } catch (const std::exception&) {
    }
}

bool SameNameIgnoringCase(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace

// The rounding works on the decimal digits of the value's shortest text.
double RoundTo8Decimals(double V)
{
    // Zero returns a plain 0.0, which drops the sign of a negative zero. Infinity and NaN have no
    // digits to round and pass through.
    if (!std::isfinite(V) || V == 0)
        return V == 0 ? 0.0 : V;
    char buf[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same double.
    // Rounding those avoids the binary error that multiplying by 10^8 could bring in. For
    // 12.345678905 the digits are 12345678905 and the exponent is 1, so keep is 10 and the single
    // digit 5 is left over.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(V), std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const size_t ePos = text.find('e');
    std::string digits;
    for (size_t i = 0; i < ePos; ++i)
        if (text[i] != '.')
            digits += text[i];
    const int exponent = std::stoi(text.substr(ePos + 1)); // of the first digit
    // Digit i stands for 10^(exponent - i); the 8th decimal is i = exponent + 8.
    const int keep = exponent + 9;
    // With no digit beyond the 8th decimal the value is returned untouched. Past this point rest
    // has at least one character, which the look at rest[0] needs.
    if (keep >= int(digits.size()))
        return V;
    std::string kept = keep > 0 ? digits.substr(0, size_t(keep)) : std::string();
    const std::string rest = digits.substr(size_t(std::max(keep, 0)));
    bool up = false;
    // An exact half goes to the even neighbour: 0.000000015 has kept 1 and rest 5, and as 1 is odd
    // it becomes 2 units, while 12.345678905 ends in 0 before the 5 and stays 12.3456789. With
    // keep at 0 the value is below one unit and kept is empty, so a half goes down to 0; with keep
    // below 0 it is too small to round up.
    if (keep >= 0) {
        const bool moreThanHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool half = rest[0] == '5' && !moreThanHalf;
        const bool lastOdd = !kept.empty() && ((kept.back() - '0') % 2 == 1);
        up = moreThanHalf || (half && lastOdd);
    }
    if (up) {
        // Carries through trailing nines. 9.999999999 has kept 999999999, which turns into zeros
        // and gains a leading 1, giving 1000000000 units, or 10.
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[size_t(i)] == '9')
            kept[size_t(i--)] = '0';
        if (i >= 0)
            ++kept[size_t(i)];
        else
            kept.insert(kept.begin(), '1');
        if (keep <= 0)
            kept.assign(1, '1');
    }
    // Returning here keeps a small negative value from becoming a negative zero.
    if (kept.empty() || kept.find_first_not_of('0') == std::string::npos)
        return 0.0;
    // kept is the number of units of 10^-8.
    const std::string rounded = kept + "e-8";
    double r = 0;
    // from_chars takes a point and exponent whatever the locale, and gives the double nearest to
    // the decimal text.
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), r);
    return V < 0 ? -r : r;
}

// ---------------------------------------------------------------------------
// The file text

QByteArray BookmarksToJSON(const TBookmarkArray& ABookmarks)
{
    // The ordered JSON type writes members in the order they are added here, so equal lists give
    // equal files.
    TJson root = TJson::object();
    root["format"] = "Bookmarks";
    root["version"] = 1;
    TJson list = TJson::array();
    for (const TBookmark& b : ABookmarks) {
        if (b.Temporary)
            continue;
        TJson e = TJson::object();
        e["name"] = ToStd(b.Name);
        e["latitude"] = RoundTo8Decimals(b.Lat);
        e["longitude"] = RoundTo8Decimals(b.Lon);
        // An empty comment is left out; the parser starts from an empty comment, so nothing is
        // lost on reading.
        if (!b.Comment.isEmpty())
            e["comment"] = ToStd(b.Comment);
        list.push_back(std::move(e));
    }
    root["bookmarks"] = std::move(list);
    std::string out;
    WriteJson(root, 0, out);
    return QByteArray(out.data(), qsizetype(out.size()));
}

// Accepts either a bare array or an object with a "bookmarks" array, and does not look at the
// format and version members. A file without a list throws, but a single bad entry is just counted
// in ASkipped, so one damaged place does not cost the user the others.
TBookmarkArray ParseBookmarksJSON(const QByteArray& AText, int& ASkipped)
{
    ASkipped = 0;
    TJson doc;
    try {
        doc = TJson::parse(AText.begin(), AText.end());
    } catch (const TJson::exception& e) {
        throw EBookmarkFile(QStringLiteral("The file is not valid JSON: ") + QString::fromUtf8(e.what()));
    }
    if (doc.is_discarded())
        throw EBookmarkFile(QStringLiteral("The file is not valid JSON."));

    const TJson* list = nullptr;
    if (doc.is_array()) {
        list = &doc;
    } else if (doc.is_object() && doc.contains("bookmarks")) {
        const TJson& member = doc["bookmarks"];
        if (!member.is_array())
            throw EBookmarkFile(QStringLiteral("The member \"bookmarks\" of the file is not a list but a ") +
                                QString::fromUtf8(member.type_name()) + QLatin1Char('.'));
        list = &member;
    } else {
        throw EBookmarkFile(QStringLiteral("The file has no list of bookmarks (\"bookmarks\")."));
    }

    TBookmarkArray result;
    for (const TJson& entry : *list) {
        double lat = 0;
        double lon = 0;
        // is_object comes first because the coordinate lookup is meant for objects. The limits
        // themselves are valid, so the poles and the 180th meridian are kept.
        if (!entry.is_object() || !CoordinateOf(entry, "latitude", lat) || !CoordinateOf(entry, "longitude", lon) ||
            lat < -90 || lat > 90 || lon < -180 || lon > 180) {
            ++ASkipped;
            continue;
        }
        TBookmark b;
        b.Lat = lat;
        b.Lon = lon;
        const auto name = entry.find("name");
        if (name != entry.end() && name->is_string())
            b.Name = TrimmedText(FromStd(name->get<std::string>()));
        const auto comment = entry.find("comment");
        if (comment != entry.end() && comment->is_string())
            b.Comment = FromStd(comment->get<std::string>());
        // The name was trimmed before this test, so a name of blanks counts as missing. The number
        // is the place in the result, not in the file: if the first entry was skipped, a nameless
        // second entry becomes "Bookmark 1".
        if (b.Name.isEmpty())
            b.Name = QStringLiteral("Bookmark ") + QString::number(result.size() + 1);
        result.append(b);
    }
    return result;
}

// ---------------------------------------------------------------------------
// The store

QString BookmarkStoreFileName(const QString& AConfigFileName)
{
    // The bookmarks live in the folder of the configuration file.
    return QFileInfo(AConfigFileName).absolutePath() + QLatin1Char('/') + QString::fromUtf16(BookmarkFileName);
}

// Just remembers the name; nothing is read until LoadDefault. With an empty name the store works
// in memory alone, as neither LoadDefault nor Changed then touches a file.
TBookmarkStore::TBookmarkStore(QString AFileName) : FFileName(std::move(AFileName)) {}

// A missing file is the normal first start and leaves everything as it is, without a notification.
// An unreadable one is logged, not thrown, so the program can go on with an empty list.
void TBookmarkStore::LoadDefault()
{
    if (FFileName.isEmpty() || !QFileInfo::exists(FFileName))
        return;
    try {
        int skipped = 0;
        FUser = ParseBookmarksJSON(ReadWholeFile(FFileName), skipped);
        const QString skippedText =
            skipped > 0 ? Format(u" (%d entries without a valid position skipped)", {skipped}) : QString();
        Log(Format(u"%d bookmarks loaded from \"%s\"%s.", {int(FUser.size()), FFileName, skippedText}));
    } catch (const std::exception& e) {
        Log(QStringLiteral("WARNING: Could not read the bookmarks from \"") + FFileName + QStringLiteral("\": ") +
            SentenceEnd(ExceptionMessage(e)) + QStringLiteral(" The file is kept as a \".bad\" copy."));
        // Must happen before the user edits anything, because the next saving change overwrites
        // the file with the new list.
        KeepBadCopy(FFileName);
        FUser.clear();
    }
    // Notifies directly instead of through Changed, which would write the list just read back to
    // its file.
    Notify();
}

// Imports another file, adding to the user's bookmarks or replacing them, and saves the outcome to
// the store's own file. The result counts the bookmarks read, not those now in the store.
int TBookmarkStore::LoadFromFile(const QString& AFileName, bool AAdd)
{
    TBookmarkArray read;
    int skipped = 0;
    try {
        read = ParseBookmarksJSON(ReadWholeFile(AFileName), skipped);
    } catch (const EBookmarkFile&) {
        // These already carry a full message for the user, so they go on without the prefix that
        // other errors get below.
        throw;
    } catch (const std::exception& e) {
        throw EBookmarkFile(QStringLiteral("The file could not be read: ") + ExceptionMessage(e));
    }
    if (skipped > 0)
        Log(Format(u"WARNING: %d entries of \"%s\" have no valid position and were skipped.", {skipped, AFileName}));
    if (AAdd)
        FUser.append(read);
    else
        FUser = read;
    Changed(true);
    return int(read.size());
}

// Lets write errors through to the caller; Changed catches them for automatic saves.
void TBookmarkStore::SaveToFile(const QString& AFileName) const
{
    WriteWholeFile(AFileName, BookmarksToJSON(FUser));
}

// The order is the one GetItem uses, so a position in this list is also a valid index for it.
TBookmarkArray TBookmarkStore::All() const
{
    TBookmarkArray all = FUser;
    all.append(FTemp);
    return all;
}

// With 3 user bookmarks and 2 temporary points, index 4 is FTemp[4 - 3], the second point. An
// index outside both lists throws, whereas Replace ignores it.
TBookmark TBookmarkStore::GetItem(int AIndex) const
{
    if (AIndex >= 0 && AIndex < UserCount())
        return FUser[AIndex];
    if (AIndex >= UserCount() && AIndex < Count())
        return FTemp[AIndex - UserCount()];
    throw EArgumentOutOfRangeException(
        Format(u"The bookmark index %d is outside the range 0..%d.", {AIndex, Count() - 1}));
}

// Clears the Temporary mark on a copy, because BookmarksToJSON leaves marked bookmarks out and the
// new one would be missing from the file.
int TBookmarkStore::Add(const TBookmark& ABookmark)
{
    TBookmark b = ABookmark;
    b.Temporary = false;
    FUser.append(b);
    Changed(true);
    return UserCount() - 1;
}

void TBookmarkStore::Replace(int AIndex, const TBookmark& ABookmark)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    if (AIndex < UserCount()) {
        TBookmark b = ABookmark;
        b.Temporary = false;
        FUser[AIndex] = b;
        Changed(true);
        return;
    }
    // The measurement owns its points: it moves the point and hands the new
    // points back through SetTemporary.
    if (OnMoveTemporary)
        OnMoveTemporary(AIndex - UserCount(), ABookmark.Lat, ABookmark.Lon);
}

// The indexes refer to the list as it is before the call, so the survivors are copied in one pass
// instead of removing items while positions shift. The set drops repeated indexes, and those of
// temporary points are ignored. However many go, there is one save and one notification.
void TBookmarkStore::Delete(const QList<int>& AIndexes)
{
    QSet<int> doomed;
    for (int i : AIndexes)
        if (i >= 0 && i < UserCount())
            doomed.insert(i);
    if (doomed.isEmpty())
        return;
    TBookmarkArray kept;
    kept.reserve(FUser.size() - doomed.size());
    for (int i = 0; i < UserCount(); ++i)
        if (!doomed.contains(i))
            kept.append(FUser[i]);
    FUser = kept;
    Changed(true);
}

// Leaves the temporary points alone, and an already empty list causes neither a save nor a
// notification.
void TBookmarkStore::Clear()
{
    if (FUser.isEmpty())
        return;
    FUser.clear();
    Changed(true);
}

// Clears the marks for the same reason as Add, since the list passed in may come from All and hold
// temporary points.
void TBookmarkStore::ReplaceAll(const TBookmarkArray& ABookmarks)
{
    FUser = ABookmarks;
    for (TBookmark& b : FUser)
        b.Temporary = false;
    Changed(true);
}

// Passes false to Changed, because these points are not part of the file and moving one needs no
// write. Going from empty to empty is no change and tells nobody.
void TBookmarkStore::SetTemporary(const TBookmarkArray& APoints)
{
    if (FTemp.isEmpty() && APoints.isEmpty())
        return;
    FTemp = APoints;
    for (TBookmark& b : FTemp)
        b.Temporary = true;
    Changed(false);
}

// Blocks may be nested: the counter goes up here and down in EndUpdate, and the save and
// notification wait for the outermost end.
void TBookmarkStore::BeginUpdate()
{
    ++FUpdating;
}

void TBookmarkStore::EndUpdate()
{
    if (FUpdating <= 0)
        return;
    if (--FUpdating > 0)
        return;
    // Flags are copied and reset before Changed runs, because a change handler may open and close
    // a block of its own; old flags would then cause a second save.
    const bool changed = FChangedWhileUpdating;
    const bool save = FSaveWhileUpdating;
    FChangedWhileUpdating = false;
    FSaveWhileUpdating = false;
    if (changed)
        Changed(save);
}

// Saves first and notifies afterwards, so listeners run when the file has been written or the
// failure reported. A failed save does not undo the change: the list in memory stays, and the
// notification still goes out.
void TBookmarkStore::Changed(bool ASave)
{
    if (FUpdating > 0) {
        FChangedWhileUpdating = true;
        // Once a change in the block needs saving, a later one that does not, such as
        // SetTemporary, must not cancel it.
        FSaveWhileUpdating = FSaveWhileUpdating || ASave;
        return;
    }
    if (ASave && !FFileName.isEmpty()) {
        try {
            SaveToFile(FFileName);
        } catch (const std::exception& e) {
            Log(QStringLiteral("WARNING: Could not save the bookmarks to \"") + FFileName + QStringLiteral("\": ") +
                SentenceEnd(ExceptionMessage(e)));
            if (OnSaveFailed)
                OnSaveFailed(ExceptionMessage(e));
        }
    }
    Notify();
}

void TBookmarkStore::Notify()
{
    if (OnChange)
        OnChange(*this);
    if (OnListChange)
        OnListChange(*this);
}

// ---------------------------------------------------------------------------
// Routines

TBookmark MakeBookmark(const QString& AName, double ALat, double ALon, const QString& AComment)
{
    TBookmark b;
    b.Name = AName;
    b.Lat = ALat;
    b.Lon = ALon;
    b.Comment = AComment;
    b.Temporary = false;
    return b;
}

// Starts one past the size and counts up until the name is free. For two bookmarks called
// "Bookmark 1" and "Bookmark 3" it tries 3, finds it taken and returns "Bookmark 4".
QString NextBookmarkName(const TBookmarkArray& ABookmarks)
{
    for (qsizetype n = ABookmarks.size() + 1;; ++n) {
        const QString name = QStringLiteral("Bookmark ") + QString::number(n);
        bool taken = false;
        for (const TBookmark& b : ABookmarks)
            if (SameNameIgnoringCase(b.Name, name)) {
                taken = true;
                break;
            }
        if (!taken)
            return name;
    }
}

// Returns the name itself when free, else the first free one of "Home (2)", "Home (3)" and so on.
// Temporary points do not block a name.
QString UniqueBookmarkName(const TBookmarkArray& ABookmarks, const QString& AName)
{
    const auto taken = [&](const QString& AText) {
        for (const TBookmark& b : ABookmarks)
            if (!b.Temporary && SameNameIgnoringCase(b.Name, AText))
                return true;
        return false;
    };
    if (!taken(AName))
        return AName;
    for (qsizetype n = 2;; ++n) {
        const QString name = AName + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        if (!taken(name))
            return name;
    }
}

// Haversine formula on a sphere, with the factor being twice the radius in kilometres. The
// longitude difference needs no wrapping: from 179 to -179 it is -358, half of that is -179
// degrees, and its squared sine equals that of 1 degree.
double GreatCircleKm(double ALat1, double ALon1, double ALat2, double ALon2)
{
    constexpr double DegToRad = M_PI / 180.0;
    const double sLat = std::sin((ALat2 - ALat1) * DegToRad / 2);
    const double sLon = std::sin((ALon2 - ALon1) * DegToRad / 2);
    const double h = sLat * sLat + std::cos(ALat1 * DegToRad) * std::cos(ALat2 * DegToRad) * sLon * sLon;
    // Rounding can lift the root slightly above 1 for opposite points, where asin would give NaN.
    return 12742.0176 * std::asin(std::min(1.0, std::sqrt(h)));
}

// Returns the index of the closest bookmark within the radius, or -1 if there is none. At equal
// distance the later one wins, because the comparison with bestKm includes equality.
int NearestBookmark(const TBookmarkArray& ABookmarks, double ALat, double ALon, double ARadiusKm)
{
    int best = -1;
    double bestKm = std::numeric_limits<double>::infinity();
    // A cheap test before the trigonometry. A degree of latitude is about 111.2 km on this sphere,
    // so dividing by 110 makes the window slightly too wide and drops no match: 11 km gives 0.1
    // degrees, which is about 11.12 km. Longitude gets no such test, since its degrees shrink
    // towards the poles.
    const double latWindow = ARadiusKm / 110;
    for (qsizetype i = 0; i < ABookmarks.size(); ++i) {
        const TBookmark& b = ABookmarks[i];
        if (std::abs(b.Lat - ALat) > latWindow)
            continue;
        const double d = GreatCircleKm(ALat, ALon, b.Lat, b.Lon);
        if (d <= ARadiusKm && d <= bestKm) {
            best = int(i);
            bestKm = d;
        }
    }
    return best;
}

QString BookmarkHint(const TBookmark& ABookmark)
{
    QString s = ABookmark.Name;
    if (ABookmark.Temporary)
        s += QStringLiteral(" (a point of the measurement)");
    s += QStringLiteral("\r\n");
    s += FormatInv(u"%.5f, %.5f", {ABookmark.Lat, ABookmark.Lon});
    const QString comment = TrimmedText(ABookmark.Comment);
    if (!comment.isEmpty()) {
        s += QStringLiteral("\r\n");
        // Long comments are cut so that the hint stays a manageable size; the limit applies to the
        // trimmed text.
        if (comment.size() > 400)
            s += comment.left(400) + QStringLiteral("...");
        else
            s += comment;
    }
    return s;
}

// Tries the text as one decimal number first and then as degrees, minutes and seconds. AValue may
// be set to an out-of-range value when the result is false, so callers must go by the result.
bool ParseCoordinateText(const QString& AText, bool ALatitude, double& AValue)
{
    AValue = 0;
    const double limit = ALatitude ? 90 : 180;
    const QString text = TrimmedText(AText);
    if (text.isEmpty())
        return false;

    // Decimal degrees; a comma is taken as the decimal point when there is no point.
    {
        // "47,5" becomes 47.5. It follows that "47,30" means 47.3 degrees, not 47 degrees 30
        // minutes.
        QString decimal = text;
        if (!decimal.contains(QLatin1Char('.')))
            decimal.replace(QLatin1Char(','), QLatin1Char('.'));
        double v = 0;
        if (TryStrToFloatInv(decimal, v)) {
            AValue = v;
            return std::abs(v) <= limit;
        }
    }

    // Degrees, minutes and seconds, with at most one hemisphere letter.
    double numbers[3] = {0, 0, 0};
    int count = 0;
    bool firstNegative = false;
    QChar letter;
    QString current;
    bool inNumber = false;
    // Closes the number being collected, if there is one, and stores it. It returns false for a
    // malformed number or a fourth one, which ends the whole parse.
    const auto endNumber = [&]() {
        if (!inNumber)
            return true;
        inNumber = false;
        QString digits = current;
        current.clear();
        digits.replace(QLatin1Char(','), QLatin1Char('.'));
        const bool negative = digits.startsWith(QLatin1Char('-'));
        if (negative)
            digits.remove(0, 1);
        if (digits.endsWith(QLatin1Char('.')))
            digits += QLatin1Char('0'); // "47." is 47
        double v = 0;
        // Only digits and one decimal point: no sign, exponent or blank may follow the minus.
        if (digits.isEmpty() || !digits.at(0).isDigit() || digits.count(QLatin1Char('.')) > 1 ||
            !TryStrToFloatInv(digits, v) || count >= 3)
            return false;
        // The sign is kept apart from the number because a zero cannot carry it reliably: "-0 30"
        // has to give -0.5.
        if (count == 0)
            firstNegative = negative;
        numbers[count++] = v;
        return true;
    };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') {
            inNumber = true;
            current += c;
            continue;
        }
        if (inNumber && (u == '.' || u == ',')) {
            current += c;
            continue;
        }
        // A minus starts a number only outside one. Directly after a digit it falls through and
        // acts as a separator, so "47-30-36" reads as three numbers.
        if (!inNumber && u == '-') {
            inNumber = true;
            current += c;
            continue;
        }
        // Any other character ends the current number, so degree signs, quotes and blanks all
        // serve as separators.
        if (!endNumber())
            return false;
        const char16_t up = (u >= 'a' && u <= 'z') ? char16_t(u - 32) : u;
        if (up == 'N' || up == 'S' || up == 'E' || up == 'W') {
            if (!letter.isNull())
                return false;
            letter = QChar(up);
        }
    }
    // A text that ends in a digit still has its last number open, so it must be closed here.
    if (!endNumber() || count == 0)
        return false;

    // Without a hemisphere letter this is 0 and matches none of the letters below.
    const char16_t l = letter.unicode();
    if (ALatitude ? (l == 'E' || l == 'W') : (l == 'N' || l == 'S'))
        return false;
    if ((count >= 2 && numbers[1] >= 60) || (count >= 3 && numbers[2] >= 60))
        return false;
    // Adds up the sizes and applies the sign afterwards: 47 30 36 gives 47 + 0.5 + 0.01 = 47.51,
    // and with a minus -47.51. A minus together with S or W negates once, not twice.
    double v = numbers[0] + numbers[1] / 60 + numbers[2] / 3600;
    if (firstNegative || l == 'S' || l == 'W')
        v = -v;
    AValue = v;
    return numbers[0] <= limit && std::abs(v) <= limit;
}
