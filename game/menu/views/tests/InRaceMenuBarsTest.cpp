// The in-race menu's bars: the pause bar's rally logo from the page data, loaded into the
// bar's own movie, the time attack bar's upload button following
// "Controller.UploadButton/Show", a selection bar read back into its state telling its
// controller the restored selection, and the pan bar's seven summary pictures.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/menu/views/PauseStaticMenuBarView.h"
#include "game/menu/views/RaceMenuPanBarView.h"
#include "game/menu/views/StaticBarSelectionView.h"
#include "game/menu/views/TimeAttackStaticMenuBarView.h"
#include "game/menu/views/tests/PhotoPageTestSupport.h"
#include "game/menu/views/tests/TimeAttackBarNavBar.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/NavBar.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/StaticMenuBar.h"
#include "ui/render/TextureEntry.h"
#include "ui/render/TextureManager.h"
#include "ui/render/tests/UiTextureTestSupport.h"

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

// The pause bar loads the logo the page data names into its own movie and shows it: the one
// before let go, a picture that cannot be read shown as none, and the bar leaving its movie
// lets go of the logo.
TEST(InRaceMenuBars, ThePauseBarShowsTheRallyLogoThePageDataNamesFromItsOwnMovie)
{
    UiTextureTest::DataRoot root{"inracemenubars"};
    for (const char* logo : {"GfxPak/Logo_Big_A.dds", "GfxPak/Logo_Big_B.dds"}) root.WriteTexture(logo, 64, 32);
    CXR_ZPlayer player;
    const std::vector<uint8_t> bytes = photo_page_test::PageMovie();
    const int32_t key = player.OpenMovieImage("Menu\\pause_bar.mwf", bytes.data(), bytes.size(), true);
    CXR_ZFlashFile* movie = player.FindMovie(key);
    ASSERT_NE(movie, nullptr) << player.GetLastError();
    auto* bar = static_cast<PauseStaticMenuBarView*>(
        Widgets::Descriptors::CreateViewObject<PauseStaticMenuBarView>(movie, "PauseBar", nullptr));
    movie->SetView(bar, 0);
    bar->AddWidget(MemNew<Widgets::Bitmap>("IMG_rallylogo_big"));
    bar->OnShow();
    ASSERT_NE(bar->GetRallyLogo(), nullptr);
    const auto holds = [movie](const char* name) {
        UI::TextureEntry* entry = nullptr;
        return movie->GetTextureManager()->FindTexture(ZUN::CObjectId(name), &entry) && entry ? entry->GetReferenceCount() : 0;
    };
    ZUN::CXR_MetadataRegistryContext context;
    PauseController controller;
    context.InsertObject("Controller", &controller);
    bar->ReceiveData(&context);
    EXPECT_EQ(bar->GetRallyLogo()->GetTextureId(), ZUN::CObjectId("")) << "no logo named: none shown";
    // Each step: the logo named, then the one shown and what the bar's movie holds.
    const struct {
        const char* named;
        const char* shown;
        int32_t holdsA, holdsB;
    } steps[] = {
        {"Logo_Big_A.dds", "Logo_Big_A.dds", 1, 0},
        {"Logo_Big_A.dds", "Logo_Big_A.dds", 1, 0}, // named again: loaded once
        {"Logo_Big_B.dds", "Logo_Big_B.dds", 0, 1}, // the one before let go
        {"Logo_Big_Missing.dds", "", 0, 0},         // cannot be read: none shown
        {"Logo_Big_A.dds", "Logo_Big_A.dds", 1, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.named);
        controller.RallyBigLogo = step.named;
        bar->ReceiveData(&context);
        EXPECT_EQ(bar->GetRallyLogo()->GetTextureId(), ZUN::CObjectId(*step.shown ? step.shown : nullptr));
        EXPECT_EQ(bar->GetLogoPicture().GetSlot(0).texture, step.shown);
        EXPECT_EQ(holds("Logo_Big_A.dds"), step.holdsA);
        EXPECT_EQ(holds("Logo_Big_B.dds"), step.holdsB);
    }
    bar->OnDetach();
    EXPECT_EQ(holds("Logo_Big_A.dds"), 0) << "the bar gone from its movie";
    EXPECT_EQ(bar->GetRallyLogo()->GetTextureId(), ZUN::CObjectId(""));
    movie->SetView(nullptr, 0);
    MemDeleteObject(bar);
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
