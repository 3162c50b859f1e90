// Balloons: the side shown, the text of the three labels, filling from a row; the object
// set's cells named, hidden and bound inside its object.
#include "libs/widget/Balloon.h"

#include <map>

#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/tests/BasicWidgetsTestSupport.h"

using namespace WidgetTest;

namespace {

// Texts by (item, column); a missing cell has no text.
class RowTexts : public PTK_ListModel {
public:
    // An ordered map keyed by the pair, so a test enters just the cells it needs and every other
    // cell counts as missing.
    std::map<std::pair<int32_t, uint32_t>, std::u16string> cells;
    bool GetText(int32_t item, uint32_t column, TextLib::TextEntry* out) override
    {
        auto it = cells.find({item, column});
        // On false, out is left as it was, so only the return value tells a missing cell from one
        // with a text.
        if (it == cells.end()) return false;
        out->SetText(it->second.c_str());
        return true;
    }
};

TextLib::TextEntry Text(const char16_t* s)
{
    TextLib::TextEntry t;
    t.SetText(s);
    return t;
}

TEST(Balloon, BindsItsThreeBoxesAndLabelsAndShowsTheCentreAtFirst)
{
    Widgets::Balloon balloon("Tip");
    const char* boxes[] = {"MOV_baloon_L", "MOV_baloon_C", "MOV_baloon_R"};
    for (int32_t side = 0; side < Widgets::Balloon::kSideCount; ++side) {
        EXPECT_STREQ(balloon.GetBox(side).GetName(), boxes[side]);
        EXPECT_STREQ(balloon.GetBoxLabel(side).GetName(), "TXT_baloon");
        // The three labels share one name, so a name check alone cannot tell them apart. The
        // lookup goes through each box and compares addresses: every box has to find its own
        // label.
        EXPECT_EQ(balloon.GetBox(side).FindChild("TXT_baloon"), &balloon.GetBoxLabel(side)) << side;
        EXPECT_EQ(balloon.GetBox(side).IsVisible(), side == Widgets::Balloon::kCentre) << side;
    }
    EXPECT_EQ(balloon.GetSide(), 1);
    EXPECT_TRUE(balloon.GetTypeDescriptor()->IsA(ZUN::CObjectId("PTK_AbstractObjectSet")));
    // Only bit 0 is compared; other bits of the result may be set without failing the test.
    EXPECT_EQ(balloon.NeedsUpdate() & 1, 1) << "laid out every frame";
}

TEST(Balloon, EachSideShowsOnlyItsBox)
{
    Widgets::Balloon balloon;
    // The balloon starts at side 1, so 0 and 2 come first and 1 last. Each step is then a real
    // change, and the last one proves that the centre box comes back after it was hidden.
    for (int32_t side : {0, 2, 1}) {
        balloon.SetSide(side);
        for (int32_t b = 0; b < Widgets::Balloon::kSideCount; ++b)
            EXPECT_EQ(balloon.GetBox(b).IsVisible(), b == side) << side << " " << b;
    }
}

TEST(Balloon, SetTextReachesTheThreeLabels)
{
    Widgets::Balloon balloon("Tip");
    balloon.SetText(Text(u"HELLO"));
    for (int32_t side = 0; side < Widgets::Balloon::kSideCount; ++side)
        EXPECT_EQ(balloon.GetBoxLabel(side).GetText(), Text(u"HELLO")) << side;
}

TEST(Balloon, ARowWithoutTextHidesTheBalloonAndItsLabelsAndARowWithTextShowsIt)
{
    Widgets::Balloon balloon("Tip");
    RowTexts rows;
    rows.cells[{3, 0}] = u"THIRD";
    rows.cells[{4, 1}] = u"NOT THE FIRST COLUMN";

    // Item 4 has a text in column 1 only and item 9 has none at all; both count as empty because
    // the balloon reads column 0. Item 3 is filled before each of them, so the hiding is seen on a
    // balloon that was shown.
    for (int32_t empty : {4, 9}) {
        balloon.FillFromRow(3, &rows);
        ASSERT_TRUE(balloon.IsVisible());
        balloon.FillFromRow(empty, &rows);
        EXPECT_FALSE(balloon.IsVisible()) << empty;
        for (int32_t side = 0; side < Widgets::Balloon::kSideCount; ++side)
            EXPECT_FALSE(balloon.GetBoxLabel(side).IsVisible()) << empty << " " << side;
    }

    balloon.SetSide(Widgets::Balloon::kRight);
    // The balloon is still hidden from item 9 here. Filling it through the base class has to show
    // it again, just as FillFromRow does.
    static_cast<PTK_AbstractObjectSet&>(balloon).Fill(3, &rows, nullptr);
    EXPECT_TRUE(balloon.IsVisible());
    // All three labels take the text and are visible in their own right; the boxes decide which
    // one is seen. With the side at right, the other two labels are on inside hidden boxes.
    for (int32_t side = 0; side < Widgets::Balloon::kSideCount; ++side) {
        EXPECT_TRUE(balloon.GetBoxLabel(side).IsVisible()) << side;
        EXPECT_EQ(balloon.GetBoxLabel(side).GetText(), Text(u"THIRD")) << side;
        EXPECT_EQ(balloon.GetBox(side).IsVisible(), side == Widgets::Balloon::kRight) << "only the side's box";
    }
    // Item 3 was shown just before, so the hiding comes from the null model and not from an
    // earlier fill.
    balloon.FillFromRow(3, nullptr);
    EXPECT_FALSE(balloon.IsVisible()) << "no model, no text";
}

TEST(ObjectSet, SetupHidesAndUnnamesTheCellsAndACustomItemIsKeptOnce)
{
    PTK_AbstractObjectSet set("Frame");
    Widgets::Widget widgets[2];
    Widgets::Label labels[1];
    // The entries start out non-null, so the null read back after Setup proves that Setup cleared
    // them.
    PTK_AbstractObjectSet* subs[2] = {&set, &set};
    PTK_AbstractObjectSet first, second;
    set.Setup(true, widgets, 2, labels, 1, nullptr, nullptr, 0, subs, 2);
    EXPECT_TRUE(set.IsHighlightable());
    for (Widgets::Widget& w : widgets) {
        EXPECT_FALSE(w.IsVisible());
        EXPECT_STREQ(w.GetName(), PTK_AbstractObjectSet::kUnusedName);
    }
    EXPECT_FALSE(labels[0].IsVisible());
    EXPECT_EQ(set.GetSubSet(0), nullptr) << "the nested entries are cleared";
    EXPECT_EQ(set.SetCustomItem(1, &first), 1);
    // The refused item also returns 1, so the result does not tell whether it was taken; GetSubSet
    // does.
    EXPECT_EQ(set.SetCustomItem(1, &second), 1);
    EXPECT_EQ(set.GetSubSet(1), &first) << "an entry already taken stays";
    EXPECT_FALSE(first.IsVisible());
    // Index 5 lies past the end of every array given to Setup (two widgets, one label, two nested
    // entries), so this name must not land on any cell.
    set.SetItemName(5, "X");
    set.SetWidgetName(1, "W1");
    EXPECT_STREQ(widgets[1].GetName(), "W1");
    EXPECT_STREQ(labels[0].GetName(), PTK_AbstractObjectSet::kUnusedName);
}

TEST(ObjectSet, LabelsFillFromTheirColumnsAndOnlyNamedCellsBindInsideTheSet)
{
    PTK_AbstractObjectSet set("Frame");
    Widgets::Label labels[2];
    Widgets::Widget widgets[2];
    set.Setup(false, widgets, 2, labels, 2, nullptr, nullptr, 0, nullptr, 0);
    RowTexts rows;
    // Label i reads column i: with a text in column 1 alone, label 0 is hidden and label 1 shows
    // "B".
    rows.cells[{7, 1}] = u"B";
    set.Fill(7, &rows, nullptr);
    EXPECT_FALSE(labels[0].IsVisible());
    EXPECT_TRUE(labels[1].IsVisible());
    EXPECT_EQ(labels[1].GetText(), Text(u"B"));

    // Binding goes by name, so the cell is named before the page opens. The second widget keeps
    // the unused name as the counter-example.
    set.SetWidgetName(0, "MOV_Center");
    WidgetPage page;
    page.Open({&set});
    EXPECT_TRUE(set.IsBound());
    EXPECT_TRUE(widgets[0].IsBound()) << "offered through the set";
    EXPECT_FALSE(widgets[1].IsBound()) << "an unused cell binds nothing";
}

} // namespace
