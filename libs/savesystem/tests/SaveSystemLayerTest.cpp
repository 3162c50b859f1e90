// The save layer: its configuration files, starting operations, the runner's steps frame by
// frame, reset, bindings, instance names and counts, and a save and load through a flow on
// the core's worker, with a damaged save refused whole.
#include "libs/savesystem/SaveSystemLayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "libs/savesystem/BehaviourFactory.h"
#include "libs/savesystem/BindingTable.h"
#include "libs/savesystem/CoreBaseBehaviour.h"
#include "libs/savesystem/FlowRunner.h"
#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/OperationHandle.h"
#include "libs/savesystem/PC_SaveDevice.h"
#include "libs/savesystem/RawBufferTargetBinder.h"
#include "libs/savesystem/SaveSystemCore.h"
#include "libs/savesystem/SelectableList.h"
#include "libs/savesystem/TextTargetBinder.h"
#include "libs/savesystem/tests/SaveFolder.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

using namespace SaveSystem;

namespace {

// What a scripted step does: the incoming results it accepts (besides 2), the ticks it
// takes, and how it finishes.
struct Script {
    // The runner's cases fill these fields by position, as in {{}, 1, kResultNotFound,
    // BaseBehaviour::kBack}, so their order is part of the tests and a new field belongs at the
    // end.
    std::vector<EResult> alsoAccepts;
    // Counts calls of Execute, the finishing one included: 1 finishes at the first call, 3 at the
    // third.
    int ticks = 1;
    EResult result = kResultSuccess;
    int32_t direction = BaseBehaviour::kForward;
    // False makes Configure fail after it has logged the start.
    bool configures = true;
    bool cancellable = false;
    // How it finishes when started with another result than 2 (kResultIdle: as above).
    EResult otherResult = kResultIdle;
    // Read only when otherResult is set and the step was started with something other than 2; the
    // default sends the flow back.
    int32_t otherDirection = BaseBehaviour::kBack;
};

// One line of the trace that the runner test compares. A tick has no incoming result and stores
// kResultIdle, which the test leaves out when it turns the entry into text.
struct LogEntry {
    int step;
    const char* what;
    EResult incoming;
};

// The factory creates the steps, so a test has no step object to set up. It writes its wishes here
// before the flow runs, and step N reads entry N while it runs. These are globals that outlive a
// test, which is why SetUp restores the defaults.
Script g_scripts[3];
std::vector<LogEntry> g_log;

// The number is a template parameter so that each step is a type of its own, which can be
// registered under its own id and finds its script without being told.
template <int N>
class ScriptedStep : public BaseBehaviour {
public:
    // An extra result from the script is accepted without a log entry, because the start that
    // follows is logged by Configure. Only a refusal would otherwise leave no trace, so it is the
    // one logged here.
    bool Accepts(EResult incoming) override
    {
        for (EResult r : g_scripts[N].alsoAccepts)
            if (r == incoming) return true;
        const bool accepted = BaseBehaviour::Accepts(incoming);
        if (!accepted) g_log.push_back({N, "refused", incoming});
        return accepted;
    }
    // Logs before the script's answer is returned, so a start that fails still shows in the trace:
    // the case with configures set to false ends on "1 started 2" and has no tick after it.
    bool Configure(EResult incoming) override
    {
        g_log.push_back({N, "started", incoming});
        // The count is loaded at every start, not once per object, so a step that the flow comes
        // back to has its full number of ticks again.
        m_iTicks = g_scripts[N].ticks;
        m_eIncoming = incoming;
        return g_scripts[N].configures;
    }
    bool CanCancel() const override { return g_scripts[N].cancellable; }
    // Sets the result and the direction itself, since Execute will not reach its last tick to do
    // so. Going back makes the result pass the earlier steps on its way out of the flow.
    bool Cancel() override
    {
        m_eResult = kResultEnumerationCancelled;
        m_iDirection = kBack;
        return true;
    }
    bool Execute() override
    {
        g_log.push_back({N, "tick", kResultIdle});
        // Counts down before it compares. With 3 ticks the counter goes to 2, 1 and 0, so two
        // calls return false and the third falls through to the finish.
        if (--m_iTicks > 0) return false;
        const Script& s = g_scripts[N];
        // Both conditions are needed. Step 0 is started with 0, which is not 2, yet it has no
        // other result set and so finishes with its normal one. A step 1 with
        // kResultContinueWithout set finishes with 2 when started with 2, and with 5 when started
        // again with 13.
        const bool other = m_eIncoming != kResultSuccess && s.otherResult != kResultIdle;
        m_eResult = other ? s.otherResult : s.result;
        m_iDirection = other ? s.otherDirection : s.direction;
        return true;
    }

private:
    int m_iTicks = 0;
    // Kept from Configure because Execute is not given the incoming result but chooses the finish
    // by it.
    EResult m_eIncoming = kResultIdle;
};

// Saves or loads the operation's instance through the core, as the game's save and load
// steps do, and finishes with the request's status.
template <int32_t Kind>
class StoreStep : public CoreBaseBehaviour {
public:
    // Takes any incoming result, which Accepts has had its chance to refuse. The work that can
    // fail is done in Execute, where the failure has a status to finish with.
    bool Configure(EResult /*incoming*/) override { return true; }
    bool Execute() override
    {
        if (!m_bRunning) {
            // The operation's package and name are read from the layer's state, where
            // StartOperation noted them; the slot comes from the caller's handle. Both must stay
            // unchanged until the request is prepared.
            const LayerState& state = *m_pContext->pLayerState;
            // Status and request are members and may hold an earlier run's values. The check for
            // kResultPrepared below means something only if the status starts out clean.
            m_status.Reset();
            m_request.Reset();
            PrepareCoreRequest(m_request, state.GetOperationPackage(), Kind, nullptr, 3,
                               state.GetOperationName().c_str(), m_pHandle->m_iInstanceSlot);
            // Only a prepared request may be run. With any other status the step finishes at once
            // with that status as its result, and nothing is handed to the core.
            if (m_status.GetStatus() != kResultPrepared) {
                Finish(m_status.GetStatus());
                return true;
            }
            // The binders have to be attached before the request runs, because they are what the
            // request reads the game's memory from on a save and writes it to on a load.
            AttachBindings(m_request);
            RunCoreRequest(m_request, true);
            m_bRunning = true;
            return true;
        }
        // Asks without waiting, so the frame is not held up while the worker is still busy with
        // the request.
        if (!HasOperationEnded()) return false;
        Finish(m_status.GetStatus());
        return true;
    }

private:
    bool m_bRunning = false;
};

// A binder that counts its deletions.
struct CountedBinder : RawBufferTargetBinder {
    // Static, because a deleted binder can no longer be asked. It is shared by all binders of this
    // type, so a test that uses it sets it to 0 first.
    static inline int deleted = 0;
    ~CountedBinder() override { ++deleted; }
};

// Learns of each core request's end, and on which thread.
struct EndListener : CoreOperationEndEvent {
    // The callback writes these three fields on the core's worker and the test reads them on the
    // main thread, so they are atomic.
    std::atomic<int> calls{0};
    std::atomic<EResult> last{kResultIdle};
    std::atomic<bool> onMainThread{false};
    // Taken when the listener is constructed, so the object has to be created on the main thread
    // for the comparison in the callback to mean anything.
    std::thread::id main = std::this_thread::get_id();
    void OnCoreOperationEnd(const EResult* status) override
    {
        last = *status;
        onMainThread = std::this_thread::get_id() == main;
        // Counted last, so whoever sees the new count also sees the status and the thread flag
        // that belong to it.
        ++calls;
    }
};

// The stream is a temporary that is closed at the end of the statement, so the text is complete on
// disk before the caller goes on to read it. An existing file is replaced.
void Write(const std::string& path, const char* text) { std::ofstream(path) << text; }

// One package of each sort the tests need: Career with many named instances and a user-defined
// name, Slots with numbered slots, and Settings with a single save and neither. The binding and
// naming tests rely on what is absent here too, such as a description or a user-defined name for
// Settings. DisableAutosaveOnError is yes, which the autosave test takes as its starting point.
const char* kCore = R"(<SaveCore>
  <PlatformProperties><DisableAutosaveOnError>yes</DisableAutosaveOnError></PlatformProperties>
  <PackageDescriptors>
    <PackageDescriptor>
      <PackageId>CareerPackage</PackageId><Name>Career</Name>
      <HasUserDefinedName>yes</HasUserDefinedName>
      <IsMultiInstance>yes</IsMultiInstance><MaxMultiInstancePackages>8</MaxMultiInstancePackages>
      <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>memory</Contains></SaveFile></SaveFiles>
    </PackageDescriptor>
    <PackageDescriptor>
      <PackageId>SlotPackage</PackageId><Name>Slots</Name>
      <IsMultiSlot>yes</IsMultiSlot><NumSlots>4</NumSlots>
      <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>memory</Contains></SaveFile></SaveFiles>
    </PackageDescriptor>
    <PackageDescriptor>
      <PackageId>SettingsPackage</PackageId><Name>Settings</Name>
      <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>memory</Contains></SaveFile></SaveFiles>
    </PackageDescriptor>
  </PackageDescriptors>
</SaveCore>)";

// The ids have to match the names registered in SetUpTestSuite, except NoSuchBehaviour, which is
// meant to match nothing. Load is the only flow marked to run with autosave off, so tests that
// turn autosave off use it. Count and List read the device's list before they use it, while Forget
// empties it first and then counts.
const char* kFlows = R"(<BehaviourFlows>
  <BehaviourFlow><FlowId>Save</FlowId>
    <BehaviourList><BehaviourId>DeviceBehaviour</BehaviourId><BehaviourId>StoreSave</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>Load</FlowId>
    <Config><Param Id="ExecuteOnAutosaveDisabled" Type="bool">yes</Param></Config>
    <BehaviourList><BehaviourId>DeviceBehaviour</BehaviourId><BehaviourId>StoreLoad</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>Scripted</FlowId>
    <BehaviourList><BehaviourId>Step0</BehaviourId><BehaviourId>Step1</BehaviourId><BehaviourId>Step2</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>Count</FlowId>
    <BehaviourList><BehaviourId>FillEnumerationMapBehaviour</BehaviourId><BehaviourId>CountBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>List</FlowId>
    <Config><Param Id="PureEnumeration" Type="bool">yes</Param></Config>
    <BehaviourList><BehaviourId>FillEnumerationMapBehaviour</BehaviourId><BehaviourId>EnumerateBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>Forget</FlowId>
    <BehaviourList><BehaviourId>CleanEnumerationMapBehaviour</BehaviourId><BehaviourId>CountBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>Unknown</FlowId>
    <BehaviourList><BehaviourId>Step0</BehaviourId><BehaviourId>NoSuchBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
</BehaviourFlows>)";

} // namespace

// Each test gets a layer of its own, configured from files written into a fresh folder, so no
// packages, flows, bindings or saves carry over. The step factory, the scripts, the log and the
// XML manager's options are shared by the whole program and are handled separately below.
struct LayerFixture : ::testing::Test {
    std::string folder;
    SaveSystemLayer layer;
    OperationHandle handle;
    // The XML manager's options as they were before the test, put back by TearDown.
    uint32_t savedOptions = 0;

    // Runs once for all tests of the fixture, since the factory is a single object for the whole
    // program and keeps its registrations between tests.
    static void SetUpTestSuite()
    {
        BehaviourFactory* factory = BehaviourFactory::GetInstance();
        factory->Register<ScriptedStep<0>>("Step0");
        factory->Register<ScriptedStep<1>>("Step1");
        factory->Register<ScriptedStep<2>>("Step2");
        factory->Register<StoreStep<OperationRequest::kSave>>("StoreSave");
        factory->Register<StoreStep<OperationRequest::kLoad>>("StoreLoad");
    }

    void SetUp() override
    {
        // Saved before anything here can fail. An ASSERT that fails in SetUp skips the test's body
        // but not TearDown, so the options are restored in that case as well.
        savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(savedOptions | CXR_XmlMng::kOptionParseXml);
        folder = SaveSystemTest::FreshFolder("layer");
        Write(folder + "/Core.xml", kCore);
        Write(folder + "/Flows.xml", kFlows);
        // The comment, the line break and the element called Other are there on purpose: the
        // reader has to step over them and still find both file names without a warning.
        Write(folder + "/Layer.xml", ("<SaveSystemLayer><!-- core, then flows -->\n<CoreFile>" + folder +
                                      "/Core.xml</CoreFile><Other>x</Other><FlowsFile>" + folder +
                                      "/Flows.xml</FlowsFile></SaveSystemLayer>")
                                         .c_str());
        // The scripts are globals, so the last test's settings would still be in force without
        // this.
        for (Script& s : g_scripts) s = Script{};
        // The runner starts a flow with 0, kResultRunning, and a scripted step accepts only 2 by
        // itself. Without this entry step 0 would refuse the start and the scripted flows would
        // end before doing anything.
        g_scripts[0].alsoAccepts = {kResultRunning};
        g_log.clear();
        // Saves land below this folder, under Saves, where later tests open, damage and copy them
        // as plain files.
        layer.SetRootFolder(folder.c_str());
        layer.Initialize();
        std::string error;
        // Fatal on purpose: after a failure here or below the test's body is not run, so the tests
        // can count on a loaded configuration and prepared packages.
        ASSERT_TRUE(layer.LoadConfiguration((folder + "/Layer.xml").c_str(), &error)) << error;
        ASSERT_TRUE(layer.GetWarnings().empty());
        ASSERT_TRUE(layer.PreparePackages());
    }
    void TearDown() override { GetXmlManager()->SetOptions(savedOptions); }

    // Frames until the flow ends (bounded); the frames it took.
    int RunToEnd(int limit = 20000)
    {
        int frames = 0;
        // A flow that never ends stops at the limit and is still busy then, so a test sees a wrong
        // result or frame count instead of hanging.
        while (layer.IsBusy() && frames < limit) {
            layer.Update();
            ++frames;
            // Gives the worker time between frames. With the default limit this allows at least
            // 20000 times 0.2 ms, about 4 seconds, before giving up. The frame that ends the flow
            // does not sleep.
            if (layer.IsBusy()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return frames;
    }
};

TEST_F(LayerFixture, FlowsFileKeepsFirstDefinitionsAndReadsParameterTypes)
{
    Write(folder + "/Rules.xml", R"(<BehaviourFlows>
      <BehaviourFlow><FlowId>A</FlowId>
        <Config>
          <Param Id="Yes" Type="bool">YES</Param><Param Id="True" Type="bool">True</Param>
          <Param Id="No" Type="bool">no</Param><Param Id="False" Type="bool">FALSE</Param>
          <Param Id="One" Type="bool">1</Param>
          <Param Id="Twice" Type="int">7</Param><Param Id="Twice" Type="int">8</Param>
          <Param Id="Real" Type="real">2.5</Param>
          <Param Id="Text" Type="string">0123456789012345678901234567890123456789</Param>
          <Param Id="Id" Type="objectId">Career</Param>
          <Param Id="NoType">x</Param><Param Type="int">3</Param><Param Id="Odd" Type="vector">1</Param>
        </Config>
        <BehaviourList><BehaviourId>Step0</BehaviourId><BehaviourId>Step1</BehaviourId></BehaviourList>
      </BehaviourFlow>
      <BehaviourFlow><FlowId>A</FlowId><BehaviourList><BehaviourId>Step2</BehaviourId></BehaviourList></BehaviourFlow>
      <BehaviourFlow><FlowId>Empty</FlowId><BehaviourList/></BehaviourFlow>
      <BehaviourFlow><BehaviourList><BehaviourId>Step0</BehaviourId></BehaviourList></BehaviourFlow>
      <Other><FlowId>B</FlowId></Other>
    </BehaviourFlows>)");
    // A runner of its own, so the flows of the fixture's layer do not count.
    FlowRunner runner;
    ASSERT_TRUE(runner.ReadFlows((folder + "/Rules.xml").c_str()));
    EXPECT_EQ(runner.GetFlowCount(), 1u) << "no id, no steps and another element's children are dropped";
    EXPECT_EQ(runner.FindFlow(ZUN::CObjectId("Empty")), nullptr);
    const BehaviourFlow* flow = runner.FindFlow(ZUN::CObjectId("A"));
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(flow->GetBehaviours().size(), 2u) << "the first flow of an id is kept";
    EXPECT_EQ(flow->GetBehaviours()[1], ZUN::CObjectId("Step1"));
    // The words yes, true, no and false are read in any mix of cases. The digit 1 is not one of
    // the words for true and gives false, but the parameter still exists and is still a bool.
    const struct {
        const char* id;
        bool value;
    } bools[] = {{"Yes", true}, {"True", true}, {"No", false}, {"False", false}, {"One", false}};
    for (const auto& b : bools) {
        const ZUN::GVariant* v = flow->FindParameter(ZUN::CObjectId(b.id));
        ASSERT_NE(v, nullptr) << b.id;
        EXPECT_EQ(v->GetType(), ZUN::GVariant::kBool) << b.id;
        EXPECT_EQ(v->GetBool(), b.value) << b.id;
    }
    EXPECT_EQ(flow->FindParameter(ZUN::CObjectId("Twice"))->GetInt(), 7) << "the first value of an id wins";
    EXPECT_FLOAT_EQ(flow->FindParameter(ZUN::CObjectId("Real"))->GetFloat(), 2.5f);
    // The file has 40 characters and the value keeps the first 31, without any error.
    EXPECT_EQ(flow->FindParameter(ZUN::CObjectId("Text"))->GetString(), "0123456789012345678901234567890");
    // The text is turned into an object id while the file is read, so what is compared is the
    // 64-bit id, not the word.
    EXPECT_EQ(flow->FindParameter(ZUN::CObjectId("Id"))->GetObjectId(), ZUN::CObjectId("Career").Get64());
    // Thirteen Param elements stand in the file. The second Twice, the one without a Type, the one
    // without an Id and the one of type vector are dropped, which leaves 9.
    EXPECT_EQ(flow->GetParameterCount(), 9u) << "a Param without Id or Type, or of another type, is ignored";

    // The text stops inside an open element, so this is a file that cannot be parsed, unlike the
    // file above, whose odd entries are merely skipped.
    Write(folder + "/Broken.xml", "<BehaviourFlows><BehaviourFlow><FlowId>");
    FlowRunner broken;
    std::string error;
    EXPECT_FALSE(broken.ReadFlows((folder + "/Broken.xml").c_str(), &error));
    EXPECT_NE(error.find("Broken.xml"), std::string::npos);
    // A failed read leaves no half-read flow behind.
    EXPECT_EQ(broken.GetFlowCount(), 0u);
}

TEST_F(LayerFixture, DamagedConfigurationLeavesItsPartEmpty)
{
    // When the layer file itself cannot be read, the whole load fails and the error names the
    // file. A bad file named inside it is only a warning, as the second half of this test shows.
    SaveSystemLayer missing;
    std::string error;
    EXPECT_FALSE(missing.LoadConfiguration((folder + "/Nothing.xml").c_str(), &error));
    EXPECT_NE(error.find("Nothing.xml"), std::string::npos);

    // The core file does not exist, and the flows file is a well-formed XML file of the wrong
    // kind.
    Write(folder + "/Half.xml", ("<SaveSystemLayer><CoreFile>" + folder + "/NoCore.xml</CoreFile><FlowsFile>" + folder +
                                 "/Core.xml</FlowsFile></SaveSystemLayer>")
                                    .c_str());
    SaveSystemLayer half;
    half.Initialize();
    ASSERT_TRUE(half.LoadConfiguration((folder + "/Half.xml").c_str()));
    // Only the missing core file is reported. A file that can be read but holds no flows gives no
    // warning and shows itself first when an operation is started.
    ASSERT_EQ(half.GetWarnings().size(), 1u);
    EXPECT_NE(half.GetWarnings()[0].find("NoCore.xml"), std::string::npos);
    EXPECT_EQ(half.GetPackageDescriptor(ZUN::CObjectId("CareerPackage")), nullptr);
    OperationHandle h;
    // The empty package id is used so that the missing flow is the reason for the result and not
    // the missing package.
    half.StartOperation(&h, ZUN::CObjectId(), ZUN::CObjectId("Save"));
    EXPECT_EQ(h.GetResult(), kResultReadWriteError) << "a flows file without flows starts nothing";
}

TEST_F(LayerFixture, StartOperationChecksFlowAutosaveAndBusy)
{
    const ZUN::CObjectId career("CareerPackage"), scripted("Scripted");
    // A null handle: the package is noted, nothing runs.
    layer.StartOperation(nullptr, career, scripted, "Career1");
    EXPECT_FALSE(layer.IsBusy());
    EXPECT_EQ(layer.GetLayerState().GetOperationPackage(), career);
    EXPECT_EQ(layer.GetLayerState().GetOperationName(), "Career1");

    // An unknown flow is answered through the handle at once; no frame has to run first.
    layer.StartOperation(&handle, career, ZUN::CObjectId("NoSuchFlow"));
    EXPECT_EQ(handle.GetResult(), kResultReadWriteError);

    // The second argument turns autosave off whatever the core file says about errors, as the next
    // test shows.
    layer.SetAutosaveEnabled(false, true);
    layer.StartOperation(&handle, career, scripted);
    EXPECT_EQ(handle.GetResult(), kResultAutosaveDisabled);
    EXPECT_FALSE(layer.IsBusy());
    layer.StartOperation(&handle, career, ZUN::CObjectId("Load"));
    EXPECT_EQ(handle.GetResult(), kResultRunning) << "a flow marked to run anyway runs with autosave off";
    // The outcome does not matter here, as nothing was saved under this package. The flow has to
    // end all the same, because a busy layer ignores the next start.
    RunToEnd();

    layer.SetAutosaveEnabled(true, false);
    // Autosave is on again, so this result comes from the package alone: an id that is not
    // configured gets the same answer as autosave being off.
    layer.StartOperation(&handle, ZUN::CObjectId("NoSuchPackage"), scripted);
    EXPECT_EQ(handle.GetResult(), kResultAutosaveDisabled) << "only configured packages run";
    layer.StartOperation(&handle, ZUN::CObjectId(), scripted);
    EXPECT_EQ(handle.GetResult(), kResultRunning) << "the empty package id runs while autosave is on";
    ASSERT_TRUE(layer.IsBusy());
    OperationHandle second;
    // The flow does not exist either, but the handle stays idle instead of getting
    // kResultReadWriteError: being busy is decided before the flow is looked up.
    layer.StartOperation(&second, career, ZUN::CObjectId("NoSuchFlow"));
    EXPECT_EQ(second.GetResult(), kResultIdle) << "while busy the call changes nothing";
    RunToEnd();
    EXPECT_EQ(handle.GetResult(), kResultSuccess);
    EXPECT_TRUE(layer.GetLayerState().GetOperationPackage().IsEmpty()) << "the end of a flow clears the operation";
    EXPECT_TRUE(layer.GetLayerState().GetOperationName().empty());
}

TEST_F(LayerFixture, AutosaveOffOnErrorDependsOnThePlatform)
{
    layer.SetAutosaveEnabled(false, false);
    EXPECT_FALSE(layer.IsAutosaveEnabled()) << "the core file turns autosave off on errors";
    layer.SetAutosaveEnabled(true, false);
    Write(folder + "/Keep.xml", "<SaveCore><PlatformProperties><DisableAutosaveOnError>no</DisableAutosaveOnError>"
                                "</PlatformProperties></SaveCore>");
    // Read on top of the running configuration, so the property now says no while autosave is on.
    ASSERT_TRUE(layer.GetCore().ReadCoreConfiguration((folder + "/Keep.xml").c_str()));
    layer.SetAutosaveEnabled(false, false);
    EXPECT_TRUE(layer.IsAutosaveEnabled());
    layer.SetAutosaveEnabled(false, true);
    EXPECT_FALSE(layer.IsAutosaveEnabled());
}

// One step per frame, forward and back by the finished step's direction; a refused result
// travels back; the next step starts in the frame its predecessor finished.
TEST_F(LayerFixture, RunnerStepsOnePerFrameAndTravelsByDirection)
{
    struct Case {
        const char* what;
        // Copied into g_scripts before each run. A case that wants step 0 to start has to list
        // kResultRunning itself, because the copy replaces what SetUp put there.
        Script scripts[3];
        EResult end;
        // Three steps of one tick each take 4 frames, one more than their ticks. Two extra ticks
        // make it 6, and so does a failure of the last step that two steps refuse, as each refusal
        // on the way back costs a frame.
        int frames;
        std::vector<std::string> log;
    } cases[] = {
        {"all forward", {{{kResultRunning}}, {}, {}}, kResultSuccess, 4,
         {"0 started 0", "0 tick", "1 started 2", "1 tick", "2 started 2", "2 tick"}},
        {"a step that needs three ticks", {{{kResultRunning}}, {{}, 3}, {}}, kResultSuccess, 6,
         {"0 started 0", "0 tick", "1 started 2", "1 tick", "1 tick", "1 tick", "2 started 2", "2 tick"}},
        {"a failure travels back through steps that refuse it",
         {{{kResultRunning}}, {}, {{}, 1, kResultNotFound, BaseBehaviour::kBack}}, kResultNotFound, 6,
         {"0 started 0", "0 tick", "1 started 2", "1 tick", "2 started 2", "2 tick", "1 refused 13", "0 refused 13"}},
        {"a step that accepts the failure answers it",
         {{{kResultRunning}},
          {{kResultNotFound}, 1, kResultSuccess, BaseBehaviour::kForward, true, false, kResultContinueWithout},
          {{}, 1, kResultNotFound, BaseBehaviour::kBack}},
         kResultContinueWithout, 6,
         {"0 started 0", "0 tick", "1 started 2", "1 tick", "2 started 2", "2 tick", "1 started 13", "1 tick",
          "0 refused 5"}},
        {"a first step that refuses 0 ends the flow with 0", {{}, {}, {}}, kResultRunning, 2, {"0 refused 0"}},
        {"a step that cannot configure itself ends the flow", {{{kResultRunning}}, {{}, 1, kResultSuccess, 1, false}, {}},
         kResultRefused, 2, {"0 started 0", "0 tick", "1 started 2"}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) g_scripts[i] = c.scripts[i];
        g_log.clear();
        handle.Reset();
        layer.StartOperation(&handle, ZUN::CObjectId("CareerPackage"), ZUN::CObjectId("Scripted"));
        // Without this a flow that never started would only show as 0 frames and a puzzling log.
        ASSERT_TRUE(layer.IsBusy()) << c.what;
        // The limit of 100 is far above any expected count, so a runner that gets stuck fails on
        // this line and the other cases still run.
        EXPECT_EQ(RunToEnd(100), c.frames) << c.what;
        EXPECT_EQ(handle.GetResult(), c.end) << c.what;
        std::vector<std::string> log;
        // Turns an entry into text such as "1 started 2", with the result as its number, or "1
        // tick" where none was stored.
        for (const LogEntry& e : g_log)
            log.push_back(std::to_string(e.step) + " " + e.what +
                          (e.incoming == kResultIdle ? "" : " " + std::to_string(int(e.incoming))));
        EXPECT_EQ(log, c.log) << c.what;
    }
    // Before Initialize nothing runs.
    SaveSystemLayer idle;
    idle.Update();
    EXPECT_FALSE(idle.IsBusy());
}

TEST_F(LayerFixture, UnknownStepEndsTheFlowInsteadOfStalling)
{
    g_scripts[0].alsoAccepts = {kResultRunning};
    layer.StartOperation(&handle, ZUN::CObjectId("CareerPackage"), ZUN::CObjectId("Unknown"));
    // Fewer frames than the limit means that the flow ended by itself. Step 0 runs normally first,
    // so the unknown id is met in the middle of the flow.
    EXPECT_LT(RunToEnd(100), 100);
    EXPECT_EQ(handle.GetResult(), kResultReadWriteError);
    EXPECT_FALSE(layer.IsBusy());
}

TEST_F(LayerFixture, CancelReachesOnlyStepsThatCanStop)
{
    for (bool cancellable : {false, true}) {
        g_scripts[1] = Script{};
        // Long enough that the step is still at work when the request comes, so it cannot finish
        // by itself and hide the outcome.
        g_scripts[1].ticks = 1000;
        g_scripts[1].cancellable = cancellable;
        handle.Reset();
        layer.StartOperation(&handle, ZUN::CObjectId("CareerPackage"), ZUN::CObjectId("Scripted"));
        // Two frames bring the flow past step 0 and into step 1, which is the step that has to
        // deal with the request.
        layer.Update();
        layer.Update();
        // The caller only sets a flag on its handle; the runner looks at it in the next Update.
        handle.m_bCancelRequested = 1;
        layer.Update();
        if (!cancellable) {
            EXPECT_EQ(handle.m_bCancelRequested, 1) << "a step that cannot stop leaves the request standing";
            EXPECT_TRUE(layer.IsBusy());
            // The step would go on for hundreds of ticks, and the layer has to be free for the
            // second pass. Reset also takes back the cancel request that nobody answered.
            layer.Reset();
            EXPECT_EQ(handle.m_bCancelRequested, 0);
            continue;
        }
        EXPECT_EQ(handle.m_bCancelRequested, 0) << "the step took the request";
        // Ten frames are far fewer than the 1000 ticks, so reaching the end proves that the cancel
        // worked. Step 0 accepts only 0 and 2, so it refuses the cancelled result and lets it
        // through unchanged.
        RunToEnd(10);
        EXPECT_EQ(handle.GetResult(), kResultEnumerationCancelled) << "its result travelled back out of the flow";
    }
}

TEST_F(LayerFixture, ResetAbandonsTheFlowAndClearsTheState)
{
    const ZUN::CObjectId career("CareerPackage");
    ASSERT_TRUE(layer.GetLayerState().SetCurrentInstance(career, "Career2", 1));
    layer.SetAutosaveEnabled(false, true);
    g_scripts[1].ticks = 1000;
    // Autosave is off at this point, so the flow has to be the one that is marked to run anyway.
    layer.StartOperation(&handle, career, ZUN::CObjectId("Load"));
    layer.Update();
    layer.Reset();
    EXPECT_FALSE(layer.IsBusy());
    EXPECT_EQ(handle.GetResult(), kResultAborted);
    EXPECT_TRUE(layer.IsAutosaveEnabled());
    // The package's entry is still there after the reset but holds an empty name and slot -1, so
    // code that looks it up does not meet a null pointer.
    const LayerState::CurrentInstance* current = layer.GetLayerState().FindCurrentInstance(career);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->name.empty());
    EXPECT_EQ(current->slot, -1);
    OperationHandle next;
    layer.StartOperation(&next, career, ZUN::CObjectId("Scripted"));
    EXPECT_EQ(next.GetResult(), kResultRunning) << "the next operation is accepted";
    RunToEnd();
}

TEST_F(LayerFixture, BindingsFollowTheTableRules)
{
    const ZUN::CObjectId career("CareerPackage"), settings("SettingsPackage"), body("Body");
    // The deletions are checked one by one below. This is how the test follows who owns a binder
    // at each point.
    CountedBinder::deleted = 0;
    auto* first = MemNew<CountedBinder>();
    auto* second = MemNew<CountedBinder>();
    auto* never = MemNew<CountedBinder>();
    auto* text = MemNew<TextTargetBinder>();
    auto* raw = MemNew<RawBufferTargetBinder>();

    // None of these refusals passes ownership: first is offered here twice and can still be bound
    // afterwards, and raw stays the test's to delete at the end.
    EXPECT_FALSE(layer.BindTarget(career, body, nullptr));
    EXPECT_FALSE(layer.BindTarget(ZUN::CObjectId("NoSuchPackage"), body, first));
    EXPECT_FALSE(layer.BindTarget(career, ZUN::CObjectId("Header"), first)) << "not a file of the package";
    EXPECT_FALSE(layer.BindTarget(career, CustomNameId(), raw)) << "the name takes only a text binder";
    EXPECT_FALSE(layer.BindTarget(settings, CustomNameId(), text)) << "the package has no name of its own";
    EXPECT_FALSE(layer.BindTarget(career, CustomDescriptionId(), text)) << "nor a description";
    EXPECT_EQ(layer.GetBindings().GetRecordCount(), 0u) << "a refused binder is not taken";

    ASSERT_TRUE(layer.BindTarget(career, body, first));
    // The call reports success and the table takes ownership of second, although the file keeps
    // using first. The caller must neither delete second nor expect it to be used.
    EXPECT_TRUE(layer.BindTarget(career, body, second)) << "a bound file keeps its first binder";
    EXPECT_EQ(layer.GetBinder(career, body), first);
    ASSERT_TRUE(layer.BindTarget(career, CustomNameId(), text));
    EXPECT_EQ(layer.GetBinder(career, CustomNameId()), text);
    EXPECT_EQ(layer.GetBinder(settings, CustomNameId()), nullptr);
    // One binder now stands in two records. Unbinding it has to clear both and still delete it
    // only once.
    EXPECT_TRUE(layer.BindTarget(settings, body, first)) << "one binder may serve several files";

    // UnbindTarget takes over even a binder that no record holds, so the pointer must not be used
    // after the call.
    layer.UnbindTarget(never);
    EXPECT_EQ(CountedBinder::deleted, 1) << "a binder never bound is deleted at once";
    layer.UnbindTarget(first);
    // The count was 1 after never. First and second add one each, which makes 3; deleting first
    // once per record would have made 4.
    EXPECT_EQ(CountedBinder::deleted, 3) << "unbinding deletes it and the unused second binder";
    EXPECT_EQ(layer.GetBinder(career, body), nullptr);
    EXPECT_EQ(layer.GetBinder(settings, body), nullptr);
    EXPECT_EQ(layer.GetBinder(career, CustomNameId()), text) << "other bindings stay";
    ::MemDeleteObject(raw);
}

TEST_F(LayerFixture, InstanceNamesAndCounts)
{
    const ZUN::CObjectId career("CareerPackage"), settings("SettingsPackage"), slots("SlotPackage");
    // A null suffix asks for the bare name, while an empty one is refused. Settings allows no
    // instances and refuses the suffix 3. Hyphen and underscore pass; a space or a dot does not.
    struct Case {
        ZUN::CObjectId package;
        const char* suffix;
        bool ok;
        const char* name;
    } cases[] = {
        {career, "3", true, "Career3"},          {career, nullptr, true, "Career"},
        {settings, "3", false, ""},              {career, "", false, ""},
        {career, "a b", false, "Careera b"},     {career, "v1.2", false, "Careerv1.2"},
        {career, "-x_", true, "Career-x_"},      {ZUN::CObjectId("NoSuchPackage"), nullptr, false, ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that the name is written on failure too. It may be empty or
        // may hold the refused text, such as "Careera b", so a caller has to go by the return
        // value.
        std::string name = "stale";
        EXPECT_EQ(layer.MakeInstanceName(name, c.package, c.suffix), c.ok) << (c.suffix ? c.suffix : "(none)");
        EXPECT_EQ(name, c.name) << (c.suffix ? c.suffix : "(none)");
    }

    // Saves made through the flow, then counted from the device's list.
    uint8_t block[16] = {1, 2, 3};
    // The layer owns the binder once it is bound, but the binder points at block, which belongs to
    // the test. Every flow that uses it must therefore have ended before the test returns.
    auto* binder = MemNew<RawBufferTargetBinder>();
    binder->Init(block, sizeof(block), 0, nullptr);
    ASSERT_TRUE(layer.BindTarget(career, ZUN::CObjectId("Body"), binder));
    auto* slotBinder = MemNew<RawBufferTargetBinder>();
    slotBinder->Init(block, sizeof(block), 0, nullptr);
    ASSERT_TRUE(layer.BindTarget(slots, ZUN::CObjectId("Body"), slotBinder));
    for (const char* name : {"Career1", "Career2", "CareerX"}) {
        layer.StartOperation(&handle, career, ZUN::CObjectId("Save"), name);
        RunToEnd();
        ASSERT_EQ(handle.GetResult(), kResultSuccess) << name << " " << layer.GetCore().GetDevice().GetLastError();
    }
    // Slot 1 is left out so that the ranges below can tell saved slots from unused ones.
    for (int32_t slot : {0, 2, 3}) {
        handle.Reset();
        // Set after Reset and before the start, because the store step takes the slot from the
        // handle when it prepares its request.
        handle.m_iInstanceSlot = slot;
        layer.StartOperation(&handle, slots, ZUN::CObjectId("Save"), "Slots");
        RunToEnd();
        ASSERT_EQ(handle.GetResult(), kResultSuccess) << slot;
    }
    EXPECT_EQ(layer.CountInstances(career), 3);
    // Matched against what follows the package's name, so of Career1, Career2 and CareerX only the
    // last one counts.
    EXPECT_EQ(layer.CountInstances(career, "X"), 1);
    EXPECT_EQ(layer.CountInstances(career, "Career"), 0) << "the package's name is not part of what is matched";
    EXPECT_EQ(layer.CountInstances(slots), 3);
    // Slots 1 and 2 are looked at, and only 2 was saved.
    EXPECT_EQ(layer.CountInstances(slots, nullptr, 1, 2), 1);
    EXPECT_EQ(layer.CountInstances(slots, nullptr, 3, 1000), 1) << "never past slot 255";
    EXPECT_EQ(layer.CountInstances(settings), 0);
    EXPECT_EQ(layer.CountInstances(ZUN::CObjectId("NoSuchPackage")), 0);
}

// A save runs on the core's worker; its end reaches the handle's subscribers there; the
// result reaches the handle on the main thread. A damaged save is refused with 12 and the
// bound object stays as it was.
TEST_F(LayerFixture, SaveAndLoadThroughFlowsAndRefuseADamagedSave)
{
    const ZUN::CObjectId career("CareerPackage"), body("Body");
    uint8_t block[16];
    // Values 10 to 25: none is 0 or 0xEE, the two fillers used below, so loaded bytes cannot be
    // mistaken for either.
    for (int i = 0; i < 16; ++i) block[i] = uint8_t(10 + i);
    auto* binder = MemNew<RawBufferTargetBinder>();
    binder->Init(block, sizeof(block), 0, nullptr);
    ASSERT_TRUE(layer.BindTarget(career, body, binder));
    EndListener listener;
    // Declared after the listener so that it is destroyed first and never outlives the object it
    // points to.
    SubscriberHelper<CoreOperationEndEvent> link(&listener);
    ASSERT_TRUE(link.SetPublisher(&handle));

    layer.StartOperation(&handle, career, ZUN::CObjectId("Save"), "Career7");
    EXPECT_GT(RunToEnd(), 2);
    ASSERT_EQ(handle.GetResult(), kResultSuccess) << layer.GetCore().GetDevice().GetLastError();
    // Exactly one call for the whole flow: only the store step sends a request to the core that
    // ends on this handle.
    EXPECT_EQ(listener.calls.load(), 1);
    EXPECT_EQ(listener.last.load(), kResultSuccess);
    EXPECT_FALSE(listener.onMainThread.load()) << "the end is told on the worker";

    // Cleared so that the 10 and 25 checked below can only come from the saved file.
    std::fill(std::begin(block), std::end(block), 0);
    layer.StartOperation(&handle, career, ZUN::CObjectId("Load"), "Career7");
    RunToEnd();
    ASSERT_EQ(handle.GetResult(), kResultSuccess) << layer.GetCore().GetDevice().GetLastError();
    EXPECT_EQ(block[0], 10);
    EXPECT_EQ(block[15], 25);

    // One flipped byte of the stored data, anywhere in the file.
    const std::string path = folder + "/Saves/Career7";
    std::vector<uint8_t> bytes;
    {
        // The inner scope closes the file before it is opened again for writing.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Makes sure that the byte changed below lies inside the file: the block's 16 bytes have to
    // follow the texts, with something more besides.
    ASSERT_GT(bytes.size(), PC_SaveDevice::kTextsSize + 16);
    // Lands past the texts, in the stored data. The exclusive or always changes the byte, whatever
    // it was, and leaves the file's length as it is.
    bytes[PC_SaveDevice::kTextsSize + 3] ^= 0x01;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   std::streamsize(bytes.size()));
    std::fill(std::begin(block), std::end(block), 0xEE);
    layer.StartOperation(&handle, career, ZUN::CObjectId("Load"), "Career7");
    RunToEnd();
    EXPECT_EQ(handle.GetResult(), kResultCorrupted);
    EXPECT_EQ(listener.last.load(), kResultCorrupted);
    // A load that had gone through would have put 13 here.
    EXPECT_EQ(block[3], 0xEE) << "nothing of a damaged save reaches the game's object";
    // Separates a failed check from other reasons for refusing the file, such as one that cannot
    // be opened or is too short.
    EXPECT_NE(layer.GetCore().GetDevice().GetLastError().find("check value"), std::string::npos);
}

// The listing steps: the device's list read afresh, counted into the handle, listed into
// the handle's list by window or by name, cancelled before it starts, refused without a list.
TEST_F(LayerFixture, CountAndListThroughFlows)
{
    const ZUN::CObjectId career("CareerPackage");
    uint8_t block[16] = {5};
    auto* binder = MemNew<RawBufferTargetBinder>();
    binder->Init(block, sizeof(block), 0, nullptr);
    ASSERT_TRUE(layer.BindTarget(career, ZUN::CObjectId("Body"), binder));
    for (const char* name : {"Career1", "Career2", "Career3"}) {
        layer.StartOperation(&handle, career, ZUN::CObjectId("Save"), name);
        RunToEnd();
        ASSERT_EQ(handle.GetResult(), kResultSuccess);
    }
    // Another program's save appears on disk: only reading the list afresh finds it.
    std::filesystem::copy_file(folder + "/Saves/Career3", folder + "/Saves/Career4");
    // This call counts from the list held in memory and still says 3. The Count flow below reads
    // the list again first and finds 4.
    EXPECT_EQ(layer.CountInstances(career), 3);
    handle.Reset();
    layer.StartOperation(&handle, career, ZUN::CObjectId("Count"));
    RunToEnd();
    EXPECT_EQ(handle.GetResult(), kResultSuccess);
    EXPECT_EQ(handle.m_iCountedInstances, 4);

    SelectableList list;
    const std::vector<std::string> named = {"Career2", "Career4"};
    struct Case {
        // A pair of -1 means no window. Otherwise end is one past the last: of the four saves, 1
        // to 3 gives the items 1 and 2.
        int32_t first, end;
        const std::vector<std::string>* names;
        size_t items;
    } cases[] = {{-1, -1, nullptr, 4}, {1, 3, nullptr, 2}, {-1, -1, &named, 2}};
    for (const Case& c : cases) {
        handle.Reset();
        // The list and the name filter belong to the test and the handle only points at them, so
        // both have to live until the flow has ended. Reset clears these pointers, which is why
        // they are set again for every case.
        handle.m_pItemList = &list;
        handle.m_iFirstInstance = c.first;
        handle.m_iEndInstance = c.end;
        handle.m_pNameFilter = c.names;
        layer.StartOperation(&handle, career, ZUN::CObjectId("List"));
        RunToEnd();
        EXPECT_EQ(handle.GetResult(), kResultSuccess) << c.first << " " << c.end;
        EXPECT_EQ(list.GetPublishedCount(), c.items) << c.first << " " << c.end << " (the old items went first)";
        EXPECT_FALSE(list.IsInProgress());
    }

    // Cancelled before its first tick: 7, and the list is not touched by a request.
    handle.Reset();
    handle.m_pItemList = &list;
    layer.StartOperation(&handle, career, ZUN::CObjectId("List"));
    while (layer.IsBusy() && !(layer.GetFlowRunner().GetBehaviourIndex() == 1)) layer.Update();
    // Index 1 is the listing step, behind the step that reads the device's list, so the request
    // finds it chosen but not yet ticking.
    handle.m_bCancelRequested = 1;
    RunToEnd();
    EXPECT_EQ(handle.GetResult(), kResultEnumerationCancelled);
    // The last case left two items in this list, so 0 shows that a cancelled listing does not
    // leave the old ones standing.
    EXPECT_EQ(list.GetPublishedCount(), 0u);

    // This also drops the pointer to the list. Without it the next operation would still have one
    // to fill and would not be refused.
    handle.Reset();
    layer.StartOperation(&handle, career, ZUN::CObjectId("List"));
    RunToEnd();
    EXPECT_EQ(handle.GetResult(), kResultRefused) << "a listing without a list to fill";

    handle.Reset();
    layer.StartOperation(&handle, career, ZUN::CObjectId("Forget"));
    RunToEnd();
    // Finding nothing is a success with a count of 0, not an error.
    EXPECT_EQ(handle.GetResult(), kResultSuccess);
    EXPECT_EQ(handle.m_iCountedInstances, 0) << "the emptied list counts nothing";
}

// Reset while a save is on the worker: the flow ends with 6 at once, the worker's request
// ends before its step goes, and the next save runs.
TEST_F(LayerFixture, ResetDuringASaveOnTheWorker)
{
    const ZUN::CObjectId career("CareerPackage");
    uint8_t block[16] = {7};
    auto* binder = MemNew<RawBufferTargetBinder>();
    binder->Init(block, sizeof(block), 0, nullptr);
    ASSERT_TRUE(layer.BindTarget(career, ZUN::CObjectId("Body"), binder));
    // One, two and three frames put the reset at different points of the flow, from its first
    // steps up to the stretch where the save itself is under way.
    for (int frames = 1; frames <= 3; ++frames) {
        handle.Reset();
        layer.StartOperation(&handle, career, ZUN::CObjectId("Save"), "Career5");
        for (int i = 0; i < frames; ++i) layer.Update();
        layer.Reset();
        EXPECT_EQ(handle.GetResult(), kResultAborted) << frames;
        // Checked right after Reset, without another frame. The request uses the step's own
        // members and, through the binder, the test's block, so it must not still be running when
        // these go away.
        EXPECT_FALSE(layer.GetCore().IsBusy()) << frames;
    }
    handle.Reset();
    // The same name as the abandoned saves, to show that they left nothing behind that blocks it.
    layer.StartOperation(&handle, career, ZUN::CObjectId("Save"), "Career5");
    RunToEnd();
    EXPECT_EQ(handle.GetResult(), kResultSuccess);
}

// The shipped layer file names the shipped core and flows files, and every flow starts with
// a step that accepts the start result.
TEST(SaveLayerSample, ShippedConfigurationReadsWhole)
{
    // This test stands outside the fixture, so it saves and restores the XML manager's options
    // itself.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    // The file names below are relative and are found under the install root, which is shared by
    // the whole program and set back as soon as the load is done.
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    SaveSystemLayer layer;
    layer.Initialize();
    std::string error;
    // The outcome is kept and asserted only after the root and the options are restored. A failing
    // ASSERT leaves the function at once and would pass the changed settings on to later tests.
    const bool loaded = layer.LoadConfiguration("Data/Saves/SaveSystemLayer.xml", &error);
    ZUN::SetInstallRoot("/");
    GetXmlManager()->SetOptions(options);
    ASSERT_TRUE(loaded) << error;
    // The message is built only when the check fails, so the first warning is not read from an
    // empty list.
    EXPECT_TRUE(layer.GetWarnings().empty()) << layer.GetWarnings()[0];
    ASSERT_TRUE(layer.PreparePackages());
    // The packages by the ids the game binds and saves them under.
    for (const char* package : {"GameSettingsPackage", "Career", "Phantom", "GameProgression", "PhotoPackage", "Rally",
                                "PartyRally", "Championship", "PartyChampionship"})
        EXPECT_NE(layer.GetPackageDescriptor(ZUN::CObjectId(package)), nullptr) << package;
    // AutoSaveFlow and AutosaveFlow differ only in the case of one letter, and both have to be
    // found.
    for (const char* flow : {"AutoSaveFlow", "AutosaveFlow", "AutoLoadFlow", "LoadBehaviourFlow", "DeleteBehaviourFlow",
                             "CountBehaviourFlow", "EnumBehaviourFlow", "PhotoSaveFlow", "PhotoCountFlow",
                             "OnlineAutoloadPictureFlow", "SelectAndSaveFlow", "SelectAndLoadFlow"}) {
        const BehaviourFlow* f = layer.GetFlowRunner().FindFlow(ZUN::CObjectId(flow));
        // Fatal, because the next line uses the pointer.
        ASSERT_NE(f, nullptr) << flow;
        // A flow that was found has at least one step, since the reader drops flows without any,
        // so front is valid here.
        const ZUN::CObjectId first = f->GetBehaviours().front();
        EXPECT_TRUE(first == ZUN::CObjectId("DeviceBehaviour") || first == ZUN::CObjectId("FillEnumerationMapBehaviour") ||
                    first == ZUN::CObjectId("CleanEnumerationMapBehaviour") ||
                    first == ZUN::CObjectId("MultiInstanceSelectionBehaviour"))
            << flow;
    }
}
