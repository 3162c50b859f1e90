// The save queue of the save-system module and the flow state that drives it: operations
// started one after the other in the layer, their helpers told, the whole run answered with
// one result, and that result turned into one label of the flow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMFactory.h"
#include "fsm/MenuFSM.h"
#include "fsm/tests/FlowTestSupport.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/director/GameFlowStateRows.h"
#include "game/flow/modules/SaveSystemState.h"
#include "game/menu/testing/InputScriptPlayer.h"
#include "game/savegame/IItemUIConverter.h"
#include "game/savegame/SaveHeaderObjConverters.h"
#include "libs/savesystem/BehaviourFactory.h"
#include "libs/savesystem/GhostLoadBehaviour.h"
#include "libs/savesystem/GhostSaveBehaviour.h"
#include "libs/savesystem/PhotoSaveBehaviour.h"
#include "platform/engine/FilePaths.h"

using namespace FlowTest;

namespace {

// The layer as the queue sees it: every start and autosave switch recorded; a test finishes
// the running operation by writing its result into the request.
class RecordingLayer : public ISaveLayerAccess {
public:
    struct Start {
        ZUN::CObjectId package;
        ZUN::CObjectId flow;
        std::string name;
        int32_t slot;
    };
    std::vector<Start> starts;
    std::vector<std::pair<bool, bool>> autosave;
    bool busy = false;
    bool refuse = false; // the layer cannot start the operation (an unknown flow)

    bool IsBusy() const override { return busy; }
    void StartOperation(SaveSystem::OperationHandle& request, const ZUN::CObjectId& package, const ZUN::CObjectId& flow,
                        const char* instanceName) override
    {
        starts.push_back({package, flow, instanceName ? instanceName : "", request.m_iInstanceSlot});
        request.m_eResult = refuse ? SaveSystem::kResultReadWriteError : SaveSystem::kResultRunning;
    }
    void SetAutosaveEnabled(bool enable, bool force) override { autosave.emplace_back(enable, force); }
    // The failures shown to the player: the dialog and the package.
    std::vector<std::pair<uint64_t, uint64_t>> shown;
    void ShowFailure(const ZUN::CObjectId& dialog, const ZUN::CObjectId& package) override
    {
        shown.emplace_back(dialog.Get64(), package.Get64());
    }
    bool MakeInstanceName(std::string& out, const ZUN::CObjectId&, const char* suffix) const override
    {
        out = std::string("Pkg") + suffix;
        return true;
    }
    const SaveSystem::PackageDescriptor* GetPackageDescriptor(const ZUN::CObjectId&) const override { return nullptr; }
};

class SaveQueueListener : public ISaveResultListener {
public:
    std::vector<uint64_t> results;
    void OnSaveResult(const ZUN::CObjectId& result) override { results.push_back(result.Get64()); }
};

class RecordingProvider : public ISaveOperationProvider {
public:
    std::vector<std::string>* log;
    const char* pattern;
    int32_t value;
    std::string tag;
    RecordingProvider(std::vector<std::string>* l, const char* p, int32_t v, std::string t)
        : log(l), pattern(p), value(v), tag(std::move(t))
    {
    }
    void Prepare(const ZUN::CObjectId& extra) override
    {
        log->push_back(tag + " prepare " + (extra.EqualsName("X") ? "X" : "?"));
    }
    const char* GetNamePattern() const override { return pattern; }
    int32_t GetRequestValue() const override { return value; }
    void OnCompleted() override { log->push_back(tag + " completed"); }
};

uint64_t Id(const char* name) { return ZUN::CObjectId(name).Get64(); }

struct Queue {
    RecordingLayer layer;
    SaveQueueListener listener;
    SaveSystemModule module;
    Queue()
    {
        module.SetLayerAccess(&layer);
        module.Reset();
    }
    ~Queue() { module.SetLayerAccess(nullptr); }
    // The running operation ends with that code.
    void Finish(int32_t code) { module.GetRequest().m_eResult = SaveSystem::EResult(code); }
};

const ZUN::CObjectId kNone("");

TEST(SaveQueue, AnEmptyQueueReportsSuccessAtTheFirstUpdateAndSwitchesAutosaveOn)
{
    Queue q;
    q.module.SetListener(&q.listener);
    q.module.Update();
    EXPECT_EQ(q.listener.results, std::vector<uint64_t>{Id("SUCCESS")});
    ASSERT_EQ(q.layer.autosave.size(), 1u);
    EXPECT_EQ(q.layer.autosave[0], std::make_pair(true, false));
    // Reported once: later frames add nothing.
    q.module.Update();
    q.module.Update();
    EXPECT_EQ(q.listener.results.size(), 1u);
}

TEST(SaveQueue, EntriesRunOneAfterTheOtherAndEachEndingDecidesWhetherTheNextStarts)
{
    struct Case {
        int32_t first; // how the first of two entries ends
        bool secondStarts;
        const char* report; // after the second ends with 2 (when it starts)
    };
    const Case cases[] = {{2, true, "SUCCESS"},  {5, true, "SUCCESS"},  {3, false, "DELETED"},
                          {4, false, "DISABLED"}, {6, false, "ABORTED"}, {8, false, "BACK"},
                          {9, false, "EMPTY"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Queue q;
        q.module.Enqueue(ZUN::CObjectId("Rally"), ZUN::CObjectId("SaveFlow"), "Slot1", 3, nullptr, kNone);
        q.module.Enqueue(ZUN::CObjectId("Options"), ZUN::CObjectId("LoadFlow"), nullptr, -1, nullptr, kNone);
        q.module.SetListener(&q.listener);
        q.module.Update();
        ASSERT_EQ(q.layer.starts.size(), 1u);
        EXPECT_TRUE(q.layer.starts[0].package.EqualsName("Rally"));
        EXPECT_TRUE(q.layer.starts[0].flow.EqualsName("SaveFlow"));
        EXPECT_EQ(q.layer.starts[0].name, "Slot1");
        EXPECT_EQ(q.layer.starts[0].slot, 3);
        // Still running: nothing more starts.
        q.module.Update();
        EXPECT_EQ(q.layer.starts.size(), 1u);
        q.Finish(c.first);
        q.module.Update();
        EXPECT_EQ(q.layer.starts.size(), c.secondStarts ? 2u : 1u);
        if (c.secondStarts) {
            EXPECT_TRUE(q.listener.results.empty());
            EXPECT_EQ(q.layer.starts[1].name, "");
            EXPECT_EQ(q.layer.starts[1].slot, -1);
            q.Finish(2);
            q.module.Update();
        }
        EXPECT_EQ(q.listener.results, std::vector<uint64_t>{Id(c.report)});
        for (int i = 0; i < 3; ++i) q.module.Update();
        EXPECT_EQ(q.listener.results.size(), 1u);
    }
}

TEST(SaveQueue, ALastEntrySkippedReportsSkippedAndAnAbortSwitchesAutosaveOff)
{
    Queue q;
    q.module.Enqueue(ZUN::CObjectId("P"), ZUN::CObjectId("F"), nullptr, -1, nullptr, kNone);
    q.module.SetListener(&q.listener);
    q.module.Update();
    q.Finish(5);
    q.module.Update();
    EXPECT_EQ(q.listener.results, std::vector<uint64_t>{Id("SKIPPED")});
    EXPECT_TRUE(q.layer.autosave.empty());

    Queue aborted;
    aborted.module.Enqueue(ZUN::CObjectId("P"), ZUN::CObjectId("F"), nullptr, -1, nullptr, kNone);
    aborted.module.SetListener(&aborted.listener);
    aborted.module.Update();
    aborted.Finish(6);
    aborted.module.Update();
    EXPECT_EQ(aborted.listener.results, std::vector<uint64_t>{Id("ABORTED")});
    ASSERT_EQ(aborted.layer.autosave.size(), 1u);
    EXPECT_EQ(aborted.layer.autosave[0], std::make_pair(false, false));
}

// An operation the layer cannot start (an unknown flow) ends the queue, and the player is
// told that it did not happen.
TEST(SaveQueue, AnOperationTheLayerCannotStartEndsTheQueueAndReachesThePlayer)
{
    Queue q;
    q.layer.refuse = true;
    q.module.Enqueue(ZUN::CObjectId("P"), ZUN::CObjectId("Unknown"), nullptr, -1, nullptr, kNone);
    q.module.Enqueue(ZUN::CObjectId("P"), ZUN::CObjectId("F"), nullptr, -1, nullptr, kNone);
    q.module.SetListener(&q.listener);
    q.module.Update();
    q.module.Update();
    q.module.Update();
    EXPECT_EQ(q.layer.starts.size(), 1u);
    EXPECT_EQ(q.listener.results, std::vector<uint64_t>{Id("FAILED")});
    ASSERT_EQ(q.layer.shown.size(), 1u);
    EXPECT_EQ(q.layer.shown[0], std::make_pair(Id("SAVEGAME_OPERATION_FAILED"), Id("P")));
    EXPECT_EQ(q.module.GetLastFailure(), 11);
}

TEST(SaveQueue, AnEntryTheBusyLayerDidNotStartStartsWhenTheLayerIsFree)
{
    Queue q;
    q.layer.busy = true;
    q.module.Enqueue(ZUN::CObjectId("P"), ZUN::CObjectId("F"), nullptr, -1, nullptr, kNone);
    q.module.SetListener(&q.listener);
    q.module.Update();
    q.module.Update();
    EXPECT_TRUE(q.layer.starts.empty());
    EXPECT_EQ(q.module.GetWaitingIndex(), 0);
    EXPECT_TRUE(q.listener.results.empty());
    q.layer.busy = false;
    q.module.Update();
    ASSERT_EQ(q.layer.starts.size(), 1u);
    EXPECT_EQ(q.module.GetWaitingIndex(), -1);
    q.Finish(2);
    q.module.Update();
    EXPECT_EQ(q.listener.results, std::vector<uint64_t>{Id("SUCCESS")});
}

TEST(SaveQueue, HelpersAreFoundByIdPreparedBeforeTheirStartAndToldWhenItEnds)
{
    std::vector<std::string> log;
    RecordingProvider first(&log, "_Ghost", 7, "first");
    RecordingProvider second(&log, nullptr, 4, "second");
    Queue q;
    q.module.RegisterProvider(ZUN::CObjectId("Ghosts"), &first);
    q.module.RegisterProvider(ZUN::CObjectId("Ghosts"), &second); // the second one is kept
    q.module.RegisterProvider(ZUN::CObjectId("Photos"), &first);
    EXPECT_FALSE(q.module.EnqueueRegistered(ZUN::CObjectId("P"), ZUN::CObjectId("F"), ZUN::CObjectId("Nobody"),
                                            ZUN::CObjectId("X")));
    EXPECT_EQ(q.module.GetQueueLength(), 0u);
    ASSERT_TRUE(q.module.EnqueueRegistered(ZUN::CObjectId("P"), ZUN::CObjectId("F"), ZUN::CObjectId("Ghosts"),
                                           ZUN::CObjectId("X")));
    ASSERT_TRUE(q.module.EnqueueRegistered(ZUN::CObjectId("P"), ZUN::CObjectId("G"), ZUN::CObjectId("Photos"),
                                           ZUN::CObjectId("X")));
    q.module.SetListener(&q.listener);
    q.module.Update();
    ASSERT_EQ(q.layer.starts.size(), 1u);
    EXPECT_EQ(q.layer.starts[0].name, ""); // the kept helper has no name pattern
    EXPECT_EQ(q.layer.starts[0].slot, 4);
    q.Finish(2);
    q.module.Update();
    ASSERT_EQ(q.layer.starts.size(), 2u);
    EXPECT_EQ(q.layer.starts[1].name, "Pkg_Ghost");
    EXPECT_EQ(q.layer.starts[1].slot, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"second prepare X", "second completed", "first prepare X"}));
    // A reset in the middle of the run tells the prepared helper and empties the queue.
    q.module.SetUserValue(1);
    q.module.Reset();
    EXPECT_EQ(log.back(), "first completed");
    EXPECT_EQ(q.module.GetQueueLength(), 0u);
    EXPECT_EQ(q.module.GetUserValue(), 0);
    EXPECT_EQ(q.module.GetRequest().GetResult(), SaveSystem::kResultIdle);
    q.module.UnregisterProvider(ZUN::CObjectId("Ghosts"));
    EXPECT_FALSE(q.module.EnqueueRegistered(ZUN::CObjectId("P"), ZUN::CObjectId("F"), ZUN::CObjectId("Ghosts"),
                                            ZUN::CObjectId("X")));
}

namespace {
// Stand-ins a game could have registered before the module exists.
struct PlainBehaviour : SaveSystem::BaseBehaviour {
    bool Configure(SaveSystem::EResult) override { return true; }
    bool Execute() override { return true; }
};
SaveSystem::BaseBehaviour* MakePlainBehaviour() { return MemNew<PlainBehaviour>(); }
SaveGame::IItemUIConverter* MakeNoConverter() { return nullptr; }
} // namespace

// The module brings the game's save behaviours (its own replace earlier ones) and the five
// slot-header converters (an earlier one keeps its place), so the slot list shows the saved
// modes' headers without anyone else registering them.
TEST(SaveSystemModuleCreators, TheGamesBehavioursReplaceEarlierOnesAndConvertersJoinWhereAbsent)
{
    SaveSystem::BehaviourRegistry& behaviours = *SaveSystem::BehaviourRegistry::GetInstance();
    SaveGame::ItemUIConverterRegistry& converters = *SaveGame::ItemUIConverterRegistry::GetInstance();
    const uint64_t photo = ZUN::CObjectId("PhotoSaveBehaviour").Get64();
    const uint64_t career = SaveGame::CareerSaveHeaderObjConverter::kId.Get64();
    const auto photoBefore = behaviours.Find(photo);
    const auto careerBefore = converters.Find(career);
    behaviours.RegisterCreator(photo, &MakePlainBehaviour);
    converters.RegisterCreator(career, &MakeNoConverter);

    {
        SaveSystemModule module;
    }
    SaveSystem::BaseBehaviour* made = behaviours.Create(photo);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeDescriptor(), &SaveSystem::PhotoSaveBehaviour::kType);
    MemDeleteObject(made);
    for (const ZUN::TypeDescriptor* type : {&SaveSystem::GhostSaveBehaviour::kType, &SaveSystem::GhostLoadBehaviour::kType}) {
        SaveSystem::BaseBehaviour* b = behaviours.Create(type->GetId().Get64());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetTypeDescriptor(), type);
        MemDeleteObject(b);
    }
    EXPECT_EQ(converters.Find(career), &MakeNoConverter) << "an earlier converter keeps its place";
    for (const char* name : {"SingleChampSaveHeaderObjConverter", "PartyChampSaveHeaderObjConverter",
                             "PartyRallySaveHeaderObjConverter", "SRallySaveHeaderObjConverter"}) {
        SCOPED_TRACE(name);
        SaveGame::IItemUIConverter* c = converters.Create(ZUN::CObjectId(name).Get64());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetRegistrationId(), ZUN::CObjectId(name).Get64());
        MemDeleteObject(c);
    }

    // The process's registries as they were for the other tests.
    if (photoBefore) behaviours.RegisterCreator(photo, photoBefore);
    converters.RegisterCreator(career, careerBefore ? careerBefore : &SaveGame::CareerSaveHeaderObjConverter::Create);
}

// Every ending but success or skip stops the queue; those without a name of their own are
// failures the player is shown (a data of a later version with its own dialog), and
// autosave goes off, for good with a later version so that it is never written over.
TEST(SaveQueue, AnEndingOutsideTheNamedCodesReachesThePlayerAsAFailure)
{
    for (int32_t t : {0, 1, 7, 10, 11, -1, 12, 13, 25, 26, 28}) EXPECT_FALSE(Queue().module.SetRequestType(t)) << t;
    Queue named;
    EXPECT_TRUE(named.module.SetRequestType(2));
    EXPECT_TRUE(named.module.SetRequestType(5));
    EXPECT_FALSE(named.module.SetRequestType(3));

    struct Case {
        int32_t code;
        const char* dialog;
    };
    const Case cases[] = {{7, "SAVEGAME_OPERATION_FAILED"},  {10, "SAVEGAME_OPERATION_FAILED"},
                          {11, "SAVEGAME_OPERATION_FAILED"}, {12, "SAVEGAME_OPERATION_FAILED"},
                          {13, "SAVEGAME_OPERATION_FAILED"}, {25, "SAVEGAME_OPERATION_FAILED"},
                          {26, "SAVEGAME_OPERATION_FAILED"}, {28, "SAVEGAME_NEWER_VERSION_ERROR"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Queue q;
        q.module.Enqueue(ZUN::CObjectId("GameProgression"), ZUN::CObjectId("AutoSaveFlow"), nullptr, -1, nullptr, kNone);
        q.module.Enqueue(ZUN::CObjectId("Career"), ZUN::CObjectId("AutoSaveFlow"), nullptr, -1, nullptr, kNone);
        q.module.SetListener(&q.listener);
        q.module.Update();
        q.Finish(c.code);
        q.module.Update();
        q.module.Update();
        EXPECT_EQ(q.layer.starts.size(), 1u) << "the queue stops";
        EXPECT_EQ(q.listener.results, std::vector<uint64_t>{Id("FAILED")});
        ASSERT_EQ(q.layer.shown.size(), 1u);
        EXPECT_EQ(q.layer.shown[0], std::make_pair(Id(c.dialog), Id("GameProgression")));
        ASSERT_EQ(q.layer.autosave.size(), 1u);
        EXPECT_EQ(q.layer.autosave[0], std::make_pair(false, c.code == 28));
        EXPECT_EQ(q.module.GetFailureCount(), 1);
        EXPECT_EQ(q.module.GetLastFailure(), c.code);
    }
}

// The state's operations as the flow file gives them, queued in the module of the game.
class SaveStateTest : public ::testing::Test {
protected:
    CInitPhaseMacroController startUp;
    SaveSystemModule* module = startUp.GetSaveSystem();
    RecordingLayer layer;
    void SetUp() override
    {
        ASSERT_NE(module, nullptr);
        module->SetLayerAccess(&layer);
        module->Reset();
    }
    void TearDown() override { module->SetLayerAccess(nullptr); }
};

TEST_F(SaveStateTest, SaveOperationTextsBecomeTheFourIdsOfAnOperation)
{
    SaveSystemState state(nullptr, "Save", &startUp);
    EXPECT_EQ(state.GetSaveSystem(), module);
    state.AddOperation(PropertyStringList64(""));
    EXPECT_EQ(state.GetOperations().Count(), 0u);
    state.AddOperation(PropertyStringList64("Options"));
    state.AddOperation(PropertyStringList64("Rally,SaveFlow"));
    state.AddOperation(PropertyStringList64("Rally,SaveFlow,Helper"));
    state.AddOperation(PropertyStringList64("A,B,C,D,E"));
    const auto& ops = state.GetOperations();
    ASSERT_EQ(ops.Count(), 4u);
    EXPECT_TRUE(ops[0].first.IsEmpty());
    EXPECT_TRUE(ops[0].second.EqualsName("Options"));
    EXPECT_TRUE(ops[0].helper.IsEmpty());
    EXPECT_TRUE(ops[1].first.EqualsName("Rally"));
    EXPECT_TRUE(ops[1].second.EqualsName("SaveFlow"));
    EXPECT_TRUE(ops[1].helper.IsEmpty());
    EXPECT_TRUE(ops[2].helper.EqualsName("Helper"));
    EXPECT_TRUE(ops[2].fourth.IsEmpty());
    EXPECT_TRUE(ops[3].first.EqualsName("A"));
    EXPECT_TRUE(ops[3].second.EqualsName("B"));
    EXPECT_TRUE(ops[3].helper.EqualsName("C"));
    EXPECT_TRUE(ops[3].fourth.EqualsName("D"));
    state.ClearOperations();
    EXPECT_EQ(ops.Count(), 0u);
}

TEST_F(SaveStateTest, EachResultFiresItsLabel)
{
    const std::pair<const char*, const char*> table[] = {
        {"SUCCESS", "PROCEED_MC"}, {"SKIPPED", "PROCEED_MC"}, {"ABORTED", "DISABLED_MC"},
        {"DISABLED", "DISABLED_MC"}, {"DELETED", "BACK_MC"}, {"BACK", "BACK_MC"},
        {"EMPTY", "EMPTY_MC"}};
    for (const auto& [result, label] : table) {
        const char* got = SaveSystemState::LabelFor(ZUN::CObjectId(result));
        ASSERT_NE(got, nullptr) << result;
        EXPECT_STREQ(got, label) << result;
    }
    EXPECT_EQ(SaveSystemState::LabelFor(ZUN::CObjectId("OTHER")), nullptr);
}

TEST_F(SaveStateTest, AFlowQueuesItsOperationsOnEntryAndLeavesOnTheOneLabel)
{
    auto factory = MakeFactory();
    GameFlow::RegisterStateCreators(*factory);
    const std::string saved = ZUN::GetInstallRoot();
    ZUN::SetInstallRoot("/");
    const bool read = Read(*factory, "Save.xml", R"(<F><FSM Type="MenuFSM" Name="Flow"><Property Name="EntryPoint" Value="S"/>
        <State Type="SaveSystemState" Name="S"><Property Name="SaveOperation" Value="Options"/>
          <Property Name="SaveOperation" Value="Rally,SaveFlow,Missing,X"/><Property Name="SaveOperation" Value="Career,LoadFlow"/>
          <Property Name="GoOnAfterDelete" Value="true"/>
          <Property Name="Transition" Value="PROCEED_MC,Done"/><Property Name="Transition" Value="BACK_MC,Back"/></State>
        <State Type="DefaultState" Name="Done"/><State Type="DefaultState" Name="Back"/></FSM></F>)");
    ZUN::SetInstallRoot(saved.c_str());
    ASSERT_TRUE(read);
    FlowPtr flow(factory->CreateFSM("Flow", &startUp, nullptr));
    ASSERT_NE(flow, nullptr);
    auto* state = dynamic_cast<SaveSystemState*>(flow->FindState("S"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetOperations().Count(), 3u);
    flow->Start("");
    for (int i = 0; i < 3; ++i) flow->Update(0.04f);
    // The operation whose helper is not registered is left out; the others run in order.
    ASSERT_EQ(layer.starts.size(), 1u);
    EXPECT_TRUE(layer.starts[0].flow.EqualsName("Options"));
    EXPECT_TRUE(layer.starts[0].package.IsEmpty());
    EXPECT_EQ(module->GetUserValue(), 1);
    // While its run goes on the state takes no input: a script's wait for it, or for its
    // flow, is not met yet (a press told now would be lost).
    ASSERT_EQ(state->GetPhase(), State::kPhaseRunning);
    EXPECT_FALSE(state->TakesInput());
    EXPECT_FALSE(FrontEnd::InputScriptPlayer::IsReached("S", flow.get()));
    EXPECT_FALSE(FrontEnd::InputScriptPlayer::IsReached("Flow", flow.get()));
    module->GetRequest().m_eResult = SaveSystem::kResultSuccess;
    for (int i = 0; i < 2; ++i) flow->Update(0.04f);
    ASSERT_EQ(layer.starts.size(), 2u);
    EXPECT_TRUE(layer.starts[1].package.EqualsName("Career"));
    EXPECT_TRUE(layer.starts[1].flow.EqualsName("LoadFlow"));
    module->GetRequest().m_eResult = SaveSystem::kResultInstanceDeleted;
    for (int i = 0; i < 6; ++i) flow->Update(0.04f);
    ASSERT_NE(flow->GetCurrentState(), nullptr);
    EXPECT_STREQ(flow->GetCurrentState()->GetName(), "Back");
    EXPECT_TRUE(FrontEnd::InputScriptPlayer::IsReached("Flow", flow.get())) << "the state after it takes input";
    // The run is told among the ended runs, under the state's name and its result.
    const std::string& runs = SaveSystemState::GetEndedRuns();
    ASSERT_GE(runs.size(), 9u);
    EXPECT_EQ(runs.substr(runs.size() - 9), "S DELETED");
    // And by the packages the state's operations name (the first, a flow alone, names none).
    const std::string& packages = SaveSystemState::GetEndedPackageRuns();
    ASSERT_GE(packages.size(), 20u);
    EXPECT_EQ(packages.substr(packages.size() - 20), "Rally+Career DELETED");
    // Leaving reset the module: the queue is empty again.
    EXPECT_EQ(module->GetQueueLength(), 0u);
}

} // namespace
