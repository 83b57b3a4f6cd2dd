// The main window's plans: the plan editor on the active plan, Plan
// Details, the tour window, plan files, the tour insertion and the route text.
#include "MainWindowTest.h"

#include "dialogs/FFlightPlanList.h"
#include "dialogs/FFlightPlanNew.h"
#include "dialogs/UMainWindowServices.h"

#include "dialogs/FImportPlanText.h"
#include "dialogs/MMain.h"
#include "foundation/UConfig.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTimer>

// Drives the main window's plan commands through their actions and window messages, then checks
// the active plan, the plan editor, the tour, the files and the message boxes that result.
// Data->FFlightPlan is the state the tests share with the window: commands replace it, and the
// editor is expected to point at the same object. Tests call Start() first, then empty Boxes so
// that later checks see only their own messages, and finish with Close(). Dialogs that would wait
// for a user are replaced by hooks or answered from a timer, and the hooks must be taken out again
// before what they capture is gone.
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
    // The same pointer as before shows that the open editor was reused, while the next check shows
    // that it moved on to the new plan.
    EXPECT_EQ(TFormFlightPlanNew::Instance(), editor);
    EXPECT_EQ(editor->Plan(), Data->FFlightPlan);

    // Without a plan, Plan Details makes an empty one first.
    Data->FFlightPlan = nullptr;
    // The handler has to create the plan and make it active before the editor gets it, otherwise
    // the editor would be left on the previous plan or on null.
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

// ---- plan files, the tour, the route text ----

namespace {

// Answers the plan file dialogs with the queued choices, recording what
// each was asked with.
struct PlanFileDialogs
{
    // Used first in, first out: one entry of file name and filter for each dialog a command opens.
    // The tests pass filter 1 for the own format, 2 for the simulator's and 3 for all files.
    std::vector<TMainPlans::TPlanFileChoice> Choices;
    QStringList Asked; // "save 2 <folder> <proposed>"
    PlanFileDialogs()
    {
        // The hook captures this, so the object must stay where it is while installed; a copy or a
        // move would leave the hook on the old one.
        TMainPlans::SetPlanFileDialogFunc([this](QWidget*, bool ASave, int AFilter, const QString& AFolder,
                                                 const QString& AProposed) {
            // Gives for instance "save 1 <folder> LSZH-LFSB". Folder and name go in through one
            // arg() call, so a percent sign in the folder is not taken for the place of the name.
            Asked << QStringLiteral("%1 %2 %3 %4")
                         .arg(ASave ? QStringLiteral("save") : QStringLiteral("open"))
                         .arg(AFilter)
                         .arg(AFolder, AProposed);
            // A dialog nobody queued an answer for gets a default choice instead of reading from
            // an empty vector.
            if (Choices.empty())
                return TMainPlans::TPlanFileChoice{};
            // Copied before the erase, which would invalidate a reference to the front element.
            const TMainPlans::TPlanFileChoice c = Choices.front();
            Choices.erase(Choices.begin());
            return c;
        });
    }
    // Without this the hook would outlive the object and the next plan dialog would call into a
    // dead one.
    ~PlanFileDialogs() { TMainPlans::SetPlanFileDialogFunc(nullptr); }
};

// Makes a new active plan LSZH, HOC, LFSB. The coordinates are formatted with the current locale,
// as a user would type them: under a German one 47.4582 is passed as "47,4582". Needs Data, so it
// is called after Start().
void ThreePointPlan()
{
    Data->NewFlightPlan();
    Data->FlightPlanAddTo(QStringLiteral("Airport"), QStringLiteral("LSZH"), QString::fromUtf16(u"Zürich"),
                          QLocale().toString(47.4582), QLocale().toString(8.548));
    Data->FlightPlanAddTo(QStringLiteral("VOR"), QStringLiteral("HOC"), QStringLiteral("Hochwald"),
                          QLocale().toString(47.4667), QLocale().toString(7.6667));
    Data->FlightPlanAddTo(QStringLiteral("Airport"), QStringLiteral("LFSB"), QStringLiteral("Basel"),
                          QLocale().toString(47.59), QLocale().toString(7.5291));
    // Set on the middle point by hand, so that the file formats have an attribute to carry besides
    // name and position.
    Data->FFlightPlan->GetNodeList()->GetItem(1)->SetAttr(u"Airway", QStringLiteral("UN850"));
}

// A failed ASSERT in here leaves only this function; the calling test goes on.
void ExpectSameRoute(const INodePtr& APlan)
{
    ASSERT_TRUE(APlan);
    ASSERT_EQ(APlan->GetNodeList()->GetCount(), 3);
    const char16_t* ids[] = {u"LSZH", u"HOC", u"LFSB"};
    const double lats[] = {47.4582, 47.4667, 47.59};
    for (int i = 0; i < 3; ++i) {
        const INodePtr p = APlan->GetNodeList()->GetItem(i);
        EXPECT_EQ(p->GetAttr(u"ID"), QString::fromUtf16(ids[i]));
        // The tolerance is a hundredth of an arc second, about 0.3 m on the ground, which leaves
        // room for positions stored as degrees, minutes and seconds.
        EXPECT_NEAR(ReadNodeLatLon(p).Latitude, lats[i], 0.01 / 3600);
        // The legs were computed on opening.
        if (i < 2) {
            // Three points make two legs, so the last point is left out.
            EXPECT_FALSE(p->GetAttr(u"Dist").isEmpty());
        }
    }
    EXPECT_EQ(APlan->GetNodeList()->GetItem(1)->GetAttr(u"Airway"), u"UN850");
}

} // namespace

TEST_F(MainWindowTest, PlansSaveAndReopenInBothFormatsByTheFilterLeftSelected)
{
    // Set before Start() so that the whole test runs with a decimal comma, the case in which a
    // number written with the user's locale would spoil a file.
    testsupport::LocaleScope locale{QLocale(QStringLiteral("de_DE"))};
    Start();
    Boxes.clear();
    PlanFileDialogs dialogs;
    const QString folder = testsupport::TempFolder();
    ThreePointPlan();

    // Own format: positions with a point.
    dialogs.Choices = {{folder + QStringLiteral("/route.fplx"), 1}};
    Form->Command(QStringLiteral("CmdPlanSave"))->trigger();
    EXPECT_TRUE(dialogs.Asked.value(0).startsWith(QStringLiteral("save 1 "))) << dialogs.Asked.join(u'|').toStdString();
    // The proposed name is made of the IDs of the first and the last point.
    EXPECT_TRUE(dialogs.Asked.value(0).endsWith(QStringLiteral(" LSZH-LFSB")));
    QFile own(folder + QStringLiteral("/route.fplx"));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    const QByteArray ownBytes = own.readAll();
    // The raw bytes are looked at because a comma written and read back under the same locale
    // could pass the reopening below unnoticed.
    EXPECT_TRUE(ownBytes.contains("Lat=\"47.4582\"")) << ownBytes.toStdString();
    EXPECT_EQ(Config->ReadString(QStringLiteral("Global"), QStringLiteral("FolderHalvexPlans"), QString()), folder + u'/');

    // The simulator's format, the name without an extension.
    dialogs.Choices = {{folder + QStringLiteral("/route"), 2}};
    // The command itself has to add ".pln" to the bare name; the next check looks for the full
    // one.
    Form->Command(QStringLiteral("CmdPlanSaveFlightSim"))->trigger();
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/route.pln")));

    // Each reopens; a .pln opened with "All files" is read as a simulator plan.
    Data->NewFlightPlan();
    dialogs.Choices = {{folder + QStringLiteral("/route.fplx"), 1}};
    Form->Command(QStringLiteral("CmdPlanOpen"))->trigger();
    ExpectSameRoute(Data->FFlightPlan);
    EXPECT_EQ(Data->FFlightPlan->GetNodeList()->GetItem(0)->GetAttr(u"Descr"), QString::fromUtf16(u"Zürich"));
    ASSERT_NE(TFormFlightPlanNew::Instance(), nullptr);
    EXPECT_EQ(TFormFlightPlanNew::Instance()->Plan(), Data->FFlightPlan);
    for (int filter : {2, 3}) {
        // An empty plan takes the place of the one just opened, so a failed open cannot pass on
        // points left from the turn before.
        Data->NewFlightPlan();
        dialogs.Choices = {{folder + QStringLiteral("/route.pln"), filter}};
        Form->Command(QStringLiteral("CmdFSPlanOpen"))->trigger();
        ExpectSameRoute(Data->FFlightPlan);
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();

    // Refused: a foreign root, an own plan as a simulator plan, an unwritable
    // name. The plan stays.
    const INodePtr kept = Data->FFlightPlan;
    QFile foreign(folder + QStringLiteral("/other.xml"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // Well-formed XML with a waypoint in it, so the refusal has to come from the name of the root
    // and not from a parse error.
    foreign.write("<Other><Waypoint ID=\"X\"/></Other>");
    foreign.close();
    dialogs.Choices = {{foreign.fileName(), 3}, {folder + QStringLiteral("/route.fplx"), 2},
                       {folder + QStringLiteral("/missing.fplx"), 1}};
    // Each turn uses up one queued choice and must add exactly one box, in the order of the queue.
    // The third file was never written, hence its different message.
    for (int i = 0; i < 3; ++i)
        Form->Command(QStringLiteral("CmdPlanOpen"))->trigger();
    ASSERT_EQ(Boxes.size(), 3);
    EXPECT_TRUE(Boxes[0].endsWith(QStringLiteral("other.xml\" is not a flight plan."))) << Boxes[0].toStdString();
    EXPECT_TRUE(Boxes[1].contains(QStringLiteral("is not a flight simulator plan")));
    EXPECT_TRUE(Boxes[2].startsWith(QStringLiteral("The flight plan could not be read")));
    // Compares the object, not its content: a refused file must not even swap in an equal plan.
    EXPECT_EQ(Data->FFlightPlan, kept);
    // Found by fuzzing: a file of a declaration named FlightPlan and no
    // element is no plan either (saved, it would not read back).
    Boxes.clear();
    QFile declaration(folder + QStringLiteral("/declaration.fplx"));
    ASSERT_TRUE(declaration.open(QIODevice::WriteOnly));
    static const char declarationBytes[] = "\x3C\x3F\x46\x6C\x69\x67\x68\x74\x50\x6C\x61\x6E\x20\x54\x79\x70\x65\x3D\x22\x49\x46\x52\x22\x54\x79\x2D\x65\x3D\x22\x48\x69\x2B\x68\x41\x6C\x74\x22\x3E\x0D\x0A\x6F\x75\x89\x30\x65\x54\x79\x70\x65\x3D\x22\x48\x69\x17\x00\x00\x00\x54\x79\x70\x65\x20\x74\x22\x20\x3C";
    // The length is given because the data contain zero bytes, at which a C string would end; the
    // minus one drops the literal's own terminator.
    declaration.write(declarationBytes, sizeof declarationBytes - 1);
    declaration.close();
    dialogs.Choices = {{declaration.fileName(), 1}};
    Form->Command(QStringLiteral("CmdPlanOpen"))->trigger();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].endsWith(QStringLiteral("declaration.fplx\" is not a flight plan."))) << Boxes[0].toStdString();
    EXPECT_EQ(Data->FFlightPlan, kept);
    Boxes.clear();
    dialogs.Choices = {{QStringLiteral("/nonexistent-folder/x.fplx"), 1}};
    Form->Command(QStringLiteral("CmdPlanSave"))->trigger();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(QStringLiteral("The flight plan could not be saved")));
    // Cancelling leaves the folder keys as they were.
    dialogs.Choices = {{QString(), 0}};
    // An empty file name stands for a cancelled dialog. The key checked next still holds the
    // folder of the earlier .pln commands.
    Form->Command(QStringLiteral("CmdPlanSaveFlightSim"))->trigger();
    EXPECT_EQ(Config->ReadString(QStringLiteral("Global"), QStringLiteral("FolderFlightSimPlans"), QString()), folder + u'/');
    Close();
}

TEST_F(MainWindowTest, TheActivePlanJoinsTheTourAsTheUserAnswers)
{
    Start();
    Boxes.clear();
    Data->NewFlightPlan();
    SendMessage(Form.get(), UM_TOURINSERTPLAN, 0, 0);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0], u"This flight-plan has no origin or destination\r\nPlease, insert some waypoints first");
    Boxes.clear();

    ThreePointPlan();
    // Fetched once and used to the end, so the counts below show what each message did to this
    // same list.
    const INodeCollectionPtr legs = Data->FTour->GetNodeList();
    SendMessage(Form.get(), UM_TOURINSERTPLAN, 0, 0);
    ASSERT_EQ(legs->GetCount(), 1);
    // The tour holds the active plan itself, not a copy of it.
    EXPECT_EQ(legs->GetItem(0), Data->FFlightPlan);
    EXPECT_EQ(Data->FFlightPlan->GetAttr(u"FromTo"), u"LSZH-LFSB");
    EXPECT_TRUE(Boxes.isEmpty());

    // The reply for the question that the second insertion of the same plan raises. Replacing
    // keeps the count at 1.
    Answers = {QMessageBox::Yes};
    SendMessage(Form.get(), UM_TOURINSERTPLAN, 0, 0);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0], QStringLiteral("It appears that the flight-plan \"LSZH-LFSB\" is already present in the current "
                                       "Tour. \r\nDo you want to replace it with the current plan?\r\n[Yes] to replace; "
                                       "[No] to add as new leg; [Cancel] to abort."));
    EXPECT_EQ(legs->GetCount(), 1);
    EXPECT_EQ(legs->GetItem(0), Data->FFlightPlan);

    Answers = {QMessageBox::No};
    SendMessage(Form.get(), UM_TOURINSERTPLAN, 0, 0);
    ASSERT_EQ(legs->GetCount(), 2);
    // A new leg has to be a separate node with the same FromTo, since the active plan already is
    // the first leg.
    EXPECT_NE(legs->GetItem(1), Data->FFlightPlan);
    EXPECT_EQ(legs->GetItem(1)->GetAttr(u"FromTo"), u"LSZH-LFSB");

    Answers = {QMessageBox::Cancel};
    SendMessage(Form.get(), UM_TOURINSERTPLAN, 0, 0);
    EXPECT_EQ(legs->GetCount(), 2);
    // Boxes was last emptied before the first insertion, which asked nothing, so the three are the
    // questions answered with Yes, No and Cancel.
    EXPECT_EQ(Boxes.size(), 3);
    Close();
}

TEST_F(MainWindowTest, RouteTextMakesThePlanAndGarbageSaysSo)
{
    Start();
    Boxes.clear();
    const auto importText = [this](const QString& AText) {
        // Queued before the trigger because the dialog is modal: the trigger returns only after it
        // closes, and the timer fires inside the dialog's own event loop. The text is captured by
        // value, as the lambda runs later.
        QTimer::singleShot(0, [AText] {
            auto* dialog = dynamic_cast<TFormImportPlanText*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->Memo1->setPlainText(AText);
            dialog->accept();
        });
        Form->Command(QStringLiteral("CmdPlanImportText"))->trigger();
    };
    // The route line supplies the airways, the table the positions: N47°27'29.52" is 47 + 27/60 +
    // 29.52/3600 = 47.4582.
    const QString page = QStringLiteral(
        "Cruise altitude between FL330 and FL350\n"
        "LSZH 0 [DCT], HOC 12 [UN850], LFSB\n"
        "Details:\n"
        "ID      FREQ   TRK   DIST   Coords                       Name/Remarks\n"
        "LSZH                        N47\u00B027'29.52\" E008\u00B032'52.80\" ZURICH\n"
        "HOC     113.90 270     42   N47\u00B028'00.00\" E007\u00B040'00.00\" HOCHWALD\n"
        "LFSB           350     10   N47\u00B035'24.00\" E007\u00B031'44.76\" BASEL\n"
        "Tracks are magnetic, distances are in nautical miles.\n");
    importText(page);
    ASSERT_TRUE(Data->FFlightPlan);
    const INodeCollectionPtr points = Data->FFlightPlan->GetNodeList();
    ASSERT_EQ(points->GetCount(), 3);
    // The table has no type column, so the import has to work the types out itself.
    EXPECT_EQ(points->GetItem(1)->GetAttr(u"Type"), u"VOR");
    // The airway is kept on the point it leads to: "HOC 12 [UN850], LFSB" puts it on LFSB.
    EXPECT_EQ(points->GetItem(2)->GetAttr(u"Airway"), u"UN850");
    EXPECT_EQ(points->GetItem(0)->GetAttr(u"Type"), u"Airport");
    // The table's distance gave way to the computed leg.
    EXPECT_FALSE(points->GetItem(0)->GetAttr(u"Dist").isEmpty());
    ASSERT_NE(TFormFlightPlanNew::Instance(), nullptr);
    EXPECT_EQ(TFormFlightPlanNew::Instance()->Plan(), Data->FFlightPlan);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();

    const INodePtr kept = Data->FFlightPlan;
    importText(QStringLiteral("nothing\nof a plan"));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0], u"The text of the flight plan is invalid.");
    EXPECT_EQ(Data->FFlightPlan, kept);
    Close();
}

TEST_F(MainWindowTest, AWaypointAtTheMapCentreMakesAPlanWhenThereIsNone)
{
    Start();
    Boxes.clear();
    Data->FFlightPlan = nullptr;
    // Off the whole degrees on purpose, so that the rounding shows: 47.4 becomes 47.
    Form->MapCtrl()->SetMapCenter(MakeLatLon(47.4, 8.6));
    SendMessage(Form.get(), UM_NEWWAYPOINTATCENTER, 2, 0);
    ASSERT_TRUE(Data->FFlightPlan);
    ASSERT_EQ(Data->FFlightPlan->GetNodeList()->GetCount(), 1);
    const INodePtr point = Data->FFlightPlan->GetNodeList()->GetItem(0);
    EXPECT_EQ(point->GetAttr(u"Type"), u"User");
    const TLatLon p = ReadNodeLatLon(point);
    // Rounded to the grid of the zoom: whole degrees at least.
    EXPECT_EQ(p.Latitude, 47);
    EXPECT_EQ(LatLonToDM(p, false).left(3), u"47N");
    // The map itself moves to the rounded position, so the new point lies exactly at its centre.
    EXPECT_EQ(Form->MapCtrl()->MapCenter().Latitude, 47);
    Close();
}

TEST_F(MainWindowTest, ThePlanEditorPrintsThePlanToPdf)
{
    Start();
    Boxes.clear();
    const QString path = testsupport::TempFolder() + QStringLiteral("/printed.pdf");
    int asked = 0;
    // Takes the place of the printer dialog: it directs the output to a file, and returning true
    // lets the printing go on. It captures locals by reference, so it must be removed before the
    // test returns.
    TMainPlans::SetPrinterSetupFunc([&](QPrinter& APrinter, QWidget*) {
        ++asked;
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(path);
        return true;
    });
    ThreePointPlan();
    MainWindowServices()->ShowPlanEditor();
    TFormFlightPlanNew::Instance()->CmdPrintFlightPlan->trigger();
    // No ASSERT may stand between setting the hook and this line, because a failing one would
    // return with the hook still installed.
    TMainPlans::SetPrinterSetupFunc(nullptr);
    EXPECT_EQ(asked, 1);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Every PDF file starts with this mark. Only the format is checked, not what is on the pages.
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
    Close();
}
