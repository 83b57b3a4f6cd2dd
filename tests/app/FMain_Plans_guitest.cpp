// The main window's plans: the plan editor on the active plan, Plan
// Details, and the tour window.
#include "MainWindowTest.h"

#include "dialogs/FFlightPlanList.h"
#include "dialogs/FFlightPlanNew.h"
#include "dialogs/UMainWindowServices.h"

#include <QAction>

TEST_F(MainWindowTest, ThePlanEditorOpensOnceOnTheActivePlan)
{
    Start();
    Boxes.clear(); // the start-up's own (a missing database)
    Data->NewFlightPlan();
    Data->FlightPlanAddTo(QStringLiteral("Airport"), QStringLiteral("LSZH"), QStringLiteral("Zurich"),
                          QStringLiteral("47.46"), QStringLiteral("8.55"));
    ASSERT_NE(MainWindowServices(), nullptr);
    MainWindowServices()->ShowPlanEditor();
    TFormFlightPlanNew* editor = TFormFlightPlanNew::Instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Plan(), Data->FFlightPlan);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->parentWidget(), Form.get());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();

    // Plan Details on another plan: the same editor shows it.
    Data->NewFlightPlan();
    QAction* modify = Form->Command(QStringLiteral("CmdPlanModify"));
    ASSERT_NE(modify, nullptr);
    modify->trigger();
    EXPECT_EQ(TFormFlightPlanNew::Instance(), editor);
    EXPECT_EQ(editor->Plan(), Data->FFlightPlan);

    // Without a plan, Plan Details makes an empty one first.
    Data->FFlightPlan = nullptr;
    modify->trigger();
    ASSERT_TRUE(Data->FFlightPlan);
    EXPECT_EQ(editor->Plan(), Data->FFlightPlan);

    // The editor's tour command opens the tour window through the main window.
    editor->CmdTourManagement->trigger();
    ASSERT_NE(TFormFlightPlanList::Instance(), nullptr);
    EXPECT_TRUE(TFormFlightPlanList::Instance()->isVisible());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
    Close();
}
