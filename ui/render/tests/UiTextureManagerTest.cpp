// The UI texture manager: counted single textures, sets cut into sprites with a shared
// description, sprite transforms, paths, and loads on the worker thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <new>
#include <thread>

#include "libs/genericlib/CriticalSection.h"
#include "libs/iolib/FileLayer.h"
#include "platform/engine/ThreadManager.h"
#include "platform/engine/Threads.h"
#include "platform/render/Texture.h"
#include "ui/render/TextureManager.h"
#include "ui/render/TextureManagerAsyncLoader.h"
#include "ui/render/tests/UiTextureTestSupport.h"

namespace {

// Two textures and five sprites, of which three can be registered: Back and Home on texture 0,
// Next on texture 1. Lost has number -1 and Far has number 2, one past the last valid index, so
// both ends of the range check are covered.
const char* const kIcons = "TXT1\n"
                           "NumTex\n2\n"
                           "NumSpr\n5\n"
                           "szSprite Back\niTexNr 0\naiX 0 32\naiY 0 16\nbRot 0\nbSkinned 1\nEndStruct\n"
                           "szSprite Next\niTexNr 1\naiX 16 32\naiY 32 64\nbRot 1\nbSkinned 0\nEndStruct\n"
                           "szSprite Lost\niTexNr -1\naiX 0 1\naiY 0 1\nbRot 0\nbSkinned 0\nEndStruct\n"
                           "szSprite Far\niTexNr 2\naiX 0 1\naiY 0 1\nbRot 0\nbSkinned 0\nEndStruct\n"
                           "szSprite Home\niTexNr 0\naiX 32 64\naiY 0 64\nbRot 0\nbSkinned 0\nEndStruct\n";

TEST(UiTextureManager, SynchronousRequestsShareOneCountedEntry)
{
    UiTextureTest::DataRoot root("sync");
    root.WriteTexture("GfxPak/Menu/Pic.dds", 64, 32);
    UI::TextureManager m(nullptr, "Test", nullptr);
    // The first call loads the file and makes the entry; the next two find it and only raise its
    // count, so the entry count stays 1 while the references reach 3. Each successful request has
    // to be matched by one release.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(m.RequestTexture("Menu\\Pic.dds", 4, false)) << m.GetLastError();
    const ZUN::CObjectId id("Menu\\Pic.dds");
    UI::TextureEntry* e = nullptr;
    ASSERT_TRUE(m.FindTexture(id, &e));
    EXPECT_EQ(e->GetReferenceCount(), 3);
    EXPECT_EQ(e->GetTexture()->GetWidth(), 64u);
    EXPECT_EQ(m.GetEntryCount(), 1u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(m.ReleaseTexture(id));
    EXPECT_FALSE(m.IsLoaded(id));
    EXPECT_FALSE(m.ReleaseTexture(id)) << "a fourth release";
    EXPECT_FALSE(m.RequestTexture("Menu\\Missing.dds", 4, false));
    EXPECT_FALSE(m.RequestTexture("Menu\\Pic.dds", 4, true)) << "no loader for an asynchronous request";
}

TEST(UiTextureManager, TheNullIdHasNoEntry)
{
    UI::TextureManager m(nullptr, nullptr, nullptr);
    EXPECT_EQ(m.GetName(), "UNNAMED");
    EXPECT_EQ(m.AcquireTexture(ZUN::CObjectId()), nullptr);
    EXPECT_FALSE(m.IsLoaded(ZUN::CObjectId()));
    EXPECT_FALSE(m.ReleaseTexture(ZUN::CObjectId()));
}

TEST(UiTextureManager, RelativePathsGoUnderTheRootAndNamesLeavingTheDataAreRefused)
{
    UiTextureTest::DataRoot root("paths");
    EXPECT_EQ(UI::TextureManager::MakeFullPath("Menu\\Pic.dds"), "GfxPak\\Menu\\Pic.dds");
    EXPECT_EQ(UI::TextureManager::MakeFullPath("GfxPak\\Menu\\Pic.dds"), "GfxPak\\Menu\\Pic.dds");
    EXPECT_EQ(UI::TextureManager::MakeFullPath("C:\\Pic.dds"), "C:\\Pic.dds");
    root.WriteTexture("Outside.dds", 4, 4);
    UI::TextureManager m(nullptr, "Test", nullptr);
    // Outside.dds exists in the folder above GfxPak, so the first name would find a real file if
    // it were let through. The error text is checked as well as the result, because a file that is
    // merely missing would also return false.
    for (const char* bad : {"..\\Outside.dds", "C:\\Outside.dds", "GfxPak\\..\\..\\Outside.dds"}) {
        EXPECT_FALSE(m.RequestTexture(bad, 4, false)) << bad;
        EXPECT_NE(m.GetLastError().find("leaves"), std::string::npos) << bad << ": " << m.GetLastError();
        EXPECT_FALSE(m.LoadTexture(bad, 4)) << bad;
    }
}

TEST(UiTextureManager, RotatedSpriteMapsTheUnitSquareOntoItsRectangle)
{
    auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    t->Create(64, 64, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
    UI::TextureManager m(nullptr, "Test", nullptr);
    // The rectangle spans 0.25 to 0.5 in x and 0.5 to 1 in y. With rotation the input's x runs
    // along the rectangle's y: (0,0) gives (0.5, 0.5) and (1,0) gives (0.5, 1). Without it, (1,1)
    // gives the far corner (0.5, 1).
    UI::TextureEntry* e = m.AddSprite(t, ZUN::CObjectId("Rot"), {0.25f, 0.5f}, {0.5f, 1.0f}, true, false);
    // The test gives up its own reference here, yet the texture is used again below through
    // e->GetTexture(), so the entry must hold a reference of its own.
    ZUN::ObjectRef::Release(t);
    ZUN::GVector2 out;
    e->TransformUV(&out, {0, 0});
    EXPECT_FLOAT_EQ(out.x, 0.5f);
    EXPECT_FLOAT_EQ(out.y, 0.5f);
    e->TransformUV(&out, {1, 0});
    EXPECT_FLOAT_EQ(out.x, 0.5f);
    EXPECT_FLOAT_EQ(out.y, 1.0f);
    UI::TextureEntry* flat = m.AddSprite(e->GetTexture(), ZUN::CObjectId("Flat"), {0.25f, 0.5f}, {0.5f, 1.0f}, false,
                                         false);
    flat->TransformUV(&out, {1, 1});
    EXPECT_FLOAT_EQ(out.x, 0.5f);
    EXPECT_FLOAT_EQ(out.y, 1.0f);
    // An id that is already registered returns its existing entry, and the null texture and empty
    // rectangle passed here are not used. The count goes from 1 to 2.
    EXPECT_EQ(m.AddSprite(nullptr, ZUN::CObjectId("Rot"), {}, {}, false, false), e) << "found: one more reference";
    EXPECT_EQ(e->GetReferenceCount(), 2);
}

TEST(UiTextureManager, ASetLoadsOncePerManagerAndManagersShareItsDescription)
{
    UiTextureTest::DataRoot root("sets");
    root.Write("GfxPak/Menu/Icons.lib", kIcons);
    root.WriteTexture("GfxPak/Menu/Icons/Icons00.dds", 64, 64);
    root.WriteTexture("GfxPak/Menu/Icons/Icons01.dds", 32, 64);
    const ZUN::CObjectId set("Menu\\Icons.lib");
    {
        // Both managers live in this inner block so that they are gone before the last check,
        // which expects the shared description count to be 0.
        UI::TextureManager a(nullptr, "A", nullptr), b(nullptr, "B", nullptr);
        EXPECT_TRUE(a.LoadTexture("Menu\\Icons.lib", 4)) << a.GetLastError();
        // A repeated load of a loaded set succeeds without counting again: the description stays
        // at 1 and Back, checked below, still has a single reference. Only the second manager
        // raises the description count to 2.
        EXPECT_TRUE(a.LoadTexture("Menu\\Icons.lib", 4));
        EXPECT_EQ(UI::TextureManager::GetSheetDescriptionCount(set), 1);
        EXPECT_TRUE(b.LoadTexture("Menu\\Icons.lib", 4));
        EXPECT_EQ(UI::TextureManager::GetSheetDescriptionCount(set), 2);
        EXPECT_EQ(a.GetEntryCount(), 3u) << "sprites with texture number -1 or NumTex are skipped";
        UI::TextureEntry* back = nullptr;
        ASSERT_TRUE(a.FindTexture(ZUN::CObjectId("Back"), &back));
        EXPECT_EQ(back->GetReferenceCount(), 1);
        EXPECT_TRUE(back->IsSkinned());
        ZUN::GVector2 uv;
        // Back covers pixels 0 to 32 across and 0 to 16 down on a 64 by 64 texture, so the corner
        // (1,1) becomes 32/64 = 0.5 and 16/64 = 0.25.
        back->TransformUV(&uv, {1, 1});
        EXPECT_FLOAT_EQ(uv.x, 0.5f);
        EXPECT_FLOAT_EQ(uv.y, 0.25f);
        UI::TextureEntry* next = nullptr;
        ASSERT_TRUE(a.FindTexture(ZUN::CObjectId("Next"), &next));
        // The two textures have different widths, 64 and 32, so the width shows that Next was
        // bound to texture 1 and not to texture 0.
        EXPECT_EQ(next->GetTexture()->GetWidth(), 32u);
        EXPECT_TRUE(a.UnloadTexture(set));
        EXPECT_EQ(a.GetEntryCount(), 0u);
        // A second unload must fail without touching the description, whose remaining reference
        // belongs to b.
        EXPECT_FALSE(a.UnloadTexture(set));
        EXPECT_EQ(UI::TextureManager::GetSheetDescriptionCount(set), 1);
    }
    EXPECT_EQ(UI::TextureManager::GetSheetDescriptionCount(set), 0) << "the last manager lets the description go";
}

TEST(UiTextureManager, BadDescriptionsAndMissingTexturesFailTheSet)
{
    UiTextureTest::DataRoot root("badsets");
    root.Write("GfxPak/NoSprites.lib", "TXT1\nNumTex\n1\nNumSpr\n0\n");
    root.Write("GfxPak/HalfThere.lib", kIcons);
    // Only the first of the two textures is written, so Back is registered from texture 0 before
    // the load fails on texture 1.
    root.WriteTexture("GfxPak/HalfThere/HalfThere00.dds", 64, 64);
    const ZUN::CObjectId half("HalfThere.lib"), none("NoSprites.lib"), late("Late.lib");
    {
        UI::TextureManager m(nullptr, "Test", nullptr);
        EXPECT_FALSE(m.LoadTexture("NoSprites.lib", 4));
        EXPECT_FALSE(m.LoadTexture("HalfThere.lib", 4)) << "the second texture file is missing";
        EXPECT_FALSE(m.IsSetLoaded(half));
        EXPECT_TRUE(m.IsLoaded(ZUN::CObjectId("Back"))) << "sprites registered before the failure stay";
        EXPECT_EQ(UI::TextureManager::GetSheetDescriptionCount(half), 1)
            << "a failed set keeps its description reference";
        root.WriteTexture("GfxPak/HalfThere/HalfThere01.dds", 64, 64);
        EXPECT_TRUE(m.LoadTexture("HalfThere.lib", 4)) << "the next call tries again";
        EXPECT_EQ(UI::TextureManager::GetSheetDescriptionCount(half), 1) << "and takes no second reference";

        // A description missing at first is read again once it is there.
        EXPECT_FALSE(m.LoadTexture("Late.lib", 4));
        root.Write("GfxPak/Late.lib", "TXT1\nNumTex\n1\nNumSpr\n1\nszSprite LateOne\niTexNr 0\naiX 0 1\naiY 0 1\n"
                                      "bRot 0\nbSkinned 0\nEndStruct\n");
        root.WriteTexture("GfxPak/Late/Late00.dds", 8, 8);
        EXPECT_TRUE(m.LoadTexture("Late.lib", 4));
        EXPECT_TRUE(m.IsLoaded(ZUN::CObjectId("LateOne")));
        EXPECT_EQ(UI::TextureManager::GetSheetDescriptionCount(late), 1);
    }
    // The descriptions are shared by the process's managers: the last one's end lets them go,
    // those of sets that failed included.
    for (const ZUN::CObjectId& id : {half, none, late}) EXPECT_EQ(UI::TextureManager::GetSheetDescriptionCount(id), 0);
}

// Asynchronous loads with a worker of the test's own; each frame delivers completions.
class UiTextureAsync : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(worker.Start(&threads)); }
    // Loaders and managers local to a test body are destroyed before this runs, so they go while
    // the worker is still running. The loader tests below depend on that order.
    void TearDown() override { worker.Stop(); }
    // Waits, for at most about five seconds, until the worker has nothing queued or running, then
    // runs one frame on the test's thread to deliver the completions. It makes no entries: a test
    // still has to call ProcessCompletedLoads on its manager.
    void Settle()
    {
        for (int i = 0; i < 5000 && (worker.GetQueuedCount() || worker.IsBusy()); ++i) ZUN::Sleep(1);
        ZUN::Sleep(2);
        threads.RunFrame();
    }
    // Members are destroyed in reverse order, so the worker goes before the thread manager it was
    // started with, and the data root is restored last.
    UiTextureTest::DataRoot root{"async"};
    ZUN::CThreadManager threads;
    WorkingThread worker;
};

TEST_F(UiTextureAsync, TwoRequestsShareOneWorkAndTheEntryHoldsBoth)
{
    root.WriteTexture("GfxPak/A.dds", 16, 16);
    UI::TextureManagerAsyncLoader loader(nullptr, "Loader", &worker);
    UI::TextureManager m(nullptr, "Test", &loader);
    const ZUN::CObjectId id("A.dds");
    EXPECT_TRUE(m.RequestTexture("A.dds", 4, true));
    // The second request joins the work already under way, and both are remembered. When the load
    // is processed, the entry starts with a count of 2, so each caller still owes one release.
    EXPECT_TRUE(m.RequestTexture("A.dds", 4, true));
    EXPECT_EQ(loader.GetWorkCount(m.GetInstanceId()), 1u);
    EXPECT_TRUE(m.IsPending(id));
    Settle();
    EXPECT_FALSE(m.IsLoaded(id)) << "entries are made by the manager's frame only";
    m.ProcessCompletedLoads();
    UI::TextureEntry* e = nullptr;
    ASSERT_TRUE(m.FindTexture(id, &e));
    EXPECT_EQ(e->GetReferenceCount(), 2);
    EXPECT_FALSE(m.IsPending(id));
}

TEST_F(UiTextureAsync, ARequestReleasedBeforeItsWorkEndsMakesNothing)
{
    root.WriteTexture("GfxPak/B.dds", 16, 16);
    UI::TextureManagerAsyncLoader loader(nullptr, "Loader", &worker);
    UI::TextureManager m(nullptr, "Test", &loader);
    const ZUN::CObjectId id("B.dds");
    // The baseline is taken once loader and manager exist, so a difference at the end can only
    // come from what the load created.
    const int64_t before = ZUN::CRenderObject::GetLiveCount();
    EXPECT_TRUE(m.RequestTexture("B.dds", 4, true));
    // It does not matter whether the worker has already read the file. No entry can exist before
    // ProcessCompletedLoads, so the release cancels the pending request, and the result that
    // arrives later must be dropped.
    EXPECT_TRUE(m.ReleaseTexture(id));
    EXPECT_FALSE(m.IsPending(id));
    Settle();
    m.ProcessCompletedLoads();
    EXPECT_FALSE(m.IsLoaded(id));
    EXPECT_EQ(ZUN::CRenderObject::GetLiveCount(), before) << "the loaded texture was released";
}

TEST_F(UiTextureAsync, ASynchronousRequestTakesOverPendingOnes)
{
    root.WriteTexture("GfxPak/C.dds", 16, 16);
    UI::TextureManagerAsyncLoader loader(nullptr, "Loader", &worker);
    UI::TextureManager m(nullptr, "Test", &loader);
    const ZUN::CObjectId id("C.dds");
    EXPECT_TRUE(m.RequestTexture("C.dds", 4, true));
    EXPECT_TRUE(m.RequestTexture("C.dds", 4, true));
    // The synchronous request makes the entry at once and moves the two pending references onto
    // it: 2 + 1 = 3. Nothing is pending afterwards, so the worker's late result has no request to
    // satisfy and must not raise the count.
    EXPECT_TRUE(m.RequestTexture("C.dds", 4, false));
    UI::TextureEntry* e = nullptr;
    ASSERT_TRUE(m.FindTexture(id, &e));
    EXPECT_EQ(e->GetReferenceCount(), 3);
    EXPECT_FALSE(m.IsPending(id));
    Settle();
    m.ProcessCompletedLoads();
    EXPECT_EQ(e->GetReferenceCount(), 3) << "the finished work is ignored";
}

TEST_F(UiTextureAsync, AMissingFileStaysPendingUntilReleased)
{
    UI::TextureManagerAsyncLoader loader(nullptr, "Loader", &worker);
    UI::TextureManager m(nullptr, "Test", &loader);
    const ZUN::CObjectId id("Missing.dds");
    // The request itself succeeds, because the missing file is only noticed on the worker. The
    // failure leaves no stored result and does not clear the pending state, so the caller still
    // has to release what it asked for.
    EXPECT_TRUE(m.RequestTexture("Missing.dds", 4, true));
    Settle();
    m.ProcessCompletedLoads();
    EXPECT_TRUE(m.IsPending(id));
    EXPECT_EQ(loader.GetStoredResultCount(), 0u);
    EXPECT_TRUE(m.ReleaseTexture(id));
    EXPECT_FALSE(m.IsPending(id));
}

TEST_F(UiTextureAsync, AManagerRemovedMidLoadReleasesItsResults)
{
    for (int i = 0; i < 8; ++i) root.WriteTexture("GfxPak/T" + std::to_string(i) + ".dds", 16, 16);
    UI::TextureManagerAsyncLoader loader(nullptr, "Loader", &worker);
    const int64_t before = ZUN::CRenderObject::GetLiveCount();
    {
        // The manager is destroyed right after queuing eight loads, so some may be finished,
        // running or still waiting. The loader outlives it and must let go of the results in each
        // of these states, bringing the live object count back to the baseline.
        UI::TextureManager m(nullptr, "Going", &loader);
        for (int i = 0; i < 8; ++i) EXPECT_TRUE(m.RequestTexture(("T" + std::to_string(i) + ".dds").c_str(), 4, true));
    }
    Settle();
    EXPECT_EQ(loader.GetStoredResultCount(), 0u);
    EXPECT_EQ(ZUN::CRenderObject::GetLiveCount(), before);
}

// Loaders built in storage the test fills with garbage once they are gone, so anything still
// pointing at one meets it.
struct LoaderStorage {
    alignas(UI::TextureManagerAsyncLoader) unsigned char bytes[sizeof(UI::TextureManagerAsyncLoader)];
    // Placement new puts the loader into the byte array, so nothing destroys it automatically;
    // each Make needs a matching Destroy.
    UI::TextureManagerAsyncLoader* Make(WorkingThread& worker)
    {
        return new (bytes) UI::TextureManagerAsyncLoader(nullptr, "Loader", &worker);
    }
    // The destructor has to run before the bytes are overwritten, since it still needs the
    // loader's members.
    void Destroy(UI::TextureManagerAsyncLoader* loader)
    {
        loader->~TextureManagerAsyncLoader();
        std::memset(bytes, 0xA5, sizeof bytes);
    }
};

TEST_F(UiTextureAsync, DestroyingTheLoaderWaitsForALoadRunningOnTheWorker)
{
    root.WriteTexture("GfxPak/Held.dds", 16, 16);
    const int64_t before = ZUN::CRenderObject::GetLiveCount();
    LoaderStorage storage;
    UI::TextureManagerAsyncLoader* loader = storage.Make(worker);
    // The load's file read waits on the file layer, which another thread holds.
    std::atomic<bool> holding{false}, letGo{false}, destroyed{false};
    // Holds the file lock for up to 200 one-millisecond sleeps, or until the loader is reported
    // destroyed. letGo is set while the lock is still held, so a load that gets past its file read
    // implies that letGo is already true.
    std::thread holder([&] {
        ScopedCriticalSection files(FileLayerLock());
        holding = true;
        for (int i = 0; i < 200 && !destroyed; ++i) ZUN::Sleep(1);
        letGo = true;
    });
    while (!holding) ZUN::Sleep(1);
    EXPECT_TRUE(loader->RequestLoad(7, ZUN::CObjectId("Held.dds"), "Held.dds", 4));
    for (int i = 0; i < 5000 && !worker.IsBusy(); ++i) ZUN::Sleep(1);
    // IsBusy only shows that the work was picked up; the extra pause gives it time to reach the
    // file read and block there.
    ZUN::Sleep(20);
    storage.Destroy(loader);
    // letGo has to be read before destroyed is set. If Destroy returned early, the holder would
    // still be looping and letGo would be false; setting destroyed first could let the holder turn
    // it true and hide that.
    const bool waited = letGo;
    destroyed = true;
    // The thread must be joined before it goes out of scope, because destroying a joinable
    // std::thread terminates the process.
    holder.join();
    EXPECT_TRUE(waited) << "the loader went while its load was still running";
    Settle();
    EXPECT_EQ(ZUN::CRenderObject::GetLiveCount(), before) << "the running load's texture was released";
}

// A load held on the worker before its body runs, until the test lets it go.
std::atomic<bool> s_heldStarted{false};
std::atomic<bool> s_heldRelease{false};
class HeldLoaderWork : public UI::TextureManagerLoaderWork {
public:
    static WorkBase* Create() { return MemNew<HeldLoaderWork>(); }

protected:
    // Signals that the worker has entered the work, then keeps it there until s_heldRelease is
    // set. Only then does the real load body run, by which time the test has destroyed the loader.
    bool DoWork() override
    {
        s_heldStarted = true;
        while (!s_heldRelease) ZUN::Sleep(1);
        return UI::TextureManagerLoaderWork::DoWork();
    }
};

TEST_F(UiTextureAsync, AWorkStartedBeforeTheLoaderWentLoadsNothingAndItsCompletionReachesNobody)
{
    root.WriteTexture("GfxPak/Late.dds", 16, 16);
    const int64_t before = ZUN::CRenderObject::GetLiveCount();
    LoaderStorage storage;
    UI::TextureManagerAsyncLoader* loader = storage.Make(worker);
    // The held creator goes in after the loader is built, because building a loader registers the
    // ordinary one. It is swapped back straight after the request, so that later loads in this
    // process get normal works.
    WorksRegistry::GetInstance()->RegisterCreator(UI::TextureManagerLoaderWork::kClassId, &HeldLoaderWork::Create);
    // The flags are globals, so they are cleared before the request; values left by an earlier run
    // would let the work through without holding it.
    s_heldStarted = false;
    s_heldRelease = false;
    EXPECT_TRUE(loader->RequestLoad(7, ZUN::CObjectId("Late.dds"), "Late.dds", 4));
    WorksRegistry::GetInstance()->RegisterCreator(UI::TextureManagerLoaderWork::kClassId,
                                                  &UI::TextureManagerLoaderWork::Create);
    for (int i = 0; i < 5000 && !s_heldStarted; ++i) ZUN::Sleep(1);
    ASSERT_TRUE(s_heldStarted);
    // Destroy has to return although the work is still held, as the hold is only lifted on the
    // next line. Unlike the previous test, the load body has not begun, so there is no running
    // load to wait for.
    storage.Destroy(loader);
    s_heldRelease = true;
    Settle(); // the body and the completion run against the detached link
    EXPECT_EQ(ZUN::CRenderObject::GetLiveCount(), before);
    EXPECT_FALSE(worker.IsBusy());
}

TEST(UiTextureAsyncRegistry, TheLoaderRegistersItsWorkClass)
{
    WorkingThread worker;
    UI::TextureManagerAsyncLoader loader(nullptr, "Loader", &worker);
    // The id is written out as a number instead of using kClassId, so a change to the constant
    // makes this test fail. The worker is never started, as building the loader is enough to
    // register the class.
    WorkBase* work = WorksRegistry::GetInstance()->Create(0x9D189CEE144B76AAull);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->GetTypeId(), UI::TextureManagerLoaderWork::kClassId);
    // The registry hands a new work to its caller, who has to delete it.
    MemDeleteObject(work);
}

} // namespace
