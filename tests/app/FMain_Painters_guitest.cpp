// The main window's painters over the map: the aircraft's label texts, the
// airway label's middle, and frames with the aircraft, its track, a plan
// over the tour and an approach cone.
#include "MainWindowTest.h"

#include "app/UMainPainters.h"

#include <QImage>
#include <QLocale>

TEST(AircraftLabel, FlightLevelAndSpeedInTheUsersNumbers)
{
    struct TCase
    {
        QLocale Locale;
        double Altitude, VertSpeed, GndSpeed;
        QString Line1, Line2;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany);
    const TCase cases[] = {
        {us, 50, 0, 250, QStringLiteral("FL050"), QStringLiteral("250kts")},
        {us, 350, 1.6, 480, QStringLiteral("FL350^"), QStringLiteral("480kts")},
        {us, 1200, -1.6, 1500, QStringLiteral("FL1,200v"), QStringLiteral("1,500kts")},
        {de, 1200, 1.5, 0, QStringLiteral("FL1.200"), QStringLiteral("0kts")},
        {us, 10, -1.5, 60, QStringLiteral("FL010"), QStringLiteral("60kts")},
    };
    for (const TCase& c : cases)
    {
        QLocale::setDefault(c.Locale);
        const QStringList lines = TMainPainters::AircraftLabel(c.Altitude, c.VertSpeed, c.GndSpeed);
        EXPECT_EQ(lines, QStringList({c.Line1, c.Line2})) << c.Line1.toStdString();
    }
    QLocale::setDefault(QLocale::system());
}

TEST(AirwayLabel, MiddleOfALegTheShortWayRound)
{
    EXPECT_DOUBLE_EQ(TMainPainters::MidLongitude(10, 20), 15);
    EXPECT_DOUBLE_EQ(TMainPainters::MidLongitude(-20, -10), -15);
    EXPECT_NEAR(std::fabs(TMainPainters::MidLongitude(179, -179)), 180, 1e-9);
    EXPECT_NEAR(TMainPainters::MidLongitude(170, -176), 177, 1e-9);
    EXPECT_NEAR(TMainPainters::MidLongitude(-170, 176), -177, 1e-9);
}

class PaintersTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        WriteConfig(QString(), [](TConfig& C) {
            NoDatabaseNorShippedLayerFiles(C);
            // Plain colours that nothing else on the globe has.
            C.WriteString(QStringLiteral("Global"), QStringLiteral("FlightTrackColor"), QStringLiteral("00FF0000"));
            C.WriteString(QStringLiteral("Global"), QStringLiteral("AirplaneFillColorInop"), QStringLiteral("00FFFF00"));
            C.WriteString(QStringLiteral("Global"), QStringLiteral("AirplaneBorderColorInop"), QStringLiteral("00FFFF00"));
            C.WriteString(QStringLiteral("Global"), QStringLiteral("PlanPathColor"), QStringLiteral("FF00FF00"));
            C.WriteString(QStringLiteral("Global"), QStringLiteral("TourPathColor"), QStringLiteral("0000FF00"));
        });
        Start();
    }

    QImage Grab(const TLatLon& ACentre, int AZoom)
    {
        TWorldMapGL* map = Form->MapCtrl();
        map->SetZoom(AZoom);
        map->SetCenter(ACentre);
        QImage frame;
        map->CopyFrameToBitmap(frame);
        return frame;
    }

    static int Count(const QImage& AImage, QRgb AColor)
    {
        int n = 0;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
            {
                const QRgb p = AImage.pixel(x, y);
                n += std::abs(qRed(p) - qRed(AColor)) < 40 && std::abs(qGreen(p) - qGreen(AColor)) < 40 &&
                     std::abs(qBlue(p) - qBlue(AColor)) < 40;
            }
        return n;
    }

    static void AddFix(double ALat, double ALon)
    {
        TFlightData fix;
        fix.Latitude = ALat;
        fix.Longitude = ALon;
        Data->FlightTrack->AddFix(fix);
    }
};

TEST_F(PaintersTest, AircraftAndTrackWithDistinctFixesThatOnceCollided)
{
    const int before = Count(Grab(MakeLatLon(10, 4.5), 10), qRgb(0, 255, 0));
    // 10.00/5.00 and 10.01/4.00 have the same latitude x 100 + longitude:
    // both are drawn.
    AddFix(10.00, 5.00);
    AddFix(10.01, 4.00);
    Data->CurrPos.Latitude = 10.01;
    Data->CurrPos.Longitude = 4.00;
    Data->CurrPos.TrueHeading = 270;
    Data->CurrPos.Altitude = 350;
    const QImage frame = Grab(MakeLatLon(10, 4.5), 10);
    
    EXPECT_GT(Count(frame, qRgb(0, 255, 0)) - before, 30) << "track";
    EXPECT_GT(Count(frame, qRgb(0, 255, 255)), 30) << "inactive aircraft";
    // On the prime meridian or the equator there is no aircraft.
    Data->CurrPos.Longitude = 0;
    EXPECT_LT(Count(Grab(MakeLatLon(10, 4.5), 10), qRgb(0, 255, 255)), 5);
    Close();
}

TEST_F(PaintersTest, ThePlanIsDrawnOverTheTour)
{
    auto plan = [](double ALat) {
        INodePtr p = NewNode(QStringLiteral("FlightPlan"), ntElement);
        for (double lon : {-5.0, 5.0})
        {
            INodePtr w = p->GetNodeList()->AddNew(QStringLiteral("Waypoint"), ntElement);
            w->SetAttr(u"Lat", QLocale().toString(ALat));
            w->SetAttr(u"Lon", QLocale().toString(lon));
        }
        return p;
    };
    // The tour: a plan of its own north of the active one, and the active one.
    Data->FFlightPlan = plan(20);
    Data->FTour = NewNode(QStringLiteral("FlightTour"), ntElement);
    Data->FTour->GetNodeList()->Add(plan(22));
    Data->FTour->GetNodeList()->Add(Data->FFlightPlan);
    const QImage frame = Grab(MakeLatLon(21, 0), 5);
    
    const int red = Count(frame, qRgb(255, 0, 255)), blue = Count(frame, qRgb(0, 0, 255));
    EXPECT_GT(red, 30);
    EXPECT_GT(blue, 30) << "the tour's own plan";
    // Hidden, the active plan is drawn in the tour's colours.
    Form->Command(QStringLiteral("CmdShowFlightPlan"))->trigger();
    const QImage hidden = Grab(MakeLatLon(21, 0), 5);
    EXPECT_LT(Count(hidden, qRgb(255, 0, 255)), 5);
    EXPECT_GT(Count(hidden, qRgb(0, 0, 255)), blue + 20);
    Close();
}
