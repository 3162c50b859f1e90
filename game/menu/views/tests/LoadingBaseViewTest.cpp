// The loading page: with "AutoProceed" it goes on as soon as loading has finished, without
// it it shows the confirm button and waits; information pages turn with left and right,
// wrapping at both ends, and by themselves every six seconds; a page that cannot be
// browsed hides both arrows and ignores the buttons.
#include "game/menu/views/LoadingBaseView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "libs/db/GameConfig.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"

namespace LoadingViewTest {

// The loading manager as the page sees it, and an observer that hears what it is told.
class Manager : public IObject {};
// Keeps only the event codes, in the order they arrive; sender and argument are dropped. The tests
// compare the whole list, so an extra, missing or reordered notice fails them.
class Heard : public IObject {
public:
    std::vector<int32_t> events;
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
};

// A loading page with its child widgets in place, already shown and attached to a manager whose
// notices are recorded. Members are destroyed in reverse order, so the recorder and the manager go
// before the view, which is why the destructor detaches the view first.
struct LoadingPage {
    LoadingBaseView view{nullptr, "Loading", nullptr};
    Manager manager;
    Heard heard;
    // With `tipLabel` the tips' place is a label that can scroll, as in the shipped movie.
    explicit LoadingPage(bool tipLabel = false)
    {
        view.AddWidget(MemNew<Widgets::Button>("PCBTN_confirm"));
        if (tipLabel) view.AddWidget(MemNew<Widgets::Label>("TXT_scrolling"));
        for (const char* name : {"MOV_load", "TXT_scrolling", "MOV_left", "MOV_right", "MOV_table"})
            if (!tipLabel || std::string(name) != "TXT_scrolling") view.AddWidget(MemNew<Widgets::Widget>(name));
        view.OnShow();
        // The recorder observes the manager before the view is given it, so anything sent while
        // attaching is recorded too.
        manager.AddObserver(&heard);
        view.SetLoadingManager(&manager);
    }
    // This body runs before the members are destroyed, so the view drops its manager while that
    // manager still exists.
    ~LoadingPage() { view.SetLoadingManager(nullptr); }
    bool Shown(const char* name) const { return view.FindWidget(name)->IsVisible(); }
    // Sends a message with only the button code set and returns the view's answer, where false
    // means the page took the press. The code is narrowed to eight signed bits, so it has to fit
    // in them.
    bool Press(int code)
    {
        SInputMessage m;
        m.code = int8_t(code);
        return view.OnInputPress(m);
    }
};

// Page data with tips always on; the tests vary how loading ends, how many pages there are and
// whether they can be browsed.
DataView::Loading Data(bool autoProceed, int32_t pages, bool browsable)
{
    DataView::Loading data;
    data.AutoProceed = autoProceed;
    data.ShowTips = true;
    data.m_iInfoPageCount = pages;
    data.m_bBrowsable = browsable ? 1 : 0;
    return data;
}

} // namespace LoadingViewTest

using LoadingViewTest::LoadingPage;

TEST(LoadingBaseView, WithAutoProceedThePageGoesOnWithoutItWaitsOnConfirm)
{
    for (bool autoProceed : {true, false}) {
        SCOPED_TRACE(autoProceed ? "auto" : "waits");
        LoadingPage page;
        page.view.ApplyLoadingData(LoadingViewTest::Data(autoProceed, 0, false));
        EXPECT_FALSE(page.Shown("PCBTN_confirm"));
        page.view.Update(0.1f);
        EXPECT_TRUE(page.heard.events.empty()) << "nothing before loading finishes";
        // The recorder observes the same manager, so this notice lands in its list as well.
        // Clearing the list afterwards leaves just what the page sends when its next update acts
        // on the finish.
        page.manager.Notify(LoadingBaseView::kLoadingFinished, 0);
        page.heard.events.clear();
        page.view.Update(0.1f);
        if (autoProceed) {
            // Both notices come from one update, and their order matters: proceed first, then
            // shown. In the waiting case shown comes first and proceed follows on the confirm.
            EXPECT_EQ(page.heard.events, (std::vector<int32_t>{LoadingBaseView::kProceed, LoadingBaseView::kLoadingShown}));
            EXPECT_FALSE(page.Shown("PCBTN_confirm"));
        } else {
            EXPECT_EQ(page.heard.events, std::vector<int32_t>{LoadingBaseView::kLoadingShown});
            EXPECT_TRUE(page.Shown("PCBTN_confirm"));
            EXPECT_FALSE(page.Shown("MOV_load"));
            auto* confirm = dynamic_cast<Widgets::Button*>(page.view.FindWidget("PCBTN_confirm"));
            ASSERT_NE(confirm, nullptr);
            EXPECT_TRUE(confirm->GetLabel().GetText().HasId(ZUN::CObjectId("PROCEED")));
            // The player confirms: the button's transition ends and the page proceeds.
            CXR_ZTransitionSlot slot;
            // The slot carries just the button's name, which is all the page gets to tell whose
            // transition ended.
            std::snprintf(slot.name, sizeof slot.name, "%s", "PCBTN_confirm");
            page.view.OnTransition(slot);
            EXPECT_EQ(page.heard.events, (std::vector<int32_t>{LoadingBaseView::kLoadingShown, LoadingBaseView::kProceed}));
        }
        // Both cases have two notices by now, in opposite orders, so a further update that acted
        // on the finish again would make the count three.
        page.view.Update(0.1f);
        EXPECT_EQ(page.heard.events.size(), 2u) << "the notice is acted on once";
    }
}

// A turn has two phases. The press picks the next page and plays the exit of the current one; the
// current page changes only when the end label of that exit arrives. Until then further presses
// are ignored.
TEST(LoadingBaseView, PagesTurnWithLeftAndRightAndWrapAtBothEnds)
{
    LoadingPage page;
    page.view.ApplyLoadingData(LoadingViewTest::Data(true, 3, true));
    EXPECT_TRUE(page.Shown("MOV_left"));
    EXPECT_TRUE(page.Shown("MOV_right"));
    EXPECT_FALSE(page.Press(LoadingBaseView::kPreviousButton)) << "the press is the page's";
    EXPECT_STREQ(page.view.GetTableLabel(), "FRM_exit_00");
    EXPECT_EQ(page.view.GetNextPage(), 2) << "previous from page 0 is page 2";
    EXPECT_TRUE(page.view.IsTurning());
    page.Press(LoadingBaseView::kNextButton);
    EXPECT_EQ(page.view.GetNextPage(), 2) << "no second turn while one runs";
    // The end label names the page being left, here 0, while the play label that follows names the
    // page arriving, here 2.
    page.view.OnFrameLabel("FRM_end_00");
    EXPECT_STREQ(page.view.GetTableLabel(), "FRM_play_02");
    EXPECT_EQ(page.view.GetCurrentPage(), 2);
    EXPECT_FALSE(page.view.IsTurning());
    page.Press(LoadingBaseView::kNextButton);
    EXPECT_EQ(page.view.GetNextPage(), 0) << "next from page 2 is page 0";
    page.view.OnFrameLabel("FRM_end_02");
    EXPECT_EQ(page.view.GetCurrentPage(), 0);
    // Six seconds without a turn turn the page by itself.
    page.view.Update(5.9f);
    // No time has passed in this test before these updates, so 5.9 seconds stay below the limit of
    // six and the further 0.2 make 6.1, which passes it.
    EXPECT_FALSE(page.view.IsTurning());
    page.view.Update(0.2f);
    EXPECT_TRUE(page.view.IsTurning());
    EXPECT_EQ(page.view.GetNextPage(), 1);
}

TEST(LoadingBaseView, APageThatCannotBeBrowsedHidesTheArrowsAndIgnoresTheButtons)
{
    LoadingPage page;
    page.view.ApplyLoadingData(LoadingViewTest::Data(true, 3, false));
    EXPECT_FALSE(page.Shown("MOV_left"));
    EXPECT_FALSE(page.Shown("MOV_right"));
    page.Press(LoadingBaseView::kPreviousButton);
    page.Press(LoadingBaseView::kNextButton);
    // Thirty seconds is five times the turning period, so this shows that the timer is held back
    // as well as the buttons.
    page.view.Update(30.0f);
    EXPECT_FALSE(page.view.IsTurning());
    EXPECT_STREQ(page.view.GetTableLabel(), "");
    EXPECT_EQ(page.view.GetCurrentPage(), 0);
}

TEST(LoadingBaseView, ARandomBackgroundIsOneOfTheConfiguredPicturesAndAnUnusablePatternLeavesTheMoviesOwn)
{
    // The configuration is never handed to the page, which finds it by itself. It is declared
    // before the pages so that it exists when they are built and outlives them.
    DB::GameConfig config;
    config.m_szLoadingBackgroundName = "Menu\\Loading\\bg_%02d";
    config.m_iLoadingBackgroundCount = 3;
    LoadingPage page;
    auto* background = MemNew<Widgets::Bitmap>("IMG_sfondo");
    page.view.AddWidget(background);
    // The page was already shown once in its constructor, before this bitmap was added, so it is
    // shown again to pick the bitmap up.
    page.view.OnShow();
    const ZUN::CObjectId moviesOwn = background->GetTextureId();

    DataView::Loading data = LoadingViewTest::Data(true, 0, false);
    page.view.ApplyLoadingData(data);
    EXPECT_EQ(background->GetTextureId(), moviesOwn) << "without \"RandomBackground\" the movie's picture stays";

    data.RandomBackground = true;
    page.view.ApplyLoadingData(data);
    // The pictures are numbered from 1, so a count of 3 gives 01 to 03 and never 00. The choice is
    // random, so the test accepts any of the three.
    const std::vector<ZUN::CObjectId> pictures{ZUN::CObjectId("Menu\\Loading\\bg_01"),
                                               ZUN::CObjectId("Menu\\Loading\\bg_02"),
                                               ZUN::CObjectId("Menu\\Loading\\bg_03")};
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), background->GetTextureId()), pictures.end());

    // A second page is needed because the first one already shows a configured picture, which
    // would hide whether the movie's own is kept.
    LoadingPage other;
    auto* plain = MemNew<Widgets::Bitmap>("IMG_sfondo");
    other.view.AddWidget(plain);
    other.view.OnShow();
    const ZUN::CObjectId plainOwn = plain->GetTextureId();
    // The pattern asks for a string where a number is filled in. It is changed after the page was
    // shown and still takes effect, since the pattern is read when the data is applied.
    config.m_szLoadingBackgroundName = "bg_%s";
    other.view.ApplyLoadingData(data);
    EXPECT_EQ(plain->GetTextureId(), plainOwn) << "a pattern that makes no name changes nothing";
}

TEST(LoadingBaseView, TipsScrollAsConfiguredAndANewOneIsDrawnEachTimeTheTextHasScrolledThrough)
{
    DB::GameConfig config;
    config.m_iTipsNumber = 3;
    config.m_fScrollingSpeed = -5.0f;
    config.m_fScrollingWait = 1.5f;
    config.m_afScrollingOffset[0] = 640.0f;
    config.m_afScrollingOffset[1] = 10.0f;
    // The values above must be set before this line: the page is shown inside its constructor, and
    // the scrolling settings and the first tip are checked without any page data being applied.
    LoadingPage page(true);
    auto* tips = dynamic_cast<Widgets::Label*>(page.view.FindWidget("TXT_scrolling"));
    ASSERT_NE(tips, nullptr);
    // The configured -5 is split in two: the label gets the size, 5, as its speed and the sign as
    // its scroll mode.
    EXPECT_EQ(tips->GetScrollingSpeed(), 5.0f);
    EXPECT_EQ(tips->GetScrollMode(), Widgets::Label::kScrollRight) << "the sign chooses the direction";
    EXPECT_EQ(tips->GetTimeBeforeScrolling(), 1.5f);
    EXPECT_TRUE(tips->GetForceScrolling());
    EXPECT_EQ(tips->GetTextAlignment(), 0);
    EXPECT_EQ(tips->GetTextOffset().x, 640.0f);
    EXPECT_EQ(tips->GetTextOffset().y, 10.0f);

    const std::vector<std::string> names{"LOADING_TIP_01", "LOADING_TIP_02", "LOADING_TIP_03"};
    // Checks that the page's current tip is one of the three configured names, then returns
    // whether the label really shows that same tip.
    const auto shown = [&] {
        const std::string tip = page.view.GetTipTextName();
        EXPECT_NE(std::find(names.begin(), names.end(), tip), names.end()) << tip;
        return tips->GetText().HasId(ZUN::CObjectId(tip.c_str()));
    };
    EXPECT_TRUE(shown()) << "a tip from the start";

    // Only the end of a scroll run draws again: forward restarted, or left going back.
    const struct {
        int32_t event;
        intptr_t direction;
        bool draws;
    } notices[] = {{Widgets::Label::kEventRestarted, 1, true},  {Widgets::Label::kEventLeft, -1, true},
                   {Widgets::Label::kEventRestarted, -1, false}, {Widgets::Label::kEventLeft, 1, false}};
    for (const auto& n : notices) {
        SCOPED_TRACE(testing::Message() << n.event << " " << n.direction);
        // A text that is no tip is put in first, because a random draw may pick the same tip again
        // and a redraw could not be told from no redraw otherwise.
        tips->SetTextById("SOMETHING_ELSE", 0);
        tips->Notify(n.event, uintptr_t(n.direction));
        if (n.draws)
            EXPECT_TRUE(shown());
        else
            EXPECT_TRUE(tips->GetText().HasId(ZUN::CObjectId("SOMETHING_ELSE")));
    }

    // One configured tip is always the first, written with two digits.
    config.m_iTipsNumber = 1;
    // The count is changed before a new page is built, since a page draws its first tip while it
    // is being shown.
    LoadingPage single(true);
    EXPECT_STREQ(single.view.GetTipTextName(), "LOADING_TIP_01");
}

// With one tip, or none configured, the page always shows the first.
TEST(LoadingBaseView, OneTipOrNoneShowsTheFirstTip)
{
    for (const int32_t count : {0, 1}) {
        SCOPED_TRACE(count);
        DB::GameConfig config;
        config.m_iTipsNumber = count;
        // Several pages are built for each count because the tip is drawn at random, and a single
        // draw could give the first one by luck.
        for (int draw = 0; draw < 3; ++draw) {
            LoadingPage page(true);
            EXPECT_EQ(std::string(page.view.GetTipTextName()), "LOADING_TIP_01");
            auto* tips = dynamic_cast<Widgets::Label*>(page.view.FindWidget("TXT_scrolling"));
            ASSERT_NE(tips, nullptr);
            EXPECT_TRUE(tips->GetText().HasId(ZUN::CObjectId("LOADING_TIP_01")));
        }
    }
}

// Left alone, three pages show 0, 1, 2 and 0 again, each for six seconds; without pages the
// table never turns (there is no page to wrap to).
TEST(LoadingBaseView, ThreePagesCycleByThemselvesAndNoPagesNeverTurn)
{
    LoadingPage page;
    page.view.ApplyLoadingData(LoadingViewTest::Data(true, 3, true));
    std::vector<int32_t> shown{page.view.GetCurrentPage()};
    for (int turn = 0; turn < 3; ++turn) {
        // One step of 6.1 seconds passes the limit of six, so each round starts exactly one turn.
        page.view.Update(6.1f);
        ASSERT_TRUE(page.view.IsTurning()) << turn;
        char end[16];
        // The turn ends only on the label of the page being left, so the name is built from the
        // current page before it changes: 00, then 01, then 02.
        std::snprintf(end, sizeof end, "FRM_end_%02d", page.view.GetCurrentPage());
        page.view.OnFrameLabel(end);
        shown.push_back(page.view.GetCurrentPage());
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 0}));

    LoadingPage none;
    // Browsing is allowed here, so the page count of zero is the only thing that keeps the table
    // still through 24.4 seconds.
    none.view.ApplyLoadingData(LoadingViewTest::Data(true, 0, true));
    for (int i = 0; i < 4; ++i) none.view.Update(6.1f);
    EXPECT_FALSE(none.view.IsTurning());
    EXPECT_EQ(none.view.GetCurrentPage(), 0);
    EXPECT_EQ(none.view.GetNextPage(), 0);
}
