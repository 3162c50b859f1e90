// The replay and rewind pages' time bars on movies shaped as the shipped ones: the rewind's
// pointer sits on the bar's start at 0 and one bar length to its right at 1, whatever way the
// bar's end lies (only its length counts), the leave button sliding along; the replay's
// pointer follows the bar's own direction from where it was placed; nothing moves before
// the bar's ends are placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/menu/views/InfoOverlayView.h"
#include "game/menu/views/ReplayView.h"
#include "game/menu/views/RewindView.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/Widget.h"

namespace replay_rewind_views_test {

constexpr float kFrame = 1.0f / 30.0f;

// The time bar (sprite 4): its start at (10, 20), its end at `end`, the pointer at (10, 0).
void TimeBar(MovieWriter& w, float endX, float endY)
{
    w.DefineShape(3, 0, 0, 4, 4, 0xFFFFFFFFu);
    w.BeginSprite(4);
    w.PlaceNamed(1, 3, "MOV_start", 10.0f, 20.0f);
    w.PlaceNamed(2, 3, "MOV_end", endX, endY);
    w.PlaceNamed(3, 3, "IMG_pointer", 10.0f, 0.0f);
    w.ShowFrame();
    w.EndSprite();
}

std::vector<uint8_t> Finish(MovieWriter& w)
{
    for (int i = 0; i < 4; ++i) w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

// "MOV_replay_bar" holding the time bar and the button "MOV_BTN_extra2" at (600, -48).
std::vector<uint8_t> RewindMovie(float endX, float endY)
{
    MovieWriter w(1280, 720, 30.0f);
    TimeBar(w, endX, endY);
    w.BeginSprite(5);
    w.PlaceNamed(1, 4, "MOV_timebar", 40.0f, 16.0f);
    w.PlaceNamed(2, 3, "MOV_BTN_extra2", 600.0f, -48.0f);
    w.ShowFrame();
    w.EndSprite();
    w.PlaceNamed(1, 5, "MOV_replay_bar", 200.0f, 600.0f);
    return Finish(w);
}

// "MOV_fade" holding "MOV_replay" holding the time bar.
std::vector<uint8_t> ReplayMovie(float endX, float endY)
{
    MovieWriter w(1280, 720, 30.0f);
    TimeBar(w, endX, endY);
    w.BeginSprite(5);
    w.PlaceNamed(1, 4, "MOV_timebar", 40.0f, 16.0f);
    w.ShowFrame();
    w.EndSprite();
    w.BeginSprite(6);
    w.PlaceNamed(1, 5, "MOV_replay", 0.0f, 0.0f);
    w.ShowFrame();
    w.EndSprite();
    w.PlaceNamed(1, 6, "MOV_fade", 200.0f, 560.0f);
    return Finish(w);
}

Widgets::Widget* TimeBarWidget()
{
    auto* bar = MemNew<Widgets::Widget>("MOV_timebar");
    for (const char* name : {"MOV_start", "MOV_end", "IMG_pointer"}) bar->AddChild(MemNew<Widgets::Widget>(name));
    return bar;
}

// A page of view class V on the movie, its widgets as the sample's page descriptor gives them.
template <typename V>
struct Page {
    Page(std::vector<uint8_t> image, Widgets::Widget* root) : bytes(std::move(image))
    {
        const int32_t key = player.OpenMovieImage("Menu\\bar.mwf", bytes.data(), bytes.size(), true);
        movie = player.FindMovie(key);
        EXPECT_NE(movie, nullptr) << player.GetLastError();
        if (!movie) return;
        movie->GetParser()->Parse(nullptr);
        view = static_cast<V*>(Widgets::Descriptors::CreateViewObject<V>(movie, "Bar", nullptr));
        view->AddWidget(root);
        view->SetPlayer(&player);
        view->OnShow();
        movie->SetView(view, 0);
    }
    ~Page()
    {
        if (view) MemDeleteObject(view);
    }
    void Step()
    {
        player.Update(kFrame);
        player.Draw(kFrame);
    }
    std::vector<uint8_t> bytes;
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = nullptr;
    V* view = nullptr;
};

struct Point {
    float x, y;
};

Point PositionOf(const Widgets::Widget* widget)
{
    Point p{0.0f, 0.0f};
    if (widget) widget->GetPosition(&p.x, &p.y);
    return p;
}


TEST(RewindView, ThePointerSlidesOneBarLengthRightOfTheStartWhateverWayTheEndLies)
{
    const struct Case {
        const char* what;
        float endX, endY;
        float length;
    } cases[] = {{"end to the right", 310.0f, 20.0f, 300.0f},
                 {"end below the start", 10.0f, 220.0f, 200.0f},
                 {"end up and right: 3-4-5", 130.0f, -140.0f, 200.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* bar = MemNew<Widgets::Widget>("MOV_replay_bar");
        bar->AddChild(TimeBarWidget());
        bar->AddChild(MemNew<Widgets::Widget>("MOV_BTN_extra2"));
        Page<RewindView> page(RewindMovie(c.endX, c.endY), bar);
        ASSERT_NE(page.view, nullptr);
        ASSERT_NE(page.view->GetPointer(), nullptr);
        ASSERT_NE(page.view->GetButton(), nullptr);
        page.Step();
        ASSERT_TRUE(page.view->GetPointer()->IsBound());
        for (const float share : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(share);
            page.view->SlidePointer(share);
            EXPECT_NEAR(page.view->GetBarLength(), c.length, 0.01f);
            EXPECT_NEAR(page.view->GetPointerShare(), share, 1e-4f);
            const Point pointer = PositionOf(page.view->GetPointer());
            EXPECT_NEAR(pointer.x, 10.0f + c.length * share, 0.01f);
            EXPECT_NEAR(pointer.y, 20.0f, 0.01f) << "on the start's line";
            const Point button = PositionOf(page.view->GetButton());
            EXPECT_NEAR(button.x, 600.0f + c.length * share, 0.01f);
            EXPECT_NEAR(button.y, -48.0f, 0.01f);
        }
    }
}

TEST(RewindView, NothingMovesBeforeTheBarIsPlaced)
{
    // The page's widgets without a movie placing their objects.
    RewindView view(nullptr, "Bar", nullptr);
    auto* bar = MemNew<Widgets::Widget>("MOV_replay_bar");
    bar->AddChild(TimeBarWidget());
    bar->AddChild(MemNew<Widgets::Widget>("MOV_BTN_extra2"));
    view.AddWidget(bar);
    view.OnShow();
    ASSERT_NE(view.GetPointer(), nullptr);
    ASSERT_FALSE(view.GetPointer()->IsBound());
    view.SlidePointer(1.0f);
    view.Update(kFrame);
    EXPECT_FALSE(view.GetPointer()->IsTransformOverridden());
    EXPECT_FALSE(view.GetButton()->IsTransformOverridden());
    EXPECT_EQ(view.GetPointerShare(), -1.0f) << "no bar measured";
    EXPECT_EQ(view.GetBarLength(), 0.0f);
}

TEST(ReplayView, ThePointerFollowsTheBarsDirectionFromWhereItWasPlaced)
{
    auto* fade = MemNew<Widgets::Widget>("MOV_fade");
    auto* replay = MemNew<Widgets::Widget>("MOV_replay");
    replay->AddChild(TimeBarWidget());
    fade->AddChild(replay);
    // The bar from (10, 20) to (310, 120): (300, 100).
    Page<ReplayView> page(ReplayMovie(310.0f, 120.0f), fade);
    ASSERT_NE(page.view, nullptr);
    ASSERT_NE(page.view->GetPointer(), nullptr);
    ASSERT_EQ(page.view->GetFade(), fade);
    page.Step();
    for (const float share : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(share);
        page.view->MovePointer(share);
        const Point pointer = PositionOf(page.view->GetPointer());
        // From where the movie placed it, (10, 0), along the bar.
        EXPECT_NEAR(pointer.x, 10.0f + 300.0f * share, 0.01f);
        EXPECT_NEAR(pointer.y, 100.0f * share, 0.01f);
    }
}

// The replay page brings the navigation-button icons into its movie (its leave button's
// icon); the rewind page does not ask for them.
TEST(ReplayView, ThePageLoadsTheNavigationButtonIconsWithIt)
{
    const std::string icons = Widgets::View::GetNavigationIconsLibraryName();
    Page<ReplayView> replay(ReplayMovie(310.0f, 120.0f), TimeBarWidget());
    ASSERT_NE(replay.view, nullptr);
    const std::vector<std::string>& libraries = replay.view->GetTextureLibraries();
    EXPECT_EQ(std::count(libraries.begin(), libraries.end(), icons), 1);
    Page<RewindView> rewind(RewindMovie(310.0f, 20.0f), TimeBarWidget());
    ASSERT_NE(rewind.view, nullptr);
    const std::vector<std::string>& none = rewind.view->GetTextureLibraries();
    EXPECT_EQ(std::count(none.begin(), none.end(), icons), 0);
}

TEST(ReplayView, APageWithoutItsFadeClipFindsNoBar)
{
    Page<ReplayView> page(RewindMovie(310.0f, 20.0f), TimeBarWidget());
    ASSERT_NE(page.view, nullptr);
    EXPECT_EQ(page.view->GetFade(), nullptr);
    EXPECT_EQ(page.view->GetPointer(), nullptr) << "the look-up stops at the missing outer clip";
    page.Step();
    page.view->MovePointer(0.5f);
    page.view->Update(kFrame);
}

// The information overlay finds its labels and its three icons inside its clip, and nothing
// when the page lacks the clip.
TEST(InfoOverlayView, ItsTextsAndIconsAreFoundInsideItsClipOnly)
{
    for (const bool withClip : {true, false}) {
        SCOPED_TRACE(withClip ? "with the clip" : "without it");
        InfoOverlayView view(nullptr, "InfoOverlay", nullptr);
        auto* root = MemNew<Widgets::Widget>(withClip ? "MOV_info_overlay" : "MOV_other");
        for (const char* name : {"TXT_team", "TXT_name", "TXT_credits", "IMG_icon1", "IMG_icon2", "IMG_icon3", "IMG_icon4"})
            root->AddChild(MemNew<Widgets::Widget>(name));
        view.AddWidget(root);
        view.OnShow();
        const Widgets::Widget* found[] = {view.GetTeam(), view.GetName(), view.GetCredits(),
                                          view.GetIcon(0), view.GetIcon(1),  view.GetIcon(2)};
        const char* names[] = {"TXT_team", "TXT_name", "TXT_credits", "IMG_icon1", "IMG_icon2", "IMG_icon3"};
        for (size_t i = 0; i < 6; ++i) {
            if (withClip) {
                ASSERT_NE(found[i], nullptr) << names[i];
                EXPECT_TRUE(found[i]->GetId().IsEqual(ZUN::CObjectId(names[i]))) << names[i];
            } else {
                EXPECT_EQ(found[i], nullptr) << names[i];
            }
        }
        EXPECT_EQ(view.GetIcon(3), nullptr) << "three icons only";
    }
}

} // namespace replay_rewind_views_test
