// The plan editor's toolbar commands pressed as a user does, on a data
// module of the test and the recording stand-in of the main window: the
// reversed plan keeps each leg's airway, the details' lists keep an index
// they cannot show, and "Save Changes to Plan" and "Reset" have their buttons.
#include "tools/common/RecordingMainWindowServices.h"

#include "dialogs/FFlightPlanNew.h"
#include "dialogs/MMain.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

class EditorCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Data = &FData;
        Services = TRecordingMainWindowServices::Install();
        FData.FFlightPlan = NewNode(QStringLiteral("FlightPlan"), ntElement);
        Editor = new TFormFlightPlanNew();
        Editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor));
    }
    void TearDown() override
    {
        delete Editor;
        Services.reset();
        Data = nullptr;
    }
    void Add(const char* AID, const char* AAirway)
    {
        const INodePtr w = FData.FFlightPlan->GetNodeList()->AddNew(QStringLiteral("Waypoint"), ntElement);
        w->SetAttr(u"ID", QString::fromLatin1(AID));
        if (*AAirway)
            w->SetAttr(u"Airway", QString::fromLatin1(AAirway));
    }
    // "ID(airway)" for each waypoint, the airway of the leg that leads to it.
    QString Route() const
    {
        QStringList parts;
        for (int i = 0; i < Editor->WaypointCount(); ++i) {
            const INodePtr w = Editor->Waypoint(i);
            parts << w->GetAttr(u"ID") + u'(' + w->GetAttr(u"Airway") + u')';
        }
        return parts.join(u' ');
    }
    // The editor's commands in tool bar order: a bar that the screen cannot
    // hold goes on in rows below it.
    QList<QAction*> ToolBarActions() const
    {
        QList<QAction*> actions;
        for (QToolBar* bar : Editor->findChildren<QToolBar*>())
            actions += bar->actions();
        return actions;
    }
    void Click(QAction* AAction)
    {
        QWidget* button = nullptr;
        for (QToolBar* bar : Editor->findChildren<QToolBar*>())
            if (bar->actions().contains(AAction))
                button = bar->widgetForAction(AAction);
        ASSERT_NE(button, nullptr) << AAction->text().toStdString();
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
        else
            AAction->trigger(); // in the toolbar's overflow menu on a narrow screen
    }

    TData FData;
    std::shared_ptr<TRecordingMainWindowServices> Services;
    TFormFlightPlanNew* Editor = nullptr;
};

} // namespace

TEST_F(EditorCommands, AReversedPlanFliesEachLegOnItsAirwayTheOtherWay)
{
    // KSEA -V27- OLM -V23- BTG -DCT- KPDX
    Add("KSEA", "");
    Add("OLM", "V27");
    Add("BTG", "V23");
    Add("KPDX", "DCT");
    Editor->SetPlan(FData.FFlightPlan, true);
    Click(Editor->CmdReverseFlightPlan);
    EXPECT_EQ(Route().toStdString(), "KPDX() BTG(DCT) OLM(V23) KSEA(V27)");
    EXPECT_EQ(Services->MessagesOf(UM_PLANUPDATED).size(), 1u);
    EXPECT_EQ(Editor->MemoRoute->toPlainText(), u"BTG V23 OLM V27");
    Click(Editor->CmdReverseFlightPlan);
    EXPECT_EQ(Route().toStdString(), "KSEA() OLM(V27) BTG(V23) KPDX(DCT)");
    EXPECT_FALSE(Editor->Waypoint(0)->HasAttr(u"Airway"));
}

TEST_F(EditorCommands, ListIndicesOutsideTheListsSelectNothingAndStayStored)
{
    FData.FFlightPlan->SetAttr(u"TypeOfPlan", QStringLiteral("9"));
    FData.FFlightPlan->SetAttr(u"ATCNetIndex", QStringLiteral("7"));
    Editor->SetPlan(FData.FFlightPlan, true);
    EXPECT_EQ(Editor->LstTypeOfPlan->currentIndex(), -1);
    EXPECT_EQ(Editor->LstNetwork->currentIndex(), -1);
    Click(Editor->CmdSaveChangesToPlan);
    EXPECT_EQ(FData.FFlightPlan->GetAttr(u"TypeOfPlan"), u"9");
    EXPECT_EQ(FData.FFlightPlan->GetAttr(u"ATCNetIndex"), u"7");

    // A choice of the user is stored as ever.
    Editor->LstTypeOfPlan->setCurrentIndex(2);
    Click(Editor->CmdSaveChangesToPlan);
    EXPECT_EQ(FData.FFlightPlan->GetAttr(u"TypeOfPlan"), u"2");
    // A plan without the attributes gets "-1" for no type of flight.
    FData.FFlightPlan = NewNode(QStringLiteral("FlightPlan"), ntElement);
    Editor->SetPlan(FData.FFlightPlan, true);
    Click(Editor->CmdSaveChangesToPlan);
    EXPECT_EQ(FData.FFlightPlan->GetAttr(u"TypeOfPlan"), u"-1");
}

TEST_F(EditorCommands, SaveChangesAndResetStandOnTheToolbar)
{
    const QList<QAction*> actions = ToolBarActions();
    const qsizetype save = actions.indexOf(Editor->CmdSaveChangesToPlan);
    ASSERT_GE(save, 0);
    EXPECT_EQ(actions.indexOf(Editor->CmdRevertChangesToPlan), save + 1);
    EXPECT_GT(save, actions.indexOf(Editor->CmdShowDestCircles));

    FData.FFlightPlan->SetAttr(u"FlightNo", QStringLiteral("HVX1"));
    Editor->SetPlan(FData.FFlightPlan, true);
    Editor->EdFlightNo->setText(QStringLiteral("hvx2"));
    Click(Editor->CmdRevertChangesToPlan);
    EXPECT_EQ(Editor->EdFlightNo->text(), u"HVX1");
    EXPECT_EQ(FData.FFlightPlan->GetAttr(u"FlightNo"), u"HVX1");
    Editor->EdFlightNo->setText(QStringLiteral("hvx3"));
    Click(Editor->CmdSaveChangesToPlan);
    EXPECT_EQ(FData.FFlightPlan->GetAttr(u"FlightNo"), u"HVX3");
}
