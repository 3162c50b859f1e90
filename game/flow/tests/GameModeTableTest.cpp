// The game modes the director enters by name: each name's flow and controller, the sound
// kind its races get and the statistics mode it records while it runs.
#include <gtest/gtest.h>

#include <memory>

#include "game/flow/modes/AcademyMacroController.h"
#include "game/flow/modes/ChampionshipPartyMacroController.h"
#include "game/flow/modes/GameModeTable.h"
#include "game/flow/modes/OnlineMacroController.h"
#include "game/flow/modes/RallyPartyMacroController.h"
#include "game/flow/modes/SinglePlayerChampionshipMacroController.h"
#include "game/flow/modes/SinglePlayerRallyMacroController.h"
#include "game/flow/modes/SingleStageMacroController.h"
#include "game/flow/modes/SuperSingleStageMacroController.h"
#include "game/flow/modes/TimeAttackMacroController.h"
#include "game/flow/tests/SampleModeTestSupport.h"
#include "game/gamedata/config/MainMenuConfig.h"

namespace {

// A mode writes its statistics id into the profile's container, so the profile has to exist before
// a mode is made and must outlive it. Each test keeps its modes in locals of the test body, which
// are gone before TearDown drops the profile.
class GameModeNames : public modetest::SampleModeGame {
protected:
    void SetUp() override
    {
        modetest::SampleModeGame::SetUp();
        // The profile publishes the statistics container the modes write their id into.
        profile = std::make_unique<GameData::MainMenuConfig>(GameData::MainMenuConfig::GameSettingsView{});
        // A fatal check, because the tests below read the id through this pointer without testing
        // it again.
        ASSERT_NE(profile->GetGameStats(), nullptr);
    }
    void TearDown() override
    {
        // Reverse of SetUp: the profile goes first, while the sample game it was made in still
        // stands.
        profile.reset();
        modetest::SampleModeGame::TearDown();
    }

    std::unique_ptr<GameData::MainMenuConfig> profile;
};

} // namespace

TEST_F(GameModeNames, EachNameMakesItsControllerWithItsFlowSoundKindAndStatisticsMode)
{
    // Several rows share their sound kind and statistics mode. SINGLE_STAGE and PARTY_SINGLE_STAGE
    // even share the controller type, so only the flow name tells those two rows apart.
    struct Case {
        const char* mode;
        const char* flow;
        const ZUN::TypeDescriptor* type;
        int32_t soundKind;
        const char* statsMode;
    } cases[] = {
        {"SINGLE_STAGE", "SingleStageGameModeConf", &SingleStageMacroController::kType, 0, "SingleStage"},
        {"PARTY_SINGLE_STAGE", "PartySingleStageGameModeConf", &SingleStageMacroController::kType, 0, "SingleStage"},
        {"SUPERSTAGE", "SuperSingleStageGameModeConf", &SuperSingleStageMacroController::kType, 0, "SingleStage"},
        {"TIMEATTACK", "TimeAttackGameModeConf", &TimeAttackMacroController::kType, 8, "TimeAttack"},
        {"ACADEMY", "AcademyGameModeConf", &AcademyMacroController::kType, 7, "Academy"},
        {"RALLY", "RallyGameModeConf", &SinglePlayerRallyMacroController::kType, 2, "Rally"},
        {"PARTY_RALLY", "PartyRallyGameModeConf", &RallyPartyMacroController::kType, 2, "Rally"},
        {"CHAMPIONSHIP", "ChampionshipGameModeConf", &SinglePlayerChampionshipMacroController::kType, 4,
         "Championship"},
        {"PARTY_CHAMPIONSHIP", "PartyChampionshipGameModeConf", &ChampionshipPartyMacroController::kType, 4,
         "Championship"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const GameModeEntry* entry = FindGameMode(c.mode);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->flow, c.flow);
        std::unique_ptr<GameModeMacroController> mode(CreateGameModeController(*entry, nullptr));
        ASSERT_NE(mode, nullptr);
        // Types are compared by the address of their descriptor, so a controller that fell back to
        // the base type would fail here.
        EXPECT_EQ(&mode->GetType(), c.type);
        EXPECT_EQ(mode->GetSoundProvider().GetGameModeCode(), c.soundKind);
        EXPECT_TRUE(profile->GetGameStats()->m_oGameModeId.EqualsName(c.statsMode));
        // The mode has to end inside the loop: its end clears the id, so the next row starts from
        // an empty one and cannot pass on the id of the row before.
        mode.reset();
        EXPECT_TRUE(profile->GetGameStats()->m_oGameModeId.IsEmpty()) << "the mode's id goes with it";
    }
}

TEST_F(GameModeNames, ModesWithoutTheirOwnControllerGetTheBaseAndUnknownNamesNothing)
{
    for (const char* name : {"FIRST_STEPS"}) {
        SCOPED_TRACE(name);
        const GameModeEntry* entry = FindGameMode(name);
        ASSERT_NE(entry, nullptr);
        std::unique_ptr<GameModeMacroController> mode(CreateGameModeController(*entry, nullptr));
        EXPECT_EQ(&mode->GetType(), &GameModeMacroController::kType);
        // The base answers -1, which none of the controllers in the table above uses (0, 2, 4, 7
        // and 8).
        EXPECT_EQ(mode->GetSoundProvider().GetGameModeCode(), -1);
        // Checked while the mode is still alive: the base writes no id at all, rather than having
        // cleared one.
        EXPECT_TRUE(profile->GetGameStats()->m_oGameModeId.IsEmpty());
    }
    // The same name in capitals is in the table, so the lookup minds the case.
    EXPECT_EQ(FindGameMode("superstage"), nullptr) << "names are exact";
    EXPECT_EQ(FindGameMode(""), nullptr);
}

TEST_F(GameModeNames, TheOnlineModeGetsItsControllerAndALibraryAboveTheFlowGivesTheCareersMaker)
{
    std::unique_ptr<GameModeMacroController> online(CreateGameModeController(*FindGameMode("ONLINE"), nullptr));
    EXPECT_EQ(&online->GetType(), &OnlineMacroController::kType);
    online.reset();

    // Static because the maker is passed as a plain function pointer: a lambda without captures
    // can still reach a static, but not a local. It keeps its value if the test runs twice in one
    // process, hence the assignment below.
    static int made;
    made = 0; // this run's count
    // The table of modes outlives the test, so the maker found here is put back on the last line
    // for whatever runs next.
    auto* const earlier = FindGameMode("CAREER")->create;
    ASSERT_TRUE(SetGameModeCreator("CAREER", [](void* package) -> GameModeMacroController* {
        ++made;
        return new GameModeMacroController(package);
    }));
    std::unique_ptr<GameModeMacroController> career(CreateGameModeController(*FindGameMode("CAREER"), nullptr));
    EXPECT_EQ(made, 1);
    // A maker that cannot make its controller leaves the phase without one.
    ASSERT_TRUE(SetGameModeCreator("CAREER", [](void*) -> GameModeMacroController* { return nullptr; }));
    EXPECT_EQ(CreateGameModeController(*FindGameMode("CAREER"), nullptr), nullptr);
    // A name the table does not hold is reported with false and adds no entry to it.
    EXPECT_FALSE(SetGameModeCreator("NO_SUCH_MODE", nullptr));
    SetGameModeCreator("CAREER", earlier);
}

TEST_F(GameModeNames, AModeEndingAfterAnotherTookTheStatisticsLeavesTheOthersId)
{
    // Both modes write to the one container: RALLY puts its id there, then ACADEMY replaces it.
    // Ending the first must clear the id only if it is still its own, otherwise the running second
    // mode would lose its statistics mode.
    std::unique_ptr<GameModeMacroController> first(CreateGameModeController(*FindGameMode("RALLY"), nullptr));
    std::unique_ptr<GameModeMacroController> second(CreateGameModeController(*FindGameMode("ACADEMY"), nullptr));
    first.reset();
    EXPECT_TRUE(profile->GetGameStats()->m_oGameModeId.EqualsName("Academy"));
}
