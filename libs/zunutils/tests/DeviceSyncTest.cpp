// Sync objects that carry device work to the engine's frame: a finished movie's target
// cleared and player released (the text drawing's is with the text writer's tests).
#include <gtest/gtest.h>

#include "libs/zunutils/FMVResourceHelper.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderObject.h"

namespace {

// Counts the recorded events of one kind by adding up the comparison, which is 0 or 1 for each
// event.
size_t CountEvents(const ZUN::CRenderDevice& device, ZUN::RenderEventKind kind)
{
    size_t n = 0;
    for (const auto& e : device.GetEvents()) n += e.kind == kind;
    return n;
}

// Runs one engine frame: the device's frame is opened first, so that the work done by the thread
// manager's synchronisation and render side falls inside it.
void Frame(ZUN::CThreadManager& threads, ZUN::CRenderDevice& device)
{
    device.BeginFrame();
    threads.RunFrame();
}

// Adds nothing to the video player interface; it just gives the tests a class they can create.
class CountedPlayer : public ZUN::IVideoPlayer {};

TEST(MovieSync, ClearsTheTargetOnTheRenderSideAndReleasesThePlayerAtTheSync)
{
    ZUN::CThreadManager threads;
    ZUN::CRenderDevice device;
    const int64_t liveBefore = ZUN::CRenderObject::GetLiveCount();
    auto* player = new CountedPlayer;
    // This first reference is the one the helper takes over and releases. After the frame one must
    // be left, the test's own.
    ZUN::ObjectRef::AddRef(player);
    ZUN::ObjectRef::AddRef(player); // the test keeps one to look at
    ZUN::ITexture* target = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    ASSERT_EQ(static_cast<ZUN::CTexture2D*>(target)->Create(64, 32, 1, ZUN::kFormatColor, 0, 0,
                                                            ZUN::kUsageRenderTarget, 0, 0),
              1);
    const auto colour = ZUN::GColor::FromARGB(0xFF102030u);
    // Read now, because the target may no longer exist when the clear event is compared with it.
    const uint32_t targetSerial = target->GetSerial(); // the helper releases the target
    ASSERT_TRUE(CFMVResourceHelper::ReleaseMovie(&threads, &device, player, target, colour));

    // One frame does both halves of the work: the player is released at the synchronisation point,
    // and the target is cleared on the render side that follows.
    Frame(threads, device);
    EXPECT_EQ(player->GetReleaseResourcesCalls(), 1) << "released at the first synchronisation point";
    EXPECT_EQ(player->GetRefCount(), 1);
    size_t clears = 0;
    for (const auto& e : device.GetEvents()) {
        if (e.kind != ZUN::RenderEventKind::kClear) continue;
        ++clears;
        EXPECT_EQ(e.flags, 1u);
        EXPECT_EQ(e.colour.ToARGB(), colour.ToARGB());
        EXPECT_EQ(e.targets[0], targetSerial);
    }
    EXPECT_EQ(clears, 1u);
    // The context opened on the target for the clear must be closed again within the frame.
    EXPECT_EQ(device.GetOpenTargetContexts(), 0);
    EXPECT_EQ(threads.GetSyncCount(), 1u) << "done only after the render side ran, seen at the next sync";
    // The sync object stays registered through the first frame and is taken off at the second,
    // once it sees that the render side is finished.
    Frame(threads, device);
    EXPECT_EQ(threads.GetSyncCount(), 0u);
    ZUN::ObjectRef::Release(player);
    // Compared after the test's own release, so a target or other render object left behind would
    // show as a higher count.
    EXPECT_EQ(ZUN::CRenderObject::GetLiveCount(), liveBefore);
}

TEST(MovieSync, NothingToReleaseCreatesNothing)
{
    ZUN::CThreadManager threads;
    ZUN::CRenderDevice device;
    EXPECT_FALSE(CFMVResourceHelper::ReleaseMovie(&threads, &device, nullptr, nullptr, ZUN::GColor{}));
    auto* player = new CountedPlayer;
    ZUN::ObjectRef::AddRef(player);
    // Without a thread manager nothing can be scheduled. The call then returns false before it
    // touches the player, and the single reference stays with the caller, who releases it below.
    EXPECT_FALSE(CFMVResourceHelper::ReleaseMovie(nullptr, &device, player, nullptr, ZUN::GColor{}));
    EXPECT_EQ(threads.GetSyncCount(), 0u);
    EXPECT_EQ(player->GetReleaseResourcesCalls(), 0) << "without an engine the caller keeps its player";
    ZUN::ObjectRef::Release(player);
}

TEST(MovieSync, APlayerWithoutTargetIsReleasedAndDoneAfterTheFirstRenderSide)
{
    ZUN::CThreadManager threads;
    ZUN::CRenderDevice device;
    auto* player = new CountedPlayer;
    ZUN::ObjectRef::AddRef(player);
    ZUN::ObjectRef::AddRef(player);
    CFMVResourceHelper::ReleaseMovie(&threads, &device, player, nullptr, ZUN::GColor{});
    Frame(threads, device);
    EXPECT_EQ(player->GetReleaseResourcesCalls(), 1);
    // With no target there is nothing to clear, but the sync object still needs the second frame
    // to be seen as done and removed.
    EXPECT_EQ(CountEvents(device, ZUN::RenderEventKind::kClear), 0u);
    Frame(threads, device);
    EXPECT_EQ(threads.GetSyncCount(), 0u);
    ZUN::ObjectRef::Release(player);
}

} // namespace
