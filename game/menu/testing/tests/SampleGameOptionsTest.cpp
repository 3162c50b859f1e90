// The sample's game options page on the bench, with its own descriptor, movie and the main
// menu's flow: the description label follows the focused row.
#include <gtest/gtest.h>

#include "game/menu/testing/MenuTestBench.h"
#include "game/menu/testing/tests/SampleMenuFiles.h"
#include "game/menu/views/GameOptionsView.h"
#include "libs/plixplayer/PlacedObjRef.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/Switch.h"

namespace swo = SampleMenuFiles;

namespace {

// Compares text entries, not plain strings: the expected one is built from the name with 0 as its
// second argument, and the label's own entry must equal it.
bool Shows(const Widgets::Label& label, const char* text)
{
    return label.GetText().Equals(TextLib::TextEntry(text, 0));
}

} // namespace

TEST(SampleGameOptions, TheDescriptionIsTheFocusedRowsAndEmptyOffTheRows)
{
    // Declared before the bench, so it is destroyed after it: the model factory is set before a
    // page opens and stays set until the bench is gone.
    swo::PublishedModels models;
    FrontEnd::MenuTestBench bench("sample_game_options_");
    ASSERT_TRUE(swo::OpenOptionsPage(bench, "game_options", "GameOptions"));
    auto* page = dynamic_cast<GameOptionsView*>(bench.PageAt(swo::PositionOf(bench, "GameOptions")));
    ASSERT_NE(page, nullptr) << "the page is the game options' view, made by its class name";
    bench.Play(10);
    const Widgets::Label* label = page->GetDescriptionLabel();
    ASSERT_NE(label, nullptr) << "the movie's " << GameOptionsView::kDescriptionLabel;
    EXPECT_TRUE(Shows(*label, "OPTIONS_DESC_DRIVING_STYLE")) << "the page opens on the driving style";

    struct Row {
        const char* plugin;
        const char* description;
    };
    // Each row's description differs from the one shown just before it, so a label that did not
    // follow the focus fails. The driving style, shown at the opening, comes last: its text has to
    // come back after the others.
    const Row rows[] = {
        {"OpponentsLevelSlider", "OPTIONS_DESC_OPPONENTS_LEVEL"},
        {"BrakingHelp", "OPTIONS_DESC_BRAKING_HELP"},
        {"LookToApex", "OPTIONS_DESC_LOOK_TO_APEX"},
        {"DrivingStyleSwitch", "OPTIONS_DESC_DRIVING_STYLE"},
    };
    for (const Row& row : rows) {
        auto* widget = dynamic_cast<Widgets::Switch*>(page->FindPlugin(row.plugin));
        ASSERT_NE(widget, nullptr) << row.plugin;
        // The focus is asked of the button at the switch's root, not of the switch itself.
        auto* button = dynamic_cast<Widgets::Button*>(widget->GetRootWidget());
        ASSERT_NE(button, nullptr) << row.plugin;
        ASSERT_TRUE(button->RequestFocus()) << row.plugin;
        bench.Play(2);
        EXPECT_TRUE(Shows(*label, row.description)) << row.plugin;
    }
    // The focus on no row of the page: nothing described.
    page->OnFocusChanged(CXR_ZPlacedObjRef());
    // No frame is played after the null reference is handed over, so the label has to be emptied
    // within the call itself.
    EXPECT_TRUE(label->GetText().Equals(TextLib::TextEntry())) << "emptied off the rows";
}
