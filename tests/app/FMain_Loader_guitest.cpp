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

namespace {

// While the real message box of the next start is up: whether the screen
// shows the main window as it paints itself, the box left out. The closed
// splash's picture would stay where the splash was under a window that is
// not painted anew. Saves the two pictures of a failure.
class TBoxOverThePaintedWindow
{
public:
    explicit TBoxOverThePaintedWindow(const std::unique_ptr<TFormMain>& AForm) : FForm(AForm)
    {
        TFormMain::SetMessageBoxFunc(nullptr);
        testsupport::OnNextModal([this](QWidget* AWindow) {
            auto* box = qobject_cast<QMessageBox*>(AWindow);
            ASSERT_NE(box, nullptr);
            FBoxSeen = true;
            const auto compare = [&] {
                FOnScreen = testsupport::ScreenPicture(FForm.get(), FForm->rect());
                FPainted = testsupport::PaintedPicture(FForm.get(), FForm->rect());
                const QRect hidden =
                    box->frameGeometry().translated(-FForm->mapToGlobal(QPoint(0, 0))).adjusted(-2, -2, 2, 2);
                for (QImage* image : {&FOnScreen, &FPainted}) {
                    QPainter blank(image);
                    blank.fillRect(hidden, Qt::black);
                }
                FDiffering = testsupport::CountDifferingPixels(FOnScreen, FPainted, 24);
                return FDiffering >= 0 && FDiffering < FOnScreen.width() * FOnScreen.height() / 100;
            };
            EXPECT_TRUE(QTest::qWaitFor(compare, 10000))
                << FDiffering << " pixels differ under \"" << box->text().toStdString() << "\"";
            // Boxes after it are answered unseen.
            TFormMain::SetMessageBoxFunc([](QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                            QMessageBox::StandardButtons) { return QMessageBox::Ok; });
            QTest::keyClick(box, Qt::Key_Return);
        });
    }

    // After the start: the box was shown, and the pictures of a failure.
    void Check(const QString& AName) const
    {
        EXPECT_TRUE(FBoxSeen);
        if (::testing::Test::HasFailure())
            ADD_FAILURE() << "the screen: " << testsupport::SaveFailurePicture(FOnScreen, AName + QStringLiteral("-screen")).toStdString()
                          << ", the window's painting: "
                          << testsupport::SaveFailurePicture(FPainted, AName + QStringLiteral("-painted")).toStdString();
    }

private:
    const std::unique_ptr<TFormMain>& FForm;
    bool FBoxSeen = false;
    int FDiffering = -1;
    QImage FOnScreen, FPainted;
};

} // namespace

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
        const TBoxOverThePaintedWindow box(Form);
        Start(QStringLiteral("error"));
        box.Check(QStringLiteral("error-box"));
        Close();
    }
}

// The same for a box that the start-up queues until its end: the warning
// of a coastline data set that cannot be read.
TEST_F(MainWindowTest, AQueuedStartupBoxShowsOverThePaintedWindow)
{
    const QString bad = WriteTestFile(QStringLiteral("unreadable-coast.mapdata"), "this is no map-data file at all");
    WriteConfig(QStringLiteral("coastbox"), [&bad](TConfig& AConfig) {
        NoDatabaseNorShippedLayerFiles(AConfig);
        WriteDataSetsWith(AConfig, bad);
    });
    const TBoxOverThePaintedWindow box(Form);
    Start(QStringLiteral("coastbox"));
    box.Check(QStringLiteral("queued-box"));
    Close();
}
