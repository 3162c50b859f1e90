// The gamma page measures its bar once the movie has placed the bar's marks and indicator,
// and then asks its controller for its data once: a page shown again keeps its measures and
// sends nothing more, and a page whose marks are not placed yet waits for them.
#include "game/menu/views/GammaCorrectionView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/Widget.h"

namespace gamma_view_test {

struct Events : Widgets::IActionController {
    void SendEvent(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&) override { names.push_back(name); }
    std::vector<std::string> names;
};

// "MOV_bar_gamma" with its start at (10, 20), its end at (310, 420) and the indicator at
// (10, 0).
std::vector<uint8_t> GammaMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(3, 0, 0, 4, 4, 0xFFFFFFFFu);
    w.BeginSprite(4);
    w.PlaceNamed(1, 3, "MOV_start", 10.0f, 20.0f);
    w.PlaceNamed(2, 3, "MOV_end", 310.0f, 420.0f);
    w.PlaceNamed(3, 3, "IMG_indicator", 10.0f, 0.0f);
    w.ShowFrame();
    w.EndSprite();
    w.PlaceNamed(1, 4, "MOV_bar_gamma", 100.0f, 100.0f);
    for (int i = 0; i < 4; ++i) w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

int Count(const std::vector<std::string>& names, const char* name)
{
    int n = 0;
    for (const std::string& s : names) n += s == name ? 1 : 0;
    return n;
}

Widgets::Widget* Bar()
{
    auto* bar = MemNew<Widgets::Widget>("MOV_bar_gamma");
    for (const char* name : {"MOV_start", "MOV_end", "IMG_indicator", "BTN_next", "BTN_prev"})
        bar->AddChild(MemNew<Widgets::Widget>(name));
    return bar;
}

TEST(GammaCorrectionView, TheBarIsMeasuredOncePlacedAndTheDataAskedForOnce)
{
    const std::vector<uint8_t> bytes = GammaMovie();
    CXR_ZPlayer player;
    const int32_t key = player.OpenMovieImage("Menu\\gamma.mwf", bytes.data(), bytes.size(), true);
    CXR_ZFlashFile* movie = player.FindMovie(key);
    ASSERT_NE(movie, nullptr) << player.GetLastError();
    auto* view = static_cast<GammaCorrectionView*>(
        Widgets::Descriptors::CreateViewObject<GammaCorrectionView>(movie, "Gamma", nullptr));
    ASSERT_NE(view, nullptr);
    Events events;
    view->SetController(&events);
    view->AddWidget(Bar());
    view->SetPlayer(&player);
    view->OnShow();
    EXPECT_FALSE(view->IsReady()) << "the marks are not placed yet";
    EXPECT_EQ(Count(events.names, "REFRESH"), 0);
    // The movie places its objects after the page was shown, as the game's pages do.
    movie->SetView(view, 0);
    movie->GetParser()->Parse(nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        player.Update(1.0f / 30.0f);
        player.Draw(1.0f / 30.0f);
        view->Update(1.0f / 30.0f);
    }
    ASSERT_TRUE(view->IsReady());
    EXPECT_NEAR(view->GetBarLength(), 500.0f, 0.01f) << "from (10, 20) to (310, 420)";
    EXPECT_NEAR(view->IndicatorX(0.5f), 260.0f, 0.01f) << "from the indicator's rest";
    for (int shown = 0; shown < 3; ++shown) view->OnShow();
    view->Update(1.0f / 30.0f);
    EXPECT_EQ(Count(events.names, "REFRESH"), 1);
    MemDeleteObject(view);
}

TEST(GammaCorrectionView, WithoutItsBarThePageMeasuresNothingAndAsksForNothing)
{
    GammaCorrectionView view(nullptr, "Gamma", nullptr);
    Events events;
    view.SetController(&events);
    view.OnShow();
    view.Update(1.0f / 30.0f);
    view.AddWidget(Bar());
    view.OnShow();
    view.Update(1.0f / 30.0f);
    EXPECT_FALSE(view.IsReady()) << "parts without placed objects";
    EXPECT_TRUE(events.names.empty());
}

} // namespace gamma_view_test
