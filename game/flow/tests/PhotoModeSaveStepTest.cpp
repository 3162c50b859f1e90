// The photo mode's save step: each ending of a photo save told to the result listener, the
// photo count asked after a success, and the count posted with "PHOTO_SAVED".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/modules/PhotoModeSaveStep.h"
#include "game/flow/modules/StartupModules.h"
#include <cstddef>

#include "libs/genericlib/Metadata.h"
#include "libs/savesystem/PackageDescriptor.h"
#include "libs/db/GameEventMng.h"
#include "libs/genericlib/Publisher.h"

namespace {

// The tests play the save system for the photo step: they write result codes and the photo count
// into the step's request and call Update to let it react. The fake layer logs the calls the step
// makes, and a listener struct collects what it tells others. A successful save starts a second
// operation that counts the photos on the same request, and the end of that count posts the event.
// The result must therefore be set before the Update that is to see it.
class SaveStepPhotoLayer : public ISaveLayerAccess {
public:
    std::vector<std::string> log;
    SaveSystem::PackageDescriptor photos;
    // The limit comes back as the second number of OnPhotoCount, as in {12, 40}.
    SaveStepPhotoLayer() { photos.maxInstances = 40; }
    bool IsBusy() const override { return false; }
    void StartOperation(SaveSystem::OperationHandle& request, const ZUN::CObjectId& package, const ZUN::CObjectId& flow,
                        const char*) override
    {
        // An unexpected package or flow is logged as "?", so a wrong id shows up as a mismatch in
        // the log.
        log.push_back(std::string("start ") + (package.EqualsName("PhotoPackage") ? "PhotoPackage" : "?") + " " +
                      (flow.EqualsName("PhotoCountFlow") ? "PhotoCountFlow" : "?"));
        // Overwrites the save's success code. If it stayed, the next Update would take it for the
        // end of the count.
        request.m_eResult = SaveSystem::kResultRunning;
    }
    void SetAutosaveEnabled(bool enable, bool force) override
    {
        log.push_back(std::string("autosave ") + (enable ? "on" : "off") + (force ? " forced" : ""));
    }
    bool MakeInstanceName(std::string&, const ZUN::CObjectId&, const char*) const override { return false; }
    const SaveSystem::PackageDescriptor* GetPackageDescriptor(const ZUN::CObjectId& package) const override
    {
        return package.EqualsName("PhotoPackage") ? &photos : nullptr;
    }
};

struct PhotoSaveListener : PhotoModeSaveStep::IPhotoListener {
    SaveStepPhotoLayer layer;
    // Takes the address of layer, which is declared above it and so outlives it.
    PhotoModeSaveStep step{&layer};
    std::vector<std::string> results;
    std::vector<std::pair<int32_t, int32_t>> counts;
    std::vector<std::pair<std::string, int32_t>> events;
    PhotoSaveListener()
    {
        step.SetResultListener([this](const char* r) { results.emplace_back(r); });
        step.SetPhotoListener(this);
        step.SetEventPoster([this](const char* event, const ZUN::Metadata::Class* cls, const void* record) {
            // The record arrives untyped; its class is checked before the cast below relies on it.
            EXPECT_EQ(cls, PhotoSavedParams::GetMetaClass());
            events.emplace_back(event, static_cast<const PhotoSavedParams*>(record)->m_iPhotoCount);
        });
    }
    void OnPhotoCount(int32_t count, int32_t limit) override { counts.emplace_back(count, limit); }
    // Plays a whole save: one frame while it runs, then one with the given result. After a success
    // code the request is already running again, for the count.
    void Save(int32_t code)
    {
        step.OnSaveStarted();
        step.GetRequest().m_eResult = SaveSystem::kResultRunning;
        step.Update();
        step.GetRequest().m_eResult = SaveSystem::EResult(code);
        step.Update();
    }
};

TEST(PhotoModeSaveStep, NothingHappensWhileTheSaveRuns)
{
    PhotoSaveListener s;
    s.step.OnSaveStarted();
    s.step.GetRequest().m_eResult = SaveSystem::kResultRunning;
    for (int i = 0; i < 3; ++i) s.step.Update();
    EXPECT_TRUE(s.step.IsSavePending());
    EXPECT_TRUE(s.results.empty());
    EXPECT_TRUE(s.layer.log.empty());
}

TEST(PhotoModeSaveStep, EachEndingIsToldAndOnlyASuccessCountsThePhotos)
{
    struct Case {
        int32_t code;
        const char* told;
        std::vector<std::string> layer;
    };
    // Three kinds of ending: 6 fails and also turns autosave off, 15 and 16 only fail, and 2, 5
    // and 11 all count as success and start the photo count.
    const Case cases[] = {
        {6, "FAIL", {"autosave off"}},
        {15, "FAIL", {}},
        {16, "FAIL", {}},
        {2, "SUCCESS", {"start PhotoPackage PhotoCountFlow"}},
        {5, "SUCCESS", {"start PhotoPackage PhotoCountFlow"}},
        {11, "SUCCESS", {"start PhotoPackage PhotoCountFlow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PhotoSaveListener s;
        s.Save(c.code);
        EXPECT_EQ(s.results, std::vector<std::string>{c.told});
        EXPECT_EQ(s.layer.log, c.layer);
        EXPECT_FALSE(s.step.IsSavePending());
        EXPECT_EQ(s.step.IsPhotoPending(), std::string(c.told) == "SUCCESS");
        // After a failure the request is idle and free again. After a success it is still in use
        // by the count, so it isn't checked here.
        if (std::string(c.told) == "FAIL") EXPECT_EQ(s.step.GetRequest().GetResult(), SaveSystem::kResultIdle);
    }
}

TEST(PhotoModeSaveStep, TheCountIsPostedWithPhotoSavedOnALaterFrame)
{
    PhotoSaveListener s;
    s.Save(2);
    EXPECT_TRUE(s.events.empty());
    s.step.Update(); // the count still runs
    EXPECT_TRUE(s.events.empty());
    // The count has to be in the request before its result turns to success, because the next
    // Update reads both.
    s.step.GetRequest().m_iCountedInstances = 12;
    s.step.GetRequest().m_eResult = SaveSystem::kResultSuccess;
    s.step.Update();
    ASSERT_EQ(s.events.size(), 1u);
    EXPECT_EQ(s.events[0], std::make_pair(std::string("PHOTO_SAVED"), 12));
    EXPECT_EQ(s.counts, (std::vector<std::pair<int32_t, int32_t>>{{12, 40}}));
    EXPECT_FALSE(s.step.IsPhotoPending());
    EXPECT_EQ(s.step.GetRequest().GetResult(), SaveSystem::kResultIdle);
    // A further frame must not post the event again.
    s.step.Update();
    EXPECT_EQ(s.events.size(), 1u);
}

TEST(PhotoModeSaveStep, WithoutListenersTheEndingStillClearsTheMarkAndTheRequest)
{
    SaveStepPhotoLayer layer;
    PhotoModeSaveStep step(&layer);
    step.OnSaveStarted();
    // The result is there before the first Update, so an ending must be handled even if no running
    // frame was ever seen.
    step.GetRequest().m_eResult = SaveSystem::kResultNoSpace;
    step.Update();
    EXPECT_FALSE(step.IsSavePending());
    EXPECT_EQ(step.GetRequest().GetResult(), SaveSystem::kResultIdle);
}

TEST(PhotoSavedParams, IsAFourByteRecordWithItsCountAtTheStart)
{
    // The class must be found by name and be the same object as GetMetaClass gives, since event
    // receivers compare class pointers.
    const ZUN::Metadata::Class* cls = ZUN::Metadata::FindClass("PhotoSavedParams");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, PhotoSavedParams::GetMetaClass());
    EXPECT_EQ(sizeof(PhotoSavedParams), 4u);
    EXPECT_EQ(offsetof(PhotoSavedParams, m_iPhotoCount), 0u);
}

} // namespace

namespace {
struct PhotoEventListener : dblib::GameEventMng::Listener {
    void OnGameEvent(const dblib::GameEventMng::Event& event) override
    {
        heard.emplace_back(event.szName ? event.szName : "");
        // Events of other classes are noted by name only; the cast is made just for a matching
        // class with data.
        if (event.pClass == PhotoSavedParams::GetMetaClass() && event.pData)
            count = static_cast<const PhotoSavedParams*>(event.pData)->m_iPhotoCount;
    }
    std::vector<std::string> heard;
    // Starts at -1, so a posted count of 0 differs from no count at all.
    int32_t count = -1;
};
} // namespace

TEST(PhotoModeSaveStep, WithoutItsOwnPosterTheGameEventManagerAnnouncesPhotoSaved)
{
    PhotoEventListener listener;
    // Declared after the listener, so it is destroyed first and never outlives the object it
    // points to.
    SubscriberHelper<dblib::GameEventMng::Listener> link(&listener);
    ASSERT_TRUE(link.SetPublisher(&dblib::GameEventMng::GetInstance()->GetPublisher()));
    SaveStepPhotoLayer layer;
    // No event poster is set, so the step has to fall back on the game event manager.
    PhotoModeSaveStep step(&layer);
    step.OnSaveStarted();
    step.GetRequest().m_eResult = SaveSystem::kResultSuccess;
    step.Update();
    EXPECT_TRUE(listener.heard.empty()) << "the photos are counted first";
    step.GetRequest().m_iCountedInstances = 7;
    // The same request now ends a second time, this time for the count, and only this ending posts
    // the event.
    step.GetRequest().m_eResult = SaveSystem::kResultSuccess;
    step.Update();
    EXPECT_EQ(listener.heard, std::vector<std::string>{"PHOTO_SAVED"});
    EXPECT_EQ(listener.count, 7);
}
