// The academy challenge's result page on the sample installation's database: a run under the
// time to beat passes (the first time only against progress that had not passed it), the
// player first of the run masters it, a run retired from does neither, and the rows of the
// run are the page's.
#include "game/menu/controllers/ChallengeResultsController.h"

#include <gtest/gtest.h>

#include <string>

#include "EventSetupTestSupport.h"
#include "ResultsTestModules.h"
#include "game/gamedata/results/VehicleResultsItemResults.h"

using EventSetupTest::EventSetupPages;
using ResultsTest::TableResults;

namespace {

// Choices of the braking challenge on the sample roster.
class ChallengeChoices : public MenuTestChoices {
public:
    ZUN::CObjectId GetChallengeKey() const override { return ZUN::CObjectId("CHALLENGE_BRAKING"); }
    ZUN::CObjectId GetCurrentRosterKey() const override { return ZUN::CObjectId("ROSTER_QEL"); }
};

// The challenge's run: the player's time, and the ghost's before or after it; the player's
// run driven to the line unless he retired from it.
void ChallengeRun(TableResults& results, float player, float ghost, bool retired)
{
    TableResults::Container& c = results.containers["ChallengeContainer"];
    c.standings.CreateChallengeItems(2);
    const ParticipantId me(DB::GetPlayerConfigByNumber(0)), other(ZUN::CObjectId("GHOST"));
    CAbsVehicleResults mine, theirs;
    mine.fRaceTime = player;
    mine.bFinish = !retired;
    theirs.fRaceTime = ghost;
    theirs.bFinish = true;
    const bool first = player <= ghost;
    for (int k = 0; k < 2; ++k) {
        const bool own = (k == 0) == first;
        const ParticipantId& who = own ? me : other;
        c.standings.AddResult(who, ZUN::CObjectId("PILOT_AUBERT"));
        c.standings.FindResult(who)->SetFromVehicleResults(who, ZUN::CObjectId("PILOT_AUBERT"), own ? mine : theirs);
    }
}

} // namespace

TEST_F(EventSetupPages, AChallengeRunUnderTheTimeToBeatPassesAndFirstOfTheRunMastersIt)
{
    const struct Case {
        const char* what;
        float player, ghost;
        GameData::UnlockStatus saved;
        bool passed, passedFirst, mastered;
        bool retired = false;
    } cases[] = {
        {"under the time, ahead of the ghost, never passed", 10.0f, 11.0f, GameData::UnlockStatus::Unlocked, true, true, true},
        {"under the time, behind the ghost", 11.0f, 10.0f, GameData::UnlockStatus::Unlocked, true, true, false},
        {"passed before", 10.0f, 11.0f, GameData::UnlockStatus::Completed, true, false, true},
        {"over the time", 20.0f, 21.0f, GameData::UnlockStatus::Unlocked, false, false, true},
        {"retired under the time, ahead of the ghost", 4.0f, 11.0f, GameData::UnlockStatus::Unlocked, false, false, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetProgress(ZUN::CObjectId("CHALLENGE_BRAKING"), int32_t(c.saved));
        TableResults results;
        ChallengeRun(results, c.player, c.ghost, c.retired);
        ChallengeChoices own;
        CMacroController mode;
        mode.RegisterModule(&own);
        mode.RegisterModule(&results);
        ChallengeResultsController page(nullptr, &registry, &flow, &mode);
        const DataView::ChallengeResults& r = page.GetResults();
        EXPECT_EQ(r.Passed, c.passed);
        EXPECT_EQ(r.PassedFirstTime, c.passedFirst);
        EXPECT_EQ(r.Mastered, c.mastered);
        EXPECT_FLOAT_EQ(r.TimeToBeat, 12.5f);
        EXPECT_EQ(r.Results.Result.Count(), 2u);
        EXPECT_NE(registry.Find("Controller"), nullptr);
        page.SendEvent("CONFIRM", ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_TRUE(flow.labels.empty()) << "the page's events have no effect";
    }
}
