// Shared handles of the online layer's work objects: counts, the one destruction of the
// object, arrays of handles, download buffers and pool vectors.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "NetworkTestSupport.h"
#include "libs/network/base/LockedPtrVector.h"
#include "libs/network/base/OnlineBuffer.h"
#include "libs/network/base/OnlineTaskResult.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/network/base/SharedHandleArray.h"
#include "libs/network/transport/NetworkEvent.h"

namespace handle_test {

// Counts destructor bodies rather than objects. A DerivedTask deleted through a Task pointer adds
// 2, one in each destructor, so the tests expect 2 for one dead task and 4 for two. A 1 would mean
// that the derived part was skipped.
int g_destroyed = 0;

struct Task {
    virtual ~Task() { ++g_destroyed; }
    explicit Task(int32_t id) : taskId(id) {}
    int32_t GetTaskId() const { return taskId; }
    int32_t taskId;
};

struct DerivedTask : Task {
    using Task::Task;
    ~DerivedTask() override { ++g_destroyed; }
};

// Builds the derived type in memory from LockedHeapAlloc and hands it out as its base. Callers
// pass the pointer straight to ResetTo, which owns it from then on, even when ResetTo fails.
Task* NewTask(int32_t id)
{
    return new (LockedHeapAlloc(sizeof(DerivedTask))) DerivedTask(id);
}

struct SharedHandleTest : ::testing::Test {
    // The counter is a global, so without this reset the deaths of one test would add to the next.
    void SetUp() override { g_destroyed = 0; }
};

} // namespace handle_test

using namespace handle_test;

TEST_F(SharedHandleTest, LastReleaseDestroysTheObjectOnce)
{
    SharedHandle<Task> a;
    a.ResetTo(NewTask(1));
    {
        SharedHandle<Task> b(a);
        SharedHandle<Task> c;
        // Third share, beside a and b. Release then returns what is left, 2, and b gives up its
        // share at the closing brace, which leaves a alone with the object.
        c = b;
        EXPECT_EQ(a.GetCount(), 3);
        EXPECT_EQ(c.Release(), 2);
        EXPECT_TRUE(c.IsEmpty());
    }
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(a.Release(), 0);
    EXPECT_EQ(g_destroyed, 2) << "through the virtual destructor: both levels ran, once";
    EXPECT_EQ(a.Release(), 0) << "an empty handle releases nothing";
    EXPECT_EQ(g_destroyed, 2);
}

TEST_F(SharedHandleTest, AssigningAHandleOfTheSameObjectKeepsItAlive)
{
    SharedHandle<Task> a;
    a.ResetTo(NewTask(1));
    SharedHandle<Task> b(a);
    b.Release();
    // Here a holds the sole share. An assignment that released the old object before taking the
    // new one would destroy the task, and the counter would read 2.
    a = a;
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(a.GetCount(), 1);
    SharedHandle<Task> c(a);
    a.Release();
    // The same trap through Assign: a has let go, so c is the last holder of the object it assigns
    // to itself.
    c.Assign(c);
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(c->GetTaskId(), 1);
}

TEST_F(SharedHandleTest, ResetToReleasesTheOldObject)
{
    SharedHandle<Task> a;
    a.ResetTo(NewTask(1));
    a.ResetTo(NewTask(2));
    EXPECT_EQ(g_destroyed, 2);
    EXPECT_EQ(a->GetTaskId(), 2);
    EXPECT_EQ(a.GetCount(), 1);
}

TEST_F(SharedHandleTest, NoRoomForTheCounterFreesTheObjectAndLeavesTheHandleEmpty)
{
    // Made before the pool is filled, so the task itself exists and it is ResetTo that finds no
    // room.
    Task* t = NewTask(9);
    SharedHandle<Task> a;
    {
        NetTest::PoolFiller full;
        a.ResetTo(t);
        EXPECT_TRUE(a.IsEmpty());
        EXPECT_FALSE(a);
        EXPECT_EQ(g_destroyed, 2);
        SharedHandle<Task> copy(a);
        EXPECT_TRUE(copy.IsEmpty());
        EXPECT_TRUE(SharedHandle<Task>::Make(3).IsEmpty());
    }
    // The filler ended with its block, so the same call that gave an empty handle above now
    // succeeds.
    SharedHandle<Task> made = SharedHandle<Task>::Make(3);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetTaskId(), 3);
}

TEST_F(SharedHandleTest, CopiesAndReleasesRaceSafelyAcrossThreads)
{
    SharedHandle<Task> a;
    a.ResetTo(NewTask(1));
    std::atomic<bool> go{false};
    // Both threads spin on the flag so that their loops overlap. Since a keeps its own share
    // throughout, the count must never reach 0 here; an update lost among the 40000 copy and
    // release pairs would show as a count other than 1 or an early destruction.
    auto work = [&] {
        while (!go) {
        }
        for (int i = 0; i < 20000; ++i) {
            SharedHandle<Task> copy(a);
            copy.Release();
        }
    };
    std::thread t1(work), t2(work);
    go = true;
    t1.join();
    t2.join();
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(g_destroyed, 0);
    a.Release();
    EXPECT_EQ(g_destroyed, 2);
}

TEST_F(SharedHandleTest, ArraysEraseInOrderAndFindByTaskId)
{
    SharedHandleArray<Task> arr;
    std::vector<SharedHandle<Task>> kept;
    // The local handle ends with each pass, leaving the array as sole holder, except for task 3,
    // which gets a second share in kept.
    for (int32_t id = 0; id < 20; ++id) {
        SharedHandle<Task> h;
        h.ResetTo(NewTask(id));
        arr.PushBack(h);
        if (id == 3) kept.push_back(h);
    }
    EXPECT_EQ(arr.GetCount(), 20u);
    EXPECT_EQ(arr.GetCapacity(), 32u) << "16, then twice the count";
    EXPECT_EQ(g_destroyed, 0) << "the array holds every task";
    EXPECT_EQ(arr.FindByTaskId(0, arr.GetCount(), 7), 7u);
    // A miss returns the end of the searched range, here 20.
    EXPECT_EQ(arr.FindByTaskId(0, arr.GetCount(), 99), arr.GetCount());
    // Returns the erased index, where the following task has moved in: slot 3 now holds task 4.
    EXPECT_EQ(arr.EraseAt(3), 3u);
    EXPECT_EQ(g_destroyed, 0) << "task 3 is still held outside";
    EXPECT_EQ(arr[3]->GetTaskId(), 4);
    EXPECT_EQ(arr.GetCount(), 19u);
    arr.EraseAt(arr.GetCount() - 1);
    EXPECT_EQ(g_destroyed, 2) << "erasing the last only releases it";
    EXPECT_EQ(kept[0]->GetTaskId(), 3);
    arr.Destroy();
    EXPECT_EQ(g_destroyed, 2 * 19) << "the eighteen left and the last one erased";
    kept.clear();
    EXPECT_EQ(g_destroyed, 2 * 20);

    PendingTaskArray<Task> pending;
    SharedHandle<Task> h;
    h.ResetTo(NewTask(5));
    // Two entries for one task take two shares, which with h itself make 3. Destroy must give back
    // both.
    pending.PushBack({h, true});
    pending.PushBack({h, false});
    EXPECT_EQ(h.GetCount(), 3);
    pending.Destroy();
    EXPECT_EQ(h.GetCount(), 1);
}

TEST(OnlineBuffer, AlignedDataClearedAndFreed)
{
    OnlineBuffer b(100);
    ASSERT_NE(b.GetData(), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.GetData()) % 32, 0u);
    EXPECT_EQ(b.GetSize(), 100);
    // The last of the 100 bytes, so a Clear that stopped short would leave the 7 behind.
    b.GetData()[99] = 7;
    b.Clear();
    EXPECT_EQ(b.GetData()[99], 0);
    b.Release();
    EXPECT_EQ(b.GetData(), nullptr);
    // Clear and Release are repeated on a buffer that has no data left; neither may touch the null
    // pointer.
    b.Clear();
    b.Release();
    // A buffer carried in a shared handle goes with the last share.
    auto handle = SharedHandle<OnlineBuffer>::Make(64);
    ASSERT_TRUE(handle);
    EXPECT_NE(handle->GetData(), nullptr);
    handle.Release();
}

TEST(OnlineTaskResult, Values)
{
    // The default is source 0 with code 1, and a single argument is the code, not the source.
    EXPECT_EQ(OnlineTaskResult(), OnlineTaskResult(0, 1));
    EXPECT_EQ(OnlineTaskResult(21), OnlineTaskResult(0, 21));
    EXPECT_TRUE(OnlineTaskResult(21).IsSourceZero());
    EXPECT_FALSE(OnlineTaskResult(1, 4).IsSourceZero());
    EXPECT_EQ(OnlineTaskResult(1, 4).GetCode(), 4);
}

TEST(LockedPtrVector, StorageComesFromThePoolAndIsFreed)
{
    LockedPtrVector<uint32_t> v;
    v.Destroy();
    for (uint32_t i = 0; i < 100; ++i) v.push_back(i);
    EXPECT_EQ(v[99], 99u);
    {
        NetTest::PoolFiller full;
        EXPECT_THROW(v.reserve(100000), std::bad_alloc) << "drawn from the pool";
    }
    // Unlike clear(), Destroy also gives up the storage, so the capacity drops to 0.
    v.Destroy();
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.capacity(), 0u);
}

TEST(NetworkEvent, KeepsItsOwnCopyOfTheData)
{
    uint8_t bytes[5] = {1, 2, 3, 4, 5};
    NET::NetworkEvent copy;
    {
        NET::BitStream received(bytes, 5);
        received.SetCursor(16);
        NET::NetworkEvent e(NET::NetworkEvent::kMessageReceived, 4, 0xAB, &received);
        ASSERT_TRUE(e.m_oData);
        EXPECT_EQ(e.m_oData->GetCapacity(), 5u);
        EXPECT_EQ(e.m_oData->GetCursor(), 16u) << "unread data stays unread";
        // The copy outlives the event, the stream and the change to bytes[0]. Reading 1 rather
        // than 9 proves that the data was copied when the event was built, and a count of 1 that
        // the copy is now its last holder.
        copy = e;
        bytes[0] = 9;
    }
    ASSERT_TRUE(copy.m_oData);
    EXPECT_EQ(copy.m_oData->GetData()[0], 1);
    EXPECT_EQ(copy.m_oData.GetCount(), 1);
    NET::NetworkEvent none(NET::NetworkEvent::kConnectionClosed, 1, 0xAB, nullptr);
    EXPECT_FALSE(none.m_oData);
}
