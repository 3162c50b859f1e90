// Boxes: the parts fitted around a label's text, again and again to the same place; fill
// bars binding their three parts.
#include "libs/widget/Box.h"
#include "libs/widget/tests/BasicWidgetsTestSupport.h"

using namespace WidgetTest;

namespace {

CXR_ZRect Bounds(Widgets::Widget& w)
{
    CXR_ZRect r;
    w.GetBounds(&r);
    return r;
}

// The centre starts at x 10 and is 100 wide. Fitted to a text 250 wide it reaches from 10 to 260,
// and the right edge moves from 110 to 260.
TEST(Box, ThePartsAreFittedAroundTheLabelsTextAndLayingOutAgainChangesNothing)
{
    Widgets::Box box("Frame");
    Widgets::Label label("TXT");
    TextLib::TextEntry text;
    text.SetText(u"ABCDEFGHIJKLMNOPQRSTUVWXY"); // 25 glyphs of 10: 250 wide
    label.SetText(text);
    WidgetPage page;
    page.Open({&box, &label});
    for (size_t p = 0; p < Widgets::Box::kPartCount; ++p)
        ASSERT_TRUE(box.GetPart(Widgets::Box::Part(p)).IsBound()) << p;
    Widgets::Widget& centre = box.GetPart(Widgets::Box::kCentre);
    Widgets::Widget& right = box.GetPart(Widgets::Box::kRight);
    Widgets::Widget& bottom = box.GetPart(Widgets::Box::kBottom);
    // Measured before SetContentLabel, which changes the parts; every later check compares against
    // this.
    const CXR_ZRect c0 = Bounds(centre);
    ASSERT_FLOAT_EQ(Bounds(right).left, c0.right) << "the edge starts beside the centre";
    CXR_ZRect laidOut;
    label.GetBounds(&laidOut);
    // The text has to be wider than the centre, or the growing checked below would not take place.
    ASSERT_GT(laidOut.right - laidOut.left, c0.right - c0.left);

    box.SetContentLabel(&label);
    const CXR_ZRect c1 = Bounds(centre);
    EXPECT_FLOAT_EQ(c1.right - c1.left, laidOut.right - laidOut.left) << "the centre takes the text's width";
    EXPECT_FLOAT_EQ(c1.left, c0.left) << "and keeps its place";
    EXPECT_FLOAT_EQ(Bounds(right).left, c1.right) << "the right edge follows the centre's right side";
    EXPECT_FLOAT_EQ(Bounds(bottom).right - Bounds(bottom).left, c1.right - c1.left);
    EXPECT_FLOAT_EQ(Bounds(bottom).top, c1.bottom);
    const float rightLeft = Bounds(right).left;
    // If a layout started from the parts' present places instead of their first ones, the right
    // edge would drift further with each call.
    box.Relayout();
    box.Relayout();
    EXPECT_FLOAT_EQ(Bounds(right).left, rightLeft) << "laying out again moves nothing further";
    EXPECT_FLOAT_EQ(Bounds(centre).right, c1.right);
}

// Two glyphs of 10 make about 20, less than the centre's 100. The width is the larger of the two,
// so the centre keeps its size.
TEST(Box, ATextNarrowerThanTheCentreLeavesItAsItIsWhenFitting)
{
    Widgets::Box box("Frame");
    Widgets::Label label("TXT");
    TextLib::TextEntry text;
    text.SetText(u"AB");
    label.SetText(text);
    WidgetPage page;
    page.Open({&box, &label});
    const CXR_ZRect c0 = Bounds(box.GetPart(Widgets::Box::kCentre));
    box.SetContentLabel(&label);
    EXPECT_FLOAT_EQ(box.GetWidth(), c0.right - c0.left) << "the larger of the two";
    const CXR_ZRect c1 = Bounds(box.GetPart(Widgets::Box::kCentre));
    EXPECT_FLOAT_EQ(c1.right - c1.left, c0.right - c0.left);
}

} // namespace
