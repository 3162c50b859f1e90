#include "libs/genericlib/BufferMemoryAllocator.h"
#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/Functor.h"
#include "libs/genericlib/Publisher.h"
#include "libs/genericlib/Registry.h"
#include "libs/genericlib/tests/GenericTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Shape {
    virtual ~Shape() = default;
    virtual int Sides() const = 0;
};
struct Triangle : Shape { int Sides() const override { return 3; } };
struct Square : Shape { int Sides() const override { return 4; } };
struct Pentagon : Shape { int Sides() const override { return 5; } };

ZUN::TRegistrar<Shape, Triangle> s_triangle(0x100);
ZUN::TRegistrar<Shape, Square, uint64_t> s_square64(0x200ull);

} // namespace

TEST(Registry, CreatesByIdAndLaterRegistrationReplaces)
{
    auto* reg = ZUN::TRegistry<Shape>::GetInstance();
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg, ZUN::TRegistry<Shape>::GetInstance()) << "one instance";
    Shape* t = reg->Create(0x100);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Sides(), 3);
    MemDeleteObject(t);
    EXPECT_EQ(reg->Create(0xDEAD), nullptr) << "an id nobody registered creates nothing";
    EXPECT_EQ(reg->Find(0xDEAD), nullptr);

    reg->RegisterCreator(0x100, []() -> Shape* { return MemNew<Pentagon>(); });
    Shape* p = reg->Create(0x100);
    // The registry is the process's: the first registration goes back before any check can end
    // the test, so that a repeated run finds what the first found.
    reg->RegisterCreator(0x100, []() -> Shape* { return MemNew<Triangle>(); });
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Sides(), 5);
    MemDeleteObject(p);

    // 64-bit keys form a registry of their own.
    Shape* s = ZUN::TRegistry<Shape, uint64_t>::GetInstance()->Create(0x200ull);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Sides(), 4);
    MemDeleteObject(s);
}

namespace {
struct Manager : ZUN::TSingleton<Manager> {
    static inline int constructed = 0;
    Manager() { ++constructed; }
};
} // namespace

// A singleton is kept for the whole run, so its first use is seen once per process: each of
// these checks runs in a process of its own (a repeated or reordered run included), and the
// process's failures are its exit code, their messages its output.
namespace {
template <typename Body>
void SingletonInOwnProcess(Body body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace

TEST(Singleton, FirstCallCreatesLaterCallsShare)
{
    SingletonInOwnProcess([] {
        EXPECT_FALSE(Manager::HasInstance());
        Manager* a = Manager::GetInstance();
        Manager* b = Manager::GetInstance();
        EXPECT_EQ(a, b);
        EXPECT_EQ(Manager::constructed, 1);
    });
}

namespace {
struct LateManager : ZUN::TSingleton<LateManager> {
    int value = 7;
};
// Its first construction fails.
struct FragileManager : ZUN::TSingleton<FragileManager> {
    static inline int attempts = 0;
    FragileManager()
    {
        if (++attempts == 1) throw std::runtime_error("the first construction fails");
    }
};
} // namespace

TEST(Singleton, AFailedAllocationLeavesNoInstanceAndTheNextCallCreatesIt)
{
    SingletonInOwnProcess([] {
        ASSERT_FALSE(LateManager::HasInstance());
        ZUN::GetAllocatorStats().failNext = 1;
        EXPECT_EQ(LateManager::GetInstance(), nullptr);
        EXPECT_FALSE(LateManager::HasInstance());
        LateManager* made = LateManager::GetInstance();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->value, 7);
        EXPECT_EQ(LateManager::GetInstance(), made);
    });
}

TEST(Singleton, AConstructorThatThrowsGivesItsBlockBackAndLeavesNoInstance)
{
    SingletonInOwnProcess([] {
        const int64_t live = ZUN::GetAllocatorStats().liveBytes;
        EXPECT_THROW(FragileManager::GetInstance(), std::runtime_error);
        EXPECT_EQ(ZUN::GetAllocatorStats().liveBytes, live) << "the block was freed";
        EXPECT_FALSE(FragileManager::HasInstance());
        EXPECT_NE(FragileManager::GetInstance(), nullptr) << "the next call tries again";
        EXPECT_EQ(FragileManager::attempts, 2);
    });
}

TEST(SingletonDeathTest, ThePhotoBufferAllocatorIsMadeOnFirstUseAndAgainAfterAFailedAllocation)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A process of its own: nothing there has made the allocator yet.
    EXPECT_EXIT(
        {
            using ZUN::CBufferMemoryAllocator;
            bool ok = !CBufferMemoryAllocator::HasInstance();
            ZUN::GetAllocatorStats().failNext = 1;
            ok = ok && CBufferMemoryAllocator::GetInstance() == nullptr && !CBufferMemoryAllocator::HasInstance();
            CBufferMemoryAllocator* made = CBufferMemoryAllocator::GetInstance();
            ok = ok && made != nullptr && CBufferMemoryAllocator::GetInstance() == made;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {
struct RaceListener {
    virtual ~RaceListener() = default;
    virtual void OnEvent(int code) = 0;
};
struct RaceRecorder : RaceListener {
    std::vector<std::string>* log;
    std::string name;
    SubscriberHelper<RaceListener> link{this};
    RaceRecorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void OnEvent(int code) override { log->push_back(name + std::to_string(code)); }
};
} // namespace

TEST(Publisher, NotifiesInSubscriptionOrder)
{
    std::vector<std::string> log;
    PublisherHelper<RaceListener> pub(8);
    RaceRecorder a(&log, "a"), b(&log, "b"), c(&log, "c");
    a.link.SetPublisher(&pub);
    b.link.SetPublisher(&pub);
    c.link.SetPublisher(&pub);
    a.link.SetPublisher(&pub); // the same publisher again changes nothing
    EXPECT_EQ(pub.Count(), 3u);
    pub.NotifyAll(&RaceListener::OnEvent, 200);
    EXPECT_EQ(log, (std::vector<std::string>{"a200", "b200", "c200"}));

    log.clear();
    pub.RemoveSubscriber(&a.link);
    EXPECT_EQ(a.link.GetPublisher(), nullptr);
    a.link.SetPublisher(&pub); // back at the end
    pub.NotifyAll(&RaceListener::OnEvent, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "c1", "a1"}));
}

TEST(Publisher, HelperDetachesWhenDestroyedAndNeedsAListener)
{
    std::vector<std::string> log;
    PublisherHelper<RaceListener> pub;
    RaceRecorder keep(&log, "k");
    keep.link.SetPublisher(&pub);
    {
        RaceRecorder temp(&log, "t");
        temp.link.SetPublisher(&pub);
        EXPECT_EQ(pub.Count(), 2u);
    }
    EXPECT_EQ(pub.Count(), 1u);
    SubscriberHelper<RaceListener> nobody(nullptr);
    nobody.SetPublisher(&pub);
    EXPECT_EQ(pub.Count(), 1u);
    EXPECT_EQ(nobody.GetPublisher(), nullptr);
}

TEST(Publisher, DefaultReserveIsEightAndTheNinthSubscriberGrowsTo16)
{
    std::vector<std::string> log;
    PublisherHelper<RaceListener> pub;
    EXPECT_EQ(pub.Capacity(), 8u);
    std::vector<std::unique_ptr<RaceRecorder>> recorders;
    for (int i = 0; i < 9; ++i) {
        recorders.push_back(std::make_unique<RaceRecorder>(&log, std::to_string(i)));
        recorders.back()->link.SetPublisher(&pub);
        EXPECT_EQ(pub.Capacity(), i < 8 ? 8u : 16u) << "after subscriber " << i + 1;
    }
    PublisherHelper<RaceListener> unreserved(0);
    EXPECT_EQ(unreserved.Capacity(), 0u);
}

TEST(Publisher, SetListenerNullDetachesAndDetachLeaves)
{
    std::vector<std::string> log;
    PublisherHelper<RaceListener> pub;
    RaceRecorder a(&log, "a"), b(&log, "b");
    a.link.SetPublisher(&pub);
    // Another listener keeps the attachment and is the one notified.
    a.link.SetListener(&b);
    EXPECT_EQ(a.link.GetPublisher(), &pub);
    pub.NotifyAll(&RaceListener::OnEvent, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"b1"}));
    // Null detaches the attached helper.
    a.link.SetListener(nullptr);
    EXPECT_EQ(a.link.GetPublisher(), nullptr);
    EXPECT_EQ(pub.Count(), 0u);
    a.link.SetListener(&a);
    EXPECT_EQ(a.link.GetPublisher(), nullptr);
    a.link.SetPublisher(&pub);
    EXPECT_EQ(pub.Count(), 1u);
    a.link.Detach();
    EXPECT_EQ(a.link.GetPublisher(), nullptr);
    EXPECT_EQ(pub.Count(), 0u);
    a.link.Detach(); // detached already: nothing
    EXPECT_EQ(pub.Count(), 0u);
}

TEST(Publisher, MovingALinkLeavesTheFirstListInOrderAndJoinsTheEndOfTheSecond)
{
    std::vector<std::string> log;
    PublisherHelper<RaceListener> first, second;
    RaceRecorder a(&log, "a"), b(&log, "b"), c(&log, "c"), d(&log, "d");
    a.link.SetPublisher(&first);
    b.link.SetPublisher(&first);
    c.link.SetPublisher(&first);
    d.link.SetPublisher(&second);
    ASSERT_TRUE(b.link.SetPublisher(&second));
    EXPECT_EQ(b.link.GetPublisher(), &second);
    first.NotifyAll(&RaceListener::OnEvent, 1);
    second.NotifyAll(&RaceListener::OnEvent, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1", "d2", "b2"}));

    // A link the list does not hold: nothing changes, and the answer is the count.
    RaceRecorder stranger(&log, "s");
    stranger.link.SetPublisher(&second);
    EXPECT_EQ(first.RemoveSubscriber(&stranger.link), first.Count());
    EXPECT_EQ(first.Count(), 2u);
    EXPECT_EQ(stranger.link.GetPublisher(), &second);
    EXPECT_EQ(second.Count(), 3u);

    // Nobody to tell: nothing is called.
    PublisherHelper<RaceListener> empty;
    size_t calls = 0;
    EXPECT_EQ(empty.ForEachSubscriber([&](RaceListener*) { ++calls; }), 0u);
    EXPECT_EQ(calls, 0u);
}

TEST(Publisher, ALinkAttachedDuringNotificationIsToldByThatSameWalk)
{
    std::vector<std::string> log;
    PublisherHelper<RaceListener> pub;
    RaceRecorder late(&log, "late");
    struct Inviter : RaceRecorder {
        using RaceRecorder::RaceRecorder;
        RaceRecorder* guest = nullptr;
        void OnEvent(int code) override
        {
            RaceRecorder::OnEvent(code);
            if (guest) guest->link.SetPublisher(link.GetPublisher());
        }
    };
    Inviter a(&log, "a");
    RaceRecorder b(&log, "b");
    a.guest = &late;
    a.link.SetPublisher(&pub);
    b.link.SetPublisher(&pub);
    pub.NotifyAll(&RaceListener::OnEvent, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"a5", "b5", "late5"}));
    EXPECT_EQ(pub.Count(), 3u);
}

TEST(Publisher, ListenerLeavingDuringNotificationSkipsNobody)
{
    std::vector<std::string> log;
    PublisherHelper<RaceListener> pub;
    struct Leaver : RaceRecorder {
        using RaceRecorder::RaceRecorder;
        void OnEvent(int code) override
        {
            RaceRecorder::OnEvent(code);
            link.SetPublisher(nullptr);
        }
    };
    Leaver first(&log, "x");
    RaceRecorder second(&log, "y"), third(&log, "z");
    first.link.SetPublisher(&pub);
    second.link.SetPublisher(&pub);
    third.link.SetPublisher(&pub);
    pub.NotifyAll(&RaceListener::OnEvent, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"x0", "y0", "z0"}));
    EXPECT_EQ(pub.Count(), 2u);
}

namespace {

// A listener that plays its part of a scripted scenario; it may also destroy the
// publisher it is told by.
struct ScriptedListener : RaceRecorder {
    using RaceRecorder::RaceRecorder;
    void OnEvent(int code) override
    {
        log->push_back(name + ":" + std::to_string(code));
        if (code != script.on) return;
        Publisher<RaceListener>* pub = link.GetPublisher();
        for (size_t i = 0; i < 3; ++i)
            if (script.remove & (1u << i)) crew[i]->link.SetPublisher(nullptr);
        if (script.notify && pub) pub->NotifyAll(&RaceListener::OnEvent, script.notify);
        if (destroy) destroy->reset();
    }
    generictest::NotificationScript script;
    ScriptedListener* const* crew = nullptr; // a, b and c, for removals
    std::unique_ptr<PublisherHelper<RaceListener>>* destroy = nullptr;
};

} // namespace

TEST(Publisher, NestedNotificationsRemovingListenersSkipNobodyAndCallNobodyTwice)
{
    for (const generictest::NestedNotificationCase& c : generictest::NestedNotificationCases()) {
        std::vector<std::string> log;
        PublisherHelper<RaceListener> pub;
        ScriptedListener a(&log, "a"), b(&log, "b"), x(&log, "c");
        ScriptedListener* const crew[] = {&a, &b, &x};
        a.script = c.a, b.script = c.b, x.script = c.c;
        for (ScriptedListener* s : crew) {
            s->crew = crew;
            s->link.SetPublisher(&pub);
        }
        pub.NotifyAll(&RaceListener::OnEvent, 1);
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_EQ(pub.Count(), c.left) << c.what;
        log.clear();
        pub.NotifyAll(&RaceListener::OnEvent, 9);
        EXPECT_EQ(log.size(), c.left) << c.what << ": the links are whole afterwards";
    }
}

TEST(Publisher, AListenerMayDestroyThePublisherItIsToldBy)
{
    std::vector<std::string> log;
    auto pub = std::make_unique<PublisherHelper<RaceListener>>();
    ScriptedListener a(&log, "a"), b(&log, "b"), c(&log, "c");
    a.script = {1, 0, 2};
    b.script.on = 2;
    b.destroy = &pub;
    a.link.SetPublisher(pub.get());
    b.link.SetPublisher(pub.get());
    c.link.SetPublisher(pub.get());
    pub->NotifyAll(&RaceListener::OnEvent, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2", "b:2"})) << "nobody is told after the publisher is gone";
    EXPECT_EQ(c.link.GetPublisher(), nullptr);
}

TEST(Publisher, DestroyedPublisherDetachesItsSubscribers)
{
    std::vector<std::string> log;
    RaceRecorder r(&log, "r");
    {
        PublisherHelper<RaceListener> pub;
        r.link.SetPublisher(&pub);
    }
    EXPECT_EQ(r.link.GetPublisher(), nullptr);
}

namespace {
struct Receiver {
    int sum = 0;
    std::string last;
    void Add(int a, int b) { sum += a * 10 + b; }
    int Twice(int a) { return 2 * a; }
    void Name(std::string s) { last = std::move(s); }
};
} // namespace

TEST(Functor, BoundCallsWithGivenAndStoredArguments)
{
    Receiver r;
    ZUN::GFunctor2C<Receiver, int, int> f(&r, &Receiver::Add);
    ZUN::GFunctor2<int, int>& base = f;
    base(1, 2);
    EXPECT_EQ(r.sum, 12);
    base.SetArguments(3, 4);
    base.Call();
    EXPECT_EQ(r.sum, 46);
    f.CallWithFirst(5); // 5 given, 4 stored
    EXPECT_EQ(r.sum, 100);

    ZUN::GRetFunctor1C<Receiver, int, int> g(&r, &Receiver::Twice);
    EXPECT_EQ(g(21), 42);

    ZUN::GFunctor1C<Receiver, std::string> h;
    h(std::string("lost")); // no receiver yet: nothing happens
    h = ZUN::GFunctor1C<Receiver, std::string>(nullptr, &Receiver::Name);
    h.SetReceiver(&r);
    h.SetArguments("Qel");
    h.Call();
    EXPECT_EQ(r.last, "Qel");
}

TEST(CriticalSection, LifecycleFlags)
{
    {
        CriticalSection never; // destroyed without set-up: nothing to delete
        EXPECT_FALSE(never.IsInitialised());
    }
    for (uint32_t spin : {0u, 4000u}) {
        CriticalSection cs;
        cs.Init(spin);
        EXPECT_TRUE(cs.IsInitialised());
        cs.Delete(); // the destructor then deletes nothing
        EXPECT_FALSE(cs.IsInitialised());
    }
}

TEST(CriticalSection, ScopedGuardLeavesOnException)
{
    CriticalSection cs;
    cs.Init();
    try {
        ScopedCriticalSection g(cs);
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    bool entered = false;
    std::thread t([&] {
        entered = ZUN::TryEnterCriticalSection(cs.Native());
        if (entered) cs.Leave();
    });
    t.join();
    EXPECT_TRUE(entered) << "the section was left when the exception passed";
    int32_t n = 0;
    EXPECT_EQ(AtomicIncrement(&n), 1);
    EXPECT_EQ(AtomicDecrement(&n), 0);
}

TEST(BufferMemoryAllocator, CarvesUpToTheEndThenRefuses)
{
    ZUN::CBufferMemoryAllocator a;
    ASSERT_TRUE(a.Initialise(4096, 256));
    void* small = a.AlignedAllocate(100, 16, "", 0, "", 3);
    EXPECT_FALSE(a.Contains(small)) << "small blocks come from the engine";
    a.AlignedFree(small, "", 0, "", 3);

    void* first = a.AlignedAllocate(1024, 16, "", 0, "", 3);
    ASSERT_TRUE(a.Contains(first));
    void* rest = a.AlignedAllocate(3072, 16, "", 0, "", 3);
    EXPECT_NE(rest, nullptr) << "a block that ends exactly at the buffer end fits";
    a.Reset();
    EXPECT_EQ(a.AlignedAllocate(4097, 16, "", 0, "", 3), nullptr) << "one byte more does not";
    void* again = a.AlignedAllocate(4096, 16, "", 0, "", 3);
    EXPECT_EQ(again, first) << "after reset carving starts at the buffer start";
    EXPECT_EQ(a.AlignedFree(again, "", 0, "", 3), 0) << "carved blocks are not freed one by one";
    EXPECT_EQ(a.AlignedReallocate(again, 10, 16, "", 0, ""), nullptr) << "carved blocks cannot be resized";
    EXPECT_EQ(a.GetBufferSize(), 4096u);
}

namespace {

// Passes every call on to the allocator that was current when it was made, counting them.
class CountingAllocator : public ZUN::IAllocator {
public:
    void* Allocate(size_t size, const char* f, int l, const char* t, int k) override
    {
        ++calls;
        return m_next->Allocate(size, f, l, t, k);
    }
    void* AllocateZeroed(size_t count, size_t size) override
    {
        ++calls;
        return m_next->AllocateZeroed(count, size);
    }
    void* Reallocate(void* b, size_t size, const char* f, int l, const char* t) override
    {
        ++calls;
        return m_next->Reallocate(b, size, f, l, t);
    }
    int Free(void* b, const char* f, int l, const char* t, int k) override
    {
        ++calls;
        return m_next->Free(b, f, l, t, k);
    }
    void* AlignedAllocate(size_t size, size_t a, const char* f, int l, const char* t, int k) override
    {
        ++calls;
        return m_next->AlignedAllocate(size, a, f, l, t, k);
    }
    void* AlignedReallocate(void* b, size_t size, size_t a, const char* f, int l, const char* t) override
    {
        ++calls;
        return m_next->AlignedReallocate(b, size, a, f, l, t);
    }
    int AlignedFree(void* b, const char* f, int l, const char* t, int k) override
    {
        ++calls;
        return m_next->AlignedFree(b, f, l, t, k);
    }
    int calls = 0;

private:
    ZUN::IAllocator* m_next = ZUN::IAllocator::Instance();
};

} // namespace

TEST(BufferMemoryAllocator, InstalledAsTheEngineAllocatorItPassesSmallBlocksToTheOneItWasMadeWith)
{
    CountingAllocator backing;
    ZUN::CBufferMemoryAllocator a(&backing);
    ASSERT_TRUE(a.Initialise(4096, 256));
    ASSERT_EQ(a.GetBackingAllocator(), &backing);
    const int afterBuffer = backing.calls;
    ASSERT_GE(afterBuffer, 1) << "the buffer comes from the backing allocator";

    ZUN::IAllocator* previous = ZUN::IAllocator::SetInstance(&a);
    void* small = MemAlloc(64);
    void* zeroed = a.AllocateZeroed(4, 8);
    void* grown = MemRealloc(small, 128, 16);
    void* carved = MemAllocAligned(1024, 16);
    MemFree(zeroed);
    MemFreeAligned(grown);
    ZUN::IAllocator::SetInstance(previous);

    ASSERT_NE(small, nullptr);
    ASSERT_NE(zeroed, nullptr);
    ASSERT_NE(grown, nullptr);
    EXPECT_FALSE(a.Contains(grown));
    EXPECT_TRUE(a.Contains(carved)) << "large blocks are still carved";
    EXPECT_EQ(backing.calls - afterBuffer, 5) << "allocate, zeroed, resize and two frees went to the backing allocator";
}

TEST(BufferMemoryAllocator, EmptyAllocatorRefusesEveryCarve)
{
    ZUN::CBufferMemoryAllocator a;
    EXPECT_EQ(a.Carve(16, 16), nullptr);
}
