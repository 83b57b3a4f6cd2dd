/*
 * Reads flight information regions and their boundaries from text streams or map-data areas and
 * joins the two. The loaders give a region only the number of its boundary; Resolve turns the
 * numbers into pointers, so it has to run after loading and again after any further load. The
 * vector table owns the boundaries and the list owns the regions, while the ICAO index only points
 * at them. Unusable records do not stop a load: they are logged and counted, and each load
 * overwrites the count of the one before.
 */
#include "navdb/UFlightInfoRegions.h"

#include "foundation/UAnsiCodePage.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"
#include "foundation/UStrUtils.h"
#include "mapdata/UCountries.h"

#include <QIODevice>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>

TFlightInfoRegionList* FIRList = nullptr;

namespace {

// Both the first size of a point array and the step by which it grows.
constexpr int PointBlock = 32;

// The two names serve only for messages; the data come from whatever stream the caller passes.
const QString FIRListName = QStringLiteral("firlist.dat");
const QString VectorListName = QStringLiteral("firdisplay.dat");

// Names the records that a reader leaves out, at most
// TFlightInfoRegionList::LoggedLinesLimit lines, then one line with the
// number of the rest, and counts them all.
class TLeftOutLog
{
public:
    explicit TLeftOutLog(QString AKey) : FKey(std::move(AKey)) {}

    void Add(const QString& AText)
    {
        // Tested before the count goes up, so with a limit of 1000 the records 1 to 1000 are named
        // and the 1001st is only counted.
        if (FCount < TFlightInfoRegionList::LoggedLinesLimit)
            Log(QStringLiteral("FIRs: ") + AText);
        ++FCount;
    }

    // Writes the closing line when the limit was passed; the number of records left out.
    int Finish() const
    {
        // With 1003 records this reports 3 more; with exactly 1000 all were named and no closing
        // line is due.
        if (FCount > TFlightInfoRegionList::LoggedLinesLimit)
            Log(QStringLiteral("FIRs: ") + Format(u"%d more of %s, not named",
                                                  {FCount - TFlightInfoRegionList::LoggedLinesLimit, FKey}));
        return FCount;
    }

private:
    QString FKey;
    int FCount = 0;
};

// One line of a text member with its number in the file, counting from 1.
struct TNumberedLine
{
    QString Text;
    int LineNo = 0;
};

// The text of the stream from its current position: UTF-8 or UTF-16 after a
// byte-order mark, else Windows-1252.
QString ReadStreamText(QIODevice& AStream, const QString& AName)
{
    if (!AStream.isOpen() || !AStream.isReadable())
        throw EInOutError(Format(u"\"%s\" could not be read: the stream is not open for reading.", {AName}));
    const QByteArray bytes = AStream.readAll();
    // readAll gives an empty array both for an empty stream and for a failed read. Only a stream
    // that is not at its end has failed; an empty one goes on as an empty text without lines.
    if (bytes.isEmpty() && !AStream.atEnd())
        throw EInOutError(Format(u"\"%s\" could not be read: %s.", {AName, AStream.errorString()}));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        // The mark has already chosen the byte order, so its two bytes are cut off before
        // decoding.
        return decoder(bytes.mid(2));
    }
    return AnsiToString(bytes);
}

// The lines of a text, split at CR, LF and CR LF; a line break at the end
// adds no empty line.
std::vector<TNumberedLine> SplitLines(const QString& AText)
{
    std::vector<TNumberedLine> lines;
    qsizetype start = 0;
    const qsizetype n = AText.size();
    int lineNo = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = AText[i];
        if (c != u'\r' && c != u'\n')
            continue;
        // Empty lines are stored and counted too, so that the numbers in the log match the lines
        // of the file.
        lines.push_back({AText.mid(start, i - start), ++lineNo});
        if (c == u'\r' && i + 1 < n && AText[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.push_back({AText.mid(start), ++lineNo});
    return lines;
}

// Compares two texts with the letters a to z taken as A to Z (so "_" sorts
// after the letters, unlike CompareTextAscii).
int CompareTextUpperAscii(QStringView A, QStringView B)
{
    const qsizetype n = std::min(A.size(), B.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = AsciiUpperChar(A[i].unicode());
        const char16_t b = AsciiUpperChar(B[i].unicode());
        if (a != b)
            return a < b ? -1 : 1;
    }
    // When one text begins with the other, the shorter sorts first: "ED" comes before "EDGG".
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

// A number field; 0 when it is not a number.
double NumberField(QStringView AText)
{
    double value = 0;
    // The loaders reject a position only when both numbers are 0, so "abc:xyz" is left out while
    // "12.5:abc" is kept as 12.5, 0.
    return TryStrToFloatInv(AText, value) ? value : 0;
}

// A whole-number field; 0 when it is not one.
int WholeNumberField(QStringView AText)
{
    int value = 0;
    // Since 0 also stands for an unreadable field, the text files cannot use 0 as a vector number.
    return TryStrToIntInv(AText, value) ? value : 0;
}

// A longitude brought into -180..180.
double FoldLongitude(double ALongitude)
{
    // 190 becomes -170 and 540 becomes 180; the limits 180 and -180 themselves stay as they are.
    while (ALongitude > 180)
        ALongitude -= 360;
    while (ALongitude < -180)
        ALongitude += 360;
    return ALongitude;
}

// The text must not be empty, because its first character is read unchecked; LoadVectorList skips
// empty lines beforehand. A line starting with "+" or "." counts as a header.
bool IsPointLine(QStringView ATrimmed)
{
    const QChar c = ATrimmed.front();
    return c == u'-' || (c >= u'0' && c <= u'9');
}

void LogSummary(int ALeftOut, const QString& AWhat)
{
    if (ALeftOut > 0)
        Log(Format(u"WARNING: FIRs: %d %s were left out.", {ALeftOut, AWhat}));
}

} // namespace

// ---------------------------------------------------------------------------
// TFlightInfoRegionVector

TFlightInfoRegionVector::TFlightInfoRegionVector(int AnID) : FID(AnID), FPoints(PointBlock) {}

TFlightInfoRegionVector::~TFlightInfoRegionVector() = default;

std::unique_ptr<TFlightInfoRegionVector> TFlightInfoRegionVector::Create(int AnID)
{
    return std::make_unique<TFlightInfoRegionVector>(AnID);
}

// The array's size is the capacity, so the unused slots are cut off: 40 points in 64 slots leave a
// capacity of 40. Points can still be added afterwards, but pointers got from GetPoint may no
// longer hold.
void TFlightInfoRegionVector::Compact()
{
    if (Capacity() > FCount) {
        FPoints.resize(std::size_t(FCount));
        FPoints.shrink_to_fit();
    }
}

// The array has slots beyond the last point, so a point is written at FCount rather than appended.
// The 33rd point finds 32 of 32 slots used, grows the array to 64 and goes to slot 32. Growing may
// move the array, which ends the validity of pointers from GetPoint.
void TFlightInfoRegionVector::AddPoint(const TLatLon& APoint)
{
    if (FCount == Capacity())
        FPoints.resize(FPoints.size() + PointBlock);
    FPoints[std::size_t(FCount)] = APoint;
    ++FCount;
}

// ---------------------------------------------------------------------------
// TFlightInfoRegion

TFlightInfoRegion::TFlightInfoRegion() = default;

TFlightInfoRegion::~TFlightInfoRegion() = default;

std::unique_ptr<TFlightInfoRegion> TFlightInfoRegion::Create()
{
    return std::make_unique<TFlightInfoRegion>();
}

// ---------------------------------------------------------------------------
// TFlightInfoRegionList

TFlightInfoRegionList::TFlightInfoRegionList() = default;

TFlightInfoRegionList::~TFlightInfoRegionList()
{
    // The index goes first because it points at regions it does not own; the vectors go last
    // because the regions point at them.
    FFIRIndex.Clear();
    FFIRList.clear();
    FRetired.clear();
    FVectors.Clear();
}

// Each load asks for this function once and makes all its vectors through it, so a derived list
// can have its own vector class loaded by overriding this method alone.
TFlightInfoRegionVectorClass TFlightInfoRegionList::VectorClass() const
{
    return &TFlightInfoRegionVector::Create;
}

TFlightInfoRegionClass TFlightInfoRegionList::FIRClass() const
{
    return &TFlightInfoRegion::Create;
}

TFlightInfoRegionVector* TFlightInfoRegionList::FindVector(int AnID) const
{
    // The cast is unchecked: nothing but TFlightInfoRegionVector objects may be put into FVectors.
    return static_cast<TFlightInfoRegionVector*>(FVectors.Find(AnID));
}

TFlightInfoRegion* TFlightInfoRegionList::GetFIR(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EArgumentOutOfRangeException(
            Format(u"The FIR index %d is out of range (0 to %d).", {Index, Count() - 1}));
    return FFIRList[std::size_t(Index)].get();
}

void TFlightInfoRegionList::Resolve()
{
    // The set keeps out repeated numbers but has no order of its own; the list keeps the order in
    // which they were met.
    QStringList missing;
    QSet<int> named;
    for (const auto& fir : FFIRList) {
        TFlightInfoRegionVector* vector = FindVector(fir->ListID());
        // Set even when null, so every region is up to date before the exception is raised at the
        // end.
        fir->SetVector(vector);
        if (!vector && !named.contains(fir->ListID())) {
            named.insert(fir->ListID());
            missing << QString::number(fir->ListID());
        }
    }
    if (!missing.isEmpty())
        throw EFIRVectors(QStringLiteral("Invalid FIR vector lists: \r\n") + missing.join(u','));
}

void TFlightInfoRegionList::Clear()
{
    FFIRIndex.Clear();
    // With the room reserved, the loop moves the regions over without reallocating. FRetired grows
    // with every Clear and is emptied only by the destructor.
    FRetired.reserve(FRetired.size() + FFIRList.size());
    for (auto& fir : FFIRList) {
        // The vectors are freed below, and a retired region may still be in use elsewhere; it must
        // not keep a pointer to one.
        fir->SetVector(nullptr);
        FRetired.push_back(std::move(fir));
    }
    FFIRList.clear();
    FVectors.Clear();
    FNextBoundary = 0;
}

void TFlightInfoRegionList::HideAll()
{
    for (const auto& fir : FFIRList)
        fir->SetVisible(false);
}

void TFlightInfoRegionList::AddFIR(std::unique_ptr<TFlightInfoRegion> AFIR)
{
    // Taken before the move, which leaves AFIR null. The ICAO code must be set by now, as it is
    // the index key and SetICAO does not update the index.
    TFlightInfoRegion* fir = AFIR.get();
    FFIRList.push_back(std::move(AFIR));
    // A later FIR of a code already indexed stays in the list only.
    FFIRIndex.Add(fir->ICAO(), fir);
}

void TFlightInfoRegionList::LoadFIRList(QIODevice& AStream)
{
    std::vector<TNumberedLine> lines = SplitLines(ReadStreamText(AStream, FIRListName));
    // Lines that differ only in case keep their file order. The line number moves along with its
    // text, so the log still names the line as it stands in the file.
    std::stable_sort(lines.begin(), lines.end(), [](const TNumberedLine& A, const TNumberedLine& B) {
        return CompareTextUpperAscii(A.Text, B.Text) < 0;
    });

    TLeftOutLog leftOut(Format(u"\"%s\" (lines left out)", {FIRListName}));
    const auto leave = [&](const TNumberedLine& ALine, const QString& AReason) {
        leftOut.Add(Format(u"\"%s\" line %d %s: %s", {FIRListName, ALine.LineNo, AReason, ALine.Text}));
    };
    const TFlightInfoRegionClass makeFIR = FIRClass();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TNumberedLine& line = lines[i];
        if (TrimmedText(line.Text).isEmpty())
            continue;
        const TStrArray fields = SplitStr(line.Text, u':');
        if (fields.size() < 6) {
            leave(line, QStringLiteral("has fewer than 6 fields, left out"));
            continue;
        }
        const TLatLon position = MakeLatLon(NumberField(fields[3]), NumberField(fields[4]));
        if (position.Latitude == 0 && position.Longitude == 0) {
            leave(line, QStringLiteral("has no label position, left out"));
            continue;
        }
        // Not checked against the vectors here, so the two files may be loaded in either order;
        // Resolve finds the numbers without a vector.
        const int vectorNo = WholeNumberField(fields[5]);
        if (vectorNo == 0) {
            leave(line, QStringLiteral("has no vector number, left out"));
            continue;
        }
        std::unique_ptr<TFlightInfoRegion> fir = makeFIR();
        fir->SetICAO(fields[0]);
        fir->SetName(fields[1]);
        fir->SetCountry(fields[2]);
        fir->SetLatLon(position);
        fir->SetListID(vectorNo);
        // Blank and left-out lines count as well: if the second of three sorted lines is left out,
        // the others get Index 0 and 2 while standing at 0 and 1 in the list.
        fir->SetIndex(int(i));
        AddFIR(std::move(fir));
    }
    FLeftOut = leftOut.Finish();
    LogSummary(FLeftOut, Format(u"lines of \"%s\"", {FIRListName}));
}

void TFlightInfoRegionList::LoadVectorList(QIODevice& AStream)
{
    const std::vector<TNumberedLine> lines = SplitLines(ReadStreamText(AStream, VectorListName));

    TLeftOutLog leftOut(Format(u"\"%s\" (lines left out)", {VectorListName}));
    const auto leave = [&](const TNumberedLine& ALine, const QString& AReason) {
        leftOut.Add(Format(u"\"%s\" line %d %s: %s", {VectorListName, ALine.LineNo, AReason, ALine.Text}));
    };
    const TFlightInfoRegionVectorClass makeVector = VectorClass();

    // Together with current this gives three states: no header yet, where points are logged; a
    // header without a number, where current is null and points are skipped silently; and a block
    // whose points go to current.
    bool inBlock = false;                               // a header was read
    TFlightInfoRegionVector* current = nullptr;         // the vector the block's points go to
    std::unique_ptr<TFlightInfoRegionVector> duplicate; // read to the end of its block, then dropped
    const auto endBlock = [&]() {
        if (current)
            current->Compact();
        current = nullptr;
        duplicate.reset();
    };

    for (const TNumberedLine& line : lines) {
        const QString text = TrimmedText(line.Text);
        if (text.isEmpty())
            continue;
        if (!IsPointLine(text)) {
            endBlock();
            inBlock = true;
            // The number starts after 13 characters, so "DISPLAY_LIST_12" gives 12; those
            // characters are not compared with anything. A shorter header leaves an empty text and
            // thus 0.
            const int vectorNo =
                WholeNumberField(QStringView(text).mid(std::min<qsizetype>(13, text.size())));
            if (vectorNo == 0) {
                // The block's points go with its header.
                leave(line, QStringLiteral("has no vector number, left out with its block"));
                // endBlock has set current to null, so the points that follow are skipped without
                // being counted: the whole block adds one to the count.
                continue;
            }
            std::unique_ptr<TFlightInfoRegionVector> vector = makeVector(vectorNo);
            current = vector.get();
            // A repeated block is still read into a vector of its own, so its points cannot reach
            // the earlier vector. Unlike in a block without a number, its faulty point lines are
            // logged and counted.
            if (FVectors.Find(vectorNo)) {
                leave(line, Format(u"repeats the vector number %d, left out with its block", {vectorNo}));
                duplicate = std::move(vector);
            } else {
                // The table takes over ownership; current stays valid as a plain pointer to the
                // same object.
                FVectors.Add(vectorNo, vector.release());
            }
            continue;
        }
        if (!inBlock) {
            leave(line, QStringLiteral("is a point before the first header, left out"));
            continue;
        }
        if (!current)
            continue; // a point of a block left out with its header
        const TStrArray fields = SplitStr(text, u':');
        if (fields.size() < 2) {
            leave(line, QStringLiteral("has fewer than 2 fields, left out"));
            continue;
        }
        const TLatLon point = MakeLatLon(NumberField(fields[0]), NumberField(fields[1]));
        if (point.Latitude == 0 && point.Longitude == 0) {
            leave(line, QStringLiteral("has no position, left out"));
            continue;
        }
        current->AddPoint(point);
    }
    // No header follows the last block, so it is closed here; otherwise its vector would keep its
    // spare slots.
    endBlock();
    FLeftOut = leftOut.Finish();
    LogSummary(FLeftOut, Format(u"lines of \"%s\"", {VectorListName}));
}

// The counter moves on at least once per call: at 3, with 4 and 5 in the table, the result is 6.
// It carries on from one LoadAreas call to the next, so several layers can be loaded in turn.
int TFlightInfoRegionList::NextBoundary()
{
    // Vectors of "firdisplay.dat" may hold the next numbers already; a
    // boundary never takes another's number.
    do
        ++FNextBoundary;
    while (FVectors.Find(FNextBoundary));
    return FNextBoundary;
}

void TFlightInfoRegionList::LoadAreas(const TCountries& AAreas)
{
    TLeftOutLog leftOut(QStringLiteral("FIR area entries (left out)"));
    const TFlightInfoRegionVectorClass makeVector = VectorClass();
    const TFlightInfoRegionClass makeFIR = FIRClass();
    const int positionsColumn = AAreas.ColumnIndex(u"positions");
    const int countryColumn = AAreas.ColumnIndex(u"country");

    for (int a = 0; a < AAreas.Count(); ++a) {
        const TCountry& area = AAreas.Items(a);

        std::vector<TFIRRing> rings;
        // The rings of all polygons go into one list, which no longer tells which polygon a ring
        // came from.
        for (const TCountryPolygon& polygon : area.Polygons)
            for (const TCountryRing& ring : polygon.Rings) {
                // The first ring kept supplies the vector's points, so an empty one must not take
                // that place.
                if (ring.empty())
                    continue;
                TFIRRing& out = rings.emplace_back();
                out.reserve(ring.size());
                // Ring coordinates are millionths of a degree: a longitude of 190500000 becomes
                // 190.5 and then -169.5.
                for (const TCountryPoint& p : ring)
                    out.push_back(MakeLatLon(p.Lat / 1000000.0, FoldLongitude(p.Lon / 1000000.0)));
            }

        const int vectorNo = NextBoundary();
        std::unique_ptr<TFlightInfoRegionVector> vector = makeVector(vectorNo);
        // An area without rings still gets a vector, with no points, so that Resolve finds one for
        // its regions.
        if (!rings.empty())
            for (const TLatLon& p : rings.front())
                vector->AddPoint(p);
        // Moves the rings away, so the points have to be copied from the first ring before this.
        vector->SetRings(std::move(rings));
        vector->Compact();
        FVectors.Add(vectorNo, vector.release());

        const TStrArray items =
            positionsColumn >= 0 ? SplitStr(AAreas.Text(a, u"positions"), u'|') : TStrArray();
        std::vector<std::pair<QString, QString>> pairs;
        if (items.size() < 2) {
            pairs.emplace_back(area.Id, area.Name);
        } else {
            // Five items give the pairs 0-1 and 2-3; the item at 4 has no partner and is logged
            // below.
            for (qsizetype k = 0; k + 1 < items.size(); k += 2)
                pairs.emplace_back(items[k], items[k + 1]);
            if (items.size() % 2 != 0)
                leftOut.Add(Format(
                    u"area \"%s\": the last item of its positions, \"%s\", has no pair and is left out.",
                    {area.Id, items.back()}));
        }
        const QString country = countryColumn >= 0 ? AAreas.Text(a, u"country") : QString();
        // The label is used as degrees without the division applied to the ring points.
        const TLatLon label = MakeLatLon(area.LabelLat, FoldLongitude(area.LabelLon));
        for (const auto& [icaoText, nameText] : pairs) {
            const QString icao = TrimmedText(icaoText);
            const QString name = TrimmedText(nameText);
            if (icao.isEmpty()) {
                leftOut.Add(Format(u"area \"%s\": a FIR without ICAO code (name \"%s\") is left out.",
                                   {area.Id, name}));
                continue;
            }
            std::unique_ptr<TFlightInfoRegion> fir = makeFIR();
            fir->SetICAO(icao);
            fir->SetName(name);
            fir->SetCountry(country);
            fir->SetLatLon(label);
            fir->SetListID(vectorNo);
            // Count before the region is added is its position in the list, so numbering runs on
            // across layers and Sort keeps equal codes in loading order.
            fir->SetIndex(Count());
            AddFIR(std::move(fir));
        }
    }
    FLeftOut = leftOut.Finish();
    LogSummary(FLeftOut, QStringLiteral("entries of the FIR areas"));
}

TFlightInfoRegion* TFlightInfoRegionList::Find(const QString& AnID) const
{
    return static_cast<TFlightInfoRegion*>(FFIRIndex.Find(AnID));
}

int TFlightInfoRegionList::FindPartialByID(int StartIndex, const QString& AnID) const
{
    // Every code begins with an empty text, so without this test the search would return whatever
    // stands at the start position.
    if (AnID.isEmpty())
        return -1;
    // With 8 regions and a start of 5 the search visits 5 to 7, then 0 to 4. Passing the last
    // result plus 1 steps through all matches in a circle; a start beyond the end goes straight to
    // the second loop.
    const int start = std::max(StartIndex, 0);
    for (int i = start; i < Count(); ++i)
        if (FFIRList[std::size_t(i)]->ICAO().startsWith(AnID))
            return i;
    for (int i = 0; i < std::min(start, Count()); ++i)
        if (FFIRList[std::size_t(i)]->ICAO().startsWith(AnID))
            return i;
    return -1;
}

void TFlightInfoRegionList::Sort()
{
    // Only the owning pointers change places, so the index and outside pointers to regions stay
    // valid. Regions equal in code and Index, possible after two LoadFIRList calls that both
    // number from 0, keep their list order.
    std::stable_sort(FFIRList.begin(), FFIRList.end(), [](const auto& A, const auto& B) {
        const int c = CompareTextUpperAscii(A->ICAO(), B->ICAO());
        return c != 0 ? c < 0 : A->Index() < B->Index();
    });
    // Renumbered only after sorting, because the comparison reads the old Index values.
    for (int i = 0; i < Count(); ++i)
        FFIRList[std::size_t(i)]->SetIndex(i);
}
