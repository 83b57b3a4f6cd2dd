// The colour picker's controls and dialog driven as a user would: typing in
// the boxes, leaving them, Enter, dragging on the wheel and the bars, the
// swatches, OK and Cancel; the pictures of the three looks.
#include "components/ColorPicker_Dialog.h"
#include "common/ImageCompare.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Colours that differ by at most 2 in each channel (pixel centres sit half a
// pixel inside the square's edges).
::testing::AssertionResult Near(QRgb AActual, QRgb AExpected)
{
    // Each channel is compared by itself and as a signed number, since a carry between channels
    // would distort a difference of the whole values. 0xFFFE0000 is near 0xFFFF0000: red differs
    // by 1.
    for (const int shift : {0, 8, 16, 24})
        if (std::abs(int((AActual >> shift) & 0xFF) - int((AExpected >> shift) & 0xFF)) > 2)
            return ::testing::AssertionFailure() << std::hex << AActual << " is not near " << AExpected;
    return ::testing::AssertionSuccess();
}

// Holds one dialog at a time. A second Open in the same test destroys the first dialog with its
// boxes and bars, so pointers taken from it must not be used afterwards.
struct Picker : ::testing::Test
{
    std::unique_ptr<TColorPickerDialog> Dialog;

    void Open(TAlphaColor AColor, bool AShowAlpha, const QStringList& ARecent = {})
    {
        // The locale and the look are shared by the whole process, so they are set before the
        // dialog is made; otherwise an earlier test or the machine's settings could change the
        // texts and colours.
        QLocale::setDefault(QLocale::c());
        DefaultColorPickerLook() = TColorPickerLook::Light();
        Dialog = std::make_unique<TColorPickerDialog>();
        Dialog->CreateFor(nullptr, QStringLiteral("Color"), AColor, ARecent, AShowAlpha);
        Dialog->show();
        // A failed ASSERT returns from Open only; the test that called it goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
    }

    // Types over a box's text, one key at a time, as the user does.
    void Type(QLineEdit* ABox, const QString& AText)
    {
        // With the old text selected, the first key replaces it. The dialog sees every step on the
        // way: "400" arrives as "4", "40" and "400".
        ABox->selectAll();
        QTest::keyClicks(ABox, AText);
    }

    // The box loses the focus. The event is sent straight to it: other tests
    // running beside this one on the same display may hold the active window.
    void Leave(QLineEdit* ABox)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(ABox, &out);
    }
};

} // namespace

// The cases share one dialog, so each starts from the colour the one before it left.
TEST_F(Picker, NumberBoxesTakeTypedAmountsClampedAndRoundedAsShown)
{
    Open(0xFFFF0000, true);
    struct Case
    {
        int Mode, Row;
        const char* Typed;
        TColorChannel Channel;
        double Amount;
        const char* Shown; // after leaving the box
    };
    // 400 is clamped to hue 359, and -4 to 0. A comma works as the decimal sign even in the C
    // locale, and blanks around a number are ignored. 33.37 is stored rounded as 33.4, while red
    // keeps 200.26 and only its box shows 200.
    const Case cases[] = {
        {0, 0, "400", ccHue, 359, "359.0"},
        {0, 1, "12,5", ccSaturation, 12.5, "12.5"},
        {1, 2, " 33.37 ", ccLightness, 33.4, "33.4"},
        {2, 0, "200.26", ccRed, 200.26, "200"},
        {2, 1, "-4", ccGreen, 0, "0"},
    };
    for (const Case& c : cases) {
        Dialog->ShowMode(c.Mode);
        QLineEdit* box = Dialog->NumberBox(c.Row);
        Type(box, QString::fromLatin1(c.Typed));
        // Checked before the box is left: the state must follow the typing itself.
        EXPECT_NEAR(Dialog->State().Amount(c.Channel), c.Amount, 1e-9) << c.Typed;
        // The box keeps what is typed while typing.
        EXPECT_EQ(box->text(), QString::fromLatin1(c.Typed)) << c.Typed;
        Leave(box);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.Shown)) << c.Typed;
    }
    // Unreadable text changes nothing and reverts on leaving.
    const TAlphaColor before = Dialog->Color();
    // The last case left the dialog in mode 2, so row 2 is blue.
    Type(Dialog->NumberBox(2), QStringLiteral("lots"));
    EXPECT_EQ(Dialog->Color(), before);
    Leave(Dialog->NumberBox(2));
    EXPECT_EQ(Dialog->NumberBox(2)->text(), TColorPickerDialog::NumberOf(ccBlue, Dialog->State().Amount(ccBlue)));
}

TEST_F(Picker, WebColourBoxTakesSixOrEightDigitsWhileTypingAndAnyFormOnLeaving)
{
    Open(0xFF000000, true);
    struct Case
    {
        const char* Typed;
        TAlphaColor WhileTyping, AfterLeaving;
        const char* Shown;
    };
    // Each row builds on the colour of the one before. "#F80" has three digits, so black stays
    // while typing, and leaving the box turns it into FF8800. "red" therefore starts from that
    // orange. "#12345" has five digits and fits no form, so the colour stays and the box returns
    // to the last good text.
    const Case cases[] = {
        {"#F80", 0xFF000000, 0xFFFF8800, "#FFFF8800"},
        {"red", 0xFFFF8800, 0xFFFF0000, "#FFFF0000"},
        {"#00FF00", 0xFF00FF00, 0xFF00FF00, "#FF00FF00"},
        {"#8000FF00", 0x8000FF00, 0x8000FF00, "#8000FF00"},
        {"#12345", 0x8000FF00, 0x8000FF00, "#8000FF00"},
    };
    for (const Case& c : cases) {
        Type(Dialog->Hex(), QString::fromLatin1(c.Typed));
        EXPECT_EQ(Dialog->Color(), c.WhileTyping) << c.Typed;
        Leave(Dialog->Hex());
        EXPECT_EQ(Dialog->Color(), c.AfterLeaving) << c.Typed;
        EXPECT_EQ(Dialog->HexText(), QString::fromLatin1(c.Shown)) << c.Typed;
    }
    // Enter reads the box as leaving it does, and never closes the dialog.
    Type(Dialog->Hex(), QStringLiteral("navy"));
    // No focus event is sent here, so the colour can only come from the Enter key.
    QTest::keyClick(Dialog->Hex(), Qt::Key_Return);
    EXPECT_EQ(Dialog->Color(), 0xFF000080u);
    EXPECT_EQ(Dialog->HexText(), QStringLiteral("#FF000080"));
    for (QLineEdit* box : {Dialog->NumberBox(0), Dialog->OpacityBox()})
        QTest::keyClick(box, Qt::Key_Enter);
    // Lets a close that was merely queued take effect before the checks. A rejected dialog also
    // has the result 0, so visibility is what tells an open dialog from a cancelled one.
    QApplication::processEvents();
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(Dialog->result(), 0);

    // Opacity in percent.
    Type(Dialog->OpacityBox(), QStringLiteral("50"));
    // 50 percent of 255 is 127.5, which becomes 128. Going back, 128 / 255 is 50.196 percent, so
    // the box shows 50.2 once it is left, and the alpha row shows 128.
    EXPECT_EQ(Dialog->Color() >> 24, 128u);
    Leave(Dialog->OpacityBox());
    EXPECT_EQ(Dialog->OpacityText(), QStringLiteral("50.2"));
    EXPECT_EQ(Dialog->NumberBox(3)->text(), QStringLiteral("128"));
}

TEST_F(Picker, WithoutOpacityTheColourIsOpaqueAndTheDialogShorter)
{
    Open(0x80FF0000, true);
    // Read now, because the next Open replaces this dialog.
    const int withAlpha = Dialog->height();
    EXPECT_EQ(Dialog->width(), 628);
    EXPECT_EQ(Dialog->Color(), 0x80FF0000u);
    EXPECT_TRUE(Dialog->OpacityBox()->isVisible());
    EXPECT_TRUE(Dialog->Bar(3)->isVisible());

    Open(0x80FF0000, false);
    // The given alpha of 0x80 is replaced by FF, and the web text shrinks to six digits because
    // the opacity is no longer part of it.
    EXPECT_EQ(Dialog->Color(), 0xFFFF0000u);
    EXPECT_EQ(Dialog->HexText(), QStringLiteral("#FF0000"));
    EXPECT_FALSE(Dialog->OpacityBox()->isVisible());
    EXPECT_FALSE(Dialog->OpacityWords()->isVisible());
    EXPECT_FALSE(Dialog->Bar(3)->isVisible());
    EXPECT_FALSE(Dialog->NumberRoom(3)->isVisible());
    EXPECT_EQ(Dialog->Tabs()->Rows(), 3);
    EXPECT_LT(Dialog->height(), withAlpha);
    // A half-transparent colour typed or chosen stays opaque.
    Type(Dialog->Hex(), QStringLiteral("#8000FF00"));
    EXPECT_EQ(Dialog->Color(), 0xFF00FF00u);
    // Setting the colour from code follows the same rule as typing it: 0x40 becomes FF.
    Dialog->SetColor(0x400000FF);
    EXPECT_EQ(Dialog->Color(), 0xFF0000FFu);
}

// The clicks are measured from the wheel's centre at (125, 125); a distance of 114 pixels lies on
// the ring.
TEST_F(Picker, WheelDragsPickHueAndShadeAndClampAtTheSquaresEdges)
{
    Open(0xFFFF0000, true);
    TColorWheel* wheel = Dialog->Wheel();
    // The ring at the top is hue 90, at the left 0 (as red), at the bottom 270.
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(125, 125 - 114));
    EXPECT_NEAR(Dialog->State().Hue, 90, 0.5);
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(125 - 114, 125));
    // The hue may land on either side of the seam at 360. The remainder folds 359.8 to -0.2, so
    // both sides count as close to 0.
    EXPECT_NEAR(std::remainder(Dialog->State().Hue, 360), 0, 0.5);
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(125, 125 + 114));
    EXPECT_NEAR(Dialog->State().Hue, 270, 0.5);
    EXPECT_EQ(Dialog->NumberBox(0)->text(), TColorPickerDialog::NumberOf(ccHue, Dialog->State().Hue));

    // The centre lies in the square: saturation and value 50.
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(125, 125));
    // The square covers the pixels 55 to 194, which is 140 across. The click at 125 lies 70 pixels
    // in, exactly half, hence the strict comparison.
    EXPECT_DOUBLE_EQ(Dialog->State().Saturation, 0.5);
    EXPECT_DOUBLE_EQ(Dialog->State().Value, 0.5);
    // Between the square and the ring nothing happens.
    const TColorState before = Dialog->State();
    // 95 pixels to the right of the centre is past the square's edge and still short of the ring.
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(125 + 95, 125));
    EXPECT_EQ(Dialog->State(), before);

    // A drag from the square out past the control clamps at the edges.
    QTest::mousePress(wheel, Qt::LeftButton, {}, QPoint(100, 100));
    // The press decides what is dragged. The later move stays with the square although it leaves
    // it.
    EXPECT_EQ(wheel->Drag(), TColorWheel::dgShade);
    // Built by hand so that it carries the held left button and a position outside the control.
    // 400 is beyond the right edge, giving saturation 1, and -60 is above the top, giving value 1.
    QMouseEvent move(QEvent::MouseMove, QPointF(400, -60), wheel->mapToGlobal(QPointF(400, -60)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wheel, &move);
    EXPECT_DOUBLE_EQ(Dialog->State().Saturation, 1);
    EXPECT_DOUBLE_EQ(Dialog->State().Value, 1);
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, QPoint(249, 0));
    EXPECT_EQ(wheel->Drag(), TColorWheel::dgNone);
    EXPECT_EQ(Dialog->HexText(), ColorText(Dialog->Color()));
}

TEST_F(Picker, BarsPickAlongTheirLengthTheHueBarEndingAt360)
{
    Open(0xFF00FF00, true);
    TColorBar* hue = Dialog->Bar(0);
    ASSERT_EQ(hue->Channel(), ccHue);
    QTest::mouseClick(hue, Qt::LeftButton, {}, QPoint(hue->width() - 1, 6));
    // The right end stays 360 and does not wrap to 0, although both are red; with a wrap the thumb
    // would jump to the left end.
    EXPECT_EQ(Dialog->State().Hue, 360);
    EXPECT_EQ(Dialog->Color(), 0xFFFF0000u);
    QTest::mouseClick(hue, Qt::LeftButton, {}, QPoint(0, 6));
    EXPECT_EQ(Dialog->State().Hue, 0);
    // The thumb's travel leaves out 6 pixels at either end, so the middle is 6 plus half of the
    // width less 12. The tolerance is the hue covered by one pixel of that travel.
    QTest::mouseClick(hue, Qt::LeftButton, {}, QPoint(6 + (hue->width() - 12) / 2, 6));
    EXPECT_NEAR(Dialog->State().Hue, 180, 360.0 / (hue->width() - 12));

    // The opacity bar shows the checker through its transparent end.
    TColorBar* alpha = Dialog->Bar(3);
    // At the transparent end the checker shows unmixed; x = 1 and x = 5 fall on squares of
    // different shade.
    EXPECT_EQ(alpha->ColorAt(1, 1), 0xFFE5E5E5u);
    EXPECT_EQ(alpha->ColorAt(5, 1), 0xFFFFFFFFu);
    EXPECT_EQ(alpha->ColorAt(alpha->width() - 1, 1), Dialog->Color() | 0xFF000000);
    // The colour is still opaque, so the thumb stands at the end of its travel, 6 pixels before
    // the edge.
    EXPECT_NEAR(alpha->ThumbCenter().x(), alpha->width() - 6, 1e-9);
    QTest::mouseClick(alpha, Qt::LeftButton, {}, QPoint(0, 6));
    EXPECT_EQ(Dialog->Color() >> 24, 0u);
    EXPECT_EQ(Dialog->OpacityText(), QStringLiteral("0"));

    // The lightness bar's middle stop is the 128 of 255 step.
    Dialog->ShowMode(1);
    // Lightness 0 is black and full lightness is white whatever the hue, so the end stops are
    // fixed. They are opaque even though the click above made the colour fully transparent.
    const TColorStops stops = Dialog->Bar(2)->Stops();
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0].Color, 0xFF000000u);
    EXPECT_EQ(stops[2].Color, 0xFFFFFFFFu);
}

TEST_F(Picker, SwatchesChooseAndOkFrontsTheColourWhileCancelKeepsEverything)
{
    QStringList recent;
    // Fifteen different blues in steps of 16, more than the twelve the row shows, so the list has
    // to be cut.
    for (int i = 0; i < 15; ++i)
        recent << ColorText(0xFF000000 | (i * 16));
    Open(0xFF123456, true, recent);
    TColorSwatches* swatches = Dialog->Swatches();
    EXPECT_EQ(swatches->CountOf(0), 4);
    EXPECT_EQ(swatches->CountOf(1), 12);
    int row, index;
    // Swatches repeat every 28 pixels in both directions: (94, 38) is column 3 of row 1. At x = 24
    // the point falls into the gap before the next swatch at 28, and the row is reported as -1.
    ASSERT_TRUE(swatches->SwatchAt(28 * 3 + 10, 28 + 10, row, index));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(swatches->SwatchAt(24, 10, row, index));
    EXPECT_EQ(row, -1);

    // A grey swatch keeps the hue shown before.
    const double hue = Dialog->State().Hue;
    QTest::mouseClick(swatches, Qt::LeftButton, {}, QPoint(28 * 2 + 10, 10));
    EXPECT_EQ(Dialog->Color(), 0xFFDDDDDDu);
    EXPECT_EQ(Dialog->State().Hue, hue);
    QTest::mouseClick(swatches, Qt::LeftButton, {}, QPoint(28 * 3 + 10, 28 + 10));
    // Index 3 of the recent colours is 3 * 16 = 48, or 0x30 in the blue byte.
    EXPECT_EQ(Dialog->Color(), 0xFF000030u);
    QTest::mouseClick(Dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
    // The chosen colour was already in the list. It moves to the front without leaving a second
    // copy, and the list is cut to twelve.
    ASSERT_EQ(Dialog->RecentColors().size(), 12);
    EXPECT_EQ(Dialog->RecentColors().first(), QStringLiteral("#FF000030"));
    EXPECT_EQ(Dialog->RecentColors().count(QStringLiteral("#FF000030")), 1);
}

TEST(PickerComponent, ExecuteUpdatesTheSharedListOnOkOnly)
{
    RecentColorList = {QStringLiteral("#FF0000FF")};
    int changed = 0;
    RecentColorsChanged = [&changed] { ++changed; };
    // Must be called before the picker opens, because the pick call blocks until its dialog
    // closes. The timer fires inside the dialog's own event loop, finds it as the active modal
    // window and presses a button. The inner lambda copies its values, since it runs after this
    // one has returned.
    const auto answer = [](bool AOk, TAlphaColor AColor) {
        QTimer::singleShot(0, [=] {
            auto* dialog = dynamic_cast<TColorPickerDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Line colour"));
            dialog->SetColor(AColor);
            QTest::mouseClick(AOk ? dialog->OkButton() : dialog->CancelButton(), Qt::LeftButton);
        });
    };

    TAlphaColor color = 0xFF00FF00;
    answer(false, 0xFFFF0000);
    // Cancel must leave three things alone: the caller's colour, the shared list and the change
    // counter.
    EXPECT_FALSE(PickAlphaColor(nullptr, QStringLiteral("Line colour"), color));
    EXPECT_EQ(color, 0xFF00FF00u);
    EXPECT_EQ(RecentColorList, QStringList{QStringLiteral("#FF0000FF")});
    EXPECT_EQ(changed, 0);

    answer(true, 0x80FF0000);
    EXPECT_TRUE(PickAlphaColor(nullptr, QStringLiteral("Line colour"), color));
    EXPECT_EQ(color, 0x80FF0000u);
    EXPECT_EQ(RecentColorList, (QStringList{QStringLiteral("#80FF0000"), QStringLiteral("#FF0000FF")}));
    EXPECT_EQ(changed, 1);

    // An opaque program colour, red in the low byte.
    TColor program = 0x0000FF;
    // A half-transparent blue goes in. PickColor has no opacity, so the list gets the opaque
    // #FF0000FF. In the program's colour, with red in the low byte, blue is the high byte:
    // 0xFF0000.
    answer(true, 0x800000FF);
    EXPECT_TRUE(PickColor(nullptr, QStringLiteral("Line colour"), program));
    EXPECT_EQ(program, 0xFF0000u);
    EXPECT_EQ(RecentColorList.first(), QStringLiteral("#FF0000FF"));
    // The callback runs again although this blue was already in the list.
    EXPECT_EQ(changed, 2);
    // The callback refers to the local counter, so it must be removed before this function
    // returns. The list is shared and is emptied for the tests that follow.
    RecentColorsChanged = nullptr;
    RecentColorList.clear();
}

TEST(PickerControls, TheRingIsMadeOnceAndTheSquareOnlyForANewHue)
{
    CurrentColorPickerLook() = TColorPickerLook::Light();
    TColorWheel wheel;
    wheel.SetState(TColorState::OfColor(0xFFFF0000));
    wheel.UpdateBuffers();
    // An image's cache key changes when its pixels are altered or replaced, so an equal key shows
    // that nothing was redrawn.
    const qint64 ring = wheel.RingBuffer().cacheKey();
    const qint64 pixels = wheel.PixelBuffer().cacheKey();
    // The square already holds all shades of one hue, so a new value needs no new picture of it.
    wheel.SetState(wheel.State().WithAmount(ccValue, 30));
    wheel.UpdateBuffers();
    EXPECT_EQ(wheel.PixelBuffer().cacheKey(), pixels);
    wheel.SetState(wheel.State().WithAmount(ccHue, 120));
    wheel.UpdateBuffers();
    EXPECT_EQ(wheel.RingBuffer().cacheKey(), ring);
    EXPECT_NE(wheel.PixelBuffer().cacheKey(), pixels);
    // The square's top right is the hue at full saturation and value.
    EXPECT_TRUE(Near(wheel.PixelBuffer().pixel(194, 55), 0xFF00FF00));
    // The bottom left has value 0, which is black for all hues.
    EXPECT_TRUE(Near(wheel.PixelBuffer().pixel(55, 194), 0xFF000000));
    // The ring's left is red, its top yellow-green; outside is the surface.
    EXPECT_TRUE(Near(wheel.PixelBuffer().pixel(125 - 114, 125), 0xFFFF0000));
    EXPECT_EQ(wheel.PixelBuffer().pixel(1, 1), 0xFFF3F3F3u);
    // A new look does redraw the ring: the surface outside it changes from F3F3F3 to 202020.
    CurrentColorPickerLook() = TColorPickerLook::Dark();
    wheel.UpdateBuffers();
    EXPECT_NE(wheel.RingBuffer().cacheKey(), ring);
    EXPECT_EQ(wheel.PixelBuffer().pixel(1, 1), 0xFF202020u);
    // Hue 0 marks the left of the ring, 90 its top.
    EXPECT_NEAR(wheel.MarkCenter().x(), 125 - 119 * wheel.RingScale() * std::cos(120 * M_PI / 180), 1e-9);
    // The hue was 120 before, whose cosine of -0.5 puts the mark 59.5 scaled pixels right of the
    // centre. At 90 the cosine is 0, so x is exactly 125 and the whole radius goes upwards.
    wheel.SetState(wheel.State().WithAmount(ccHue, 90));
    EXPECT_NEAR(wheel.MarkCenter().x(), 125, 1e-9);
    EXPECT_NEAR(wheel.MarkCenter().y(), 125 - 119 * wheel.RingScale(), 1e-9);
    CurrentColorPickerLook() = TColorPickerLook::Light();
}

TEST(PickerControls, TheClassicLookMovesTheRowsBelowItsTallerTabs)
{
    CurrentColorPickerLook() = TColorPickerLook::Light();
    TColorTabs tabs;
    tabs.resize(310, 170);
    tabs.SetNames({QStringLiteral("HSV"), QStringLiteral("HSL"), QStringLiteral("RGB")});
    EXPECT_EQ(tabs.HeightDips(), 170);
    EXPECT_EQ(tabs.RowsOrigin(), QPointF(0, 43));
    EXPECT_EQ(tabs.RowsWidth(), 310);
    EXPECT_NEAR(tabs.TabRect(2).right(), 310, 1e-9);
    EXPECT_EQ(tabs.TabRect(0).height(), 32);
    tabs.SetRows(3);
    // One row less takes off 30: 170 becomes 140. The next call shows that a row count above 4 is
    // clamped.
    EXPECT_EQ(tabs.HeightDips(), 140);
    tabs.SetRows(9);
    EXPECT_EQ(tabs.Rows(), 4);

    CurrentColorPickerLook() = TColorPickerLook::Classic();
    // Asked from the control and not written as a number, so the expected positions below follow
    // whatever height the tabs have.
    const double tabHeight = tabs.ClassicTabHeight();
    EXPECT_EQ(tabs.RowsOrigin(), QPointF(3, tabHeight + 13));
    // The tabs' height plus 146 passes 170 only when the tabs are taller than 24; below that the
    // usual height stays.
    EXPECT_EQ(tabs.HeightDips(), std::max(170.0, tabHeight + 146));
    // The page is inset by 3 on both sides: 310 - 6 = 304.
    EXPECT_EQ(tabs.RowsWidth(), 304);
    EXPECT_EQ(tabs.PageColor(), 0xFFFFFFu);
    EXPECT_NEAR(tabs.TabRect(2).right(), 310 - 2, 1e-9); // not selected: no widening
    // Negative zero compares equal to 0, so this expects the tab to start at the very top.
    EXPECT_EQ(tabs.TabRect(0).top(), -0.0);

    int changes = 0;
    tabs.OnChange = [&changes] { ++changes; };
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.TabRect(1).center().toPoint());
    EXPECT_EQ(tabs.TabIndex(), 1);
    // The rectangle is asked for again because a selected tab is drawn wider. Clicking the tab
    // that is already selected must not report a change, so the count stays at 1.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.TabRect(1).center().toPoint());
    EXPECT_EQ(changes, 1);
    CurrentColorPickerLook() = TColorPickerLook::Light();
}

TEST(PickerLooks, EachLookDrawsAsItsReferencePicture)
{
    QLocale::setDefault(QLocale::c());
    struct Case
    {
        const char* Name;
        TColorPickerLook Look;
    };
    const Case cases[] = {{"light", TColorPickerLook::Light()},
                          {"dark", TColorPickerLook::Dark()},
                          {"classic", TColorPickerLook::Classic()}};
    for (const Case& c : cases) {
        TColorPickerDialog dialog;
        // The colour is partly transparent, so the opacity controls have something to show. The
        // recent colours are given in web form and by name, as the list accepts both.
        dialog.CreateFor(nullptr, QStringLiteral("Color"), 0xC03080E0,
                         {QStringLiteral("#FFFF0000"), QStringLiteral("#8000FF00"), QStringLiteral("navy")}, true);
        // Replaces the look that the dialog took on when it was made, before it is first shown.
        dialog.SetLook(c.Look);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QImage picture = dialog.grab().toImage();
        EXPECT_TRUE(testsupport::MatchesFixtureImage(picture, QStringLiteral("components/colorpicker-%1")
                                                                  .arg(QLatin1String(c.Name)), 400, 40))
            << c.Name;
    }
    // The look is shared by the process, so the light one is put back for later tests.
    CurrentColorPickerLook() = TColorPickerLook::Light();
}
