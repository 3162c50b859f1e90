// The sample's options hub on the bench, with its own descriptor, movie and the main menu's
// flow: the extra item and its greyed-out twin follow the hub controller's button states.
#include <gtest/gtest.h>

#include "game/dataviews/OptionRecords.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/OptionsController.h"
#include "game/menu/testing/MenuTestBench.h"
#include "game/menu/testing/tests/SampleMenuFiles.h"
#include "game/menu/views/OptionsView.h"
#include "libs/widget/Widget.h"

namespace swo = SampleMenuFiles;

TEST(SampleOptionsHub, TheExtraItemsFollowTheControllersButtonStates)
{
    swo::PublishedModels models;
    FrontEnd::MenuTestBench bench("sample_options_hub_");
    ASSERT_TRUE(swo::OpenOptionsPage(bench, "options", "Options"));
    const int32_t at = swo::PositionOf(bench, "Options");
    auto* page = dynamic_cast<OptionsView*>(bench.PageAt(at));
    ASSERT_NE(page, nullptr) << "the hub is the options' view, made by its class name";
    auto* controller = dynamic_cast<OptionsController*>(bench.ControllerAt(at));
    ASSERT_NE(controller, nullptr);
    bench.Play(10);
    Widgets::Widget* extra = page->GetExtraButton();
    Widgets::Widget* greyed = page->GetExtraButtonDisabled();
    ASSERT_NE(extra, nullptr) << "found in the hub's menu bar";
    ASSERT_NE(greyed, nullptr);
    // The options' list: entries 6 and 7 neither shown nor enabled.
    EXPECT_FALSE(extra->IsVisible());
    EXPECT_FALSE(extra->IsEnabled());
    EXPECT_FALSE(greyed->IsVisible());
    EXPECT_FALSE(greyed->IsEnabled());

    // Each button takes its own entry.
    ASSERT_EQ(controller->GetButtonStates().Buttons.Count(), size_t(8));
    controller->SetButtonState(6, true, true);
    controller->SetButtonState(7, true, false);
    FrontEnd::RefreshPage(*controller);
    bench.Play(2);
    EXPECT_TRUE(extra->IsVisible());
    EXPECT_TRUE(extra->IsEnabled());
    EXPECT_TRUE(greyed->IsVisible());
    EXPECT_FALSE(greyed->IsEnabled());
}
