// The small windows of the main window's commands: the progress window, the
// debug log and watch, go-to, night time, the coordinate converter, the orbit
// window and the simulator connection dialog.
#include "common/TestSupport.h"
#include "tools/common/RecordingMainWindowServices.h"

#include "dialogs/FCoords.h"
#include "dialogs/FDebug.h"
#include "dialogs/FDebugWatch.h"
#include "dialogs/FGenericProgress.h"
#include "dialogs/FGoto.h"
#include "dialogs/FNightTime.h"
#include "dialogs/FOrbit.h"
#include "dialogs/FSimConnectConnect.h"

#include "foundation/UConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// EnglishUS writes a dot as the decimal sign, so the coordinate texts expected below, such as
// "45.5", do not depend on the settings of the machine the tests run on.
const QLocale EnglishUS(QLocale::English, QLocale::UnitedStates);

// Searches the box's own style sheet, not the painted colour: a yellow that came from the palette
// or from a parent's sheet would not count.
bool IsYellow(const QLineEdit* AEdit)
{
    return AEdit->styleSheet().contains(QStringLiteral("yellow"));
}

} // namespace

TEST(ProgressWindow, StepLineFollowsTheStepsAndTheirTexts)
{
    TFormShowProgress window;
    // An empty title falls back to "Progress"; the next test shows that a given title is used as
    // it is.
    window.StartProgress(QString());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Progress"));
    EXPECT_EQ(window.LblPercent->text(), QStringLiteral("0% done"));
    window.UpdateStep(2, 5, QStringLiteral("Reading the fixes"));
    EXPECT_EQ(window.LblStep->text(), QStringLiteral("Step 2 of 5: Reading the fixes"));
    window.UpdateStep(2, 5, QString());
    EXPECT_EQ(window.LblStep->text(), QStringLiteral("Step 2 of 5"));
    // Detail and bar get values other than their starting ones first, so that the checks after the
    // call with a count of 0 can tell "left alone" from "reset".
    window.UpdateProgress(10, QStringLiteral("fix.dat"));
    window.UpdateStep(3, 0, QStringLiteral("ignored"));
    // StartProgress has shown the window, so false here means that the label itself was hidden. In
    // a hidden window isVisible() is false for every child and would prove nothing.
    EXPECT_FALSE(window.LblStep->isVisible());
    EXPECT_EQ(window.LblStep->text(), QStringLiteral("Step 2 of 5")) << "a count of 0 changes nothing else";
    EXPECT_EQ(window.LblDetail->text(), QStringLiteral("fix.dat"));
    EXPECT_EQ(window.ProgressBar->value(), 10);
    window.StopProgress();
}

TEST(ProgressWindow, PercentagesTruncateClampAndClear)
{
    TFormShowProgress window;
    window.StartProgress(QStringLiteral("Importing Nav Data"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Importing Nav Data"));
    window.UpdateProgress(5, QStringLiteral("nav.dat"));
    struct Case
    {
        double Percent;
        const char* Text;
        int Bar;
        const char* Label;
        const char* Detail;
    };
    // The rows run in order on one window and build on each other. 42.9 is cut to 42, not rounded
    // to 43; -1 empties the bar and the label, while 0 still reads "0% done"; 250 stops at 100. An
    // empty detail text keeps the one before it, so "awy.dat" from the second row is still
    // expected in the last two.
    const Case cases[] = {{42.9, "", 42, "42% done", "nav.dat"},
                          {-1, "awy.dat", 0, "", "awy.dat"},
                          {250, "", 100, "100% done", "awy.dat"},
                          {0, "", 0, "0% done", "awy.dat"}};
    for (const Case& c : cases) {
        window.UpdateProgress(c.Percent, QLatin1String(c.Text));
        EXPECT_EQ(window.ProgressBar->value(), c.Bar) << c.Percent;
        EXPECT_EQ(window.LblPercent->text(), QLatin1String(c.Label)) << c.Percent;
        EXPECT_EQ(window.LblDetail->text(), QLatin1String(c.Detail)) << c.Percent;
    }
    EXPECT_FALSE(window.Canceled());
    window.StopProgress();
}

TEST(ProgressWindow, TheUserCannotCloseItAndItGoesWithItsInterface)
{
    QWidget owner;
    std::shared_ptr<IProgressIndicator> progress = CreateProgressWindow(&owner);
    // The interface does not give out its widget, so the window is looked up as a child of the
    // owner.
    auto* window = owner.findChild<TFormShowProgress*>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible()) << "made hidden";
    progress->StartProgress(QStringLiteral("Compiling nav data..."));
    EXPECT_TRUE(window->isVisible());
    window->close();
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "neither the close box nor Esc closes it";
    EXPECT_FALSE(progress->GetCanceled());
    progress->StopProgress();
    EXPECT_FALSE(window->isVisible());

    // A QPointer turns null when its object is destroyed, so it can be asked after the window has
    // gone; the raw pointer would dangle.
    const QPointer<TFormShowProgress> watched = window;
    progress.reset();
    // No event loop runs in the test, so a deletion put off with deleteLater() has to be delivered
    // by hand. The owner is still alive here, so it is not the owner's destructor that frees the
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "one window per operation, freed after it";
}

TEST(DebugWindow, AnAppendedTextJoinsTheLastLineAndHiddenLinesAreDropped)
{
    TDebug::Toggle();
    TDebug* debug = TDebug::Instance();
    ASSERT_NE(debug, nullptr);
    EXPECT_TRUE(debug->isVisible());
    // LogMessage receives the address of the text packed into its first parameter, so the strings
    // are named locals that live through the calls. With 0 as the second parameter the text starts
    // a line; with 1 it continues the last one.
    const std::u16string first = u"Tiles: 12", second = u" drawn";
    debug->LogMessage(WPARAM(first.c_str()), 0);
    debug->LogMessage(WPARAM(second.c_str()), 1);
    EXPECT_EQ(debug->Log->toPlainText(), QStringLiteral("Tiles: 12 drawn"));
    debug->LogMessage(WPARAM(first.c_str()), 0);
    // An empty document already counts as one block. Two lines giving 2 therefore also shows that
    // the first message filled that block instead of leaving a blank line on top.
    EXPECT_EQ(debug->Log->document()->blockCount(), 2);

    TDebug::Toggle();
    EXPECT_FALSE(debug->isVisible());
    debug->LogMessage(WPARAM(second.c_str()), 0);
    EXPECT_EQ(debug->Log->document()->blockCount(), 2) << "a hidden log drops what arrives";
    debug->close();
    EXPECT_EQ(TDebug::Instance(), debug) << "closing only hides it";
    // The window is held in static state that outlives this test, and closing does not release it;
    // FreeForm does, so a later test starts without an instance.
    TDebug::FreeForm();
    EXPECT_EQ(TDebug::Instance(), nullptr);
}

TEST(DebugWatchWindow, ANameSetTwiceIsOneRowAndSettingAfterItWentDoesNothing)
{
    QWidget owner;
    TDebugWatchWindow::Toggle(&owner);
    TDebugWatchWindow* watch = TDebugWatchWindow::Instance();
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->isVisible());
    TDebugWatch::SetValue(QStringLiteral("Center.Lat,Center.Lon"), QStringLiteral("1,2"));
    TDebugWatch::SetValue(QStringLiteral("Tilt.Lat, Tilt.Lon"), QStringLiteral("0,0"));
    // The whole text, comma included, is the key. This third call finds the row of the first and
    // replaces "1,2" by "3,4", which is why three calls leave two rows.
    TDebugWatch::SetValue(QStringLiteral("Center.Lat,Center.Lon"), QStringLiteral("3,4"));
    EXPECT_EQ(watch->ValueList->rowCount(), 2);
    EXPECT_EQ(watch->ValueOf(QStringLiteral("Center.Lat,Center.Lon")), QStringLiteral("3,4"));
    TDebugWatchWindow::Toggle(&owner);
    EXPECT_FALSE(watch->isVisible());
    // Destroying the window must also take it out of TDebugWatch as the sink; otherwise the
    // SetValue below would write through a dangling pointer.
    delete watch;
    EXPECT_EQ(TDebugWatch::Sink(), nullptr);
    TDebugWatch::SetValue(QStringLiteral("Center.Lat,Center.Lon"), QStringLiteral("5,6")); // no window: nothing
    EXPECT_EQ(TDebugWatchWindow::Instance(), nullptr);
}

TEST(GotoWindow, CoordinateTextsBecomeNumbersAndUnreadableBoxesTurnYellow)
{
    testsupport::LocaleScope locale(EnglishUS);
    TFormGoto form;
    // 45 degrees and 30 minutes are 45 + 30/60 = 45.5. Validate writes that number back into the
    // box, so after a success both boxes hold plain decimals.
    form.EdLat->setText(QStringLiteral("N45 30"));
    form.EdLon->setText(QStringLiteral("-73.25"));
    EXPECT_TRUE(form.Validate());
    EXPECT_EQ(form.EdLat->text(), QStringLiteral("45.5"));
    EXPECT_EQ(form.EdLon->text(), QStringLiteral("-73.25")) << "a number in range stays as typed";

    form.EdLat->setText(QStringLiteral("nowhere"));
    EXPECT_FALSE(form.Validate());
    EXPECT_TRUE(IsYellow(form.EdLat));
    // The latitude is made readable again, so the second failure can only come from the longitude,
    // where spaces alone count as unreadable.
    form.EdLat->setText(QStringLiteral("45"));
    form.EdLon->setText(QStringLiteral("  "));
    EXPECT_FALSE(form.Validate());
    EXPECT_TRUE(IsYellow(form.EdLon));
}

TEST(NightTimeWindow, DatesBeforeThePickersRangeShowItsFirstDay)
{
    TFormNightTime form;
    TDateTime year1850 = 0;
    ASSERT_TRUE(TryEncodeDateTime(1850, 6, 1, 10, 30, 0, 0, year1850));
    form.SetUTCTime(year1850);
    EXPECT_EQ(form.PickDate->date(), QDate(1900, 1, 1));
    // Only the date is moved up to the first day the picker allows; the time of day survives the
    // clamping.
    EXPECT_EQ(form.PickTime->time(), QTime(10, 30));

    TDateTime picked = 0;
    ASSERT_TRUE(TryEncodeDateTime(2026, 1, 22, 18, 45, 10, 0, picked));
    form.SetUTCTime(picked);
    // TDateTime counts in days, so 1.0 / 86400 allows a difference of one second.
    EXPECT_NEAR(form.GetUTCTime(), picked, 1.0 / 86400);
}

TEST(CoordinateConverter, ConvertsBothWaysAndTellsAnUnreadableNumber)
{
    testsupport::LocaleScope locale(EnglishUS);
    // Message boxes are recorded in services->Boxes, where the test counts them and reads their
    // icon and text.
    const auto services = TRecordingMainWindowServices::Install();
    TFormCoordConvert form;
    form.EdLat1->setText(QStringLiteral("N52\u00B0 10' 31.19\""));
    form.EdLon1->setText(QStringLiteral("E20\u00B0 57' 51.24\""));
    form.Button2Click();
    // 52 + 10/60 + 31.19/3600 = 52.17533 and 20 + 57/60 + 51.24/3600 = 20.96423, both well within
    // the tolerance of the rounded values.
    EXPECT_NEAR(form.EdLat2->text().toDouble(), 52.1753, 1e-4);
    EXPECT_NEAR(form.EdLon2->text().toDouble(), 20.9642, 1e-4);

    form.EdLat2->setText(QStringLiteral("52.5"));
    // An empty box is not an unreadable one: the latitude is still converted and no message
    // appears, whereas "east" further down is refused.
    form.EdLon2->clear();
    form.Button1Click();
    EXPECT_TRUE(form.EdLat1->text().startsWith(QStringLiteral("N52\u00B030'"))) << form.EdLat1->text().toStdString();
    EXPECT_TRUE(services->Boxes.empty());

    const QString before = form.EdLat1->text();
    form.EdLat2->setText(QStringLiteral("52.5"));
    form.EdLon2->setText(QStringLiteral("east"));
    form.Button1Click();
    ASSERT_EQ(services->Boxes.size(), 1u);
    EXPECT_EQ(services->Boxes[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(services->Boxes[0].Text.contains(QStringLiteral("east"))) << services->Boxes[0].Text.toStdString();
    EXPECT_EQ(form.EdLat1->text(), before) << "a refused conversion changes no box";

    // The one-line converter takes both coordinates separated by a comma. West becomes negative,
    // -(73 + 15/60) = -73.25, and the result is joined without a space.
    form.EdLatLonDMS->setText(QStringLiteral("N45 30, W73 15"));
    form.Button3Click();
    EXPECT_EQ(form.EdLatLonDec->text(), QStringLiteral("45.5,-73.25"));
}

TEST(OrbitWindow, EachBoxIsCheckedAgainstItsLimits)
{
    testsupport::LocaleScope locale(EnglishUS);
    const auto services = TRecordingMainWindowServices::Install();
    TFormOrbit form;
    struct Case
    {
        const char* Inclination;
        const char* SpeedUp;
        const char* Warning; // empty: accepted
    };
    // The limits belong to the range: 180 passes and 180.5 does not. A text that is no number,
    // such as "many", gets the same warning as a number out of range.
    const Case cases[] = {{"180", "200", ""},
                          {"180.5", "200", "The inclination (degrees) must be a number from 0 to 180."},
                          {"51.6", "0", "The speed-up must be a number from 1 to 1000000."},
                          {"many", "200", "The inclination (degrees) must be a number from 0 to 180."}};
    // The period stays valid for every row, so a warning can only come from the two boxes under
    // test.
    form.EditPeriod->setText(QStringLiteral("92.9"));
    for (const Case& c : cases) {
        services->Boxes.clear();
        form.EditInclination->setText(QLatin1String(c.Inclination));
        form.EditSpeedUp->setText(QLatin1String(c.SpeedUp));
        const bool accepted = form.CheckValues();
        EXPECT_EQ(accepted, *c.Warning == 0) << c.Inclination << " " << c.SpeedUp;
        if (*c.Warning) {
            ASSERT_EQ(services->Boxes.size(), 1u);
            EXPECT_EQ(services->Boxes[0].Text, QLatin1String(c.Warning));
            EXPECT_EQ(services->Boxes[0].Icon, QMessageBox::Warning);
        }
    }
}

TEST(SimConnectDialog, ValuesModesAndTheRemoteCheck)
{
    const auto services = TRecordingMainWindowServices::Install();
    TFormSimConnectConnect form;
    // Mode 7 is none of the known ones and falls back to the configuration choice, which enables
    // the index box and disables the address. The protocol is matched without regard to case; an
    // unknown one, "IPX" below, becomes IPv4.
    form.SetValues(7, QStringLiteral("127.0.0.1"), 50500, QStringLiteral("ipv6"), 3);
    EXPECT_TRUE(form.RbConfig->isChecked());
    EXPECT_EQ(form.Protocol(), QStringLiteral("IPv6"));
    EXPECT_TRUE(form.EdIndex->isEnabled());
    EXPECT_FALSE(form.EdAddress->isEnabled());
    form.SetValues(1, QStringLiteral("10.0.0.5"), 500, QStringLiteral("IPX"), 0);
    EXPECT_EQ(form.Protocol(), QStringLiteral("IPv4"));
    EXPECT_TRUE(form.EdAddress->isEnabled());

    struct Case
    {
        int Mode;
        const char* Address;
        const char* Port;
        bool Closes;
    };
    // Address and port are checked in mode 1 only: port 0, port 70000 and a blank address each
    // keep the dialog open with one message. Modes 0 and 2 close even with both boxes empty.
    const Case cases[] = {{1, "10.0.0.5", "500", true},  {1, "10.0.0.5", "0", false}, {1, "10.0.0.5", "70000", false},
                          {1, "  ", "500", false},       {0, "", "", true},           {2, "", "", true}};
    for (const Case& c : cases) {
        services->Boxes.clear();
        form.SetValues(c.Mode, QLatin1String(c.Address), 0, QStringLiteral("IPv4"), 0);
        // The port is typed into the box after SetValues, which takes a number and so could not
        // leave the box empty.
        form.EdPort->setText(QLatin1String(c.Port));
        EXPECT_EQ(form.CanClose(), c.Closes) << c.Mode << " " << c.Address << ":" << c.Port;
        EXPECT_EQ(services->Boxes.size(), c.Closes ? 0u : 1u);
        if (!c.Closes) {
            EXPECT_EQ(services->Boxes[0].Caption, QStringLiteral("Connect to SimConnect"));
        }
    }
    form.EdIndex->clear();
    EXPECT_EQ(form.ConfigIndex(), 0);
}

TEST(SimConnectDialog, SettingsDefaultToTheSimulatorsPortAndTheRemoteFileIsWritten)
{
    TConfig config;
    // The root is empty, so each value read next is the default for a setting that is absent.
    config.SetRoot(NewNode(QStringLiteral("Config"), ntElement));
    const TSimConnectSettings defaults = ReadSimConnectSettings(config);
    EXPECT_EQ(defaults.Mode, 2);
    EXPECT_EQ(defaults.Address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(defaults.Port, 50500);
    EXPECT_EQ(defaults.Protocol, QStringLiteral("IPv4"));
    EXPECT_EQ(defaults.Index, 0);

    const TSimConnectSettings remote{1, QStringLiteral("10.0.0.5"), 500, QStringLiteral("IPv6"), 0};
    WriteSimConnectSettings(config, remote);
    const TSimConnectSettings back = ReadSimConnectSettings(config);
    EXPECT_EQ(back.Mode, 1);
    EXPECT_EQ(back.Port, 500);
    EXPECT_EQ(back.Protocol, QStringLiteral("IPv6"));

    const QString folder = testsupport::TempFolder() + u'/';
    WriteSimConnectCfg(folder, remote);
    QFile file(folder + QStringLiteral("SimConnect.cfg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are compared as they lie on disk: without the Text flag QFile translates no line
    // ends, so the CR LF pairs are part of what is checked.
    EXPECT_EQ(file.readAll(), QByteArray("[SimConnect]\r\nProtocol=IPv6\r\nAddress=10.0.0.5\r\nPort=500\r\n"
                                         "MaxReceiveSize=4096\r\nDisableNagle=0\r\n"));
}
