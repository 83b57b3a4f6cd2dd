// The coordinate boxes of the go-to window and the waypoint editor, typed
// into and confirmed with OK as a user does, under an English and a German
// regional setting: numbers within the globe stay as typed, degree texts of
// the box's axis become numbers, everything else is refused with a yellow
// box. The waypoint editor's compact coordinate identifiers too.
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
#include <QTimer>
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

// Runs AAct on the modal window that AOpen shows, once it is up.
void WhenModal(const std::function<void()>& AOpen, const std::function<void(QWidget*)>& AAct)
{
    bool seen = false;
    std::function<void()> poll = [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            seen = true;
            AAct(modal);
            return;
        }
        QTimer::singleShot(10, poll);
    };
    QTimer::singleShot(10, poll);
    AOpen();
    EXPECT_TRUE(seen) << "no modal window appeared";
}

void Type(QLineEdit* AEdit, const QString& AText)
{
    AEdit->selectAll();
    QTest::keyClick(AEdit, Qt::Key_Delete);
    QTest::keyClicks(AEdit, AText);
}

bool IsYellow(const QLineEdit* AEdit)
{
    return AEdit->styleSheet().contains(QStringLiteral("yellow"));
}

// Types the latitude and longitude into the two boxes of the window and
// presses OK; a refused box must be yellow and keep the window open, which
// Cancel then closes. Returns the box texts at OK.
struct TTyped
{
    bool Refused = false;
    bool Yellow = false;
    QString Lat, Lon;
};

TTyped TypeAndConfirm(QWidget* AWindow, QLineEdit* ALat, QLineEdit* ALon, QPushButton* AOK, QPushButton* ACancel,
                      const QString& ALatText, const QString& ALonText, bool ALatitudeCase)
{
    TTyped typed;
    Type(ALat, ALatText);
    Type(ALon, ALonText);
    // The boxes' texts as OK leaves them, read before the window goes.
    QObject::connect(static_cast<QDialog*>(AWindow), &QDialog::accepted, AWindow, [&] {
        typed.Lat = ALat->text();
        typed.Lon = ALon->text();
    });
    QTest::mouseClick(AOK, Qt::LeftButton);
    if (AWindow->isVisible()) {
        typed.Refused = true;
        typed.Yellow = IsYellow(ALatitudeCase ? ALat : ALon);
        QTest::mouseClick(ACancel, Qt::LeftButton);
    }
    return typed;
}

} // namespace

TEST_P(CoordinateBoxes, TheGotoWindowTakesOnlyPositionsOnTheGlobe)
{
    for (const bool latitude : {true, false}) {
        for (const TCoordinateCase& c : Cases(latitude)) {
            const char* expected = German() ? c.German : c.English;
            const QString text = QString::fromUtf8(c.Text);
            SCOPED_TRACE((latitude ? "latitude " : "longitude ") + std::string(c.Text));
            double lat = 10, lon = 20;
            TTyped typed;
            bool accepted = false;
            WhenModal([&] { accepted = TFormGoto::Execute(nullptr, lat, lon); },
                      [&](QWidget* AModal) {
                          auto* form = dynamic_cast<TFormGoto*>(AModal);
                          ASSERT_NE(form, nullptr);
                          typed = TypeAndConfirm(form, form->EdLat, form->EdLon, form->Button1, form->BtnCancel,
                                                 latitude ? text : QStringLiteral("20"),
                                                 latitude ? QStringLiteral("10") : text, latitude);
                      });
            if (!expected) {
                EXPECT_TRUE(typed.Refused);
                EXPECT_TRUE(typed.Yellow);
                EXPECT_FALSE(accepted);
                continue;
            }
            ASSERT_TRUE(accepted);
            EXPECT_EQ((latitude ? typed.Lat : typed.Lon).toStdString(), expected);
            // The map goes where the box says.
            QLocale locale;
            EXPECT_DOUBLE_EQ(latitude ? lat : lon, locale.toDouble(QString::fromUtf8(expected)));
        }
    }
}

TEST_P(CoordinateBoxes, TheWaypointEditorTakesOnlyPositionsOnTheGlobe)
{
    for (const bool latitude : {true, false}) {
        for (const TCoordinateCase& c : Cases(latitude)) {
            const char* expected = German() ? c.German : c.English;
            const QString text = QString::fromUtf8(c.Text);
            SCOPED_TRACE((latitude ? "latitude " : "longitude ") + std::string(c.Text));
            const INodePtr point = NewNode(QStringLiteral("Waypoint"), ntElement);
            point->SetAttr(u"ID", QStringLiteral("P1"));
            point->SetAttr(u"Lat", QStringLiteral("10"));
            point->SetAttr(u"Lon", QStringLiteral("20"));
            TTyped typed;
            bool accepted = false;
            WhenModal([&] { accepted = TFormWaypoint::Edit(nullptr, point); },
                      [&](QWidget* AModal) {
                          auto* form = dynamic_cast<TFormWaypoint*>(AModal);
                          ASSERT_NE(form, nullptr);
                          typed = TypeAndConfirm(form, form->EdLat, form->EdLon, form->BtnOK, form->BtnCancel,
                                                 latitude ? text : QStringLiteral("20"),
                                                 latitude ? QStringLiteral("10") : text, latitude);
                      });
            if (!expected) {
                EXPECT_TRUE(typed.Refused);
                EXPECT_TRUE(typed.Yellow);
                EXPECT_FALSE(accepted);
                EXPECT_EQ(point->GetAttr(latitude ? u"Lat" : u"Lon"), latitude ? u"10" : u"20") << "Cancel keeps it";
                continue;
            }
            ASSERT_TRUE(accepted);
            EXPECT_EQ(point->GetAttr(latitude ? u"Lat" : u"Lon").toStdString(), expected);
        }
    }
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
