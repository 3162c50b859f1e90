// The skinned dialog, its bitmap trackbar and level meter, and the skinned button: where they
// paint, and how the button's states follow the mouse, the keys and its group.
#include "startdeck/core/ComboBox.h"
#include "startdeck/core/ComboBoxWithDescription.h"
#include "startdeck/core/DialogSK.h"
#include "startdeck/core/GradientProgressBar.h"
#include "startdeck/core/TransparentCheckBox.h"
#include "startdeck/core/TransparentSlideControl.h"
#include "startdeck/core/TransparentStatic.h"
#include "startdeck/core/xSkinButton.h"

#include <gtest/gtest.h>

using namespace Startdeck;
using Blit = CDialogSK::Blit;

namespace {
// Compares place and size in one go. The brace lists checked with it stand in extra parentheses
// because a macro would split its arguments at their commas.
bool operator==(const Blit& a, const Blit& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
} // namespace

TEST(Widgets, DialogBackgroundStyles)
{
    CDialogSK dialog;
    dialog.SetWindowSize(300, 200);
    EXPECT_TRUE(dialog.BackgroundBlits().empty()) << "no bitmap paints nothing";
    // SetBitmap returns true even for an id that names no bitmap; the sign of it is Bitmap() being
    // 0.
    EXPECT_TRUE(dialog.SetBitmap(999999));
    EXPECT_EQ(dialog.Bitmap(), 0) << "an unknown bitmap leaves no background";

    ASSERT_TRUE(dialog.SetBitmap(162));
    EXPECT_EQ(dialog.WindowWidth(), 300) << "only the fit style resizes";
    dialog.SetBackgroundStyle(CDialogSK::SizedToBitmap);
    EXPECT_EQ(dialog.WindowWidth(), 845);
    EXPECT_EQ(dialog.WindowHeight(), 512);

    // Centre crops a larger bitmap equally on both sides.
    const auto centre = CDialogSK::BackgroundBlits(CDialogSK::Centre, 800, 500, 845, 512);
    // The offsets are half the difference in size, cut toward zero: (800 - 845) / 2 gives -22 and
    // (500 - 512) / 2 gives -6. The blit starts outside the window and keeps the bitmap's full
    // size.
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_TRUE((centre[0] == Blit{-22, -6, 845, 512}));
    const auto tiles = CDialogSK::BackgroundBlits(CDialogSK::Tile, 250, 150, 100, 100);
    // 250 by 150 needs three columns and two rows of 100-pixel tiles. The last one, at 200, 100,
    // is not cut although it reaches past the window's edge.
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_TRUE((tiles[5] == Blit{200, 100, 100, 100}));
    EXPECT_TRUE((CDialogSK::BackgroundBlits(CDialogSK::Stretch, 250, 150, 100, 100)[0] == Blit{0, 0, 250, 150}));
    EXPECT_TRUE((CDialogSK::BackgroundBlits(CDialogSK::TopLeft, 250, 150, 100, 100)[0] == Blit{0, 0, 100, 100}));
}

TEST(Widgets, ColourKeyOnlyWhereWindowsCanBeShaped)
{
    CDialogSK dialog;
    // The switch is static, so it holds for the whole process and not for this dialog alone; the
    // test ends by turning it off for whatever runs next.
    CDialogSK::SetShapedWindowsAvailable(false);
    EXPECT_FALSE(dialog.SetTransparentColor(kColourKey, true));
    EXPECT_FALSE(dialog.IsColourKeyed());
    CDialogSK::SetShapedWindowsAvailable(true);
    EXPECT_TRUE(dialog.SetTransparentColor(kColourKey, true));
    EXPECT_TRUE(dialog.IsColourKeyed());
    CDialogSK::SetShapedWindowsAvailable(false);
}

TEST(Widgets, SliderThumbAndFocusPairs)
{
    const int w = 200, thumb = 16;
    // Nine pixels stay free at each end, so the thumb's left edge travels 200 - 18 - 16 = 166
    // pixels: position 0 stands at 9, 100 at 175 and 50 at 9 + 83 = 92.
    EXPECT_EQ(CTransparentSlideControl::ThumbX(0, 0, 100, w, thumb), 9);
    EXPECT_EQ(CTransparentSlideControl::ThumbX(100, 0, 100, w, thumb), w - 9 - thumb);
    EXPECT_EQ(CTransparentSlideControl::ThumbX(50, 0, 100, w, thumb), 9 + 83);
    EXPECT_EQ(CTransparentSlideControl::ThumbX(5, 5, 5, w, thumb), 9) << "an empty range";
    // Half the spare height goes above the thumb and an odd pixel is dropped: (21 - 20) / 2 is 0,
    // (30 - 20) / 2 is 5.
    EXPECT_EQ(CTransparentSlideControl::ThumbY(21, 20), 0);
    EXPECT_EQ(CTransparentSlideControl::ThumbY(30, 20), 5);

    CTransparentSlideControl slider;
    slider.SetThumbBitmaps(209, 210, 0, 0, 213, 210);
    slider.OnFocus(true);
    EXPECT_EQ(slider.ThumbBitmap(), 209) << "no focused pair keeps the normal thumb";
    slider.OnEnable(false);
    EXPECT_EQ(slider.ThumbBitmap(), 213);
    // The slider is not enabled again here, yet the focused 217 is expected: new bitmaps and a
    // fresh focus call put the earlier disabling aside.
    slider.SetThumbBitmaps(209, 210, 217, 210, 213, 210);
    slider.OnFocus(true);
    EXPECT_EQ(slider.ThumbBitmap(), 217);
}

TEST(Widgets, GradientRowsAndFill)
{
    CGradientProgressBar bar;
    bar.SetColors(Rgb(6, 140, 202), Rgb(30, 35, 90));
    const std::vector<uint32_t> rows = bar.BuildGradient(4);
    // Index 0 is the lowest row. The step is a quarter of the way to the end colour, so row 2's
    // green is 140 - 2 * 105 / 4 = 87.5, which rounds to 88.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], Rgb(6, 140, 202)) << "the bottom row is the start colour";
    // Row 2: start + 2 * (end - start) / 4, rounded.
    EXPECT_EQ(rows[2], Rgb(18, 88, 146));
    EXPECT_EQ(CGradientProgressBar().BuildGradient(2)[1], Rgb(128, 128, 128));

    // The level's share of the range is scaled to the height and rounded: 33 of 99 is a third, and
    // a third of 50 is 16.67, hence 17.
    EXPECT_EQ(CGradientProgressBar::FilledHeight(0, 0, 99, 50), 0);
    EXPECT_EQ(CGradientProgressBar::FilledHeight(99, 0, 99, 50), 50);
    EXPECT_EQ(CGradientProgressBar::FilledHeight(33, 0, 99, 50), 17);
}

TEST(Widgets, RegionFromMask)
{
    const uint32_t white = Rgb(255, 255, 255);
    const std::vector<uint32_t> black(112 * 231, 0);
    const auto runs = CxSkinButton::BuildRegionFromMask(black, 112, 231, white);
    ASSERT_EQ(runs.size(), 231u) << "an all-black mask is one full run a row";
    // A run is one pixel high, and its right and bottom edges lie just outside it.
    for (int y = 0; y < 231; ++y) EXPECT_EQ(runs[size_t(y)], (CxSkinButton::Rect{0, y, 112, y + 1}));

    // The flags' own mask rounds the corners off: the first row is shorter at both ends,
    // the middle rows are whole.
    const auto flag = CxSkinButton::BuildRegionFromMask(LauncherBitmapPixels(167), 112, 231, white);
    ASSERT_EQ(flag.size(), 231u);
    EXPECT_GT(flag.front().left, 0);
    EXPECT_LT(flag.front().right, 112);
    EXPECT_EQ(flag.front().left, 112 - flag.front().right) << "both corners alike";
    EXPECT_EQ(flag[115], (CxSkinButton::Rect{0, 115, 112, 116}));
    EXPECT_EQ(flag.back().left, flag.front().left) << "top and bottom alike";

    // White at columns 0 and 3 splits the first row into columns 1 to 2 and column 4; the second
    // row keeps column 0 alone. One row can thus give several runs, listed from left to right.
    const std::vector<uint32_t> shape = {white, 0, 0, white, 0, //
                                         0, white, white, white, white};
    const auto cut = CxSkinButton::BuildRegionFromMask(shape, 5, 2, white);
    EXPECT_EQ(cut, (std::vector<CxSkinButton::Rect>{{1, 0, 3, 1}, {4, 0, 5, 1}, {0, 1, 1, 2}}));
    EXPECT_TRUE(CxSkinButton::BuildRegionFromMask({}, 5, 2, white).empty());
}

TEST(Widgets, SkinResizesOnlyInPlainMode)
{
    CxSkinButton plain, stretched;
    plain.Move(10, 20, 30, 40);
    stretched.Move(10, 20, 30, 40);
    // The two calls differ in the seventh argument alone, the draw mode. Mode 0 takes over the
    // skin's 112 by 231 and keeps the corner, so the edges become 10 + 112 = 122 and 20 + 231 =
    // 251. Mode 1 keeps the rectangle given to Move.
    plain.SetSkin(168, 168, 0, 0, 0, 167, 0, false, 0, CxSkinButton::kTextCenter);
    stretched.SetSkin(168, 168, 0, 0, 0, 167, 1, false, 0, CxSkinButton::kTextCenter);
    EXPECT_EQ(plain.WindowRect(), (CxSkinButton::Rect{10, 20, 122, 251}));
    EXPECT_EQ(stretched.WindowRect(), (CxSkinButton::Rect{10, 20, 40, 60}));
}

TEST(Widgets, RadiosUncheckTheirGroupAndPushButtonsIgnoreChecks)
{
    CxSkinButton radios[3];
    for (CxSkinButton& r : radios) {
        r.Subclass(CxSkinButton::kAutoRadioButton);
        // Each radio gets the whole group, itself included. The group holds addresses, so the
        // array must stay in place while the buttons are used.
        r.SetGroup({&radios[0], &radios[1], &radios[2]});
    }
    EXPECT_EQ(radios[0].GetKind(), CxSkinButton::Radio);
    radios[0].SetCheck(true);
    radios[2].SetCheck(true);
    EXPECT_FALSE(radios[0].GetCheck());
    EXPECT_TRUE(radios[2].GetCheck());
    // Space sets a radio's mark but toggles a check box's, as the two presses further down show:
    // on, then off again.
    radios[2].OnSpace();
    EXPECT_TRUE(radios[2].GetCheck()) << "space keeps a radio checked";
    radios[1].OnLButtonDown();
    EXPECT_TRUE(radios[1].OnLButtonUp(true));
    EXPECT_TRUE(radios[1].GetCheck());
    EXPECT_FALSE(radios[2].GetCheck());

    CxSkinButton box;
    box.Subclass(CxSkinButton::kAutoCheckBox);
    EXPECT_EQ(box.GetKind(), CxSkinButton::CheckBox);
    box.OnSpace();
    box.OnSpace();
    EXPECT_FALSE(box.GetCheck());

    CxSkinButton push;
    push.Subclass(0);
    push.SetSkin(154, 155, 155, 0, 0, 136, 1, false, 0, CxSkinButton::kTextCenter);
    // A push button has no check state, so neither GetCheck nor the picture may change: 154 stays
    // and the pushed 155 does not appear.
    push.SetCheck(true);
    EXPECT_FALSE(push.GetCheck());
    EXPECT_EQ(push.CurrentBitmap(), 154);
}

TEST(Widgets, PressDraggedOffAndOn)
{
    CxSkinButton b;
    b.SetSkin(158, 159, 160, 0, 0, 136, 1, false, 0, CxSkinButton::kTextCenter);
    b.SetHoverTextColor(Rgb(255, 0, 0));
    b.OnMouseMove(true);
    EXPECT_EQ(b.CurrentBitmap(), 160);
    EXPECT_EQ(b.CurrentTextColour(), Rgb(255, 0, 0));
    b.OnLButtonDown();
    EXPECT_EQ(b.CurrentBitmap(), 159);
    EXPECT_EQ(b.TextRect().left, 3) << "the caption moves with the press";
    // Moving off a held button lifts the picture without ending the press; moving back shows 159
    // again with no new press.
    b.OnMouseMove(false);
    EXPECT_EQ(b.CurrentBitmap(), 158) << "dragged off shows the normal image";
    b.OnMouseMove(true);
    EXPECT_EQ(b.CurrentBitmap(), 159);
    EXPECT_FALSE(b.OnLButtonUp(false)) << "released off the button is no click";

    b.OnLButtonDown();
    // Losing the focus cancels the press, so a later release does not count as a click even over
    // the button.
    b.OnKillFocus();
    EXPECT_FALSE(b.IsPushed());
    EXPECT_FALSE(b.OnLButtonUp(true)) << "the press ended with the focus";

    b.Enable(false);
    EXPECT_EQ(b.CurrentBitmap(), 158) << "no disabled id draws the normal image";
    EXPECT_EQ(b.CurrentTextColour(), 0u);
    b.SetDisabledTextColor(Rgb(128, 128, 128));
    EXPECT_EQ(b.CurrentTextColour(), Rgb(128, 128, 128));
}

TEST(Widgets, MaskShowsTheImageUnderBlackAndWhatLiesBehindUnderWhite)
{
    const uint32_t white = Rgb(255, 255, 255);
    const uint32_t a = Rgb(10, 20, 30), b = Rgb(200, 100, 50), under = Rgb(7, 77, 177);
    // A 2 x 2 image and mask: the mask's right column white.
    const std::vector<uint32_t> image = {a, b, b, a};
    const std::vector<uint32_t> mask = {0, white, 0, white};
    // An Image points at its pixels and does not own them: both vectors must outlive the drawing
    // calls.
    const CxSkinButton::Image img{&image, 2, 2}, msk{&mask, 2, 2};

    std::vector<uint32_t> canvas(4, under);
    // By rows the image is a, b, b, a. The mask's black left column lets a and b through, and its
    // white right column keeps what the canvas held.
    CxSkinButton::DrawBitmap(canvas, 2, 2, img, &msk, 0);
    EXPECT_EQ(canvas, (std::vector<uint32_t>{a, under, b, under}));

    canvas.assign(4, under);
    CxSkinButton::DrawBitmap(canvas, 2, 2, img, nullptr, 0);
    EXPECT_EQ(canvas, image) << "without a mask the image covers all";

    // Stretched to 4 x 2 the mask's halves follow; at natural size the image covers only
    // its own 2 x 2 corner.
    canvas.assign(8, under);
    // Mode 1 scales picture and mask alike: each source pixel becomes two wide, so the white half
    // covers columns 2 and 3.
    CxSkinButton::DrawBitmap(canvas, 4, 2, img, &msk, 1);
    EXPECT_EQ(canvas, (std::vector<uint32_t>{a, a, under, under, b, b, under, under}));
    canvas.assign(8, under);
    CxSkinButton::DrawBitmap(canvas, 4, 2, img, nullptr, 0);
    EXPECT_EQ(canvas, (std::vector<uint32_t>{a, b, under, under, b, a, under, under}));
    canvas.assign(8, under);
    CxSkinButton::DrawBitmap(canvas, 4, 2, img, nullptr, 2);
    EXPECT_EQ(canvas, (std::vector<uint32_t>{a, b, a, b, b, a, b, a})) << "tiled";
}

TEST(Widgets, ButtonsTakeClicksOnlyOnTheirShape)
{
    CxSkinButton play;
    play.Move(424, 442, 212, 70);
    EXPECT_TRUE(play.HitTest(424, 442)) << "rectangular before a mask";
    play.SetSkin(158, 159, 159, 0, 0, 136, 1, false, 0, CxSkinButton::kTextCenter);
    EXPECT_FALSE(play.HitTest(424, 442)) << "the mask's round corner";
    // Offsets 211 and 69 name the last pixel inside the rectangle, the corner opposite the first.
    // An offset of 212, the width itself, is already outside.
    EXPECT_FALSE(play.HitTest(424 + 211, 442 + 69));
    EXPECT_TRUE(play.HitTest(424 + 106, 442 + 35));
    EXPECT_TRUE(play.HitTest(424, 442 + 35)) << "the left edge away from the corners";
    EXPECT_FALSE(play.HitTest(424 + 212, 442 + 35)) << "outside the rectangle";
}

TEST(Widgets, StaticStylesChooseHowTheTextIsDrawn)
{
    using S = CTransparentStatic;
    // Each row pairs a static's style with the drawing flags it must give. Plain and aligned texts
    // wrap at words; centring in height and the ellipsis styles take the word break away. The last
    // row shows that both centrings combine.
    const struct {
        uint32_t style, format;
    } cases[] = {
        {0, S::kDrawWordBreak},
        {S::kStyleCenter, S::kDrawCenter | S::kDrawWordBreak},
        {S::kStyleRight, S::kDrawRight | S::kDrawWordBreak},
        {S::kStyleCenterImage, S::kDrawVCenter | S::kDrawSingleLine},
        {S::kStyleNoPrefix, S::kDrawNoPrefix | S::kDrawWordBreak},
        {S::kStyleEndEllipsis, S::kDrawWordEllipsis | S::kDrawEndEllipsis},
        {S::kStylePathEllipsis, S::kDrawWordEllipsis | S::kDrawPathEllipsis},
        {0x4, 0}, // a black rectangle's low bits: no wrapping
        {S::kStyleCenter | S::kStyleCenterImage, S::kDrawCenter | S::kDrawVCenter | S::kDrawSingleLine},
    };
    for (const auto& c : cases) EXPECT_EQ(S::TextFormat(c.style), c.format) << std::hex << c.style;
}

TEST(Widgets, DropDownListOpensSelectsAndCloses)
{
    CComboBox list;
    list.Create(1, {10, 10, 110, 30}, true);
    for (const char* item : {"a", "b", "c"}) list.AddString(item);
    EXPECT_EQ(list.GetCurSel(), -1);
    // Three items have the indexes 0 to 2, so 3 clears the selection and returns -1.
    EXPECT_EQ(list.SetCurSel(3), -1) << "past the last clears";
    list.SetCurSel(0);

    EXPECT_EQ(list.OnClick(5, 5), CComboBox::Click::Missed);
    EXPECT_EQ(list.OnClick(50, 20), CComboBox::Click::Opened);
    EXPECT_TRUE(list.GetDroppedState());
    // Rows hang below the field and are 20 pixels high: row 2 starts at 30 + 2 * 20 = 70, so the
    // click at y 75 picks index 2.
    EXPECT_EQ(list.ItemRect(2), (CComboBox::Rect{10, 70, 110, 90}));
    EXPECT_EQ(list.OnClick(50, 75), CComboBox::Click::Selected);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_FALSE(list.GetDroppedState());

    list.OnClick(50, 20);
    EXPECT_EQ(list.OnClick(300, 300), CComboBox::Click::Closed) << "a click elsewhere closes the open list";
    EXPECT_EQ(list.GetCurSel(), 2);
    list.OnClick(50, 20);
    list.Enable(false);
    EXPECT_FALSE(list.GetDroppedState()) << "disabling closes it";
    EXPECT_EQ(list.OnClick(50, 20), CComboBox::Click::Missed);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), -1);
}

// Ten items open in seven rows beside a scroll bar: the selection shows when the list opens,
// the bar's halves scroll a row up or down as far as the items reach, and a click picks the
// item shown in its row.
TEST(Widgets, DropDownListShowsItsRowsAndScrollsTheRest)
{
    CComboBox list;
    list.Create(1, {10, 10, 110, 30}, true);
    for (int i = 0; i < 10; ++i) list.AddString("item " + std::to_string(i));
    list.SetDropDownRows(7);
    EXPECT_EQ(list.GetShownRows(), 7);
    ASSERT_TRUE(list.HasScrollBar());
    list.SetCurSel(9);
    ASSERT_EQ(list.OnClick(50, 20), CComboBox::Click::Opened);
    // Seven rows that end with index 9 begin at 9 - 7 + 1 = 3.
    EXPECT_EQ(list.GetTopIndex(), 3) << "the selection in the last row";
    EXPECT_TRUE(list.IsItemShown(9));
    EXPECT_FALSE(list.IsItemShown(2));
    EXPECT_EQ(list.ItemRect(3), (CComboBox::Rect{10, 30, 94, 50})) << "the first row, left of the bar";
    // The bar takes 16 pixels of the width, 110 - 94, and runs along all seven rows, 7 * 20 = 140,
    // with its middle at 100.
    EXPECT_EQ(list.ScrollBarRect(), (CComboBox::Rect{94, 30, 110, 170}));

    struct Case {
        int y, top;
    };
    // Upper half up, lower half down, held at both ends.
    for (const Case& c : {Case{35, 2}, Case{35, 1}, Case{35, 0}, Case{35, 0}, Case{165, 1}, Case{165, 2}, Case{165, 3},
                          Case{165, 3}}) {
        // The clicks build on each other, since the list keeps its top index: it falls from 3 to
        // 0, stays there once, then climbs to 3, the last value at which ten items still fill
        // seven rows.
        EXPECT_EQ(list.OnClick(100, c.y), CComboBox::Click::Scrolled) << c.y;
        EXPECT_TRUE(list.GetDroppedState()) << "a scroll keeps it open";
        EXPECT_EQ(list.GetTopIndex(), c.top) << c.y;
    }
    // With index 1 on top, y 55 falls in the second row, 50 to 70, which holds index 2. Opening
    // the list again moves nothing, since 2 lies within the shown 1 to 7.
    list.SetTopIndex(1);
    EXPECT_EQ(list.OnClick(50, 55), CComboBox::Click::Selected) << "the second row";
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(list.OnClick(50, 20), CComboBox::Click::Opened);
    EXPECT_EQ(list.GetTopIndex(), 1) << "the selection shows already";
    list.OnClick(300, 300);

    // No more items than rows: all of them, no bar.
    list.SetDropDownRows(10);
    // Raising the rows to the number of items also pulls the top index back from 1 to 0 and gives
    // the bar's width to the items.
    EXPECT_FALSE(list.HasScrollBar());
    EXPECT_EQ(list.GetTopIndex(), 0);
    EXPECT_EQ(list.ItemRect(9).right, 110);
    list.SetDropDownRows(0);
    EXPECT_EQ(list.GetShownRows(), 10) << "0: every item";
}

// A described list writes its description into its target on taking the focus; without a
// target nothing is written anywhere.
TEST(Widgets, DescribedListShowsItsDescriptionOnFocus)
{
    // Declared before the list, the target is also destroyed after it; the list writes to it at
    // later focus calls.
    CTransparentStatic help;
    help.SetWindowText("before");
    CXR_ComboBoxWithDescription list;
    list.OnSetFocus();
    EXPECT_EQ(help.Text(), "before");
    // A description without a target is a case of its own beside having neither.
    list.SetDescription(nullptr, "VOICESNUMBER_DESCRIPTION");
    list.OnSetFocus();
    EXPECT_EQ(help.Text(), "before");
    list.SetDescription(&help, "DEVICESDESCRIPTION");
    list.OnSetFocus();
    EXPECT_EQ(help.Text(), "DEVICESDESCRIPTION");
}

TEST(Widgets, CheckBoxKeepsItsTagAndTakesClicksWhenShownAndEnabled)
{
    CTransparentCheckBox box;
    EXPECT_EQ(box.Tag(), 9);
    box.Create(5, {0, 0, 20, 10}, true);
    // The right and bottom edges lie outside the rectangle: 19, 9 is its last pixel and x 20 is
    // beyond it.
    EXPECT_TRUE(box.HitTest(19, 9));
    EXPECT_FALSE(box.HitTest(20, 9));
    box.Enable(false);
    EXPECT_FALSE(box.HitTest(1, 1));
    // Enabled again first, so that the miss below comes from hiding alone.
    box.Enable(true);
    box.Show(false);
    EXPECT_FALSE(box.HitTest(1, 1));
}
