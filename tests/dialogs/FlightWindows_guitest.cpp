// The flight progress and flight-track windows on a data module of the test,
// and the About window.
#include "common/TestSupport.h"
#include "tools/common/RecordingMainWindowServices.h"

#include "dialogs/FAbout.h"
#include "dialogs/FFlightTrack.h"
#include "dialogs/FProgress.h"
#include "dialogs/MMain.h"
#include "dialogs/UWebLinks.h"

#include "components/VGrids.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Makes a data module the global one for a test.
class DataScope
{
public:
    DataScope() { Data = &FData; }
    // The global is reset to null and not to an earlier value, so two scopes must not overlap.
    ~DataScope() { Data = nullptr; }
    TData& operator*() { return FData; }
    TData* operator->() { return &FData; }

private:
    TData FData;
};

void Settle()
{
    // Handling one event can post another, such as a layout request after a resize, so one pass
    // may not be enough.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

TEST(FlightProgressWindow, OneWindowWhoseColumnShareSurvivesResizing)
{
    // Declared before the owner, so the module is destroyed after the owner and its child windows.
    DataScope data;
    QWidget owner;
    TFormProgress* window = TFormProgress::ShowFlightProgress(&owner);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TFormProgress::ShowFlightProgress(&owner), window) << "a second request shows the same window";
    window->resize(400, 600);
    Settle();
    EXPECT_EQ(window->List->NumRows(), 40);
    EXPECT_EQ(window->List->OnQueryItem(prLatitude, 0), QStringLiteral("Latitude"));
    data->Progress[prLatitude] = QStringLiteral("N45\u00B030'");
    EXPECT_EQ(window->List->OnQueryItem(prLatitude, 1), QStringLiteral("N45\u00B030'"));

    const int w = window->List->ClientWidth();
    // The left column takes a quarter of the width as its share; w / 4 rounds down, hence the
    // tolerance.
    window->ListResizeColumn(w / 4);
    EXPECT_NEAR(window->LeftColProp(), 0.25, 0.01);
    window->resize(800, 600);
    Settle();
    const int wider = window->List->ClientWidth();
    ASSERT_GT(wider, w);
    // The share survives the resize, not the pixels. For a client width of 780 the left column
    // gets 195 and the right one 780 - 195 + 5 = 590.
    EXPECT_NEAR(window->List->Columns().Items(0).Width(), wider * 0.25, 2);
    EXPECT_EQ(window->List->Columns().Items(1).Width(), wider - window->List->Columns().Items(0).Width() + 5);

    ASSERT_EQ(data->FProgressSubs.size(), 1);
    // A QPointer turns null when the window is deleted; the plain pointer would dangle.
    const QPointer<TFormProgress> watched = window;
    window->close();
    // Closing leaves the deletion to a deferred event, which processEvents does not deliver
    // outside a running event loop, so it is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "closing frees it";
    EXPECT_EQ(TFormProgress::Instance(), nullptr);
    data->UpdateProgressSubscribers(0); // nothing is posted to the freed window
    Settle();
}

TEST(FlightTrackWindow, CountsFixesShowsRegionalNumbersAndAsksTheMainWindowToSaveAndLoad)
{
    testsupport::LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    DataScope data;
    const auto services = TRecordingMainWindowServices::Install();
    QWidget owner;
    // A page that does not exist falls back to the first.
    TFormFlightTrack* window = TFormFlightTrack::CreateAndShow(&owner, -3);
    EXPECT_EQ(window->Pages->currentIndex(), 0);
    EXPECT_EQ(FlightTrackWindowHandle().data(), window);
    EXPECT_EQ(window->StatusPanel->text(), QStringLiteral("0 updates"));
    EXPECT_EQ(window->LstAnalysis->NumRows(), 12);
    EXPECT_EQ(window->LstAnalysis->OnQueryItem(DATA_MAX_ALTITUDE, 0), QStringLiteral("Max Altitude (feet)"));
    EXPECT_EQ(window->LstAnalysis->OnQueryItem(DATA_MAX_ALTITUDE, 1), QString()) << "no fixes, no values";

    TFlightData fix;
    // Time counts days, so .5 is noon. Altitude is in hundreds of feet: 350 shows as 35,000. The
    // speed is rounded, and 73.25 degrees west become 73 degrees and 0.25 * 60 = 15 minutes.
    fix.Time = 46044.5;
    fix.Altitude = 350;
    fix.GndSpeed = 1452.4;
    fix.Latitude = 45.5;
    fix.Longitude = -73.25;
    data->FlightTrack->AddFix(fix);
    data->FlightTrack->AddFix(fix);
    // The statistics are brought up to date before the window is told to refresh.
    data->FlightTrack->ComputeStatistics();
    // The panel is checked with no Settle in between, so the message has to be handled before the
    // call returns.
    SendMessage(FlightTrackWindowHandle(), WM_UPDATETRACK);
    EXPECT_EQ(window->StatusPanel->text(), QStringLiteral("2 updates"));
    EXPECT_EQ(window->LstDetails->NumRows(), 2);
    EXPECT_EQ(window->LstDetails->OnQueryItem(0, 0), QStringLiteral("2026/01/22 12:00:00.000"));
    EXPECT_EQ(window->LstDetails->OnQueryItem(0, 1), QStringLiteral("35,000"));
    EXPECT_EQ(window->LstDetails->OnQueryItem(0, 2), QStringLiteral("1,452"));
    EXPECT_EQ(window->LstDetails->OnQueryItem(0, 3), QStringLiteral("N45\u00B030'"));
    EXPECT_EQ(window->LstDetails->OnQueryItem(0, 4), QStringLiteral("W73\u00B015'"));
    EXPECT_FALSE(window->LstAnalysis->OnQueryItem(DATA_MAX_ALTITUDE, 1).isEmpty());

    EXPECT_EQ(TFormFlightTrack::CreateAndShow(&owner, 1), window) << "the same window, on the asked page";
    EXPECT_EQ(window->Pages->currentIndex(), 1);

    // Saving and loading are requests to the main window, recorded in the order of the clicks.
    window->BtnSave->trigger();
    window->BtnLoad->trigger();
    Settle();
    ASSERT_EQ(services->Messages.size(), 2u);
    EXPECT_EQ(services->Messages[0].Msg, UM_TRACKSAVE);
    EXPECT_EQ(services->Messages[1].Msg, UM_TRACKLOAD);

    window->close();
    // The handle is cleared by the closing itself, before the deferred deletion below runs.
    EXPECT_TRUE(FlightTrackWindowHandle().isNull()) << "no refresh is posted to a closed window";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TFormFlightTrack::Instance(), nullptr);
}

TEST(AboutWindow, PicksTheLargestLogoThatFitsAndLinksTheNoticesOnlyWhenThere)
{
    // The limits are height and width. 82 and 454 times 1.5 give the 123 and 681 of the next line.
    // The width counts as well: at 123 by 300 the choice drops to the smaller picture.
    EXPECT_EQ(TFormAbout::PickLogo(82, 454), QStringLiteral(":/res/LOCKUP82"));
    EXPECT_EQ(TFormAbout::PickLogo(123, 681), QStringLiteral(":/res/LOCKUP123")) << "144 dpi";
    EXPECT_EQ(TFormAbout::PickLogo(140, 1000), QStringLiteral(":/res/LOCKUP123")) << "between two pictures";
    EXPECT_EQ(TFormAbout::PickLogo(123, 300), QStringLiteral(":/res/LOCKUP82")) << "too wide pictures are skipped";
    EXPECT_EQ(TFormAbout::PickLogo(40, 1000), QString()) << "none fits: the design-time picture stays";

    TAboutTexts texts;
    texts.Version = QString(); // a version block without "FileVersion"
    texts.Build = QStringLiteral("2026.1.22.1230 (64-bit)");
    texts.Website = QString::fromLatin1(HalvexWebsite);
    {
        // The link exists only when HasNotices is set, and the constructor decides it, so the
        // second half needs a new window.
        TFormAbout about(nullptr, texts);
        about.show();
        Settle();
        EXPECT_EQ(about.LnkNotices, nullptr);
        EXPECT_TRUE(about.LblVersion->text().isEmpty());
        EXPECT_EQ(about.LblBuild->text(), texts.Build);
        EXPECT_EQ(about.ShownLogo(), QStringLiteral(":/res/LOCKUP82"));
        EXPECT_TRUE(about.EdLicense->isReadOnly());
    }
    texts.HasNotices = true;
    TFormAbout about(nullptr, texts);
    ASSERT_NE(about.LnkNotices, nullptr);
    EXPECT_TRUE(about.LnkNotices->text().contains(QStringLiteral("third-party notices")));
}

TEST(WebLinks, OnlyHttpAndHttpsAddressesAreOpened)
{
    struct Case
    {
        const char* Address;
        bool Web;
    };
    const Case cases[] = {{"https://www.corvane.example/halvex/", true}, {"http://example.org", true},
                          {"HTTPS://EXAMPLE.ORG/x", true},              {"file:///etc/passwd", false},
                          {"/usr/share/applications/x.desktop", false}, {"javascript:alert(1)", false},
                          {"https://", false},                          {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(QLatin1String(c.Address)), c.Web) << c.Address;
    // OpenWebAddress refuses such an address by itself, without IsWebAddress being asked first.
    EXPECT_FALSE(OpenWebAddress(QStringLiteral("file:///bin/sh")));
}
