// Who keeps the game statistics module and what it keeps: each game mode makes its own over
// the progression's rally statistics, the current profile's values come from the per-profile
// table, a restart keeps the run it ends only where the race event counts every run, and
// leaving the race keeps the player's race.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/GameStatsModule.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/stats/ProfileValueTable.h"
#include "game/overprints/OverprintVisibility.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/savesystem/PCProfile.h"
#include "libs/savesystem/PCProfileMng.h"
#include "platform/engine/Hash.h"

namespace game_stats_owners_test {

TEST(GameStatsOwners, EveryGameModeMakesItsModuleOverTheProgressionsRallyStatistics)
{
    {
        // Without a statistics module below, a mode's has no rally statistics to feed.
        GameModeMacroController alone;
        EXPECT_EQ(alone.GetGameStatsModule().GetRallies(), nullptr);
        EXPECT_EQ(alone.GetModule<IGameStatsModule>(), &alone.GetGameStatsModule());
    }
    CInitPhaseMacroController startUp;
    CMainMenuMacroController menu;
    auto* progression = dynamic_cast<GameStatsModule*>(menu.GetModule<IGameStatsModule>());
    ASSERT_NE(progression, nullptr);
    ASSERT_NE(progression->GetRallies(), nullptr);
    {
        GameModeMacroController mode;
        EXPECT_EQ(mode.GetModule<IGameStatsModule>(), &mode.GetGameStatsModule()) << "the mode's own comes first";
        EXPECT_EQ(mode.GetGameStatsModule().GetRallies(), progression->GetRallies());
        EXPECT_EQ(mode.GetGameStatsModule().GetStats(), progression->GetStats());
    }
}

// The process's profile manager (made when no test made it before), its first profile
// signed in for the test and given back as it was.
class SignedInProfile {
public:
    SignedInProfile()
    {
        if (!GetProfileManager()) {
            m_own = std::make_unique<CXR_PCProfileMng>();
            m_own->Initialize(3712, 13677);
        }
        auto* profiles = dynamic_cast<CXR_PCProfileMng*>(GetProfileManager());
        m_pFirst = profiles ? profiles->GetFirstProfile() : nullptr;
        if (!m_pFirst) return;
        m_saved = {m_pFirst->GetAccountName(), m_pFirst->GetSecondAccountField(), m_pFirst->GetThirdAccountField()};
        m_pFirst->SetAccount("stats", "stats@example.org", "statspw");
    }
    ~SignedInProfile()
    {
        if (m_pFirst) m_pFirst->SetAccount(m_saved[0].c_str(), m_saved[1].c_str(), m_saved[2].c_str());
    }
    int32_t Current() const { return GetProfileManager() ? GetProfileManager()->GetCurrentProfileIndex() : -1; }

private:
    std::unique_ptr<CXR_PCProfileMng> m_own;
    CXR_PCProfile* m_pFirst = nullptr;
    std::vector<std::string> m_saved;
};

TEST(GameStatsOwners, TheCurrentProfilesValueComesFromItsRowOfThePerProfileTable)
{
    GameStatsModule module(nullptr, nullptr, nullptr);
    EXPECT_EQ(module.GetStoredValue(), -1);
    module.StoreValue(7);
    EXPECT_EQ(module.GetStoredValue(), 7);

    SignedInProfile signedIn;
    const int32_t current = signedIn.Current();
    ASSERT_GE(current, 0);
    GameStats::ProfileValue asked{3, 99};
    EXPECT_FALSE(module.GetProfileValue(asked)) << "no table";
    EXPECT_EQ(asked.Value, 99);

    GameStats::ProfileValueTable table;
    dblib::Statistic** slot = dblib::GetGameStatsRegistry()->GetOrAdd(*table.GetTypeId());
    ASSERT_NE(slot, nullptr);
    *slot = &table;
    const int32_t other = (current + 1) % int32_t(GameStats::ProfileValueTable::kProfiles);
    ASSERT_TRUE(table.SignIn(other));
    ASSERT_TRUE(table.Set(other, 3, 5));
    EXPECT_FALSE(module.GetProfileValue(asked)) << "no row for the current profile";
    EXPECT_EQ(asked.Value, 99);

    ASSERT_TRUE(table.SignIn(current));
    EXPECT_FALSE(table.Set(current, int32_t(GameStats::ProfileValueTable::kValues), 1));
    ASSERT_TRUE(table.Set(current, 3, 42));
    EXPECT_TRUE(module.GetProfileValue(asked));
    EXPECT_EQ(asked.Value, 42) << "the current profile's own, not the other's";
    GameStats::ProfileValue outside{int32_t(GameStats::ProfileValueTable::kValues), 99};
    EXPECT_FALSE(module.GetProfileValue(outside));
    EXPECT_EQ(outside.Value, 99);
    table.SignOut(current);
    EXPECT_FALSE(module.GetProfileValue(asked));
    dblib::GetGameStatsRegistry()->Unregister(&table, nullptr);
}

// A statistics module that keeps the races it is asked to fold.
class RecordingStats : public GameStatsModule {
public:
    RecordingStats() : GameStatsModule(nullptr, nullptr, nullptr) {}
    void UpdateRaceStats(const ZUN::CObjectId& category, CAbsRace* race) override
    {
        categories.push_back(category);
        races.push_back(race);
    }
    std::vector<ZUN::CObjectId> categories;
    std::vector<CAbsRace*> races;
};

// What a race controller of the event hands the statistics when the race ends one way
// (a restart or leaving): for each case, whether the player's race was folded in under his
// team category.
struct FoldCase {
    const char* name;
    bool everyRun;
    bool withChoices;
    size_t folded;
};

void ExpectFolds(const FoldCase (&cases)[3], void (RaceMacroController::*end)())
{
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::RaceEvent event;
        event.m_bFlag = c.everyRun;
        GameModeMacroController::SetRaceHandOver(&event);
        RecordingStats stats;
        DefaultPlayerChoicesModule choices;
        choices.GetCurrent().SetTeamCategoryKey(ZUN::CObjectId("QEL"));
        {
            RaceMacroController controller(nullptr, 0);
            ASSERT_EQ(controller.GetRaceEvent(), &event);
            ASSERT_TRUE(controller.RegisterModule(&stats));
            if (c.withChoices) ASSERT_TRUE(controller.RegisterModule(&choices));
            (controller.*end)();
        }
        GameModeMacroController::SetRaceHandOver(nullptr);
        ASSERT_EQ(stats.categories.size(), c.folded);
        if (c.folded) {
            EXPECT_TRUE(stats.categories[0].EqualsName("QEL")) << "the player's team category";
            EXPECT_EQ(stats.races[0], CurrentRace.Get());
        }
    }
    Overprints::ResetVisibility();
}

TEST(GameStatsOwners, ARestartKeepsTheRunItEndsOnlyWhereTheEventCountsEveryRun)
{
    const FoldCase cases[] = {
        {"an event that counts every run", true, true, 1},
        {"an event that forgets a restarted run", false, true, 0},
        {"no player choices to name the category", true, false, 0},
    };
    ExpectFolds(cases, &RaceMacroController::RestartStage);
}

// Leaving the race folds the player's race into the statistics whatever the event counts of
// restarts: the progression the mode then saves holds it.
TEST(GameStatsOwners, LeavingTheRaceFoldsThePlayersRaceUnderHisCategory)
{
    const FoldCase cases[] = {
        {"an event that counts every run", true, true, 1},
        {"an event that forgets a restarted run", false, true, 1},
        {"no player choices to name the category", true, false, 0},
    };
    ExpectFolds(cases, &RaceMacroController::ExitRace);
}

// The program files the per-profile table with its start-up controller; the main menu of a
// profile keeps that profile's row while it lives, and the statistics module reads it.
TEST(GameStatsOwners, TheMainMenuKeepsTheCurrentProfilesRowOfTheProgramsTable)
{
    SignedInProfile signedIn;
    const int32_t current = signedIn.Current();
    ASSERT_GE(current, 0);
    CInitPhaseMacroController startUp;
    GameStats::ProfileValueTable& table = startUp.GetProfileValues();
    EXPECT_EQ(dblib::GetGameStatsRegistry()->Find(*table.GetTypeId()), &table) << "filed under its name";
    EXPECT_FALSE(table.Has(current)) << "no progression in use yet";
    {
        CMainMenuMacroController menu;
        ASSERT_TRUE(table.Has(current));
        auto* module = dynamic_cast<GameStatsModule*>(menu.GetModule<IGameStatsModule>());
        ASSERT_NE(module, nullptr);
        GameStats::ProfileValue asked{3, 99};
        EXPECT_TRUE(module->GetProfileValue(asked));
        EXPECT_EQ(asked.Value, 0) << "a new row starts at 0";
        ASSERT_TRUE(table.Set(current, 3, 42));
        EXPECT_TRUE(module->GetProfileValue(asked));
        EXPECT_EQ(asked.Value, 42);
    }
    EXPECT_FALSE(table.Has(current)) << "the profile's menu went: its row went with it";
}

} // namespace game_stats_owners_test
