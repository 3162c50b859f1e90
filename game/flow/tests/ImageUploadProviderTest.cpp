// The photo upload: its save bindings (the order they are made in, releasing them once with
// the outcome told), the photo's load and check, the steps that send it and write its
// record, and the site's size limit checked against what would be sent.
#include "game/flow/director/ImageUploadProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/modules/StartupModules.h"
#include "libs/db/PhotoRecord.h"
#include "libs/db/RemotePictureState.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/service/GSTask.h"
#include "libs/network/service/GSUpdateSake.h"
#include "libs/network/service/GSUploadFile.h"

namespace {

// Stands in for the save layer: it notes each binding asked of it, takes the binder unless the
// file is the one in unknown, and frees what is handed back. The other overrides do nothing, so a
// test sees just the provider's own calls.
class UploadLayer : public ISaveLayerAccess {
public:
    // Names in the order they were asked for, a refused file included, since the name is noted
    // before the answer is given.
    std::vector<std::string> bound;
    // Entries stay after UnbindTarget has deleted their binder, so a pointer taken from here must
    // not be followed once that binder was handed back.
    std::vector<SaveSystem::BaseTargetBinder*> binders;
    size_t unbound = 0;
    // The file the layer does not know.
    std::string unknown;
    bool IsBusy() const override { return false; }
    void StartOperation(SaveSystem::OperationHandle&, const ZUN::CObjectId&, const ZUN::CObjectId&, const char*) override {}
    void SetAutosaveEnabled(bool, bool) override {}
    bool MakeInstanceName(std::string&, const ZUN::CObjectId&, const char*) const override { return false; }
    const SaveSystem::PackageDescriptor* GetPackageDescriptor(const ZUN::CObjectId&) const override { return nullptr; }
    bool BindTarget(const ZUN::CObjectId& package, const ZUN::CObjectId& file, SaveSystem::BaseTargetBinder* binder) override
    {
        EXPECT_TRUE(package.EqualsName("PhotoPackage"));
        EXPECT_NE(binder, nullptr);
        // An id can be compared with a name, so the known names are tried in turn to get text
        // back. A file outside the six adds nothing to bound and shows up as a missing entry
        // there.
        for (const char* name : {"Preview", "Upload", "Info", "CustomName", "CustomDescription", "FixedName"})
            if (file.EqualsName(name)) bound.emplace_back(name);
        binders.push_back(binder);
        return !file.EqualsName(unknown.c_str());
    }
    // As the game's layer: a binder it took is its own, deleted when it is unbound.
    void UnbindTarget(SaveSystem::BaseTargetBinder* binder) override
    {
        // A fatal check in a void function returns at once, so a null binder is neither counted
        // nor deleted.
        ASSERT_NE(binder, nullptr);
        ++unbound;
        MemDeleteObject(binder);
    }
};

struct UploadOutcomes : ImageUploadProvider::ICompletionListener {
    std::vector<std::string> heard;
    void OnUploadOutcome(const ZUN::CObjectId& outcome) override
    {
        // Turns the id back into text for a readable comparison. An outcome other than these two
        // becomes "?", which matches no expected list and so fails the test.
        heard.push_back(outcome.EqualsName("UPLOAD_COMPLETE")         ? "UPLOAD_COMPLETE"
                        : outcome.EqualsName("RESULT_SOURCE_INVALID") ? "RESULT_SOURCE_INVALID"
                                                                      : "?");
    }
};

TEST(ImageUploadProvider, BindsThePhotosSixFilesInOrderAndGoesOnPastARefusal)
{
    UploadLayer layer;
    // Info is the third of the six. Its refusal must not stop the three bindings that follow it,
    // nor change the result, because FixedName, the last one, is taken.
    layer.unknown = "Info";
    ImageUploadProvider provider(layer);
    EXPECT_TRUE(provider.BindSaveTargets()) << "the last binding decides";
    EXPECT_EQ(layer.bound,
              (std::vector<std::string>{"Preview", "Upload", "Info", "CustomName", "CustomDescription", "FixedName"}));
    // The file list is shorter than the bindings and in its own order: Info, Preview, Upload. Info
    // stays in it although the layer refused its binder.
    ASSERT_EQ(provider.GetFileList().size(), 3u);
    EXPECT_TRUE(provider.GetFileList()[0].EqualsName("Info"));
    EXPECT_TRUE(provider.GetFileList()[1].EqualsName("Preview"));
    EXPECT_TRUE(provider.GetFileList()[2].EqualsName("Upload"));
    EXPECT_TRUE(provider.HasBuffers());

    // The opposite case: five files are taken and the sixth is refused. All six were still asked
    // for, but the result now turns to false.
    UploadLayer refusing;
    refusing.unknown = "FixedName";
    ImageUploadProvider last(refusing);
    EXPECT_FALSE(last.BindSaveTargets());
    EXPECT_EQ(refusing.bound.size(), 6u);
}

TEST(ImageUploadProvider, ABinderTheLayerTookIsFreedByTheLayerAloneAndARefusedOneByTheProvider)
{
    // The layer deletes what it took when it is unbound; the provider deleting it as well freed
    // it twice at the end of every load.
    for (const char* refused : {"", "Info", "Preview"}) {
        // The layer is declared before the provider so that it is destroyed after it; the provider
        // still reaches the layer when it releases its binders.
        UploadLayer layer;
        layer.unknown = refused;
        ImageUploadProvider provider(layer);
        provider.BindSaveTargets();
        provider.ReleaseSaveTargets(false);
        // With one file refused, five of the six binders go back to the layer and the provider
        // frees the sixth itself. With none refused all six go back.
        EXPECT_EQ(layer.unbound, *refused ? 5u : 6u) << "only what the layer took goes back to it";
        // A second release must find no binder left: the count stays where it was, whereas handing
        // the same binders back again would delete them twice.
        provider.ReleaseSaveTargets(false);
        EXPECT_EQ(layer.unbound, *refused ? 5u : 6u);
    }
}

TEST(ImageUploadProvider, TheEndOfTheLoadReleasesEverythingOnceAndTellsTheListener)
{
    struct Case {
        bool invalid;
        const char* told;
    };
    // The flag passed to the release picks the outcome told: false gives UPLOAD_COMPLETE, true
    // gives RESULT_SOURCE_INVALID. Both release the same six binders and the buffers.
    for (const Case c : {Case{false, "UPLOAD_COMPLETE"}, Case{true, "RESULT_SOURCE_INVALID"}}) {
        UploadLayer layer;
        UploadOutcomes outcomes;
        ImageUploadProvider provider(layer);
        ASSERT_TRUE(provider.BindSaveTargets());
        provider.SetCompletionListener(&outcomes);
        provider.ReleaseSaveTargets(c.invalid);
        EXPECT_EQ(layer.unbound, 6u);
        EXPECT_FALSE(provider.HasBuffers());
        EXPECT_EQ(outcomes.heard, std::vector<std::string>{c.told});

        provider.ReleaseSaveTargets(c.invalid);
        EXPECT_EQ(layer.unbound, 6u) << "nothing is left to unbind";
        EXPECT_EQ(outcomes.heard.size(), 1u) << "the listener was forgotten";
    }
}

// What a photo's image says of its size in the tests.
struct ShownSize {
    // These are static because the provider takes the reader as a plain function pointer, which
    // can carry no object. They therefore outlive a test, and the fixture's SetUp puts them back.
    static inline bool readable = true;
    static inline uint32_t width = 1280;
    static inline uint32_t height = 720;
    // The bytes are ignored, so the buffer may hold any pattern. The size is written even when
    // readable is false, so a refusal as "not an image" has to come from the returned value.
    static bool Read(const uint8_t*, size_t, uint32_t& w, uint32_t& h)
    {
        w = width;
        h = height;
        return readable;
    }
};

// A layer that remembers the load it was asked to start.
class LoadingLayer : public UploadLayer {
public:
    // Adds the start of a load to the recording layer. The operation handle is left untouched, so
    // the load stays unanswered until a test writes a result into the provider's load operation.
    std::string flow;
    std::string instance;
    int autosaveOff = 0;
    void StartOperation(SaveSystem::OperationHandle&, const ZUN::CObjectId& package, const ZUN::CObjectId& started,
                        const char* name) override
    {
        EXPECT_TRUE(package.EqualsName("PhotoPackage"));
        flow = started.EqualsName("OnlineAutoloadPictureFlow") ? "OnlineAutoloadPictureFlow" : "?";
        // Assigning a null pointer to a std::string is undefined, so a null name is kept as empty
        // text.
        instance = name ? name : "";
    }
    void SetAutosaveEnabled(bool enable, bool) override
    {
        // Counts the calls that switch autosave off; calls that switch it on leave the number
        // alone.
        if (!enable) ++autosaveOff;
    }
};

// Tasks live in the online memory pool; the pool is opened for the test when no one has.
class PhotoUpload : public ::testing::Test {
protected:
    void SetUp() override
    {
        bool wasOpen = false;
        ASSERT_TRUE(CreateLockedHeap(kLockedHeapSize, &wasOpen));
        // The pool is closed by whoever opened it. If it was open before this test, TearDown
        // leaves it open for its other users.
        m_bOpened = !wasOpen;
        ShownSize::readable = true;
        ShownSize::width = 1280;
        ShownSize::height = 720;
    }
    void TearDown() override
    {
        // The task lives in the pool: its last share goes before the pool does.
        task.Release();
        if (m_bOpened) DestroyLockedHeap();
    }

    // The load step started for the photo, the load answered with `state` and, when it
    // loaded, a photo and a preview of those sizes whose information checks (unless told
    // otherwise) written into the buffers as the save layer would.
    void Load(ImageUploadProvider& provider, SaveSystem::EResult state, uint64_t photoBytes, uint64_t previewBytes,
              bool checks = true)
    {
        provider.SetImageSizeReader(&ShownSize::Read);
        // The fatal checks in this helper end Load alone, not the test that called it. The caller
        // goes on, which is why it looks at the task again before using it.
        ASSERT_EQ(provider.StartStep("LOADFILE", task), NET::TaskListDecision_TaskStarted);
        ASSERT_NE(task.Get(), nullptr);
        // An update before the load has a result must leave the task as it was; the answer is
        // written further down, followed by a second update.
        provider.OnStepUpdate("LOADFILE");
        EXPECT_EQ(task->GetState(), NET::GSTaskState_StartRequested) << "the load has not answered";
        if (state == SaveSystem::kResultSuccess) {
            ASSERT_LE(photoBytes, provider.GetPhotoBuffer().size());
            ASSERT_LE(previewBytes, provider.GetPreviewBuffer().size());
            // The low byte of i * 7 gives varied content for the checksum: byte 36 is 252 and byte
            // 37 is 259 - 256 = 3.
            for (uint64_t i = 0; i < photoBytes; ++i) provider.GetPhotoBuffer()[size_t(i)] = uint8_t(i * 7);
            provider.GetPhotoBytes() = photoBytes;
            provider.GetPreviewBytes() = previewBytes;
            SaveSystem::PhotoInfo& info = provider.GetInfo();
            // The three ids have halves that differ, so that folding 64 bits into 32 gives a value
            // neither half has alone, and the last two set the sign bit of the result.
            info.m_uiDriverHash = 0x1111222233334444ull;
            info.m_uiVehicleHash = 0x00000001FFFFFFFFull;
            info.m_uiRallyHash = 0x8000000000000001ull;
            info.m_wszCustomDriverTexts[0] = u'J';
            info.m_uiDay = 15;
            info.m_uiMonth = 12;
            info.m_uiYear = 2026;
            info.m_uiHour = 21;
            info.m_uiMinute = 30;
            info.m_uiSecond = 5;
            // Computed after the fields above are filled, because it covers the information as
            // well as the photo's bytes. A covered field set later makes the check fail, which the
            // next step uses on purpose.
            info.m_uiChecksum = info.ComputeChecksum(provider.GetPhotoBuffer().data(), size_t(photoBytes));
            // A single character changed after the photo was saved.
            if (!checks) info.m_wszCustomDriverTexts[0] = u'K';
        }
        // The result is written after the buffers, sizes and information, since the update that
        // follows reads them as a finished load.
        provider.GetLoadOperation().m_eResult = state;
        provider.OnStepUpdate("LOADFILE");
    }

    SharedHandle<NET::GSTask> task;

private:
    bool m_bOpened = false;
};

TEST_F(PhotoUpload, TheListFetchesThePhotoStateThenLoadsSendsAndCreatesOrOverwritesTheRecord)
{
    LoadingLayer layer;
    DB::RemotePictureState pictures;
    DB::PhotoRecord photos;
    ImageUploadProvider provider(layer, &pictures, &photos);
    std::vector<std::string> steps;
    provider.FillStepNames(steps);
    EXPECT_EQ(steps, (std::vector<std::string>{"GETRECORDLIMIT", "GETTABLE", "LOADFILE", "CHECKNICK", "UPLOADFILE",
                                               "UPLOADPREVIEW", "CREATERECORD"}));
    // The second argument is the record to replace. With 42 the list ends in OVERWRITERECORD
    // instead of CREATERECORD.
    provider.SetPhoto("Photo_07", 42);
    steps.clear();
    provider.FillStepNames(steps);
    EXPECT_EQ(steps.back(), "OVERWRITERECORD") << "a photo replacing a record";

    ImageUploadProvider alone(layer);
    steps.clear();
    alone.FillStepNames(steps);
    EXPECT_EQ(steps.front(), "LOADFILE") << "without the photo state only the upload's own steps";
    SharedHandle<NET::GSTask> none;
    // CHECKNICK needs the photo state, which this provider was not given. It answers that there is
    // no task and leaves the handle empty.
    EXPECT_EQ(alone.StartStep("CHECKNICK", none), NET::TaskListDecision_NoTask);
    EXPECT_EQ(none.Get(), nullptr);
}

TEST_F(PhotoUpload, TheLoadStepBindsTheFilesAndStartsThePhotosLoadByItsName)
{
    LoadingLayer layer;
    ImageUploadProvider provider(layer);
    provider.SetPhoto("Photo_07", ImageUploadProvider::kNewRecord);
    ASSERT_EQ(provider.StartStep("LOADFILE", task), NET::TaskListDecision_TaskStarted);
    EXPECT_EQ(layer.bound.size(), 6u);
    EXPECT_EQ(layer.flow, "OnlineAutoloadPictureFlow");
    EXPECT_EQ(layer.instance, "Photo_07");
    EXPECT_FALSE(provider.CanFinish()) << "the load is still running";
    provider.OnStepUpdate("CHECKNICK");
    EXPECT_EQ(task->GetState(), NET::GSTaskState_StartRequested) << "an update of another step changes nothing";
    EXPECT_EQ(layer.unbound, 0u);
}

TEST_F(PhotoUpload, ALoadedPhotoIsCheckedBeforeItIsTakenAndEachRefusalSaysWhy)
{
    // The largest sizes accepted: 1024 * 1024 bytes for the photo and 384 * 1024 for the preview.
    // The rows below try exactly these and one byte more of each.
    constexpr uint64_t kPhoto = 1048576, kPreview = 393216;
    struct Case {
        const char* what;
        SaveSystem::EResult state;
        uint64_t photo, preview;
        bool readable;
        uint32_t width, height;
        uint64_t flags;
        bool checks;
        OnlineTaskResult result;
        const char* told; // at once; null: nothing yet
        int autosaveOff;
    };
    const OnlineTaskResult ok(0, 0);
    const int32_t local = ImageUploadProvider::kLocalFailure;
    // The second number of a refusal tells its kind: 0 for a failed load, a file too large or an
    // unreadable image, 1 for too small a picture or low detail, 2 for information that fails its
    // checksum. Of the refusals, just the aborted load switches autosave off.
    const Case cases[] = {
        {"at the limits", SaveSystem::kResultSuccess, kPhoto, kPreview, true, 1280, 720, 0, true, ok, nullptr, 0},
        {"photo too large", SaveSystem::kResultSuccess, kPhoto + 1, kPreview, true, 1280, 720, 0, true,
         OnlineTaskResult(local, 0), "UPLOAD_COMPLETE", 0},
        {"preview too large", SaveSystem::kResultSuccess, kPhoto, kPreview + 1, true, 1280, 720, 0, true,
         OnlineTaskResult(local, 0), "UPLOAD_COMPLETE", 0},
        {"not an image", SaveSystem::kResultSuccess, 1000, 100, false, 1280, 720, 0, true, OnlineTaskResult(local, 0),
         "UPLOAD_COMPLETE", 0},
        {"one column short", SaveSystem::kResultSuccess, 1000, 100, true, 1279, 720, 0, true,
         OnlineTaskResult(local, 1), "UPLOAD_COMPLETE", 0},
        {"one row short", SaveSystem::kResultSuccess, 1000, 100, true, 1280, 719, 0, true, OnlineTaskResult(local, 1),
         "UPLOAD_COMPLETE", 0},
        {"low detail", SaveSystem::kResultSuccess, 1000, 100, true, 1920, 1080, 1, true, OnlineTaskResult(local, 1),
         "UPLOAD_COMPLETE", 0},
        {"altered text", SaveSystem::kResultSuccess, 1000, 100, true, 1280, 720, 0, false, OnlineTaskResult(local, 2),
         "UPLOAD_COMPLETE", 0},
        {"not found", SaveSystem::kResultNotFound, 0, 0, true, 1280, 720, 0, true, OnlineTaskResult(local, 0),
         "RESULT_SOURCE_INVALID", 0},
        {"aborted", SaveSystem::kResultAborted, 0, 0, true, 1280, 720, 0, true, OnlineTaskResult(local, 0),
         "RESULT_SOURCE_INVALID", 1},
    };
    for (const Case& c : cases) {
        LoadingLayer layer;
        UploadOutcomes outcomes;
        ImageUploadProvider provider(layer);
        provider.SetCompletionListener(&outcomes);
        ShownSize::readable = c.readable;
        ShownSize::width = c.width;
        ShownSize::height = c.height;
        // Set before Load, which computes the checksum over the information; set afterwards it
        // could be refused as altered. The low detail row uses 1920 by 1080, so its refusal comes
        // from this flag and not from the size.
        provider.GetInfo().m_uiUnusedHash1 = c.flags;
        Load(provider, c.state, c.photo, c.preview, c.checks);
        ASSERT_NE(task.Get(), nullptr) << c.what;
        EXPECT_EQ(task->GetResult(), c.result) << c.what;
        EXPECT_EQ(layer.autosaveOff, c.autosaveOff) << c.what;
        EXPECT_TRUE(provider.CanFinish()) << c.what;
        if (c.told) {
            EXPECT_EQ(outcomes.heard, std::vector<std::string>{c.told}) << c.what;
            EXPECT_EQ(layer.unbound, 6u) << c.what << ": the load is released";
            EXPECT_FALSE(provider.HasBuffers()) << c.what;
            EXPECT_EQ(provider.GetPhotoUpload().GetSize(), 0u) << c.what << ": nothing is sent";
            continue;
        }
        // Taken: the photo and preview are what would be sent; the step's end releases the load.
        EXPECT_TRUE(outcomes.heard.empty()) << c.what;
        // A late answer for a step that has already ended. Had it been taken, the result would
        // change and autosave would be switched off as in the aborted row.
        provider.GetLoadOperation().m_eResult = SaveSystem::kResultAborted;
        provider.OnStepUpdate("LOADFILE");
        EXPECT_EQ(task->GetResult(), c.result) << c.what << ": an ended step keeps its result";
        EXPECT_EQ(layer.autosaveOff, 0) << c.what;
        EXPECT_EQ(layer.unbound, 0u) << c.what;
        EXPECT_EQ(provider.GetPhotoUpload().GetSize(), c.photo) << c.what;
        EXPECT_EQ(provider.GetPreviewUpload().GetSize(), c.preview) << c.what;
        EXPECT_EQ(provider.GetPreviewSize(), c.preview) << c.what;
        // For a photo that was taken, the release waits for the step's end: until here the binders
        // are still bound and the listener has heard nothing.
        provider.OnStepDone("LOADFILE", task);
        EXPECT_EQ(outcomes.heard, std::vector<std::string>{"UPLOAD_COMPLETE"}) << c.what;
        EXPECT_EQ(layer.unbound, 6u) << c.what;
        EXPECT_FALSE(provider.HasBuffers()) << c.what;
    }
}

TEST_F(PhotoUpload, ARecordNamesTheUploadedFilesAndThePhotosFoldedIdsAndDate)
{
    LoadingLayer layer;
    DB::RemotePictureState pictures;
    DB::PhotoRecord photos;
    ImageUploadProvider provider(layer, &pictures, &photos);
    provider.SetPhoto("Photo_07", 42);
    Load(provider, SaveSystem::kResultSuccess, 1000, 100);
    ASSERT_EQ(task->GetResult(), OnlineTaskResult(0, 0));
    // This releases the load's buffers, yet the uploads started below still carry 1000 and 100
    // bytes, so what is sent must not depend on those buffers.
    provider.OnStepDone("LOADFILE", task);

    SharedHandle<NET::GSTask> upload;
    ASSERT_EQ(provider.StartStep("UPLOADFILE", upload), NET::TaskListDecision_TaskStarted);
    auto* photo = dynamic_cast<NET::GSUploadFile*>(upload.Get());
    ASSERT_NE(photo, nullptr) << "an overwrite uploads whatever the record count";
    EXPECT_EQ(photo->GetData().GetSize(), 1000u);
    SharedHandle<NET::GSTask> preview;
    ASSERT_EQ(provider.StartStep("UPLOADPREVIEW", preview), NET::TaskListDecision_TaskStarted);
    ASSERT_NE(dynamic_cast<NET::GSUploadFile*>(preview.Get()), nullptr);
    EXPECT_EQ(dynamic_cast<NET::GSUploadFile*>(preview.Get())->GetData().GetSize(), 100u);

    // The stored record the overwrite replaces.
    NET::SakeRecordSet::Record stored;
    photos.GetColumnValues(stored);
    // The id equals the one given to SetPhoto, so this row is the record being replaced. The
    // column is looked up by name because a record is indexed by column position.
    stored[size_t(photos.FindColumn("recordid"))] = ZUN::GVariant::FromInt(42);
    photos.AppendRecord(stored);

    SharedHandle<NET::GSTask> write;
    ASSERT_EQ(provider.StartStep("OVERWRITERECORD", write), NET::TaskListDecision_TaskStarted);
    ASSERT_NE(dynamic_cast<NET::GSUpdateSake*>(write.Get()), nullptr);
    const NET::NamedVariantArray& fields = provider.GetRecordFields();
    std::vector<std::string> names;
    for (const auto& [name, value] : fields) names.emplace_back(name);
    // The order matters here as well as the names, since the checks below reach the pilot, car and
    // location by their positions 4, 5 and 6.
    EXPECT_EQ(names, (std::vector<std::string>{"STAT_NICK", "STAT_IMAGE_CLIP", "STAT_IMAGE_THUMB", "STAT_CREATION",
                                               "STAT_PILOT", "STAT_CAR", "STAT_LOCATION"}));
    ASSERT_EQ(fields.size(), 7u);
    // An id is folded by XOR of its upper and lower 32 bits: 0x11112222 ^ 0x33334444 = 0x22226666.
    // The car gives 0x00000001 ^ 0xFFFFFFFF = 0xFFFFFFFE, stored as the signed value -2.
    EXPECT_EQ(fields[4].second.GetInt(), int32_t(0x11112222u ^ 0x33334444u));
    EXPECT_EQ(fields[5].second.GetInt(), int32_t(0xFFFFFFFEu));
    EXPECT_EQ(fields[6].second.GetInt(), int32_t(0x80000001u));
    // 2026 starts at 1767225600; 15 December is 348 days of 86400 seconds later, and 21:30:05 adds
    // 77405 seconds. Month and day count from 1, and no local time offset is applied.
    EXPECT_EQ(ImageUploadProvider::PhotoTimeOf(provider.GetInfo()), 1797370205) << "2026-12-15 21:30:05 UTC";

    // The preview's size reaches the stored row when the write step ends, so it is read back from
    // row 0 after this call.
    provider.OnStepDone("OVERWRITERECORD", write);
    const ZUN::GVariant* size = photos.GetFieldValue(0, "STAT_IMAGE_THUMB.size");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetInt(), 100) << "the stored record keeps the preview's size";
}

TEST_F(PhotoUpload, ANewPhotoWithoutAFreeRecordEndsAsStorageFullWhichKeepsTheSession)
{
    LoadingLayer layer;
    DB::RemotePictureState pictures;
    DB::PhotoRecord photos;
    // A limit of one with one record stored leaves no room. SetPhoto is not called, so the upload
    // counts as a new photo; an overwrite would go ahead regardless of the count.
    photos.SetRecordLimit(1);
    NET::SakeRecordSet::Record stored;
    photos.GetColumnValues(stored);
    photos.AppendRecord(stored);
    ImageUploadProvider provider(layer, &pictures, &photos);
    SharedHandle<NET::GSTask> upload;
    // The full storage is not reported by the step's decision: a task is still started, one that
    // already carries the result, and the failure is read from it.
    ASSERT_EQ(provider.StartStep("UPLOADFILE", upload), NET::TaskListDecision_TaskStarted);
    ASSERT_NE(upload.Get(), nullptr);
    EXPECT_EQ(dynamic_cast<NET::GSUploadFile*>(upload.Get()), nullptr) << "nothing is sent";
    EXPECT_EQ(upload->GetResult(), OnlineTaskResult(0, NET::GSTaskCode_RecordLimitReached));

    // The order of the two failures matters: the limit of 1 must survive this one before the
    // second resets it to -1, otherwise the two could not be told apart.
    provider.OnFailed(upload->GetResult());
    EXPECT_EQ(photos.GetRecordLimit(), 1) << "storage full: the photo state stays";
    provider.OnFailed(OnlineTaskResult(0, NET::GSTaskCode_Failed));
    EXPECT_EQ(photos.GetRecordLimit(), -1) << "any other failure forgets it";
}

TEST(ImageUploadProvider, TheSitesLimitIsCheckedAgainstWhatWouldBeSent)
{
    struct Case {
        size_t bytes;
        bool sent;
    };
    // The limit itself, 1048576 bytes, may be sent and one byte more may not; an empty photo is
    // refused too. The last case is an uncompressed 1280 by 720 image of three bytes a pixel,
    // 2764800 bytes.
    const Case cases[] = {{0, false}, {1, true}, {1u << 20, true}, {(1u << 20) + 1, false}, {1280u * 720u * 3u, false}};
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(ImageUploadProvider::CheckUploadSize(c.bytes, &reason), c.sent) << c.bytes;
        EXPECT_EQ(reason.empty(), c.sent) << c.bytes << ": a refusal says why";
    }
    // The buffer is larger than what may be sent, so a photo that fits in it can still be refused
    // by the size check.
    EXPECT_LE(1280u * 720u * 3u, ImageUploadProvider::kPhotoBytes) << "the upload buffer holds the uncompressed image";
}

} // namespace
