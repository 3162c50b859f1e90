// The stage page's information panel: filled from the page data (the stage the menu bar
// points at, in metres or yards, its surfaces); a step of the parent page's menu bar swaps
// it, and page data that comes while it animates waits for the swap's fill.
#include "game/menu/views/StageSelectionView.h"
#include "game/menu/views/tests/StagePanelClipSupport.h"

#include <gtest/gtest.h>

#include <string>

#include "game/dataviews/RallyRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/ProgressBar.h"

namespace stage_selection_view_test {

// What the stage page's controller publishes as "Controller".
struct Controller {
    const char* MenuBarQuery = "Controller.Rally/Stages/Stage";
    int32_t CurrentStage = 0;
    bool IsKm = true;
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "stage_selection_view_test::Controller")
{
    c.Member("MenuBarQuery", &Controller::MenuBarQuery);
    c.Member("CurrentStage", &Controller::CurrentStage);
    c.Member("IsKm", &Controller::IsKm);
}

// The value of a parameter of the label's text ("" without it).
std::u16string Param(const Widgets::Label* label, const char16_t* name)
{
    const TextLib::TextEntryParam* param = label ? label->GetText().FindParam(name) : nullptr;
    return param ? param->text : std::u16string();
}

std::u16string Literal(const Widgets::Label* label)
{
    const char16_t* text = label ? label->GetText().GetRawText(nullptr) : nullptr;
    return text ? std::u16string(text) : std::u16string();
}

// The stage page with its menu bar, the panel view under it, and the page data.
struct PanelPage {
    PanelPage()
    {
        bar = static_cast<Widgets::DynamicMenuBar*>(
            Widgets::Descriptors::CreatePluginObject<Widgets::DynamicMenuBar>("MenuBar", &page));
        page.AddPlugin(bar);
        panel = MemNew<StageSelectionView>(nullptr, "StagePanel", &page);
        panel->AddWidget(StagePanelTest::PanelClip());
        page.AddChildView(panel);
        panel->OnShow();
        for (int i = 0; i < 2; ++i) {
            DataView::Stage* stage = rally.Stages.Stage.EmplaceBack();
            stage->Name.SetText(std::u16string_view(i == 0 ? u"Coast Road" : u"Coast Cliffs"));
            stage->Length = i == 0 ? 1000 : 5000;
            stage->Difficulty = 3 + i;
            for (int t = 0; t <= i; ++t) {
                DataView::Terrain* terrain = stage->Terrains.EmplaceBack();
                terrain->Percentage = 50;
                terrain->Picture = "terrain_icon";
                terrain->Name.SetFromName("TERRAIN_GRAVEL", 0);
            }
        }
        context.InsertObject("Controller", &controller);
        context.InsertObject("Controller.Rally", &rally);
    }
    const FrontEnd::StagePanel& Panel() const { return panel->GetPanel(); }

    ZUN::CXR_MetadataRegistryContext context;
    Controller controller;
    DataView::Rally rally;
    Widgets::View page{nullptr, "StageSel", nullptr};
    Widgets::DynamicMenuBar* bar = nullptr;
    StageSelectionView* panel = nullptr;
};

} // namespace stage_selection_view_test


TEST(StageSelectionView, ThePanelShowsTheStageTheMenuBarPointsAtInThePlayersUnit)
{
    stage_selection_view_test::PanelPage page;
    const FrontEnd::StagePanel& panel = page.Panel();
    ASSERT_NE(panel.name, nullptr);
    ASSERT_NE(panel.length, nullptr);

    page.controller.CurrentStage = 1;
    page.page.ReceiveData(&page.context);
    ASSERT_EQ(page.panel->GetStage(), &page.rally.Stages.Stage[1]) << "the page hands its data to the panel";
    EXPECT_EQ(stage_selection_view_test::Literal(panel.name), u"Coast Cliffs");
    EXPECT_TRUE(panel.length->GetText().HasId(ZUN::CObjectId("LENGTH_PARAM")));
    EXPECT_EQ(stage_selection_view_test::Param(panel.length, u"Length"), u"5000");
    ASSERT_NE(panel.length->GetText().FindParam(u"SpeedUnit"), nullptr);
    EXPECT_TRUE(panel.length->GetText().FindParam(u"SpeedUnit")->id.IsEqual(ZUN::CObjectId("METERS")));
    EXPECT_EQ(panel.difficulty->GetValue(), 4u);
    // Two surfaces: two rows shown, three hidden.
    for (int r = 0; r < FrontEnd::StagePanel::kTerrainRows; ++r) {
        EXPECT_EQ(panel.terrains[r].text->IsVisible(), r < 2) << r;
        EXPECT_EQ(panel.terrains[r].picture->IsVisible(), r < 2) << r;
    }

    // In yards, 5000 m reads 5468.
    page.controller.IsKm = false;
    page.page.ReceiveData(&page.context);
    EXPECT_EQ(stage_selection_view_test::Param(panel.length, u"Length"), u"5468");
    EXPECT_TRUE(panel.length->GetText().FindParam(u"SpeedUnit")->id.IsEqual(ZUN::CObjectId("YARDS")));

    // Past the list nothing is shown anew.
    const uint32_t fills = page.panel->GetFillCount();
    page.controller.CurrentStage = 2;
    page.page.ReceiveData(&page.context);
    EXPECT_EQ(page.panel->GetStage(), nullptr);
    EXPECT_EQ(page.panel->GetFillCount(), fills);
    EXPECT_EQ(stage_selection_view_test::Literal(panel.name), u"Coast Cliffs");
}

TEST(StageSelectionView, AStepOfTheMenuBarSwapsThePanelWhichFillsWhileHidden)
{
    stage_selection_view_test::PanelPage page;
    FrontEnd::MovieClipAnimator& animator = page.panel->GetAnimator();
    page.page.ReceiveData(&page.context);
    EXPECT_EQ(stage_selection_view_test::Literal(page.Panel().name), u"Coast Road");
    const uint32_t fills = page.panel->GetFillCount();

    // The panel shown; another event of the bar, or a step of another object, swaps nothing.
    page.panel->OnFrameLabel(FrontEnd::MovieClipAnimator::kStartEndLabel);
    ASSERT_EQ(animator.GetPhase(), FrontEnd::MovieClipAnimator::kPhaseShown);
    page.bar->Notify(Widgets::DynamicMenuBar::kFocusedItemChanged, 0);
    IObject stranger;
    page.panel->OnNotify(&stranger, Widgets::DynamicMenuBar::kStepped, 0);
    EXPECT_FALSE(animator.IsStopRequested());

    // A step: the panel leaves; the new stage's data waits while it animates.
    page.bar->Notify(Widgets::DynamicMenuBar::kStepped, 1);
    EXPECT_TRUE(animator.IsStopRequested());
    page.controller.CurrentStage = 1;
    page.page.ReceiveData(&page.context);
    EXPECT_EQ(page.panel->GetFillCount(), fills) << "not filled while the panel animates";
    EXPECT_EQ(stage_selection_view_test::Literal(page.Panel().name), u"Coast Road");

    // Out of sight, the panel takes the new stage.
    page.panel->OnFrameLabel(FrontEnd::MovieClipAnimator::kExitEndLabel);
    EXPECT_EQ(page.panel->GetFillCount(), fills + 1);
    EXPECT_EQ(stage_selection_view_test::Literal(page.Panel().name), u"Coast Cliffs");
}
