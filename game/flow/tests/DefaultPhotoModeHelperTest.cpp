// The photo mode's save side: the first count told after set-up, a capture's images taken
// and saved with their texts and record, each ending of a save told (only a saved photo is a
// success, its count waiting for a layer taken meanwhile), and nothing started while the save
// layer is busy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/flow/modules/DefaultPhotoModeHelper.h"
#include "game/flow/modules/StartupModules.h"
#include "game3d/resources/ScreenshotComponent.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/genericlib/BufferMemoryAllocator.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/DefaultWorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "libs/savesystem/PackageDescriptor.h"

using namespace RenderLib;

namespace {

// A save layer that carries out nothing: it writes down what is asked of it and leaves each
// request running until the test ends it through EndRequest. The busy mark is the test's alone;
// starting an operation neither sets nor checks it, so a start on a busy layer would show up in
// the log.
class PhotoLayer : public ISaveLayerAccess {
public:
    std::vector<std::string> log;
    std::vector<std::string> bound;
    SaveSystem::PackageDescriptor photos;
    bool busy = false;
    // The limit of 40 is what the page gets as the second number of a count: 7 counted instances
    // are told as {7, 40}.
    PhotoLayer() { photos.maxInstances = 40; }
    bool IsBusy() const override { return busy; }
    void StartOperation(SaveSystem::OperationHandle& request, const ZUN::CObjectId& package, const ZUN::CObjectId& flow,
                        const char* name) override
    {
        // A count gives "start PhotoPackage PhotoCountFlow". An unexpected package or flow shows
        // as "?", and an instance name adds " named", so the exact comparisons in the tests also
        // prove that no name was passed.
        log.push_back(std::string("start ") + (package.EqualsName("PhotoPackage") ? "PhotoPackage " : "? ") +
                      (flow.EqualsName("PhotoCountFlow")  ? "PhotoCountFlow"
                       : flow.EqualsName("PhotoSaveFlow") ? "PhotoSaveFlow"
                                                          : "?") +
                      (name ? " named" : ""));
        // The helper's Update finds the request running, and so tells nothing, until a test writes
        // another result.
        request.m_eResult = SaveSystem::kResultRunning;
    }
    void SetAutosaveEnabled(bool enable, bool force) override
    {
        // A forced change reads "autosave off forced", so a search for exactly "autosave off"
        // finds the unforced one alone.
        log.push_back(std::string("autosave ") + (enable ? "on" : "off") + (force ? " forced" : ""));
    }
    bool MakeInstanceName(std::string&, const ZUN::CObjectId&, const char*) const override { return false; }
    const SaveSystem::PackageDescriptor* GetPackageDescriptor(const ZUN::CObjectId& package) const override
    {
        return package.EqualsName("PhotoPackage") ? &photos : nullptr;
    }
    bool BindTarget(const ZUN::CObjectId& package, const ZUN::CObjectId& file, SaveSystem::BaseTargetBinder*) override
    {
        // Names are kept in the order they are bound, which the set-up test compares. A file or
        // package not listed is accepted too but leaves no entry.
        for (const char* name : {"CustomName", "CustomDescription", "FixedName", "Preview", "Photo", "Upload", "Info"})
            if (file.EqualsName(name) && package.EqualsName("PhotoPackage")) bound.emplace_back(name);
        return true;
    }
    // As the game's layer: a bound binder is the layer's, deleted when it is unbound.
    void UnbindTarget(SaveSystem::BaseTargetBinder* binder) override
    {
        // The list holds names, not binders, so the last name goes whichever binder is unbound.
        // What counts is that the list ends empty; which file was let go cannot be read from it.
        // Each unbinding needs a recorded binding before it, since pop_back requires a non-empty
        // vector.
        bound.pop_back();
        MemDeleteObject(binder);
    }
};

// Records what the helper tells its listener, one list for each kind of notice, so that tests can
// check the order and the number of notices as well as their values.
struct Page : DefaultPhotoModeHelper::IListener {
    std::vector<std::string> results;
    std::vector<std::pair<int32_t, int32_t>> counts;
    int pictures = 0;
    std::vector<bool> captures;
    // Run as a result is told (what the page's own notices may start on the layer).
    std::function<void(const char*)> onResult;
    void OnPhotoResult(const char* result) override
    {
        results.emplace_back(result);
        // Called after the result is recorded and still inside the helper's own call, so a test
        // can change the layer before the helper goes on with its next step.
        if (onResult) onResult(result);
    }
    // A null picture is not counted, so a count of one proves that a real texture arrived.
    void OnPicture(ZUN::ITexture* picture) override { pictures += picture ? 1 : 0; }
    void OnCaptureDone(bool ok) override { captures.push_back(ok); }
    void OnPhotoCount(int32_t count, int32_t limit) override { counts.emplace_back(count, limit); }
};

// Gives keys that lead to no database entry, which makes the fixed name fall back to its UNKNOWN_
// texts.
struct Host : DefaultPhotoModeHelper::IHost {
    ZUN::CObjectId GetCategoryKey() const override { return ZUN::CObjectId("NO_CATEGORY"); }
    ZUN::CObjectId GetRallyKey() const override { return ZUN::CObjectId("NO_RALLY"); }
    ZUN::CObjectId GetStageKey() const override { return ZUN::CObjectId("NO_STAGE"); }
    ZUN::CObjectId GetDriverKey() const override { return ZUN::CObjectId("NO_DRIVER"); }
    ZUN::CObjectId GetRosterKey() const override { return ZUN::CObjectId("NO_ROSTER"); }
};

// Adds to the world fixture what a photo needs: the photo buffer, a running worker, a scene with a
// screen capture section and a helper with a fixed clock. Setup of the helper is left to each
// test, because it already asks for the first count and some tests must change the layer or add a
// component before that.
class PhotoHelper : public TWorldFixture<> {
protected:
    void SetUp() override
    {
        TWorldFixture<>::SetUp();
        // The buffer is shared by the process, so TearDown resets it. Asking for 16 MiB and
        // requiring at least 8 leaves room for an allocator that settles for less than was asked.
        ASSERT_TRUE(ZUN::CBufferMemoryAllocator::GetInstance()->Initialise(16 * 1024 * 1024));
        ASSERT_GE(ZUN::CBufferMemoryAllocator::GetInstance()->GetBufferSize(), size_t(8 * 1024 * 1024));
        // Started before any capture, because the images are compressed on this worker; without it
        // Capture would wait until its bound.
        m_worker.Start(m_engine->GetThreadManager());
        ZUN::CGrowableArray<SceneEntryDesc> entries;
        auto* capture = CreateRenderSectionById(kSectionScreenCapture, kPlugInNone, kSorterNone, kReflectionNone);
        ASSERT_NE(capture, nullptr);
        capture->SetName("PhotoMode");
        m_world->AttachRenderSection("Photo", capture);
        entries.EmplaceBack(capture, kSkipVisibility, SceneEntryTargets{2, 2, 1, 1, 2, 0});
        auto* scene = MemNew<CDefaultWorldScene>();
        // The name has to match the one Capture hashes for StartPhotoMode.
        scene->SetName("PhotoScene");
        m_world->AddScene(scene, entries, nullptr);
        // Everything enabled is the starting state that the tests compare with after photo mode
        // has let go of the world.
        m_world->SetEnabledAll(ZUN::kWorldAll);
        Frame();
        m_helper = std::make_unique<DefaultPhotoModeHelper>(&m_layer);
        // A fixed time makes the name and the record predictable. The fields follow std::tm:
        // months count from 0 and years from 1900, so 11 and 126 give December 2026, written
        // "15,12,2026,21,30,05".
        m_helper->SetClock([] {
            std::tm t{};
            t.tm_mday = 15;
            t.tm_mon = 11;
            t.tm_year = 126;
            t.tm_hour = 21;
            t.tm_min = 30;
            t.tm_sec = 5;
            return t;
        });
    }
    void TearDown() override
    {
        // The helper goes first, while the layer it unbinds its files from, the worker and the
        // world are still there. The worker stops before the buffer is reset, so no compression
        // can still be using a block of it.
        m_helper.reset();
        Frame();
        m_worker.Stop();
        ZUN::CBufferMemoryAllocator::GetInstance()->Reset();
        TWorldFixture<>::TearDown();
    }
    // Binds the files and asks for the first count. That count starts at once on a free layer and
    // stays due on a busy one, so set the busy mark before calling this if a test needs it.
    void SetupHelper()
    {
        m_helper->Setup(&m_host, nullptr, &m_page, m_engine->GetThreadManager(), &m_worker);
    }
    // Plays the layer's part at the end of an operation: the result and the counted number are
    // written into the helper's request, and one Update lets the helper act on them. The number
    // matters when a count ends; for a save it is left at 0.
    void EndRequest(SaveSystem::EResult result, int32_t counted = 0)
    {
        m_helper->GetRequest().m_eResult = result;
        m_helper->GetRequest().m_iCountedInstances = counted;
        m_helper->Update();
    }
    void Capture()
    {
        // An ASSERT in a helper method returns from this method alone, so the test goes on after a
        // failed start and its own expectations have to catch it.
        ASSERT_TRUE(m_helper->StartPhotoMode(m_world, ZUN::Hash64("PhotoScene")));
        // A millisecond between frames lets a loaded machine's worker get to the
        // compressions (bounded at about ten seconds).
        for (int i = 0; i < 10000 && m_helper->GetCapture().IsRunning(); ++i) {
            // The capture needs frames to advance as well as the worker. Reaching the bound is not
            // reported here; the page's list of finished captures then lacks its entry.
            Frame();
            ZUN::Sleep(1);
        }
    }

    WorkingThread m_worker;
    PhotoLayer m_layer;
    Page m_page;
    Host m_host;
    std::unique_ptr<DefaultPhotoModeHelper> m_helper;
};

TEST_F(PhotoHelper, SetupBindsTheSevenFilesAndTheFirstCountIsTold)
{
    SetupHelper();
    EXPECT_EQ(m_layer.bound, (std::vector<std::string>{"CustomName", "CustomDescription", "FixedName", "Preview",
                                                       "Photo", "Upload", "Info"}));
    ASSERT_EQ(m_layer.log, std::vector<std::string>{"start PhotoPackage PhotoCountFlow"});
    // The request still says running, so this Update must leave the page alone.
    m_helper->Update();
    EXPECT_TRUE(m_page.counts.empty()) << "nothing while the count runs";
    EndRequest(SaveSystem::kResultSuccess, 7);
    EXPECT_EQ(m_page.counts, (std::vector<std::pair<int32_t, int32_t>>{{7, 40}}));
    EXPECT_FALSE(m_helper->IsCounting());
    // Destroying the helper unbinds its files. TearDown resets the pointer again, which does
    // nothing on an empty one.
    m_helper.reset();
    EXPECT_TRUE(m_layer.bound.empty()) << "every binding let go";
}

TEST_F(PhotoHelper, ACapturedPhotoIsSavedWithItsTextsAndRecord)
{
    SetupHelper();
    EndRequest(SaveSystem::kResultSuccess, 0);
    // Set before the capture, since the record describes the settings the picture was taken with.
    m_helper->SetHighDetail(false);
    Capture();
    EXPECT_EQ(m_page.pictures, 1);
    EXPECT_EQ(m_page.captures, std::vector<bool>{true});
    ASSERT_FALSE(m_helper->GetPhoto().empty());
    ASSERT_FALSE(m_helper->GetPreview().empty());
    ASSERT_FALSE(m_helper->GetUpload().empty());

    ASSERT_TRUE(m_helper->SavePhoto());
    EXPECT_EQ(m_layer.log.back(), "start PhotoPackage PhotoSaveFlow");
    // Nothing the database knows: the fixed name says so, and the date is the clock's.
    EXPECT_EQ(std::u16string(m_helper->GetFixedName()),
              u"15,12,2026,21,30,05,UNKNOWN_CATEGORY,UNKNOWN_RIDER,UNKNOWN_RALLY,UNKNOWN_VEHICLE");
    const SaveSystem::PhotoInfo& info = m_helper->GetInfo();
    EXPECT_EQ(info.m_uiYear, 2026u);
    EXPECT_EQ(info.m_uiMonth, 12u);
    EXPECT_EQ(info.m_uiUnusedHash1, 1u) << "taken without the high-detail settings";
    EXPECT_EQ(std::u16string(info.m_wszCustomDriverTexts), u"  ");
    EXPECT_EQ(info.m_uiChecksum, info.ComputeChecksum(m_helper->GetUpload().data(), m_helper->GetUpload().size()));
    EXPECT_NE(info.m_uiChecksum, info.ComputeChecksum(nullptr, 0)) << "the upload image is part of the check";

    // This one Update both tells the success and starts the count that follows, so the log already
    // ends with the count flow.
    EndRequest(SaveSystem::kResultSuccess);
    EXPECT_EQ(m_page.results, std::vector<std::string>{"SUCCESS"});
    EXPECT_EQ(m_layer.log.back(), "start PhotoPackage PhotoCountFlow") << "a saved photo is counted again";
}

// Runs one captured photo through each listed ending of a save. The images stay with the helper
// after a save, successful or not, so a single capture serves all the rows.
TEST_F(PhotoHelper, OnlyASavedPhotoIsASuccess)
{
    SetupHelper();
    EndRequest(SaveSystem::kResultSuccess, 0);
    Capture();
    // The result the layer ends the save with, the text the page must get, and whether the helper
    // must ask for autosave to be turned off.
    struct Row {
        SaveSystem::EResult code;
        const char* told;
        bool autosaveAsked;
    };
    // An aborted save is the one row that asks for autosave off; a save ending because autosave is
    // disabled already asks for nothing. Even an idle result counts as a failed save here, because
    // a save had been started.
    const Row rows[] = {
        {SaveSystem::kResultSuccess, "SUCCESS", false},       {SaveSystem::kResultAborted, "FAIL", true},
        {SaveSystem::kResultNoSpace, "FAIL", false},          {SaveSystem::kResultInstanceLimit, "FAIL", false},
        {SaveSystem::kResultReadWriteError, "FAIL", false},   {SaveSystem::kResultContinueWithout, "FAIL", false},
        {SaveSystem::kResultAutosaveDisabled, "FAIL", false}, {SaveSystem::kResultIdle, "FAIL", false},
    };
    for (const Row& row : rows) {
        // Emptied for each row, so the exact comparison below sees the notices of this save alone.
        m_page.results.clear();
        m_layer.log.clear();
        ASSERT_TRUE(m_helper->SavePhoto()) << row.code;
        EndRequest(row.code);
        EXPECT_EQ(m_page.results, std::vector<std::string>{row.told}) << row.code;
        const bool asked = std::find(m_layer.log.begin(), m_layer.log.end(), "autosave off") != m_layer.log.end();
        EXPECT_EQ(asked, row.autosaveAsked) << row.code;
        EXPECT_FALSE(m_helper->IsSaving());
        // A successful save leaves its count running, and SavePhoto refuses while a count is
        // running or due. Ending it here lets the next row save.
        if (m_helper->IsCounting()) EndRequest(SaveSystem::kResultSuccess, 1);
    }
}

TEST_F(PhotoHelper, NothingStartsWhileTheLayerIsBusy)
{
    // Set before the helper's set-up, so the very first count meets a busy layer.
    m_layer.busy = true;
    SetupHelper();
    EXPECT_TRUE(m_layer.log.empty());
    EXPECT_TRUE(m_page.results.empty()) << "the first count waits for the layer instead of reading as ended";
    EXPECT_TRUE(m_helper->IsCounting());
    // Taking the picture does not involve the save layer, so it works while the layer is busy and
    // a count is due. The refusal below therefore comes from the layer or the count, not from a
    // missing photo.
    Capture();
    EXPECT_FALSE(m_helper->SavePhoto());
    EXPECT_TRUE(m_layer.log.empty());
    // A refused save is told within SavePhoto itself, with no Update in between.
    EXPECT_EQ(m_page.results, std::vector<std::string>{"FAIL"});
    m_helper->Update();
    EXPECT_EQ(m_page.results.size(), 1u) << "an idle request is not taken as an ended save";
    EXPECT_TRUE(m_layer.log.empty());
    m_layer.busy = false;
    // A count that is due starts in the first Update that finds the layer free; nobody has to ask
    // for it again.
    m_helper->Update();
    EXPECT_EQ(m_layer.log, std::vector<std::string>{"start PhotoPackage PhotoCountFlow"});
    EndRequest(SaveSystem::kResultSuccess, 2);
    EXPECT_EQ(m_page.counts, (std::vector<std::pair<int32_t, int32_t>>{{2, 40}}));
    EXPECT_TRUE(m_helper->SavePhoto()) << "the layer free, nothing counting: the photo saves";
}

// The save's success is told before the count after it starts, and what hears it may take the
// layer at once (an achievement's save): the count then waits for the layer instead of being
// refused, it is running all that while (a page leaving waits for it) and no save is taken
// for failed.
TEST_F(PhotoHelper, TheCountAfterASaveWaitsForTheLayerTakenAsTheSuccessIsTold)
{
    SetupHelper();
    EndRequest(SaveSystem::kResultSuccess, 0);
    Capture();
    m_page.results.clear();
    m_page.counts.clear();
    // Runs inside the Update that ends the save, after the success is told and before the helper
    // turns to the count, which is the moment another save could take the layer.
    m_page.onResult = [this](const char* result) {
        if (std::string(result) == "SUCCESS") m_layer.busy = true;
    };
    ASSERT_TRUE(m_helper->SavePhoto());
    // Emptied after the save has started, so any entry found later could come only from the count.
    m_layer.log.clear();
    EndRequest(SaveSystem::kResultSuccess);
    EXPECT_EQ(m_page.results, std::vector<std::string>{"SUCCESS"}) << "the count is not refused as a failure";
    EXPECT_TRUE(m_layer.log.empty()) << "nothing started on a busy layer";
    EXPECT_TRUE(m_helper->IsCounting()) << "the count is due";
    EXPECT_FALSE(m_helper->SavePhoto()) << "no save while the count is due";
    // The refused save above may have added a FAIL of its own. Clearing it lets the last
    // expectation show that the waiting count adds no result.
    m_page.results.clear();
    m_helper->Update();
    EXPECT_TRUE(m_layer.log.empty());
    EXPECT_TRUE(m_page.counts.empty());
    m_layer.busy = false;
    m_helper->Update();
    EXPECT_EQ(m_layer.log, std::vector<std::string>{"start PhotoPackage PhotoCountFlow"});
    EXPECT_TRUE(m_helper->IsCounting());
    EXPECT_TRUE(m_page.counts.empty()) << "the count runs";
    EndRequest(SaveSystem::kResultSuccess, 4);
    EXPECT_EQ(m_page.counts, (std::vector<std::pair<int32_t, int32_t>>{{4, 40}}));
    EXPECT_FALSE(m_helper->IsCounting());
    EXPECT_TRUE(m_page.results.empty());
}

// A count asked while another runs (the saved-photo panel closed before the count after a save
// ended) or while the layer is busy is no failed save: it waits, one count for every ask made
// meanwhile, and its number is told once it ran.
TEST_F(PhotoHelper, ACountAskedWhileTheLayerOrAnotherCountIsBusyWaitsAndIsTold)
{
    // The two things that can hold a count back: the helper's own request still running, or the
    // layer taken by somebody else.
    const struct {
        const char* name;
        bool countRunning; // else the layer busy with another operation
    } cases[] = {{"another count runs", true}, {"the layer is busy", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh helper for each case. The new one is made before the old one is destroyed, but
        // it binds its files in SetupHelper, after the old one has let go of its own.
        m_helper = std::make_unique<DefaultPhotoModeHelper>(&m_layer);
        m_page.results.clear();
        m_page.counts.clear();
        m_layer.log.clear();
        m_layer.busy = false;
        SetupHelper();
        ASSERT_EQ(m_layer.log, std::vector<std::string>{"start PhotoPackage PhotoCountFlow"});
        if (!c.countRunning) {
            // The first count has to end before the layer is made busy, so that the layer is the
            // one reason left for waiting.
            EndRequest(SaveSystem::kResultSuccess, 5);
            m_layer.busy = true;
        }
        m_page.counts.clear();
        m_layer.log.clear();
        // Two asks while nothing can start must become a single count, checked below by one log
        // entry and a last Update that adds none.
        m_helper->CountPhotos();
        m_helper->CountPhotos();
        EXPECT_TRUE(m_page.results.empty()) << "no failure told";
        EXPECT_TRUE(m_layer.log.empty()) << "nothing more started yet";
        EXPECT_TRUE(m_helper->IsCounting());
        if (c.countRunning) {
            // The running count ends and is told; the one asked follows it.
            EndRequest(SaveSystem::kResultSuccess, 5);
            EXPECT_EQ(m_page.counts, (std::vector<std::pair<int32_t, int32_t>>{{5, 40}}));
            m_page.counts.clear();
        } else {
            m_helper->Update();
            EXPECT_TRUE(m_layer.log.empty()) << "the layer is still busy";
            m_layer.busy = false;
        }
        // By this Update at the latest the waiting count has started, in both cases. It is a new
        // operation with a number of its own: 3 is told here, not the 5 of the count before it.
        m_helper->Update();
        EXPECT_EQ(m_layer.log, std::vector<std::string>{"start PhotoPackage PhotoCountFlow"}) << "one count for both asks";
        EXPECT_TRUE(m_helper->IsCounting());
        EndRequest(SaveSystem::kResultSuccess, 3);
        EXPECT_EQ(m_page.counts, (std::vector<std::pair<int32_t, int32_t>>{{3, 40}}));
        EXPECT_FALSE(m_helper->IsCounting());
        // The ask was used up when its count started, so a further Update finds nothing due.
        m_helper->Update();
        EXPECT_EQ(m_layer.log.size(), 1u) << "no further count";
        EXPECT_TRUE(m_page.results.empty());
    }
}

TEST_F(PhotoHelper, PhotoModeCanEndAndStartAgain)
{
    SetupHelper();
    EndRequest(SaveSystem::kResultSuccess, 0);
    Capture();
    m_helper->StopPhotoMode();
    EXPECT_EQ(m_helper->GetCapture().GetExecutor(), nullptr);
    EXPECT_FALSE(m_helper->GetPhoto().empty()) << "the images stay until the next start";
    // Starting again after a stop gives a second finished capture, and the photo can be saved from
    // it.
    Capture();
    EXPECT_EQ(m_page.captures, (std::vector<bool>{true, true}));
    EXPECT_TRUE(m_helper->SavePhoto());
}

TEST_F(PhotoHelper, ThePhotoModeGrabsTheWorldAndThePhotoBufferUntilItStops)
{
    ScreenshotComponent component;
    m_helper->SetScreenshotComponent(&component);
    SetupHelper();
    EndRequest(SaveSystem::kResultSuccess, 0);
    // Read before the capture as the base for the checks: one reference more while photo mode
    // holds the world, and the same number again after it stops.
    const int32_t references = m_world->GetRefCount();
    Capture();
    // The world held still while its picture was taken, and the images came all the same.
    EXPECT_TRUE(m_helper->IsCaptureTaken());
    EXPECT_TRUE(component.IsGrabbed());
    EXPECT_EQ(m_world, component.GetWorld());
    // With the world grabbed, rendering alone stays enabled: the scene is still drawn for the
    // picture while the rest of the world stands still.
    EXPECT_EQ(uint32_t(ZUN::kWorldRender), m_world->GetEnabled());
    EXPECT_EQ(references + 1, m_world->GetRefCount());
    EXPECT_EQ(m_page.captures, std::vector<bool>{true});
    // While photo mode lasts, the photo buffer is the current photo allocator; stopping sets that
    // back to null.
    ZUN::CBufferMemoryAllocator* buffer = ZUN::CBufferMemoryAllocator::GetInstance();
    EXPECT_EQ(buffer, ZUN::GetCurrentPhotoAllocator());

    // A second photo before the end takes nothing more.
    Capture();
    // Grabbing twice would add a second reference that the single stop below could not give back.
    EXPECT_EQ(references + 1, m_world->GetRefCount());

    m_helper->StopPhotoMode();
    EXPECT_FALSE(m_helper->IsCaptureTaken());
    EXPECT_FALSE(component.IsGrabbed());
    EXPECT_EQ(uint32_t(ZUN::kWorldAll), m_world->GetEnabled());
    EXPECT_EQ(references, m_world->GetRefCount());
    EXPECT_EQ(nullptr, ZUN::GetCurrentPhotoAllocator());
    // The compressions' blocks were given back: the next block is the buffer's first.
    void* next = buffer->Carve(16, 16);
    buffer->Reset();
    EXPECT_EQ(buffer->Carve(16, 16), next);
    // Gives back the test's own block and shows that the images read next do not live in the
    // buffer.
    buffer->Reset();
    EXPECT_FALSE(m_helper->GetPhoto().empty()) << "the images taken are the helper's own";
    m_helper->StopPhotoMode();
    EXPECT_EQ(references, m_world->GetRefCount()) << "released once";
}

// The component is what grabs the world and the buffer. Without one the enabled parts and the
// photo allocator stay as they were, yet the capture still ends well.
TEST_F(PhotoHelper, WithoutAComponentNoCaptureIsTakenAndThePhotoIsTakenAllTheSame)
{
    SetupHelper();
    EndRequest(SaveSystem::kResultSuccess, 0);
    Capture();
    EXPECT_FALSE(m_helper->IsCaptureTaken());
    EXPECT_EQ(uint32_t(ZUN::kWorldAll), m_world->GetEnabled());
    EXPECT_EQ(nullptr, ZUN::GetCurrentPhotoAllocator());
    m_helper->StopPhotoMode();
    EXPECT_EQ(m_page.captures, std::vector<bool>{true});
}

TEST_F(PhotoHelper, ASaveWithoutAPhotoFails)
{
    SetupHelper();
    EndRequest(SaveSystem::kResultSuccess, 0);
    // The layer is free and no count is running, so the missing photo is the one reason for this
    // refusal, told as a FAIL like the others.
    EXPECT_FALSE(m_helper->SavePhoto());
    EXPECT_EQ(m_page.results, std::vector<std::string>{"FAIL"});
}

TEST(PhotoFixedName, TenFieldsWhateverTheNames)
{
    SaveSystem::PhotoInfo date;
    date.m_uiDay = 3;
    date.m_uiMonth = 4;
    date.m_uiYear = 2027;
    // The comma separates the fields, so one inside a name becomes a space: "Smith, J." turns into
    // "Smith  J." with two spaces. Day and month are padded to two digits, a time left unset reads
    // 00, and an empty rally name becomes UNKNOWN_RALLY.
    const std::u16string name = DefaultPhotoModeHelper::ComposeFixedName(date, u"Group B", u"Smith, J.", u"", u"Car");
    EXPECT_EQ(name, u"03,04,2027,00,00,00,Group B,Smith  J.,UNKNOWN_RALLY,Car");
    // Nine commas make ten fields, which a reader splitting at commas depends on.
    EXPECT_EQ(std::count(name.begin(), name.end(), u','), 9);
    const std::u16string longName(300, u'x');
    // The limit applies to the whole text: 300 letters in one field still give a name of 127
    // characters.
    EXPECT_EQ(DefaultPhotoModeHelper::ComposeFixedName(date, longName, u"", u"", u"").size(), 127u);
}

} // namespace
