// The rally page on the sample installation: the available rallies the filter group holds,
// the filter stepped by "CHANGE_FILTER" and back round, the chosen rally focused when the
// filter shows it, the 3D box's pictures and the picks.
#include "game/menu/controllers/RallySelectionController.h"

#include <gtest/gtest.h>

#include "EventSetupTestSupport.h"

namespace {

// Turns the list into plain names so that one comparison checks both which rallies are shown and
// their order. A key that is neither sample rally becomes "?", so an unexpected row fails the
// comparison instead of going unnoticed.
std::vector<std::string> Keys(const DataView::RallyList& list)
{
    std::vector<std::string> keys;
    for (const DataView::Rally& rally : list.Rally)
        keys.push_back(rally.Key.EqualsName("RALLY_SAMPLE") ? "RALLY_SAMPLE"
                       : rally.Key.EqualsName("RALLY_SAMPLE_COAST") ? "RALLY_SAMPLE_COAST"
                                                                    : "?");
    return keys;
}

// The page with its first rally closed.
class ClosedFirstRally : public RallySelectionController {
public:
    using RallySelectionController::RallySelectionController;
    // Writes to the page's own list, so it has to run after the constructor has filled it and
    // before any pick is sent; the list must hold at least one rally.
    void Close() { m_rallies.Rally[0].Enabled = false; }
};

LayerMessage ChangeFilter()
{
    LayerMessage message;
    message.message = ZUN::CObjectId("CHANGE_FILTER");
    return message;
}

} // namespace

using EventSetupTest::EventSetupPages;

TEST_F(EventSetupPages, TheFilterStepsThroughItsGroupsAndComesBackRound)
{
    RallySelectionController page(nullptr, &registry, &flow, &owner);
    EXPECT_EQ(page.GetCurrentFilter(), 0);
    // The group count is asserted because the next line indexes group 0, and because the steps
    // below rely on two groups: 0 goes to 1, and 1 wraps to 0.
    ASSERT_EQ(page.GetFilterGroups().Group.Count(), 2u);
    EXPECT_TRUE(page.GetFilterGroups().Group[0].Name.HasId(ZUN::CObjectId("DB_FILTER_ALL")));
    EXPECT_EQ(Keys(page.GetRallies()), (std::vector<std::string>{"RALLY_SAMPLE", "RALLY_SAMPLE_COAST"}));

    page.OnLayerMessage(ChangeFilter());
    EXPECT_EQ(page.GetCurrentFilter(), 1);
    EXPECT_EQ(Keys(page.GetRallies()), (std::vector<std::string>{"RALLY_SAMPLE"})) << "only one is an extra";
    page.OnLayerMessage(ChangeFilter());
    EXPECT_EQ(page.GetCurrentFilter(), 0) << "back to \"FILTER_GROUP_ALL\"";
    EXPECT_EQ(page.GetRallies().Rally.Count(), 2u);

    // A copy of the filter message with just its id changed, so the id alone decides whether the
    // filter moves.
    LayerMessage other = ChangeFilter();
    other.message = ZUN::CObjectId("SOMETHING_ELSE");
    page.OnLayerMessage(other);
    EXPECT_EQ(page.GetCurrentFilter(), 0);
}

TEST_F(EventSetupPages, TheChosenRallyIsFocusedOnlyWhereTheFilterShowsIt)
{
    // The choice is set before each page is built, since the focus is checked straight after
    // construction. The coast rally is the second row of the unfiltered list, hence index 1; an id
    // that matches no row falls back to 0.
    choices.rally = ZUN::CObjectId("RALLY_SAMPLE_COAST");
    RallySelectionController shown(nullptr, &registry, &flow, &owner);
    EXPECT_EQ(shown.GetInitialFocus(), 1);
    EXPECT_EQ(shown.GetCurrentRally(), 1);

    choices.rally = ZUN::CObjectId("NO_SUCH_RALLY");
    RallySelectionController missing(nullptr, &registry, &flow, &owner);
    EXPECT_EQ(missing.GetInitialFocus(), 0);
    EXPECT_EQ(missing.GetCurrentRally(), 0);

    // The highlight turns the box's face each time.
    const int32_t face = missing.GetDrawingFace();
    // Row 1 and then row 0 are highlighted: two turns bring the box back to the face read before
    // them.
    missing.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1));
    missing.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0));
    EXPECT_EQ(missing.GetDrawingFace(), face);
}

TEST_F(EventSetupPages, APickOfAnOpenRallyStoresItAndFiresItsLabel)
{
    ClosedFirstRally page(nullptr, &registry, &flow, &owner);
    page.Close();
    // Index 0 is the closed rally, 2 is one past the end of the two-row list, and -1 stands for no
    // row. None of them may change the stored choice either.
    for (int32_t index : {0, 2, -1}) page.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromInt(index));
    EXPECT_TRUE(flow.labels.empty()) << "a closed rally or none fires nothing";
    EXPECT_TRUE(choices.rally.IsEmpty());
    page.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromInt(1));
    ASSERT_EQ(flow.labels.size(), 1u);
    EXPECT_EQ(flow.labels[0], "RALLY_SELECTED");
    EXPECT_TRUE(choices.rally.EqualsName("RALLY_SAMPLE_COAST"));

    // Activating the page leaves the box's info hidden; the swap event needs no value to start the
    // animation.
    page.OnActivate();
    EXPECT_FALSE(views.box.ShowInfo.Get());
    page.HandleEvent("EVENT_SWAP", {});
    EXPECT_TRUE(views.box.PlayBoxAnimation.Get());
}
