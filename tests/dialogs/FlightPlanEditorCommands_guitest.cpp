// The plan editor's toolbar commands pressed as a user does, on a data
// module of the test and the recording stand-in of the main window: the
// reversed plan keeps each leg's airway, the details' lists keep an index
// they cannot show, and "Save Changes to Plan" and "Reset" have their buttons.
#include "common/LayoutCheck.h"
#include "tools/common/RecordingMainWindowServices.h"

#include "dialogs/FFlightPlanNew.h"
#include "dialogs/MMain.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>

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
    // The button of a command as the user reaches it: shown in a row of the
    // tool bar, inside the window and on the screen; null for a command
    // hidden behind a row's extension (or nowhere on the bar).
    QWidget* ReachableButton(QAction* AAction) const
    {
        for (QToolBar* bar : Editor->findChildren<QToolBar*>()) {
            if (!bar->actions().contains(AAction))
                continue;
            QWidget* button = bar->widgetForAction(AAction);
            if (!button || !button->isVisible())
                return nullptr;
            const QRect inWindow(button->mapTo(Editor, QPoint(0, 0)), button->size());
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            if (!Editor->rect().contains(inWindow) || !Editor->screen()->availableGeometry().contains(onScreen))
                return nullptr;
            return button;
        }
        return nullptr;
    }
    // The editor's reachable commands in the order the user reads them: a
    // bar that the screen cannot hold goes on in rows below it.
    QList<QAction*> ToolBarActions() const
    {
        QList<QToolBar*> rows = Editor->findChildren<QToolBar*>();
        std::sort(rows.begin(), rows.end(), [](const QToolBar* A, const QToolBar* B) { return A->y() < B->y(); });
        QList<QAction*> actions;
        for (QToolBar* bar : rows) {
            QList<QAction*> row;
            for (QAction* action : bar->actions())
                if (!action->isSeparator() && ReachableButton(action))
                    row << action;
            std::sort(row.begin(), row.end(), [this](QAction* A, QAction* B) {
                return ReachableButton(A)->x() < ReachableButton(B)->x();
            });
            actions += row;
        }
        return actions;
    }
    // A real click on the command's button, which must be in sight.
    void Click(QAction* AAction)
    {
        QWidget* button = ReachableButton(AAction);
        ASSERT_NE(button, nullptr) << AAction->text().toStdString() << " cannot be reached on the tool bar";
        QTest::mouseClick(button, Qt::LeftButton);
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
    const qsizetype circles = actions.indexOf(Editor->CmdShowDestCircles);
    ASSERT_GE(save, 0);
    ASSERT_GE(circles, 0);
    EXPECT_EQ(actions.indexOf(Editor->CmdRevertChangesToPlan), save + 1);
    EXPECT_GT(save, circles);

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

// The editor's least size fits a laptop's 1366x768 screen with the window's
// frame; made as low as that, it still shows every page: its tabs in sight,
// the controls of each page whole, the progress rows reached by scrolling.
TEST_F(EditorCommands, AtItsLeastHeightEveryPageIsReachable)
{
    Add("KSEA", "");
    Add("OLM", "V27");
    Add("KPDX", "DCT");
    Editor->SetPlan(FData.FFlightPlan, true);
    const QSize framed = Editor->minimumSize().grownBy(WindowFrameAllowance(Editor));
    EXPECT_LE(framed.width(), 1366);
    EXPECT_LE(framed.height(), 768);
    Editor->resize(Editor->width(), Editor->minimumHeight());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Editor->height() == Editor->minimumHeight(); }));
    QTabBar* tabs = Editor->Pages->tabBar();
    for (int page = 0; page < Editor->Pages->count(); ++page) {
        ASSERT_TRUE(tabs->rect().contains(tabs->tabRect(page))) << page;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        // The page is laid out, its scroll bars set, once it is shown.
        QStringList faults;
        QTest::qWaitFor([&] {
            faults = LayoutFaults(Editor->Pages->widget(page));
            return Editor->Pages->widget(page)->isVisible() && faults.isEmpty();
        });
        EXPECT_TRUE(Editor->Pages->widget(page)->isVisible()) << page;
        EXPECT_TRUE(faults.isEmpty()) << "page " << page << ":\n" << faults.join(u'\n').toStdString();
    }
}

