/*
 * Turns procedure legs into colon-separated text lines and back, and keeps them in one flat list
 * with an index by airport. Loading passes each line through FromLine and hands the legs it
 * accepts to Add, which interns their texts, extends or starts the run of the airport, and appends
 * the leg. Lookups by airport then copy one contiguous slice of the list, so legs of an airport
 * have to arrive together to be found together. Saving walks the list in order through ToLine, and
 * the index is not written because loading rebuilds it.
 */
#include "navdb/UProcedures.h"

#include <charconv>
#include <cmath>

#include "foundation/UAnsiCodePage.h"
#include "foundation/UExceptions.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"
#include "navdb/UNavDataFile.h"

// Indexed by the value of TProcedureKind, both when writing and when reading, so the order here
// and in the enum must change together.
const char ProcedureKindLetters[3] = {'A', 'D', 'S'};

namespace {

// Sizes the field array of ToLine and is the least number of fields FromLine accepts; fields
// beyond it are ignored.
constexpr int LegFieldCount = 27;

// The value rounded to 15 significant digits, so that fixed-point text never
// shows more digits than a double holds.
double RoundTo15Digits(double AValue)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, AValue, std::chars_format::general, 15);
    if (ec != std::errc())
        return AValue;
    double rounded = AValue;
    // Reading the shortened text back gives the nearest double: 0.30000000000000004 becomes "0.3"
    // and then 0.3.
    std::from_chars(buf, end, rounded);
    return rounded;
}

QString LegIntText(int AValue)
{
    return QString::number(AValue);
}

int ParseLegInt(QStringView AText)
{
    int value = 0;
    // An empty or malformed number becomes 0, which for Speed is the value for none.
    return TryStrToIntInv(AText, value) ? value : 0;
}

bool KindFromLetter(QStringView AText, TProcedureKind& AKind)
{
    if (AText.size() != 1)
        return false;
    for (int i = 0; i < 3; ++i)
        if (AText[0] == QLatin1Char(ProcedureKindLetters[i])) {
            AKind = static_cast<TProcedureKind>(i);
            return true;
        }
    return false;
}

bool DescCharIs(const QString& ADesc, int APosition, char16_t AChar)
{
    // The length is tested first, so a description shorter than four characters answers False
    // instead of being indexed past its end.
    return ADesc.size() > APosition && ADesc[APosition] == QChar(AChar);
}

} // namespace

// ---- numbers and characters of the line form ----

QString FormatLegNumber(double AValue, int ADecimals)
{
    // NaN and the infinities all become an empty field, so an infinity reads back as NaN.
    if (!std::isfinite(AValue))
        return QString();
    return FloatToStrFixedInv(RoundTo15Digits(AValue), ADecimals);
}

double ParseLegNumber(QStringView AText)
{
    double value = 0;
    if (TryStrToFloatInv(TrimmedText(AText), value))
        return value;
    return TProcedureLeg::NoValue;
}

// A blank is written as nothing; so are a colon, CR and LF, which the line
// cannot hold (a blank for them would read back as nothing too).
QString LegCharText(QChar AChar)
{
    return AChar == u' ' || AChar == u':' || AChar == u'\r' || AChar == u'\n' ? QString() : QString(AChar);
}

QChar LegTextChar(QStringView AText)
{
    return AText.isEmpty() ? QChar(u' ') : AText[0];
}

// ---- the leg ----

bool TProcedureLeg::MissedApproachStart() const
{
    return DescCharIs(Desc, 2, u'M');
}

bool TProcedureLeg::IsMAP() const
{
    return DescCharIs(Desc, 3, u'M');
}

bool TProcedureLeg::IsFAF() const
{
    return DescCharIs(Desc, 3, u'F');
}

bool TProcedureLeg::EndsAtFix() const
{
    if (!HasFix)
        return false;
    // The comparison is exact and case-sensitive. A leg with any other terminator answers False
    // even when it has a fix position.
    static const char* const Terminators[] = {"IF", "TF", "CF", "DF", "RF", "AF", "HA", "HF", "HM"};
    for (const char* t : Terminators)
        if (PathTerm == QLatin1String(t))
            return true;
    return false;
}

QString TProcedureLeg::ToLine() const
{
    // The description keeps its blanks as "_"; a colon, CR or LF in it is
    // one blank more.
    QString desc = Desc;
    // One character replaces one character, so the positions tested by IsMAP and IsFAF survive: "E
    // F" is written as "E__F". An underscore already in the text reads back as a blank.
    for (QChar& c : desc)
        if (c == u' ' || c == u':' || c == u'\r' || c == u'\n')
            c = u'_';
    // The order of these entries is the file format and must match the indices f[0] to f[26] in
    // FromLine. A kind outside the enum is written as an approach, which keeps the letter index in
    // range. Positions are written only when HasFix or HasCenter is set, because FromLine derives
    // those flags from the presence of the numbers.
    const QString fields[LegFieldCount] = {
        Airport,
        QString(QLatin1Char(ProcedureKindLetters[Kind <= pkArrival ? Kind : pkApproach])),
        Ident,
        LegCharText(RouteType),
        Transition,
        LegIntText(Seq),
        PathTerm,
        Fix,
        HasFix ? FormatLegNumber(Lat, 6) : QString(),
        HasFix ? FormatLegNumber(Lon, 6) : QString(),
        desc,
        LegCharText(Turn),
        FormatLegNumber(CourseMag, 1),
        FormatLegNumber(Course, 1),
        FormatLegNumber(Distance, 1),
        FormatLegNumber(Minutes, 1),
        LegCharText(AltDesc),
        Alt1,
        Alt2,
        Speed > 0 ? LegIntText(Speed) : QString(),
        FormatLegNumber(VertAngle, 2),
        HasCenter ? FormatLegNumber(CenterLat, 6) : QString(),
        HasCenter ? FormatLegNumber(CenterLon, 6) : QString(),
        FormatLegNumber(ArcRadius, 3),
        Navaid,
        FormatLegNumber(Theta, 1),
        FormatLegNumber(Rho, 1),
    };
    // Blanks the colons, CRs and LFs of the texts, as the other members'
    // writer does: a ":" inside a CIFP column would shift every later field.
    return NavJoinFields(QStringList(std::begin(fields), std::end(fields)));
}

bool TProcedureLeg::FromLine(const QString& ALine, TProcedureLeg& ALeg)
{
    // The reset comes before every check, so a rejected line leaves a default leg, and a caller
    // can reuse one variable without values carrying over.
    ALeg = TProcedureLeg();
    if (ALine.isEmpty())
        return false;
    // The pieces are views into ALine; toString makes the copies that the leg keeps.
    const QList<QStringView> f = QStringView(ALine).split(QLatin1Char(':'));
    if (f.size() < LegFieldCount || f[0].isEmpty() || f[2].isEmpty())
        return false;
    TProcedureKind kind;
    if (!KindFromLetter(f[1], kind))
        return false;

    ALeg.Airport = f[0].toString();
    ALeg.Kind = kind;
    ALeg.Ident = f[2].toString();
    ALeg.RouteType = LegTextChar(f[3]);
    ALeg.Transition = f[4].toString();
    ALeg.Seq = ParseLegInt(f[5]);
    ALeg.PathTerm = f[6].toString();
    ALeg.Fix = f[7].toString();
    ALeg.Lat = ParseLegNumber(f[8]);
    ALeg.Lon = ParseLegNumber(f[9]);
    // The flag has no field of its own: both coordinates must parse, and one alone does not count
    // as a position.
    ALeg.HasFix = !std::isnan(ALeg.Lat) && !std::isnan(ALeg.Lon);
    ALeg.Desc = f[10].toString();
    ALeg.Desc.replace(QLatin1Char('_'), QLatin1Char(' '));
    ALeg.Turn = LegTextChar(f[11]);
    ALeg.CourseMag = ParseLegNumber(f[12]);
    ALeg.Course = ParseLegNumber(f[13]);
    ALeg.Distance = ParseLegNumber(f[14]);
    ALeg.Minutes = ParseLegNumber(f[15]);
    ALeg.AltDesc = LegTextChar(f[16]);
    ALeg.Alt1 = f[17].toString();
    ALeg.Alt2 = f[18].toString();
    ALeg.Speed = ParseLegInt(f[19]);
    ALeg.VertAngle = ParseLegNumber(f[20]);
    ALeg.CenterLat = ParseLegNumber(f[21]);
    ALeg.CenterLon = ParseLegNumber(f[22]);
    ALeg.HasCenter = !std::isnan(ALeg.CenterLat) && !std::isnan(ALeg.CenterLon);
    ALeg.ArcRadius = ParseLegNumber(f[23]);
    ALeg.Navaid = f[24].toString();
    ALeg.Theta = ParseLegNumber(f[25]);
    ALeg.Rho = ParseLegNumber(f[26]);
    return true;
}

// ---- the list ----

void TProcedureList::Clear()
{
    FLegs.clear();
    FAirports.clear();
    FTexts.clear();
    FLastAirport.clear();
}

// QString shares its buffer between copies, so returning the stored instance lets the many legs
// that repeat an identifier hold one text. Empty texts never enter the set.
QString TProcedureList::InternText(const QString& AText)
{
    if (AText.isEmpty())
        return QString();
    const auto it = FTexts.constFind(AText);
    if (it != FTexts.constEnd())
        return *it;
    FTexts.insert(AText);
    return AText;
}

void TProcedureList::Add(const TProcedureLeg& ALeg)
{
    TProcedureLeg leg = ALeg;
    for (QString* text : {&leg.Airport, &leg.Ident, &leg.Transition, &leg.PathTerm, &leg.Fix, &leg.Desc,
                          &leg.Alt1, &leg.Alt2, &leg.Navaid})
        *text = InternText(*text);

    const QString key = UpperAscii(leg.Airport);
    TAirportRun run;
    const auto it = FAirports.constFind(key);
    // For legs of airports A, A, B the index holds A = (0, 2) and B = (2, 1). Another A then
    // starts a run at 3 that replaces the first; the two earlier legs stay in the list but LegsOf
    // no longer returns them. The second test covers an empty airport on a fresh list, where the
    // key equals the empty FLastAirport although no run exists.
    if (key != FLastAirport || it == FAirports.constEnd()) {
        // Taken before the leg is appended, so it is the index that leg is about to get.
        run.First = Count();
        run.Number = 0;
        FLastAirport = key;
    } else {
        run = *it;
    }
    FLegs.push_back(std::move(leg));
    run.Number = Count() - run.First;
    FAirports.insert(key, run);
}

void TProcedureList::TakeFrom(TProcedureList& AOther)
{
    // Without this test, taking from itself would clear the list.
    if (&AOther == this)
        return;
    // Clearing before the swaps is what leaves AOther with empty containers.
    Clear();
    std::swap(FLegs, AOther.FLegs);
    std::swap(FAirports, AOther.FAirports);
    std::swap(FTexts, AOther.FTexts);
    FLastAirport = AOther.FLastAirport;
    AOther.FLastAirport.clear();
}

std::vector<TProcedureLeg> TProcedureList::LegsOf(const QString& AAirport) const
{
    std::vector<TProcedureLeg> result;
    const auto it = FAirports.constFind(UpperAscii(TrimmedText(AAirport)));
    if (it == FAirports.constEnd())
        return result;
    // First and Number always describe adjacent legs, so one range copy is enough.
    result.assign(FLegs.begin() + it->First, FLegs.begin() + it->First + it->Number);
    return result;
}

QStringList TProcedureList::Airports() const
{
    QStringList result;
    for (int i = 0; i < Count(); ++i) {
        const QString& airport = FLegs[i].Airport;
        if (i > 0 && SameTextAscii(airport, FLegs[i - 1].Airport))
            continue;
        const auto it = FAirports.constFind(UpperAscii(airport));
        // An airport with several runs is listed at its indexed one only: for A, B, A the result
        // is B, A.
        if (it != FAirports.constEnd() && it->First == i)
            result.append(airport);
    }
    return result;
}

int TProcedureList::ProcedureCount() const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i) {
        const TProcedureLeg& leg = FLegs[i];
        if (i > 0) {
            const TProcedureLeg& prev = FLegs[i - 1];
            // The comparison is case-sensitive, unlike the airport index, and a procedure that
            // reappears after another one is counted again.
            if (leg.Airport == prev.Airport && leg.Kind == prev.Kind && leg.Ident == prev.Ident)
                continue;
        }
        ++count;
    }
    return count;
}

void TProcedureList::LoadFromStream(QIODevice* AStream)
{
    // The old content goes before the stream is touched, so a failed rewind leaves the list empty.
    // A sequential stream is not rewound and is read from where it stands.
    Clear();
    if (!AStream->isSequential() && !AStream->seek(0))
        throw EInOutError(QStringLiteral("The procedures could not be read: the stream cannot be rewound."));
    TProcedureLeg leg;
    ReadAnsiLines(
        *AStream,
        [&](const QString& ALine) {
            // Going through Add rather than appending directly keeps the index and the interned
            // texts in step with the legs.
            if (TProcedureLeg::FromLine(ALine, leg))
                Add(leg);
        },
        QStringLiteral("The procedures could not be read: %1."), 4096);
}

void TProcedureList::SaveToStrings(QStringList& AData) const
{
    AData.clear();
    AData.reserve(Count());
    for (const TProcedureLeg& leg : FLegs)
        AData.append(leg.ToLine());
}

TProcedureLeg TProcedureList::GetLeg(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EArgumentOutOfRangeException(
            QStringLiteral("The leg index %1 is out of range (0 to %2).").arg(AIndex).arg(Count() - 1));
    return FLegs[AIndex];
}
