// The in-race menu's bars: the pause bar's rally logo from the page data, the time attack
// bar's upload button following "Controller.UploadButton/Show", a selection bar read back
// into its state telling its controller the restored selection, and the pan bar's seven
// summary pictures.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/menu/views/PauseStaticMenuBarView.h"
#include "game/menu/views/RaceMenuPanBarView.h"
#include "game/menu/views/StaticBarSelectionView.h"
#include "game/menu/views/TimeAttackStaticMenuBarView.h"
#include "game/menu/views/tests/TimeAttackBarNavBar.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/NavBar.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/StaticMenuBar.h"

namespace in_race_menu_bars_test {

struct PauseController {
    const char* RallyBigLogo = nullptr;
    ZUN_METADATA_DECLARE(PauseController);
};
ZUN_METADATA_DEFINE(PauseController, "in_race_menu_bars_test::PauseController")
{
    c.Member("RallyBigLogo", &PauseController::RallyBigLogo);
}

struct UploadButton {
    bool Show = false;
    ZUN_METADATA_DECLARE(UploadButton);
};
ZUN_METADATA_DEFINE(UploadButton, "in_race_menu_bars_test::UploadButton")
{
    c.Member("Show", &UploadButton::Show);
}

class RecordingController : public Widgets::IActionController {
public:
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&) override
    {
        events.emplace_back(name ? name : "", value.GetInt());
    }
    std::vector<std::pair<std::string, int32_t>> events;
};

// A static menu bar whose selection a test sets, as its saved selection read back would.
class RestoredBar : public Widgets::StaticMenuBar {
public:
    using StaticMenuBar::StaticMenuBar;
    using StaticMenuBar::SetSelected;
};

} // namespace in_race_menu_bars_test

using namespace in_race_menu_bars_test;

TEST(InRaceMenuBars, ThePauseBarShowsTheRallyLogoThePageDataNames)
{
    PauseStaticMenuBarView bar(nullptr, "PauseBar", nullptr);
    bar.AddWidget(MemNew<Widgets::Bitmap>("IMG_rallylogo_big"));
    bar.OnShow();
    ASSERT_NE(bar.GetRallyLogo(), nullptr);
    ZUN::CXR_MetadataRegistryContext context;
    PauseController controller;
    context.InsertObject("Controller", &controller);
    bar.ReceiveData(&context);
    EXPECT_EQ(bar.GetRallyLogo()->GetTextureId(), ZUN::CObjectId("")) << "no logo named: none shown";
    for (const char* logo : {"logo_rally_coast", "logo_rally_sample"}) {
        controller.RallyBigLogo = logo;
        bar.ReceiveData(&context);
        EXPECT_EQ(bar.GetRallyLogo()->GetTextureId(), ZUN::CObjectId(logo));
    }
}

TEST(InRaceMenuBars, TheTimeAttackBarsUploadButtonFollowsThePageData)
{
    TimeAttackStaticMenuBarView bar(nullptr, "TimeAttackBar", nullptr);
    AddUploadNavBar(bar);
    bar.OnShow();
    ASSERT_NE(bar.GetUploadButton(), nullptr);
    ZUN::CXR_MetadataRegistryContext context;
    UploadButton upload;
    context.InsertObject("Controller.UploadButton", &upload);
    for (const bool show : {true, false, true}) {
        upload.Show = show;
        bar.ReceiveData(&context);
        EXPECT_EQ(bar.GetUploadButton()->IsVisible(), show);
    }
}

TEST(InRaceMenuBars, ARestoredSelectionBarTellsItsControllerTheSelectedIndex)
{
    for (const int32_t selected : {0, 2, 5}) {
        StaticBarSelectionView bar(nullptr, "SelectionBar", nullptr);
        auto* menu = static_cast<RestoredBar*>(Widgets::Descriptors::CreatePluginObject<RestoredBar>("MenuBar", &bar));
        bar.AddPlugin(menu);
        menu->SetSelected(selected);
        ZUN::Metadata::DataPackageClass package("InternalDataPackage");
        bar.ReadInternalPackage(&package);
        RecordingController controller;
        bar.SetController(&controller);
        bar.ReadInternalPackage(&package);
        EXPECT_EQ(controller.events, (std::vector<std::pair<std::string, int32_t>>{{"SET_SELECTION_FROM_BAR", selected}}))
            << "only with a controller, once per reading";
    }
}

TEST(InRaceMenuBars, ThePanBarFindsItsSevenSummaryPictures)
{
    RaceMenuPanBarView bar(nullptr, "PanBar", nullptr);
    auto* pan = static_cast<Widgets::Plugin*>(Widgets::Descriptors::CreatePluginObject<Widgets::NavBar>("PanBar", &bar));
    auto* summary = MemNew<Widgets::Widget>("MOV_summary");
    for (int i = 1; i <= 6; ++i) summary->AddChild(MemNew<Widgets::Bitmap>(("IMG_summary" + std::to_string(i)).c_str()));
    pan->AddWidget(summary);
    bar.AddPlugin(pan);
    bar.OnShow();
    for (int32_t i = 1; i <= 6; ++i) EXPECT_NE(bar.GetSummary(i), nullptr) << i;
    EXPECT_EQ(bar.GetSummary(7), nullptr) << "a missing one stays null";
    EXPECT_EQ(bar.GetSummary(8), nullptr);
}
