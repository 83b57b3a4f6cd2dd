// The coordinate boxes of the go-to window and the waypoint editor, typed
// into and confirmed with OK as a user does, under an English and a German
// regional setting: numbers within the globe stay as typed, degree texts of
// the box's axis become numbers, everything else is refused with a yellow
// box. The waypoint editor's compact coordinate identifiers too.
#include "common/ModalWindow.h"
#include "common/TestSupport.h"

#include "dialogs/FGoto.h"
#include "dialogs/FWaypoint.h"
#include "foundation/CorDOM.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <span>

namespace {

class CoordinateBoxes : public ::testing::TestWithParam<QLocale::Language>
{
protected:
    void SetUp() override
    {
        FSaved = QLocale();
        QLocale::setDefault(German() ? QLocale(QLocale::German, QLocale::Germany)
                                     : QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(FSaved); }
    bool German() const { return GetParam() == QLocale::German; }

private:
    QLocale FSaved;
};

INSTANTIATE_TEST_SUITE_P(Locales, CoordinateBoxes, ::testing::Values(QLocale::English, QLocale::German),
                         [](const auto& info) {
                             return info.param == QLocale::German ? std::string("German") : std::string("English");
                         });

// One typed text and what OK makes of it under each setting: the box's text
// afterwards, or null when the box is refused.
struct TCoordinateCase
{
    const char* Text;
    const char* English;
    const char* German;
};

const TCoordinateCase LatitudeCases[] = {
    {"45.5", "45.5", "45,5"},         // a point is read under both settings
    {"45,5", nullptr, "45,5"},
    {"-90", "-90", "-90"},
    {"90", "90", "90"},
    {"90.0001", nullptr, nullptr},    // just beyond the pole
    {"-90,5", nullptr, nullptr},
    {"-95", nullptr, nullptr},
    {"95", nullptr, nullptr},         // not the letter "9" and 5 degrees
    {"120", nullptr, nullptr},
    {"N42 48 10.25", "42.8028472222222", "42,8028472222222"},
    {"s45 30", "-45.5", "-45,5"},
    {"N95", nullptr, nullptr},
    {"E20", nullptr, nullptr},        // a longitude's letter
    {"S0 0", nullptr, nullptr},
    {"abc", nullptr, nullptr},
    {"", nullptr, nullptr},
};

const TCoordinateCase LongitudeCases[] = {
    {"-179.5", "-179.5", "-179,5"},
    {"180", "180", "180"},
    {"0", "0", "0"},
    {"120", "120", "120"},
    {"180.5", nullptr, nullptr},
    {"180,5", nullptr, nullptr},
    {"-181", nullptr, nullptr},
    {"-200", nullptr, nullptr},
    {"181", nullptr, nullptr},        // not the letter "1" and 81 degrees
    {"250", nullptr, nullptr},
    {"W122 30", "-122.5", "-122,5"},
    {"e8 30", "8.5", "8,5"},
    {"W181", nullptr, nullptr},
    {"N20", nullptr, nullptr},        // a latitude's letter
    {"", nullptr, nullptr},
};

std::span<const TCoordinateCase> Cases(bool ALatitude)
{
    return ALatitude ? std::span<const TCoordinateCase>(LatitudeCases) : std::span<const TCoordinateCase>(LongitudeCases);
}

void Type(QLineEdit* AEdit, const QString& AText)
{
    AEdit->selectAll();
    QTest::keyClick(AEdit, Qt::Key_Delete);
    QTest::keyClicks(AEdit, AText);
}

// What became of one typed case: refused (the box yellow, the window still
// open until Cancel), or accepted with the boxes' texts at OK.
struct TTyped
{
    bool Accepted = false;
    bool Refused = false;
    bool Yellow = false;
    QString Lat, Lon;
};

// Opens the window with AOpen (true when it closed with OK), types the case
// into the latitude or longitude box (and a good value into the other) and
// presses OK, then Cancel when the window stayed open.
template <class TWindow>
TTyped TypeIntoWindow(const std::function<bool()>& AOpen, QPushButton* TWindow::*AOK, bool ALatitude,
                      const QString& AText)
{
    TTyped typed;
    testsupport::WhenModal([&] { typed.Accepted = AOpen(); },
                           [&](QWidget* AModal) {
                               auto* form = dynamic_cast<TWindow*>(AModal);
                               ASSERT_NE(form, nullptr);
                               Type(form->EdLat, ALatitude ? AText : QStringLiteral("10"));
                               Type(form->EdLon, ALatitude ? QStringLiteral("20") : AText);
                               QObject::connect(form, &QDialog::accepted, form, [&] {
                                   typed.Lat = form->EdLat->text();
                                   typed.Lon = form->EdLon->text();
                               });
                               QTest::mouseClick(form->*AOK, Qt::LeftButton);
                               if (!form->isVisible())
                                   return;
                               typed.Refused = true;
                               typed.Yellow = (ALatitude ? form->EdLat : form->EdLon)
                                                  ->styleSheet()
                                                  .contains(QStringLiteral("yellow"));
                               QTest::mouseClick(form->BtnCancel, Qt::LeftButton);
                           });
    return typed;
}

// Runs ACase for every text of both tables with the box text expected under
// the setting (null: refused). A refused case is checked here.
void ForEveryCase(bool AGerman, const std::function<TTyped(bool ALatitude, const QString& AText)>& ARun,
                  const std::function<void(bool ALatitude, const char* AExpected, const TTyped& ATyped)>& AAccepted)
{
    for (const bool latitude : {true, false})
        for (const TCoordinateCase& c : Cases(latitude)) {
            SCOPED_TRACE((latitude ? "latitude " : "longitude ") + std::string(c.Text));
            const char* expected = AGerman ? c.German : c.English;
            const TTyped typed = ARun(latitude, QString::fromUtf8(c.Text));
            if (expected) {
                ASSERT_TRUE(typed.Accepted);
                EXPECT_EQ((latitude ? typed.Lat : typed.Lon).toStdString(), expected);
                AAccepted(latitude, expected, typed);
                continue;
            }
            EXPECT_TRUE(typed.Refused);
            EXPECT_TRUE(typed.Yellow);
            EXPECT_FALSE(typed.Accepted);
        }
}

} // namespace

TEST_P(CoordinateBoxes, TheGotoWindowTakesOnlyPositionsOnTheGlobe)
{
    double lat = 0, lon = 0;
    ForEveryCase(
        German(),
        [&](bool ALatitude, const QString& AText) {
            lat = 10;
            lon = 20;
            return TypeIntoWindow<TFormGoto>([&] { return TFormGoto::Execute(nullptr, lat, lon); },
                                             &TFormGoto::Button1, ALatitude, AText);
        },
        [&](bool ALatitude, const char* AExpected, const TTyped&) {
            // The map goes where the box says.
            EXPECT_DOUBLE_EQ(ALatitude ? lat : lon, QLocale().toDouble(QString::fromUtf8(AExpected)));
        });
}

TEST_P(CoordinateBoxes, TheWaypointEditorTakesOnlyPositionsOnTheGlobe)
{
    INodePtr point;
    ForEveryCase(
        German(),
        [&](bool ALatitude, const QString& AText) {
            point = NewNode(QStringLiteral("Waypoint"), ntElement);
            point->SetAttr(u"ID", QStringLiteral("P1"));
            point->SetAttr(u"Lat", QStringLiteral("1"));
            point->SetAttr(u"Lon", QStringLiteral("2"));
            const TTyped typed = TypeIntoWindow<TFormWaypoint>([&] { return TFormWaypoint::Edit(nullptr, point); },
                                                               &TFormWaypoint::BtnOK, ALatitude, AText);
            if (!typed.Accepted) {
                EXPECT_EQ(point->GetAttr(u"Lat") + point->GetAttr(u"Lon"), u"12") << "Cancel changes nothing";
            }
            return typed;
        },
        [&](bool ALatitude, const char* AExpected, const TTyped&) {
            EXPECT_EQ(point->GetAttr(ALatitude ? u"Lat" : u"Lon").toStdString(), AExpected);
        });
}

TEST_P(CoordinateBoxes, CompactIdentifiersMakeUserPointsInTheUsersNumberForm)
{
    struct
    {
        const char* ID;
        const char* Lat;
        const char* Lon;
    } cases[] = {
        {"47.5N8.5E", "47.5", "8.5"},
        {"4230N09000W", "42.5", "-90"}, // the name New Waypoint at Map-Center gives
        {"5015n00230w", "50.25", "-2.5"}, // upper-cased first
        {"0530S17945E", "-5.5", "179.75"},
        {"50N8E", "50", "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ID);
        TFormWaypoint form;
        form.SetNode(NewNode(QStringLiteral("Waypoint"), ntElement));
        form.EdName->setText(QStringLiteral("kept"));
        form.EdID->setText(QString::fromUtf8(c.ID));
        form.LookUpID();
        EXPECT_TRUE(form.LblError->isHidden());
        EXPECT_EQ(form.LstType->currentText(), u"User");
        QString lat = QString::fromUtf8(c.Lat), lon = QString::fromUtf8(c.Lon);
        if (German()) {
            lat.replace(u'.', u',');
            lon.replace(u'.', u',');
        }
        EXPECT_EQ(form.EdLat->text(), lat);
        EXPECT_EQ(form.EdLon->text(), lon);
        EXPECT_EQ(form.EdName->text(), u"kept");
    }
    for (const char* id : {"4260N00830E", "9030N00000E", "47,5N8,5E", "-47N8E", "47N"}) {
        SCOPED_TRACE(id);
        TFormWaypoint form;
        form.SetNode(NewNode(QStringLiteral("Waypoint"), ntElement));
        form.EdID->setText(QString::fromUtf8(id));
        form.LookUpID();
        EXPECT_FALSE(form.LblError->isHidden());
        EXPECT_TRUE(form.EdLat->text().isEmpty());
    }
}

TEST_P(CoordinateBoxes, NumbersShowAsPeopleReadThem)
{
    // The map centre's double nearest to 42.947 is shown as 42.947.
    const double lat = 42.947 + 1e-14;
    EXPECT_NE(lat, 42.947);
    EXPECT_EQ(RegionalNumberText(lat), German() ? u"42,947" : u"42.947");
    EXPECT_EQ(RegionalNumberText(-87.897), German() ? u"-87,897" : u"-87.897");
    EXPECT_EQ(RegionalNumberText(180), u"180");
    EXPECT_EQ(RegionalNumberText(-0.0), u"0");
}
