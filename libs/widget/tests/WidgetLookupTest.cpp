// Finding a page's widgets and plug-ins by the names of their movie objects: a direct hit
// first, then the subtrees in ascending id order, depth first; null and "" name the unnamed
// one; an unknown name finds nothing and changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/View.h"
#include "libs/widget/Widget.h"

using Widgets::Plugin;
using Widgets::View;
using Widgets::Widget;

namespace WidgetLookupTest {

// The tests ask the ids for their order instead of assuming that it follows the alphabet.
bool IdBelow(const char* a, const char* b) { return ZUN::CObjectId(a).IsLess(ZUN::CObjectId(b)); }

// Two names ordered by their ids: first the lower.
std::pair<std::string, std::string> ByIdOrder(const char* a, const char* b)
{
    return IdBelow(a, b) ? std::make_pair(std::string(a), std::string(b)) : std::make_pair(std::string(b), std::string(a));
}

class LookupPage : public View {
public:
    LookupPage() : View(nullptr, "LookupPage", nullptr) {}
};

// The tests delete nothing made here; each plug-in is handed to an AddPlugin call instead.
Plugin* NewPlugin(const char* name, View* owner) { return MemNew<Plugin>(name, owner); }

} // namespace WidgetLookupTest

using namespace WidgetLookupTest;

TEST(WidgetLookup, ADirectPluginBeatsADeeperNamesakeWhateverTheOrder)
{
    for (bool directFirst : {true, false}) {
        SCOPED_TRACE(directFirst ? "direct added first" : "direct added last");
        LookupPage page;
        Plugin* holder = NewPlugin("Holder", &page);
        Plugin* deep = NewPlugin("Target", &page);
        // This puts the namesake two levels below the page, where only the search of the subtrees
        // can reach it.
        holder->AddPlugin(deep);
        Plugin* direct = NewPlugin("Target", &page);
        if (directFirst) page.AddPlugin(direct);
        page.AddPlugin(holder);
        if (!directFirst) page.AddPlugin(direct);
        EXPECT_EQ(page.FindPlugin("Target"), direct);
        // A search starts at the plug-in it is called on, so the holder finds its own child and
        // not the page's.
        EXPECT_EQ(holder->FindPlugin("Target"), deep);
    }
}

TEST(WidgetLookup, TwoLevelsDownTheFirstPluginInIdOrderWins)
{
    const auto [low, high] = ByIdOrder("MenuBar", "PanBar");
    LookupPage page;
    // Added high first: table order, not the order of adding, decides.
    Plugin* found[2] = {};
    // With high added first, a search in the order of adding would return found[1], so expecting
    // found[0] tells the two orders apart.
    for (const std::string& name : {high, low}) {
        Plugin* outer = NewPlugin(name.c_str(), &page);
        // The middle names differ, which leaves "Switch" as the one name that occurs twice.
        Plugin* middle = NewPlugin((name + "Inner").c_str(), &page);
        Plugin* deep = NewPlugin("Switch", &page);
        middle->AddPlugin(deep);
        outer->AddPlugin(middle);
        page.AddPlugin(outer);
        found[name == low ? 0 : 1] = deep;
    }
    EXPECT_EQ(page.FindPlugin("Switch"), found[0]) << "the one under " << low;
    EXPECT_NE(found[0], found[1]);
}

TEST(WidgetLookup, NullAndEmptyNameTheUnnamedPluginAndUnknownFindsNothing)
{
    LookupPage page;
    Plugin* named = NewPlugin("Named", &page);
    page.AddPlugin(named);
    // With only "Named" on the page, null and "" must not fall back to whatever plug-in is there.
    EXPECT_EQ(page.FindPlugin(nullptr), nullptr);
    EXPECT_EQ(page.FindPlugin(""), nullptr);
    Plugin* unnamed = NewPlugin("", &page);
    page.AddPlugin(unnamed);
    EXPECT_EQ(page.FindPlugin(nullptr), unnamed);
    EXPECT_EQ(page.FindPlugin(""), unnamed);
    EXPECT_EQ(page.FindPlugin("Nobody"), nullptr);
    // The two are "Named" and the unnamed one; a lookup that inserted the missing "Nobody" would
    // make it three.
    EXPECT_EQ(page.GetPluginCount(), 2u) << "the view is unchanged";
    EXPECT_EQ(page.FindPlugin("Named"), named);
}

TEST(WidgetLookup, FindChildTakesADirectChildThenSearchesDepthFirstInIdOrder)
{
    const auto [low, high] = ByIdOrder("IMG_barra", "MOV_dropdown");
    Widget root("Root");
    auto* first = MemNew<Widget>(low.c_str());
    auto* second = MemNew<Widget>(high.c_str());
    auto* firstInner = MemNew<Widget>("Inner");
    auto* deepLabel = MemNew<Widget>("TXT_label");
    auto* shallowLabel = MemNew<Widget>("TXT_label");
    firstInner->AddChild(deepLabel);
    first->AddChild(firstInner);
    second->AddChild(shallowLabel);
    // The higher id goes in first, so a search in the order of adding would meet shallowLabel
    // before deepLabel.
    root.AddChild(second);
    root.AddChild(first);
    // deepLabel is three levels below the root and shallowLabel two, so a search level by level
    // would return the wrong one.
    EXPECT_EQ(root.FindChild("TXT_label"), deepLabel) << "an earlier subtree wins, however deep";
    EXPECT_EQ(root.FindChild(high.c_str()), second) << "a direct child first";
    auto* directLabel = MemNew<Widget>("TXT_label");
    root.AddChild(directLabel);
    EXPECT_EQ(root.FindChild("TXT_label"), directLabel) << "a direct child beats every namesake below";
    EXPECT_EQ(root.FindChild("Nobody"), nullptr);
    EXPECT_EQ(root.FindChild(nullptr), nullptr);
    // A child made with "" can still be found under the empty name after AddChild, here three
    // levels down.
    auto* unnamed = MemNew<Widget>("");
    firstInner->AddChild(unnamed);
    EXPECT_EQ(root.FindChild(nullptr), unnamed);
    EXPECT_EQ(root.FindChild(""), unnamed);
    // The count takes in direct children only: first, second and directLabel.
    EXPECT_EQ(root.GetChildCount(), 3u);
}
