// The navigation database is read ahead from the window's showing on; the
// loader takes that read at its turn unless the file has changed since.
#include "MainWindowTest.h"

#include "app/UMainStaticData.h"
#include "navdb/UNavData.h"

#include <QDir>

namespace {

// A database of ACount airports saved as AFile.
void SaveAirports(const QString& AFile, int ACount)
{
    TNavData db;
    for (int i = 0; i < ACount; ++i)
    {
        const INodePtr airport = NewNode(QStringLiteral("Airport"), ntElement);
        airport->SetAttr(u"ID", QStringLiteral("ED%1").arg(QChar(u'A' + i)).leftJustified(4, u'X'));
        airport->SetAttr(u"Lat", QString::number(48 + i));
        airport->SetAttr(u"Lon", QString::number(8 + i));
        db.AddAirport(airport);
    }
    db.SaveDatabase(AFile);
}

class TLoaderHook
{
public:
    explicit TLoaderHook(std::function<void()> AHook) { TMainStaticData::SetLoaderHook(std::move(AHook)); }
    ~TLoaderHook() { TMainStaticData::SetLoaderHook(nullptr); }
};

} // namespace

TEST_F(MainWindowTest, TheLoaderReadsADatabaseSavedAnewAfterTheReadAhead)
{
    const QString file = testsupport::TempFolder() + QStringLiteral("/ahead.navdb.zip");
    SaveAirports(file, 2);
    WriteConfig(QStringLiteral("ahead"), [&file](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), file);
    });
    struct TCase
    {
        bool SavedAnew;
        int Airports;
    };
    for (const TCase c : {TCase{false, 2}, TCase{true, 3}})
    {
        // The hook runs on the loader thread before its read, long after the
        // read ahead began at the window's showing.
        const TLoaderHook hook([&file, c] {
            if (c.SavedAnew)
                SaveAirports(file, 3);
        });
        Start(QStringLiteral("ahead"));
        ASSERT_TRUE(Form->NavDataReady());
        EXPECT_EQ(NavData->DB_Airports->GetNodeList()->GetCount(), c.Airports) << c.SavedAnew;
        EXPECT_EQ(NavData->FileName(), file);
        Close();
        SaveAirports(file, 2);
    }
}
