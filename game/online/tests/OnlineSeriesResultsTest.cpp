// The online rally and championship results pages against a series run race by race: the
// label after the last stage or event, the configured count-downs, the final pages' podium
// and local player, and the final pages waiting for "CONFIRM" without a session.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/online/controllers/OL_ChampionshipFinalResultsController.h"
#include "game/online/controllers/OL_ChampionshipResultsController.h"
#include "game/online/controllers/OL_RallyFinalResultsController.h"
#include "game/online/controllers/OL_RallyResultsController.h"
#include "game/overprints/OverprintVisibility.h"
#include "game/online/tests/SeriesRun.h"
#include "libs/db/OnlineConfig.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"

// Named: the test sources share one unity file.
namespace SeriesResultsTest {

using GameData::OLChampionship;
using GameData::OLSingleStageItemResult;

// Place six in a field of Ids(8), and in no race made with Ids(3): the field chosen decides
// whether the local player has a row of his own below the podium.
constexpr uint64_t kLocal = 6;

struct Labels : IFSMTransitionHandler {
    std::vector<std::string> fired;
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
};

// A series of `raceCount` races under the rule, the given races run (see SeriesRun.h).
struct Series : SeriesRunTest::SeriesRun {
    Series(uint32_t raceCount, uint32_t rule, const std::vector<std::vector<uint64_t>>& races)
        : SeriesRun(kLocal, raceCount, rule, races)
    {
    }
};

// Player ids 1 to n. Given to a series they are one race's finishing order, so player 6 of Ids(8)
// comes sixth.
std::vector<uint64_t> Ids(int n)
{
    std::vector<uint64_t> ids;
    for (int i = 1; i <= n; ++i) ids.push_back(uint64_t(i));
    return ids;
}

// The configured results timeouts for one test.
struct Timeouts {
    Timeouts()
    {
        // The configuration is process-wide, so the old values are saved before they are
        // overwritten, and the destructor puts them back. Slot i then holds 10 + i seconds: a page
        // that read another slot would show a different count-down.
        std::copy(std::begin(values().m_aResultsTimeouts), std::end(values().m_aResultsTimeouts), saved);
        for (uint32_t i = 0; i < DB::OnlineConfigValues::kResultsTimeoutCount; ++i)
            values().m_aResultsTimeouts[i] = 10 + i;
    }
    ~Timeouts() { std::copy(std::begin(saved), std::end(saved), values().m_aResultsTimeouts); }
    static DB::OnlineConfigValues& values() { return DB::GetOnlineConfig().m_Values; }
    uint32_t saved[DB::OnlineConfigValues::kResultsTimeoutCount] = {};
};

TEST(OnlineSeriesResults, TheRallyResultsGoToTheFinalResultsAfterTheLastStage)
{
    // With two or three of the four stages run there is at least one to come, and the page goes on
    // as usual. The fourth turns the label to the final results.
    struct Case {
        uint32_t stagesRun;
        const char* label;
    } cases[] = {{2, "PROCEED"}, {3, "PROCEED"}, {4, "FINAL_RALLY_RESULTS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stagesRun);
        // Made before the page, so the page's count-down starts on the manual clock, and the test
        // decides how much time passes.
        ScopedManualClock clock;
        Timeouts timeouts;
        Series rally(4, OLChampionship::kRuleTotalTime, std::vector<std::vector<uint64_t>>(c.stagesRun, Ids(3)));
        Labels labels;
        ZUN::CXR_MetadataRegistryContext registry;
        OL_RallyResultsController page(nullptr, &registry, &labels, nullptr, rally.Match(102), nullptr);
        EXPECT_EQ(page.GetStandings().EventsCount, 4);
        EXPECT_EQ(page.GetTimer().GetRemainingSeconds(), 10u + OL_BaseResultsController::kTimeoutRally);
        clock.AdvanceMs(1000u * (10 + OL_BaseResultsController::kTimeoutRally));
        // The frame time given is 0: the count-down ends by the clock, advanced by exactly the
        // configured seconds, and not by adding up frame times.
        page.Update(0.0f);
        EXPECT_EQ(labels.fired, std::vector<std::string>{c.label}) << "the count-down's end goes on";
    }
}

TEST(OnlineSeriesResults, TheChampionshipResultsGoToTheFinalResultsAfterTheLastEvent)
{
    struct Case {
        uint32_t eventsRun;
        const char* label;
    } cases[] = {{1, "PROCEED"}, {3, "FINAL_CHAMP_RESULTS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventsRun);
        ScopedManualClock clock;
        Timeouts timeouts;
        Series champ(3, OLChampionship::kRuleChampionship, std::vector<std::vector<uint64_t>>(c.eventsRun, Ids(3)));
        Labels labels;
        ZUN::CXR_MetadataRegistryContext registry;
        OL_ChampionshipResultsController page(nullptr, &registry, &labels, nullptr, champ.Match(103), nullptr);
        EXPECT_EQ(page.GetTimer().GetRemainingSeconds(), 10u + OL_BaseResultsController::kTimeoutChampionship);
        // CONFIRM ends the page without waiting for the clock. The label is still chosen by the
        // races run: one of three goes on, three of three go to the final results.
        page.HandleEvent("CONFIRM", ZUN::GVariant());
        EXPECT_EQ(labels.fired, std::vector<std::string>{c.label});
    }
}

TEST(OnlineSeriesResults, TheFinalPagesListThePodiumAndTheLocalPlayerSixth)
{
    Timeouts timeouts;
    Series rally(2, OLChampionship::kRuleTotalTime, {Ids(8), Ids(8)});
    Series champ(2, OLChampionship::kRuleChampionship, {Ids(8), Ids(8)});
    ZUN::CXR_MetadataRegistryContext registry;
    Labels labels;
    OL_RallyFinalResultsController rallyPage(nullptr, &registry, &labels, nullptr, rally.Match(102), nullptr);
    std::vector<int32_t> positions;
    for (const auto& row : rallyPage.GetStandings().Results.Result) positions.push_back(row.BaseInfo.Position);
    // Eight players run, but the list keeps the podium and adds the local player's row. Fourth and
    // fifth are skipped, and his row shows his true place, 6, not its index in the list.
    EXPECT_EQ(positions, (std::vector<int32_t>{1, 2, 3, 6}));
    EXPECT_TRUE(rallyPage.GetStandings().Results.Result[3].BaseInfo.IsLocalPlayer);

    OL_ChampionshipFinalResultsController champPage(nullptr, &registry, &labels, nullptr, champ.Match(103), nullptr);
    positions.clear();
    for (const auto& row : champPage.GetStandings().Results.Result) positions.push_back(row.BaseInfo.Position);
    EXPECT_EQ(positions, (std::vector<int32_t>{1, 2, 3, 6}));
}

TEST(OnlineSeriesResults, TheFinalPagesCountDownOnlyWithASessionAndTakeOneOnlinePageAway)
{
    Timeouts timeouts;
    Series rally(1, OLChampionship::kRuleTotalTime, {Ids(3)});
    NET::MessageDispatcher dispatcher;
    ONLINE::OnlineManagerBase manager;
    ONLINE::OnlineSessionBase session(&manager, dispatcher);
    ZUN::CXR_MetadataRegistryContext registry;
    Labels labels;
    // Two pages are counted before the baseline is read, one for each final page built below to
    // take away: shown - 1 after the first, shown - 2 after the second.
    Overprints::IncrementOnlineModalCount(true);
    Overprints::IncrementOnlineModalCount(true);
    const int32_t shown = Overprints::GetShowCount();
    {
        OL_RallyFinalResultsController alone(nullptr, &registry, &labels, nullptr, rally.Match(102), nullptr);
        EXPECT_EQ(Overprints::GetShowCount(), shown - 1);
        EXPECT_FALSE(alone.GetTimer().IsArmed()) << "without a session the page waits for CONFIRM";
        // Given a session, the count-down is armed at once. Its slot follows the kind of page, the
        // final championship's, although the series behind it is a rally.
        OL_ChampionshipFinalResultsController hosted(nullptr, &registry, &labels, nullptr, rally.Match(103), &session);
        EXPECT_EQ(Overprints::GetShowCount(), shown - 2);
        EXPECT_EQ(hosted.GetTimer().GetRemainingSeconds(), 10u + OL_BaseResultsController::kTimeoutFinalChampionship);
        EXPECT_EQ(hosted.GetTaskId(), 0) << "no task for the state before the race to wait for";
        alone.HandleEvent("CONFIRM", ZUN::GVariant());
    }
    // Both pages share these labels and are gone by now. One entry means that only the confirmed
    // page fired, and that neither fired anything as it was destroyed.
    EXPECT_EQ(labels.fired, std::vector<std::string>{"PROCEED"}) << "the final pages keep the plain label";
}

} // namespace SeriesResultsTest
