// The navigation database is read ahead from the window's showing on; the
// loader takes that read at its turn unless the file has changed since.
#include "MainWindowTest.h"

#include "common/ImageCompare.h"
#include "common/ModalWindow.h"

#include "app/UMainStaticData.h"
#include "navdb/UNavData.h"

#include <QDir>
#include <QMessageBox>
#include <QPainter>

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

// A database that is missing or cannot be read: the error box shows over the
// started window, not over the picture of the splash that closed before it.
TEST_F(MainWindowTest, TheLoadersErrorBoxShowsOverThePaintedWindow)
{
    const QString damaged = WriteTestFile(QStringLiteral("damaged.navdb.zip"), QByteArray("PK\x03\x04 not a zip"));
    for (const QString& file : {testsupport::TempFolder() + QStringLiteral("/missing.navdb.zip"), damaged})
    {
        SCOPED_TRACE(file.toStdString());
        if (!SplashActive())
            ShowSplash(QStringLiteral("Halvex"), QStringLiteral("Version"), QStringLiteral("Copyright"));
        WriteConfig(QStringLiteral("error"), [&file](TConfig& AConfig) {
            AConfig.WriteInt(QStringLiteral("LayerFiles"), QStringLiteral("Count"), 0);
            AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), file);
        });
        TFormMain::SetMessageBoxFunc(nullptr);
        bool boxSeen = false;
        int differing = -1;
        QImage onScreen, painted;
        testsupport::OnNextModal([&](QWidget* AWindow) {
            auto* box = qobject_cast<QMessageBox*>(AWindow);
            ASSERT_NE(box, nullptr);
            boxSeen = true;
            // What the screen shows of the main window, the box left out,
            // against the window's own painting. The closed splash's picture
            // would stay where the splash was.
            const auto compare = [&] {
                onScreen = testsupport::ScreenPicture(Form.get(), Form->rect());
                painted = testsupport::PaintedPicture(Form.get(), Form->rect());
                const QRect hidden =
                    box->frameGeometry().translated(-Form->mapToGlobal(QPoint(0, 0))).adjusted(-2, -2, 2, 2);
                for (QImage* image : {&onScreen, &painted}) {
                    QPainter blank(image);
                    blank.fillRect(hidden, Qt::black);
                }
                differing = testsupport::CountDifferingPixels(onScreen, painted, 24);
                return differing >= 0 && differing < onScreen.width() * onScreen.height() / 100;
            };
            EXPECT_TRUE(QTest::qWaitFor(compare, 10000)) << differing << " pixels differ";
            QTest::keyClick(box, Qt::Key_Return);
        });
        Start(QStringLiteral("error"));
        EXPECT_TRUE(boxSeen);
        if (HasFailure())
            ADD_FAILURE() << "the screen: " << testsupport::SaveFailurePicture(onScreen, QStringLiteral("error-box-screen")).toStdString()
                          << ", the window's painting: "
                          << testsupport::SaveFailurePicture(painted, QStringLiteral("error-box-painted")).toStdString();
        Close();
    }
}
