// The online series' standings pages against their published controllers: the final
// championship results' table and cups by the places listed, filled once; the championship
// overview's flags by the events held; the rally overview's stage markers by the stages run
// and the one selected, redrawn only when the controller asks; the overviews filled again on
// the session's player and match notices while they are up; and the pages' way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/online/controllers/OL_ChampionshipFinalResultsController.h"
#include "game/online/controllers/OL_ChampionshipStandingsController.h"
#include "game/online/controllers/OL_RallyStandingsController.h"
#include "game/online/session/OnlineSession.h"
#include "game/online/views/OL_ChampionshipFinalResultsView.h"
#include "game/online/views/OL_ChampionshipStandingsView.h"
#include "game/online/views/OL_RallyStandingsView.h"
#include "game/overprints/OverprintVisibility.h"
#include "game/online/tests/SeriesRun.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/Plugin.h"

namespace StandingsViewsTest {

using GameData::OLChampionship;
using GameData::OLSingleStageItemResult;

// In the field {1, 2, 3, 4, 5, 6} this id is the last entry, so the local player comes sixth
// there; the fields {1, 2} and {1, 2, 3} leave the local player out altogether.
constexpr uint64_t kLocal = 6;
// Both colours are packed with alpha in the top byte, then red, green and blue: 0xFF30A020 is
// alpha FF, red 30, green A0, blue 20. RallyOverviewPage::Shown packs a label's colour the same
// way, so the two can be compared as plain numbers.
constexpr uint32_t kGreen = 0xFF30A020u;
constexpr uint32_t kGray = 0xFF808080u;

// Keeps the labels a controller fires, in order, so a test can check both which were fired and
// that nothing else was.
struct Labels : IFSMTransitionHandler {
    std::vector<std::string> fired;
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
};

// Records what a page sends. The two lists grow together, so values[i] belongs to names[i]; an
// event whose value is not a number is kept as -1 to hold that pairing.
struct Events : Widgets::IActionController {
    std::vector<std::string> names;
    std::vector<int32_t> values;
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&) override
    {
        names.emplace_back(name);
        values.push_back(value.IsNumeric() ? value.GetInt() : -1);
    }
    void Update(float) override {}
};

// A championship of `raceCount` races, the given races run (see SeriesRun.h).
struct Series : SeriesRunTest::SeriesRun {
    // Fixes the local player and the championship rule for the championship pages' tests. The
    // rally test builds a SeriesRun directly, because it needs the total-time rule instead.
    Series(uint32_t raceCount, const std::vector<std::vector<uint64_t>>& races)
        : SeriesRun(kLocal, raceCount, OLChampionship::kRuleChampionship, races)
    {
    }
};

// A navigation bar's plug-in with its buttons' clip.
Widgets::Widget* AddNavBar(Widgets::View& view, const char* plugin, const char* clip)
{
    // The button sits two levels down: plug-in, then clip, then button. What is returned is the
    // button and not the bar, since both bars hold a button of the same name and the pointers are
    // what tells them apart later.
    auto* bar = MemNew<Widgets::Plugin>(plugin, &view);
    auto* buttons = MemNew<Widgets::Widget>(clip);
    auto* unused = MemNew<Widgets::Widget>(OL_ChampionshipFinalResultsView::kUnusedNavButton);
    buttons->AddChild(unused);
    bar->AddWidget(buttons);
    view.AddPlugin(bar);
    return unused;
}

void Transition(Widgets::View& view, const char* name)
{
    // Drives the page as a movie's button would, by the name of the transition. snprintf cuts a
    // name too long for the slot and still ends it with a zero.
    CXR_ZTransitionSlot slot;
    std::snprintf(slot.name, sizeof slot.name, "%s", name);
    view.OnTransition(slot);
}

// The final results page with the clips it looks for. They are all in place before a test calls
// OnShow, and the test makes its controller after the page, on the page's registry, so the
// controller goes first and the registry is still there when it does.
struct FinalPage {
    FinalPage()
    {
        for (const char* cup : OL_ChampionshipFinalResultsView::kCupNames) view.AddWidget(MemNew<Widgets::Widget>(cup));
        podiumButton = AddNavBar(view, "NavBarA", "MOV_BTN_NAV_A");
        othersButton = AddNavBar(view, "NavBarB", "MOV_BTN_NAV_B");
        view.SetController(&events);
    }
    int32_t CupsShown() const
    {
        // A cup the view has not found counts as not shown, so a count of 3 means three cups that
        // were both found and visible.
        int32_t shown = 0;
        for (uint32_t i = 0; i < OL_ChampionshipFinalResultsView::kCupCount; ++i)
            shown += view.GetCup(i) && view.GetCup(i)->IsVisible() ? 1 : 0;
        return shown;
    }
    static bool RowsHidden(PTK_Table& table)
    {
        // One row in a state other than 6 is enough to fail. A table without rows gives false as
        // well, so the check cannot pass merely because the table was left empty.
        for (uint32_t r = 0; r < table.GetRowCount(); ++r)
            if (table.GetRow(r).GetState() != 6) return false;
        return table.GetRowCount() > 0;
    }

    // Declared ahead of the view on purpose: members are destroyed in reverse order, so the view
    // goes before the events object and the registry it works with.
    Events events;
    ZUN::CXR_MetadataRegistryContext registry;
    OL_ChampionshipFinalResultsView view{nullptr, "FinalChampionship", nullptr};
    Widgets::Widget* podiumButton = nullptr;
    Widgets::Widget* othersButton = nullptr;
};

TEST(OnlineStandingsViews, TheFinalChampionshipPagePicksItsTableAndCupsByThePlacesListed)
{
    // The players are in finishing order. Two or three finishers fit the podium table, with a cup
    // for each place taken. With six, the other table is used and lists four rows: places 1, 2 and
    // 3 and then the local player, while the cups stay at three.
    struct Case {
        std::vector<uint64_t> players;
        int32_t rows;
        bool otherPlaces;
        int32_t cups;
    } cases[] = {
        {{1, 2}, 2, false, 2},
        {{1, 2, 3}, 3, false, 3},
        // Places 1 to 3 and the local player sixth.
        {{1, 2, 3, 4, 5, 6}, 4, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players.size());
        // Both races have the same finishing order, so the final places follow directly from the
        // case's list.
        Series champ(2, {c.players, c.players});
        FinalPage page;
        Labels labels;
        // The controller publishes its standings in the page's registry. The view is handed that
        // registry and not the controller, so ReceiveData finds the standings through it.
        OL_ChampionshipFinalResultsController controller(nullptr, &page.registry, &labels, nullptr, champ.Match(103),
                                                         nullptr);
        // Showing comes before the data. The checks that follow hold the page to a state with no
        // cups, before any place is known.
        page.view.OnShow();
        EXPECT_EQ(page.CupsShown(), 0) << "the cups wait for the places";
        EXPECT_FALSE(page.podiumButton->IsVisible());
        EXPECT_FALSE(page.othersButton->IsEnabled()) << "neither bar uses its fourth button";
        page.view.ReceiveData(&page.registry);
        EXPECT_TRUE(page.view.IsFilled());
        EXPECT_EQ(page.view.GetRowCount(), c.rows);
        EXPECT_EQ(page.CupsShown(), c.cups);
        // From here the two tables are named by their expected role, so the same checks serve both
        // kinds of case.
        PTK_Table& shown = c.otherPlaces ? page.view.GetOtherPlacesTable() : page.view.GetPodiumTable();
        PTK_Table& unused = c.otherPlaces ? page.view.GetPodiumTable() : page.view.GetOtherPlacesTable();
        EXPECT_EQ(page.view.GetShownTable(), &shown);
        EXPECT_NE(shown.GetModel(), nullptr) << "the rows are the standings'";
        EXPECT_EQ(unused.GetModel(), nullptr);
        EXPECT_TRUE(FinalPage::RowsHidden(unused)) << "the table not used shows none of its rows";
        // The table keeps its full number of rows whatever it lists: with two players and with
        // three the count is kPodiumRows both times, while the view's own GetRowCount gives 2 and
        // 3.
        EXPECT_EQ(shown.GetRowCount(), c.otherPlaces ? OL_ChampionshipFinalResultsView::kOtherRows
                                                     : OL_ChampionshipFinalResultsView::kPodiumRows);
        // The record is static, shared by the views of this class, so it has to describe this
        // case's fill and not the one before it.
        const auto& record = OL_ChampionshipFinalResultsView::GetRecord();
        // An assertion, because rows[0] and rows.back() below would read outside an empty list.
        ASSERT_EQ(record.rows.size(), size_t(c.rows));
        EXPECT_EQ(record.otherPlaces, c.otherPlaces);
        EXPECT_EQ(record.rows[0].position, 1);
        EXPECT_EQ(record.rows[0].score, controller.GetStandings().Results.Result[0].Score);
        // In the first two cases the local player did not race, so the last row must not be marked
        // local; in the third it is the sixth place, put after the first three.
        EXPECT_EQ(record.rows.back().local, c.otherPlaces) << "the local player's row ends the list";
    }
}

TEST(OnlineStandingsViews, TheFinalChampionshipPageIsFilledOnce)
{
    Series champ(2, {{1, 2, 3}, {1, 2, 3}});
    FinalPage page;
    Labels labels;
    OL_ChampionshipFinalResultsController controller(nullptr, &page.registry, &labels, nullptr, champ.Match(103),
                                                     nullptr);
    page.view.OnShow();
    page.view.ReceiveData(&page.registry);
    // The count is static and may already include fills from other tests, so it is compared with
    // its value here and not with 1.
    const int32_t filled = OL_ChampionshipFinalResultsView::GetRecord().filled;
    // The standings change under the page: it keeps what it showed.
    controller.GetStandings().Results.Result.Resize(1);
    // A page that filled itself again now would list a single row. The 3 rows and 3 cups expected
    // below show that the second delivery changed nothing.
    page.view.ReceiveData(&page.registry);
    EXPECT_EQ(page.view.GetRowCount(), 3);
    EXPECT_EQ(page.CupsShown(), 3);
    EXPECT_EQ(OL_ChampionshipFinalResultsView::GetRecord().filled, filled);
}

TEST(OnlineStandingsViews, TheFinalChampionshipPageTellsItsControllerToGoOn)
{
    Series champ(2, {{1, 2}, {1, 2}});
    FinalPage page;
    Labels labels;
    OL_ChampionshipFinalResultsController controller(nullptr, &page.registry, &labels, nullptr, champ.Match(103),
                                                     nullptr);
    page.view.OnShow();
    page.view.ReceiveData(&page.registry);
    // Seven transitions go in and six events come out. The position and your_pos names, whether
    // BTN or MOV, are all turned into CONFIRM; MOV_other matches neither and sends nothing;
    // GAMERCARD goes out under its own name.
    for (const char* name : {"CONFIRM", "BTN_pos01", "BTN_your_pos", "MOV_pos02", "MOV_your_pos", "MOV_other", "GAMERCARD"})
        Transition(page.view, name);
    EXPECT_EQ(page.events.names, (std::vector<std::string>{"CONFIRM", "CONFIRM", "CONFIRM", "CONFIRM", "CONFIRM",
                                                           "GAMERCARD"}));
    // GAMERCARD was sent last, so the last value is its own: the index selected in the first
    // pager, which tells the controller whose card is wanted.
    EXPECT_EQ(page.events.values.back(), page.view.GetFirstPager().GetSelectedIndex());
}

// An overview page's flags clip with its thirteen flags, the first `missing` left out.
Widgets::Widget* FlagsClip(int missing)
{
    // The flags are numbered from 00, and those left out are taken from the front: with `missing`
    // 1 the clip holds MOV_rally01 to MOV_rally12 and has no MOV_rally00.
    auto* current = MemNew<Widgets::Widget>(OL_ChampionshipStandingsView::kFlagsClip);
    for (int i = missing; i < OL_ChampionshipStandingsView::kEventCount; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "MOV_rally%02d", i);
        auto* rally = MemNew<Widgets::Widget>(name);
        rally->AddChild(MemNew<Widgets::Bitmap>("IMG_flag"));
        current->AddChild(rally);
    }
    return current;
}

TEST(OnlineStandingsViews, TheChampionshipOverviewShowsAFlagForEachEventHeld)
{
    struct Case {
        // No event, some and all thirteen: the two ends catch a count that is off by one.
        size_t eventsHeld;
    } cases[] = {{0}, {2}, {13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventsHeld);
        ZUN::CXR_MetadataRegistryContext registry;
        Labels labels;
        // Made without a session, so nothing fills the standings and the test writes them itself
        // through GetStandings.
        OL_ChampionshipStandingsController controller(nullptr, &registry, &labels, nullptr);
        // The number of entries in this list stands for the number of events held; the names
        // alternate so that neighbouring flags differ.
        for (size_t i = 0; i < c.eventsHeld; ++i) controller.GetStandings().Flags.Flag.EmplaceBack()->FlagName = i % 2 ? "FRA" : "world";
        DataView::OLChampionshipStandingsOverviewRow& row = *controller.GetStandings().Results.Result.EmplaceBack();
        row.Position = 1;
        row.TotalPoints = 25;
        // A row carries thirteen points entries however many events were held, with -2 for one
        // still to come. With 2 held that is 25, 25 and then eleven times -2, which is the 13 - 2
        // counted at the end.
        for (size_t i = 0; i < 13; ++i) row.Points.Point.PushBack(i < c.eventsHeld ? 25 : -2);
        OL_ChampionshipStandingsView view(nullptr, "Overview", nullptr);
        view.AddWidget(FlagsClip(0));
        view.OnShow();
        view.ReceiveData(&registry);
        // The second delivery is deliberate: the rows may be read again, but the bind count below
        // must stay at 1.
        view.ReceiveData(&registry);
        EXPECT_EQ(view.GetTableBindCount(), 1) << "the table is bound once";
        EXPECT_EQ(view.GetRowCount(), 1);
        for (int i = 0; i < OL_ChampionshipStandingsView::kEventCount; ++i) {
            SCOPED_TRACE(i);
            // Asserted for each flag because the next check goes through the pointer.
            ASSERT_NE(view.GetFlag(i), nullptr);
            EXPECT_EQ(view.GetFlag(i)->IsVisible(), size_t(i) < c.eventsHeld);
        }
        const auto& record = OL_ChampionshipStandingsView::GetRecord();
        EXPECT_EQ(record.flags.size(), c.eventsHeld);
        ASSERT_EQ(record.rows.size(), 1u);
        EXPECT_EQ(record.rows[0].points.size(), 13u);
        EXPECT_EQ(std::count(record.rows[0].points.begin(), record.rows[0].points.end(), -2), int(13 - c.eventsHeld));
    }
}

TEST(OnlineStandingsViews, AMissingFlagIsSkippedAndTheOthersStillShow)
{
    ZUN::CXR_MetadataRegistryContext registry;
    OL_ChampionshipStandingsController controller(nullptr, &registry, nullptr, nullptr);
    // Three events held, on a clip that lacks the first flag.
    for (int i = 0; i < 3; ++i) controller.GetStandings().Flags.Flag.EmplaceBack()->FlagName = "world";
    OL_ChampionshipStandingsView view(nullptr, "Overview", nullptr);
    view.AddWidget(FlagsClip(1));
    view.OnShow();
    view.ReceiveData(&registry);
    // The flags keep their own numbers when one is missing. If the page counted on from the first
    // flag it found, flag 3 would be shown for the third event; it must stay hidden.
    EXPECT_EQ(view.GetFlag(0), nullptr);
    EXPECT_TRUE(view.GetFlag(1)->IsVisible());
    EXPECT_TRUE(view.GetFlag(2)->IsVisible());
    EXPECT_FALSE(view.GetFlag(3)->IsVisible());
}

// A rally overview page with its stage markers and own-stage markers.
struct RallyOverviewPage {
    RallyOverviewPage()
    {
        // The page's marker colours come from the player's dictionary by id, so both are entered
        // before the view is given the player.
        player.GetColorsDictionary().Set(ZUN::CObjectId("QEL_GREEN"), kGreen);
        player.GetColorsDictionary().Set(ZUN::CObjectId("GRAY"), kGray);
        view.SetPlayer(&player);
        for (int i = 0; i < OL_RallyStandingsView::kStageCount; ++i)
            for (const char* pattern : {"MOV_stage%02d", "MOV_your_stage%02d"}) {
                // A stage has two clips with the same number, the plain marker and the own-stage
                // marker; the page shows one or the other. The longest name, MOV_your_stage12,
                // takes 17 of the 24 characters with its ending zero.
                char name[24];
                std::snprintf(name, sizeof name, pattern, i);
                auto* clip = MemNew<Widgets::Widget>(name);
                clip->AddChild(MemNew<Widgets::Label>("TXT_menu"));
                view.AddWidget(clip);
            }
        for (const char* name : {"TXT_title", "TXT_subtitle", "TXT_noplayers"}) view.AddWidget(MemNew<Widgets::Label>(name));
        view.SetController(&events);
        // Shown last, once the clips and labels it looks up by name have been added.
        view.OnShow();
    }
    // The colour a label was given (its additive transform), or 0 for its own colours.
    static uint32_t Shown(const Widgets::Widget* clip)
    {
        // A missing clip or label gives 0, the same as a label left in its own colours, so a test
        // that expects a colour fails on either.
        const Widgets::Widget* label = clip ? clip->FindChild("TXT_menu") : nullptr;
        if (!label) return 0;
        const auto& c = label->GetColorTransform();
        // A given colour replaces the label's own: the multiplier is zero and the added part is
        // the whole colour. Any other red multiplier means that the label's own colours still
        // show.
        if (c.mul[0] != 0) return 0;
        // Red, green and blue are not masked, so this relies on them being within 0 to 255; a
        // larger value would spill into the channel above it.
        return (uint32_t(uint16_t(c.add[3])) << 24) | (uint32_t(c.add[0]) << 16) | (uint32_t(c.add[1]) << 8) |
               uint32_t(c.add[2]);
    }

    // The player and the events come before the view, so they are destroyed after it and the
    // pointers the view was given hold for its whole life.
    CXR_ZPlayer player;
    Events events;
    ZUN::CXR_MetadataRegistryContext registry;
    OL_RallyStandingsView view{nullptr, "RallyOverview", nullptr};
};

TEST(OnlineStandingsViews, TheRallyOverviewMarksTheStagesRunTheLastAndTheOneShown)
{
    struct Case {
        // Stages are counted from 0, and -1 means none run yet. For {4, 1, 0}: markers 0 to 3 are
        // in use, 0 is white, 1 green as the last run, 2 and 3 gray; stage 0 is the one selected,
        // so its own-stage marker replaces the plain one.
        int32_t stages;
        int32_t lastRaced;
        int32_t selected;
    } cases[] = {{4, 1, 1}, {4, 1, 0}, {4, 3, 2}, {13, 12, 12}, {0, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stages << " stages, last raced " << c.lastRaced << ", shown " << c.selected);
        RallyOverviewPage page;
        OL_RallyStandingsController controller(nullptr, &page.registry, nullptr, nullptr);
        controller.GetStandings().StagesCount = c.stages;
        controller.GetStandings().LastRacedStage = c.lastRaced;
        controller.GetStandings().SelectedStage = c.selected;
        // The controller opens on a stage and asks for the page's refresh.
        controller.OnActivate();
        // Written a second time so that the page reads the case's numbers, whatever stage and
        // counts the controller settled on as it opened.
        controller.GetStandings().StagesCount = c.stages;
        controller.GetStandings().LastRacedStage = c.lastRaced;
        controller.GetStandings().SelectedStage = c.selected;
        page.view.ReceiveData(&page.registry);
        // Checked first, since without a refresh the markers would still be as OnShow left them
        // and the checks below would mean nothing.
        ASSERT_EQ(page.view.GetRefreshCount(), 1);
        for (int i = 0; i < OL_RallyStandingsView::kStageCount; ++i) {
            SCOPED_TRACE(i);
            Widgets::Widget* stage = page.view.GetStageClip(i);
            Widgets::Widget* own = page.view.GetOwnStageClip(i);
            ASSERT_NE(stage, nullptr);
            ASSERT_NE(own, nullptr);
            // The two conditions exclude each other: a stage in use shows exactly one of its
            // markers, and one at or past the count shows neither. With no stages, selected 0 is
            // itself past the count, so nothing is shown.
            EXPECT_EQ(stage->IsVisible(), i < c.stages && i != c.selected);
            EXPECT_EQ(own->IsVisible(), i < c.stages && i == c.selected);
            if (i >= c.stages) continue;
            // The colour follows the last stage run and not the selection. It is checked on the
            // plain marker even where that marker is hidden because its stage is selected.
            const uint32_t want = i > c.lastRaced ? kGray : i == c.lastRaced ? kGreen : OL_RallyStandingsView::kOpaqueWhite;
            EXPECT_EQ(RallyOverviewPage::Shown(stage), want);
        }
        EXPECT_TRUE(page.view.GetNoPlayers()->IsVisible()) << "no results listed";
    }
}

TEST(OnlineStandingsViews, TheRallyOverviewRedrawsOnlyWhenItsControllerAsks)
{
    RallyOverviewPage page;
    OL_RallyStandingsController controller(nullptr, &page.registry, nullptr, nullptr);
    // Delivered before OnActivate on purpose: data alone does not redraw this page, the controller
    // must also have asked for a refresh.
    page.view.ReceiveData(&page.registry);
    EXPECT_EQ(page.view.GetRefreshCount(), 0) << "no refresh asked before the controller opened";
    controller.OnActivate();
    // Added after the controller opened but before the delivery, so the page has to read the list
    // as it is when it refreshes.
    DataView::OLRallyStandingsOverviewRow& row = *controller.GetStandings().Results.Result.EmplaceBack();
    row.Position = 1;
    page.view.ReceiveData(&page.registry);
    EXPECT_EQ(page.view.GetRefreshCount(), 1);
    EXPECT_EQ(page.view.GetRowCount(), 1);
    EXPECT_FALSE(page.view.GetNoPlayers()->IsVisible());
    // One more delivery with the table already bound, to show that the binding is not repeated.
    page.view.ReceiveData(&page.registry);
    EXPECT_EQ(page.view.GetTableBindCount(), 1) << "the table is bound once";
}

// A match's session whose series helper holds the series, as the game's session keeps it.
struct SeriesSession {
    // The session is given a pointer to the series, so the series must outlive it; the tests
    // declare the series first for that reason.
    SeriesSession(int32_t mode, GameData::OLChampionship& series)
    {
        session.GetMatchData().m_iMatchType = mode;
        session.GetMultiStageHelper().SetChampionship(&series);
    }
    // The session is built from these two, and members are built in the order they are declared,
    // so they must stay ahead of it.
    NET::MessageDispatcher dispatcher;
    ONLINE::OnlineManagerBase manager;
    ONLINE::CXR_OnlineSession session{&manager, dispatcher};
};

TEST(OnlineStandingsViews, TheRallyOverviewFillsItsStageAgainOnThePlayerAndMatchNotices)
{
    using S = ONLINE::OnlineSessionBase;
    // This page also fills again when the match data change, which the championship overview below
    // does not.
    struct Case {
        int32_t event;
        bool refills;
    } cases[] = {
        {S::kEventPlayerJoined, true},      {S::kEventPlayerLeft, true},  {S::kEventMatchDataChanged, true},
        {S::kEventPlayerChanged, false},    {S::kEventVote, false},       {S::kEventChatLine, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        SeriesRunTest::SeriesRun rally(kLocal, 3, OLChampionship::kRuleTotalTime, {{1, kLocal}});
        SeriesSession match(102, rally.series);
        RallyOverviewPage page;
        // Declared last, so it is destroyed first, while the session, the registry and the view it
        // was given are still there.
        OL_RallyStandingsController controller(&page.view, &page.registry, nullptr, nullptr, &match.session);
        controller.OnActivate();
        page.view.ReceiveData(&page.registry);
        ASSERT_EQ(controller.GetStandings().LastRacedStage, 0);
        ASSERT_EQ(page.view.GetRefreshCount(), 1);
        EXPECT_EQ(RallyOverviewPage::Shown(page.view.GetStageClip(0)), kGreen) << "the stage run last";
        // The second stage's results come in under the page, then the session tells of it.
        rally.series.AdvanceRace();
        // Running the race changes the series but sends no notice, so until Notify the controller
        // goes on showing stage 0 as the last one run.
        rally.RunRace(kLocal, {kLocal, 1});
        // A static count over all controllers of this class, so the test looks at how much it
        // grows; GetRefillCount is this controller's own.
        const int32_t heard = OL_RallyStandingsController::GetRefillsHeard();
        match.session.Notify(c.event, 0);
        EXPECT_EQ(controller.GetRefillCount(), c.refills ? 1 : 0);
        EXPECT_EQ(OL_RallyStandingsController::GetRefillsHeard(), heard + (c.refills ? 1 : 0)) << "for the report";
        EXPECT_EQ(controller.GetStandings().LastRacedStage, c.refills ? 1 : 0);
        // A refill moves the last stage run from 0 to 1 but leaves the selection alone, so a
        // player looking at an earlier stage is not thrown off it.
        EXPECT_EQ(controller.GetStandings().SelectedStage, 0) << "the stage shown stays selected";
        // The test makes no delivery after the notice. The second refresh therefore comes from the
        // controller, through the view passed to its constructor.
        EXPECT_EQ(page.view.GetRefreshCount(), c.refills ? 2 : 1) << "only a refill redraws the page";
        EXPECT_EQ(RallyOverviewPage::Shown(page.view.GetStageClip(1)), c.refills ? kGreen : kGray);
        // Both stages had the same two players, so the row count is 2 with or without a refill and
        // cannot tell the cases apart; the marker of stage 1 does.
        EXPECT_EQ(page.view.GetRowCount(), 2);
    }
}

TEST(OnlineStandingsViews, TheChampionshipOverviewFillsItsRowsAgainWhenAPlayerJoinsOrLeaves)
{
    using S = ONLINE::OnlineSessionBase;
    struct Case {
        int32_t event;
        bool refills;
    } cases[] = {
        {S::kEventPlayerJoined, true},
        {S::kEventPlayerLeft, true},
        {S::kEventMatchDataChanged, false},
        {S::kEventPlayerChanged, false},
        {S::kEventPlayersChanged, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // The local player is not in the first event, so the overview starts with two rows.
        Series champ(3, {{1, 2}});
        SeriesSession match(103, champ.series);
        ZUN::CXR_MetadataRegistryContext registry;
        OL_ChampionshipStandingsView view(nullptr, "Overview", nullptr);
        OL_ChampionshipStandingsController controller(&view, &registry, nullptr, nullptr, &match.session);
        controller.OnActivate();
        view.AddWidget(FlagsClip(0));
        view.OnShow();
        view.ReceiveData(&registry);
        ASSERT_EQ(view.GetRowCount(), 2);
        // Taken after the page's first delivery and compared by difference, since the record is
        // static and not this view's own.
        const int32_t delivered = OL_ChampionshipStandingsView::GetRecord().delivered;
        // The second event is run under the page, the local player in it too.
        champ.series.AdvanceRace();
        // Three players now, so a refill shows in three places: rows go from 2 to 3, flags from 1
        // to 2, and the second points entry is no longer -2.
        champ.RunRace(kLocal, {2, kLocal, 1});
        const int32_t heard = OL_ChampionshipStandingsController::GetRefillsHeard();
        match.session.Notify(c.event, 0);
        EXPECT_EQ(controller.GetRefillCount(), c.refills ? 1 : 0);
        EXPECT_EQ(OL_ChampionshipStandingsController::GetRefillsHeard(), heard + (c.refills ? 1 : 0)) << "for the report";
        const auto& record = OL_ChampionshipStandingsView::GetRecord();
        EXPECT_EQ(record.delivered, delivered + (c.refills ? 1 : 0)) << "only a refill redraws the page";
        EXPECT_EQ(view.GetRowCount(), c.refills ? 3 : 2);
        EXPECT_EQ(record.flags.size(), c.refills ? 2u : 1u);
        ASSERT_FALSE(record.rows.empty());
        // Entry 1 is the second event. Without a refill the page must keep -2 there, although the
        // series already has the result.
        EXPECT_EQ(record.rows[0].points[1] != -2, c.refills) << "the second event held, or still to come";
    }
}

TEST(OnlineStandingsViews, AnOverviewHearsThePlayerWhoLeavesAndNothingOnceTheSessionClosed)
{
    Series champ(2, {{1, 2}});
    SeriesSession match(103, champ.series);
    match.session.SetTransport(nullptr, kLocal);
    // Player 2 joins before the controller opens and starts to listen, so the single refill
    // counted below comes from the leaving alone.
    match.session.AddPlayer(2);
    ZUN::CXR_MetadataRegistryContext registry;
    OL_ChampionshipStandingsController controller(nullptr, &registry, nullptr, nullptr, &match.session);
    controller.OnActivate();
    champ.series.AdvanceRace();
    champ.RunRace(kLocal, {kLocal, 1});
    // Here the session sends the notice itself as it removes the player, where the tests above
    // call Notify by hand. The controller has no view, and the refill must work without one.
    ASSERT_TRUE(match.session.RemovePlayer(2));
    EXPECT_EQ(controller.GetRefillCount(), 1);
    EXPECT_EQ(controller.GetStandings().Flags.Flag.Count(), 2u) << "the event run under the page is listed";
    // The session may have other observers, so the test asks for one fewer after Close and not for
    // none.
    const size_t observers = match.session.GetObserverCount();
    match.session.Close();
    EXPECT_EQ(match.session.GetObserverCount(), observers - 1) << "a closed session is no longer heard";
    // The same event caused refills before; after Close the count has to stay at 1.
    match.session.Notify(ONLINE::OnlineSessionBase::kEventPlayerJoined, 0);
    EXPECT_EQ(controller.GetRefillCount(), 1);

    // Without a session nothing is heard and nothing filled.
    ZUN::CXR_MetadataRegistryContext other;
    OL_RallyStandingsController alone(nullptr, &other, nullptr, nullptr, nullptr);
    alone.OnActivate();
    EXPECT_EQ(alone.GetStandings().StagesCount, 0);
}

// An overview page on a movie of two buttons, the focus on the first; the view of type
// `View` bound to it.
template <typename View>
struct FocusPage {
    // Builds a small movie in memory and opens it in a real player. If the movie cannot be opened,
    // the pointers stay null, and the tests assert on `first` before using the page. A constructor
    // cannot use ASSERT, hence the EXPECT and the early return.
    FocusPage()
    {
        MovieWriter w(1280, 720, 30.0f);
        w.DefineShape(1, 0, 0, 40, 40, 0xFFFFFFFFu);
        MovieWriter::ButtonRecord look;
        look.character = 1;
        w.DefineButton(2, {look}, MovieActions());
        // One button definition placed twice under two names, the second 200 lower, so that the
        // focus has somewhere to move.
        w.PlaceNamed(1, 2, "BTN_first", 100.0f, 100.0f);
        w.PlaceNamed(2, 2, "BTN_second", 100.0f, 300.0f);
        for (int i = 0; i < 3; ++i) w.ShowFrame();
        bytes = w.Finish(false);
        EXPECT_FALSE(w.Failed()) << w.GetError();
        const int32_t key = player.OpenMovieImage("Menu\\online_standings.mwf", bytes.data(), bytes.size(), true);
        movie = player.FindMovie(key);
        if (!movie) return;
        movie->GetParser()->Parse(nullptr);
        view = static_cast<View*>(Widgets::Descriptors::CreateViewObject<View>(movie, "Overview", nullptr));
        view->SetPlayer(&player);
        view->OnShow();
        movie->SetView(view, 0);
        // One frame at the movie's own rate is updated and drawn before the navigation manager is
        // asked for its objects.
        player.Update(1.0f / 30.0f);
        player.Draw(1.0f / 30.0f);
        navigation = movie->GetNavigationMng();
        first = navigation ? navigation->GetFirstObject() : nullptr;
        if (first) navigation->SetFocus(first);
    }
    ~FocusPage()
    {
        // The view is deleted in the body, before the members go, so the player and its movie
        // still exist at that point. It is null when the movie did not open.
        if (view) MemDeleteObject(view);
    }
    std::vector<uint8_t> bytes;
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = nullptr;
    View* view = nullptr;
    CXR_ZNavigationMng* navigation = nullptr;
    CXR_ZNavigationObj* first = nullptr;
};

TEST(OnlineStandingsViews, TheOverviewsLookForTheNavigationFocusAgainAsTheirRowsComeIn)
{
    {
        FocusPage<OL_ChampionshipStandingsView> page;
        ASSERT_NE(page.first, nullptr) << page.player.GetLastError();
        ASSERT_NE(page.first->GetNextNavigation(), nullptr);
        ASSERT_EQ(page.navigation->GetFocusObject(), page.first);
        ZUN::CXR_MetadataRegistryContext registry;
        // Not activated: making it publishes the standings, and that is enough here, because the
        // championship overview looks at the focus on a plain delivery.
        OL_ChampionshipStandingsController controller(nullptr, &registry, nullptr, nullptr, nullptr);
        page.view->ReceiveData(&registry);
        EXPECT_EQ(page.navigation->GetFocusObject(), page.first) << "a focus that still stands stays";
        // The object under the focus can take it no more: the rows' delivery moves it on.
        page.first->SetNavigable(false);
        page.view->ReceiveData(&registry);
        EXPECT_EQ(page.navigation->GetFocusObject(), page.first->GetNextNavigation());
    }
    {
        FocusPage<OL_RallyStandingsView> page;
        ASSERT_NE(page.first, nullptr) << page.player.GetLastError();
        ZUN::CXR_MetadataRegistryContext registry;
        OL_RallyStandingsController controller(nullptr, &registry, nullptr, nullptr, nullptr);
        // The focus is made invalid first, so that leaving it in place at the next delivery can
        // only mean that the page did not look.
        page.first->SetNavigable(false);
        page.view->ReceiveData(&registry);
        EXPECT_EQ(page.navigation->GetFocusObject(), page.first) << "no refresh asked: nothing is looked at";
        // Opening the controller asks for the refresh, and the same delivery as before now moves
        // the focus on.
        controller.OnActivate();
        page.view->ReceiveData(&registry);
        EXPECT_EQ(page.navigation->GetFocusObject(), page.first->GetNextNavigation());
    }
}

TEST(OnlineStandingsViews, TheRallyOverviewKeepsThePadsDirectionsToItself)
{
    RallyOverviewPage page;
    SInputMessage message;
    // For each of the four codes the page returns false, and no event reaches its controller.
    for (int8_t code : {int8_t(0), int8_t(3), int8_t(6), int8_t(9)}) {
        message.code = code;
        EXPECT_FALSE(page.view.OnInputPress(message)) << int(code);
    }
    EXPECT_TRUE(page.events.names.empty());
}

TEST(OnlineStandingsViews, TheOverviewsGoBackToTheLobby)
{
    ZUN::CXR_MetadataRegistryContext registry;
    Labels labels;
    OL_RallyStandingsController rally(nullptr, &registry, &labels, nullptr);
    // This event and GAMERCARD below must fire no label. The two controllers share one recorder,
    // so exactly two BACKs in it means one from each and nothing from the other events.
    rally.HandleEvent("SELECT_STAGE_LEFT", ZUN::GVariant());
    rally.HandleEvent("BACK", ZUN::GVariant());
    ZUN::CXR_MetadataRegistryContext other;
    OL_ChampionshipStandingsController championship(nullptr, &other, &labels, nullptr);
    championship.HandleEvent("GAMERCARD", ZUN::GVariant());
    championship.HandleEvent("BACK", ZUN::GVariant());
    EXPECT_EQ(labels.fired, (std::vector<std::string>{"BACK", "BACK"}));
}

} // namespace StandingsViewsTest
