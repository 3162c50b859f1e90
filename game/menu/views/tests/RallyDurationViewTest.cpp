// The rally-length page's panel: with "ShowRallyInfo" on, the single rally's part shows the
// chosen rally; off, the championship's part shows; without the parameter nothing changes.
#include "game/menu/views/RallyDurationView.h"

#include <gtest/gtest.h>

#include "game/dataviews/RallyRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/ProgressBar.h"

// Builds the panel's widget tree by hand, publishes a rally record in a local registry context and
// sends both through the page, which passes the data on to its child view. One view goes through
// three rounds in a fixed order, with the parameter absent, true and then false, so each round
// starts from the state the one before it left.
TEST(RallyDurationView, TheParameterChoosesThePartAndTheSingleRallyShowsTheChosenRally)
{
    DataView::Rally rally;
    rally.Difficulty = 4;
    rally.Surface = "surface_gravel";
    rally.Preview = "rally_preview";
    ZUN::CXR_MetadataRegistryContext context;
    context.InsertObject("Controller.Rally", &rally);
    Widgets::View page{nullptr, "Duration", nullptr};
    auto* view = MemNew<RallyDurationView>(nullptr, "DurationPanel", &page);
    auto* box = MemNew<Widgets::Widget>("MOV_3D_01");
    auto* single = MemNew<Widgets::Widget>("MOV_single_rally");
    single->AddChild(MemNew<Widgets::ProgressBar>("MOV_bar_difficulty"));
    single->AddChild(MemNew<Widgets::Bitmap>("IMG_surface"));
    single->AddChild(MemNew<Widgets::Bitmap>("IMG_preview"));
    box->AddChild(single);
    box->AddChild(MemNew<Widgets::Widget>("MOV_championship"));
    view->AddWidget(box);
    page.AddChildView(view);
    view->OnShow();
    const RallyDurationView::Panel& panel = view->GetPanel();
    ASSERT_NE(panel.singleRally, nullptr);
    ASSERT_NE(panel.championship, nullptr);
    ASSERT_NE(panel.difficulty, nullptr);

    // Without the parameter the parts stay as the movie has them.
    panel.singleRally->SetVisible(false);
    // Both parts hidden is a state that neither parameter value produces, so showing either one
    // here would be noticed.
    panel.championship->SetVisible(false);
    page.ReceiveData(&context);
    EXPECT_FALSE(panel.singleRally->IsVisible());
    EXPECT_FALSE(panel.championship->IsVisible());
    EXPECT_EQ(view->GetRally(), nullptr);

    Widgets::NamedParameters params;
    params.Set(RallyDurationView::kShowRallyInfo, ZUN::GVariant::FromBool(true));
    // The page keeps this pointer: the later change to params takes effect without a second
    // SetParameters.
    page.SetParameters(&params);
    page.ReceiveData(&context);
    EXPECT_TRUE(panel.singleRally->IsVisible());
    EXPECT_FALSE(panel.championship->IsVisible());
    EXPECT_EQ(view->GetRally(), &rally);
    EXPECT_EQ(panel.difficulty->GetValue(), 4u);

    params.Set(RallyDurationView::kShowRallyInfo, ZUN::GVariant::FromBool(false));
    // The record now says 1 while the bar still holds 4 from the round before, so a fresh read of
    // the rally would show up as 1.
    rally.Difficulty = 1;
    page.ReceiveData(&context);
    EXPECT_FALSE(panel.singleRally->IsVisible());
    EXPECT_TRUE(panel.championship->IsVisible());
    EXPECT_EQ(panel.difficulty->GetValue(), 4u) << "a championship reads no rally";
    // params is declared after page and so destroyed before it; the page must let go of the
    // pointer first.
    page.SetParameters(nullptr);
}
