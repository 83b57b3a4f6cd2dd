// The simulator's records as the main window reads them: every tag of the
// data definition, the position filter, the block times, and records that do
// not hold what they claim (dropped whole, logged, never read past).
#include "app/UMainSimRecords.h"

#include "dialogs/MMain.h"

#include <QByteArray>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A data record as the library hands it over: head, request 0, the count and
// the tagged values.
class TRecord
{
public:
    // ACount goes into the head as given and is not compared with the values appended later, so a
    // test can claim 0x7FFFFFFF entries and supply one.
    explicit TRecord(DWORD ACount) : FCount(ACount) {}
    // AValue is the method's own copy; passing its address on is sound because Raw copies the four
    // bytes before it returns.
    TRecord& F(DWORD ATag, float AValue) { return Raw(ATag, &AValue, 4); }
    TRecord& I(DWORD ATag, std::int32_t AValue) { return Raw(ATag, &AValue, 4); }
    // The field takes ASize bytes whatever the text: a longer text is cut, a shorter one filled up
    // with NULs. "T68" at 256 is followed by 253 NULs, while a text of 256 bytes gets no
    // terminator.
    TRecord& S(DWORD ATag, const QByteArray& AText, int ASize)
    {
        QByteArray field = AText.left(ASize);
        field.append(QByteArray(ASize - field.size(), '\0'));
        return Raw(ATag, field.constData(), ASize);
    }
    // Appends without writing a tag, so the caller spells out the tag bytes itself and may stop in
    // the middle of a value.
    TRecord& Bytes(const QByteArray& ARaw)
    {
        FValues.append(ARaw);
        return *this;
    }
    // The record; ASizeDelta changes what dwSize claims.
    QByteArray Make(int ASizeDelta = 0) const
    {
        // The size lies at byte 0, the id at 8 and the count at 36; the values start at 40. The
        // rest of the head stays zero.
        QByteArray r(40, '\0');
        const DWORD size = DWORD(40 + FValues.size() + ASizeDelta);
        const DWORD id = SIMCONNECT_RECV_ID_SIMOBJECT_DATA;
        std::memcpy(r.data(), &size, 4);
        std::memcpy(r.data() + 8, &id, 4);
        std::memcpy(r.data() + 36, &FCount, 4);
        return r + FValues;
    }

private:
    TRecord& Raw(DWORD ATag, const void* AValue, int ASize)
    {
        // Tag and value follow each other without padding, so a float or integer entry takes 8
        // bytes.
        FValues.append(reinterpret_cast<const char*>(&ATag), 4);
        FValues.append(static_cast<const char*>(AValue), ASize);
        return *this;
    }
    DWORD FCount;
    QByteArray FValues;
};

// An APassed other than 0 tells the reader of a length that differs from the buffer's; 0 stands
// for the whole record.
TSimDataResult Read(const QByteArray& ARecord, TData& AData, DWORD APassed = 0)
{
    // A copy of exactly the bytes passed, so that the sanitizer sees any
    // read beyond them.
    std::vector<unsigned char> bytes(ARecord.begin(), ARecord.end());
    return ReadSimObjectData(bytes.data(), APassed ? APassed : DWORD(bytes.size()), AData);
}

} // namespace

TEST(SimRecords, TheDefinitionHas68VariablesWithDistinctTags)
{
    ASSERT_EQ(SimVariableCount(), 68);
    // The addresses are compared, not the contents: if two entries shared a tag, the lookup could
    // return just one of them and the other's turn would fail here.
    for (int i = 0; i < SimVariableCount(); ++i)
        EXPECT_EQ(FindSimVariable(SimVariable(i).Tag), &SimVariable(i)) << i;
    // Four gaps in the numbering and the number after 71. The numbers 0 to 71 less these four make
    // 68, the count expected above.
    for (DWORD unused : {14u, 20u, 21u, 56u, 72u})
        EXPECT_EQ(FindSimVariable(unused), nullptr) << unused;
}

TEST(SimRecords, EveryTagReachesItsField)
{
    TData d;
    TRecord r(68);
    // Every value distinct: the number of its tag plus a quarter.
    for (int i = 0; i < SimVariableCount(); ++i)
    {
        const TSimVariable& v = SimVariable(i);
        if (v.Type == SIMCONNECT_DATATYPE_FLOAT32)
            r.F(v.Tag, v.Tag == 1 ? 48.25f : v.Tag == 2 ? 11.5f : float(v.Tag) + 0.25f);
        else if (v.Type == SIMCONNECT_DATATYPE_INT32)
            r.I(v.Tag, std::int32_t(v.Tag));
        else
            r.S(v.Tag, "T" + QByteArray::number(v.Tag), v.Type == SIMCONNECT_DATATYPE_STRING32 ? 32 : 256);
    }
    ASSERT_EQ(Read(r.Make(), d), TSimDataResult::Stored);
    // The expected angle is rounded to float and widened again, as the stored one is; a result
    // kept in double would differ in its last digits.
    const auto deg = [](float ARad) { return double(float(double(ARad) * 57.29577951308232)); };
    EXPECT_DOUBLE_EQ(d.CurrPos.VertSpeed, 0.25);
    EXPECT_DOUBLE_EQ(d.CurrPos.Latitude, 48.25);
    EXPECT_DOUBLE_EQ(d.CurrPos.Longitude, 11.5);
    EXPECT_DOUBLE_EQ(d.CurrPos.Altitude, 3.25 / 100);
    EXPECT_DOUBLE_EQ(d.CurrPos.GndSpeed, 4.25);
    EXPECT_DOUBLE_EQ(d.CurrPos.AGL, 5.25);
    EXPECT_FLOAT_EQ(d.SimData.AirspeedMach, 10.25f);
    EXPECT_DOUBLE_EQ(d.CurrPos.AirspeedTrue, 12.25);
    EXPECT_DOUBLE_EQ(d.CurrPos.AirspeedInd, 11.25);
    EXPECT_DOUBLE_EQ(d.CurrPos.TrueHeading, deg(7.25f));
    EXPECT_DOUBLE_EQ(d.CurrPos.Heading, deg(6.25f));
    // Pitch and bank change sign on the way in. The angles are not wrapped either: 8.25 rad is
    // expected as about -472.7 degrees.
    EXPECT_DOUBLE_EQ(d.CurrPos.Pitch, -deg(8.25f));
    EXPECT_DOUBLE_EQ(d.CurrPos.Bank, -deg(9.25f));
    EXPECT_DOUBLE_EQ(d.CurrPos.FuelTotal, 15.25);
    // Tags 16 to 19 fill the four elements in order.
    for (int e = 0; e < 4; ++e)
        EXPECT_DOUBLE_EQ(d.CurrPos.FuelFlow[std::size_t(e)], 16.25 + e);
    EXPECT_TRUE(d.SimData.IsOnTheGround);
    EXPECT_DOUBLE_EQ(d.CurrPos.MaxGForce, 13.25);
    EXPECT_DOUBLE_EQ(d.GPS.ETEDestination, 22.25);
    EXPECT_DOUBLE_EQ(d.GPS.ETADEstination, 23.25);
    EXPECT_DOUBLE_EQ(d.GPS.ETEWaypoint, 24.25);
    EXPECT_DOUBLE_EQ(d.GPS.ETAWaypoint, 25.25);
    EXPECT_DOUBLE_EQ(d.GPS.DistWaypoint, 29.25 / 1852);
    EXPECT_DOUBLE_EQ(d.GPS.ZuluTime, 30.25);
    EXPECT_TRUE(d.GPS.TimeKnown);
    // The date parts are stored without a range check, so a month of 70 arrives as it is.
    EXPECT_EQ(d.GPS.ZuluYear, 69);
    EXPECT_EQ(d.GPS.ZuluMonth, 70);
    EXPECT_EQ(d.GPS.ZuluDay, 71);
    EXPECT_DOUBLE_EQ(d.GPS.LocalTime, 31.25);
    // The previous waypoint has the higher tag, 27, and the next one 26.
    EXPECT_EQ(d.GPS.PrevWaypoint, QStringLiteral("T27"));
    EXPECT_EQ(d.GPS.NextWaypoint, QStringLiteral("T26"));
    EXPECT_EQ(d.SimOffsetToZULU, 32);
    EXPECT_FLOAT_EQ(d.SimData.FlapsHandleIndex, 34.25f);
    // The value is multiplied by 100 and not limited: 35.25 becomes 3525.
    EXPECT_FLOAT_EQ(d.SimData.FlapsHandlePercent, 3525.0f);
    // The record holds no value of exactly 0 or 1, so a flag has to count as set for other nonzero
    // values too.
    EXPECT_TRUE(d.SimData.Stall && d.SimData.Overspeed && d.SimData.ParkingBrakeOn && d.SimData.SpoilersArmed);
    EXPECT_FLOAT_EQ(d.Aircraft.MaxSpeedRedline, 40.25f);
    EXPECT_FLOAT_EQ(d.Aircraft.MaxSpeedRedMach, 41.25f);
    EXPECT_FLOAT_EQ(d.Aircraft.SpeedOperatingMach, 42.25f);
    EXPECT_FLOAT_EQ(d.Environment.Temperature, 43.25f);
    EXPECT_FLOAT_EQ(d.Environment.Pressure, 44.25f);
    EXPECT_FLOAT_EQ(d.Environment.WindSpeed, 45.25f);
    EXPECT_FLOAT_EQ(d.Environment.WindDirection, 46.25f);
    EXPECT_FLOAT_EQ(d.Environment.Crosswind, 47.25f);
    EXPECT_FLOAT_EQ(d.Environment.Headwind, 48.25f);
    EXPECT_FLOAT_EQ(d.Environment.Visibility, 49.25f);
    EXPECT_EQ(d.Aircraft.ATCType, QStringLiteral("T66"));
    EXPECT_EQ(d.Aircraft.ATCModel, QStringLiteral("T67"));
    EXPECT_FLOAT_EQ(d.Aircraft.TotalWeight, 50.25f);
    EXPECT_FLOAT_EQ(d.Aircraft.GrossWeight, 51.25f);
    EXPECT_FLOAT_EQ(d.Aircraft.SpeedVS0, 52.25f);
    EXPECT_FLOAT_EQ(d.Aircraft.SpeedVS1, 53.25f);
    EXPECT_FLOAT_EQ(d.Aircraft.SpeedVC, 54.25f);
    EXPECT_FLOAT_EQ(d.Aircraft.MinDragVelocity, 55.25f);
    EXPECT_FLOAT_EQ(d.Aircraft.RwyTakeoff, 57.25f);
    EXPECT_FLOAT_EQ(d.Aircraft.RwyLanding, 58.25f);
    EXPECT_FLOAT_EQ(d.Aircraft.DescentRate, 59.25f);
    EXPECT_TRUE(d.SimData.SimDisabled && d.SimData.SlewActive);
    EXPECT_EQ(d.SimData.CrashSequence, 62);
    EXPECT_EQ(d.SimData.CrashFlag, 63);
    EXPECT_EQ(d.Aircraft.NumEngines, 64);
    EXPECT_EQ(d.Aircraft.EngineType, engUnsupported); // 65 is no kind
    // 0x105 is 261; its low byte is 5, the turboprop. The same d is used again, so the title
    // checked below also shows that a record leaves fields alone whose tags it lacks.
    ASSERT_EQ(Read(TRecord(1).I(65, 0x105).Make(), d), TSimDataResult::Stored);
    EXPECT_EQ(d.Aircraft.EngineType, engTurboprop); // the low byte
    EXPECT_EQ(d.Aircraft.Title, QStringLiteral("T68"));
}

TEST(SimRecords, MalformedRecordsAreDroppedWholeAndNeverOverread)
{
    struct TCase
    {
        const char* Name;
        QByteArray Record;
        DWORD Passed; // 0: the record's length
    };
    const QByteArray good = TRecord(1).F(4, 250).Make();
    // The string comes last and has no NUL, so a reader looking for one would run off the end of
    // the buffer.
    const QByteArray unterminated = TRecord(2).F(4, 250).S(68, QByteArray(256, 'A'), 256).Make();
    // The good record has 48 bytes: 40 of head, 4 of tag, 4 of value. Against that, one case
    // passes 47, one claims 52 and the last claims 8. The cut at 36 ends just before the count.
    // Tag 0x44 is 68, whose string needs 256 bytes and gets 100.
    const TCase cases[] = {
        {"unknown tag", TRecord(2).F(4, 250).F(14, 1).Make(), 0},
        {"huge count", TRecord(0x7FFFFFFF).F(4, 250).Make(), 0},
        {"value cut short", TRecord(1).Bytes(QByteArray("\x04\0\0\0\x01\x02", 6)).Make(), 0},
        {"string cut short", TRecord(1).Bytes(QByteArray("\x44\0\0\0", 4) + QByteArray(100, 'A')).Make(), 0},
        {"size beyond the bytes passed", good, DWORD(good.size() - 1)},
        {"size claims more", TRecord(1).F(4, 250).Make(+4).left(good.size()), 0},
        {"shorter than the head of data", good.left(36), 0},
        {"size below the head", TRecord(1).F(4, 250).Make(-good.size() + 8), 0},
    };
    for (const TCase& c : cases)
    {
        TData d;
        // The 7 reveals a partial store: in the first two cases a valid speed of 250 precedes the
        // bad part, and a reader storing as it goes would leave it behind.
        d.CurrPos.GndSpeed = 7;
        EXPECT_EQ(Read(c.Record, d, c.Passed), TSimDataResult::Dropped) << c.Name;
        EXPECT_EQ(d.CurrPos.GndSpeed, 7) << c.Name;
    }
    // A string that fills its field without a NUL ends at the field's end.
    TData d;
    ASSERT_EQ(Read(unterminated, d), TSimDataResult::Stored);
    EXPECT_EQ(d.Aircraft.Title, QString(256, u'A'));
    EXPECT_EQ(d.CurrPos.GndSpeed, 250);
}

TEST(SimRecords, WeatherTextEndsAtItsNulOrTheRecord)
{
    // The head is 16 bytes here, with the request at 12 and the text right after it.
    auto record = [](const QByteArray& AText, int ASizeDelta) {
        QByteArray r(16, '\0');
        const DWORD size = DWORD(16 + AText.size() + ASizeDelta);
        const DWORD id = SIMCONNECT_RECV_ID_WEATHER_OBSERVATION;
        const DWORD request = 1;
        std::memcpy(r.data(), &size, 4);
        std::memcpy(r.data() + 8, &id, 4);
        std::memcpy(r.data() + 12, &request, 4);
        return r + AText;
    };
    QString metar;
    // The length is given because the literal holds a NUL: 12 characters, the NUL and 4 more that
    // must not appear in the text.
    QByteArray r = record(QByteArray("KSEA 271650Z\0junk", 17), 0);
    ASSERT_TRUE(ReadWeatherObservation(reinterpret_cast<const unsigned char*>(r.constData()), DWORD(r.size()), metar));
    EXPECT_EQ(metar, QStringLiteral("KSEA 271650Z"));
    r = record("KSEA 271650Z", 0); // no NUL
    ASSERT_TRUE(ReadWeatherObservation(reinterpret_cast<const unsigned char*>(r.constData()), DWORD(r.size()), metar));
    EXPECT_EQ(metar, QStringLiteral("KSEA 271650Z"));
    // Claims 30 bytes where 20 are passed.
    r = record("KSEA", 10);
    EXPECT_FALSE(ReadWeatherObservation(reinterpret_cast<const unsigned char*>(r.constData()), DWORD(r.size()), metar));
}

TEST(SimRecords, PositionFilterTakesSmallStepsTheShortWayRound)
{
    struct TStep
    {
        double Lat, Lon, WantLat, WantLon;
    };
    // 48.1 first; 58.2 is a jump of 10.1 and dropped, 58.0 (9.9) taken;
    // across the antimeridian 179.9 -> -179.9 is 0.2 degrees.
    const TStep steps[] = {
        {48.1, 179.9, 48.1, 179.9},
        {58.2, -179.9, 48.1, -179.9},
        {58.0, -175.0, 58.0, -175.0},
        {58.0, 179.0, 58.0, 179.0},
        {58.0, 160.0, 58.0, 179.0},
    };
    // One d serves all the steps, since each position is measured against the last one kept.
    TData d;
    for (const TStep& s : steps)
    {
        // A dropped coordinate does not drop the record; the result is still Stored.
        ASSERT_EQ(Read(TRecord(2).F(1, float(s.Lat)).F(2, float(s.Lon)).Make(), d), TSimDataResult::Stored);
        EXPECT_NEAR(d.CurrPos.Latitude, s.WantLat, 1e-5) << s.Lat;
        EXPECT_NEAR(d.CurrPos.Longitude, s.WantLon, 1e-4) << s.Lon;
    }
    // After a reset any position is taken.
    d.CurrPos = TFlightData{};
    // Without the reset, the step from 58.0 to -33.9 would be far too large to be taken.
    ASSERT_EQ(Read(TRecord(2).F(1, -33.9f).F(2, 18.6f).Make(), d), TSimDataResult::Stored);
    EXPECT_NEAR(d.CurrPos.Latitude, -33.9, 1e-5);
}

TEST(SimRecords, BlockTimesOpenAboveOneKnotAndCloseOnce)
{
    TData d;
    // Local time runs 3600 ahead of Zulu, so a mix-up of the two shows. A failed ASSERT leaves
    // just this lambda, and the test goes on.
    auto tick = [&](float AGs, float AZulu) {
        ASSERT_EQ(Read(TRecord(3).F(30, AZulu).F(31, AZulu + 3600).F(4, AGs).Make(), d), TSimDataResult::Stored);
    };
    // Exactly 1.0 is not yet above the limit, so the OUT time keeps its initial 0.
    tick(1.0f, 100);
    EXPECT_EQ(d.GPS.SimTimeOUTZulu, 0);
    tick(1.01f, 200);
    EXPECT_EQ(d.GPS.SimTimeOUTZulu, 200);
    EXPECT_EQ(d.GPS.SimTimeOUTLocal, 3800);
    // Faster movement later does not move the OUT time already taken.
    tick(80, 300);
    EXPECT_EQ(d.GPS.SimTimeOUTZulu, 200);
    tick(0, 400);
    EXPECT_TRUE(d.GPS.Arrived);
    EXPECT_EQ(d.GPS.SimTimeINZulu, 400);
    EXPECT_EQ(d.GPS.SimTimeINLocal, 4000);
    // A second standstill must not overwrite the IN time of 400.
    tick(0, 500);
    EXPECT_EQ(d.GPS.SimTimeINZulu, 400);
}
