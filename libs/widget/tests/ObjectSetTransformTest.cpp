/*
 * Checks how colours set by index are put on widgets. Applying an index that has a colour
 * overrides the widget's colour transform, and applying one without resets whatever the widget
 * had. Items and sub-items keep separate tables, and a reset empties both.
 */
#include "libs/widget/DefaultObjectSetTransform.h"

#include <gtest/gtest.h>

#include "libs/widget/Widget.h"

using Widgets::DefaultObjectSetTransform;
using Widgets::Widget;

TEST(ObjectSetTransform, ItemsTakeTheirIndexsColourAndOthersAreReset)
{
    DefaultObjectSetTransform t;
    t.SetItemColor(2, 0xFF00FF00u);
    t.SetItemColor(0, 0x80FF0000u);
    t.SetItemColor(2, 0xFF0000FFu); // replaces
    t.SetSubItemColor(5, 0xFFFFFFFFu);
    EXPECT_EQ(2u, t.GetItemColorCount());
    struct Case {
        int32_t index;
        bool coloured;
        int16_t addRed, addBlue, addAlpha;
    };
    // 0x80FF0000 splits into alpha 128, red 255 and blue 0. Index 5 has a colour only among the
    // sub-items, so as an item it is reset.
    const Case items[] = {{0, true, 255, 0, 128}, {1, false, 0, 0, 0}, {2, true, 0, 255, 255}, {5, false, 0, 0, 0}};
    for (const Case& c : items) {
        Widget w("Item");
        w.SetAlpha(10); // a colour of its own before
        t.ApplyToItem(0, c.index, &w);
        EXPECT_EQ(c.coloured, w.IsColorOverridden()) << c.index;
        EXPECT_EQ(c.addRed, w.GetColorTransform().add[0]) << c.index;
        EXPECT_EQ(c.addBlue, w.GetColorTransform().add[2]) << c.index;
        EXPECT_EQ(c.addAlpha, w.GetColorTransform().add[3]) << c.index;
        // 256 is a factor of one. A coloured widget loses its own red and takes the added one,
        // while its alpha factor stays whole.
        EXPECT_EQ(c.coloured ? 0 : 256, w.GetColorTransform().mul[0]) << c.index;
        EXPECT_EQ(256, w.GetColorTransform().mul[3]) << c.index;
    }
    Widget sub("Sub");
    t.ApplyToSubItem(5, 0, &sub);
    EXPECT_EQ(255, sub.GetColorTransform().add[1]);
    t.ApplyToSubItem(2, 0, &sub);
    EXPECT_TRUE(sub.GetColorTransform().IsIdentity()) << "sub-items have their own table";
}

TEST(ObjectSetTransform, AfterResetEveryWidgetIsReset)
{
    DefaultObjectSetTransform t;
    t.SetItemColor(1, 0xFF123456u);
    t.SetSubItemColor(1, 0xFF123456u);
    t.Reset();
    EXPECT_EQ(0u, t.GetItemColorCount());
    EXPECT_EQ(0u, t.GetSubItemColorCount());
    Widget w("Item");
    w.SetColor(0xFFFFFFFFu);
    t.ApplyToItem(0, 1, &w);
    EXPECT_TRUE(w.GetColorTransform().IsIdentity());
    EXPECT_FALSE(w.IsColorOverridden());
    // A null widget is accepted and ignored.
    t.ApplyToItem(0, 1, nullptr);
}
