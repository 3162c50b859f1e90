// The online results views against a published stage results controller: the event
// markers by the series' running event, the titles and buttons the controller's flags
// decide, the table bound once however often the page is refreshed, and the transitions
// that tell the controller to go on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/online/controllers/OL_SpecialStageResultsController.h"
#include "game/online/views/OL_SSSResultsView.h"
#include "game/online/views/OL_SpecialStageResultsView.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Label.h"
#include "libs/widget/Time.h"

// Named: the test sources share one unity file.
namespace ResultsViewsTest {

// Runs the results views on widget trees built by hand, with no movie loaded. A controller is
// constructed on the registry, the test sets its standings or links, and the view then goes
// through OnShow, BindDataRequesters and ReceiveData, in that order. The checks read the widgets
// back, while the events a view sends are caught by the Events recorder. Data passes from
// controller to view through the registry alone, so both must be given the same one.
constexpr uint32_t kGreen = 0xFF30A020u;
constexpr uint32_t kGray = 0xFF808080u;

// The colour a widget was given (its additive transform), or 0 for its own colours.
uint32_t Shown(const Widgets::Widget& widget)
{
    const auto& c = widget.GetColorTransform();
    // A multiplier other than zero means the widget keeps its own colours. Otherwise the added
    // parts are packed as alpha, red, green, blue: 0x30, 0xA0, 0x20 with alpha 0xFF gives
    // 0xFF30A020, which is kGreen.
    if (c.mul[0] != 0) return 0;
    return (uint32_t(uint16_t(c.add[3])) << 24) | (uint32_t(c.add[0]) << 16) | (uint32_t(c.add[1]) << 8) |
           uint32_t(c.add[2]);
}

struct Events : Widgets::IActionController {
    std::vector<std::string> names;
    std::vector<int32_t> values;
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&) override
    {
        names.emplace_back(name);
        // Stands in for a value that is not a number, so names and values stay the same length and
        // can be matched by index.
        values.push_back(value.IsNumeric() ? value.GetInt() : -1);
    }
    void Update(float) override {}
};

// A stage results page with its markers, titles, navigation buttons and count-down clip,
// over the movie's named colours, and the controller publishing its standings.
struct StagePage {
    StagePage()
    {
        player.GetColorsDictionary().Set(ZUN::CObjectId("QEL_GREEN"), kGreen);
        player.GetColorsDictionary().Set(ZUN::CObjectId("GRAY"), kGray);
        view.SetPlayer(&player);
        // The clips are numbered from 00 although the numbers shown start at 1: MOV_stage00
        // carries the text 1.
        for (int i = 0; i < OL_BaseResultsView::kMarkerCount; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "MOV_stage%02d", i);
            auto* clip = MemNew<Widgets::Widget>(name);
            clip->AddChild(MemNew<Widgets::Label>("TXT_menu"));
            view.AddWidget(clip);
        }
        for (const char* name : {"TXT_title", "TXT_subtitle", "TXT_current_title"})
            view.AddWidget(MemNew<Widgets::Label>(name));
        view.AddWidget(MemNew<Widgets::Time>("MOV_waiting_timer"));
        view.SetController(&events);
    }
    // The controller is not used here. Taking it as a parameter makes a caller build it first,
    // since binding needs its data already published on this page's registry.
    void Show(OL_SpecialStageResultsController& controller)
    {
        view.OnShow();
        view.BindDataRequesters(&registry);
        view.ReceiveData(&registry);
        (void)controller;
    }
    // Null when the marker is missing or is not a label, so check it before use where that can
    // happen.
    Widgets::Label* Marker(int i) { return dynamic_cast<Widgets::Label*>(view.GetMarker(i)); }
    void Transition(const char* name)
    {
        CXR_ZTransitionSlot slot;
        // The name is cut to the slot's size if it is too long, and ends in a zero either way.
        std::snprintf(slot.name, sizeof slot.name, "%s", name);
        view.OnTransition(slot);
    }

    // The player, the event recorder and the registry are declared before the view that is given
    // them, so they are destroyed after it.
    CXR_ZPlayer player;
    Events events;
    ZUN::CXR_MetadataRegistryContext registry;
    OL_SpecialStageResultsView view{nullptr, "StageResults", nullptr};
};

OL_SpecialStageResultsController::Links NoMatch() { return {}; }

TEST(OnlineResultsViews, MarkersShowTheSeriesEventsColouredByTheRunningOne)
{
    struct Case {
        // With five events and the third running (index 2), markers 0 and 1 are white, 2 is green
        // and the rest gray, and those from 5 on are hidden. With no events, marker 0 is still
        // coloured green but is not visible.
        int32_t count;
        int32_t current;
    } cases[] = {{0, 0}, {5, 2}, {13, 12}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "event " << c.current << " of " << c.count);
        StagePage page;
        OL_SpecialStageResultsController controller(nullptr, &page.registry, nullptr, nullptr, NoMatch());
        // The standings are changed after construction and before Show, so the first ReceiveData
        // already carries them.
        controller.GetStandings().EventsCount = c.count;
        controller.GetStandings().CurrentEvent = c.current;
        page.Show(controller);
        for (int i = 0; i < OL_BaseResultsView::kMarkerCount; ++i) {
            SCOPED_TRACE(i);
            Widgets::Label* marker = page.Marker(i);
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(std::u16string(marker->GetText().GetLiteralText()), std::u16string(u"") + std::u16string(
                      [&] { std::string n = std::to_string(i + 1); return std::u16string(n.begin(), n.end()); }()))
                << "numbered from 1";
            EXPECT_EQ(marker->IsVisible(), i < c.count);
            const uint32_t want = i < c.current ? OL_BaseResultsView::kOpaqueWhite : i == c.current ? kGreen : kGray;
            EXPECT_EQ(Shown(*marker), want);
        }
    }
}

TEST(OnlineResultsViews, AColourMissingFromTheMovieLeavesTheMarkerWhite)
{
    StagePage page;
    CXR_ZPlayer bare;
    // Replaces the player the constructor gave the view with one whose colour dictionary is empty.
    // With the names present, the three markers would be white, green and gray.
    page.view.SetPlayer(&bare);
    OL_SpecialStageResultsController controller(nullptr, &page.registry, nullptr, nullptr, NoMatch());
    controller.GetStandings().EventsCount = 3;
    controller.GetStandings().CurrentEvent = 1;
    page.Show(controller);
    for (int i : {0, 1, 2}) EXPECT_EQ(Shown(*page.Marker(i)), OL_BaseResultsView::kOpaqueWhite) << i;
}

TEST(OnlineResultsViews, RowButtonsAndConfirmTellTheControllerToGoOn)
{
    StagePage page;
    OL_SpecialStageResultsController controller(nullptr, &page.registry, nullptr, nullptr, NoMatch());
    page.Show(controller);
    // Four of the seven names come out as CONFIRM: the two row buttons, CONFIRM itself and
    // BTN_posX. BTN_pomme differs at the seventh character and BTN_other earlier, so neither sends
    // anything, while GAMERCARD goes out under its own name.
    for (const char* name : {"BTN_pos03", "btn_your_pos", "CONFIRM", "BTN_posX", "BTN_pomme", "BTN_other", "GAMERCARD"})
        page.Transition(name);
    EXPECT_EQ(page.events.names, (std::vector<std::string>{"CONFIRM", "CONFIRM", "CONFIRM", "CONFIRM", "GAMERCARD"}))
        << "a name sharing the first seven characters of a row button counts as one";
    EXPECT_EQ(page.events.values.back(), page.view.GetPager().GetSelectedIndex()) << "the pager's row";
}

TEST(OnlineResultsViews, RefreshingTwiceBindsTheTableOnceAndTheWaitingCountDownStartsOnce)
{
    StagePage page;
    OL_SpecialStageResultsController::Links links;
    links.waitingSeconds = 30;
    OL_SpecialStageResultsController controller(nullptr, &page.registry, nullptr, nullptr, links);
    ASSERT_TRUE(controller.IsCountdownVisible());
    page.Show(controller);
    // Show has already delivered the data once, so this is the refresh. A second binding would
    // raise the count to 2.
    page.view.ReceiveData(&page.registry);
    EXPECT_EQ(page.view.GetTableBindCount(), 1);
    EXPECT_TRUE(page.view.IsWaitingCountdownStarted());
    EXPECT_EQ(page.view.GetCountdown().GetRemaining(), 30u);
    EXPECT_TRUE(page.view.GetCountdown().IsEnabled());
    // This count-down moves by the time passed to Update, so no manual clock is needed. Taking 1.5
    // from 30 leaves 28.5, which reads as 29.
    page.view.Update(1.5f);
    EXPECT_EQ(page.view.GetCountdown().GetRemaining(), 29u) << "the page steps it";
}

TEST(OnlineResultsViews, TheHeadToHeadPageShowsThePairsPointsAndPlaysTheWinOnceTheWaitingIsOver)
{
    // The waiting time alone decides: 0 means nobody is waited for and the win may play, while 25
    // holds it back.
    struct Case {
        int32_t waitingSeconds;
        bool win;
    } cases[] = {{0, true}, {25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waitingSeconds);
        ZUN::CXR_MetadataRegistryContext registry;
        OL_SSSResultsView view(nullptr, "SSSResults", nullptr);
        for (const char* name : {"MOV_pts_P1", "MOV_pts_P2"}) {
            auto* clip = MemNew<Widgets::Widget>(name);
            clip->AddChild(MemNew<Widgets::Label>("TXT_num"));
            view.AddWidget(clip);
        }
        view.AddWidget(MemNew<Widgets::Widget>("MOV_win"));
        OL_SpecialStageResultsController::Links links;
        links.waitingSeconds = c.waitingSeconds;
        OL_SpecialStageResultsController controller(nullptr, &registry, nullptr, nullptr, links);
        view.OnShow();
        view.BindDataRequesters(&registry);
        view.ReceiveData(&registry);
        EXPECT_TRUE(view.FindWidget("MOV_pts_P1")->IsVisible()) << "the pair's points are shown";
        auto* points = dynamic_cast<Widgets::Label*>(view.FindWidget("MOV_pts_P2")->FindChild("TXT_num"));
        ASSERT_NE(points, nullptr);
        // No match stands behind the links, so the points come from the standings' starting
        // values.
        EXPECT_EQ(std::u16string(points->GetText().GetLiteralText()), u"0");
        EXPECT_EQ(view.IsWinAllowed(), c.win);
        // Permission is settled when the data arrives, but the win is looked for after frames have
        // run. The 0.2 seconds stepped here are far from using up the 25, so that case must still
        // not have played it.
        view.Update(0.1f);
        view.Update(0.1f);
        EXPECT_EQ(view.IsWinPlayed(), c.win);
    }
}

} // namespace ResultsViewsTest
