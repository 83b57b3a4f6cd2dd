// Editing plans and tours in the real main window as a user does: a tour leg
// edited in the plan editor, aerodromes typed into an empty plan, the go-to
// window's boxes, failed tour files and the simulator plan's file name.
#include "MainWindowTest.h"

#include "common/ModalWindow.h"

#include "components/VGrids.h"
#include "dialogs/FFlightPlanList.h"
#include "dialogs/FFlightPlanNew.h"
#include "dialogs/FGoto.h"
#include "dialogs/FWaypoint.h"
#include "dialogs/UMainWindowServices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Clicks the toolbar button of AAction in AWindow.
void ClickToolButton(QWidget* AWindow, QAction* AAction)
{
    // A window can have several toolbars, and widgetForAction returns null for a bar that does not
    // hold the action, so the bars are tried in turn until one has a button for it.
    for (QToolBar* bar : AWindow->findChildren<QToolBar*>())
        if (QWidget* button = bar->widgetForAction(AAction)) {
            // A fatal assertion returns from this helper only; the test that called it records the
            // failure and runs on.
            ASSERT_TRUE(button->isVisible()) << AAction->text().toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    FAIL() << "no button for " << AAction->text().toStdString();
}

// Clicks the middle of a row as a user would. Rows count from 0, so ARow 1 is the second entry.
void ClickRow(TBaseVirtListBox* AList, int ARow)
{
    // The row's rectangle is used in the viewport's coordinates, so the click goes to the viewport
    // and not to the list widget around it.
    QTest::mouseClick(AList->viewport(), Qt::LeftButton, {}, AList->ItemRect(ARow).ToQRect().center());
}

// Puts an aerodrome into the navigation data. Positions are decimal degrees as text, with south
// and west negative: "-87.904" lies west of Greenwich.
void AddAirport(const char* AID, const char* AName, const char* ALat, const char* ALon)
{
    const INodePtr airport = NewNode(QStringLiteral("Airport"), ntElement);
    airport->SetAttr(u"ID", QString::fromLatin1(AID));
    airport->SetAttr(u"Name", QString::fromLatin1(AName));
    airport->SetAttr(u"Lat", QString::fromLatin1(ALat));
    airport->SetAttr(u"Lon", QString::fromLatin1(ALon));
    NavData->AddAirport(airport);
}

// Builds a plan from triples of ID, latitude and longitude, in flying order. The node belongs to
// no tour and is not the active plan until a test makes it so.
INodePtr Plan(std::initializer_list<std::array<const char*, 3>> APoints)
{
    const INodePtr plan = NewNode(QStringLiteral("FlightPlan"), ntElement);
    for (const auto& p : APoints) {
        const INodePtr w = plan->GetNodeList()->AddNew(QStringLiteral("Waypoint"), ntElement);
        w->SetAttr(u"ID", QString::fromLatin1(p[0]));
        w->SetAttr(u"Lat", QString::fromLatin1(p[1]));
        w->SetAttr(u"Lon", QString::fromLatin1(p[2]));
        w->SetAttr(u"Type", QStringLiteral("Airport"));
    }
    // The legs are computed once the last point is in, because the remaining distance of the first
    // waypoint covers the legs that follow it.
    ComputePlanLegs(plan);
    return plan;
}

// The waypoint IDs in plan order, so that one comparison checks content, count and order together.
QStringList IDs(const INodePtr& APlan)
{
    QStringList ids;
    for (int i = 0; i < APlan->GetNodeList()->GetCount(); ++i)
        ids << APlan->GetNodeList()->GetItem(i)->GetAttr(u"ID");
    return ids;
}

// Types into an edit and leaves it with Enter.
void TypeInto(QLineEdit* AEdit, const QString& AText)
{
    QTest::mouseClick(AEdit, Qt::LeftButton);
    // Nothing is selected first, so the keys add to any text already there; this suits an edit
    // that is still empty.
    QTest::keyClicks(AEdit, AText);
    QTest::keyClick(AEdit, Qt::Key_Return);
}

// Types over what an edit holds (Ctrl+A selects it) and leaves it with Enter.
void TypeOver(QLineEdit* AEdit, const QString& AText)
{
    QTest::mouseClick(AEdit, Qt::LeftButton);
    // Without the selection the new text would join the old: "kmdw" typed after "KORD" would not
    // give KMDW alone. In an empty edit the key does nothing.
    QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(AEdit, AText);
    QTest::keyClick(AEdit, Qt::Key_Return);
}

// The plan editor opened by the New Plan command, shown and active; null
// when it did not open or show.
TFormFlightPlanNew* OpenNewPlanEditor(TFormMain& AForm)
{
    AForm.Command(QStringLiteral("CmdPlanNew"))->trigger();
    TFormFlightPlanNew* editor = TFormFlightPlanNew::Instance();
    if (!editor || !QTest::qWaitForWindowExposed(editor))
        return nullptr;
    // The callers type into the edits next, and keyboard focus belongs to the active window.
    editor->activateWindow();
    return editor;
}

} // namespace

TEST_F(MainWindowTest, ATourLegEditedInThePlanEditorStaysThereWithItsDistancesComputed)
{
    Start();
    // Drops whatever Start left in the list, so the check for an empty list at the end covers only
    // what this test does.
    Boxes.clear();
    // The active plan is the first leg; the second is opened from the tour.
    const INodePtr active = Plan({{"LSZH", "47.4582", "8.548"}, {"LFSB", "47.59", "7.5291"}});
    const INodePtr leg = Plan({{"KSEA", "47.449", "-122.309"}, {"KPDX", "45.589", "-122.597"},
                               {"KSFO", "37.619", "-122.375"}});
    // The same node is the active plan and the tour's first entry, so the later comparisons are of
    // identity, not of equal content.
    Data->FFlightPlan = active;
    Data->FTour->GetNodeList()->Add(active);
    Data->FTour->GetNodeList()->Add(leg);
    Form->Command(QStringLiteral("CmdPlanTour"))->trigger();
    TFormFlightPlanList* tour = TFormFlightPlanList::Instance();
    ASSERT_NE(tour, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tour));
    // The properties command is expected to open the selected row, so the second leg has to be
    // selected before the button is clicked.
    ClickRow(tour->List, 1);
    ASSERT_EQ(tour->List->ItemIndex(), 1);
    ClickToolButton(tour, tour->CmdPlanProperties);
    TFormFlightPlanNew* editor = TFormFlightPlanNew::Instance();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    // The editor must hold the tour's own node; edits made to a copy would never reach the tour.
    ASSERT_EQ(editor->Plan(), leg);

    // KPDX moves south of San Francisco, through the waypoint editor.
    editor->Pages->setCurrentIndex(1);
    // Row 1 is KPDX, the middle waypoint, so both legs of the plan change when it moves.
    ClickRow(editor->List, 1);
    ASSERT_EQ(editor->List->ItemIndex(), 1);
    // The first function opens the dialog and the second works on it while it is open. The second
    // has to close it with OK, since a modal dialog holds up the code that opened it.
    testsupport::WhenModal([&] { QTest::mouseDClick(editor->List->viewport(), Qt::LeftButton, {},
                                       editor->List->ItemRect(1).ToQRect().center()); },
              [&](QWidget* AModal) {
                  auto* form = dynamic_cast<TFormWaypoint*>(AModal);
                  ASSERT_NE(form, nullptr);
                  // The old latitude is selected so that "34" replaces it. KSFO lies at 37.619,
                  // which puts KPDX south of it.
                  form->EdLat->selectAll();
                  QTest::keyClicks(form->EdLat, QStringLiteral("34"));
                  QTest::mouseClick(form->BtnOK, Qt::LeftButton);
              });
    EXPECT_EQ(editor->Plan(), leg) << "the editor keeps the leg it shows";
    EXPECT_EQ(Data->FFlightPlan, active);
    // The reference is a deep copy with its distances computed afresh. If the editor had left old
    // distances in the leg, the two would differ, while the leg itself is not touched by the
    // check.
    const INodePtr expected = leg->Clone(true);
    ComputePlanLegs(expected);
    for (int i = 0; i < 3; ++i)
        for (const char16_t* name : {u"Dist", u"CumDist", u"DistRem"})
            EXPECT_EQ(leg->GetNodeList()->GetItem(i)->GetAttr(QStringView(name)),
                      expected->GetNodeList()->GetItem(i)->GetAttr(QStringView(name)))
                << i << " " << QString::fromUtf16(name).toStdString();
    // KSEA-KPDX is now some 800 NM, not 130.
    EXPECT_GT(leg->GetNodeList()->GetItem(1)->GetAttr(u"CumDist").remove(u',').toInt(), 700);
    // The remaining distance at the first waypoint is the length of the whole plan, and the
    // caption has to follow the edit too.
    EXPECT_TRUE(editor->windowTitle().contains(leg->GetNodeList()->GetItem(0)->GetAttr(u"DistRem")));

    // A move of a waypoint through the list's command: still the leg.
    ClickToolButton(editor, editor->CmdWaypointDn);
    // KPDX was still the selected row, so moving it down swaps it with KSFO and makes it the last
    // waypoint.
    EXPECT_EQ(IDs(leg), (QStringList{"KSEA", "KSFO", "KPDX"}));
    EXPECT_EQ(editor->Plan(), leg);
    // The order changed, so a new reference is needed; the total at the first waypoint is enough
    // to show that the legs were computed again.
    const INodePtr moved = leg->Clone(true);
    ComputePlanLegs(moved);
    EXPECT_EQ(leg->GetNodeList()->GetItem(0)->GetAttr(u"DistRem"), moved->GetNodeList()->GetItem(0)->GetAttr(u"DistRem"));

    // Plan Details shows the active plan again, and follows it from then on.
    Form->Command(QStringLiteral("CmdPlanModify"))->trigger();
    // The editor window stays the same and only changes its plan, so the pointer taken earlier is
    // still the one to ask.
    EXPECT_EQ(editor->Plan(), active);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
    Close();
}

// The insert command depends on the active plan having waypoints, so its state must be refreshed
// when a tour leg becomes the active plan while the tour window is open.
TEST_F(MainWindowTest, ActivatingATourLegEnablesItsInsertion)
{
    Start();
    Boxes.clear();
    Data->NewFlightPlan(); // no waypoints: nothing to insert
    // The leg goes into the tour only; the active plan stays the empty one until the select
    // command runs.
    Data->FTour->GetNodeList()->Add(Plan({{"LSZH", "47.4582", "8.548"}, {"LFSB", "47.59", "7.5291"}}));
    Form->Command(QStringLiteral("CmdPlanTour"))->trigger();
    TFormFlightPlanList* tour = TFormFlightPlanList::Instance();
    ASSERT_NE(tour, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tour));
    EXPECT_FALSE(tour->CmdInsertCurrentPlan->isEnabled());
    ClickRow(tour->List, 0);
    ClickToolButton(tour, tour->CmdSelectPlan);
    // Activating hands over the tour's node itself, so later edits of the active plan are edits of
    // this leg.
    EXPECT_EQ(Data->FFlightPlan, Data->FTour->GetNodeList()->GetItem(0));
    EXPECT_TRUE(tour->CmdInsertCurrentPlan->isEnabled());
    // Column 6 of the list marks the active leg.
    EXPECT_EQ(tour->Cell(0, 6), u"YES");
    Close();
}

TEST_F(MainWindowTest, AerodromesTypedIntoAnEmptyPlanMakeBothEndsInEitherOrder)
{
    Start();
    Boxes.clear();
    // The user types only an ID, so the positions needed for the distances must already be in the
    // navigation data.
    AddAirport("KORD", "Chicago O'Hare", "41.979", "-87.904");
    AddAirport("KSEA", "Seattle-Tacoma", "47.449", "-122.309");
    AddAirport("KPDX", "Portland", "45.589", "-122.597");
    TFormFlightPlanNew* editor = OpenNewPlanEditor(*Form);
    ASSERT_NE(editor, nullptr);

    // The destination first, then the departure.
    TypeInto(editor->EdDestination, QStringLiteral("kord"));
    // The lower-case input is stored in upper case. With one waypoint in the plan, the edits must
    // still tell which end it is.
    EXPECT_EQ(IDs(Data->FFlightPlan), (QStringList{"KORD"}));
    EXPECT_EQ(editor->EdDestination->text(), u"KORD");
    EXPECT_EQ(editor->EdDeparture->text(), QString()) << "the departure is still to be typed";
    TypeInto(editor->EdDeparture, QStringLiteral("KSEA"));
    // The departure goes in front of the waypoint already there, so the plan runs from KSEA to
    // KORD although KORD was typed first.
    EXPECT_EQ(IDs(Data->FFlightPlan), (QStringList{"KSEA", "KORD"}));
    EXPECT_EQ(editor->EdDeparture->text(), u"KSEA");
    EXPECT_EQ(editor->EdDestination->text(), u"KORD");
    // The distances of the details page show what the caption shows.
    const QString rem = Data->FFlightPlan->GetNodeList()->GetItem(0)->GetAttr(u"DistRem");
    // Stops here if no distance was computed; otherwise the comparisons below could pass with
    // empty text on both sides.
    ASSERT_FALSE(rem.isEmpty());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Flight Plan KSEA-KORD (%1 NM)").arg(rem));
    EXPECT_EQ(editor->EdPlanDistance->text(), rem);
    EXPECT_EQ(editor->EdGCDistance->text(), rem) << "two points: the route is the great circle";

    // The departure first, then the destination.
    ClickToolButton(editor, editor->CmdNewFlightPlan);
    ASSERT_EQ(editor->Plan(), Data->FFlightPlan);
    // A plan without waypoints shows an empty distance, not the one of the plan before it.
    EXPECT_EQ(editor->EdPlanDistance->text(), QString());
    TypeInto(editor->EdDeparture, QStringLiteral("KSEA"));
    EXPECT_EQ(editor->EdDestination->text(), QString()) << "what the user typed, not the departure";
    TypeInto(editor->EdDestination, QStringLiteral("KPDX"));
    EXPECT_EQ(IDs(Data->FFlightPlan), (QStringList{"KSEA", "KPDX"}));
    EXPECT_FALSE(editor->EdPlanDistance->text().isEmpty());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
    Close();
}

// The one aerodrome of a plan is corrected in its own edit; typed into the
// other edit, an aerodrome makes the plan's other end.
TEST_F(MainWindowTest, AnAerodromeTypedOverTheOnlyWaypointReplacesIt)
{
    Start();
    Boxes.clear();
    AddAirport("KORD", "Chicago O'Hare", "41.979", "-87.904");
    AddAirport("KMDW", "Chicago Midway", "41.786", "-87.752");
    TFormFlightPlanNew* editor = OpenNewPlanEditor(*Form);
    ASSERT_NE(editor, nullptr);
    // One run types KORD and then KMDW, each into the edit its flag names. Plan lists the IDs
    // expected afterwards.
    struct TCase
    {
        bool FirstInDestination;
        bool SecondInDestination;
        QStringList Plan;
    };
    // The same edit twice replaces the waypoint, leaving KMDW alone. Different edits keep both,
    // ordered by edit and not by time: KORD as destination and then KMDW as departure gives KMDW,
    // KORD.
    const TCase cases[] = {
        {false, false, {"KMDW"}},
        {true, true, {"KMDW"}},
        {true, false, {"KMDW", "KORD"}},
        {false, true, {"KORD", "KMDW"}},
    };
    for (const TCase& c : cases)
    {
        // Names the two edits in a failure message, as the four cases share the same checks.
        SCOPED_TRACE(testing::Message() << (c.FirstInDestination ? "destination" : "departure") << ", then "
                                        << (c.SecondInDestination ? "destination" : "departure"));
        // Each case starts from an empty plan in the same editor, so nothing remembered about the
        // last plan's lone aerodrome may carry over.
        ClickToolButton(editor, editor->CmdNewFlightPlan);
        ASSERT_EQ(editor->Plan(), Data->FFlightPlan);
        QLineEdit* first = c.FirstInDestination ? editor->EdDestination : editor->EdDeparture;
        QLineEdit* second = c.SecondInDestination ? editor->EdDestination : editor->EdDeparture;
        // Typing over is needed because both aerodromes may go into the same edit.
        TypeOver(first, QStringLiteral("kord"));
        ASSERT_EQ(IDs(Data->FFlightPlan), QStringList{"KORD"});
        TypeOver(second, QStringLiteral("kmdw"));
        EXPECT_EQ(IDs(Data->FFlightPlan), c.Plan);
        EXPECT_EQ(editor->List->NumRows(), c.Plan.size());
        // The edits show the plan's ends: a lone aerodrome in the edit it
        // was typed into, the other edit empty.
        EXPECT_EQ(second->text(), u"KMDW");
        EXPECT_EQ((second == editor->EdDeparture ? editor->EdDestination : editor->EdDeparture)->text(),
                  c.Plan.size() == 1 ? QString() : QStringLiteral("KORD"));
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
    Close();
}

TEST_F(MainWindowTest, TheGotoWindowShowsTheCentreAsTypedAndRefusesPositionsOffTheGlobe)
{
    Start();
    Boxes.clear();
    // Doubles near 43 are about 7.1e-15 apart, so adding 1e-14 moves the latitude by one such
    // step. That is enough to spoil the text if all digits were shown.
    Form->MapCtrl()->SetMapCenter(MakeLatLon(42.947 + 1e-14, -87.897));
    const TLatLon before = Form->MapCtrl()->MapCenter();
    testsupport::WhenModal([&] { Form->Command(QStringLiteral("CmdCenterAtLatLon"))->trigger(); },
              [&](QWidget* AModal) {
                  auto* form = dynamic_cast<TFormGoto*>(AModal);
                  ASSERT_NE(form, nullptr);
                  // As a person reads it, not as 42.94700000000001.
                  EXPECT_EQ(form->EdLat->text(), RegionalNumberText(42.947));
                  EXPECT_EQ(form->EdLon->text(), RegionalNumberText(-87.897));
                  // "42.947" has six characters, so a tail of rounding digits would exceed the
                  // limit.
                  EXPECT_LE(form->EdLat->text().size(), 6);
                  form->EdLat->selectAll();
                  // Latitude ends at -90, so -95 must be refused with the window left open and the
                  // edit coloured. The same function can then go on with a second attempt.
                  QTest::keyClicks(form->EdLat, QStringLiteral("-95"));
                  QTest::mouseClick(form->Button1, Qt::LeftButton);
                  EXPECT_TRUE(form->isVisible()) << "refused";
                  EXPECT_TRUE(form->EdLat->styleSheet().contains(QStringLiteral("yellow")));
                  form->EdLat->selectAll();
                  // Degrees and minutes with a hemisphere letter are accepted as well: 45 + 30/60
                  // gives the 45.5 expected below.
                  QTest::keyClicks(form->EdLat, QStringLiteral("N45 30"));
                  QTest::mouseClick(form->Button1, Qt::LeftButton);
              });
    EXPECT_NE(Form->MapCtrl()->MapCenter().Latitude, before.Latitude);
    EXPECT_NEAR(Form->MapCtrl()->MapCenter().Latitude, 45.5, 1e-9);
    // The longitude was left as shown, so it comes back from the text in its edit.
    EXPECT_NEAR(Form->MapCtrl()->MapCenter().Longitude, -87.897, 1e-9);
    Close();
}

TEST_F(MainWindowTest, FailedTourFilesShowABoxNamingTheFileAndKeepTheTour)
{
    Start();
    Boxes.clear();
    // The boxes have to appear as real widgets here, because the test reads their text and icon
    // and presses their button.
    TFormMain::SetMessageBoxFunc(nullptr); // the real box
    Data->FTour->GetNodeList()->Add(Plan({{"LSZH", "47.4582", "8.548"}, {"LFSB", "47.59", "7.5291"}}));
    Form->Command(QStringLiteral("CmdPlanTour"))->trigger();
    TFormFlightPlanList* tour = TFormFlightPlanList::Instance();
    ASSERT_NE(tour, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tour));

    // Saved where no file can be written.
    const QString unwritable = QStringLiteral("/nonexistent-folder/legs.tourx");
    // With a file name already set, the save command writes there without asking for one.
    Data->FTourFileName = unwritable;
    QString text;
    testsupport::WhenModal([&] { ClickToolButton(tour, tour->CmdSaveTour); },
              [&](QWidget* AModal) {
                  auto* box = qobject_cast<QMessageBox*>(AModal);
                  ASSERT_NE(box, nullptr);
                  text = box->text();
                  EXPECT_EQ(box->icon(), QMessageBox::Critical);
                  // The box must be closed before the save command can return to the test.
                  QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
              });
    EXPECT_TRUE(text.startsWith(QStringLiteral("The tour could not be saved to \"") + unwritable + u'"'))
        << text.toStdString();
    const QString folder = testsupport::TempFolder();
    // The path is passed in directly, so the only dialog to answer is the error box.
    testsupport::WhenModal([&] { tour->SaveTourAs(QStringLiteral("/nonexistent-folder/other.tourx")); },
              [&](QWidget* AModal) {
                  auto* box = qobject_cast<QMessageBox*>(AModal);
                  ASSERT_NE(box, nullptr);
                  text = box->text();
                  QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
              });
    EXPECT_TRUE(text.contains(QStringLiteral("other.tourx"))) << text.toStdString();
    EXPECT_EQ(Data->FTourFileName, unwritable) << "a failed save names no new file";

    // A good tour file, then the same cut short after its first leg, and garbage.
    const QString good = folder + QStringLiteral("/good.tourx");
    // The tour now has two legs. Cutting after the first leaves a file with one complete plan
    // inside an unfinished document.
    Data->FTour->GetNodeList()->Add(Plan({{"KSEA", "47.449", "-122.309"}, {"KPDX", "45.589", "-122.597"}}));
    tour->SaveTourAs(good);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype cut = bytes.indexOf("</FlightPlan>") + int(strlen("</FlightPlan>"));
    // Also catches a missing tag: indexOf would give -1, and with the 13 characters of the tag the
    // cut would be 12.
    ASSERT_GT(cut, 20);
    const QString truncated = WriteTestFile(QStringLiteral("cut.tourx"), bytes.left(cut));
    const QString garbage = WriteTestFile(QStringLiteral("garbage.tourx"), QByteArray("\x01\x02 not a tour <<<"));
    // The node is compared by identity and its legs are counted, so neither a replaced tour nor
    // one changed in place goes unnoticed.
    const INodePtr kept = Data->FTour;
    for (const QString& name : {truncated, garbage}) {
        // Cleared in each round, so the text of an earlier box cannot satisfy the check.
        text.clear();
        testsupport::WhenModal([&] { tour->OpenTour(name, false); },
                  [&](QWidget* AModal) {
                      auto* box = qobject_cast<QMessageBox*>(AModal);
                      ASSERT_NE(box, nullptr);
                      text = box->text();
                      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                  });
        EXPECT_TRUE(text.startsWith(QStringLiteral("The tour could not be read from \"") + name + u'"'))
            << text.toStdString();
        EXPECT_EQ(Data->FTour, kept);
        EXPECT_EQ(Data->FTour->GetNodeList()->GetCount(), 2);
    }
    tour->OpenTour(good, false);
    // The tour held two legs before, so two and not four shows that the file's legs replaced them.
    EXPECT_EQ(Data->FTour->GetNodeList()->GetCount(), 2);
    EXPECT_EQ(Data->FTourFileName, good);
    Close();
}

TEST_F(MainWindowTest, ASimulatorPlanSavedUnderTheProposedNameIsAPlnInTheDocumentsFolder)
{
    // The user's documents folder, as the desktop names it.
    const QString documents = testsupport::TempFolder() + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString config = testsupport::TempFolder() + QStringLiteral("/config");
    ASSERT_TRUE(QDir().mkpath(config));
    {
        // The block ends the life of the file object, which flushes and closes the file before
        // anything reads it.
        QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        // On Linux, Qt looks up the documents folder in this file, below the folder that
        // XDG_CONFIG_HOME names.
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    }
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Set before Start, so that the program sees the test's folders from its first lookup.
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    Start();
    Boxes.clear();
    Data->FFlightPlan = Plan({{"LSZH", "47.4582", "8.548"}, {"EDDF", "50.033", "8.570"}});

    QString startFolder, filter;
    // Runs a save command and accepts the dialog unchanged, noting the folder and filter it
    // proposed. The file written then shows which name and suffix were proposed.
    const auto saveWithTheProposedName = [&](const char* ACommand) {
        testsupport::WhenModal([&] { Form->Command(QLatin1String(ACommand))->trigger(); },
                  [&](QWidget* AModal) {
                      auto* dialog = qobject_cast<QFileDialog*>(AModal);
                      ASSERT_NE(dialog, nullptr);
                      startFolder = dialog->directory().absolutePath();
                      filter = dialog->selectedNameFilter();
                      // accept is protected in QFileDialog, so it is called by name through the
                      // meta-object.
                      QMetaObject::invokeMethod(dialog, "accept");
                  });
    };
    saveWithTheProposedName("CmdPlanSaveFlightSim");
    EXPECT_EQ(startFolder, documents) << "not the working folder";
    EXPECT_EQ(filter, u"FSX flight plan (*.pln)");
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("/LSZH-EDDF.pln")));
    // A file with the program's own suffix would mean that the proposal ignored the chosen format.
    EXPECT_FALSE(QFile::exists(documents + QStringLiteral("/LSZH-EDDF.fplx")));
    QFile pln(documents + QStringLiteral("/LSZH-EDDF.pln"));
    ASSERT_TRUE(pln.open(QIODevice::ReadOnly));
    // The content must be the simulator's format too, not just the suffix.
    EXPECT_TRUE(pln.readAll().contains("SimBase.Document"));

    // The own format keeps its own suffix, and the folder is remembered.
    saveWithTheProposedName("CmdPlanSave");
    EXPECT_EQ(filter, u"Halvex flight plan (*.fplx)");
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("/LSZH-EDDF.fplx")));
    const QString other = testsupport::TempFolder() + QStringLiteral("/plans");
    ASSERT_TRUE(QDir().mkpath(other));
    // A folder stored in the settings takes precedence over the documents folder. It is written
    // with a trailing slash, while absolutePath returns it without one, hence the comparison with
    // the bare path.
    Config->WriteString(QStringLiteral("Global"), QStringLiteral("FolderFlightSimPlans"), other + u'/');
    saveWithTheProposedName("CmdPlanSaveFlightSim");
    EXPECT_EQ(startFolder, other) << "the folder last used";
    EXPECT_TRUE(QFile::exists(other + QStringLiteral("/LSZH-EDDF.pln")));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
    Close();
    qputenv("XDG_CONFIG_HOME", oldConfig);
}
