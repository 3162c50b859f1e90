// The save steps that talk to the player, run through the save layer on the core's worker
// with the program's scripted dialog dispatcher answering as a player would, and a scripted
// slot list standing in for the game's.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "libs/genericlib/DialogResponseIds.h"
#include "libs/genericlib/LittleEndian.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/BehaviourContext.h"
#include "libs/savesystem/BehaviourFlow.h"
#include "libs/savesystem/FlowRunner.h"
#include "libs/savesystem/GhostLoadBehaviour.h"
#include "libs/savesystem/GhostSaveBehaviour.h"
#include "libs/savesystem/PhotoSaveBehaviour.h"
#include "libs/savesystem/IItemSelectionUI.h"
#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/OperationHandle.h"
#include "libs/savesystem/PC_SaveDevice.h"
#include "libs/savesystem/RawBufferTargetBinder.h"
#include "libs/savesystem/SaveHeaderTemplates.h"
#include "libs/savesystem/SaveSystemCore.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/savesystem/SelectableList.h"
#include "libs/savesystem/TemplateBinderFactory.h"
#include "libs/savesystem/tests/SaveFolder.h"
#include "libs/xmllib/XmlMng.h"

using namespace SaveSystem;

namespace DialogStepsTest {

const ZUN::CObjectId kChamps("ChampPackage");
const ZUN::CObjectId kSlots("SlotPackage");

const char* kCore = R"(<SaveCore>
  <PackageDescriptors>
    <PackageDescriptor>
      <PackageId>ChampPackage</PackageId><Name>Champ</Name><UIName entry="SAVE_CHAMP" row="2"/>
      <IsMultiInstance>yes</IsMultiInstance><MaxMultiInstancePackages>3</MaxMultiInstancePackages>
      <SaveFiles>
        <SaveFile><Id>Header</Id><FileName>Header</FileName><Type>header</Type><Contains>serializable</Contains></SaveFile>
        <SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>memory</Contains></SaveFile>
      </SaveFiles>
    </PackageDescriptor>
    <PackageDescriptor>
      <PackageId>SlotPackage</PackageId><Name>Slots</Name>
      <IsMultiSlot>yes</IsMultiSlot><NumSlots>3</NumSlots>
      <SaveFiles>
        <SaveFile><Id>Header</Id><FileName>Header</FileName><Type>header</Type><Contains>serializable</Contains></SaveFile>
        <SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>memory</Contains></SaveFile>
      </SaveFiles>
    </PackageDescriptor>
  </PackageDescriptors>
</SaveCore>)";

const char* kFlows = R"(<BehaviourFlows>
  <BehaviourFlow><FlowId>AutoSaveFlow</FlowId>
    <Config><Param Id="StoreInstanceName" Type="bool">yes</Param></Config>
    <BehaviourList><BehaviourId>DeviceBehaviour</BehaviourId><BehaviourId>AutoSaveBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>SaveFirst</FlowId>
    <BehaviourList><BehaviourId>AutoSaveBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>AutoLoadFlow</FlowId>
    <Config><Param Id="ShowLoadIcon" Type="bool">yes</Param><Param Id="LoadBothTypesOfFiles" Type="bool">yes</Param></Config>
    <BehaviourList><BehaviourId>DeviceBehaviour</BehaviourId><BehaviourId>AutoLoadBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>LoadContinue</FlowId>
    <Config><Param Id="OnFNFContinue" Type="bool">yes</Param><Param Id="OnCorruptContinue" Type="bool">yes</Param></Config>
    <BehaviourList><BehaviourId>DeviceBehaviour</BehaviourId><BehaviourId>AutoLoadBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>SelectLoad</FlowId>
    <Config><Param Id="LoadBothTypesOfFiles" Type="bool">yes</Param></Config>
    <BehaviourList><BehaviourId>MultiInstanceSelectionBehaviour</BehaviourId><BehaviourId>AutoLoadBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>SelectSkip</FlowId>
    <Config><Param Id="SkipOnAlreadySelected" Type="bool">yes</Param><Param Id="AddNewInstanceInList" Type="bool">yes</Param>
      <Param Id="NeedOverwriteConfirm" Type="bool">yes</Param></Config>
    <BehaviourList><BehaviourId>MultiInstanceSelectionBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>SelectFirst</FlowId>
    <Config><Param Id="SelectFirstOnEmpty" Type="bool">yes</Param></Config>
    <BehaviourList><BehaviourId>MultiInstanceSelectionBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>Delete</FlowId>
    <BehaviourList><BehaviourId>DeviceBehaviour</BehaviourId><BehaviourId>AutoDeleteBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>DeleteContinue</FlowId>
    <Config><Param Id="OnFNFContinue" Type="bool">yes</Param></Config>
    <BehaviourList><BehaviourId>DeviceBehaviour</BehaviourId><BehaviourId>AutoDeleteBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
  <BehaviourFlow><FlowId>Check</FlowId>
    <BehaviourList><BehaviourId>DeviceBehaviour</BehaviourId><BehaviourId>CheckSpaceBehaviour</BehaviourId></BehaviourList>
  </BehaviourFlow>
</BehaviourFlows>)";

void Write(const std::string& path, const char* text) { std::ofstream(path) << text; }

// The game's slot list as a player uses it: once the list is ready, each show takes the
// next choice (an item's row, the new-instance row or back); a close is heard as closing,
// then closed a frame later.
class ScriptedSlotList : public IItemSelectionUI {
public:
    static constexpr int kBack = -1;
    static constexpr int kNewRow = -2;

    struct Response : IItemSelectionResponse {
        ZUN::CObjectId id{"WAITING_RESPONSE"};
        SelectableObj* item = nullptr;
        ZUN::CObjectId GetResponse() const override { return id; }
        SelectableObj* GetSelectedItem() const override { return item; }
    };
    struct Options : IItemSelectionUIOptions {
        std::map<std::string, int32_t>* values = nullptr;
        void SetOption(const ZUN::CObjectId& name, bool value) override { Set(name, value ? 1 : 0); }
        void SetOption(const ZUN::CObjectId& name, int32_t value) override { Set(name, value); }
        ZUN::GVariant GetOption(const ZUN::CObjectId& /*name*/) const override { return {}; }
        void Set(const ZUN::CObjectId& name, int32_t value)
        {
            for (const char* known : {"LetShowNewInstanceButton", "MaxInstances", "NeedOverwriteConfirm",
                                      "LetSelectCorruptedItems"})
                if (name.IsEqual(ZUN::CObjectId(known))) (*values)[known] = value;
        }
    };

    std::deque<int> choices;
    std::map<std::string, int32_t> options;
    // The package has no page: Show answers false.
    bool refuseShow = false;
    // The page went by itself: Close answers false and nothing more is heard.
    bool pageGone = false;
    int shows = 0, closes = 0, busy = 0, updates = 0, responsesAlive = 0;
    bool lastCloseError = false;
    size_t listedAtReady = 0;

    IItemSelectionResponse* CreateResponse() override
    {
        ++responsesAlive;
        return new Response();
    }
    IItemSelectionUIOptions* CreateOptions() override
    {
        auto* o = new Options();
        o->values = &options;
        return o;
    }
    void DestroyResponse(IItemSelectionResponse*& response) override
    {
        if (response == m_pResponse) m_pResponse = nullptr;
        delete response;
        response = nullptr;
        --responsesAlive;
    }
    void DestroyOptions(IItemSelectionUIOptions*& o) override
    {
        delete o;
        o = nullptr;
    }
    bool SetItemList(SelectableList* list) override
    {
        m_pList = list;
        return true;
    }
    void ShowBusy() override
    {
        ++busy;
        m_bReady = false;
    }
    void ShowReady() override
    {
        m_bReady = true;
        listedAtReady = m_pList ? m_pList->GetPublishedCount() : 0;
    }
    bool UpdateItems() override
    {
        ++updates;
        return true;
    }
    bool Show(const ZUN::CObjectId& /*package*/, IItemSelectionResponse* response,
              IItemSelectionUIOptions* /*options*/) override
    {
        ++shows;
        if (refuseShow) return false;
        m_pResponse = static_cast<Response*>(response);
        m_pResponse->id = ZUN::CObjectId("WAITING_RESPONSE");
        return true;
    }
    bool Close(bool error) override
    {
        ++closes;
        lastCloseError = error;
        if (pageGone) {
            m_bReady = false;
            return false;
        }
        m_bReady = false;
        if (m_pResponse) m_pResponse->id = kClosingResponseId;
        m_bClosing = true;
        return true;
    }
    void ReleaseResponse() override {}

    void Frame()
    {
        if (!m_pResponse) return;
        if (m_bClosing) {
            m_pResponse->id = kClosedResponseId;
            m_bClosing = false;
            return;
        }
        if (!m_bReady || !m_pResponse->id.IsEqual(ZUN::CObjectId("WAITING_RESPONSE")) || choices.empty()) return;
        const int choice = choices.front();
        choices.pop_front();
        if (choice == kBack) {
            m_pResponse->id = ZUN::CObjectId("BACK_RESPONSE");
            return;
        }
        m_pResponse->id = ZUN::CObjectId("ITEMSELECTED_RESPONSE");
        m_pResponse->item = choice >= 0 ? const_cast<SelectableObj*>(m_pList->PeekPublished(size_t(choice))) : nullptr;
    }

private:
    Response* m_pResponse = nullptr;
    SelectableList* m_pList = nullptr;
    bool m_bReady = false;
    bool m_bClosing = false;
};

struct DialogStepsFixture : ::testing::Test {
    std::string folder;
    SaveSystemLayer layer;
    OperationHandle handle;
    ScriptedMessageDispatcher dialogs;
    ScriptedSlotList slots;
    SaveGame::CareerSaveHeader header;
    uint8_t body[40] = {};
    uint32_t savedOptions = 0;

    void SetUp() override
    {
        savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(savedOptions | CXR_XmlMng::kOptionParseXml);
        folder = SaveSystemTest::FreshFolder("dialogsteps");
        Write(folder + "/Core.xml", kCore);
        Write(folder + "/Flows.xml", kFlows);
        Write(folder + "/Layer.xml", ("<SaveSystemLayer><CoreFile>" + folder + "/Core.xml</CoreFile><FlowsFile>" +
                                      folder + "/Flows.xml</FlowsFile></SaveSystemLayer>")
                                         .c_str());
        layer.SetRootFolder(folder.c_str());
        layer.Initialize();
        std::string error;
        ASSERT_TRUE(layer.LoadConfiguration((folder + "/Layer.xml").c_str(), &error)) << error;
        ASSERT_TRUE(layer.PreparePackages());
        layer.SetDialogDispatcher(&dialogs);
        layer.SetItemSelectionUI(&slots);
        layer.GetCore().GetDevice().SetTextResolver([](const TextEntryRef& ref) {
            return ref.entry == "SAVE_CHAMP" && ref.row == 2 ? std::u16string(u"Championship") : std::u16string();
        });
        dialogs.SetAnswerDelay(0);
        for (const ZUN::CObjectId& package : {kChamps, kSlots}) {
            auto* headerBinder = MemNew<MetadataTargetBinder>();
            headerBinder->BindObject(&header);
            ASSERT_TRUE(layer.BindTarget(package, ZUN::CObjectId("Header"), headerBinder));
            auto* bodyBinder = MemNew<RawBufferTargetBinder>();
            bodyBinder->Init(body, sizeof(body), 0, nullptr);
            ASSERT_TRUE(layer.BindTarget(package, ZUN::CObjectId("Body"), bodyBinder));
        }
        ASSERT_TRUE(TemplateBinderFactory::GetInstance()->Register(kChamps, &SaveGame::CareerSaveHeaderObjTemplate::Create));
        ASSERT_TRUE(TemplateBinderFactory::GetInstance()->Register(kSlots, &SaveGame::CareerSaveHeaderObjTemplate::Create));
    }
    void TearDown() override
    {
        layer.Reset();
        TemplateBinderRegistry::GetInstance()->RegisterCreator(kChamps.Get64(), nullptr);
        TemplateBinderRegistry::GetInstance()->RegisterCreator(kSlots.Get64(), nullptr);
        GetXmlManager()->SetOptions(savedOptions);
    }

    // One frame of the game: the layer, then the dialogs and the slot list.
    void Frame()
    {
        layer.Update();
        dialogs.ProcessQueue();
        slots.Frame();
    }
    EResult Run(const ZUN::CObjectId& package, const char* flow, const char* name = nullptr, int32_t slot = -1)
    {
        handle.Reset();
        handle.m_iInstanceSlot = slot;
        layer.StartOperation(&handle, package, ZUN::CObjectId(flow), name);
        for (int frames = 0; layer.IsBusy() && frames < 20000; ++frames) {
            Frame();
            if (layer.IsBusy()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        EXPECT_FALSE(layer.IsBusy()) << flow << " never ended";
        return handle.GetResult();
    }
    struct Outcome {
        EResult result = kResultIdle;
        int32_t direction = BaseBehaviour::kNoDirection;
    };
    // One step run on its own, as the runner would, to see its direction as well.
    Outcome Alone(BaseBehaviour& step, const ZUN::CObjectId& package, const char* name, const BehaviourFlow& flow)
    {
        handle.Reset();
        layer.GetLayerState().BeginOperation(package, name);
        step.SetFlow(&flow);
        step.SetCore(&layer.GetCore());
        step.SetOperationHandle(&handle);
        EXPECT_TRUE(step.Start(kResultSuccess, &layer.GetFlowRunner().GetContext()));
        for (int frames = 0; !step.IsFinished() && frames < 20000; ++frames) {
            // The layer's frame applies a load the worker has read before its step looks.
            layer.GetCore().Update();
            step.Tick();
            dialogs.ProcessQueue();
            if (!step.IsFinished()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        layer.GetCore().WaitForWorker();
        layer.GetLayerState().EndOperation();
        Outcome outcome;
        EXPECT_TRUE(step.TakeResult(outcome.result, outcome.direction)) << "the step never ended";
        return outcome;
    }
    // The dialogs posted from `from` on, by id.
    std::vector<uint64_t> PostedSince(size_t from) const
    {
        std::vector<uint64_t> ids;
        for (size_t i = from; i < dialogs.GetRequests().size(); ++i) ids.push_back(dialogs.GetRequests()[i].dialog.Get64());
        return ids;
    }
    bool Exists(const char* file) const { return std::filesystem::exists(folder + "/Saves/" + file); }
    // The dialogs posted so far, in order, by name.
    std::vector<uint64_t> Posted() const
    {
        std::vector<uint64_t> ids;
        for (const auto& r : dialogs.GetRequests()) ids.push_back(r.dialog.Get64());
        return ids;
    }
    static uint64_t Id(const char* name) { return ZUN::CObjectId(name).Get64(); }
    const ScriptedMessageDispatcher::Request* Find(const char* dialog) const
    {
        for (const auto& r : dialogs.GetRequests())
            if (r.dialog.IsEqual(ZUN::CObjectId(dialog))) return &r;
        return nullptr;
    }
    static const ZUN::GVariant* Param(const ScriptedMessageDispatcher::Request& r, const char* name)
    {
        for (const auto& p : r.params)
            if (p.first == name) return &p.second;
        return nullptr;
    }
    void Corrupt(const char* file)
    {
        const std::string path = folder + "/Saves/" + file;
        std::vector<char> bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        ASSERT_GT(bytes.size(), PC_SaveDevice::kTextsSize + 8);
        bytes[PC_SaveDevice::kTextsSize + 5] ^= 0x10;
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    }
};

// [device, auto-save] saves under the progress dialog and keeps the name the core gave the
// new instance; an auto-save that starts a flow refuses the start result and ends with it.
TEST_F(DialogStepsFixture, AutoSaveSavesUnderTheProgressDialogAndKeepsTheNewName)
{
    EXPECT_EQ(Run(kChamps, "AutoSaveFlow"), kResultSuccess) << layer.GetCore().GetDevice().GetLastError();
    const LayerState::CurrentInstance* current = layer.GetLayerState().FindCurrentInstance(kChamps);
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->name.empty());
    EXPECT_NE(current->name, "NewSaveInstance") << "the name the device gave it";
    EXPECT_TRUE(Exists(current->name.c_str()));
    ASSERT_EQ(Posted(), std::vector<uint64_t>{Id("FCO_OPERATION")});
    EXPECT_EQ(dialogs.GetOpenCount(), 0u) << "the progress dialog is closed at the end";

    const size_t before = dialogs.GetRequests().size();
    EXPECT_EQ(Run(kChamps, "SaveFirst", "Champ9"), kResultRunning);
    EXPECT_FALSE(Exists("Champ9"));
    EXPECT_EQ(dialogs.GetRequests().size(), before) << "nothing shown, nothing asked";
}

// Not enough space: the question carries the package's name and the kilobytes needed,
// rounded up; the player's answer decides (this platform cannot delete from a list: 26).
TEST_F(DialogStepsFixture, AutoSaveWithoutSpaceAsksAndTheAnswerDecides)
{
    ASSERT_EQ(Run(kChamps, "AutoSaveFlow", "Champ1"), kResultSuccess);
    const uint64_t size = std::filesystem::file_size(folder + "/Saves/Champ1");
    ASSERT_NE(size % 1024, 0u) << "the size must show the rounding";
    layer.GetCore().GetDevice().LimitFreeSpace(100);
    const struct {
        const char* answer;
        EResult result;
    } cases[] = {{"Abort", kResultAborted}, {"SelectDevice", kResultSelectDevice}, {"DeleteFromAList", kResultUnavailable}};
    for (const auto& c : cases) {
        dialogs.QueueAnswer(c.answer);
        const size_t before = dialogs.GetRequests().size();
        EXPECT_EQ(Run(kChamps, "AutoSaveFlow", "Champ2"), c.result) << c.answer;
        EXPECT_FALSE(Exists("Champ2")) << c.answer;
        ASSERT_EQ(dialogs.GetRequests().size(), before + 2) << c.answer;
        const auto& question = dialogs.GetRequests()[before + 1];
        EXPECT_TRUE(question.dialog.IsEqual(ZUN::CObjectId("SAVEGAME_NOT_ENOUGH_SPACE_ERROR"))) << c.answer;
        ASSERT_EQ(question.expected.size(), 3u);
        EXPECT_TRUE(question.expected[2].IsEqual(ZUN::CObjectId("DeleteFromAList")));
        const ZUN::GVariant* kb = Param(question, "RequiredSpace");
        ASSERT_NE(kb, nullptr);
        EXPECT_EQ(kb->GetUInt64(), (size + 1023) / 1024) << c.answer;
        ASSERT_NE(Param(question, "SaveName"), nullptr);
        EXPECT_EQ(Param(question, "SaveName")->GetWString(), u"Championship");
        EXPECT_EQ(dialogs.GetOpenCount(), 0u) << c.answer;
    }
}

// A missing instance: the question, or on without it when the flow says so.
TEST_F(DialogStepsFixture, LoadOrDeleteOfAMissingInstance)
{
    const struct {
        const char* flow;
        const char* answer;
        EResult result;
        const char* dialog; // null: nothing asked
    } cases[] = {
        {"AutoLoadFlow", "Abort", kResultAborted, "SAVEGAME_FILE_NOT_FOUND_ERROR"},
        {"AutoLoadFlow", "SelectDevice", kResultSelectDevice, "SAVEGAME_FILE_NOT_FOUND_ERROR"},
        {"LoadContinue", "", kResultContinueWithout, nullptr},
        {"Delete", "Abort", kResultAborted, "SAVEGAME_FILE_NOT_FOUND_ERROR"},
        {"Delete", "SelectDevice", kResultSelectDevice, "SAVEGAME_FILE_NOT_FOUND_ERROR"},
        {"DeleteContinue", "", kResultContinueWithout, nullptr},
    };
    for (const auto& c : cases) {
        dialogs.SetAnswer(c.answer);
        const size_t before = dialogs.GetRequests().size();
        EXPECT_EQ(Run(kChamps, c.flow, "Champ4"), c.result) << c.flow << " " << c.answer;
        bool asked = false;
        for (size_t i = before; i < dialogs.GetRequests().size(); ++i)
            asked = asked || dialogs.GetRequests()[i].dialog.IsEqual(ZUN::CObjectId(c.dialog ? c.dialog : "-"));
        EXPECT_EQ(asked, c.dialog != nullptr) << c.flow << " " << c.answer;
        EXPECT_EQ(dialogs.GetOpenCount(), 0u) << c.flow << " " << c.answer;
    }
    // The load icon goes up and comes down again with "ShowLoadIcon".
    EXPECT_NE(Find("SAVEGAME_LOAD_OPERATION"), nullptr);
}

// A saved instance deletes, and a load reads it back.
TEST_F(DialogStepsFixture, DeleteAndLoadOfAnInstanceThatIsThere)
{
    header.m_Completion = 61;
    body[7] = 99;
    ASSERT_EQ(Run(kChamps, "AutoSaveFlow", "Champ5"), kResultSuccess);
    header.m_Completion = 0;
    body[7] = 0;
    EXPECT_EQ(Run(kChamps, "AutoLoadFlow", "Champ5"), kResultSuccess);
    EXPECT_EQ(header.m_Completion, 61);
    EXPECT_EQ(body[7], 99);
    EXPECT_EQ(Run(kChamps, "Delete", "Champ5"), kResultSuccess);
    EXPECT_FALSE(Exists("Champ5"));
    EXPECT_EQ(Run(kChamps, "Check", "Champ5"), kResultSuccess) << "this platform always has room";
}

// A damaged instance: on without it when the flow says so; otherwise the player deletes it
// ("DeleteAndSave", then "Confirm"), the load goes back with 3 and the slot list shows
// again without it; going back from the list ends the flow with 8.
TEST_F(DialogStepsFixture, DamagedInstanceDeletedOnConfirmAndTheListShowsAgain)
{
    ASSERT_EQ(Run(kChamps, "AutoSaveFlow", "Champ1"), kResultSuccess);
    ASSERT_EQ(Run(kChamps, "AutoSaveFlow", "Champ2"), kResultSuccess);
    Corrupt("Champ1");
    EXPECT_EQ(Run(kChamps, "LoadContinue", "Champ1"), kResultCorrupted);
    EXPECT_TRUE(Exists("Champ1"));

    layer.GetLayerState().SetCurrentInstance(kChamps, "", -1);
    dialogs.QueueAnswer("DeleteAndSave");
    dialogs.QueueAnswer("Confirm");
    slots.choices = {0, ScriptedSlotList::kBack};
    const size_t before = dialogs.GetRequests().size();
    EXPECT_EQ(Run(kChamps, "SelectLoad"), kResultBack);
    EXPECT_FALSE(Exists("Champ1"));
    EXPECT_TRUE(Exists("Champ2"));
    EXPECT_EQ(slots.shows, 2);
    EXPECT_EQ(slots.listedAtReady, 1u) << "the second list holds the one left";
    EXPECT_EQ(slots.closes, 2);
    EXPECT_FALSE(slots.lastCloseError);
    EXPECT_EQ(slots.responsesAlive, 0);
    std::vector<uint64_t> asked;
    for (size_t i = before; i < dialogs.GetRequests().size(); ++i) asked.push_back(dialogs.GetRequests()[i].dialog.Get64());
    EXPECT_EQ(asked, (std::vector<uint64_t>{Id("SAVEGAME_CORRUPTED_FILE_ERROR"), Id("SAVEGAME_FILE_DELETE_CONFIRM")}));

    // "Abort" on the confirmation asks about the damage again.
    ASSERT_EQ(Run(kChamps, "AutoSaveFlow", "Champ3"), kResultSuccess);
    Corrupt("Champ3");
    for (const char* answer : {"DeleteAndSave", "Abort", "Abort"}) dialogs.QueueAnswer(answer);
    EXPECT_EQ(Run(kChamps, "AutoLoadFlow", "Champ3"), kResultAborted);
    EXPECT_TRUE(Exists("Champ3"));
}

// An instance a later version of the game saved is kept as it is: the load ends with 28,
// the player is never asked to delete it, and nothing of it reaches the objects.
TEST_F(DialogStepsFixture, ANewerVersionIsReportedAndNeverOfferedForDeletion)
{
    header.m_Completion = 61;
    ASSERT_EQ(Run(kChamps, "AutoSaveFlow", "Champ6"), kResultSuccess);
    const std::string path = folder + "/Saves/Champ6";
    std::vector<uint8_t> image;
    {
        std::ifstream in(path, std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The header is the container's first file: its version word follows the frame's
    // four bytes. The container stays whole, its check value made again.
    ASSERT_GT(image.size(), PC_SaveDevice::kTextsSize + 8);
    ASSERT_EQ(ZUN::LoadLittleEndian<uint32_t>(image.data() + PC_SaveDevice::kTextsSize + 4), BinaryObjectCodec::kCurrentVersion);
    ZUN::StoreLittleEndian<uint32_t>(image.data() + PC_SaveDevice::kTextsSize + 4, BinaryObjectCodec::kCurrentVersion + 1);
    ASSERT_TRUE(PC_SaveDevice::SealContainer(image));
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));

    header.m_Completion = 5;
    // Were the player asked, he would delete it.
    dialogs.QueueAnswer("DeleteAndSave");
    dialogs.QueueAnswer("Confirm");
    const size_t before = dialogs.GetRequests().size();
    EXPECT_EQ(Run(kChamps, "AutoLoadFlow", "Champ6"), kResultNewerVersion);
    for (uint64_t asked : PostedSince(before)) {
        EXPECT_NE(asked, Id("SAVEGAME_CORRUPTED_FILE_ERROR"));
        EXPECT_NE(asked, Id("SAVEGAME_FILE_DELETE_CONFIRM"));
    }
    EXPECT_TRUE(Exists("Champ6"));
    EXPECT_EQ(header.m_Completion, 5);
    EXPECT_NE(layer.GetCore().GetDevice().GetLastError().find("newer version"), std::string::npos)
        << layer.GetCore().GetDevice().GetLastError();
}

// The slot list: an instance already chosen is kept without showing anything; otherwise
// the list shows with the package's options and the player's row becomes the current
// instance (the new-instance row: "NewSaveInstance", or slot 0 of a slot package).
TEST_F(DialogStepsFixture, SelectionShowsTheListAndKeepsTheChoice)
{
    ASSERT_EQ(Run(kChamps, "AutoSaveFlow", "Champ1"), kResultSuccess);
    ASSERT_EQ(Run(kSlots, "AutoSaveFlow", nullptr, 1), kResultSuccess) << layer.GetCore().GetDevice().GetLastError();

    layer.GetLayerState().SetCurrentInstance(kChamps, "Champ1", -1);
    EXPECT_EQ(Run(kChamps, "SelectSkip"), kResultSuccess);
    EXPECT_EQ(slots.shows, 0) << "already chosen";

    const struct {
        ZUN::CObjectId package;
        int choice;
        const char* name;
        int32_t slot;
        int32_t newButton, maxInstances;
    } cases[] = {
        {kChamps, 0, "Champ1", -1, 1, 3},
        {kChamps, ScriptedSlotList::kNewRow, "NewSaveInstance", -1, 1, 3},
        {kSlots, ScriptedSlotList::kNewRow, "", 0, 0, 1},
    };
    for (const auto& c : cases) {
        layer.GetLayerState().SetCurrentInstance(c.package, "", -1);
        slots.choices = {c.choice};
        slots.options.clear();
        const int shows = slots.shows;
        EXPECT_EQ(Run(c.package, "SelectSkip"), kResultSuccess) << c.name;
        EXPECT_EQ(slots.shows, shows + 1) << c.name;
        const LayerState::CurrentInstance* current = layer.GetLayerState().FindCurrentInstance(c.package);
        EXPECT_EQ(current->name, c.name);
        EXPECT_EQ(current->slot, c.slot) << c.name;
        EXPECT_EQ(slots.options["LetShowNewInstanceButton"], c.newButton) << c.name;
        EXPECT_EQ(slots.options["MaxInstances"], c.maxInstances) << c.name;
        EXPECT_EQ(slots.options["NeedOverwriteConfirm"], 1) << c.name;
        EXPECT_EQ(slots.options["LetSelectCorruptedItems"], 0) << c.name;
    }
    // The slot package's listing shows its three slots, the empty ones too.
    EXPECT_EQ(slots.listedAtReady, 3u);
}

// A package without a page ends the selection with 26 at once, with nothing left shown or
// alive; a page that went by itself answers the close with false, and the choice still
// stands instead of waiting for a "CLOSED_RESPONSE" that never comes.
TEST_F(DialogStepsFixture, SelectionWithoutAPageEndsWithoutWaiting)
{
    ASSERT_EQ(Run(kChamps, "AutoSaveFlow", "Champ1"), kResultSuccess);
    layer.GetLayerState().SetCurrentInstance(kChamps, "", -1);
    slots.refuseShow = true;
    slots.choices = {0};
    EXPECT_EQ(Run(kChamps, "SelectSkip"), kResultUnavailable);
    EXPECT_EQ(slots.shows, 1);
    EXPECT_EQ(slots.closes, 0) << "nothing was shown, so nothing is closed";
    EXPECT_EQ(slots.responsesAlive, 0);

    slots.refuseShow = false;
    slots.pageGone = true;
    slots.choices = {0};
    EXPECT_EQ(Run(kChamps, "SelectSkip"), kResultSuccess);
    EXPECT_EQ(slots.closes, 1);
    EXPECT_EQ(layer.GetLayerState().FindCurrentInstance(kChamps)->name, "Champ1");
    EXPECT_EQ(slots.responsesAlive, 0);
}

// A multi-slot package whose shared file "Main" is damaged (cut short, or gone) asks before
// listing: "Abort" ends with 6, "SelectDevice" with 10, "DeleteAndSave" deletes the whole
// instance and selects again (nothing is left: "All_Slots_Empty"). A sound "Main" is not asked
// about.
TEST_F(DialogStepsFixture, ADamagedSharedFileOfAMultiSlotPackageIsAskedAboutFirst)
{
    const std::string dir = folder + "/Saves/Slots";
    const std::string main = dir + "/Main";
    auto damage = [&](bool remove) {
        ASSERT_EQ(Run(kSlots, "AutoSaveFlow", nullptr, 1), kResultSuccess) << layer.GetCore().GetDevice().GetLastError();
        if (remove) std::filesystem::remove(main);
        else std::filesystem::resize_file(main, 10);
    };
    const struct {
        bool remove;
        const char* answer;
        EResult result;
    } cases[] = {
        {false, "Abort", kResultAborted},
        {true, "SelectDevice", kResultSelectDevice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        damage(c.remove);
        layer.GetLayerState().SetCurrentInstance(kSlots, "", -1);
        const int shows = slots.shows;
        const size_t asked = dialogs.GetRequests().size();
        dialogs.QueueAnswer(c.answer);
        EXPECT_EQ(Run(kSlots, "SelectSkip"), c.result);
        EXPECT_EQ(slots.shows, shows) << "no list for a damaged instance";
        ASSERT_EQ(dialogs.GetRequests().size(), asked + 1);
        EXPECT_TRUE(dialogs.GetRequests().back().dialog.IsEqual(ZUN::CObjectId("SAVEGAME_CORRUPTED_FILE_ERROR")));
        EXPECT_TRUE(std::filesystem::exists(dir));
    }

    damage(false);
    layer.GetLayerState().SetCurrentInstance(kSlots, "", -1);
    dialogs.QueueAnswer("DeleteAndSave");
    dialogs.QueueAnswer("Ok");
    EXPECT_EQ(Run(kSlots, "SelectSkip"), kResultAllSlotsEmpty);
    EXPECT_FALSE(std::filesystem::exists(dir)) << "the damaged instance was deleted";
    ASSERT_NE(Find("All_Slots_Empty"), nullptr);

    // Saved again and sound: the list shows without a question.
    ASSERT_EQ(Run(kSlots, "AutoSaveFlow", nullptr, 1), kResultSuccess);
    layer.GetLayerState().SetCurrentInstance(kSlots, "", -1);
    const size_t asked = dialogs.GetRequests().size();
    const int shows = slots.shows;
    slots.choices = {0};
    EXPECT_EQ(Run(kSlots, "SelectSkip"), kResultSuccess);
    EXPECT_EQ(slots.shows, shows + 1);
    EXPECT_EQ(dialogs.GetRequests().size(), asked);
}

// No instances: the "All_Slots_Empty" question ("Ok": 9), or the new instance at once.
TEST_F(DialogStepsFixture, SelectionOfAnEmptyDevice)
{
    dialogs.SetAnswer("Ok");
    EXPECT_EQ(Run(kChamps, "SelectLoad"), kResultAllSlotsEmpty);
    const auto* question = Find("All_Slots_Empty");
    ASSERT_NE(question, nullptr);
    ASSERT_EQ(question->expected.size(), 1u);
    EXPECT_EQ(slots.shows, 0);

    const size_t before = dialogs.GetRequests().size();
    EXPECT_EQ(Run(kChamps, "SelectFirst"), kResultSuccess);
    EXPECT_EQ(layer.GetLayerState().FindCurrentInstance(kChamps)->name, "NewSaveInstance");
    EXPECT_EQ(dialogs.GetRequests().size(), before);
}

// What cannot run ends with a reason instead of waiting: a package without a registered
// slot item (23, the list closed as an error), a request the core refuses (a load without
// a name: 23), steps without a dispatcher or a slot list (23).
TEST_F(DialogStepsFixture, WhatCannotRunEndsWithItsReason)
{
    ASSERT_EQ(Run(kChamps, "AutoSaveFlow", "Champ1"), kResultSuccess);
    TemplateBinderRegistry::GetInstance()->RegisterCreator(kChamps.Get64(), nullptr);
    layer.GetLayerState().SetCurrentInstance(kChamps, "", -1);
    EXPECT_EQ(Run(kChamps, "SelectLoad"), kResultRefused);
    EXPECT_EQ(slots.closes, 1);
    EXPECT_TRUE(slots.lastCloseError);
    EXPECT_EQ(slots.responsesAlive, 0);

    dialogs.SetAnswer("Abort");
    EXPECT_EQ(Run(kChamps, "AutoLoadFlow"), kResultRefused) << "a multi-instance load needs a name";

    layer.SetItemSelectionUI(nullptr);
    EXPECT_EQ(Run(kChamps, "SelectFirst"), kResultRefused);
    layer.SetDialogDispatcher(nullptr);
    EXPECT_EQ(Run(kChamps, "AutoSaveFlow", "Champ2"), kResultRefused);
    EXPECT_FALSE(Exists("Champ2"));
}

// A ghost save: forward on success and when the player will not free the space (the race
// goes on without it); another device or a failed list deletion goes back. "Retry" asks again.
TEST_F(DialogStepsFixture, GhostSaveGoesOnWithoutTheGhostWhenThePlayerGivesUp)
{
    const uint64_t op = Id("FCO_OPERATION"), space = Id("SAVEGAME_NOT_ENOUGH_SPACE_ERROR_NO_DISABLE"),
                   bkg = Id("SAVEGAME_BKG_DIALOG");
    const struct {
        std::vector<const char*> answers; // empty: room enough
        bool inBackground;
        EResult result;
        int32_t direction;
        std::vector<uint64_t> posted;
    } cases[] = {
        {{}, false, kResultSuccess, BaseBehaviour::kForward, {op}},
        {{"Abort"}, false, kResultContinueWithout, BaseBehaviour::kForward, {op, space}},
        {{"SelectDevice"}, false, kResultSelectDevice, BaseBehaviour::kBack, {op, space}},
        {{"Retry", "Abort"}, false, kResultContinueWithout, BaseBehaviour::kForward, {op, space, space}},
        {{"DeleteFromAList"}, false, kResultUnavailable, BaseBehaviour::kBack, {op, space}},
        {{"DeleteFromAList"}, true, kResultUnavailable, BaseBehaviour::kBack, {op, space, bkg}},
    };
    int round = 0;
    for (const auto& c : cases) {
        layer.GetCore().GetDevice().LimitFreeSpace(c.answers.empty() ? ~uint64_t(0) : 100);
        for (const char* answer : c.answers) dialogs.QueueAnswer(answer);
        BehaviourFlow flow;
        if (c.inBackground) flow.AddParameter(ZUN::CObjectId("DeleteFromAListBkg"), ZUN::GVariant::FromBool(true));
        GhostSaveBehaviour ghost;
        const size_t before = dialogs.GetRequests().size();
        const std::string name = "ChampGhost" + std::to_string(round++);
        const Outcome outcome = Alone(ghost, kChamps, name.c_str(), flow);
        EXPECT_EQ(outcome.result, c.result) << round;
        EXPECT_EQ(outcome.direction, c.direction) << round;
        EXPECT_EQ(PostedSince(before), c.posted) << round;
        EXPECT_EQ(dialogs.GetOpenCount(), 0u) << round;
        EXPECT_EQ(Exists(name.c_str()), c.result == kResultSuccess) << round;
    }
}

// A photo: at the package's instance limit the limit question comes first ("Retry" counts
// again, "Abort" ends with 16 before the photo dialog); out of space, giving up goes back
// with the save's own status.
TEST_F(DialogStepsFixture, PhotoSaveAsksAtTheInstanceLimitAndGoesBackWhenNotSaved)
{
    BehaviourFlow flow;
    {
        PhotoSaveBehaviour photo;
        const Outcome saved = Alone(photo, kChamps, "ChampPhoto1", flow);
        EXPECT_EQ(saved.result, kResultSuccess);
        EXPECT_EQ(saved.direction, BaseBehaviour::kForward);
        EXPECT_EQ(PostedSince(0), std::vector<uint64_t>{Id("SAVEGAME_PHOTO_SAVE_DIALOG")});
        EXPECT_TRUE(Exists("ChampPhoto1"));
    }
    layer.GetCore().GetDevice().LimitFreeSpace(100);
    dialogs.QueueAnswer("Abort");
    {
        PhotoSaveBehaviour photo;
        const size_t before = dialogs.GetRequests().size();
        const Outcome full = Alone(photo, kChamps, "ChampPhoto2", flow);
        EXPECT_EQ(full.result, kResultNoSpace);
        EXPECT_EQ(full.direction, BaseBehaviour::kBack);
        EXPECT_EQ(PostedSince(before),
                  (std::vector<uint64_t>{Id("SAVEGAME_PHOTO_SAVE_DIALOG"), Id("SAVEGAME_PHOTO_SPACE_ERROR")}));
        EXPECT_EQ(dialogs.GetOpenCount(), 0u);
    }
    layer.GetCore().GetDevice().LimitFreeSpace(~uint64_t(0));
    ASSERT_EQ(Run(kChamps, "AutoSaveFlow", "ChampPhoto2"), kResultSuccess);
    ASSERT_EQ(Run(kChamps, "AutoSaveFlow", "ChampPhoto3"), kResultSuccess);
    dialogs.QueueAnswer("Retry");
    dialogs.QueueAnswer("Abort");
    {
        PhotoSaveBehaviour photo;
        const size_t before = dialogs.GetRequests().size();
        const Outcome limit = Alone(photo, kChamps, "ChampPhoto4", flow);
        EXPECT_EQ(limit.result, kResultInstanceLimit);
        EXPECT_EQ(limit.direction, BaseBehaviour::kBack);
        const uint64_t question = Id("SAVEGAME_MAX_NUM_INSTANCES_ERROR");
        EXPECT_EQ(PostedSince(before), (std::vector<uint64_t>{question, question}));
        EXPECT_FALSE(Exists("ChampPhoto4"));
    }
}

// A ghost load is the auto-load with the ghost's own questions.
TEST_F(DialogStepsFixture, GhostLoadAsksItsOwnQuestions)
{
    BehaviourFlow flow;
    dialogs.SetAnswer("Abort");
    GhostLoadBehaviour ghost;
    const Outcome missing = Alone(ghost, kChamps, "ChampGhost9", flow);
    EXPECT_EQ(missing.result, kResultAborted);
    EXPECT_EQ(missing.direction, BaseBehaviour::kBack);
    EXPECT_EQ(PostedSince(0), std::vector<uint64_t>{Id("SAVEGAME_FILE_NOT_FOUND_ERROR_NO_DISABLE")});

    ASSERT_EQ(Run(kChamps, "AutoSaveFlow", "ChampGhost8"), kResultSuccess);
    Corrupt("ChampGhost8");
    GhostLoadBehaviour damaged;
    const size_t before = dialogs.GetRequests().size();
    EXPECT_EQ(Alone(damaged, kChamps, "ChampGhost8", flow).result, kResultAborted);
    EXPECT_EQ(PostedSince(before), std::vector<uint64_t>{Id("SAVEGAME_CORRUPTED_FILE_ERROR_NO_DISABLE")});
}

} // namespace DialogStepsTest
