#pragma once
// Small map-data layers for the level, file-opening and layer-set tests,
// written to real files with the map-data writer, the invariants every built
// level must keep, and a view of the log lines a test added.
#include "foundation/ULogger.h"
#include "mapdata/MapDataTestConfig.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/UMapDataLevels.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace leveltest {

inline TMapPoint Pt(double ALat, double ALon)
{
    return TMapPoint{qint32(std::lround(ALat * 1e7)), qint32(std::lround(ALon * 1e7))};
}

inline TMapFeature PointAt(double ALat, double ALon)
{
    return TMapFeature{{TMapPath{false, {Pt(ALat, ALon)}}}};
}

inline TMapFeature Line(std::vector<TMapPoint> APoints)
{
    return TMapFeature{{TMapPath{false, std::move(APoints)}}};
}

inline TMapFeature Ring(std::vector<TMapPoint> APoints)
{
    return TMapFeature{{TMapPath{true, std::move(APoints)}}};
}

// A square ring of side ASize degrees with its south-west corner at the point.
inline TMapFeature Square(double ALat, double ALon, double ASize = 1)
{
    return Ring({Pt(ALat, ALon), Pt(ALat, ALon + ASize), Pt(ALat + ASize, ALon + ASize), Pt(ALat + ASize, ALon)});
}

// A layer with geometry and a table; ASettings are "map:" settings.
inline TMapDataLayer MakeLayer(const QString& AFolder, const QStringList& AColumns,
                               const std::vector<QStringList>& ARows, std::vector<TMapFeature> AFeatures,
                               const std::vector<std::pair<QString, QString>>& ASettings = {},
                               const QString& ATitle = QString())
{
    TMapDataLayer layer;
    layer.Folder = AFolder;
    layer.HasGeometry = true;
    layer.HasTable = true;
    layer.Features = std::move(AFeatures);
    layer.Table.Columns = AColumns;
    for (QStringList row : ARows)
    {
        while (row.size() < AColumns.size())
            row.append(QString());
        layer.Table.AppendRow(row);
    }
    if (!ATitle.isEmpty())
        layer.Metadata.Put(dcTitle, ATitle);
    for (const auto& [name, value] : ASettings)
        layer.Metadata.AddMap(name, value);
    return layer;
}

// Writes a file of the layers (one root layer when a single layer has no folder).
inline void WriteLayers(const QString& AFileName, std::vector<TMapDataLayer> ALayers,
                        const QString& ATitle = QString())
{
    TMapDataFile file;
    // A single root layer keeps its metadata in the root document.
    if (ALayers.size() == 1 && ALayers[0].Folder.isEmpty())
        file.Metadata = ALayers[0].Metadata;
    if (!ATitle.isEmpty())
        file.Metadata.Put(dcTitle, ATitle);
    file.Layers = std::move(ALayers);
    WriteMapDataFile(AFileName, file);
}

// The log from the moment the mark was made.
class TLogMark
{
public:
    TLogMark() : FStart(QFileInfo(LogFileName()).size()) {}
    QString Text() const
    {
        QFile file(LogFileName());
        if (!file.open(QIODevice::ReadOnly) || !file.seek(FStart))
            return QString();
        return QString::fromLatin1(file.readAll());
    }
    // How many lines end with AText after their time stamp (": " + AText).
    int Count(const QString& AText) const { return int(Text().count(QStringLiteral(": ") + AText + "\r\n")); }
    bool Has(const QString& AText) const { return Count(AText) > 0; }
    // Whether some line holds AText.
    bool Contains(const QString& AText) const { return Text().contains(AText); }

private:
    qint64 FStart;
};

// Every label's anchors as they are worked out from the level's arrays: a
// point label's are the symbols of its feature, a line label's the lines of
// its feature, each in array order; an area label's is its feature.
inline void ExpectLabelAnchors(const TMapDataLevel& ALevel, const QList<TMapLabel>& ALabels)
{
    QHash<int, QList<int>> symbolsOf, linesOf;
    for (int i = 0; i < ALevel.Circles.size(); ++i)
        symbolsOf[ALevel.Circles[i].Feature].append(i);
    for (int i = 0; i < ALevel.LineFeatures.size(); ++i)
        linesOf[ALevel.LineFeatures[i]].append(i);
    for (const TMapLabel& label : ALabels)
    {
        const QList<int> expected = label.Kind == mlkPoint  ? symbolsOf.value(label.Feature)
                                    : label.Kind == mlkLine ? linesOf.value(label.Feature)
                                                            : QList<int>{label.Feature};
        ASSERT_EQ(label.Items.ToList(), expected) << label.Text.toStdString();
    }
}

// The labels one value slot picks: the indexes of those of ALabels whose
// feature is of the slot, ascending.
inline void ExpectSlotLabels(const TMapDataLevel& ALevel, const QList<TMapLabel>& ALabels, int ASlot,
                             const QList<int>& APicked)
{
    QList<int> expected;
    for (int i = 0; i < ALabels.size(); ++i)
        if (LevelValueSlot(ALevel, ALabels[i].Feature) == ASlot)
            expected.append(i);
    EXPECT_EQ(APicked, expected) << "slot " << ASlot;
}

// What every build must leave: one entry per line in LineFeatures, LineBoxes
// and the width arrays when not empty, one separator per line and no other
// (0, 0) vertex, one FeatureCircle entry and one area per feature, symbols of
// real features, labels anchored on their feature's symbols, lines or area,
// value sets that pick every symbol and hold every line once, and slot labels
// that are the level's labels of their slot.
inline void ExpectLevelInvariants(const TMapDataLevel& ALevel, const QString& AName)
{
    SCOPED_TRACE(AName.toStdString());
    ASSERT_TRUE(ALevel.Loaded);
    const int lines = int(ALevel.LineFeatures.size());
    int separators = 0;
    for (const TLatLon& p : ALevel.Lines)
        separators += p.Latitude == 0 && p.Longitude == 0 ? 1 : 0;
    EXPECT_EQ(separators, lines);
    if (!ALevel.Lines.isEmpty())
    {
        EXPECT_TRUE(IsZeroLatLon(ALevel.Lines.last())) << "every line ends with its separator";
    }
    EXPECT_EQ(ALevel.LineBoxes.size(), lines);
    if (!ALevel.LineWidths.isEmpty())
    {
        EXPECT_EQ(ALevel.LineWidths.size(), lines);
    }
    if (!ALevel.LineGroundWidths.isEmpty())
    {
        EXPECT_EQ(ALevel.LineGroundWidths.size(), lines);
    }
    const int features = ALevel.Data.FeatureCount();
    EXPECT_EQ(ALevel.FeatureCircle.size(), features);
    for (const TMapSymbol& symbol : ALevel.Circles)
    {
        EXPECT_GE(symbol.Feature, 0);
        EXPECT_LT(symbol.Feature, features);
    }
    for (const int f : ALevel.LineFeatures)
        EXPECT_LT(f, features + ALevel.JoinValues.size());
    ASSERT_NE(ALevel.Areas, nullptr);
    EXPECT_EQ(ALevel.Areas->Count(), features);
    EXPECT_EQ(ALevel.HasLines, !ALevel.Lines.isEmpty());
    for (const TMapLabel& label : ALevel.Labels)
        EXPECT_FALSE(label.Text.isEmpty());
    ExpectLabelAnchors(ALevel, ALevel.Labels);
    for (const TMapDataLabelPart& part : ALevel.LabelParts)
        ExpectLabelAnchors(ALevel, part.Labels);
    if (!ALevel.ValueSets.isEmpty())
    {
        qsizetype vertices = 0;
        QList<QList<int>> picked(ALevel.ValueSets.size());
        for (int i = 0; i < ALevel.Circles.size(); ++i)
            picked[LevelValueSlot(ALevel, ALevel.Circles[i].Feature)].append(i);
        for (int s = 0; s < ALevel.ValueSets.size(); ++s)
        {
            const TMapDataValueSet& set = ALevel.ValueSets[s];
            EXPECT_EQ(set.CircleIndexes, picked[s]) << "slot " << s;
            vertices += set.Lines.size();
            ExpectSlotLabels(ALevel, ALevel.Labels, s, set.LabelIndexes);
            ASSERT_EQ(set.PartLabelIndexes.size(), ALevel.LabelParts.size());
            for (int l = 0; l < ALevel.LabelParts.size(); ++l)
                ExpectSlotLabels(ALevel, ALevel.LabelParts[l].Labels, s, set.PartLabelIndexes[l]);
        }
        EXPECT_EQ(vertices, ALevel.Lines.size());
    }
}

// A lazy level prepared from its file's outline has the parts, presence
// flags and counts that building it finds.
inline void ExpectPreparedAsBuilt(const TMapDataLevel& APrepared, const TMapDataLevel& ABuilt)
{
    SCOPED_TRACE(ABuilt.Folder.toStdString());
    EXPECT_FALSE(APrepared.Loaded);
    EXPECT_EQ(APrepared.Areas, nullptr);
    EXPECT_TRUE(APrepared.Data.Features.empty());
    EXPECT_TRUE(APrepared.Parts == ABuilt.Parts);
    EXPECT_EQ(APrepared.HasLines, ABuilt.HasLines);
    EXPECT_EQ(APrepared.ValuePresent, ABuilt.ValuePresent);
    ASSERT_EQ(APrepared.LabelParts.size(), ABuilt.LabelParts.size());
    for (int l = 0; l < APrepared.LabelParts.size(); ++l)
        EXPECT_EQ(APrepared.LabelParts[l].Present, ABuilt.LabelParts[l].Present);
    EXPECT_EQ(APrepared.FeatureCount, ABuilt.FeatureCount);
    EXPECT_EQ(APrepared.PointPaths, ABuilt.PointPaths);
    EXPECT_EQ(APrepared.LinePaths, ABuilt.LinePaths);
    EXPECT_EQ(APrepared.ClosedPaths, ABuilt.ClosedPaths);
    EXPECT_EQ(APrepared.AllPoints, ABuilt.AllPoints);
    EXPECT_DOUBLE_EQ(APrepared.Style.LineWidth, ABuilt.Style.LineWidth);
    EXPECT_EQ(APrepared.CircleStyle.Size, ABuilt.CircleStyle.Size);
}

// A program folder (with "Data"), a configuration folder and a folder of
// other files of the test's own, under an empty configuration.
class TLayerFolders
{
protected:
    TLayerFolders() : FConfig(QByteArray("<Config/>"))
    {
        const QString root = testsupport::TempFolder();
        FProgram = root + "/halvex/";
        FConfigFolder = root + "/user/";
        FOther = root + "/other/";
        QDir().mkpath(FProgram + "Data");
        QDir().mkpath(FConfigFolder);
        QDir().mkpath(FOther);
        SetLayerFilesProgramFolder(FProgram);
    }
    ~TLayerFolders() { SetLayerFilesProgramFolder(QString()); }

    TTestConfig FConfig;
    QString FProgram;
    QString FConfigFolder;
    QString FOther;
};

} // namespace leveltest
