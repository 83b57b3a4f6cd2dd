// The main window's painters over the map: the aircraft's label texts, the
// airway label's middle, and frames with the aircraft and its label, its
// track, a plan over the tour and the approach cones of the chosen runway
// ends, compared with reference pictures (tests/data/app/painters).
#include "MainWindowTest.h"

#include "app/UMainPainters.h"
#include "app/UMainProcedures.h"
#include "common/ImageCompare.h"

#include <QImage>
#include <QLocale>

#include <numbers>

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
            C.WriteString(QStringLiteral("Global"), QStringLiteral("ILSConeColor"), QStringLiteral("FFFF0000"));
            C.WriteString(QStringLiteral("Global"), QStringLiteral("AirplaneLabelColorInop"), QStringLiteral("FF800000"));
        });
        Start();
        // The reference pictures are of a map of this size, whatever the
        // screen: the globe's scale follows the map's size.
        TWorldMapGL* map = Form->MapCtrl();
        map->setFixedSize(MapSize);
        for (int i = 0; i < 100 && map->size() != MapSize; ++i)
            QTest::qWait(20);
        ASSERT_EQ(map->size(), MapSize);
    }

    static constexpr QSize MapSize{1280, 952};

    QImage Grab(const TLatLon& ACentre, int AZoom)
    {
        TWorldMapGL* map = Form->MapCtrl();
        // The day and night of the test's own clock stay out of the pictures:
        // at some hours the terminator runs through the view.
        map->SetNightTerminator(false);
        map->SetNightShading(false);
        map->SetZoom(AZoom);
        map->SetCenter(ACentre);
        QImage frame;
        map->CopyFrameToBitmap(frame);
        return frame;
    }

    // The part of the frame round its centre, where the pictures compared
    // with the references are: the rest is the bare globe.
    static QImage Middle(const QImage& AFrame, int AWidth, int AHeight)
    {
        return AFrame.copy((AFrame.width() - AWidth) / 2, (AFrame.height() - AHeight) / 2, AWidth, AHeight)
            .convertToFormat(QImage::Format_RGB32);
    }

    static ::testing::AssertionResult LooksLike(const QImage& APicture, const char* AName)
    {
        // A hundred or so pixels at the edges of lines and letters may shade
        // differently on another renderer.
        return testsupport::MatchesFixtureImage(APicture, QStringLiteral("app/painters/") + QLatin1String(AName), 150,
                                                48);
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
    const int before = CountColor(Grab(MakeLatLon(10, 4.5), 10), qRgb(0, 255, 0));
    // 10.00/5.00 and 10.01/4.00 have the same latitude x 100 + longitude:
    // both are drawn.
    AddFix(10.00, 5.00);
    AddFix(10.01, 4.00);
    Data->CurrPos.Latitude = 10.01;
    Data->CurrPos.Longitude = 4.00;
    Data->CurrPos.TrueHeading = 270;
    Data->CurrPos.Altitude = 350;
    const QImage frame = Grab(MakeLatLon(10, 4.5), 10);
    EXPECT_GT(CountColor(frame, qRgb(0, 255, 0)) - before, 30) << "track";
    EXPECT_GT(CountColor(frame, qRgb(0, 255, 255)), 30) << "inactive aircraft";
    EXPECT_GT(CountColor(frame, qRgb(255, 128, 0)), 30) << "label";
    EXPECT_TRUE(LooksLike(Middle(frame, 400, 460), "aircraft-track"));
    // On the prime meridian or the equator there is no aircraft.
    Data->CurrPos.Longitude = 0;
    EXPECT_LT(CountColor(Grab(MakeLatLon(10, 4.5), 10), qRgb(0, 255, 255)), 5);
    Close();
}

TEST_F(PaintersTest, TheAircraftsLabelIsDrawnWhereItsPositionSaysAtEveryZoom)
{
    // The label's first line starts at 2.5 / zoom factor degrees north and
    // 0.75 / zoom factor east of the aircraft, on a map that is not square.
    Data->CurrPos.Latitude = 47.431;
    Data->CurrPos.Longitude = -122.308;
    Data->CurrPos.TrueHeading = 0;
    Data->CurrPos.Altitude = 350;
    Data->CurrPos.GndSpeed = 250;
    TWorldMapGL* map = Form->MapCtrl();
    ASSERT_NE(map->width(), map->height());
    for (int zoom : {10, 11, 16, 23})
    {
        const QImage frame = Grab(MakeLatLon(47.431, -122.308), zoom);
        const double ratio = frame.devicePixelRatio();
        const double factor = map->ZoomFactor();
        double x = 0, y = 0;
        ASSERT_TRUE(map->LatLonToClient(47.431 + 2.5 / factor, -122.308 + 0.75 / factor, x, y)) << zoom;
        // The label's pixels, in client pixels.
        QRect label;
        for (int py = 0; py < frame.height(); ++py)
            for (int px = 0; px < frame.width(); ++px)
                if (NearColor(frame.pixel(px, py), qRgb(255, 128, 0)))
                    label |= QRect(int(px / ratio), int(py / ratio), 1, 1);
        ASSERT_FALSE(label.isEmpty()) << zoom;
        // The first line's baseline is at the point: its letters stand on it,
        // the second line below.
        EXPECT_NEAR(label.left(), x, 4) << "zoom " << zoom;
        EXPECT_LE(label.top(), y) << "zoom " << zoom;
        EXPECT_GE(label.top(), y - 20) << "zoom " << zoom;
        EXPECT_GT(label.bottom(), y) << "zoom " << zoom;
        EXPECT_LT(label.bottom(), y + 30) << "zoom " << zoom;
    }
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
    const int red = CountColor(frame, qRgb(255, 0, 255)), blue = CountColor(frame, qRgb(0, 0, 255));
    EXPECT_GT(red, 30);
    EXPECT_GT(blue, 30) << "the tour's own plan";
    EXPECT_TRUE(LooksLike(Middle(frame, 400, 300), "plan-over-tour"));
    // Hidden, the active plan is drawn in the tour's colours.
    Form->Command(QStringLiteral("CmdShowFlightPlan"))->trigger();
    const QImage hidden = Grab(MakeLatLon(21, 0), 5);
    EXPECT_LT(CountColor(hidden, qRgb(255, 0, 255)), 5);
    EXPECT_GT(CountColor(hidden, qRgb(0, 0, 255)), blue + 20);
    Close();
}

TEST_F(PaintersTest, AnApproachConePointsOutAlongTheApproachCourse)
{
    // A runway end at the frame's centre; the cone lies on the side the
    // aircraft comes from: opposite to the runway's heading.
    const TLatLon end = MakeLatLon(10, 20);
    const QLocale locale;
    // West, no heading and out of range are rows of the colour test below.
    const QString h270 = locale.toString(270.0), h0 = locale.toString(0.0), h180 = locale.toString(180.0);
    const struct
    {
        QString Heading; // "TrueHeading" in the user's numbers
        bool Missing;
        int Dx, Dy; // where the cone lies in the frame: right +1, down +1; 0, 0: no cone
        const char* Picture;
    } cases[] = {
        {h270, false, 1, 0, "cone-270"},
        {h0, false, 0, 1, nullptr},
        {h180, false, 0, -1, nullptr},
        {QStringLiteral("east"), false, 0, 0, nullptr},
    };
    const QImage bare = Grab(end, 17);
    const int bareYellow = CountColor(bare, qRgb(255, 255, 0));
    for (const auto& c : cases)
    {
        const std::string row = c.Missing ? "missing" : c.Heading.toStdString();
        INodePtr runway = NewNode(QStringLiteral("Runway"), ntElement);
        runway->SetAttr(u"Lat", locale.toString(end.Latitude));
        runway->SetAttr(u"Lon", locale.toString(end.Longitude));
        runway->SetAttr(u"Freq", QStringLiteral("110.30"));
        if (!c.Missing)
            runway->SetAttr(u"TrueHeading", c.Heading);
        Data->ToggleILSShown(runway);
        const QImage frame = Grab(end, 17);
        Data->ToggleILSShown(runway);
        // The middle of the cone's pixels against the frame's centre.
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (NearColor(frame.pixel(x, y), qRgb(255, 255, 0)) && !NearColor(bare.pixel(x, y), qRgb(255, 255, 0)))
                {
                    sx += x - frame.width() / 2.0;
                    sy += y - frame.height() / 2.0;
                    ++n;
                }
        if (c.Dx == 0 && c.Dy == 0)
        {
            EXPECT_LT(n, 5) << row << ": no cone";
            EXPECT_EQ(CountColor(frame, qRgb(255, 255, 0)), bareYellow) << row;
            continue;
        }
        ASSERT_GT(n, 100) << row;
        sx /= n;
        sy /= n;
        // Well out along the course, and close to its line.
        const double along = sx * c.Dx + sy * c.Dy, across = std::fabs(sx * c.Dy - sy * c.Dx);
        EXPECT_GT(along, 20) << row;
        EXPECT_LT(across, along / 5) << row;
        if (c.Picture) {
            EXPECT_TRUE(LooksLike(Middle(frame, 400, 300), c.Picture)) << row;
        }
    }
    Close();
}

TEST_F(PaintersTest, ApproachConesPointAlongTheApproachInTheColourOfTheirKind)
{
    // The colours are read at every paint.
    Config->WriteString(QStringLiteral("Global"), QStringLiteral("ILSConeColor"), QStringLiteral("FF00FF00"));
    Config->WriteString(QStringLiteral("Global"), QStringLiteral("NonPrecConeColor"), QStringLiteral("FFFF0000"));
    TWorldMapGL* map = Form->MapCtrl();
    const TLatLon threshold = MakeLatLon(50, 8.5);
    map->SetCenter(threshold);
    // Zoomed in until the cones are drawn and their 20 NM span 100 pixels.
    double tx = 0, ty = 0, ex = 0, ey = 0;
    const double twentyNM = 20.0 / 60 / std::cos(50 * std::numbers::pi / 180);
    for (int zoom = 0; zoom < 200; ++zoom)
    {
        map->SetZoom(zoom);
        map->LatLonToClient(threshold.Latitude, threshold.Longitude, tx, ty);
        map->LatLonToClient(threshold.Latitude, threshold.Longitude + twentyNM, ex, ey);
        if (map->ZoomFactor() >= 35 && ex - tx >= 100)
            break;
    }
    ASSERT_GE(ex - tx, 100);
    ASSERT_LT(ex, map->width());
    QImage empty;
    map->CopyFrameToBitmap(empty);

    struct TCase
    {
        const char* Heading;
        const char* Freq;
        int Side; // +1: the cone lies east of the threshold, -1 west, 0 none
        QRgb Color;
    };
    const TCase cases[] = {
        {"270", "110.30", +1, qRgb(255, 0, 255)}, // runway 27: approached from the east
        {"90", "", -1, qRgb(255, 255, 0)},        // no ILS: the non-precision colour
        {"269.5", "109.9", +1, qRgb(255, 0, 255)}, // the database's decimal point in a German locale
        {"", "110.30", 0, 0},                      // no heading, no cone
        {"361", "110.30", 0, 0},
    };
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const TCase& c : cases)
    {
        INodePtr end = NewNode(QStringLiteral("Runway"), ntElement);
        end->SetAttr(u"Lat", QStringLiteral("50"));
        end->SetAttr(u"Lon", QStringLiteral("8.5"));
        if (*c.Heading)
            end->SetAttr(u"TrueHeading", QString::fromLatin1(c.Heading));
        end->SetAttr(u"Freq", QString::fromLatin1(c.Freq));
        Data->ToggleILSShown(end);
        ASSERT_TRUE(Form->Procedures().ApproachConesNeeded());
        QImage frame;
        map->CopyFrameToBitmap(frame);
        Data->ToggleILSShown(end);
        int east = 0, west = 0, colored = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
            {
                if (frame.pixel(x, y) == empty.pixel(x, y))
                    continue;
                east += x > tx + 3;
                west += x < tx - 3;
                colored += NearColor(frame.pixel(x, y), c.Color);
            }
        const std::string row = std::string("heading \"") + c.Heading + "\"";
        if (c.Side == 0)
        {
            EXPECT_EQ(east + west, 0) << row;
            continue;
        }
        EXPECT_GT(c.Side > 0 ? east : west, 100) << row;
        EXPECT_LT(c.Side > 0 ? west : east, 5) << row;
        EXPECT_GT(colored, 50) << row;
    }
    QLocale::setDefault(QLocale::system());
    Close();
}
