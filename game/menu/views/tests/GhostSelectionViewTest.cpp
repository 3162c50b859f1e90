// The ghost page's information panel: filled from the ghost the page data points at, hidden
// for an entry without a ghost; a step of the page's menu bar holds the panel until the
// highlight has rested 0.4 s.
#include "game/menu/views/GhostSelectionView.h"

#include <gtest/gtest.h>

#include <string>

#include "game/dataviews/PhotoRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageCreators.h"

namespace ghost_selection_view_test {

// What the ghost page's controller publishes as "Controller".
struct Controller {
    int32_t CurrentSelection = 0;
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "ghost_selection_view_test::Controller")
{
    c.Member("CurrentSelection", &Controller::CurrentSelection);
}

std::u16string Literal(const Widgets::Label* label)
{
    const char16_t* text = label ? label->GetText().GetRawText(nullptr) : nullptr;
    return text ? std::u16string(text) : std::u16string();
}

// The ghost page with its menu bar, the panel view under it and the three ghost entries:
// none, the own ghost (a run of 83.25 s), the downloaded slot empty.
struct GhostPage {
    GhostPage()
    {
        bar = static_cast<Widgets::DynamicMenuBar*>(
            Widgets::Descriptors::CreatePluginObject<Widgets::DynamicMenuBar>("MenuBar", &page));
        page.AddPlugin(bar);
        panel = MemNew<GhostSelectionView>(nullptr, "GhostPanel", &page);
        auto* clip = MemNew<Widgets::Widget>(GhostSelectionView::kInfoClip);
        clip->AddChild(MemNew<Widgets::Bitmap>("IMG_carBrandBig"));
        for (const char* label : {"TXT_gamer_tag", "TXT_time", "TXT_car_name"}) clip->AddChild(MemNew<Widgets::Label>(label));
        panel->AddWidget(clip);
        page.AddChildView(panel);
        panel->OnShow();
        DataView::PhantomDataList::FillNoGhostEntry(*ghosts.Phantoms.EmplaceBack());
        DataView::PhantomData* own = ghosts.Phantoms.EmplaceBack();
        own->ContainsData = own->ShowEnabled = true;
        own->PlayerText.SetText(std::u16string_view(u"Marc Aubert"));
        own->CarName.SetText(std::u16string_view(u"Ardena A1"));
        own->BitmapCar = "brand_ardena_big";
        own->RaceTime = 83.25f;
        DataView::PhantomData* downloaded = ghosts.Phantoms.EmplaceBack();
        downloaded->PlayerText.SetFromName("EMPTY_STRING", 1);
        context.InsertObject("Controller", &controller);
        context.InsertObject("Controller.PhantomList", &ghosts);
    }
    const GhostSelectionView::Panel& Panel() const { return panel->GetPanel(); }

    ZUN::CXR_MetadataRegistryContext context;
    Controller controller;
    DataView::PhantomDataList ghosts;
    Widgets::View page{nullptr, "GhostSel", nullptr};
    Widgets::DynamicMenuBar* bar = nullptr;
    GhostSelectionView* panel = nullptr;
};

} // namespace ghost_selection_view_test

using ghost_selection_view_test::GhostPage;

TEST(GhostSelectionView, ThePanelShowsTheHighlightedGhostAndHidesForAnEntryWithout)
{
    GhostPage page;
    const GhostSelectionView::Panel& panel = page.Panel();
    ASSERT_NE(panel.clip, nullptr);
    ASSERT_NE(panel.time, nullptr);

    page.controller.CurrentSelection = 1;
    page.page.ReceiveData(&page.context);
    EXPECT_TRUE(panel.clip->IsVisible());
    EXPECT_EQ(ghost_selection_view_test::Literal(panel.gamerTag), u"Marc Aubert");
    EXPECT_EQ(ghost_selection_view_test::Literal(panel.carName), u"Ardena A1");
    EXPECT_TRUE(panel.carBrand->IsVisible());
    EXPECT_TRUE(panel.time->GetText().HasId(ZUN::CObjectId("TIME_FORMAT_2"))) << "the time in the race-time format";

    struct Case {
        const char* title;
        int32_t selection;
        bool shown;
    } cases[] = {{"no ghost", 0, false}, {"an empty downloaded slot", 2, false}, {"past the list", 3, false},
                 {"before the list", -1, false}, {"the own ghost again", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        page.controller.CurrentSelection = c.selection;
        page.page.ReceiveData(&page.context);
        EXPECT_EQ(panel.clip->IsVisible(), c.shown);
    }

    // A ghost without a time reads the empty text; without a maker's logo the logo hides.
    page.ghosts.Phantoms[1].RaceTime = 0.0f;
    page.ghosts.Phantoms[1].BitmapCar = nullptr;
    page.page.ReceiveData(&page.context);
    EXPECT_TRUE(panel.time->GetText().HasId(ZUN::CObjectId("EMPTY_STRING")));
    EXPECT_FALSE(panel.carBrand->IsVisible());
}

TEST(GhostSelectionView, AStepOfTheMenuBarHoldsThePanelUntilTheHighlightRests)
{
    GhostPage page;
    EXPECT_TRUE(page.panel->IsReplayPending()) << "the panel plays once the page is up";
    page.panel->Update(0.25f);
    EXPECT_TRUE(page.panel->IsReplayPending());
    page.panel->Update(0.2f);
    EXPECT_FALSE(page.panel->IsReplayPending());

    // Each step starts the rest afresh; another object's step, or another event, holds nothing.
    IObject stranger;
    page.panel->OnNotify(&stranger, Widgets::DynamicMenuBar::kStepped, 0);
    page.bar->Notify(Widgets::DynamicMenuBar::kFocusedItemChanged, 0);
    EXPECT_FALSE(page.panel->IsReplayPending());
    page.bar->Notify(Widgets::DynamicMenuBar::kStepped, 0);
    EXPECT_TRUE(page.panel->IsReplayPending());
    page.panel->Update(0.3f);
    page.bar->Notify(Widgets::DynamicMenuBar::kStepped, 0);
    page.panel->Update(0.3f);
    EXPECT_TRUE(page.panel->IsReplayPending()) << "0.3 s since the last step";
    page.panel->Update(0.1f);
    EXPECT_FALSE(page.panel->IsReplayPending());
}
