// The saving modes' helpers with the game's save system: the ghost helper and the mode's own
// helper are registered while the mode lives, and a queued operation reaches the helper.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/modes/ChampionshipPartyMacroController.h"
#include "game/flow/modes/RallyPartyMacroController.h"
#include "game/flow/modes/SinglePlayerChampionshipMacroController.h"
#include "game/flow/modes/SinglePlayerRallyMacroController.h"
#include "game/flow/modes/SingleStageMacroController.h"
#include "game/flow/modes/TimeAttackMacroController.h"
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
    // The log tells an empty key from a filled one, so an expected "prepare key" proves that the
    // key itself was passed on and not dropped on the way.
    void Prepare(const ZUN::CObjectId& key) override { calls.push_back(key.IsEmpty() ? "prepare" : "prepare key"); }
    const char* GetInstanceName() override { return "Slot name"; }
    int32_t GetInstanceIndex() override { return 3; }
    void Release() override { calls.push_back("release"); }
    std::vector<std::string> calls;
};

// A save layer that starts every operation and leaves it running until the test ends it.
struct RunningLayer : ISaveLayerAccess {
    // Never busy, so an entry whose turn has come is started in the same update and the tests need
    // no extra frames.
    bool IsBusy() const override { return false; }
    void StartOperation(SaveSystem::OperationHandle& request, const ZUN::CObjectId&, const ZUN::CObjectId&,
                        const char*) override
    {
        // While the request reads as running the queue starts nothing further. The test ends the
        // operation by writing another result into the module's request.
        request.m_eResult = SaveSystem::kResultRunning;
        ++started;
    }
    void SetAutosaveEnabled(bool, bool) override {}
    bool MakeInstanceName(std::string& out, const ZUN::CObjectId&, const char* suffix) const override
    {
        out = suffix;
        return true;
    }
    const SaveSystem::PackageDescriptor* GetPackageDescriptor(const ZUN::CObjectId&) const override { return nullptr; }
    int started = 0;
};

// Keeps every result in order, so comparing the whole list also catches a result reported twice.
struct Told : ISaveResultListener {
    void OnSaveResult(const ZUN::CObjectId& result) override { results.push_back(result.Get64()); }
    std::vector<uint64_t> results;
};

// Returning the common base gives each instantiation the same signature, so their addresses fit
// one function pointer member in the case tables.
template <class Mode>
std::unique_ptr<SavingGameModeMacroController> Make()
{
    return std::make_unique<Mode>();
}

} // namespace

TEST(SaveHelperProvider, AnOperationPreparesTheHelperTakesItsNameAndSlotAndReleasesIt)
{
    // The provider is given the helper's address, so the helper is declared first and outlives it.
    RecordingHelper helper;
    SaveHelperProvider provider(&helper);
    provider.Prepare(ZUN::CObjectId("KEY"));
    EXPECT_STREQ(provider.GetNamePattern(), "Slot name");
    EXPECT_EQ(provider.GetRequestValue(), 3);
    provider.OnCompleted();
    // Reading the name and the slot logs nothing, so exactly two entries are expected, with the
    // release after the prepare.
    EXPECT_EQ(helper.calls, (std::vector<std::string>{"prepare key", "release"}));
    // Without a helper: no name, no slot, nothing called.
    SaveHelperProvider empty;
    empty.Prepare(ZUN::CObjectId());
    EXPECT_EQ(empty.GetNamePattern(), nullptr);
    // -1 stands for no slot. It cannot be mistaken for a real index such as the 3 above.
    EXPECT_EQ(empty.GetRequestValue(), -1);
    empty.OnCompleted();
}

class SavingModes : public modetest::SampleModeGame {};

TEST_F(SavingModes, TheGhostAndTheModesHelpersAreRegisteredWhileTheModeLives)
{
    // A row holds a function that makes the mode, not a mode, because each mode has to be
    // constructed inside the loop, after that round's save system is in place.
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
        // Declared after the module, so it is destroyed before it and never holds a module that
        // has already gone.
        CMacroController host;
        // This has to come before the mode is made. The mode is handed neither the host nor the
        // module, so it must find the save system by itself during construction.
        ASSERT_TRUE(host.RegisterModule(&saveSystem));
        {
            std::unique_ptr<SavingGameModeMacroController> mode = c.make();
            // An unknown helper id makes this call return false and queue nothing, so a true
            // result is the proof of registration. No update follows, so no operation is started
            // here.
            EXPECT_TRUE(saveSystem.EnqueueRegistered(package, flow, SavingGameModeMacroController::kPhantomHelperId,
                                                     ZUN::CObjectId()));
            EXPECT_TRUE(saveSystem.EnqueueRegistered(package, flow, c.helper, ZUN::CObjectId()));
            // Drops both queued entries while their helpers still exist. Entries that outlive
            // their mode are the subject of a later test.
            saveSystem.Reset();
        }
        // The arguments are the same as in the accepted call above, so only the end of the mode
        // can have changed the answer.
        EXPECT_FALSE(saveSystem.EnqueueRegistered(package, flow, SavingGameModeMacroController::kPhantomHelperId,
                                                  ZUN::CObjectId()))
            << "withdrawn with the mode";
        EXPECT_FALSE(saveSystem.EnqueueRegistered(package, flow, c.helper, ZUN::CObjectId()));
    }
    // Without a save system the mode is made all the same.
    SinglePlayerRallyMacroController alone;
    // Each host above was local to its round of the loop and is gone by now, so the lookup finds
    // nothing.
    EXPECT_EQ(alone.GetModule<ISaveSystemModule>(), nullptr);
}

TEST_F(SavingModes, TheStageModesGhostHelperIsRegisteredWhileTheModeLives)
{
    // The modes of one stage save no event of their own, only the stage's ghost.
    struct Case {
        const char* title;
        // Make returns the saving base, while this table is typed on GameModeMacroController,
        // hence the lambdas. They capture nothing and so convert to plain function pointers.
        std::unique_ptr<GameModeMacroController> (*make)();
    } cases[] = {
        {"single stage", [] { return std::unique_ptr<GameModeMacroController>(std::make_unique<SingleStageMacroController>()); }},
        {"time attack", [] { return std::unique_ptr<GameModeMacroController>(std::make_unique<TimeAttackMacroController>()); }},
    };
    const ZUN::CObjectId package("Phantom"), flow("AutoLoadFlow");
    const ZUN::CObjectId ghosts = SavingGameModeMacroController::kPhantomHelperId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        SaveSystemModule saveSystem;
        CMacroController host;
        ASSERT_TRUE(host.RegisterModule(&saveSystem));
        // Rules out a registration left by the previous round, which would let the check inside
        // the scope pass without the new mode doing anything.
        EXPECT_FALSE(saveSystem.EnqueueRegistered(package, flow, ghosts, ZUN::CObjectId())) << "none before the mode";
        {
            std::unique_ptr<GameModeMacroController> mode = c.make();
            EXPECT_TRUE(saveSystem.EnqueueRegistered(package, flow, ghosts, ZUN::CObjectId()));
            saveSystem.Reset();
        }
        EXPECT_FALSE(saveSystem.EnqueueRegistered(package, flow, ghosts, ZUN::CObjectId())) << "withdrawn with the mode";
    }
}

TEST_F(SavingModes, AModeThatGoesLeavesTheNextModesHelpersAndItsQueuedSavesRunWithoutIt)
{
    const ZUN::CObjectId package("Rally"), flow("Save");
    const ZUN::CObjectId ghosts = SavingGameModeMacroController::kPhantomHelperId;
    // The module receives the addresses of the layer and the listener, so both are declared before
    // it and destroyed after it.
    RunningLayer layer;
    Told told;
    SaveSystemModule saveSystem;
    saveSystem.SetLayerAccess(&layer);
    CMacroController host;
    ASSERT_TRUE(host.RegisterModule(&saveSystem));

    // The next mode is made before the last one goes: the ghost helper's id is the new
    // mode's, and stays so when the old mode withdraws its own helpers.
    auto rally = Make<SinglePlayerRallyMacroController>();
    auto championship = Make<SinglePlayerChampionshipMacroController>();
    // Both modes registered under the same ghost id. Withdrawing by id alone would remove the
    // championship's helper here and make the next expectation fail.
    rally.reset();
    EXPECT_TRUE(saveSystem.EnqueueRegistered(package, flow, ghosts, ZUN::CObjectId())) << "the championship's ghost helper";
    EXPECT_TRUE(saveSystem.EnqueueRegistered(package, flow, SaveGame::ChampSaveHelper::kHelperName, ZUN::CObjectId()));
    // A refused call adds no entry, so the queue holds exactly two: the ghost save and the
    // championship save. The counts below depend on that.
    EXPECT_FALSE(saveSystem.EnqueueRegistered(package, flow, SaveGame::RallySaveHelper::kHelperName, ZUN::CObjectId()));

    // The championship goes while its first save runs and its second waits: both finish
    // without its helpers, and the queue ends with its one result.
    saveSystem.SetListener(&told);
    saveSystem.Update();
    ASSERT_EQ(layer.started, 1);
    // Destroys the helpers of both entries, one already prepared and running, the other not yet
    // started. From here on the queue must not call either of them.
    championship.reset();
    for (int i = 0; i < 2; ++i) {
        // In the first round the success ends entry one, and the same update starts entry two,
        // which sets the request back to running. In the second round the success ends entry two,
        // and the update reports the result.
        saveSystem.GetRequest().m_eResult = SaveSystem::kResultSuccess;
        saveSystem.Update();
    }
    // Two starts show that the waiting entry was still handed to the layer and not discarded along
    // with its helper.
    EXPECT_EQ(layer.started, 2);
    EXPECT_EQ(told.results, (std::vector<uint64_t>{ZUN::CObjectId("SUCCESS").Get64()}));
    EXPECT_FALSE(saveSystem.EnqueueRegistered(package, flow, ghosts, ZUN::CObjectId()));
    saveSystem.Reset();
}

namespace {

// The header and configuration a mode binds to its package's two files.
template <class Mode>
std::pair<const void*, const void*> SaveObjects(SavingGameModeMacroController& mode)
{
    // The cast is unchecked, so a table row must name the same mode for its make and objects
    // functions. A mismatched pair would be undefined behaviour.
    auto& m = static_cast<Mode&>(mode);
    // Only addresses are returned, so equality later means that the file is bound to the mode's
    // own object and not to a copy with equal contents.
    return {&m.GetSaveHeader(), static_cast<const void*>(&m.GetConfig())};
}

} // namespace

TEST_F(SavingModes, EachModesHeaderAndConfigurationAreItsPackagesFilesWhileItLives)
{
    struct Case {
        const char* title;
        std::unique_ptr<SavingGameModeMacroController> (*make)();
        std::pair<const void*, const void*> (*objects)(SavingGameModeMacroController&);
        ZUN::CObjectId package;
    } cases[] = {
        {"rally", &Make<SinglePlayerRallyMacroController>, &SaveObjects<SinglePlayerRallyMacroController>,
         SaveGame::RallySaveHelper::kPackageId},
        {"party rally", &Make<RallyPartyMacroController>, &SaveObjects<RallyPartyMacroController>,
         SaveGame::RallyPartySaveHelper::kPackageId},
        {"championship", &Make<SinglePlayerChampionshipMacroController>,
         &SaveObjects<SinglePlayerChampionshipMacroController>, SaveGame::ChampSaveHelper::kPackageId},
        {"party championship", &Make<ChampionshipPartyMacroController>, &SaveObjects<ChampionshipPartyMacroController>,
         SaveGame::ChampPartySaveHelper::kPackageId},
    };
    const ZUN::CObjectId header("Header"), body("Body");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        SaveSystemModule saveSystem;
        CMacroController host;
        ASSERT_TRUE(host.RegisterModule(&saveSystem));
        // The binders are fetched before the mode exists and kept after it ends, so the same two
        // can be checked in both states. They belong to this round's module and must not be used
        // beyond it.
        SaveSystem::MetadataTargetBinder* headerFile = saveSystem.BindFile(c.package, header);
        SaveSystem::MetadataTargetBinder* bodyFile = saveSystem.BindFile(c.package, body);
        ASSERT_TRUE(headerFile && bodyFile);
        {
            std::unique_ptr<SavingGameModeMacroController> mode = c.make();
            // Taken while the mode lives. The pointers are only compared, never followed.
            const auto [savedHeader, savedBody] = c.objects(*mode);
            EXPECT_EQ(headerFile->GetObject(), savedHeader);
            EXPECT_EQ(bodyFile->GetObject(), savedBody);
        }
        // The bound objects came from the mode just destroyed. A binder still holding one would
        // leave the save system with a dangling address for its next load or save.
        EXPECT_FALSE(headerFile->HasObject()) << "released with the mode";
        EXPECT_FALSE(bodyFile->HasObject());
    }
}
