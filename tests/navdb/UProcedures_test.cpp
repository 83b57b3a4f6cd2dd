// The procedure store: the line form of a leg, the airport index, counting,
// moving content between lists and reading a stream.
#include <gtest/gtest.h>

#include <QBuffer>
#include <cmath>

#include "common/TestSupport.h"
#include "foundation/UExceptions.h"
#include "navdb/UProcedures.h"

namespace {

// Checks the leg record and the leg list from outside, through their public calls. The leg tests
// push text through FromLine, change fields by index or by member, and compare what ToLine gives
// back. The list tests build content with Add or LoadFromStream, then read it through the counts,
// LegsOf, GetLeg and SaveToStrings. Several tests start from this one sample line, whose numbers
// already have the decimals ToLine writes, so it can serve both as input and as expected output.
// Each test makes its own objects, so no order between tests is needed.
const QString SampleLine = QStringLiteral(
    "KABC:A:I27L:I::20:CF:FIXAB:42.123456:-87.654321:E__F::272.0:268.3:5.2::+:02500:::::::IABC:272.0:10.4");

// Fills only the texts, the kind and the sequence number; position, flags and numbers keep the
// defaults of a new leg. The fix name follows the sequence number, so 20 gives "FIX20". A test
// that needs coordinates must set HasFix itself.
TProcedureLeg MakeLeg(const QString& AAirport, TProcedureKind AKind, const QString& AIdent,
                      const QString& ATransition = QString(), int ASeq = 10)
{
    TProcedureLeg leg;
    leg.Airport = AAirport;
    leg.Kind = AKind;
    leg.Ident = AIdent;
    leg.Transition = ATransition;
    leg.Seq = ASeq;
    leg.PathTerm = QStringLiteral("TF");
    leg.Fix = QStringLiteral("FIX") + QString::number(ASeq);
    return leg;
}

// QString::split keeps empty parts by default, which the index-based checks rely on: field 26 is
// the last of 27 even when the fields before it are empty.
QStringList Fields(const QString& ALine)
{
    return ALine.split(QLatin1Char(':'));
}

QStringList LinesOf(const TProcedureList& AList)
{
    QStringList lines;
    AList.SaveToStrings(lines);
    return lines;
}

} // namespace

TEST(ProcedureLeg, ReadsTheSampleLineIntoEveryField)
{
    TProcedureLeg leg;
    ASSERT_TRUE(TProcedureLeg::FromLine(SampleLine, leg));
    EXPECT_EQ(leg.Airport, "KABC");
    EXPECT_EQ(leg.Kind, pkApproach);
    EXPECT_EQ(leg.Ident, "I27L");
    EXPECT_EQ(leg.RouteType, QChar(u'I'));
    EXPECT_EQ(leg.Transition, "");
    EXPECT_EQ(leg.Seq, 20);
    EXPECT_EQ(leg.PathTerm, "CF");
    EXPECT_EQ(leg.Fix, "FIXAB");
    EXPECT_TRUE(leg.HasFix);
    EXPECT_DOUBLE_EQ(leg.Lat, 42.123456);
    EXPECT_DOUBLE_EQ(leg.Lon, -87.654321);
    // Underscores in the text stand for blanks in the leg, so "E__F" becomes "E  F". The F must
    // stay in the fourth place for IsFAF below to hold.
    EXPECT_EQ(leg.Desc, "E  F");
    EXPECT_EQ(leg.Turn, QChar(u' '));
    EXPECT_DOUBLE_EQ(leg.CourseMag, 272.0);
    EXPECT_DOUBLE_EQ(leg.Course, 268.3);
    EXPECT_DOUBLE_EQ(leg.Distance, 5.2);
    // An empty number field reads as NaN, so it stays distinct from a real 0. Speed differs: empty
    // reads as 0 there.
    EXPECT_TRUE(std::isnan(leg.Minutes));
    EXPECT_EQ(leg.AltDesc, QChar(u'+'));
    EXPECT_EQ(leg.Alt1, "02500");
    EXPECT_EQ(leg.Alt2, "");
    EXPECT_EQ(leg.Speed, 0);
    EXPECT_TRUE(std::isnan(leg.VertAngle));
    EXPECT_FALSE(leg.HasCenter);
    EXPECT_TRUE(std::isnan(leg.ArcRadius));
    EXPECT_EQ(leg.Navaid, "IABC");
    EXPECT_DOUBLE_EQ(leg.Theta, 272.0);
    EXPECT_DOUBLE_EQ(leg.Rho, 10.4);
    EXPECT_TRUE(leg.IsFAF());
    EXPECT_FALSE(leg.IsMAP());
    EXPECT_FALSE(leg.MissedApproachStart());
    EXPECT_TRUE(leg.EndsAtFix());
    // Written back, the line is the same text.
    EXPECT_EQ(leg.ToLine(), SampleLine);
}

TEST(ProcedureLeg, AcceptsAndRejectsLines)
{
    const QStringList base = Fields(SampleLine);
    // Works on a copy of the sample fields, so every case differs from the valid line in exactly
    // one field.
    auto with = [&](int AIndex, const QString& AValue) {
        QStringList f = base;
        f[AIndex] = AValue;
        return f.join(QLatin1Char(':'));
    };
    struct Case
    {
        QString Line;
        bool Accepted;
        const char* What;
    };
    // The field count is a minimum: 26 is refused, 27 and 28 pass. The kind must be exactly one
    // known capital letter, and airport and identifier must not be empty. An empty last field
    // still counts as a field.
    const Case cases[] = {
        {SampleLine, true, "27 fields"},
        {QStringList(base.mid(0, 26)).join(QLatin1Char(':')), false, "26 fields"},
        {SampleLine + QStringLiteral(":extra"), true, "28 fields"},
        {with(26, QString()), true, "last field empty (line ends with a colon)"},
        {with(1, QStringLiteral("a")), false, "lower-case kind"},
        {with(1, QStringLiteral("AD")), false, "kind of two letters"},
        {with(1, QString()), false, "empty kind"},
        {with(1, QStringLiteral("X")), false, "unknown kind"},
        {with(1, QStringLiteral("D")), true, "departure"},
        {with(1, QStringLiteral("S")), true, "arrival"},
        {with(0, QString()), false, "empty airport"},
        {with(2, QString()), false, "empty identifier"},
        {QString(), false, "empty line"},
    };
    for (const Case& c : cases) {
        TProcedureLeg leg;
        EXPECT_EQ(TProcedureLeg::FromLine(c.Line, leg), c.Accepted) << c.What;
    }
    TProcedureLeg leg;
    ASSERT_TRUE(TProcedureLeg::FromLine(with(1, QStringLiteral("D")), leg));
    EXPECT_EQ(leg.Kind, pkDeparture);
    ASSERT_TRUE(TProcedureLeg::FromLine(with(1, QStringLiteral("S")), leg));
    EXPECT_EQ(leg.Kind, pkArrival);
    ASSERT_TRUE(TProcedureLeg::FromLine(SampleLine + QStringLiteral(":extra"), leg));
    // The surplus 28th field is accepted on reading but not kept, so writing gives the 27-field
    // sample again.
    EXPECT_EQ(leg.ToLine(), SampleLine);
}

// The same leg is first filled by a good line, so the checks show that a failed FromLine clears
// old values instead of leaving them in place.
TEST(ProcedureLeg, RejectedLineLeavesAResetLeg)
{
    TProcedureLeg leg;
    ASSERT_TRUE(TProcedureLeg::FromLine(SampleLine, leg));
    EXPECT_FALSE(TProcedureLeg::FromLine(QStringLiteral("KABC:a:I27L"), leg));
    EXPECT_EQ(leg.Airport, "");
    EXPECT_FALSE(leg.HasFix);
}

TEST(ProcedureLeg, HalfGivenCoordinatesAreNoPosition)
{
    QStringList f = Fields(SampleLine);
    // Fields 8 and 9 are the fix position, 21 and 22 the centre. One pair lacks a half and the
    // other has a half that is no number; both count as no position at all.
    f[9] = QString(); // longitude missing
    f[21] = QStringLiteral("41.5");
    f[22] = QStringLiteral("abc"); // centre longitude not a number
    TProcedureLeg leg;
    ASSERT_TRUE(TProcedureLeg::FromLine(f.join(QLatin1Char(':')), leg));
    EXPECT_FALSE(leg.HasFix);
    EXPECT_FALSE(leg.HasCenter);
    // The path terminator is still CF, which would end at a fix; the missing position alone makes
    // this false.
    EXPECT_FALSE(leg.EndsAtFix());
    const QStringList out = Fields(leg.ToLine());
    ASSERT_EQ(out.size(), 27);
    // Field 8 held a valid latitude on input, yet it is written empty: a pair goes out whole or
    // not at all.
    EXPECT_EQ(out[8], "");
    EXPECT_EQ(out[9], "");
    EXPECT_EQ(out[21], "");
    EXPECT_EQ(out[22], "");
}

TEST(ProcedureLeg, WritesNumbersCharactersAndDescriptions)
{
    TProcedureLeg leg = MakeLeg(QStringLiteral("EGLL"), pkDeparture, QStringLiteral("BPK7F"));
    leg.HasFix = true;
    leg.Lat = 47.5;
    leg.Lon = -0.4614;
    leg.VertAngle = -3;
    leg.HasCenter = true;
    leg.CenterLat = 51.25;
    // Below half of the sixth decimal, so it is written as plain zero; the centre still exists
    // because HasCenter says so, not because the value differs from 0.
    leg.CenterLon = 1e-7;
    leg.ArcRadius = 2.5;
    // Rounding to one decimal gives 360.0, and the writer does not wrap it to 0.0.
    leg.Course = 359.96;
    leg.Desc = QStringLiteral("E_ M"); // an underscore of its own comes back as a blank
    leg.Turn = u' ';
    leg.AltDesc = u'B';
    leg.Speed = 0;
    leg.Seq = -5;
    const QStringList f = Fields(leg.ToLine());
    ASSERT_EQ(f.size(), 27);
    EXPECT_EQ(f[1], "D");
    EXPECT_EQ(f[3], ""); // blank route type
    EXPECT_EQ(f[5], "-5");
    EXPECT_EQ(f[8], "47.500000");
    EXPECT_EQ(f[9], "-0.461400");
    EXPECT_EQ(f[10], "E__M");
    EXPECT_EQ(f[11], "");      // blank turn
    EXPECT_EQ(f[12], "");      // NaN
    EXPECT_EQ(f[13], "360.0"); // rounded to one decimal
    EXPECT_EQ(f[16], "B");
    EXPECT_EQ(f[19], ""); // no speed limit
    EXPECT_EQ(f[20], "-3.00");
    EXPECT_EQ(f[21], "51.250000");
    EXPECT_EQ(f[22], "0.000000"); // never "-0.000000" or an exponent
    EXPECT_EQ(f[23], "2.500");

    TProcedureLeg back;
    // Reading back is not fully lossless: the underscore in "E_ M" has become a blank. Its M is
    // still fourth, so IsMAP holds.
    ASSERT_TRUE(TProcedureLeg::FromLine(leg.ToLine(), back));
    EXPECT_EQ(back.Desc, "E  M");
    EXPECT_TRUE(back.IsMAP());
    EXPECT_EQ(back.Turn, QChar(u' '));
    EXPECT_EQ(back.RouteType, QChar(u' '));
    EXPECT_EQ(back.Speed, 0);
    EXPECT_EQ(back.Seq, -5);
    EXPECT_TRUE(back.HasCenter);
    EXPECT_DOUBLE_EQ(back.VertAngle, -3.0);

    leg.Speed = 210;
    EXPECT_EQ(Fields(leg.ToLine())[19], "210");
}

TEST(ProcedureLeg, NumberHelpers)
{
    EXPECT_EQ(FormatLegNumber(std::nan(""), 1), "");
    EXPECT_EQ(FormatLegNumber(INFINITY, 1), "");
    // Rounds to zero at one decimal, and the minus sign is dropped with it.
    EXPECT_EQ(FormatLegNumber(-0.04, 1), "0.0");
    // Only 15 significant digits are kept: 12345678901234567 rounds to 123456789012346 followed by
    // two zeros, then the one decimal.
    EXPECT_EQ(FormatLegNumber(12345678901234567.0, 1), "12345678901234600.0");
    // Surrounding blanks are ignored. A decimal comma is not accepted, and unreadable text gives
    // NaN instead of an error.
    EXPECT_DOUBLE_EQ(ParseLegNumber(u"  12.5 "), 12.5);
    EXPECT_TRUE(std::isnan(ParseLegNumber(u"")));
    EXPECT_TRUE(std::isnan(ParseLegNumber(u"12,5")));
    EXPECT_TRUE(std::isnan(ParseLegNumber(u"nan")));
    EXPECT_EQ(LegCharText(u' '), "");
    EXPECT_EQ(LegCharText(u'L'), "L");
    // Mirror of LegCharText: blank is written as empty text and empty text reads as blank. From a
    // longer text only the first character is taken.
    EXPECT_EQ(LegTextChar(u""), QChar(u' '));
    EXPECT_EQ(LegTextChar(u"RX"), QChar(u'R'));
}

TEST(ProcedureLeg, DescriptionAndTerminatorTests)
{
    TProcedureLeg leg;
    struct Case
    {
        const char* Desc;
        bool Missed, Map, Faf;
    };
    // The flags depend on position: an M in the third place starts the missed approach, an M in
    // the fourth marks the MAP and an F in the fourth the FAF. "EYMM" has both Ms, so two flags
    // hold at once. An empty description must give false for all three.
    const Case cases[] = {
        {"", false, false, false},    {"EEM", true, false, false},  {"  M ", true, false, false},
        {"   M", false, true, false}, {"E  F", false, false, true}, {"EYMM", true, true, false},
    };
    for (const Case& c : cases) {
        leg.Desc = QString::fromLatin1(c.Desc);
        EXPECT_EQ(leg.MissedApproachStart(), c.Missed) << c.Desc;
        EXPECT_EQ(leg.IsMAP(), c.Map) << c.Desc;
        EXPECT_EQ(leg.IsFAF(), c.Faf) << c.Desc;
    }
    leg.HasFix = true;
    for (const char* t : {"IF", "TF", "CF", "DF", "RF", "AF", "HA", "HF", "HM"}) {
        leg.PathTerm = QString::fromLatin1(t);
        EXPECT_TRUE(leg.EndsAtFix()) << t;
    }
    // The terminator is compared whole and case-sensitively: neither "tf" nor "TFX" passes for TF.
    for (const char* t : {"CA", "VM", "FM", "tf", "", "TFX"}) {
        leg.PathTerm = QString::fromLatin1(t);
        EXPECT_FALSE(leg.EndsAtFix()) << t;
    }
    leg.PathTerm = QStringLiteral("TF");
    leg.HasFix = false;
    EXPECT_FALSE(leg.EndsAtFix());
}

TEST(ProcedureList, IndexesAirportRunsAndCountsProcedures)
{
    TProcedureList list;
    list.Add(
        MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("I27L"), QStringLiteral("ALPHA"), 10));
    list.Add(
        MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("I27L"), QStringLiteral("ALPHA"), 20));
    list.Add(
        MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("I27L"), QStringLiteral("BRAVO"), 10));
    list.Add(MakeLeg(QStringLiteral("kabc"), pkApproach, QStringLiteral("I27L"), QString(), 30));
    list.Add(MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("I27L"), QString(), 40));
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.AirportCount(), 1);
    // "kabc" joins the run but is another procedure key (case-sensitive).
    EXPECT_EQ(list.ProcedureCount(), 3);
    EXPECT_EQ(list.Airports(), QStringList{"KABC"});

    // Lookup trims blanks and ignores case, so this finds the run stored under "KABC", including
    // the leg spelled "kabc".
    const auto legs = list.LegsOf(QStringLiteral("  kabc "));
    ASSERT_EQ(legs.size(), 5u);
    EXPECT_EQ(legs[1].Seq, 20);
    EXPECT_EQ(legs[3].Airport, "kabc");
    EXPECT_TRUE(list.LegsOf(QStringLiteral("KXYZ")).empty());
    EXPECT_TRUE(list.LegsOf(QString()).empty());

    // GetLeg counts from 0, so with five legs the valid range is 0 to 4; both neighbours of that
    // range must throw.
    EXPECT_EQ(list.GetLeg(2).Transition, "BRAVO");
    EXPECT_THROW(list.GetLeg(5), EArgumentOutOfRangeException);
    EXPECT_THROW(list.GetLeg(-1), EArgumentOutOfRangeException);
}

// Counting compares each leg with the one before it, and the transition is not part of the key.
// Three transitions in a row make 1 procedure; with a departure between them the approach is
// counted twice, giving 3.
TEST(ProcedureList, TransitionsOfOneApproachCountOnceUnlessInterrupted)
{
    TProcedureList adjacent;
    adjacent.Add(MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("R09"), QStringLiteral("ALPHA")));
    adjacent.Add(MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("R09"), QStringLiteral("BRAVO")));
    adjacent.Add(MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("R09"), QString()));
    EXPECT_EQ(adjacent.ProcedureCount(), 1);

    TProcedureList interrupted;
    interrupted.Add(
        MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("R09"), QStringLiteral("ALPHA")));
    interrupted.Add(MakeLeg(QStringLiteral("KABC"), pkDeparture, QStringLiteral("OTHER1")));
    interrupted.Add(
        MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("R09"), QStringLiteral("BRAVO")));
    EXPECT_EQ(interrupted.ProcedureCount(), 3);

    // The same identifier under another kind is another procedure.
    TProcedureList kinds;
    kinds.Add(MakeLeg(QStringLiteral("KABC"), pkDeparture, QStringLiteral("X1")));
    kinds.Add(MakeLeg(QStringLiteral("KABC"), pkArrival, QStringLiteral("X1")));
    EXPECT_EQ(kinds.ProcedureCount(), 2);
    EXPECT_EQ(TProcedureList().ProcedureCount(), 0);
}

// The second xxxx run replaces the first in the index, so LegsOf gives only the leg with Seq 3.
// The two earlier legs stay stored: Count and the saved lines still show 4. The airport is listed
// in the spelling of its later run.
TEST(ProcedureList, ResumedAirportKeepsOnlyItsLaterRunInTheIndex)
{
    TProcedureList list;
    list.Add(MakeLeg(QStringLiteral("XXXX"), pkDeparture, QStringLiteral("D1"), QString(), 1));
    list.Add(MakeLeg(QStringLiteral("XXXX"), pkDeparture, QStringLiteral("D1"), QString(), 2));
    list.Add(MakeLeg(QStringLiteral("YYYY"), pkArrival, QStringLiteral("S1"), QString(), 1));
    list.Add(MakeLeg(QStringLiteral("xxxx"), pkApproach, QStringLiteral("R09"), QString(), 3));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.AirportCount(), 2);
    EXPECT_EQ(list.ProcedureCount(), 3);
    const auto x = list.LegsOf(QStringLiteral("XXXX"));
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(x[0].Seq, 3);
    EXPECT_EQ(list.Airports(), (QStringList{"YYYY", "xxxx"}));
    EXPECT_EQ(LinesOf(list).size(), 4);
}

TEST(ProcedureList, InternsRepeatedTexts)
{
    TProcedureList list;
    TProcedureLeg a = MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("I27L"));
    TProcedureLeg b = MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("I27L"));
    // Joining two parts at run time gives a separate buffer, so the pointer checks below can only
    // succeed if the list replaces the text with its shared copy.
    b.Airport = QString::fromLatin1("KA") + QString::fromLatin1("BC"); // an equal text of its own
    b.Ident = QString::fromLatin1("I27") + QString::fromLatin1("L");
    list.Add(a);
    list.Add(b);
    // Compares addresses, not characters. constData does not detach a shared QString, which a
    // non-const data() could do.
    EXPECT_EQ(list.GetLeg(0).Airport.constData(), list.GetLeg(1).Airport.constData());
    EXPECT_EQ(list.GetLeg(0).Ident.constData(), list.GetLeg(1).Ident.constData());
    EXPECT_EQ(list.InternText(QStringLiteral("I27L")).constData(), list.GetLeg(0).Ident.constData());
    EXPECT_TRUE(list.InternText(QString()).isEmpty());
}

TEST(ProcedureList, TakeFromMovesEverything)
{
    TProcedureList source;
    source.Add(MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("I27L")));
    source.Add(MakeLeg(QStringLiteral("KDEF"), pkArrival, QStringLiteral("STAR1")));
    TProcedureList target;
    target.Add(MakeLeg(QStringLiteral("OLD1"), pkDeparture, QStringLiteral("GONE")));

    // The target's old content is replaced, not appended to, and its index entry for OLD1 goes
    // too.
    target.TakeFrom(source);
    EXPECT_EQ(source.Count(), 0);
    EXPECT_EQ(source.AirportCount(), 0);
    EXPECT_TRUE(source.Airports().isEmpty());
    EXPECT_EQ(target.Count(), 2);
    EXPECT_EQ(target.AirportCount(), 2);
    EXPECT_TRUE(target.LegsOf(QStringLiteral("OLD1")).empty());
    EXPECT_EQ(target.LegsOf(QStringLiteral("KDEF")).size(), 1u);

    // The moved memo of the last airport keeps the run going.
    target.Add(MakeLeg(QStringLiteral("KDEF"), pkArrival, QStringLiteral("STAR1")));
    EXPECT_EQ(target.LegsOf(QStringLiteral("KDEF")).size(), 2u);
    // The emptied list starts afresh.
    source.Add(MakeLeg(QStringLiteral("KDEF"), pkArrival, QStringLiteral("STAR2")));
    EXPECT_EQ(source.LegsOf(QStringLiteral("KDEF")).size(), 1u);
    // Taking from itself must change nothing: the two moved legs and the added one remain.
    target.TakeFrom(target);
    EXPECT_EQ(target.Count(), 3);
}

TEST(ProcedureList, LoadsAStreamWithMixedLineEndsAndSavesItBack)
{
    // Lines ended by CR LF, LF and CR; a bad line, an empty line and a last
    // line without an end; a Windows-1252 byte in a name.
    QByteArray text;
    text += SampleLine.toLatin1() + "\r\n";
    text += "KABC:a:BAD:::::::::::::::::::::::::\n";
    text += "\r\n";
    text += "KABC:A:I27L:A:ALPHA:10:IF:ALPHA:42.2:-87.7:E___::::::::::::::::\r";
    // The literal is split because a hex escape takes every hex digit that follows; unsplit, the 1
    // would be read as part of the escape.
    text += "KDEF:D:DEP\xC9"
            "1::RW09:10:CA::::::::::::::::::::";
    // QBuffer works on the array itself, not a copy, so text must outlive it and stay unchanged
    // while it is open.
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(10); // reading starts from the beginning whatever the position

    TProcedureList list;
    list.Add(MakeLeg(QStringLiteral("OLD1"), pkDeparture, QStringLiteral("GONE")));
    list.LoadFromStream(&buffer);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.AirportCount(), 2);
    // The first two legs differ in route type and transition but share airport, kind and
    // identifier, so they count as one procedure; the KDEF departure is the second.
    EXPECT_EQ(list.ProcedureCount(), 2);
    EXPECT_EQ(list.GetLeg(1).Transition, "ALPHA");
    EXPECT_EQ(list.GetLeg(2).Ident, QString::fromUtf8("DEP\u00C91"));
    EXPECT_EQ(list.GetLeg(2).Transition, "RW09");

    const QStringList lines = LinesOf(list);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], SampleLine);
    // The short input 42.2 comes back with six decimals, so saving normalizes numbers and is not a
    // byte copy of the loaded text.
    EXPECT_EQ(lines[1], "KABC:A:I27L:A:ALPHA:10:IF:ALPHA:42.200000:-87.700000:E___::::::::::::::::");
}

TEST(ProcedureList, LineEndsSplitAcrossReadBlocks)
{
    // A CR LF pair that straddles the reader's 4096-byte blocks ends one
    // line, not two; long lines cross block boundaries whole.
    const QByteArray line = SampleLine.toLatin1();
    for (int pad = 0; pad < 3; ++pad) {
        QByteArray text;
        int lines = 0;
        // Stops at 4000 bytes at most, so the blank line that follows always has a positive
        // length, at least 93 blanks with pad 2.
        while (text.size() < 4000 - line.size()) {
            text += line + "\n";
            ++lines;
        }
        // A line of blanks (no leg) fills the block up to its CR, which lies
        // at byte 4095 - pad; with pad 0 the LF is the next block's first byte.
        text += QByteArray(4095 - pad - int(text.size()), ' ') + "\r\n";
        // The last line has no line end, so the reader must also deliver what is left over when
        // the stream ends.
        text += line + "\r\n" + line;
        lines += 2;
        ASSERT_EQ(text[4095 - pad], '\r');
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        TProcedureList list;
        list.LoadFromStream(&buffer);
        EXPECT_EQ(list.Count(), lines) << "pad " << pad;
        QStringList saved;
        list.SaveToStrings(saved);
        for (const QString& s : saved)
            EXPECT_EQ(s, SampleLine);
    }
}

TEST(ProcedureList, UnreadableStreamRaises)
{
    // Never opened, so it cannot be read; loading must raise an error and not pass for an empty
    // file.
    QBuffer closed;
    TProcedureList list;
    EXPECT_THROW(list.LoadFromStream(&closed), EInOutError);
}

TEST(ProcedureList, ClearEmptiesEverything)
{
    TProcedureList list;
    list.Add(MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("I27L")));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.AirportCount(), 0);
    EXPECT_EQ(list.ProcedureCount(), 0);
    // After Clear the same airport starts a fresh run at index 0.
    list.Add(MakeLeg(QStringLiteral("KABC"), pkApproach, QStringLiteral("I27L")));
    EXPECT_EQ(list.LegsOf(QStringLiteral("KABC")).size(), 1u);
}
