// The save source over a real save layer: counting instances into items (damaged ones kept,
// vanished ones skipped), previews by name with their header files, a full load that hands
// the page one raw buffer, deletes, and a storage device that goes away mid-listing.
#include "libs/contentbrowser/SaveContentSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cmake/TestTempFolder.h"
#include "libs/contentbrowser/BrowserResults.h"
#include "libs/contentbrowser/BrowserSession.h"
#include "libs/contentbrowser/PictureContent.h"
#include "libs/contentbrowser/SaveCategory.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/contentbrowser/tests/BrowserTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/savesystem/BehaviourContext.h"
#include "libs/savesystem/BehaviourFactory.h"
#include "libs/savesystem/CoreBaseBehaviour.h"
#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/OperationRequest.h"
#include "libs/savesystem/RawBufferTargetBinder.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/savesystem/SelectableList.h"
#include "libs/savesystem/SelectableObj.h"

using namespace BrowserTest;
using namespace SaveSystem;
using Calls = std::vector<std::string>;

namespace {

// What the scripted listing step lists and how its flow ends.
struct ListingScript {
    // One instance as the storage would report it. An empty preview means that no header file is
    // attached to it.
    struct Entry {
        std::string name;
        SelectableObj::State state;
        std::string preview;
    };
    std::vector<Entry> entries;
    EResult result = kResultSuccess;
    // Frames the step waits before listing (a device event can come meanwhile).
    int waitTicks = 0;
    // Written by the step and read by the tests: the instance names and the number of files the
    // last operation asked for. The fields above go the other way.
    std::vector<std::string> namesAsked;
    size_t filesAsked = 0;
};
// Global because the factory creates the steps from their names, so a test has no object to hand
// its script to. Configure resets it for each test.
ListingScript g_listing;

class ScriptedListing : public BaseBehaviour {
public:
    // Takes whatever result the flow brings, so the script alone decides the outcome.
    bool Accepts(EResult) override { return true; }
    bool Configure(EResult) override
    {
        // Copied for each run, so counting down does not use up the script's value and a repeated
        // operation waits just as long.
        m_iWait = g_listing.waitTicks;
        // No filter means that every instance is wanted. It is recorded as an empty list, so names
        // left by an earlier operation cannot be mistaken for this one's.
        g_listing.namesAsked = m_pHandle->m_pNameFilter ? *m_pHandle->m_pNameFilter : std::vector<std::string>{};
        g_listing.filesAsked = m_pHandle->m_pFileFilter ? m_pHandle->m_pFileFilter->size() : 0;
        return true;
    }
    bool Execute() override
    {
        // With waitTicks = 3 the step returns false three times and lists on the fourth call. With
        // 0 it lists at once.
        if (m_iWait-- > 0) return false;
        // The handle may carry no list. The step then does nothing but report the scripted result.
        if (SelectableList* list = m_pHandle->m_pItemList) {
            list->Begin(0);
            for (const ListingScript::Entry& e : g_listing.entries) {
                auto item = std::make_unique<PlainSelectableObj>();
                item->m_pInstanceName = std::make_shared<const std::string>(e.name);
                item->m_eState = e.state;
                if (!e.preview.empty()) item->m_files[ZUN::CObjectId("Preview")].assign(e.preview.begin(), e.preview.end());
                list->Commit(std::move(item));
            }
            list->End();
        }
        // Set whether or not anything was listed, so a test can pair entries with a failure.
        m_eResult = g_listing.result;
        m_iDirection = kForward;
        return true;
    }

private:
    int m_iWait = 0;
};

// Saves or loads the operation's instance through the core, as the game's steps do; a load
// reads the body files the handle names.
template <int32_t Kind>
class StoreStep : public CoreBaseBehaviour {
public:
    bool Accepts(EResult) override { return true; }
    bool Configure(EResult) override { return true; }
    // Works in two phases: the first call prepares and starts the core request, and later calls
    // poll until it has ended. Nothing here blocks, so the caller has to keep updating the layer.
    bool Execute() override
    {
        if (!m_bRunning) {
            const LayerState& state = *m_pContext->pLayerState;
            m_status.Reset();
            m_request.Reset();
            // Kept in a member and not a local, because the request is given its address and goes
            // on after this call returns.
            m_filter.files = m_pHandle->m_pFileFilter ? *m_pHandle->m_pFileFilter : std::vector<ZUN::CObjectId>{};
            const bool load = Kind == OperationRequest::kLoad;
            PrepareCoreRequest(m_request, state.GetOperationPackage(), Kind, load ? &m_filter : nullptr, load ? 2 : 3,
                               state.GetOperationName().c_str(), m_pHandle->m_iInstanceSlot);
            // A request that could not be prepared ends the step with that status. Nothing has
            // been bound or started yet, so there is nothing to undo.
            if (m_status.GetStatus() != kResultPrepared) {
                Finish(m_status.GetStatus());
                return true;
            }
            // The buffers are attached after the request is prepared and before it runs, since the
            // run reads from them or writes into them.
            AttachBindings(m_request);
            RunCoreRequest(m_request, true);
            m_bRunning = true;
            return true;
        }
        if (!HasOperationEnded()) return false;
        Finish(m_status.GetStatus());
        return true;
    }

private:
    bool m_bRunning = false;
    RequestFilter m_filter;
};

// Keeps the preview bytes it is shown as the picture's text.
struct TextDecorator : IContentItemDecorator {
    // Borrowed from the test. The vector has to outlive the browser's session, which owns this
    // decorator.
    std::vector<std::string>* seen;
    explicit TextDecorator(std::vector<std::string>* s) : seen(s) {}
    void Decorate(ContentItem& item, const std::vector<ContentItemData>& files) override
    {
        for (const ContentItemData& f : files) {
            // Built from pointer and size, since the file bytes carry no terminator.
            std::string text(static_cast<const char*>(f.data), size_t(f.size));
            seen->push_back(std::string(item.GetName()) + ":" + text);
            if (auto* picture = dynamic_cast<PictureContent*>(&item)) picture->AddText(text);
        }
    }
};

// The package the tests save and load: one header file, Preview, and two body files. Extra is
// there so that a category can ask for two raw buffers.
const char* kCore = R"(<SaveCore>
  <PackageDescriptors>
    <PackageDescriptor>
      <PackageId>PhotoPackage</PackageId><Name>Photo</Name>
      <IsMultiInstance>yes</IsMultiInstance><MaxMultiInstancePackages>16</MaxMultiInstancePackages>
      <SaveFiles>
        <SaveFile><Id>Preview</Id><FileName>Preview</FileName><Type>header</Type><Contains>memory</Contains></SaveFile>
        <SaveFile><Id>Photo</Id><FileName>Photo</FileName><Type>body</Type><Contains>memory</Contains></SaveFile>
        <SaveFile><Id>Extra</Id><FileName>Extra</FileName><Type>body</Type><Contains>memory</Contains></SaveFile>
      </SaveFiles>
    </PackageDescriptor>
  </PackageDescriptors>
</SaveCore>)";

// Each flow has a single step. The behaviour ids must match the names registered in
// SetUpTestSuite, and the flow ids must match those used by Category and Save.
const char* kFlows = R"(<BehaviourFlows>
  <BehaviourFlow><FlowId>Save</FlowId><BehaviourList><BehaviourId>TestStoreSave</BehaviourId></BehaviourList></BehaviourFlow>
  <BehaviourFlow><FlowId>Load</FlowId><BehaviourList><BehaviourId>TestStoreLoad</BehaviourId></BehaviourList></BehaviourFlow>
  <BehaviourFlow><FlowId>List</FlowId><BehaviourList><BehaviourId>TestListing</BehaviourId></BehaviourList></BehaviourFlow>
</BehaviourFlows>)";

// Builds the category with the body files a test wants. Counting, previews and deleting all run
// the scripted List flow, so g_listing controls them. Only loading goes through the real store
// step.
std::string Category(const char* body)
{
    return std::string(R"(<R><ContentSource key="SaveContentSource"><Category key="Photos" content="PictureContent">
  <PoolConfig><WindowSize>5</WindowSize><StepSize>5</StepSize></PoolConfig>
  <PackageId>PhotoPackage</PackageId>
  <HeaderStructure><Item ID="Preview"/></HeaderStructure>
  <BodyStructure>)") + body + R"(</BodyStructure>
  <CountBehaviourFlow>List</CountBehaviourFlow><EnumBehaviourFlow>List</EnumBehaviourFlow>
  <LoadBehaviourFlow>Load</LoadBehaviourFlow><DeleteBehaviourFlow>List</DeleteBehaviourFlow>
</Category></ContentSource></R>)";
}

// The layer, the user and the decorated list come before the browser, so they are destroyed after
// it. The browser's source, sessions and decorators hold pointers to them.
struct SaveBrowsing : ::testing::Test {
    std::string folder;
    SaveSystemLayer layer;
    RecordingUser user;
    std::vector<std::string> decorated;
    ContentBrowser browser;
    SaveContentSource* source = nullptr;
    uint32_t savedOptions = 0;

    // Registration goes to the one shared factory, so it is done once for the suite and before the
    // first test loads flows that name these steps.
    static void SetUpTestSuite()
    {
        BehaviourFactory* factory = BehaviourFactory::GetInstance();
        factory->Register<ScriptedListing>("TestListing");
        factory->Register<StoreStep<OperationRequest::kSave>>("TestStoreSave");
        factory->Register<StoreStep<OperationRequest::kLoad>>("TestStoreLoad");
    }
    void SetUp() override { Configure(R"(<Item ID="Photo" Type="RawBuffer" MaxSize="64"/>)"); }
    void Configure(const char* body)
    {
        g_listing = ListingScript{};
        // The XML options belong to the shared manager and not to this fixture. They are saved
        // here and put back in TearDown, so that other tests are not affected.
        savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(savedOptions | CXR_XmlMng::kOptionParseXml);
        // Gives each test its own folder, so no instance saved by one test is found by the next.
        static int run = 0;
        folder = QelTest::TempFolder() + "savebrowse_" + std::to_string(run++);
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/Core.xml") << kCore;
        std::ofstream(folder + "/Flows.xml") << kFlows;
        std::ofstream(folder + "/Layer.xml") << "<SaveSystemLayer><CoreFile>" << folder << "/Core.xml</CoreFile><FlowsFile>"
                                             << folder << "/Flows.xml</FlowsFile></SaveSystemLayer>";
        layer.SetRootFolder(folder.c_str());
        layer.Initialize();
        std::string error;
        ASSERT_TRUE(layer.LoadConfiguration((folder + "/Layer.xml").c_str(), &error)) << error;
        ASSERT_TRUE(layer.PreparePackages());
        browser.LoadConfiguration(nullptr, "Data/NoSuchContentBrowser.xml");
        // Borrowed from the browser, and fetched only after LoadConfiguration. The source needs
        // its layer before the first session is opened.
        source = static_cast<SaveContentSource*>(browser.GetSource(SaveContentSource::kType.GetId()));
        source->SetLayer(&layer);
        Reconfigure(body);
    }
    // Reads the category from text and closes the document straight after. It can be called again
    // to replace the body files, but this has to happen before the session is opened.
    void Reconfigure(const char* body)
    {
        CXR_XmlDoc* doc = ParseDocument(Category(body));
        browser.ReadConfiguration(*doc->GetRootElement());
        GetXmlManager()->Close(doc);
    }
    // Closing takes several frames, because the source may still be working on an operation. The
    // loop drives both the layer and the browser until the session is gone, with a limit so that a
    // stuck operation cannot hang the test run.
    void TearDown() override
    {
        browser.CloseSession(&user, false);
        for (int i = 0; i < 20000 && browser.GetClosingCount() > 0; ++i) Frame();
        GetXmlManager()->SetOptions(savedOptions);
    }
    void Frame()
    {
        // The layer goes first, so an operation that ends in this frame is seen by the browser in
        // the same frame. The short sleep gives the storage work time to advance and is skipped
        // when nothing is running.
        layer.Update();
        browser.Update(0.f);
        if (layer.IsBusy()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // Frames until the page hears `what` (bounded).
    bool RunUntil(const std::string& what)
    {
        // Looks at the calls before running a frame, so a call already recorded returns true at
        // once. Clear user.calls first when waiting for a repeated one such as "finished PROCEED".
        for (int i = 0; i < 20000; ++i) {
            for (const std::string& c : user.calls)
                if (c == what) return true;
            Frame();
        }
        return false;
    }
    void Open()
    {
        browser.OpenSession(&user, ZUN::CObjectId("Photos"), std::make_unique<TextDecorator>(&decorated));
        // Waits for the first count to finish. The calls are left in place, since one test reads
        // the "created" ones. A failed check leaves only this helper and not the test that called
        // it.
        ASSERT_TRUE(RunUntil("finished PROCEED"));
    }
    BrowserSession* Session() { return browser.FindSession(&user); }
    void Save(const char* name, const std::vector<uint8_t>& photo)
    {
        // Every file of the instance is written: the photo, a preview and the extra file.
        std::vector<uint8_t> blocks[3] = {photo, {'p', 'v'}, {'x'}};
        const char* files[3] = {"Photo", "Preview", "Extra"};
        RawBufferTargetBinder* binders[3];
        for (int i = 0; i < 3; ++i) {
            binders[i] = MemNew<RawBufferTargetBinder>();
            binders[i]->Init(blocks[i].data(), uint32_t(blocks[i].size()), 0, nullptr);
            ASSERT_TRUE(layer.BindTarget(ZUN::CObjectId("PhotoPackage"), ZUN::CObjectId(files[i]), binders[i]));
        }
        OperationHandle handle;
        layer.StartOperation(&handle, ZUN::CObjectId("PhotoPackage"), ZUN::CObjectId("Save"), name);
        // The handle is a local variable, so the function may not return while the operation runs.
        for (int i = 0; i < 20000 && layer.IsBusy(); ++i) Frame();
        // Unbound so that a later load can bind its own targets to the same files. The full-load
        // test also checks that no binder is left for Photo.
        for (RawBufferTargetBinder* binder : binders) layer.UnbindTarget(binder);
        ASSERT_EQ(handle.GetResult(), kResultSuccess);
    }
};

} // namespace

TEST_F(SaveBrowsing, CountingKeepsADamagedInstanceAndSkipsAVanishedOne)
{
    struct Case {
        const char* name;
        SelectableObj::State second;
        // The indices the page is told about. A missing instance leaves a gap: Photo3 keeps index
        // 2 and does not move up to 1.
        std::vector<int32_t> indices;
    };
    const Case cases[] = {
        {"corrupted", SelectableObj::kStateCorrupted, {0, 1, 2}},
        {"missing", SelectableObj::kStateMissing, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.calls.clear();
        g_listing.entries = {{"Photo1", SelectableObj::kStateLoaded, ""},
                             {"Photo2", c.second, ""},
                             {"Photo3", SelectableObj::kStateLoaded, ""}};
        Open();
        std::vector<int32_t> created;
        // "created " has 8 characters, so substr(8) leaves the number: "created 2" gives 2.
        for (const std::string& call : user.calls)
            if (call.rfind("created ", 0) == 0) created.push_back(std::stoi(call.substr(8)));
        EXPECT_EQ(created, c.indices);
        if (c.second == SelectableObj::kStateCorrupted) {
            ContentItem* damaged = Session()->GetItem(1);
            ASSERT_NE(damaged, nullptr);
            EXPECT_TRUE(damaged->IsCorrupted());
            // Counting as loaded keeps the item out of later preview requests, which ask only for
            // items that are not loaded.
            EXPECT_TRUE(damaged->IsLoaded()) << "a damaged picture is never read again";
            EXPECT_FALSE(Session()->GetItem(0)->IsCorrupted());
        }
        EXPECT_EQ(g_listing.filesAsked, 1u) << "the count reads the header files";
        EXPECT_FALSE(source->IsBusy());
        browser.CloseSession(&user, false);
        // Lets the closed session end before the next case opens one for the same user.
        for (int i = 0; i < 5; ++i) Frame();
    }
}

TEST_F(SaveBrowsing, PreviewsAreListedByNameAndDecoratedWithTheirHeaderFiles)
{
    g_listing.entries = {{"Photo1", SelectableObj::kStateLoaded, ""},
                         {"Photo2", SelectableObj::kStateLoaded, ""},
                         {"Photo3", SelectableObj::kStateLoaded, ""}};
    Open();
    // The listing answers in its own order; the damaged one is marked, not decorated.
    g_listing.entries = {{"Photo3", SelectableObj::kStateLoaded, "third"},
                         {"Photo2", SelectableObj::kStateCorrupted, ""},
                         {"Photo1", SelectableObj::kStateLoaded, "first"}};
    SlidingWindow* window = browser.GetWindow(&user);
    window->SetItemCount(3);
    window->MoveTo(0, true);
    // Open has already recorded a "finished PROCEED", which would satisfy the wait below at once.
    // The preview operation has not started yet, so nothing of it is lost.
    user.calls.clear();
    ASSERT_TRUE(RunUntil("finished PROCEED"));
    // The names go out in index order. The decorator then runs in the listing's order, while the
    // page hears "ready" in index order again.
    EXPECT_EQ(g_listing.namesAsked, (std::vector<std::string>{"Photo1", "Photo2", "Photo3"}));
    EXPECT_EQ(decorated, (std::vector<std::string>{"Photo3:third", "Photo1:first"}));
    // The damaged item is announced as ready too, and the operation still ends with PROCEED: one
    // bad instance does not fail the whole run.
    EXPECT_EQ(user.calls, (Calls{"started", "ready 0", "ready 1", "ready 2", "finished PROCEED"}));
    EXPECT_TRUE(Session()->GetItem(1)->IsCorrupted());
    auto* first = dynamic_cast<PictureContent*>(Session()->GetItem(0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetText(0), nullptr);
    EXPECT_EQ(*first->GetText(0), "first");
}

TEST_F(SaveBrowsing, TheDeviceGoingAwayDuringAListingMakesTheSessionCountAgain)
{
    g_listing.entries = {{"Photo1", SelectableObj::kStateLoaded, ""}};
    Open();
    // Keeps the preview listing unfinished for a few frames, so the operation can be ended from
    // outside while it is under way.
    g_listing.waitTicks = 3;
    SlidingWindow* window = browser.GetWindow(&user);
    window->SetItemCount(1);
    window->MoveTo(0, true);
    user.calls.clear();
    while (!layer.IsBusy()) Frame();
    const EResult gone = kResultDeviceNotReady;
    // Ends the operation through the source's own handle with the result of a lost device, in
    // place of the one the script would give.
    const_cast<OperationHandle&>(source->GetHandle()).NotifyOperationEnd(gone);
    ASSERT_TRUE(RunUntil("reset"));
    // A lost device counts as changed content and not as an ordinary failure, so the reset follows
    // the STOP.
    EXPECT_EQ(user.calls, (Calls{"started", "finished STOP", "reset"}));
    EXPECT_EQ(Session()->GetItemCount(), 0u);
    // The script still lists Photo1, so the new count creates it again at index 0, now without
    // waiting.
    g_listing.waitTicks = 0;
    user.calls.clear();
    ASSERT_TRUE(RunUntil("created 0")) << "counted again";
}

TEST_F(SaveBrowsing, AFullLoadHandsThePageTheOneRawBufferWithTheBytesRead)
{
    // Really written to the test's folder, because the load flow reads through the core and not
    // from the script. The listing below only makes the item appear in the session.
    Save("Photo1", {1, 2, 3, 4, 5, 6, 7});
    g_listing.entries = {{"Photo1", SelectableObj::kStateLoaded, ""}};
    Open();
    user.calls.clear();
    EXPECT_NE(browser.LoadItem(Session()->GetItem(0), &user), 0u);
    ASSERT_TRUE(RunUntil("finished PROCEED"));
    EXPECT_EQ(user.calls, (Calls{"started", "data 0", "finished PROCEED"}));
    // 7 is the number of bytes saved and read. The buffer's maximum of 64 must not be reported as
    // the size.
    EXPECT_EQ(user.dataBytes, (std::vector<uint64_t>{7}));
    EXPECT_FALSE(source->IsBusy());
    EXPECT_EQ(layer.GetBinder(ZUN::CObjectId("PhotoPackage"), ZUN::CObjectId("Photo")), nullptr)
        << "the load's binders go with it";
}

TEST_F(SaveBrowsing, ALoadOfTwoRawBuffersReportsNoData)
{
    Save("Photo1", {9, 9, 9});
    // The session is opened after this, so its load uses both files. Save wrote Extra as well,
    // which lets the load succeed.
    Reconfigure(R"(<Item ID="Photo" Type="RawBuffer" MaxSize="64"/><Item ID="Extra" Type="RawBuffer" MaxSize="64"/>)");
    g_listing.entries = {{"Photo1", SelectableObj::kStateLoaded, ""}};
    Open();
    user.calls.clear();
    browser.LoadItem(Session()->GetItem(0), &user);
    ASSERT_TRUE(RunUntil("finished PROCEED"));
    // With two raw buffers there is no single one to hand over, so the "data" call is left out
    // while the load still ends with PROCEED.
    EXPECT_EQ(user.calls, (Calls{"started", "finished PROCEED"}));
    EXPECT_TRUE(user.dataBytes.empty());
}

TEST_F(SaveBrowsing, AStorageFailureEndsWithStopAndADeleteRemovesTheItem)
{
    g_listing.entries = {{"Photo1", SelectableObj::kStateLoaded, ""}, {"Photo2", SelectableObj::kStateLoaded, ""}};
    Open();
    ContentItem* second = Session()->GetItem(1);
    g_listing.entries.clear();
    // The delete runs the List flow, so this result becomes its outcome. A failed delete must
    // leave both items in the session.
    g_listing.result = kResultReadWriteError;
    user.calls.clear();
    browser.DeleteItem(Session()->GetItem(0), &user);
    ASSERT_TRUE(RunUntil("finished STOP"));
    EXPECT_EQ(Session()->GetItemCount(), 2u);

    g_listing.result = kResultSuccess;
    user.calls.clear();
    browser.DeleteItem(Session()->GetItem(0), &user);
    ASSERT_TRUE(RunUntil("finished PROCEED"));
    EXPECT_EQ(user.calls, (Calls{"started", "removed 0", "finished PROCEED"}));
    // The same object that was at index 1: removing item 0 moved it down and did not create it
    // again.
    EXPECT_EQ(Session()->GetItem(0), second);
}

TEST_F(SaveBrowsing, AnAbortedFlowTurnsAutosaveOff)
{
    g_listing.entries = {{"Photo1", SelectableObj::kStateLoaded, ""}};
    // The count itself is aborted, so the session never gets its items. Besides the STOP for the
    // page, the source switches autosave off on the layer it was given.
    g_listing.result = kResultAborted;
    browser.OpenSession(&user, ZUN::CObjectId("Photos"), nullptr);
    ASSERT_TRUE(RunUntil("finished STOP"));
    EXPECT_FALSE(layer.IsAutosaveEnabled());
}
