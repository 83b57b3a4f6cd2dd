// The flight-plan editor, its waypoint list and the waypoint editor, on a
// data module and a navigation database of the test, with the recording
// stand-in of the main window.
#include "tools/common/RecordingMainWindowServices.h"

#include "dialogs/FFlightPlanNew.h"
#include "dialogs/FWaypoint.h"
#include "dialogs/MMain.h"

#include "components/VGrids.h"
#include "navdb/UNavData.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The database's one airport: its numbers invariant, as records hold them.
void AddBravoField(TNavData& ADatabase)
{
    const INodePtr airport = NewNode(QStringLiteral("Airport"), ntElement);
    airport->SetAttr(u"ID", QStringLiteral("KBBB"));
    airport->SetAttr(u"Name", QStringLiteral("Bravo Field"));
    airport->SetAttr(u"Lat", QStringLiteral("42.5"));
    airport->SetAttr(u"Lon", QStringLiteral("-88.25"));
    ADatabase.AddAirport(airport);
}

// Each test gets a fresh data module, database, recorder and editor. Add builds the plan behind
// the editor's back, SetPlan then loads it, and IDs reads back what the editor lists.
class TEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The globals point at members of the fixture, so they hold only until TearDown. They are
        // set before the editor is created and cleared after it is deleted.
        Data = &FData;
        NavData = &FNavData;
        AddBravoField(FNavData);
        Services = TRecordingMainWindowServices::Install();
        FData.FFlightPlan = NewNode(QStringLiteral("FlightPlan"), ntElement);
        Editor = new TFormFlightPlanNew();
        // Takes the place of the waypoint dialog, so a new waypoint needs no user: it gets the ID
        // NEW, and true accepts it.
        Editor->EditWaypoint = [](QWidget*, const INodePtr& AWaypoint) {
            AWaypoint->SetAttr(u"ID", QStringLiteral("NEW"));
            return true;
        };
    }
    void TearDown() override
    {
        delete Editor;
        Services.reset();
        NavData = nullptr;
        Data = nullptr;
    }
    INodePtr Add(const QString& AID, const QString& AType)
    {
        const INodePtr w = FData.FFlightPlan->GetNodeList()->AddNew(QStringLiteral("Waypoint"), ntElement);
        w->SetAttr(u"ID", AID);
        w->SetAttr(u"Type", AType);
        return w;
    }
    QStringList IDs() const
    {
        QStringList ids;
        for (int i = 0; i < Editor->WaypointCount(); ++i)
            ids << Editor->Waypoint(i)->GetAttr(u"ID");
        return ids;
    }

    TData FData;
    TNavData FNavData;
    std::shared_ptr<TRecordingMainWindowServices> Services;
    TFormFlightPlanNew* Editor = nullptr;
};

} // namespace

TEST_F(TEditorTest, SetPlanKeepsTypingUnlessForcedAndSaveFormWritesTheDetails)
{
    Editor->SetPlan(FData.FFlightPlan, false);
    Editor->EdFlightNo->setText(QStringLiteral("hvx1"));
    Editor->SetPlan(FData.FFlightPlan, false);
    EXPECT_EQ(Editor->EdFlightNo->text(), QStringLiteral("hvx1"));
    // Force reloads the edits from the plan. SaveForm has not run, so the plan has no flight
    // number and the typed one is lost.
    Editor->SetPlan(FData.FFlightPlan, true);
    EXPECT_EQ(Editor->EdFlightNo->text(), QString());

    Editor->EdRouteType->setEditText(QStringLiteral("HighAlt"));
    EXPECT_EQ(FData.FFlightPlan->GetAttr(u"RouteType"), QStringLiteral("HighAlt"));
    // Direct is stored as an empty value, and HasAttr tells that from a missing attribute. No
    // SaveForm is needed for the route type.
    Editor->EdRouteType->setEditText(QStringLiteral("Direct"));
    EXPECT_EQ(FData.FFlightPlan->GetAttr(u"RouteType"), QString());
    EXPECT_TRUE(FData.FFlightPlan->HasAttr(u"RouteType"));

    Editor->EdSimTimeOUTZulu->setText(QStringLiteral("08:15"));
    Editor->SaveForm();
    EXPECT_EQ(FData.FFlightPlan->GetAttr(u"SimTimeOUTZulu"), QStringLiteral("08:15"));
    // An emptied time removes its attribute on saving, where the route type above keeps an empty
    // one.
    Editor->EdSimTimeOUTZulu->clear();
    Editor->SaveForm();
    EXPECT_FALSE(FData.FFlightPlan->HasAttr(u"SimTimeOUTZulu"));
    EXPECT_EQ(Editor->EdType->currentText(), QString());
}

TEST_F(TEditorTest, TypedAerodromesInsertBeforeAFixAndAppendAfterALoneAirport)
{
    // The plan starts with an intersection, not an airport, so the departure goes in before it and
    // replaces nothing.
    Add(QStringLiteral("ABC"), QStringLiteral("Intersection"));
    Editor->SetPlan(FData.FFlightPlan, true);
    Editor->EdDeparture->setText(QStringLiteral("kbbb"));
    // The argument picks the end of the plan: false for the departure, true for the destination.
    Editor->ApplyAerodrome(false);
    EXPECT_EQ(IDs(), (QStringList{"KBBB", "ABC"}));
    const TLatLon p = ReadNodeLatLon(Editor->Waypoint(0));
    EXPECT_DOUBLE_EQ(p.Latitude, 42.5);
    EXPECT_DOUBLE_EQ(p.Longitude, -88.25);
    EXPECT_EQ(Services->MessagesOf(UM_PLANUPDATED).size(), 1u);
    EXPECT_EQ(Services->MessagesOf(UM_CENTERMAP).size(), 1u);

    // Index 1 is ABC, so KBBB is left alone in the plan. The list was changed outside the editor,
    // hence the forced SetPlan.
    FData.FFlightPlan->GetNodeList()->Delete(1);
    Editor->SetPlan(FData.FFlightPlan, true);
    // The trailing space is ignored: the text still counts as the ID of the lone waypoint, and no
    // second KBBB is appended.
    Editor->EdDestination->setText(QStringLiteral("KBBB "));
    Editor->ApplyAerodrome(true);
    EXPECT_EQ(IDs(), (QStringList{"KBBB"})) << "its own ID changes nothing";
    // The lone airport, shown in the departure edit: a destination typed
    // beside it is appended.
    FData.FFlightPlan->GetNodeList()->GetItem(0)->SetAttr(u"ID", QStringLiteral("KAAA"));
    Editor->SetPlan(FData.FFlightPlan, true);
    ASSERT_EQ(Editor->EdDeparture->text(), QStringLiteral("KAAA"));
    Editor->EdDestination->setText(QStringLiteral("KBBB"));
    Editor->ApplyAerodrome(true);
    EXPECT_EQ(IDs(), (QStringList{"KAAA", "KBBB"})) << "a one-waypoint plan gets the destination appended";

    // An unknown ID gives one message box, and the edit goes back to the destination the plan
    // still has.
    Editor->EdDestination->setText(QStringLiteral("KZZZ"));
    Editor->ApplyAerodrome(true);
    ASSERT_EQ(Services->Boxes.size(), 1u);
    EXPECT_EQ(Services->Boxes[0].Text, QStringLiteral("The airport \"KZZZ\" is not in the navigation database."));
    EXPECT_EQ(Editor->EdDestination->text(), QStringLiteral("KBBB"));
}

TEST_F(TEditorTest, WaypointCommandsAnnounceAndTheDeleteQuestionNamesTheSelection)
{
    for (const char* id : {"AAA", "ABC", "DEF", "GHI"})
        Add(QLatin1String(id), QStringLiteral("VOR"));
    Editor->SetPlan(FData.FFlightPlan, true);
    Editor->List->SetItemIndex(0);
    Services->Messages.clear();
    Editor->CmdWaypointUpExecute();
    Editor->List->SetItemIndex(3);
    Editor->CmdWaypointDnExecute();
    EXPECT_TRUE(Services->Messages.empty()) << "nothing moves at the ends";
    // GHI goes from row 3 to row 2, and the one real move sends one update.
    Editor->CmdWaypointUpExecute();
    EXPECT_EQ(IDs(), (QStringList{"AAA", "ABC", "GHI", "DEF"}));
    EXPECT_EQ(Services->MessagesOf(UM_PLANUPDATED).size(), 1u);

    // The current row is GHI, the one selected waypoint ABC.
    for (int i = 0; i < 4; ++i)
        Editor->Waypoint(i)->SetAttr(u"Selected", i == 1 ? QStringLiteral("-1") : QStringLiteral("0"));
    // The answer is set before the command runs, as the question is asked inside it. The marked
    // waypoint wins over the current row, so the text names ABC and not GHI.
    Services->BoxAnswers = {QMessageBox::No};
    Editor->CmdWaypointDeleteExecute();
    ASSERT_EQ(Services->Boxes.size(), 1u);
    EXPECT_EQ(Services->Boxes.back().Text, QStringLiteral("Delete waypoint ABC?"));
    EXPECT_EQ(IDs().size(), 4);
    // Rows 1 to 3 are marked. With more than one the question gives the count in place of an ID,
    // and Yes leaves row 0 alone in the list.
    for (int i = 0; i < 4; ++i)
        Editor->Waypoint(i)->SetAttr(u"Selected", i == 0 ? QStringLiteral("0") : QStringLiteral("-1"));
    Services->BoxAnswers = {QMessageBox::Yes};
    Editor->CmdWaypointDeleteExecute();
    EXPECT_EQ(Services->Boxes.back().Text, QStringLiteral("Delete 3 selected waypoints?"));
    EXPECT_EQ(IDs(), (QStringList{"AAA"}));

    Editor->List->SetItemIndex(-1);
    Editor->CmdWaypointNewExecute();
    EXPECT_EQ(IDs(), (QStringList{"AAA", "NEW"})) << "no current row: appended";
    EXPECT_EQ(Editor->WaypointCell(1, 0), QStringLiteral("2."));
    EXPECT_EQ(Editor->WaypointCell(1, 11), QString()) << "no aircraft position";
}

TEST_F(TEditorTest, NewWaypointAtTheMapCentreOnlyForTheActivePlan)
{
    Editor->SetPlan(FData.FFlightPlan, true);
    EXPECT_TRUE(Editor->CmdNewWaypointAtMapCenter->isEnabled());
    // Another plan node than the data module's own: the editor shows it, but it is not the active
    // plan.
    const INodePtr leg = NewNode(QStringLiteral("FlightPlan"), ntElement);
    Editor->SetPlan(leg, false);
    EXPECT_FALSE(Editor->CmdNewWaypointAtMapCenter->isEnabled());
    Services->Messages.clear();
    // Called directly, past the disabled action, so the method itself has to refuse. The messages
    // were cleared first because SetPlan may send some.
    Editor->CmdNewWaypointAtMapCenterExecute();
    EXPECT_TRUE(Services->Messages.empty());
}

TEST(WaypointEditor, ConvertsDegreeTextsRefusesZeroAndFillsFromTheDatabase)
{
    // A default-constructed QLocale copies the current default, which the last line puts back. The
    // fixed locale makes the decimal sign in the expected texts a point.
    QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TNavData navdata;
    NavData = &navdata;
    AddBravoField(navdata);

    TFormWaypoint form;
    const INodePtr point = NewNode(QStringLiteral("Waypoint"), ntElement);
    form.SetNode(point);
    form.EdID->setText(QStringLiteral("P1"));
    // 42 + 48/60 + 10.25/3600 is 42.80285, and Validate writes the decimal form back into the
    // edit.
    form.EdLat->setText(QStringLiteral("N42 48 10.25"));
    form.EdLon->setText(QStringLiteral("0"));
    EXPECT_TRUE(form.Validate());
    EXPECT_TRUE(form.EdLat->text().startsWith(QStringLiteral("42.8028"))) << form.EdLat->text().toStdString();
    EXPECT_EQ(form.EdLon->text(), QStringLiteral("0"));
    // Worth zero like the plain 0 accepted above, but written as a degree text, and in that form
    // zero is refused.
    form.EdLon->setText(QStringLiteral("W0 0 0"));
    EXPECT_FALSE(form.Validate());

    form.EdID->setText(QStringLiteral("kbbb"));
    form.LookUpID();
    EXPECT_EQ(form.EdName->text(), QStringLiteral("Bravo Field"));
    EXPECT_EQ(form.LstType->currentText(), QStringLiteral("Airport"));
    EXPECT_EQ(form.EdLon->text(), QStringLiteral("-88.25"));

    form.EdName->setText(QStringLiteral("kept"));
    // Not an airport but a position in short form, 47 north and 8 east: the type becomes User and
    // the name is not touched.
    form.EdID->setText(QStringLiteral("47N8E"));
    form.LookUpID();
    EXPECT_EQ(form.LstType->currentText(), QStringLiteral("User"));
    EXPECT_EQ(form.EdLat->text(), QStringLiteral("47"));
    EXPECT_EQ(form.EdName->text(), QStringLiteral("kept"));
    form.EdID->setText(QStringLiteral("NOWHERE"));
    form.LookUpID();
    // isHidden is asked because the form was never shown: isVisible would be false for the label
    // in either case.
    EXPECT_FALSE(form.LblError->isHidden());
    // The global points at a local variable, so it has to be cleared before the test returns.
    NavData = nullptr;
    QLocale::setDefault(saved);
}
