// The shell's small commands as the user meets them in the main window: the
// Track menu's resets and the progress page, the toolbar's connection and
// play buttons and the clock after them, the window's keys from the start,
// the alerts without the database and the open alert list following them,
// a folder as a tool, a refused new airport, the night-shading time in the
// status bar, the hand-overs to the desktop with the box when they fail, the
// user manual beside the program and speech without a sound device, told
// after the alert pop-up.
#include "MainWindowTest.h"

#include "common/DocumentsFolder.h"
#include "common/ImageCompare.h"
#include "common/LayoutCheck.h"
#include "common/ModalWindow.h"
#include "common/OpenRecorder.h"

#include "app/FLayers.h"
#include "app/UMainAlerts.h"
#include "app/UMainAnimation.h"
#include "app/UMainClock.h"
#include "app/UMainOptions.h"
#include "app/UMainStaticData.h"
#include "app/UMainToolbar.h"
#include "app/UMainView.h"
#include "dialogs/FAirportProps.h"
#include "dialogs/FAlertList.h"
#include "dialogs/FAlertProperties.h"
#include "dialogs/FDatabase.h"
#include "dialogs/FFlightPlanNew.h"
#include "dialogs/FNightTime.h"
#include "dialogs/FShowAlert.h"
#include "foundation/UAppFolder.h"
#include "foundation/UDateTime.h"
#include "foundation/ULogger.h"
#include "foundation/USysUtils.h"
#include "components/UVoice.h"
#include "components/VGrids.h"
#include "globe/CtrlWorldMapGL.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

class ShellTest : public MainWindowTest
{
protected:
    void StartWithoutDatabase(const std::function<void(TConfig&)>& AMore = {})
    {
        WriteConfig(QString(), [&AMore](TConfig& C) {
            NoDatabaseNorShippedLayerFiles(C);
            if (AMore)
                AMore(C);
        });
        Start();
    }

    // The menu that holds AAction, opened, and the action clicked in it.
    static void ClickMenuItem(QAction* AAction)
    {
        ASSERT_TRUE(AAction);
        QMenu* menu = nullptr;
        for (QObject* object : AAction->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(object))
                menu = m;
        ASSERT_TRUE(menu) << AAction->objectName().toStdString() << " is in no menu";
        menu->popup(QPoint(10, 10));
        QTest::qWait(50);
        ASSERT_TRUE(AAction->isVisible() && AAction->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(AAction).center());
        QTest::qWait(20);
    }

    // The real message boxes that AOpen shows (the test's answering function
    // is taken away), each answered by a click on AButton, or closed when it
    // has none; their texts.
    QStringList AnswerBoxes(const std::function<void()>& AOpen,
                            QMessageBox::StandardButton AButton = QMessageBox::Ok, int AWaitAfter = 0)
    {
        TFormMain::SetMessageBoxFunc(nullptr);
        auto texts = std::make_shared<QStringList>();
        auto done = std::make_shared<bool>(false);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [texts, done, poll, AButton] {
            if (*done)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
            {
                *texts << box->text();
                if (QAbstractButton* button = box->button(AButton))
                    QTest::mouseClick(button, Qt::LeftButton);
                else
                    box->reject();
            }
            QTimer::singleShot(20, *poll);
        };
        QTimer::singleShot(20, *poll);
        AOpen();
        QTest::qWait(AWaitAfter + 60);
        *done = true;
        return *texts;
    }
};

} // namespace

TEST_F(ShellTest, ResetBothClearsTheTrackAndForgetsTheAircraftsPosition)
{
    StartWithoutDatabase();
    QAction* both = Form->Command(QStringLiteral("CmdTrackResetBoth"));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->text(), QStringLiteral("Reset Both"));
    TFlightData fix;
    fix.Latitude = 47.4;
    fix.Longitude = -122.3;
    Data->FlightTrack->AddFix(fix);
    fix.Latitude = 47.5;
    Data->FlightTrack->AddFix(fix);
    Data->CurrPos = fix;
    // No keeps the track, as Reset Flight Track's own No does; the second
    // half, Reset Aircraft Position, asks nothing.
    EXPECT_EQ(AnswerBoxes([both] { ClickMenuItem(both); }, QMessageBox::No),
              QStringList{QStringLiteral("Reset/clear the current flight-track?")});
    EXPECT_EQ(Data->FlightTrack->Count(), 2);
    EXPECT_EQ(Data->CurrPos.Latitude, 0);
    // Yes: the track is empty and the aircraft has no position.
    Data->CurrPos = fix;
    EXPECT_EQ(AnswerBoxes([both] { ClickMenuItem(both); }, QMessageBox::Yes).size(), 1);
    EXPECT_EQ(Data->FlightTrack->Count(), 0);
    EXPECT_EQ(Data->CurrPos.Latitude, 0);
    EXPECT_EQ(Data->CurrPos.Longitude, 0);
    Close();
}

TEST_F(ShellTest, ShowFlightProgressOpensThePlanEditorOnItsProgressPage)
{
    StartWithoutDatabase();
    QAction* progress = Form->Command(QStringLiteral("CmdShowProgress"));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->text(), QStringLiteral("Show Flight Progress..."));
    ASSERT_EQ(TFormFlightPlanNew::Instance(), nullptr);
    ClickMenuItem(progress);
    TFormFlightPlanNew* editor = TFormFlightPlanNew::Instance();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Pages->tabText(editor->Pages->currentIndex()), QStringLiteral("Flight Progress"));
    EXPECT_EQ(editor->Plan(), Data->FFlightPlan) << "the active plan, made when there was none";
    // Again from another page: back on the progress page.
    editor->Pages->setCurrentIndex(0);
    ClickMenuItem(progress);
    EXPECT_EQ(editor->Pages->tabText(editor->Pages->currentIndex()), QStringLiteral("Flight Progress"));
    editor->close();
    Close();
}

TEST_F(ShellTest, TheToolbarEndsWithTheConnectionAndThePlayButtonAndTheClockIsMeasuredFromIt)
{
    StartWithoutDatabase();
    QToolBar* bar = Form->Toolbar().ToolBar();
    auto* connect = bar->findChild<QToolButton*>(QStringLiteral("ToolButtonConnect"));
    auto* play = bar->findChild<QToolButton*>(QStringLiteral("ToolButtonPlay"));
    ASSERT_TRUE(connect && play);
    EXPECT_EQ(connect->defaultAction(), Form->Command(QStringLiteral("CmdConnectToFSX")));
    EXPECT_EQ(play->defaultAction(), Form->Command(QStringLiteral("CmdMapAnimate")));
    QLabel* clock = Form->Clock().LblTime();
    Form->resize(1400, Form->height());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->width() == 1400; }, 10000));
    // The play button is the last one.
    for (QAction* action : bar->actions()) {
        if (QWidget* w = bar->widgetForAction(action); w && w->isVisible() && w != clock) {
            EXPECT_LE(w->geometry().right(), play->geometry().right()) << w->objectName().toStdString();
        }
    }

    // Its two images: play while resting, another while the globe turns.
    const QImage resting = play->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(resting.isNull());
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_TRUE(Form->Command(QStringLiteral("CmdMapAnimate"))->isChecked());
    const QImage running = play->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(running.isNull());
    EXPECT_NE(running, resting);
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_FALSE(Form->Command(QStringLiteral("CmdMapAnimate"))->isChecked());
    EXPECT_EQ(play->icon().pixmap(16, 16).toImage(), resting);

    // The clock shows when it fits after the play button, and not when it
    // would reach it: standing 10 px from the window's right edge, it leaves
    // 5 px free after the play button at the least. Its text's width in its
    // font and the button's place in the window are measured here.
    const int textWidth = QFontMetrics(clock->font()).horizontalAdvance(clock->text());
    const int right = play->mapTo(Form.get(), QPoint(play->width() - 1, 0)).x();
    const int least = right + 1 + 5 + textWidth + 10;
    struct TCase
    {
        int FormWidth;
        bool Shown;
    };
    for (const TCase& c : {TCase{least + 70, true}, TCase{least - 1, false}, TCase{least, true}})
    {
        Form->resize(c.FormWidth, Form->height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form->width() == c.FormWidth; }, 10000)) << c.FormWidth;
        // The clock is placed again once the toolbar's layout has run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return clock->isVisible() == c.Shown; }, 10000)) << c.FormWidth;
        ASSERT_EQ(play->mapTo(Form.get(), QPoint(play->width() - 1, 0)).x(), right) << c.FormWidth;
    }

    // The connection's button connects: no simulator here, so it says so.
    Form->resize(1400, Form->height());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->width() == 1400; }, 10000));
    Boxes.clear();
    QTest::mouseClick(connect, Qt::LeftButton);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(u"Unable to connect via SimConnect.")) << Boxes[0].toStdString();
    Close();
}

TEST_F(ShellTest, DeleteAlertWorksWithoutTheDatabase)
{
    StartWithoutDatabase();
    ASSERT_FALSE(Form->NavLoadOptions().LoadNavData);
    ASSERT_FALSE(Form->NavDataReady());
    for (const char* text : {"first", "second"})
    {
        const INodePtr alert = NavData->DB_Alerts->GetNodeList()->AddNew(QStringLiteral("Alert"), ntElement);
        alert->SetAttr(u"Type", QStringLiteral("0"));
        alert->SetAttr(u"Msg", QString::fromLatin1(text));
    }
    Form->Command(QStringLiteral("CmdWindowAlerts"))->trigger();
    QTest::qWait(50);
    TFormAlerts* list = TFormAlerts::Instance();
    ASSERT_TRUE(list);
    list->List->SetItemIndex(0);
    auto* toolBar = list->findChild<QToolBar*>();
    ASSERT_TRUE(toolBar);
    QWidget* button = toolBar->widgetForAction(list->CmdDelAlert);
    ASSERT_TRUE(button);
    const QStringList asked =
        AnswerBoxes([button] { QTest::mouseClick(button, Qt::LeftButton); }, QMessageBox::Yes);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Delete the selected alert?")});
    ASSERT_EQ(NavData->DB_Alerts->GetNodeList()->GetCount(), 1);
    EXPECT_EQ(NavData->DB_Alerts->GetNodeList()->GetItem(0)->GetAttr(u"Msg"), QStringLiteral("second"));
    list->close();
    Close();
}

// The open alert list shows the alerts as they are, however they change: its
// rows are the indexes its commands act on. Looked at on the screen, with the
// main window the active one, as when the user went back to the map.
TEST_F(ShellTest, TheOpenAlertListFollowsNewRaisedAndDeletedAlerts)
{
    StartWithoutDatabase();
    TFormMain::SetMessageBoxFunc(nullptr);
    SetVoiceOutputFile(testsupport::TempFolder() + QStringLiteral("/alert-list.wav"));
    ClickMenuItem(Form->Command(QStringLiteral("CmdAlertsShowAlertList")));
    TFormAlerts* list = TFormAlerts::Instance();
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    // In a corner, where the alert pop-up (centred on the main window) does
    // not cover it.
    list->move(list->screen()->availableGeometry().topLeft());
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->pos() == list->screen()->availableGeometry().topLeft(); }, 5000));
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    TVirtGrid* grid = list->List;
    ASSERT_EQ(grid->NumRows(), 0);
    const QRect row0 = grid->ItemRect(0).ToQRect();
    ASSERT_FALSE(row0.isEmpty());
    // The screen shows the row as the list paints it now.
    int differing = -1;
    const auto rowShown = [&] {
        differing = testsupport::CountDifferingPixels(testsupport::ScreenPicture(grid->viewport(), row0),
                                                      testsupport::PaintedPicture(grid->viewport(), row0), 24);
        return differing == 0;
    };

    // A clock alert made with the Track menu's command.
    testsupport::OnNextModal([](QWidget* AWindow) {
        auto* editor = dynamic_cast<TFormAlertProperties*>(AWindow);
        ASSERT_NE(editor, nullptr);
        editor->LstAlertType->setCurrentIndex(1);
        const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(2 * 3600);
        editor->EdClockTime->setText(later.toString(QStringLiteral("hh:mm")));
        QTest::mouseClick(editor->EdMessage, Qt::LeftButton);
        QTest::keyClicks(editor->EdMessage, QStringLiteral("Fuel check"));
        QTest::mouseClick(editor->ButtonOK, Qt::LeftButton);
    });
    ClickMenuItem(Form->Command(QStringLiteral("CmdNewAlert")));
    ASSERT_EQ(NavData->DB_Alerts->GetNodeList()->GetCount(), 1);
    const INodePtr alert = NavData->DB_Alerts->GetNodeList()->GetItem(0);
    EXPECT_EQ(grid->NumRows(), 1);
    EXPECT_EQ(TFormAlerts::ListQueryItem(0, 5), QStringLiteral("Fuel check"));
    EXPECT_TRUE(QTest::qWaitFor(rowShown, 10000)) << differing << " pixels differ";

    // Made long ago and due now: the list shows it so (painted anew here,
    // as the test changed the element behind the list's back).
    alert->SetAttr(u"Enabled", QStringLiteral("0"));
    alert->SetAttr(u"Start", AlertDateTimeText(UtcNow() - 3.0 / 24));
    alert->SetAttr(u"Clock", AlertDateTimeText(UtcNow() - 1.0 / 1440));
    list->UpdateList();
    ASSERT_TRUE(QTest::qWaitFor(rowShown, 10000)) << differing << " pixels differ";
    const QImage before = testsupport::ScreenPicture(grid->viewport(), row0);
    const QString startBefore = TFormAlerts::ListQueryItem(0, 3);
    // Raised by the clock: the pop-up, dismissed with Return.
    bool popped = false;
    testsupport::OnNextModal([&](QWidget* AWindow) {
        auto* popup = dynamic_cast<TFormAlert*>(AWindow);
        ASSERT_NE(popup, nullptr);
        popped = true;
        EXPECT_FALSE(popup->frameGeometry().intersects(list->frameGeometry()));
        QTest::keyClick(popup, Qt::Key_Return);
    });
    alert->SetAttr(u"Enabled", QStringLiteral("-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popped && !TFormAlert::Instance(); }, 20000));
    EXPECT_NE(TFormAlerts::ListQueryItem(0, 3), startBefore) << "raised now";
    EXPECT_TRUE(QTest::qWaitFor(rowShown, 10000)) << differing << " pixels differ";
    EXPECT_GT(testsupport::CountDifferingPixels(testsupport::ScreenPicture(grid->viewport(), row0), before, 24), 0)
        << "the row shows the new Start and Enabled";

    // Deleted with the list's button and the real question.
    grid->SetItemIndex(0);
    QWidget* deleteButton = list->findChild<QToolBar*>()->widgetForAction(list->CmdDelAlert);
    ASSERT_TRUE(deleteButton);
    EXPECT_EQ(AnswerBoxes([deleteButton] { QTest::mouseClick(deleteButton, Qt::LeftButton); }, QMessageBox::Yes),
              QStringList{QStringLiteral("Delete the selected alert?")});
    EXPECT_EQ(NavData->DB_Alerts->GetNodeList()->GetCount(), 0);
    EXPECT_EQ(grid->NumRows(), 0);
    EXPECT_TRUE(QTest::qWaitFor(rowShown, 10000)) << differing << " pixels differ";
    SetVoiceOutputFile(QString());
    list->close();
    Close();
}

TEST_F(ShellTest, AClockAlertInTheHourThatDaylightSavingSkipsIsReadAsUTC)
{
    // 02:30 on 29 March 2026 is no time of the day in Berlin; in UTC it is.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    StartWithoutDatabase();
    TDateTime value = 0;
    ASSERT_TRUE(ReadAlertDateTime(QStringLiteral("2026-03-29 02:30:00"), value));
    EXPECT_EQ(AlertDateTimeText(value), QStringLiteral("2026-03-29 02:30:00"));
    const INodePtr alert = NavData->DB_Alerts->GetNodeList()->AddNew(QStringLiteral("Alert"), ntElement);
    alert->SetAttr(u"Type", QStringLiteral("1"));
    alert->SetAttr(u"Enabled", QStringLiteral("-1"));
    alert->SetAttr(u"Msg", QStringLiteral("Top of descent"));
    alert->SetAttr(u"Clock", QStringLiteral("2026-03-29 02:30:00"));
    {
        // The editor shows its time.
        TFormAlertProperties editor(Form.get());
        editor.SetNode(alert);
        EXPECT_EQ(editor.EdClockTime->text(), QStringLiteral("02:30"));
    }
    // The clock fires it a minute later, not before.
    TMainClock& clock = Form->Clock();
    clock.StopTimers();
    std::vector<INodePtr> raised;
    clock.OnTrigger = [&raised](WPARAM, const INodePtr& AAlert) { raised.push_back(AAlert); };
    TDateTime now = value - 1.0 / 1440;
    clock.Now = [&now] { return now; };
    for (int bin = 0; bin < 3; ++bin)
        clock.ProcessAlertBin(bin);
    EXPECT_TRUE(raised.empty());
    now = value + 1.0 / 1440;
    for (int bin = 0; bin < 3; ++bin)
        clock.ProcessAlertBin(bin);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], alert);
    Close();
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
}

TEST_F(ShellTest, AFolderAsAToolsCommandIsOpened)
{
    const QString folder = testsupport::TempFolder() + QStringLiteral("/a tool's folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    StartWithoutDatabase([&folder](TConfig& C) {
        const INodePtr tools = C.Root()->GetNodeList()->ForceChild(QStringLiteral("Tools"));
        const INodePtr tool = tools->GetNodeList()->AddNew(QStringLiteral("Tool"), ntElement);
        tool->SetAttr(u"Caption", QStringLiteral("My folder"));
        tool->SetAttr(u"Command", folder);
    });
    TOpenRecorder recorder;
    ASSERT_EQ(Form->Options().ToolItems().size(), 1);
    ClickMenuItem(Form->Options().ToolItems().first());
    EXPECT_EQ(recorder.Opened, QStringList{folder});
    Close();
}

TEST_F(ShellTest, ARefusedNewAirportLeavesTheMapAndNamesTheIDAsCompared)
{
    const QString database = WriteOneAirportDatabase(QStringLiteral("one.navdb"));
    WriteConfig(QString(), [&database](TConfig& C) {
        NoDatabaseNorShippedLayerFiles(C);
        C.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), true);
        C.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), database);
    });
    Start();
    ASSERT_TRUE(NavData->FindAirport(QStringLiteral("EDDF")));
    TWorldMapGL* map = Form->MapCtrl();
    map->SetCenter(MakeLatLon(10, 20));
    Form->Command(QStringLiteral("CmdWindowDatabase"))->trigger();
    QTest::qWait(50);
    ASSERT_TRUE(TFormDatabase::Instance());
    TFormDatabase* window = TFormDatabase::CreateAndShow(Form.get(), TFormDatabase::pgAirports);
    // The first try names an ID that is there, as typed in lower case; the
    // second a new one.
    int round = 0;
    auto answer = std::make_shared<std::function<void()>>();
    *answer = [&round, answer] {
        auto* dialog = dynamic_cast<TFormAirportProps*>(QApplication::activeModalWidget());
        if (!dialog)
        {
            QTimer::singleShot(20, *answer);
            return;
        }
        dialog->EdICAO->setText(round == 0 ? QStringLiteral(" eddf") : QStringLiteral("EDDX"));
        dialog->EdLat->setText(round == 0 ? QStringLiteral("50.5") : QStringLiteral("40.5"));
        dialog->EdLon->setText(round == 0 ? QStringLiteral("8.5") : QStringLiteral("-73.5"));
        ++round;
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        if (round < 2)
            QTimer::singleShot(20, *answer);
    };
    QTimer::singleShot(20, *answer);
    Boxes.clear();
    TLatLon centreAtRefusal{};
    auto* toolBar = window->findChild<QToolBar*>();
    ASSERT_TRUE(toolBar);
    QWidget* newButton = toolBar->widgetForAction(window->CmdNew);
    ASSERT_TRUE(newButton);
    TFormMain::SetMessageBoxFunc([this, map, &centreAtRefusal](QWidget*, QMessageBox::Icon, const QString&,
                                                               const QString& AText, QMessageBox::StandardButtons) {
        Boxes << AText;
        centreAtRefusal = map->MapCenter();
        return QMessageBox::Ok;
    });
    QTest::mouseClick(newButton, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(round, 2);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0], QStringLiteral("An airport with the ID EDDF is already in the database."));
    EXPECT_NEAR(centreAtRefusal.Latitude, 10, 1e-9) << "the refused record moved the map";
    EXPECT_NEAR(centreAtRefusal.Longitude, 20, 1e-9);
    // The added one is where the map goes.
    ASSERT_TRUE(NavData->FindAirport(QStringLiteral("EDDX")));
    EXPECT_NEAR(map->MapCenter().Latitude, 40.5, 1e-9);
    EXPECT_NEAR(map->MapCenter().Longitude, -73.5, 1e-9);
    window->close();
    Close();
}

TEST_F(ShellTest, TheChosenNightShadingTimeShowsInTheStatusBar)
{
    StartWithoutDatabase();
    QLabel* panel = Form->View().Panel(7);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->text().isEmpty());
    auto pick = [this](bool AOk) {
        auto answer = std::make_shared<std::function<void()>>();
        *answer = [AOk, answer] {
            auto* dialog = dynamic_cast<TFormNightTime*>(QApplication::activeModalWidget());
            if (!dialog)
            {
                QTimer::singleShot(20, *answer);
                return;
            }
            dialog->PickDate->setDate(QDate(2026, 1, 2));
            dialog->PickTime->setTime(QTime(3, 4, 5));
            QTest::mouseClick(AOk ? dialog->BtnOK : dialog->BtnSystemTime, Qt::LeftButton);
        };
        QTimer::singleShot(20, *answer);
        ClickMenuItem(Form->Command(QStringLiteral("CmdMapNightTime")));
    };
    pick(true);
    EXPECT_EQ(panel->text(), QStringLiteral("Shade: 2026-01-02 03:04:05 UTC"));
    // In a 1600-px window, and a wider one, the panel lies in the window and
    // shows its whole text, and so does every panel; in a 1366-px one each
    // panel still starts inside the window.
    Form->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->isMaximized(); }));
    for (const int width : {1600, 2400, 1366})
    {
        Form->resize(width, 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form->statusBar()->width() == width; })) << Form->statusBar()->width();
        for (int i = 0; i < TMainView::PanelCount; ++i)
        {
            QLabel* shown = Form->View().Panel(i);
            const QRect place(shown->mapTo(Form.get(), QPoint(0, 0)), shown->size());
            EXPECT_LT(place.left(), width) << "panel " << i << " in a window " << width << " wide";
            if (width >= 1600)
                EXPECT_LE(place.right(), width - 1) << "panel " << i << " in a window " << width << " wide";
        }
        if (width >= 1600)
        {
            const QStringList faults = LayoutFaults(panel);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
    }
    // The computer's time again: the panel is empty.
    pick(false);
    EXPECT_EQ(Form->NightTime().NightCustomTime(), 0);
    EXPECT_TRUE(panel->text().isEmpty()) << panel->text().toStdString();
    Close();
}

TEST_F(ShellTest, HelpsHandOversSayWhenTheDesktopCannotOpenWhatTheyName)
{
    const testsupport::DocumentsFolderScope documents;
    StartWithoutDatabase();
    // The user's own SimConnect.cfg, in the documents folder, exists.
    const QString cfg = QDir(documents.Folder()).filePath(QStringLiteral("SimConnect.cfg"));
    ASSERT_EQ(QDir(MyDocumentsFolder()).filePath(QStringLiteral("SimConnect.cfg")), cfg);
    {
        QFile file(cfg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString manual = QCoreApplication::applicationDirPath() + QStringLiteral("/UserManual.pdf");
    struct TCase
    {
        const char* Command;
        QString Named;
    };
    const TCase cases[] = {
        {"CmdHelpUserManual", manual},
        {"CmdHelpWebsite", QStringLiteral("https://www.corvane.example/halvex/")},
        {"CmdHelpThisUserConfigFolder", UserDataFolder()},
        {"CmdHelpViewLog", LogFileName()},
        {"SImConnectini1", cfg},
    };
    {
        // A desktop that opens them: no box, and each is handed over.
        TOpenRecorder recorder;
        for (const TCase& c : cases)
        {
            recorder.Opened.clear();
            const QStringList boxes =
                AnswerBoxes([&c] { ClickMenuItem(FormMain->findChild<QAction*>(QString::fromLatin1(c.Command))); });
            EXPECT_TRUE(boxes.isEmpty()) << c.Command << ": " << boxes.join(u'\n').toStdString();
            EXPECT_EQ(recorder.Opened, QStringList{c.Named}) << c.Command;
        }
    }
    {
        // A desktop with no program for them: a box names each.
        TOpenRecorder refusing(TOpenRecorder::Refuse);
        for (const TCase& c : cases)
        {
            const QStringList boxes =
                AnswerBoxes([&c] { ClickMenuItem(FormMain->findChild<QAction*>(QString::fromLatin1(c.Command))); });
            ASSERT_EQ(boxes.size(), 1) << c.Command;
            EXPECT_TRUE(boxes[0].contains(u'"' + c.Named + u'"')) << c.Command << ": " << boxes[0].toStdString();
        }
    }
    Close();
}

TEST(UserManual, TheBuildMakesItBesideTheProgram)
{
    QFile manual(QCoreApplication::applicationDirPath() + QStringLiteral("/UserManual.pdf"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly)) << manual.fileName().toStdString();
    const QByteArray bytes = manual.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // The document's title, in the UTF-16 of the document's information.
    QByteArray title("\xfe\xff");
    for (const QChar c : QStringLiteral("Halvex User Manual"))
        title += char(0), title += char(c.unicode());
    EXPECT_TRUE(bytes.contains("/Title (" + title + ")"));
    // Pages of text: the README's sections for users, not an empty page.
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("/Count (\\d+)"))
                                              .match(QString::fromLatin1(bytes));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_GE(pages.captured(1).toInt(), 2) << bytes.size() << " bytes";
}

TEST_F(ShellTest, ASpeechWithoutASoundDeviceSaysOnceThatSpeechIsNotAvailable)
{
    // No sound server and no sound card to be found.
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");
    qputenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf");
    StartWithoutDatabase();
    int asked = 0;
    Form->Alerts().SpeakTextInput = [&asked](QWidget*, QString& AText) {
        AText = QStringLiteral("Hello");
        return ++asked % 2 == 1; // one phrase per command
    };
    QAction* speak = Form->Command(QStringLiteral("CmdSpeakNow"));
    ASSERT_TRUE(speak);
    QStringList boxes = AnswerBoxes([speak] { ClickMenuItem(speak); }, QMessageBox::Ok, 0);
    ASSERT_TRUE(WaitForVoicesIdle(20000)) << LogLines().filter(QStringLiteral("Speech")).join(u'\n').toStdString() << " asked " << asked;
    boxes += AnswerBoxes([] {}, QMessageBox::Ok, 300);
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes[0].startsWith(u"Speech is not available")) << boxes[0].toStdString();
    // Once: the next failure is only logged.
    boxes = AnswerBoxes([speak] { ClickMenuItem(speak); }, QMessageBox::Ok, 0);
    ASSERT_TRUE(WaitForVoicesIdle(20000));
    boxes += AnswerBoxes([] {}, QMessageBox::Ok, 300);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    Close();
}

// The alert pop-up stays on top and has the keyboard: the box that says the
// alert cannot be spoken waits until it is dismissed, so that the first
// Escape dismisses the alert, and the box is not hidden under the pop-up.
TEST_F(ShellTest, TheSpeechBoxOfAnAlertComesAfterItsPopUp)
{
    // No sound server and no sound card to be found.
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");
    qputenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf");
    StartWithoutDatabase();
    TFormMain::SetMessageBoxFunc(nullptr);
    // A spoken clock alert, due now.
    const INodePtr alert = NavData->DB_Alerts->GetNodeList()->AddNew(QStringLiteral("Alert"), ntElement);
    alert->SetAttr(u"Type", QStringLiteral("1"));
    alert->SetAttr(u"Speak", QStringLiteral("-1"));
    alert->SetAttr(u"Message", QStringLiteral("Top of descent"));
    alert->SetAttr(u"Clock", AlertDateTimeText(UtcNow() - 1.0 / 1440));
    alert->SetAttr(u"Start", AlertDateTimeText(UtcNow() - 1.0 / 24));

    // Once the pop-up is up and its speech has failed, and what the failure
    // queued has run (each step queues the next: two rounds of the queue
    // after the speech thread is idle), the user presses Escape.
    QPointer<TFormAlert> popup;
    bool escaped = false;
    QString modalAtEscape;
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&, weak = std::weak_ptr<std::function<void()>>(poll)] {
        const auto self = weak.lock();
        if (!self)
            return;
        popup = TFormAlert::Instance();
        if (!popup || !WaitForVoicesIdle(0)) {
            QTimer::singleShot(20, [self] { (*self)(); });
            return;
        }
        QMetaObject::invokeMethod(qApp, [&] {
            QMetaObject::invokeMethod(qApp, [&] {
                QMetaObject::invokeMethod(qApp, [&] {
                    QWidget* keyboard = QApplication::activeModalWidget();
                    modalAtEscape = keyboard ? keyboard->windowTitle() : QString();
                    escaped = true;
                    if (keyboard)
                        QTest::keyClick(keyboard, Qt::Key_Escape);
                    // A pop-up that stays open would hang the test.
                    QTimer::singleShot(5000, [left = popup] {
                        if (!left)
                            return;
                        ADD_FAILURE() << "the alert pop-up stayed open after Escape";
                        left->reject();
                    });
                }, Qt::QueuedConnection);
            }, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
    };
    QTimer::singleShot(20, [poll] { (*poll)(); });
    alert->SetAttr(u"Enabled", QStringLiteral("-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return escaped; }, 30000))
        << LogLines().filter(QStringLiteral("Speech")).join(u'\n').toStdString();
    EXPECT_EQ(modalAtEscape, QStringLiteral("Alert Triggered"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 5000)) << "Escape dismissed the alert";
    EXPECT_EQ(alert->GetAttr(u"Enabled"), QStringLiteral("0"));
    // Then the box, with the pop-up gone.
    QString told;
    bool popupGone = false;
    testsupport::OnNextModal([&](QWidget* AWindow) {
        auto* box = qobject_cast<QMessageBox*>(AWindow);
        ASSERT_NE(box, nullptr);
        popupGone = !TFormAlert::Instance();
        told = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 10000));
    EXPECT_TRUE(popupGone);
    EXPECT_TRUE(told.startsWith(u"Speech is not available")) << told.toStdString();
    Close();
}

TEST_F(ShellTest, TheLogGivesTheDatabaseReadsOwnTimeThoughItWasReadAhead)
{
    // The read ahead, made slow: it takes at least Slow ms. The loader waits
    // until it is over, so that nothing of the read is left to wait for when
    // the loader takes it.
    constexpr qint64 Slow = 400;
    const QString file = WriteOneAirportDatabase(QStringLiteral("slow.navdb.zip"));
    std::atomic<int> reads{0};
    QSemaphore readDone;
    TMainStaticData::SetNavReadHook([&reads, &readDone] {
        QElapsedTimer time;
        time.start();
        while (time.elapsed() < Slow)
            QThread::msleep(10);
        ++reads;
        readDone.release();
    });
    TMainStaticData::SetLoaderHook([&readDone] {
        if (readDone.tryAcquire(1, 60000))
            readDone.release();
    });
    const auto unhook = qScopeGuard([] {
        TMainStaticData::SetNavReadHook(nullptr);
        TMainStaticData::SetLoaderHook(nullptr);
    });
    WriteConfig(QString(), [&file](TConfig& C) {
        NoDatabaseNorShippedLayerFiles(C);
        C.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), true);
        C.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), file);
    });
    Start();
    ASSERT_TRUE(Form->NavDataReady());
    EXPECT_EQ(reads, 1) << "the file was read ahead and taken as read";
    const QStringList lines = LogLines();
    const int at = Find(lines, QStringLiteral("Nav data loaded ("));
    ASSERT_GE(at, 0);
    const QString line = lines[at];
    const qsizetype open = line.indexOf(QStringLiteral("Nav data loaded (")) + 17;
    const qint64 logged = line.mid(open, line.indexOf(QStringLiteral(" ms)"), open) - open).toLongLong();
    EXPECT_GE(logged, Slow) << line.toStdString();
    Close();
}

// The window's keys from a fresh start, before any click on the map: the map
// has the focus, so Esc stops the globe that the toolbar's Play button set
// turning and Space goes home. With the focus on a button of the docked
// Layers pane the keys still move the map; its tree keeps Space for itself.
TEST_F(ShellTest, TheWindowsKeysWorkFromTheStartWhereverTheFocusIs)
{
    StartWithoutDatabase();
    QWindow* window = Form->windowHandle();
    TWorldMapGL* map = Form->MapCtrl();
    ASSERT_TRUE(window && map);
    EXPECT_EQ(Form->focusWidget(), map);
    QAction* animate = Form->Command(QStringLiteral("CmdMapAnimate"));
    QTest::mouseClick(Form->Toolbar().ToolBar()->findChild<QToolButton*>(QStringLiteral("ToolButtonPlay")),
                      Qt::LeftButton);
    ASSERT_TRUE(Form->Animation().AnimationRunning());
    const double turning = map->MapCenter().Longitude;
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->MapCenter().Longitude != turning; }));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(Form->Animation().AnimationRunning()) << "the globe still turns";
    EXPECT_FALSE(animate->isChecked());
    const TLatLon home = map->DefaultMapCenter();
    const auto expectCenter = [map](const TLatLon& AWhere, const char* AWhat) {
        EXPECT_NEAR(map->MapCenter().Latitude, AWhere.Latitude, 1e-6) << AWhat;
        EXPECT_NEAR(map->MapCenter().Longitude, AWhere.Longitude, 1e-6) << AWhat;
    };
    const TLatLon away = MakeLatLon(5, 5);
    map->SetCenter(away);
    QTest::keyClick(window, Qt::Key_Space);
    expectCenter(home, "Space on the map");

    TFormLayers::SetColorPickFunc([](QWidget*, const QString&, TAlphaColor&) { return false; });
    Form->Command(QStringLiteral("CmdViewLayers"))->trigger();
    TFormLayers* pane = TFormLayers::Instance();
    ASSERT_TRUE(pane);
    pane->SelectKey(QStringLiteral("base.coastlines"));
    auto* button = pane->findChild<QPushButton*>(QStringLiteral("BtnChangeColor"));
    ASSERT_TRUE(button);
    auto* pages = pane->findChild<QTabWidget*>();
    ASSERT_TRUE(pages);
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(button))
            pages->setCurrentIndex(i);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }));
    ASSERT_TRUE(button->isEnabled());
    button->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Form->focusWidget(), button);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Home})
    {
        map->SetCenter(away);
        QTest::keyClick(window, key);
        expectCenter(home, key == Qt::Key_Space ? "Space on a button" : "Home on a button");
    }
    pane->Tree()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Form->focusWidget(), pane->Tree());
    map->SetCenter(away);
    QTest::keyClick(window, Qt::Key_Space);
    expectCenter(away, "Space in the tree");
    TFormLayers::SetColorPickFunc(nullptr);
    Close();
}
