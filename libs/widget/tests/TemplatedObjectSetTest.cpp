#include "libs/widget/PTK_TemplatedObjectSet.h"

#include <gtest/gtest.h>

#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_TextfieldMapListModel.h"

TEST(TemplatedObjectSet, TheEmptySetHasNoCellAndFillsNothing)
{
    PTK_TemplatedObjectSet<0, 0, 0> set;
    EXPECT_EQ(set.GetLabelCount(), 0u);
    EXPECT_EQ(set.GetBitmapCount(), 0u);
    EXPECT_EQ(set.GetWidgetCount(), 0u);
    EXPECT_EQ(set.GetSubSetCount(), 0u);
    EXPECT_EQ(set.GetLabel(0), nullptr);
    EXPECT_EQ(set.GetBitmap(0), nullptr);
    PTK_TextfieldMapListModel model;
    set.Fill(0, &model, nullptr);
    EXPECT_FALSE(set.TryAttachObject(nullptr));
}

TEST(TemplatedObjectSet, CellsStartHiddenUnderTheUnusedNameAndFillFromTheModel)
{
    PTK_TemplatedObjectSet<1, 1, 0> set(true);
    EXPECT_TRUE(set.IsHighlightable());
    ASSERT_EQ(set.GetLabelCount(), 1u);
    ASSERT_EQ(set.GetBitmapCount(), 1u);
    Widgets::Label* label = set.GetLabel(0);
    EXPECT_FALSE(label->IsVisible());
    EXPECT_TRUE(label->GetId().EqualsName(PTK_AbstractObjectSet::kUnusedName));
    EXPECT_FALSE(set.GetBitmap(0)->IsVisible());

    PTK_TextfieldMapListModel model;
    const PTK_TextfieldMapListModel::Entry entries[] = {{0, TextLib::TextEntry("ON", 0)}, {1, TextLib::TextEntry("OFF", 0)}};
    ASSERT_TRUE(model.SetTexts(entries, 2));
    set.Fill(1, &model, nullptr);
    EXPECT_TRUE(label->IsVisible());
    EXPECT_TRUE(label->GetText().HasId(ZUN::CObjectId("OFF")));
    set.Fill(5, &model, nullptr);
    EXPECT_FALSE(label->IsVisible()) << "an item without a text hides the label";

    PTK_DummyTextTemplate<1> text;
    EXPECT_EQ(text.GetLabelCount(), 1u);
    EXPECT_EQ(text.GetBitmapCount(), 0u);
}
