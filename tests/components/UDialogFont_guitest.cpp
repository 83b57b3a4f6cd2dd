// Dialog font enlargement: the minimum at a density, own fonts kept or
// raised, lists and property grids growing with the font, word-wrapped
// labels pushing down what they overlap.
#include "components/PropGridRows.h"
#include "components/UDialogFont.h"
#include "components/VGrids.h"
#include "foundation/URounding.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Checks font enlargement by its results. The dialog tests start from a form with an 11-pixel
// font, call EnlargeDialogFont on it and compare fonts, sizes and positions with the old values
// times 13/11, since 13 pixels is the minimum expected when no density is passed. Two table tests
// check the minimum height and the growth factor of lists without a form. The last test shows a
// real window whose tool bar is too wide for the screen.
QFont PixelFont(int APixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(APixels);
    return font;
}

// A window laid out by geometry with an 11-pixel font.
struct ElevenPixelForm
{
    // Widgets made with new take this form as parent and are deleted with it, so a test frees
    // nothing itself.
    QWidget Form;
    ElevenPixelForm()
    {
        Form.setFont(PixelFont(11));
        Form.resize(300, 200);
    }
};

// A property grid widget is not needed to test what the enlargement does to
// one: its rows and name column live in the model.
class GridWidget : public QWidget, public TPrGridModel
{
public:
    using QWidget::QWidget;
};

// A size of the 11-pixel form after scaling to 13 pixels.
int MulDivForTest(int AValue)
{
    return MulDiv(AValue, 13, 11);
}

} // namespace

TEST(UDialogFont, MinimumHeightFollowsTheDensity)
{
    struct Case
    {
        int PPI, Min;
    };
    // The minimum is 13 x PPI / 96, rounded: 144 gives 19.5 and so 20, 120 gives 16.25 and so 16.
    // A density of 0 gives 0.
    for (const Case c : {Case{96, 13}, Case{144, 20}, Case{120, 16}, Case{192, 26}, Case{0, 0}})
        EXPECT_EQ(DialogMinFontHeight(c.PPI), c.Min) << c.PPI;
}

TEST(UDialogFont, EnlargesTheFormAndScalesWhatItPlaces)
{
    ElevenPixelForm f;
    auto* edit = new QWidget(&f.Form);
    // All four numbers are multiples of 11, so scaling by 13/11 is exact (110 becomes 130) and
    // rounding cannot affect the check.
    edit->setGeometry(11, 22, 110, 33);
    auto* big = new QLabel(QStringLiteral("big"), &f.Form);
    // An own font already above the minimum stays at 16; it is not scaled to 16 x 13/11 = 18.9.
    big->setFont(PixelFont(16));
    auto* small = new QLabel(QStringLiteral("small"), &f.Form);
    // An own font below the minimum is raised to 13, not scaled: 9 x 13/11 would give only 10.6.
    small->setFont(PixelFont(9));
    auto* inherits = new QLabel(QStringLiteral("plain"), &f.Form);
    // Side by side, right of the edit: no label overlaps anything.
    big->setGeometry(130, 0, 40, 20);
    small->setGeometry(180, 0, 40, 20);
    inherits->setGeometry(230, 0, 40, 20);

    EnlargeDialogFont(&f.Form);
    EXPECT_EQ(f.Form.font().pixelSize(), 13);
    EXPECT_EQ(edit->geometry(), QRect(13, 26, 130, 39));
    EXPECT_EQ(f.Form.size(), QSize(MulDivForTest(300), MulDivForTest(200)));
    EXPECT_EQ(big->font().pixelSize(), 16);
    EXPECT_EQ(small->font().pixelSize(), 13);
    EXPECT_EQ(inherits->font().pixelSize(), 13);

    // Once at the minimum, a second run changes nothing.
    EnlargeDialogFont(&f.Form);
    EXPECT_EQ(edit->geometry(), QRect(13, 26, 130, 39));

    // This needs a fresh form, because the first one no longer has its 11-pixel font. The density
    // passed here decides the minimum, 20 at 144.
    ElevenPixelForm at144;
    EnlargeDialogFont(&at144.Form, 144);
    EXPECT_EQ(at144.Form.font().pixelSize(), 20);
    // A null form must be accepted; the call only has to return.
    EnlargeDialogFont(nullptr);
}

TEST(UDialogFont, ListsAndPropertyGridsGrowWithTheFont)
{
    ElevenPixelForm f;
    auto* list = new TBaseVirtListBox(&f.Form);
    QFont header = list->FontHeader();
    header.setPixelSize(11);
    list->SetFontHeader(header);
    // The starting heights are asserted because the expected ones derive from them: 15 x 13/11 =
    // 17.7 gives 18, and 18 x 13/11 = 21.3 gives 21.
    ASSERT_EQ(list->RowHeight(), 15);
    ASSERT_EQ(list->HeaderHeight(), 18);
    auto* grid = new TVirtGrid(&f.Form);
    grid->Columns().Add().SetWidth(110);
    // Being both a widget and a model, this child can be found under the form and still carry the
    // row height, column width and name font checked below.
    auto* prop = new GridWidget(&f.Form);
    QFont nameFont = prop->NameColFont();
    nameFont.setPixelSize(11);
    prop->SetNameColFont(nameFont);

    EnlargeDialogFont(&f.Form);
    EXPECT_EQ(list->RowHeight(), 18);
    EXPECT_EQ(list->HeaderHeight(), 21);
    EXPECT_EQ(list->FontHeader().pixelSize(), 13);
    EXPECT_EQ(grid->Columns().Items(0).Width(), 130);
    EXPECT_EQ(prop->DefaultRowHeight(), 21);     // 18 x 13/11 = 21.27
    EXPECT_EQ(prop->DefaultNameColWidth(), 95);  // 80 x 13/11 = 94.5, halves to even
    EXPECT_EQ(prop->NameColFont().pixelSize(), 13);
}

TEST(UDialogFont, GrowthFactorUsesTheOwnFontAtItsDensity)
{
    // The factor is the font size over 11, also at 144, where 20 gives 20/11. An own font of 16
    // yields 1, while one of 9 grows like no own font (0). A font of 10 yields 1 rather than
    // 10/11, so the list does not shrink.
    struct Case
    {
        int Font, Own, PPI;
        double Factor;
    };
    for (const Case c : {Case{13, 0, 96, 13.0 / 11}, Case{16, 16, 96, 1.0}, Case{13, 9, 96, 13.0 / 11},
                         Case{20, 0, 144, 20.0 / 11}, Case{10, 0, 96, 1.0}})
        EXPECT_DOUBLE_EQ(ListGrowFactor(c.Font, c.Own, c.PPI), c.Factor) << c.Font << " " << c.Own;
}

TEST(UDialogFont, AGrowingLabelPushesDownWhatItOverlaps)
{
    ElevenPixelForm f;
    f.Form.resize(200, 120);
    auto* box = new QWidget(&f.Form);
    box->setGeometry(0, 0, 200, 100);
    auto* label = new QLabel(QStringLiteral("A label whose text needs several lines once its font is larger"), box);
    label->setWordWrap(true);
    label->setGeometry(4, 4, 110, 14);
    auto* check = new QCheckBox(QStringLiteral("Below"), box);
    check->setGeometry(4, 20, 110, 16);
    auto* lower = new QWidget(box);
    lower->setGeometry(4, 60, 50, 10);
    auto* beside = new QWidget(box);
    // The label spans x 4 to 114 and this widget starts at 150, so they share no column and it
    // must only be scaled, not pushed.
    beside->setGeometry(150, 4, 40, 10);
    auto* underBox = new QWidget(&f.Form);
    // This one lies outside the box, below its bottom edge at 100. It moves only if the push is
    // passed on from the box to the box's own siblings.
    underBox->setGeometry(0, 104, 100, 10);

    EnlargeDialogFont(&f.Form);
    const int labelBottom = label->y() + label->height();
    // The label has to outgrow plain scaling, or nothing would be pushed and the checks below
    // would mean nothing.
    ASSERT_GT(label->height(), MulDivForTest(14));
    EXPECT_EQ(check->y(), labelBottom);
    // The push is what the check box moved beyond its scaled position. With a label bottom at 50,
    // it would be 50 - 24 = 26, and the lower widget, the box height, the widget under the box and
    // the form height must all gain the same 26.
    const int delta = check->y() - MulDivForTest(20);
    EXPECT_EQ(lower->y(), MulDivForTest(60) + delta);
    EXPECT_EQ(beside->y(), MulDivForTest(4));
    EXPECT_EQ(box->height(), MulDivForTest(100) + delta);
    EXPECT_EQ(underBox->y(), MulDivForTest(104) + delta);
    EXPECT_EQ(f.Form.height(), MulDivForTest(120) + delta);
}

TEST(UDialogFont, LabelsInLayoutsAreLeftToTheLayout)
{
    QWidget form;
    form.setFont(PixelFont(11));
    auto* layout = new QVBoxLayout(&form);
    auto* label = new QLabel(QStringLiteral("A long wrapped label in a layout"), &form);
    label->setWordWrap(true);
    layout->addWidget(label);
    // The form is not shown, so this is the label's geometry before any layout pass. Enlarging may
    // change the label's font but must not scale this rectangle.
    const QRect before = label->geometry();
    EnlargeDialogFont(&form);
    EXPECT_EQ(label->geometry(), before);
    EXPECT_EQ(label->font().pixelSize(), 13);
}

// A tool bar far wider than the screen, with a separator after every
// seventh command, goes on in rows below it: every command's button is on
// the screen, none behind a row's extension, hidden commands or not.
TEST(UDialogFont, EveryCommandOfAWrappedToolBarIsOnTheScreen)
{
    for (const int hiddenEvery : {0, 4}) {
        TForm window;
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        auto* bar = new QToolBar(&window);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(bar);
        layout->addStretch(1);
        QList<QAction*> commands;
        for (int i = 1; i <= 60; ++i) {
            QAction* command = bar->addAction(QStringLiteral("Command %1").arg(i));
            // Testing for 0 first avoids a remainder by zero. With 4, commands 4, 8 and so on up
            // to 60 are hidden, 15 in all.
            command->setVisible(hiddenEvery == 0 || i % hiddenEvery != 0);
            commands << command;
            if (i % 7 == 0)
                bar->addSeparator();
        }
        window.show();
        // Button positions and visibility mean something only once the window is on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect screen = window.screen()->availableGeometry();
        // The width of a Qt window excludes its frame, so both frame sides are added before
        // comparing with the screen.
        EXPECT_LE(window.width() + WindowFrameAllowance(&window).left() + WindowFrameAllowance(&window).right(),
                  screen.width());
        const QList<QToolBar*> rows = window.findChildren<QToolBar*>();
        // More than one tool bar proves that wrapping took place; otherwise the button checks
        // would not cover it.
        EXPECT_GT(rows.size(), 1);
        for (QAction* command : commands) {
            if (!command->isVisible())
                continue;
            const QWidget* button = nullptr;
            // A command may sit in any row. Asking only rows that contain it keeps a later row
            // from resetting the button to null.
            for (QToolBar* row : rows)
                if (row->actions().contains(command))
                    button = row->widgetForAction(command);
            ASSERT_NE(button, nullptr) << command->text().toStdString();
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            // Each condition catches a different loss: a button hidden behind the extension, one
            // off the screen, and one cut off by the window's edge.
            EXPECT_TRUE(button->isVisible() && screen.contains(onScreen) &&
                        window.rect().contains(QRect(button->mapTo(&window, QPoint(0, 0)), button->size())))
                << command->text().toStdString() << " with every " << hiddenEvery << "th hidden";
        }
    }
}
