// The main menu warns once a run of modified game data; the game-mode page turns the
// menu bar's choice into the mode's label and turns its box between two faces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/menu/controllers/GameModeSelectionController.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/menu/controllers/MainMenuController.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/iolib/DataIntegrity.h"
#include "libs/widget/View.h"

namespace MainMenuPagesTest {

using MenuFlow = RecordingFlow;

// A bare page, used to count how often the controller tells it that its data has changed.
class ModePage : public Widgets::View {
public:
    ModePage() : View(nullptr, "GameMode", nullptr) {}
};

} // namespace MainMenuPagesTest

using MainMenuPagesTest::MenuFlow;
using MainMenuPagesTest::ModePage;

TEST(MainMenuPage, ModifiedDataIsToldOnTheFirstOpeningOfTheRunOnly)
{
    MenuFlow flow;
    // The "warning given" flag is shared by all menu controllers and the integrity mark is global.
    // Both are cleared here and again at the end, so the result does not depend on which tests ran
    // before, nor affect later ones.
    MainMenuController::ForgetDataWarning();
    ClearDataIntegrityMark();
    {
        MainMenuController menu(nullptr, nullptr, &flow, nullptr);
        menu.OnActivate();
        menu.OnActivate();
    }
    EXPECT_TRUE(flow.labels.empty()) << "a matching digest never warns";
    EXPECT_FALSE(MainMenuController::WasDataWarningGiven());
    // A failed archive check sets the mark; the menu reads it when it is activated.
    ASSERT_TRUE(OnDataArchiveCheckFailed("data.mix"));
    ASSERT_TRUE(GetDataIntegrityMark());
    // Each opening uses a new controller, so a single label after three openings shows that the
    // flag outlives the controller that warned.
    for (int opening = 0; opening < 3; ++opening) {
        MainMenuController menu(nullptr, nullptr, &flow, nullptr);
        menu.OnActivate();
    }
    EXPECT_EQ(flow.labels, std::vector<std::string>{"DATAMIX_MODIFIED"});
    ClearDataIntegrityMark();
    MainMenuController::ForgetDataWarning();
}

TEST(MainMenuPage, TheMenuBarsChosenItemFiresItsResponseAsTheFlowsLabel)
{
    MenuFlow flow;
    MainMenuController menu(nullptr, nullptr, &flow, nullptr);
    struct Case {
        const char* event;
        ZUN::GVariant value;
    };
    // One row for each reason to ignore an event: an empty text, a value that is a number, and a
    // valid text under another event name.
    const Case ignored[] = {
        {"MenuBarItemSelected", ZUN::GVariant::FromText("")},
        {"MenuBarItemSelected", ZUN::GVariant::FromInt(0)},
        {"GAME_MODE", ZUN::GVariant::FromText("GAME_MODE")},
    };
    for (const Case& c : ignored) menu.SendEvent(c.event, c.value, ZUN::CObjectId());
    EXPECT_TRUE(flow.labels.empty()) << "an empty or non-text choice, or another event, fires nothing";
    // The chosen text becomes the label unchanged, unlike on the game-mode page, which translates
    // each item.
    menu.SendEvent("MenuBarItemSelected", ZUN::GVariant::FromText("GAME_MODE"), ZUN::CObjectId());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"GAME_MODE"});
}

TEST(GameModePage, EachModeItemFiresItsLabelAndOtherItemsNothing)
{
    struct Case {
        const char* item;
        const char* label; // null: nothing
    };
    // Items are matched whole and by letter case: "championship" and "CHAMPIONSHIP_" are unknown
    // and fire nothing, as does the empty text.
    const Case cases[] = {
        {"SINGLE_STAGE", "SSTAGE_SELECTED"}, {"SINGLE_RALLY", "RALLY_SELECTED"},
        {"CHAMPIONSHIP", "CHAMP_SELECTED"},  {"TIMEATTACK", "TATTACK_SELECTED"},
        {"SUPER_STAGE", "SUPER_STAGE_SELECTED"}, {"ACADEMY", nullptr},
        {"championship", nullptr},           {"CHAMPIONSHIP_", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // A new flow for each row, so a label fired by an earlier row cannot satisfy or spoil this
        // one.
        MenuFlow flow;
        GameModeSelectionController modes(nullptr, nullptr, &flow, nullptr);
        modes.SendEvent("MenuBarItemSelected", ZUN::GVariant::FromText(c.item), ZUN::CObjectId());
        // The whole list is compared, so the item's own name must not be fired in addition to its
        // label.
        if (c.label) EXPECT_EQ(flow.labels, std::vector<std::string>{c.label});
        else EXPECT_TRUE(flow.labels.empty());
    }
}

TEST(GameModePage, EveryFocusChangeTurnsTheBoxAndTheBarsSelectionDoesNot)
{
    MenuFlow flow;
    ModePage page;
    ZUN::CXR_MetadataRegistryContext context;
    // The controller publishes its values into this context and the reader below looks them up
    // there by path, as a page would.
    GameModeSelectionController modes(&page, &context, &flow, nullptr);
    FrontEnd::RegistryPathReader read(&context);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/CurrentMode"), 0);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/DrawingFace"), 0);
    // The event's number becomes the current mode and the face flips between 0 and 1. Over this
    // test the face goes 0, 1, 0 and then stays 0.
    modes.SendEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(2), ZUN::CObjectId());
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/CurrentMode"), 2);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/DrawingFace"), 1);
    EXPECT_EQ(page.GetDataReceivedCount(), 1u) << "the page read its values again";
    // The same index again still turns the box.
    modes.SendEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(2), ZUN::CObjectId());
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/DrawingFace"), 0);
    // A selection coming from the bar sets the mode to 4 without turning the box. The page is
    // still told, which makes three notices for three events.
    modes.SendEvent("SET_SELECTION_FROM_BAR", ZUN::GVariant::FromInt(4), ZUN::CObjectId());
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/CurrentMode"), 4);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/DrawingFace"), 0);
    EXPECT_EQ(page.GetDataReceivedCount(), 3u);
    EXPECT_TRUE(flow.labels.empty()) << "turning the box picks nothing";
    // The page's back button takes the flow back and leaves the highlighted mode as it was.
    modes.SendEvent("BACK", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/CurrentMode"), 4);
    // BACK is passed on as a label under its own name, and it is the only label the whole sequence
    // fires.
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
}
