// The saving modes' helpers with the game's save system: the ghost helper and the mode's own
// helper are registered while the mode lives, and a queued operation reaches the helper.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/ChampionshipPartyMacroController.h"
#include "game/flow/RallyPartyMacroController.h"
#include "game/flow/SinglePlayerChampionshipMacroController.h"
#include "game/flow/SinglePlayerRallyMacroController.h"
#include "game/flow/modules/SaveHelperProvider.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/tests/SampleModeTestSupport.h"
#include "game/savegame/ChampPartySaveHelper.h"
#include "game/savegame/ChampSaveHelper.h"
#include "game/savegame/RallyPartySaveHelper.h"
#include "game/savegame/RallySaveHelper.h"

namespace {

// Records what the save queue asks of it.
struct RecordingHelper : SaveGame::ISaveHelper {
    void Prepare(const ZUN::CObjectId& key) override { calls.push_back(key.IsEmpty() ? "prepare" : "prepare key"); }
    const char* GetInstanceName() override { return "Slot name"; }
    int32_t GetInstanceIndex() override { return 3; }
    void Release() override { calls.push_back("release"); }
    std::vector<std::string> calls;
};

template <class Mode>
std::unique_ptr<SavingGameModeMacroController> Make()
{
    return std::make_unique<Mode>();
}

} // namespace

TEST(SaveHelperProvider, AnOperationPreparesTheHelperTakesItsNameAndSlotAndReleasesIt)
{
    RecordingHelper helper;
    SaveHelperProvider provider(&helper);
    provider.Prepare(ZUN::CObjectId("KEY"));
    EXPECT_STREQ(provider.GetNamePattern(), "Slot name");
    EXPECT_EQ(provider.GetRequestValue(), 3);
    provider.OnCompleted();
    EXPECT_EQ(helper.calls, (std::vector<std::string>{"prepare key", "release"}));
    // Without a helper: no name, no slot, nothing called.
    SaveHelperProvider empty;
    empty.Prepare(ZUN::CObjectId());
    EXPECT_EQ(empty.GetNamePattern(), nullptr);
    EXPECT_EQ(empty.GetRequestValue(), -1);
    empty.OnCompleted();
}

class SavingModes : public modetest::SampleModeGame {};

TEST_F(SavingModes, TheGhostAndTheModesHelpersAreRegisteredWhileTheModeLives)
{
    struct Case {
        const char* title;
        std::unique_ptr<SavingGameModeMacroController> (*make)();
        ZUN::CObjectId helper;
    } cases[] = {
        {"rally", &Make<SinglePlayerRallyMacroController>, SaveGame::RallySaveHelper::kHelperName},
        {"party rally", &Make<RallyPartyMacroController>, SaveGame::RallyPartySaveHelper::kHelperName},
        {"championship", &Make<SinglePlayerChampionshipMacroController>, SaveGame::ChampSaveHelper::kHelperName},
        {"party championship", &Make<ChampionshipPartyMacroController>, SaveGame::ChampPartySaveHelper::kHelperName},
    };
    const ZUN::CObjectId package("Rally"), flow("Save");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The save system belongs to a controller below the mode, as the start-up one is.
        SaveSystemModule saveSystem;
        CMacroController host;
        ASSERT_TRUE(host.RegisterModule(&saveSystem));
        {
            std::unique_ptr<SavingGameModeMacroController> mode = c.make();
            EXPECT_TRUE(saveSystem.EnqueueRegistered(package, flow, SavingGameModeMacroController::kPhantomHelperId,
                                                     ZUN::CObjectId()));
            EXPECT_TRUE(saveSystem.EnqueueRegistered(package, flow, c.helper, ZUN::CObjectId()));
            saveSystem.Reset();
        }
        EXPECT_FALSE(saveSystem.EnqueueRegistered(package, flow, SavingGameModeMacroController::kPhantomHelperId,
                                                  ZUN::CObjectId()))
            << "withdrawn with the mode";
        EXPECT_FALSE(saveSystem.EnqueueRegistered(package, flow, c.helper, ZUN::CObjectId()));
    }
    // Without a save system the mode is made all the same.
    SinglePlayerRallyMacroController alone;
    EXPECT_EQ(alone.GetModule<ISaveSystemModule>(), nullptr);
}
