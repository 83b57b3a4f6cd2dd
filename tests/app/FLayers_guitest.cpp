// The Layers pane: its tree and pages over a registry of the test's own, and
// its placement, wiring and grid-line editor in the main window.
#include "app/FLayers.h"
#include "app/FLayersHost.h"

#include "MainWindowTest.h"
#include "common/ImageCompare.h"
#include "mapdata/UGridLines.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataFile.h"

#include <QApplication>
#include <QDockWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <utility>

namespace {

// Delivers one left-button event straight to the widget. A move carries no causing button, only
// the held ones in AButtons; a release passes NoButton there, since the button is up by then.
// sendEvent returns after the widget has handled the event, so a test can check the result at
// once.
void SendMouse(QWidget* AWidget, QEvent::Type AType, const QPoint& APoint, Qt::MouseButtons AButtons)
{
    QMouseEvent event(AType, QPointF(APoint), AWidget->mapToGlobal(QPointF(APoint)),
                      AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, AButtons, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &event);
}

// Reads the pane's information list as "name=value" strings, in row order, so that a test can
// compare the whole list at once and see a missing, extra or misplaced row.
QStringList InfoRows(TFormLayers& AForm)
{
    auto* list = AForm.findChild<QTreeWidget*>(QStringLiteral("ListInfo"));
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + u'=' + list->topLevelItem(i)->text(1);
    return rows;
}

// A registry of three groups: "Map" with a master and two built-in layers,
// "Files" with three opened files (the second with a part), and "Plain"
// without master, with a layer that has a colour.
class LayersTreeTest : public ::testing::Test
{
protected:
    // The hooks and the layers are in place before the form is built on the registry. The hooks
    // only write down what the pane asked for, which the tests read from Moves, Unloads and Picks.
    void SetUp() override
    {
        Registry.SetZoomLevelSource([this]() { return Zoom; });
        Registry.SetOnMoveLayer([this](TLayer* A, TLayer* B) { Moves << (A->Key() + u'>' + B->Key()); });
        Registry.SetOnUnload([this](const QString& AFile) { Unloads << AFile; });
        TLayerGroup* map = Registry.AddGroup(QStringLiteral("Map"));
        Master = Registry.AddGroupLayer(map, lkBuiltIn, QStringLiteral("base.map"), QStringLiteral("Map Layers"), ltLive,
                                        QStringLiteral("The master."));
        Registry.SetMaster(map, Master);
        Registry.AddGroupLayer(map, lkBuiltIn, QStringLiteral("base.a"), QStringLiteral("Coast"), ltLines, QString());
        TGroupLayers files = AddFiles(Registry.AddGroup(QStringLiteral("Files")));
        F1 = files.F1;
        F2 = files.F2;
        F2Part = files.Part;
        F3 = files.F3;
        TLayerGroup* plain = Registry.AddGroup(QStringLiteral("Plain"));
        Colored = Registry.AddGroupLayer(plain, lkBuiltIn, QStringLiteral("plain.colored"), QStringLiteral("Colored"),
                                         ltPolygons, QString());
        // The option's value holds alpha, blue, green and red from the high byte down: 0xFF0000FF
        // is opaque red.
        Colored->SetColorOption(QStringLiteral("TestColor"), 0xFF0000FF, QString());
        // Counts the calls and returns false, as a picker does that was cancelled, so no colour is
        // changed. The function is static and captures this fixture, which is why TearDown has to
        // take it back.
        TFormLayers::SetColorPickFunc([this](QWidget*, const QString&, TAlphaColor&) {
            ++Picks;
            return false;
        });
        Form = std::make_unique<TFormLayers>(&Registry);
        Form->resize(390, 700);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    void TearDown() override
    {
        // The form works on Registry through a bare pointer and goes first, while the registry and
        // the picker function still exist.
        Form.reset();
        TFormLayers::SetColorPickFunc(nullptr);
    }

    struct TGroupLayers
    {
        TLayer *F1, *F2, *Part, *F3;
    };
    // Adds the rows One, Two with its part, and Three. The key also makes the file's path:
    // "file.one" is opened from /maps/file.one.mapdata. The part gets no path of its own; its file
    // is that of its parent.
    TGroupLayers AddFiles(TLayerGroup* AGroup)
    {
        auto file = [&](const char* AKey, const char* AName) {
            TLayer* layer = Registry.AddGroupLayer(AGroup, lkMapDataFile, QString::fromLatin1(AKey),
                                                   QString::fromLatin1(AName), ltPoints, QStringLiteral("A file."));
            layer->SetOpenedFile(QStringLiteral("/maps/") + QString::fromLatin1(AKey) + QStringLiteral(".mapdata"));
            return layer;
        };
        TGroupLayers layers{};
        layers.F1 = file("file.one", "One");
        layers.F2 = file("file.two", "Two");
        layers.Part = Registry.AddChild(layers.F2, QStringLiteral("file.two.part"), QStringLiteral("Two's Part"),
                                        ltLines, QString());
        layers.F3 = file("file.three", "Three");
        return layers;
    }

    // In coordinates of the tree's viewport, which is where the mouse events are sent. The row has
    // to be visible: Qt gives no usable rectangle for an item under a collapsed parent.
    QPoint RowCenter(const QString& AId) const
    {
        return Form->Tree()->visualItemRect(Form->ItemOf(AId)).center();
    }

    // Drags one row onto another with a press, a short move of 8 pixels towards the target, a move
    // onto it and a release. Both centres are taken before the press, so nothing that happens
    // during the drag shifts the target.
    void Drag(const QString& AFrom, const QString& ATo, bool AEscape = false)
    {
        QWidget* viewport = Form->Tree()->viewport();
        const QPoint from = RowCenter(AFrom), to = RowCenter(ATo);
        SendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseMove, from + QPoint(0, from.y() < to.y() ? 8 : -8), Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseMove, to, Qt::LeftButton);
        // Read while the button is still down, because the pane removes the mark when the drag
        // ends.
        MarkItem = Form->InsertMarkItem();
        MarkAfter = Form->InsertMarkAfter();
        if (AEscape)
            QTest::keyClick(Form->Tree(), Qt::Key_Escape);
        // Sent after Escape too: the release that follows a cancelled drag must not move anything
        // either.
        SendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    // Read by the registry through the source set in SetUp, so a test could change the zoom by
    // assigning to it.
    double Zoom = 3.5;
    TLayerRegistry Registry;
    TLayer *Master = nullptr, *F1 = nullptr, *F2 = nullptr, *F2Part = nullptr, *F3 = nullptr, *Colored = nullptr;
    std::unique_ptr<TFormLayers> Form;
    QStringList Moves, Unloads;
    int Picks = 0;
    QTreeWidgetItem* MarkItem = nullptr;
    bool MarkAfter = false;
};

} // namespace

TEST(LayersPaneTexts, ColorZoomBarAndFontSize)
{
    // Alpha is the high byte, then blue, green and red. 0x80FF8000 has alpha 0x80, which is 128 of
    // 255 or 50%, and red 00, green 80, blue FF.
    EXPECT_EQ(TFormLayers::ColorText(0xFF0000FF), QStringLiteral("#FF0000, 100% opaque"));
    EXPECT_EQ(TFormLayers::ColorText(0x80FF8000), QStringLiteral("#0080FF, 50% opaque"));
    // The marker stops at the ends of -5 and 30.
    for (const auto& [level, x] : {std::pair{-25.0, 10}, {-5.0, 10}, {30.0, 105}, {100.0, 105}, {12.5, 58}})
        EXPECT_EQ(TFormLayers::ZoomBarX(level, 10, 96), x) << level;
    // 11 is 10.5 rounded to whole points, so it counts as no change and the half point is kept.
    // Other sizes are taken over within 4 to 72.
    EXPECT_DOUBLE_EQ(TFormLayers::FontSizeAfterDialog(10.5, 11), 10.5);
    EXPECT_DOUBLE_EQ(TFormLayers::FontSizeAfterDialog(10.5, 80), 72);
    EXPECT_DOUBLE_EQ(TFormLayers::FontSizeAfterDialog(10.5, 2), 4);
    EXPECT_DOUBLE_EQ(TFormLayers::FontSizeAfterDialog(10.5, 14), 14);
}

// The count line is checked against a registry with a master and 20 layers, of which the first 12
// are checked. The master isn't counted, or the line would say 21.
TEST(LayersPaneTexts, CountLineAndPolling)
{
    TLayerRegistry registry;
    double zoom = 3.5;
    // Captures the local by reference; zoom is declared before the registry and so outlives it.
    registry.SetZoomLevelSource([&zoom]() { return zoom; });
    TLayerGroup* group = registry.AddGroup(QStringLiteral("G"));
    TLayer* master = registry.AddGroupLayer(group, lkBuiltIn, QStringLiteral("g.master"), QStringLiteral("M"), ltLive,
                                            QString());
    registry.SetMaster(group, master);
    std::vector<TLayer*> layers;
    for (int i = 0; i < 20; ++i)
    {
        TLayer* layer = registry.AddGroupLayer(group, lkBuiltIn, QStringLiteral("g.%1").arg(i),
                                               QStringLiteral("L%1").arg(i), ltLines, QString());
        // With the range 10 to 20, the zoom 3.5 draws none of the layers and the zoom 12 draws
        // each checked one.
        layer->SetDefaultZoomRange(10, 20, false, QString());
        layer->SetVisible(i < 12);
        layers.push_back(layer);
    }
    TFormLayers form(&registry);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.CountLabel()->text(), QStringLiteral("12 of 20 layers shown, 0 drawn at zoom 3.5 (nothing drawn)"));
    // Changes made elsewhere show at the next poll.
    zoom = 12;
    layers[0]->SetVisible(false);
    // Neither change is announced to the form, so the test has to wait longer than one polling
    // interval before it looks.
    QTest::qWait(400);
    EXPECT_EQ(form.CountLabel()->text(), QStringLiteral("11 of 20 layers shown, 11 drawn at zoom 12"));
    // Row ids are "L" and the layer's key, or "G" and the group's name.
    EXPECT_EQ(form.ItemOf(QStringLiteral("Lg.0"))->checkState(0), Qt::Unchecked);
}

// Check boxes, nesting and picture numbers of the rows, before and after a layer reports a
// problem.
TEST_F(LayersTreeTest, ChecksGroupsAndPictures)
{
    QTreeWidgetItem* plain = Form->ItemOf(QStringLiteral("GPlain"));
    QTreeWidgetItem* map = Form->ItemOf(QStringLiteral("GMap"));
    ASSERT_TRUE(plain && map);
    // A group without master has no check box; with one it switches the master.
    EXPECT_FALSE(plain->flags().testFlag(Qt::ItemIsUserCheckable));
    // The flag alone isn't enough: Qt's item delegate draws a check box as soon as the item has a
    // check state, so a group without master must have none stored.
    EXPECT_FALSE(plain->data(0, Qt::CheckStateRole).isValid());
    EXPECT_TRUE(map->flags().testFlag(Qt::ItemIsUserCheckable));
    // Changing the state of the item acts like a click on its box, and the form passes it on to
    // the master.
    map->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(Master->Visible());
    EXPECT_EQ(Form->ItemOf(QStringLiteral("Lfile.two"))->parent(), Form->ItemOf(QStringLiteral("GFiles")));
    EXPECT_EQ(Form->ItemOf(QStringLiteral("Lfile.two.part"))->parent(), Form->ItemOf(QStringLiteral("Lfile.two")));
    // An opened file's layer uses the picture of its type moved up by 8; with a problem it gets
    // picture 18 whatever its type.
    EXPECT_EQ(TFormLayers::ImageIndexOf(F1), ltPoints + 8);
    F3->SetProblem(QStringLiteral("Unreadable."));
    EXPECT_EQ(TFormLayers::ImageIndexOf(F3), 18);
    // The problem was set on the layer directly, so the tree is rebuilt by hand. The rows are
    // looked up again afterwards instead of using pointers from before the rebuild.
    Form->RebuildTree();
    // A failed layer of an opened file has no check box.
    EXPECT_FALSE(Form->ItemOf(QStringLiteral("Lfile.three"))->flags().testFlag(Qt::ItemIsUserCheckable));
    EXPECT_EQ(Form->ItemOf(QStringLiteral("Lfile.three"))->text(0), QStringLiteral("Three (could not be read)"));
}

TEST_F(LayersTreeTest, DraggingMarksAndMovesOnce)
{
    // Upward: the line above the target row.
    Drag(QStringLiteral("Lfile.three"), QStringLiteral("Lfile.one"));
    // MarkItem and MarkAfter are the copies Drag took before the release; the form's own mark is
    // checked to be gone further down.
    EXPECT_EQ(MarkItem, Form->ItemOf(QStringLiteral("Lfile.one")));
    EXPECT_FALSE(MarkAfter);
    // The list has exactly one entry, so a drag asks for one move, not for one at every mouse
    // move. "file.three>file.one" reads: the dragged layer, then the layer it was dropped on.
    EXPECT_EQ(Moves, QStringList{QStringLiteral("file.three>file.one")});
    EXPECT_EQ(Form->InsertMarkItem(), nullptr);
    // Downward: below the target's last child; a part's row moves its file.
    Moves.clear();
    // The row under the pointer belongs to the part, but the move names file.two: the mark goes
    // below the part, so that One lands after the whole file and not inside it.
    Drag(QStringLiteral("Lfile.one"), QStringLiteral("Lfile.two.part"));
    EXPECT_EQ(MarkItem, Form->ItemOf(QStringLiteral("Lfile.two.part")));
    EXPECT_TRUE(MarkAfter);
    EXPECT_EQ(Moves, QStringList{QStringLiteral("file.one>file.two")});
    // Escape moves nothing; nor does a drop on a layer of another kind.
    Moves.clear();
    // Moves was cleared above, and both drags run before the one check, so either of them would
    // show up in it. Lbase.a is a built-in layer, the dragged one comes from a map data file.
    Drag(QStringLiteral("Lfile.one"), QStringLiteral("Lfile.three"), true);
    Drag(QStringLiteral("Lfile.one"), QStringLiteral("Lbase.a"));
    EXPECT_TRUE(Moves.isEmpty());
}

TEST_F(LayersTreeTest, ChipOpensThePickerOnAClickOnly)
{
    QWidget* viewport = Form->Tree()->viewport();
    // The chip's rectangle is in viewport coordinates, like the points SendMouse takes for this
    // widget.
    const QPoint chip = Form->ChipRect(Form->ItemOf(QStringLiteral("Lplain.colored"))).center();
    SendMouse(viewport, QEvent::MouseButtonPress, chip, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, chip, Qt::NoButton);
    EXPECT_EQ(Picks, 1);
    // A click on the chip also selects its row, even though the picker returned false.
    EXPECT_EQ(Form->SelectedLayer(), Colored);
    SendMouse(viewport, QEvent::MouseButtonPress, chip, Qt::LeftButton);
    // Released 40 pixels to the right, off the chip: this is no click, and the count stays at 1.
    SendMouse(viewport, QEvent::MouseButtonRelease, chip + QPoint(40, 0), Qt::NoButton);
    EXPECT_EQ(Picks, 1);
}

// Delete on a part unloads the file it belongs to, not the part alone, and the selection goes to
// the group's row instead of to a neighbouring file that a second Delete would then unload.
TEST_F(LayersTreeTest, UnloadKeepsTheGroupSelected)
{
    Form->Tree()->setCurrentItem(Form->ItemOf(QStringLiteral("Lfile.two.part")));
    QTest::keyClick(Form->Tree(), Qt::Key_Delete);
    EXPECT_EQ(Unloads, QStringList{QStringLiteral("/maps/file.two.mapdata")});
    EXPECT_EQ(Form->Tree()->currentItem(), Form->ItemOf(QStringLiteral("GFiles")));
}

// The complete information list for a group with a master and for a layer of an opened file. The
// comparison covers order and wording, so a new row in the pane has to be added here as well.
TEST_F(LayersTreeTest, InfoRowsOfAGroupAndAFileLayer)
{
    Form->Tree()->setCurrentItem(Form->ItemOf(QStringLiteral("GMap")));
    // The group "Map" holds the master and Coast. The count says 1, as the master has a row of its
    // own in the list.
    EXPECT_EQ(InfoRows(*Form), (QStringList{QStringLiteral("Name=Map"), QStringLiteral("What=A group of layers"),
                                            QStringLiteral("Master switch=Map Layers"),
                                            QStringLiteral("Shown=Yes: the layers below that are checked are drawn"),
                                            QStringLiteral("Layers=1, 1 checked")}));
    Form->Tree()->setCurrentItem(Form->ItemOf(QStringLiteral("Lfile.one")));
    // The order counts Coast, One, Two, Two's Part, Three and Colored, which makes 6 without the
    // master, and One is the second.
    EXPECT_EQ(InfoRows(*Form),
              (QStringList{QStringLiteral("Name=One"), QStringLiteral("Group=Files"), QStringLiteral("Type=Points"),
                           QStringLiteral("Source=Map data file layer of a file you opened"),
                           QStringLiteral("File=/maps/file.one.mapdata"), QStringLiteral("Shown=Yes"),
                           QStringLiteral("Zoom levels=min to max (the default)"), QStringLiteral("Key=file.one"),
                           QStringLiteral("Drawing order=2 of 6 (1 is drawn first)"),
                           QStringLiteral("Order=Drag it up or down to change its drawing order"),
                           QStringLiteral("Pinned=No (right-click the layer to pin it)")}))
        << InfoRows(*Form).join(u'\n').toStdString();
}

// Typing into the zoom fields. setText doesn't emit editingFinished, so the test emits it by hand
// after each text, as leaving the field would.
TEST_F(LayersTreeTest, ZoomEdits)
{
    Form->Tree()->setCurrentItem(Form->ItemOf(QStringLiteral("Lfile.one")));
    auto* from = Form->findChild<QLineEdit*>(QStringLiteral("EditFrom"));
    auto* to = Form->findChild<QLineEdit*>(QStringLiteral("EditTo"));
    auto* factors = Form->findChild<QLabel*>(QStringLiteral("LabelFactors"));
    EXPECT_EQ(from->text(), QStringLiteral("min"));
    EXPECT_EQ(factors->text(), QStringLiteral("Drawn from the lowest zoom to the highest zoom"));
    // A comma is taken as the decimal separator as well as a point. The label's 5.33 is 1.25
    // raised to the power 7.5.
    from->setText(QStringLiteral("7,5"));
    emit from->editingFinished();
    EXPECT_DOUBLE_EQ(F1->ZoomMin(), 7.5);
    EXPECT_EQ(factors->text(), QStringLiteral("Drawn from 5.33x to the highest zoom"));
    // A maximum of 3 below the minimum of 7.5 is stored as typed and not corrected; the label
    // tells the user that nothing will be drawn.
    to->setText(QStringLiteral("3"));
    emit to->editingFinished();
    EXPECT_DOUBLE_EQ(F1->ZoomMax(), 3);
    EXPECT_TRUE(factors->text().endsWith(QStringLiteral(" (the range is empty: nothing is drawn)")));
    // An unreadable text puts the stored level back.
    from->setText(QStringLiteral("soon"));
    emit from->editingFinished();
    // The level comes back written with a point, although it was typed with a comma.
    EXPECT_EQ(from->text(), QStringLiteral("7.5"));
}

// ---------------------------------------------------------------------------
// In the main window

namespace {

// Runs the pane inside the real main window and adds ways to reach its dock, its fields and its
// stored settings. A test calls Start first, usually after WriteConfig, and then ShowByView unless
// the configuration already shows the pane. Helpers that go through TFormLayers::Instance() need
// the pane to exist.
class LayersPaneTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        // The picker function and the pending key are static and outlast the window. Left set,
        // they would reach into the next test of the same process, the picker with references to
        // locals that are gone.
        TFormLayers::SetColorPickFunc(nullptr);
        MainWindowTest::TearDown();
        TFormLayers::PendingSelectKey.clear();
    }

    // Null until the pane has been created; tests use this to tell "not yet made" from "hidden".
    QDockWidget* Dock() const { return TLayersPaneHost::Current() ? TLayersPaneHost::Current()->Dock() : nullptr; }
    QAction* ViewLayers() const { return Form->Command(QStringLiteral("CmdViewLayers")); }
    // Triggers the View command, which toggles: called while the pane is shown, it would hide it.
    void ShowByView()
    {
        ViewLayers()->trigger();
        QTest::qWait(100);
    }
    // Lets the event loop run, since the pane carries out some changes after the signal that
    // caused them has returned.
    static void ApplyQueued() { QTest::qWait(50); }
    // Finds the part by its key at every call. Changing a grid set's definition rebuilds the sets,
    // so a pointer from before such a change shouldn't be used after it.
    TGridPart* Part(const QString& AKey) const
    {
        return TGridLines::PartOf(Form->Layers().LayerRegistry()->Find(AKey));
    }
    void Select(const QString& AKey) const { TFormLayers::Instance()->SelectKey(AKey); }
    template <class T> T* Child(const char* AName) const
    {
        return TFormLayers::Instance()->findChild<T*>(QString::fromLatin1(AName));
    }
    // The default is -1, so a value that was not stored can't pass for one of the sizes the tests
    // expect.
    static int LayersInt(const char* AName)
    {
        return Config->ReadInt(QStringLiteral("Layers"), QString::fromLatin1(AName), -1, false);
    }
    static QRect StoredFloatBounds()
    {
        return QRect(LayersInt("FloatLeft"), LayersInt("FloatTop"), LayersInt("FloatWidth"), LayersInt("FloatHeight"));
    }
    // A point of the map in screen coordinates, AX and AY its share (0..1) of
    // the map's width and height.
    QPoint MapPoint(double AX, double AY) const
    {
        QWidget* map = Form->MapCtrl();
        return map->mapToGlobal(QPoint(int(map->width() * AX), int(map->height() * AY)));
    }
    // Drags the pane by its title to AGlobal with the mouse, in steps as a
    // hand moves; once Qt has taken the pointer for the drag, the events go
    // to the widget that holds it. The grabbed point of the title: AGrab.
    void DragTitleTo(const QPoint& AGlobal, QPoint* AGrab = nullptr)
    {
        QWidget* title = Dock()->findChild<QWidget*>(QStringLiteral("PaneTitle"));
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_NE(title, nullptr);
        const QPoint from = title->mapToGlobal(QPoint(40, title->height() / 2));
        // Measured from the dock's top left corner. After a drop the dock's position plus this
        // offset has to be the drop point again.
        if (AGrab)
            *AGrab = from - Dock()->mapToGlobal(QPoint(0, 0));
        // Asked anew before each event, because the grabber can change in the middle of the drag.
        const auto target = [title]() { return QWidget::mouseGrabber() ? QWidget::mouseGrabber() : title; };
        QTest::mousePress(title, Qt::LeftButton, {}, title->mapFromGlobal(from));
        constexpr int steps = 16;
        for (int i = 1; i <= steps; ++i)
        {
            QWidget* receiver = target();
            // The point is computed in screen coordinates and mapped to the receiver only now, as
            // the receiver moves along with the drag. Multiplying before dividing makes step 16 of
            // 16 land exactly on AGlobal.
            QTest::mouseMove(receiver, receiver->mapFromGlobal(from + (AGlobal - from) * i / steps));
            QTest::qWait(5);
        }
        QWidget* receiver = target();
        QTest::mouseRelease(receiver, Qt::LeftButton, {}, receiver->mapFromGlobal(AGlobal));
        // Leaves time for the docking or floating that follows the release.
        QTest::qWait(200);
    }
};

} // namespace

// The pane is made on its first showing, not at the start of the program, and without stored
// settings it docks on the left, 390 pixels wide.
TEST_F(LayersPaneTest, FirstShowDocksLeftAndViewFollows)
{
    Start();
    EXPECT_EQ(Dock(), nullptr);
    EXPECT_FALSE(ViewLayers()->isChecked());
    ShowByView();
    ASSERT_NE(Dock(), nullptr);
    EXPECT_TRUE(ViewLayers()->isChecked());
    EXPECT_EQ(Form->dockWidgetArea(Dock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(Dock()->width(), 390);
    // Read with the default false here and true below, the opposite of the expected value each
    // time, so the check fails if nothing was stored.
    EXPECT_TRUE(Config->ReadBool(QStringLiteral("Layers"), QStringLiteral("Pane"), false, false));
    // The pane's close button hides it; View > Layers follows.
    Dock()->findChild<QToolButton*>(QStringLiteral("BtnPaneClose"))->click();
    EXPECT_FALSE(Form->LayersPane().PaneShown());
    EXPECT_FALSE(ViewLayers()->isChecked());
    EXPECT_FALSE(Config->ReadBool(QStringLiteral("Layers"), QStringLiteral("Pane"), true, false));
}

TEST_F(LayersPaneTest, StoredSideFloatAndCollapse)
{
    WriteConfig(QString(), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Layers"), QStringLiteral("Pane"), true);
        // Written in capitals on purpose: the side is recognised whatever its case.
        AConfig.WriteString(QStringLiteral("Layers"), QStringLiteral("PaneSide"), QStringLiteral("RIGHT"));
        // Bounds on no screen.
        for (const auto& [name, value] : {std::pair{"FloatLeft", -30000}, {"FloatTop", -30000},
                                         {"FloatWidth", 300}, {"FloatHeight", 400}})
            AConfig.WriteInt(QStringLiteral("Layers"), QString::fromLatin1(name), value);
    });
    Start();
    ASSERT_NE(Dock(), nullptr);
    EXPECT_TRUE(ViewLayers()->isChecked());
    EXPECT_EQ(Form->dockWidgetArea(Dock()), Qt::RightDockWidgetArea);
    TLayersPaneHost* host = TLayersPaneHost::Current();
    const QRect docked = host->DockedRect(false);
    const QRect bounds = host->FloatBounds();
    // The bounds at -30000 are dropped as a whole, width included, and the default takes their
    // place: 390 wide, 40 pixels in from the docked pane's right edge and 24 below its top. The
    // height is the docked height less 48, kept within 300 to 700: 900 gives 700, 500 gives 452.
    // QRect::right() is the last pixel inside, hence the + 1.
    EXPECT_EQ(bounds, QRect(docked.right() + 1 - 390 - 40, docked.top() + 24, 390,
                            std::max(300, std::min(docked.height() - 48, 700))));
    // Float and back.
    Dock()->findChild<QToolButton*>(QStringLiteral("BtnPaneFloat"))->click();
    ApplyQueued();
    EXPECT_TRUE(Dock()->isFloating());
    EXPECT_TRUE(Config->ReadBool(QStringLiteral("Layers"), QStringLiteral("PaneFloat"), false, false));
    // 390 and not the 300 from the configuration, so floating has replaced the unusable bounds in
    // the store.
    EXPECT_EQ(Config->ReadInt(QStringLiteral("Layers"), QStringLiteral("FloatWidth"), 0, false), 390);
    Dock()->findChild<QToolButton*>(QStringLiteral("BtnPaneDock"))->click();
    ApplyQueued();
    EXPECT_FALSE(Dock()->isFloating());
    EXPECT_EQ(Form->dockWidgetArea(Dock()), Qt::RightDockWidgetArea);
    EXPECT_FALSE(Config->ReadBool(QStringLiteral("Layers"), QStringLiteral("PaneFloat"), true, false));
    // Hidden and shown again: docked at the stored width.
    ViewLayers()->trigger();
    EXPECT_FALSE(ViewLayers()->isChecked());
    ShowByView();
    EXPECT_EQ(Dock()->width(), 390);
}

// The side splitter dragged with the mouse: to 300 px the pane keeps that
// width and stores it; below 10 px the pane hides, View > Layers follows, and
// showing it again gives it the stored width.
TEST_F(LayersPaneTest, DraggingTheSplitterBelowTenPixelsHidesThePane)
{
    Start();
    ShowByView();
    ASSERT_EQ(Form->dockWidgetArea(Dock()), Qt::LeftDockWidgetArea);
    ASSERT_EQ(Dock()->width(), 390);
    // The separator lies between the pane and the map; a drag moves the
    // pane's edge by as much as the pointer. The mouse acts on the window
    // as the pointer does: the window finds the separator under it.
    const auto dragSplitterBy = [this](int ADelta) {
        // All positions are read inside the lambda, so the second drag starts at the separator's
        // new place.
        QWindow* window = Form->windowHandle();
        // The middle of the gap. With the pane's last pixel at 389 and the map's first at 394, the
        // gap is 390 to 393 and x becomes 392.
        const int x = (Dock()->geometry().right() + Form->centralWidget()->geometry().left() + 1) / 2;
        const QPoint from = Form->mapTo(Form->window(), QPoint(x, Dock()->geometry().center().y()));
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        constexpr int steps = 8;
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(window, from + QPoint(ADelta * i / steps, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(ADelta, 0));
    };
    // 390 less 90 is 300. The layout follows the mouse with a delay, so the width is waited for.
    dragSplitterBy(-90);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dock()->width() == 300; })) << Dock()->width();
    EXPECT_TRUE(Form->LayersPane().PaneShown());
    EXPECT_EQ(LayersInt("PaneWidth"), 300);

    // 300 less 295 leaves 5 pixels, below the limit of 10.
    dragSplitterBy(-295);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->LayersPane().PaneShown(); })) << Dock()->width();
    EXPECT_FALSE(ViewLayers()->isChecked());
    EXPECT_FALSE(Config->ReadBool(QStringLiteral("Layers"), QStringLiteral("Pane"), true, false));
    // The width of 5 or less passed on the way must not be stored, or the pane would come back as
    // a sliver.
    EXPECT_EQ(LayersInt("PaneWidth"), 300);
    ShowByView();
    EXPECT_TRUE(Form->LayersPane().PaneShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dock()->width() == 300; })) << Dock()->width();
}

TEST_F(LayersPaneTest, SelectLayerBeforeThePaneExists)
{
    Start();
    // There is no pane yet, so the key is kept in PendingSelectKey. The pane takes it over when it
    // is created and clears it, which the last check confirms.
    TFormLayers::SelectLayer(QStringLiteral("base.grid"));
    ShowByView();
    EXPECT_EQ(TFormLayers::Instance()->SelectedLayer()->Key(), QStringLiteral("base.grid"));
    EXPECT_TRUE(TFormLayers::PendingSelectKey.isEmpty());
}

// Edits one grid set through the pane's fields, then copies it, then recolours a special line. The
// steps build on each other: the spacing of 90 reached by the change of kind is what the copy is
// checked for.
TEST_F(LayersPaneTest, GridLineEditor)
{
    Start();
    ShowByView();
    TFormLayers* pane = TFormLayers::Instance();
    ASSERT_TRUE(Part(QStringLiteral("base.grid.set1")));
    Select(QStringLiteral("base.grid.set1"));
    auto* spacing = Child<QLineEdit>("GridSpacing");
    // The text is set, finished by hand and given time, because the pane redefines the set from
    // the event loop.
    auto apply = [&](const char* AText) {
        spacing->setText(QString::fromLatin1(AText));
        emit spacing->editingFinished();
        ApplyQueued();
    };
    // Taken from the set as it is, so that the test holds whichever kind the set starts with.
    const TGridLineKind kind = Part(QStringLiteral("base.grid.set1"))->Kind();
    const double before = Part(QStringLiteral("base.grid.set1"))->Spacing();
    // A spacing of 0 is refused and the field shows the former one again.
    apply("0");
    EXPECT_EQ(spacing->text(), GridSpacingText(before));
    // Too large a spacing is cut to the largest the kind allows, 90 for parallels and 180 for
    // meridians.
    apply("200");
    EXPECT_DOUBLE_EQ(Part(QStringLiteral("base.grid.set1"))->Spacing(), kind == gkParallels ? 90 : 180);
    // The redefined set stays selected.
    EXPECT_EQ(pane->SelectedLayer()->Key(), QStringLiteral("base.grid.set1"));
    apply("2,5");
    EXPECT_DOUBLE_EQ(Part(QStringLiteral("base.grid.set1"))->Spacing(), 2.5);
    // Meridians every 120 switched to parallels: every 90.
    Child<QComboBox>("GridKind")->setCurrentIndex(1);
    // Index 1 of the box is meridians and index 0 parallels. The wait inside apply also lets the
    // change of kind take effect. 120 is allowed for meridians but not for parallels, so it is cut
    // to 90 below.
    apply("120");
    EXPECT_EQ(Part(QStringLiteral("base.grid.set1"))->Kind(), gkMeridians);
    Child<QComboBox>("GridKind")->setCurrentIndex(0);
    ApplyQueued();
    EXPECT_EQ(Part(QStringLiteral("base.grid.set1"))->Kind(), gkParallels);
    EXPECT_DOUBLE_EQ(Part(QStringLiteral("base.grid.set1"))->Spacing(), 90);
    // Width 12 stores 10.
    auto* width = Child<QLineEdit>("GridWidth");
    width->setText(QStringLiteral("12"));
    emit width->editingFinished();
    // Fetched after the edit, and its owner is asked for the style because widths and colours are
    // kept by TGridLines, not by the part.
    TGridPart* set = Part(QStringLiteral("base.grid.set1"));
    EXPECT_EQ(set->Owner()->Style(set).Width, 10);
    // New copies the set right after it and selects the copy.
    const int count = set->Owner()->SetCount();
    Child<QPushButton>("GridNewBtn")->click();
    ApplyQueued();
    // The owner is reached through a fresh lookup, as New has changed the list of sets.
    TGridLines* lines = Part(QStringLiteral("base.grid.set1"))->Owner();
    ASSERT_EQ(lines->SetCount(), count + 1);
    // base.grid.set1 is at index 0, so its copy is at index 1, with the same spacing.
    EXPECT_EQ(pane->SelectedLayer()->Key(), lines->Sets(1)->Key());
    EXPECT_DOUBLE_EQ(lines->Sets(1)->Spacing(), 90);
    // A queued change whose part has gone does nothing.
    bool ran = false;
    // The change names its part by key and looks it up when it runs. The callback captures ran by
    // reference, so the queue has to be worked off before this test ends.
    pane->ChangeGridLater(lines, QStringLiteral("base.grid.set999"), [&ran](TGridPart*) {
        ran = true;
        return QString();
    });
    ApplyQueued();
    EXPECT_FALSE(ran);
    // A one-colour part: the picked colour is the pole colour too.
    TFormLayers::SetColorPickFunc([](QWidget*, const QString&, TAlphaColor& AColor) {
        // The picker's colours hold alpha, red, green and blue from the high byte down, while the
        // style keeps another form; AlphaColorToColor converts between them.
        AColor = 0xFF112233;
        return true;
    });
    Select(QStringLiteral("base.grid.special.equator"));
    TGridPart* equator = Part(QStringLiteral("base.grid.special.equator"));
    // OneColor is the precondition for the check below: a part with two colours would keep its
    // pole colour.
    ASSERT_TRUE(equator && equator->OneColor());
    Child<QPushButton>("GridEquBtn")->click();
    EXPECT_EQ(lines->Style(equator).EquatorColor, AlphaColorToColor(0xFF112233));
    EXPECT_EQ(lines->Style(equator).PoleColor, lines->Style(equator).EquatorColor);
}

// The definition is changed at the TGridLines object and not through the pane, as other code in
// the program may do. The keys are compared and not the layers, since a rebuild may replace the
// objects.
TEST_F(LayersPaneTest, AGridSetChangeElsewhereKeepsTheSelection)
{
    Start();
    ShowByView();
    Select(QStringLiteral("base.grid.set2"));
    TGridLines* lines = Part(QStringLiteral("base.grid.set1"))->Owner();
    // Changed outside the pane: the hooks bracket the rebuild.
    lines->SetDefinition(Part(QStringLiteral("base.grid.set1")), gkMeridians, 45);
    EXPECT_EQ(TFormLayers::Instance()->SelectedLayer()->Key(), QStringLiteral("base.grid.set2"));
}

TEST_F(LayersPaneTest, PicturesDockedAndFloating)
{
    // Both settings are written out, so the stored pictures don't hang on their defaults.
    WriteConfig(QString(), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("NightShading"), false);
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("NightTerminator"), false);
    });
    Start();
    // The docked pane is as high as the main window: the window gets a size
    // of the test's own, the same on any screen, in which the tree keeps its
    // stored height above pages that are higher than they need.
    Form->showNormal();
    const QSize size(1000, 800);
    Form->resize(size);
    // The window system applies the new size later and may do so in steps, so both conditions are
    // waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->isMaximized() && Form->size() == size; }))
        << Form->width() << "x" << Form->height();
    ShowByView();
    TFormLayers::Instance()->SelectKey(QStringLiteral("base.coastlines"));
    // Long enough for the pane's poll to have brought the count line up to date before the picture
    // is taken.
    QTest::qWait(400);
    const QImage docked = Dock()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The limit grows with the picture: one fiftieth of its pixels, so 4680 for one of 390 by 600.
    // Small differences in how text is drawn don't fail the test.
    EXPECT_TRUE(testsupport::MatchesFixtureImage(docked, QStringLiteral("app/layers-pane-docked"),
                                                 docked.width() * docked.height() / 50, 24));
    TLayersPaneHost::Current()->FloatAt(QRect(100, 100, 390, 600));
    QTest::qWait(300);
    const QImage floating = Dock()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(testsupport::MatchesFixtureImage(floating, QStringLiteral("app/layers-pane-floating"),
                                                 floating.width() * floating.height() / 50, 24));
}

// Dragged by its caption onto the other side, the pane docks there: the side
// is stored, the dock button offers the side it left, and the next start
// docks it there.
TEST_F(LayersPaneTest, DraggedOntoTheOtherSideItDocksAndStaysThere)
{
    Start();
    ShowByView();
    ASSERT_EQ(Form->dockWidgetArea(Dock()), Qt::LeftDockWidgetArea);
    // 98% across the map and halfway down, close to its right edge, where a dock is taken in on
    // that side.
    DragTitleTo(MapPoint(0.98, 0.5));
    EXPECT_FALSE(Dock()->isFloating());
    EXPECT_EQ(Form->dockWidgetArea(Dock()), Qt::RightDockWidgetArea);
    EXPECT_FALSE(TLayersPaneHost::Current()->DockedLeft());
    EXPECT_EQ(Config->ReadString(QStringLiteral("Layers"), QStringLiteral("PaneSide"), QString(), false),
              QStringLiteral("Right"));
    EXPECT_EQ(Dock()->width(), 390);
    auto* dock = Dock()->findChild<QToolButton*>(QStringLiteral("BtnPaneDock"));
    // The button offers the side opposite to the current one, so its text has to change with the
    // docking.
    EXPECT_EQ(dock->toolTip(), QStringLiteral("Dock on the left (or drag the caption there)"));
    Close();

    // A second start with the configuration the first one left. ShowByView isn't called: the pane
    // comes up by itself because it was shown at the close.
    Start();
    ASSERT_NE(Dock(), nullptr);
    EXPECT_EQ(Form->dockWidgetArea(Dock()), Qt::RightDockWidgetArea);
    // The pane is docked already, so the button moves it over to the other side.
    Dock()->findChild<QToolButton*>(QStringLiteral("BtnPaneDock"))->click();
    ApplyQueued();
    EXPECT_EQ(Form->dockWidgetArea(Dock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(Config->ReadString(QStringLiteral("Layers"), QStringLiteral("PaneSide"), QString(), false),
              QStringLiteral("Left"));
}

// The floating pane dragged onto a side docks there and keeps the bounds it
// floated at; dragged from the side onto the map it floats at those bounds'
// size with the grabbed point under the pointer, and stores where it is.
TEST_F(LayersPaneTest, DockingByDraggingKeepsTheFloatBoundsAndADropFloatsAtThem)
{
    // Stored as shown and floating at bounds that lie on the screen, so Start brings the pane up
    // floating at exactly these.
    WriteConfig(QString(), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Layers"), QStringLiteral("Pane"), true);
        AConfig.WriteBool(QStringLiteral("Layers"), QStringLiteral("PaneFloat"), true);
        for (const auto& [name, value] :
             {std::pair{"FloatLeft", 300}, {"FloatTop", 200}, {"FloatWidth", 320}, {"FloatHeight", 450}})
            AConfig.WriteInt(QStringLiteral("Layers"), QString::fromLatin1(name), value);
    });
    Start();
    ASSERT_NE(Dock(), nullptr);
    ASSERT_TRUE(Dock()->isFloating());
    EXPECT_EQ(Dock()->geometry(), QRect(300, 200, 320, 450));
    DragTitleTo(MapPoint(0.98, 0.5));
    EXPECT_FALSE(Dock()->isFloating());
    EXPECT_EQ(Form->dockWidgetArea(Dock()), Qt::RightDockWidgetArea);
    // The drag has carried the floating window across the screen, but the positions on the way are
    // not stored: the bounds are still those from before the drag.
    EXPECT_EQ(StoredFloatBounds(), QRect(300, 200, 320, 450));
    EXPECT_FALSE(Config->ReadBool(QStringLiteral("Layers"), QStringLiteral("PaneFloat"), true, false));

    QPoint grab;
    const QPoint drop = MapPoint(0.4, 0.3);
    DragTitleTo(drop, &grab);
    ASSERT_TRUE(Dock()->isFloating());
    const QRect floating = Dock()->geometry();
    EXPECT_EQ(floating.size(), QSize(320, 450));
    // The caption point that was pressed ends up under the pointer, though the pane changed from
    // its docked size to 320 by 450 on the way.
    EXPECT_EQ(floating.topLeft() + grab, drop);
    EXPECT_TRUE(Dock()->screen()->availableGeometry().contains(floating));
    EXPECT_EQ(StoredFloatBounds(), floating);
}

// Dropped near the bottom of the screen without stored bounds, the pane
// floats at the default size, on the screen.
TEST_F(LayersPaneTest, ACaptionDropNearTheScreensEdgeFloatsOnTheScreen)
{
    Start();
    ShowByView();
    const QRect docked = TLayersPaneHost::Current()->DockedRect(true);
    // The same default size as for unusable bounds. It is worked out from the docked height, so
    // the test suits a screen of any height.
    const QSize size(390, std::max(300, std::min(docked.height() - 48, 700)));
    // The pointer holds the pane by its caption, and the pane is at least 300 high. At 97% of the
    // map's height it would hang over the lower edge unless it is moved up.
    DragTitleTo(MapPoint(0.5, 0.97));
    ASSERT_TRUE(Dock()->isFloating());
    const QRect floating = Dock()->geometry();
    EXPECT_EQ(floating.size(), size);
    EXPECT_TRUE(Dock()->screen()->availableGeometry().contains(floating))
        << floating.x() << "," << floating.y() << " " << floating.width() << "x" << floating.height();
    EXPECT_EQ(StoredFloatBounds(), floating);
}

// The floating pane dragged by its caption below the bottom of the screen
// comes to rest on the screen, and is stored there.
TEST_F(LayersPaneTest, TheFloatingPaneIsNotLeftBelowTheScreen)
{
    Start();
    ShowByView();
    const QRect floated(100, 100, 390, 500);
    TLayersPaneHost::Current()->FloatAt(floated);
    // The window system places the window later. Starting the drag earlier would measure the
    // caption at the old position.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dock()->isVisible() && Dock()->geometry() == floated; }));
    const QRect area = Dock()->screen()->availableGeometry();
    // 200 pixels below the usable area, so that without a correction even the caption would be out
    // of reach.
    DragTitleTo(QPoint(area.center().x(), area.bottom() + 200));
    ASSERT_TRUE(Dock()->isFloating());
    // The pane is put back some time after the release, so the result is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.contains(Dock()->geometry()); }))
        << Dock()->geometry().x() << "," << Dock()->geometry().y() << " " << Dock()->geometry().width() << "x"
        << Dock()->geometry().height();
    // It is moved and not shrunk to fit, and the stored bounds are the corrected ones.
    EXPECT_EQ(Dock()->size(), floated.size());
    EXPECT_EQ(StoredFloatBounds(), Dock()->geometry());
}

// A map-data part is drawn without its colour's alpha, and in the file's own
// colour while its option holds the default: its Style page shows that
// colour, the picker opens at it, and a pick is stored opaque.
TEST_F(LayersPaneTest, AMapDataPartShowsAndStoresTheColourTheMapDraws)
{
    WriteConfig(QString(), NoDatabaseNorShippedLayerFiles);
    Start();
    // Makes a layer with one line from (0, 5000000) to (10000000, 10000000), in ten-millionths of
    // a degree. Without ALineColor the metadata has no line colour, and the part draws in the
    // option's default.
    const auto layer = [](const char* AFolder, const char* ALineColor) {
        TMapDataLayer result;
        result.Folder = QString::fromLatin1(AFolder);
        result.HasGeometry = true;
        result.Features = {TMapFeature{{TMapPath{false, {TMapPoint{0, 5000000}, TMapPoint{10000000, 10000000}}}}}};
        if (ALineColor)
            result.Metadata.AddMap(QStringLiteral("line-color"), QString::fromLatin1(ALineColor));
        return result;
    };
    TMapDataFile file;
    file.Layers = {layer("own", "#102030"), layer("plain", nullptr)};
    const QString name = testsupport::TempFolder() + QStringLiteral("/test.mapdata");
    // The keys come from the file's name, the layer's folder and the part: "test.mapdata" and
    // "own" give map.test.own.lines.
    WriteMapDataFile(name, file);
    ASSERT_EQ(Form->Layers().OpenLayerFiles({name}), QString());
    ShowByView();
    ASSERT_NE(Form->Layers().LayerRegistry()->Find(QStringLiteral("map.test.own.lines")), nullptr);
    Select(QStringLiteral("map.test.own.lines"));
    auto* text = Child<QLabel>("LabelColorText");
    EXPECT_EQ(text->text(), QStringLiteral("#102030, 100% opaque"));
    EXPECT_EQ(Child<QLabel>("LabelColorDefault")->text(), QStringLiteral("Default: #102030, 100% opaque"));
    EXPECT_EQ(Child<QFrame>("ShapeSwatch")->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));

    // Keeps the colour the picker was opened with, which is checked separately from the colour it
    // returns.
    TAlphaColor offered = 0;
    TFormLayers::SetColorPickFunc([&offered](QWidget*, const QString&, TAlphaColor& AColor) {
        offered = AColor;
        // Opaque red in the picker's order of alpha, red, green, blue. The values ColorText takes
        // have red and blue the other way round.
        AColor = 0xFFFF0000;
        return true;
    });
    QTest::mouseClick(Child<QPushButton>("BtnChangeColor"), Qt::LeftButton);
    EXPECT_EQ(offered, 0xFF102030u);
    EXPECT_EQ(Config->ReadString(QStringLiteral("Global"), QStringLiteral("map.test.own.LineColor"), QString()),
              QStringLiteral("FF000000"));
    EXPECT_EQ(text->text(), QStringLiteral("#FF0000, 100% opaque"));
    EXPECT_EQ(Child<QFrame>("ShapeSwatch")->palette().color(QPalette::Window), QColor(0xFF, 0, 0));

    Select(QStringLiteral("map.test.plain.lines"));
    // The same label now shows the option's default, as this layer's file names no colour.
    EXPECT_EQ(text->text(), QStringLiteral("#FF8C00, 100% opaque"));

    // The option's default colour picked for the part that draws the file's
    // own colour at the default: the map draws the pick.
    Select(QStringLiteral("map.test.own.lines"));
    // The pick equals the option's default, so comparing values can't tell it from "never picked".
    // It has to count as a choice all the same, or the map would go on drawing #102030; the
    // enabled reset button below shows that it does.
    TFormLayers::SetColorPickFunc([](QWidget*, const QString&, TAlphaColor& AColor) {
        AColor = 0xFFFF8C00;
        return true;
    });
    QTest::mouseClick(Child<QPushButton>("BtnChangeColor"), Qt::LeftButton);
    EXPECT_EQ(text->text(), QStringLiteral("#FF8C00, 100% opaque"));
    EXPECT_EQ(Child<QFrame>("ShapeSwatch")->palette().color(QPalette::Window), QColor(0xFF, 0x8C, 0x00));
    EXPECT_TRUE(Child<QPushButton>("BtnResetColor")->isEnabled());
    // The other layer's line, in that colour too, lies on it: off.
    Form->Layers().LayerRegistry()->Find(QStringLiteral("map.test.plain"))->SetVisible(false);
    TWorldMapGL* map = Form->MapCtrl();
    map->SetZoom(10);
    // The line's midpoint: latitude 0.75 lies between 0.5 and 1, longitude 0.5 between 0 and 1. So
    // the line runs through the middle of the picture.
    map->SetMapCenter(TLatLon{0.75, 0.5});
    // The window applies changed colours once the click has been handled.
    const auto drawn = [map](TColor AColor) {
        // Waits for up to 5 seconds. The list is tested for being empty first, because front()
        // needs an element, and the first entry is this line only while the other layer is off.
        return QTest::qWaitFor(
            [map, AColor] { return !map->LineLayers().isEmpty() && map->LineLayers().front().Color == AColor; }, 5000);
    };
    EXPECT_TRUE(drawn(RGBToColor(0xFF8C00)));
    const int orange = CountColor(map->grabFramebuffer(), qRgb(0xFF, 0x8C, 0x00));
    // More than 20 pixels show that the line itself is there; it also keeps the limit of a quarter
    // used at the end at 5 or more.
    EXPECT_GT(orange, 20) << "the line in the picked colour";

    // Reset to Default: the file's colour again.
    QTest::mouseClick(Child<QPushButton>("BtnResetColor"), Qt::LeftButton);
    EXPECT_EQ(text->text(), QStringLiteral("#102030, 100% opaque"));
    EXPECT_TRUE(drawn(RGBToColor(0x102030)));
    // Measured against the earlier count and not against zero, so that a few pixels of this colour
    // elsewhere in the map do no harm.
    EXPECT_LT(CountColor(map->grabFramebuffer(), qRgb(0xFF, 0x8C, 0x00)), orange / 4);
}
