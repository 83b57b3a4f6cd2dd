// The aviation map-data writer against a golden record of its output: a
// fixed database with records of every kind (the member texts below, ours)
// gives, layer by layer, the same metadata, table and geometry as when the
// record was made. The record is tests/data/navdb/aviation-golden.txt; after a
// change that means to alter the output, HALVEX_UPDATE_GOLDEN=1 rewrites it.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include "common/TestSupport.h"
#include "mapdata/UDataArchive.h"
#include "mapdata/UMapDataFile.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataFile.h"
#include "navdb/UProcedures.h"
#include "tests/navdb/NavDataRecords.h"

namespace {

// Each literal is one record in the colon-separated form the NavRead functions take. An empty
// field still needs its colon, since the fields are told apart by place.
QStringList Lines(std::initializer_list<const char*> ALines)
{
    QStringList lines;
    for (const char* line : ALines)
        lines << QString::fromUtf8(line);
    return lines;
}

constexpr auto Leg = navdbtest::ProcedureLeg;

// Fills the database from the record texts and procedure legs below. The golden record holds what
// the writer makes of these values, so changing, adding or reordering one here can change the
// record too.
void FillDatabase(TNavData& ADb)
{
    // One report serves all the readers and is not looked at afterwards. A line that a reader
    // turned down would show up as a difference from the golden record, not as an error here.
    TNavMemberReport report;
    ADb.DB_Airports = NavReadAirports(
        Lines({"KAAA:Alpha Field:Alphaville:USA:40.0:-75.0:", "KBBB:Bravo:Bravoton::41.0:-76.0:",
               "KOFF:Closed:::42:-77:1", "EGLL:Heathrow:London:UK:51.4775:-0.4614:"}),
        report);
    // The runways are read into the database itself rather than returned as a list, and each line
    // names its airport by ident, so the airports are stored first.
    NavReadRunways(Lines({"KAAA:09::6000:12:40.0:-75.01:90:::90::500::",
                          "KAAA:27::6000:30:40.0:-74.99:270:110.30:270.1:270::::1:148",
                          "KAAA:18:L:3000:high:40.01:-75.0:180:::180",
                          "KBBB:04::8500::41.0:-76.01:42:109.50:42:42:3.0::",
                          "EGLL:09:L:12799:83:51.4775:-0.485:89:110.30:89:89:3.0:1000:1:164",
                          "EGLL:27:R:12799:78:51.4777:-0.4334:269:::269"}),
                   ADb, report);
    ADb.DB_VORs =
        NavReadVORs(Lines({"AAA:113.10:40.1:-75.1:Alpha VOR:H:D", "BBB:112.00:41.1:-76.1:Bravo:L:"}), report);
    ADb.DB_NDBs = NavReadNDBs(Lines({"AB:382:40.2:-75.2:Alpha NDB", "XY:415:41.2:-76.2:"}), report);
    ADb.DB_FIXes =
        NavReadFIXes(Lines({"COMMN:40.2:-75.0", "EXIT1:40.5:-75.0:Exit One", "FAFIX:40.0:-74.8"}), report);
    // The second field numbers the points of an airway from 0. NOPOS in the middle of J80 has
    // empty coordinates, so the output also covers an airway with a point that has no position.
    ADb.DB_Airways =
        NavReadAirways(Lines({"V16:0:AAA:40.1:-75.1", "V16:1:COMMN:40.2:-75.0", "V16:2:BBB:41.1:-76.1",
                              "J80:0:EXIT1:40.5:-75.0", "J80:1:NOPOS::", "J80:2:FAFIX:40.0:-74.8"}),
                       report);
    ADb.DB_DMEs = NavReadDMEs(
        Lines({"AAA:113.10:40.1:-75.1:Alpha DME:DME:78X:120", "TCN:::40.3:-75.3:Tango:TACAN:45Y:"}), report);
    ADb.DB_Markers = NavReadMarkers(Lines({"KAAA:27:OM:40.0:-74.9:270:", "KAAA:27:MM:40.0:-74.97:270:",
                                           "KBBB:04:IM:41.0:-76.005:42:", "KBBB:04:BC:41.0:-76.02:42:XYZ"}),
                                    report);
    // A reference to the database's own list, so the legs added below land in ADb.
    TProcedureList& store = ADb.Procedures();
    // DEP1 comes in two parts that meet at COMMN: one for RW09 ending there and one with no
    // transition name starting there.
    store.Add(Leg("KAAA", pkDeparture, "DEP1", "RW09", u'5', 10, "IF", "D09A", 40.0, -75.0));
    store.Add(Leg("KAAA", pkDeparture, "DEP1", "RW09", u'5', 20, "TF", "COMMN", 40.2, -75.0));
    store.Add(Leg("KAAA", pkDeparture, "DEP1", "", u'6', 10, "IF", "COMMN", 40.2, -75.0));
    store.Add(Leg("KAAA", pkDeparture, "DEP1", "", u'6', 20, "TF", "EXIT1", 40.5, -75.0));
    // The ALPHA part of I27 ends at FAFIX, where the part without a transition name begins.
    store.Add(Leg("KAAA", pkApproach, "I27", "ALPHA", u'A', 10, "IF", "AAA", 40.1, -75.1));
    store.Add(Leg("KAAA", pkApproach, "I27", "ALPHA", u'A', 20, "TF", "FAFIX", 40.0, -74.8));
    store.Add(Leg("KAAA", pkApproach, "I27", "", u'I', 10, "IF", "FAFIX", 40.0, -74.8));
    // This leg is made apart from the others because its Desc has to be set before it goes into
    // the store.
    TProcedureLeg missed = Leg("KAAA", pkApproach, "I27", "", u'I', 30, "TF", "MISS1", 40.0, -75.2);
    missed.Desc = QStringLiteral("E M ");
    store.Add(missed);
    store.Add(Leg("KBBB", pkArrival, "STAR1", "", u'2', 10, "IF", "COMMN", 40.2, -75.0));
    store.Add(Leg("KBBB", pkArrival, "STAR1", "", u'2', 20, "TF", "XY", 41.2, -76.2));
}

// The written file in a text form that does not depend on the day of writing.
QByteArray Record(TMapDataFile AFile, const TAviationMapDataCounts& ACounts)
{
    QByteArray text = "== counts: " + AviationCountsText(ACounts).toUtf8() + '\n';
    // AFile is passed by value, so clearing the dates here leaves the caller's file as it was
    // built. The layers carry dates of their own, which are cleared in the loop.
    AFile.Metadata.Values[dcDate].clear();
    text += "== metadata.xml\n" + MetadataToXML(AFile.Metadata) + '\n';
    for (TMapDataLayer& layer : AFile.Layers) {
        layer.Metadata.Values[dcDate].clear();
        text += "== " + layer.Folder.toUtf8() + "/metadata.xml\n" + MetadataToXML(layer.Metadata) + '\n';
        if (layer.HasTable)
            text += "== " + layer.Folder.toUtf8() + "/table.tsv\n" + WriteTable(layer.Table);
        if (layer.HasGeometry) {
            // Geometry is binary, so the record holds its size and digest instead of its bytes. A
            // difference there tells that a layer's geometry changed, but not which feature.
            const QByteArray geometry = WriteGeometry(layer.Features);
            text += "== " + layer.Folder.toUtf8() + "/geometry.i32 " + QByteArray::number(geometry.size()) +
                    " bytes, SHA-256 " +
                    QCryptographicHash::hash(geometry, QCryptographicHash::Sha256).toHex() + '\n';
        }
    }
    return text;
}

} // namespace

TEST(AviationMapDataGolden, OutputIsAsRecorded)
{
    TNavData db;
    FillDatabase(db);
    TAviationMapDataCounts counts;
    const TMapDataFile file = BuildAviationMapData(db, AviationFullMask, counts);
    const QByteArray record = Record(file, counts);
    const QString golden = testsupport::FixturePath(QStringLiteral("navdb/aviation-golden.txt"));
    // With the variable set, the record is written first and then read back and compared like any
    // other run. The writing QFile lives in this block, so it is closed and flushed before the
    // same path is opened for reading.
    if (qEnvironmentVariableIsSet("HALVEX_UPDATE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(record);
    }
    QFile in(golden);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << golden.toStdString();
    const QByteArray expected = in.readAll();
    // Compared as std::string so that a failure prints the two texts in readable form.
    EXPECT_EQ(record.toStdString(), expected.toStdString());
    // An empty layer could be recorded and matched like any other, so the comparison alone would
    // not notice a layer that the fixture fails to fill.
    for (int i = 0; i < AviationLayerCount; ++i)
        EXPECT_FALSE(file.Layers.at(std::size_t(i)).Table.RowCount() == 0) << "every layer has records: " << i;
}
