// Scriptable objects: observers told of events in the order they were added, the shared
// pool their lists come from, named commands and their parameters, and event handlers
// that unlink themselves.
#include "libs/genericlib/AbstractEventHandler.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/VariantMng.h"
#include "libs/genericlib/tests/GenericTestSupport.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Log shared by the recording observers below. It points at a vector local to the running test, so
// a test that sets it puts null back at its end; while it is null, calls are not recorded.
std::vector<std::string>* g_calls = nullptr;

// Keeps what the last notification carried, and can unsubscribe itself from inside the call when
// removeFrom is set. The default name lets a vector create many of these at once.
struct Recorder : IObject {
    explicit Recorder(std::string n = "") : name(std::move(n)) {}
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override
    {
        lastSource = source;
        lastEvent = event;
        lastArgument = argument;
        // Read here because the flag is down again once Notify has returned.
        sawNotifying = source->IsNotifying();
        if (g_calls) g_calls->push_back(name);
        if (removeFrom) removeFrom->RemoveObserver(this);
    }
    std::string name;
    IObject* lastSource = nullptr;
    int32_t lastEvent = -1;
    uintptr_t lastArgument = 0;
    bool sawNotifying = false;
    IObject* removeFrom = nullptr;
};

// Counts its destruction in an int owned by the test, which can still be read when the object is
// gone.
struct Released : IObject {
    explicit Released(int* counter) : destroyed(counter) {}
    ~Released() override { ++*destroyed; }
    int* destroyed;
};

} // namespace

TEST(IObject, ObserversAreToldInTheOrderTheyWereAddedAndOnlyOnce)
{
    std::vector<std::string> calls;
    g_calls = &calls;
    IObject subject;
    Recorder a("a"), b("b"), c("c");
    EXPECT_TRUE(subject.AddObserver(&a));
    EXPECT_TRUE(subject.AddObserver(&b));
    EXPECT_TRUE(subject.AddObserver(&a)) << "an observer already listed is not added twice";
    EXPECT_TRUE(subject.AddObserver(&c));
    EXPECT_EQ(subject.GetObserverCount(), 3u);
    subject.Notify(232, 77);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(b.lastSource, &subject);
    EXPECT_EQ(b.lastEvent, 232);
    EXPECT_EQ(b.lastArgument, 77u);
    EXPECT_TRUE(b.sawNotifying) << "the flag is set while observers run";
    EXPECT_FALSE(subject.IsNotifying());

    subject.RemoveObserver(&a);
    // Removing an observer that is no longer listed must change nothing; the next notification
    // still reaches b and c.
    subject.RemoveObserver(&a);
    calls.clear();
    subject.Notify(1, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c"}));
    g_calls = nullptr;
}

TEST(IObject, AnObserverThatLeavesDuringANotificationDoesNotHideTheNextOne)
{
    std::vector<std::string> calls;
    g_calls = &calls;
    IObject subject;
    Recorder a("a"), b("b"), c("c");
    subject.AddObserver(&a);
    subject.AddObserver(&b);
    subject.AddObserver(&c);
    // b leaves while the walk stands on it. A walk that then followed b's old place could miss c,
    // so c must still be recorded and two observers must remain.
    b.removeFrom = &subject;
    subject.Notify(5, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(subject.GetObserverCount(), 2u);
    g_calls = nullptr;
}

namespace {

// An observer that plays its part of a scripted scenario; it may also release the object
// it is told about.
struct Scripted : IObject {
    explicit Scripted(std::string n) : name(std::move(n)) {}
    void OnNotify(IObject* source, int32_t event, uintptr_t) override
    {
        if (g_calls) g_calls->push_back(name + ":" + std::to_string(event));
        // Events other than the scripted one are only recorded. This ends the recursion: a script
        // that answers event 1 by sending event 2 does not fire again when event 2 arrives.
        if (event != script.on) return;
        // Bit i stands for crew[i], so a mask of 2 | 4 removes b and c. The removals come before
        // the nested notification, which therefore walks the shortened list.
        for (size_t i = 0; i < 3; ++i)
            if (script.remove & (1u << i)) source->RemoveObserver(crew[i]);
        if (script.notify) source->Notify(script.notify, 0);
        // This must stay the last step, because the release may destroy source and nothing may
        // touch it afterwards.
        if (release) source->Release();
    }
    std::string name;
    generictest::NotificationScript script;
    Scripted* const* crew = nullptr; // a, b and c, for removals
    bool release = false;
};

} // namespace

// In the first scenario a hears 1 and sends 2 from inside its call. The inner walk tells a, b and
// c, and b removes a, on which the outer walk still stands. The outer walk must then go on with b
// and c, giving a:1, a:2, b:2, c:2, b:1, c:1 with two listeners left.
TEST(IObject, NestedNotificationsRemovingObserversSkipNobodyAndCallNobodyTwice)
{
    std::vector<std::string> calls;
    g_calls = &calls;
    for (const generictest::NestedNotificationCase& c : generictest::NestedNotificationCases()) {
        calls.clear();
        IObject subject;
        Scripted a("a"), b("b"), x("c");
        Scripted* const crew[] = {&a, &b, &x};
        a.script = c.a, b.script = c.b, x.script = c.c;
        for (Scripted* s : crew) {
            s->crew = crew;
            subject.AddObserver(s);
        }
        subject.Notify(1, 0);
        EXPECT_EQ(calls, c.expected) << c.what;
        EXPECT_EQ(subject.GetObserverCount(), c.left) << c.what;
        EXPECT_FALSE(subject.IsNotifying()) << c.what;
        calls.clear();
        // No scenario reacts to event 9, so each remaining listener adds exactly one entry and the
        // number of calls equals the number left.
        subject.Notify(9, 0);
        EXPECT_EQ(calls.size(), c.left) << c.what << ": the list is whole afterwards";
    }
    g_calls = nullptr;
}

TEST(IObject, AnObserverMayReleaseTheObjectItIsToldAbout)
{
    std::vector<std::string> calls;
    g_calls = &calls;
    IObjectObserverPool& pool = IObjectObserverPool::Global();
    // The pool is global and other tests use it too, so the count is compared with this starting
    // value and not with zero.
    const size_t lists = pool.GetListsInUse();
    Scripted a("a"), b("b"), c("c");
    // Created with MemNew because Release will destroy it; an object on the stack could not be
    // given up this way.
    IObject* subject = MemNew<IObject>();
    ASSERT_NE(subject, nullptr);
    // Two walks are open when the object goes: a's call for event 1 has sent event 2, and b
    // releases the object while hearing it. Neither walk may go on to c, so c hears neither event.
    a.script = {1, 0, 2};
    b.script.on = 2;
    b.release = true;
    subject->AddObserver(&a);
    subject->AddObserver(&b);
    subject->AddObserver(&c);
    subject->Notify(1, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:2", "b:2"})) << "nobody is told after the object is gone";
    EXPECT_EQ(pool.GetListsInUse(), lists) << "the list went back to the pool";
    g_calls = nullptr;
}

TEST(IObject, AThrowingObserverLeavesTheListUsable)
{
    struct Thrower : IObject {
        void OnNotify(IObject*, int32_t, uintptr_t) override { throw std::runtime_error("observer failed"); }
    };
    std::vector<std::string> calls;
    g_calls = &calls;
    IObject subject;
    Thrower t;
    Scripted a("a");
    subject.AddObserver(&t);
    subject.AddObserver(&a);
    // The exception passes out through Notify, so the notifying flag has to be cleared on that
    // path as well.
    EXPECT_THROW(subject.Notify(1, 0), std::runtime_error);
    EXPECT_FALSE(subject.IsNotifying());
    // Event 1 stopped at the thrower and never reached a. With the thrower removed, event 2 does,
    // which makes a:2 the only entry.
    subject.RemoveObserver(&t);
    subject.Notify(2, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2"}));
    g_calls = nullptr;
}

TEST(IObject, NotifyingWithoutObserversCallsNothing)
{
    IObject subject;
    subject.Notify(3, 0);
    EXPECT_FALSE(subject.IsNotifying());
    EXPECT_FALSE(subject.HasObserverList()) << "no list is taken until an observer is added";
}

// An object holds one list from the pool plus one node per observer. Two observers take one list
// and two nodes; clearing gives back the two nodes but keeps the list, and the destructor gives
// back the list.
TEST(IObject, ClearingKeepsTheListForTheNextObserver)
{
    IObjectObserverPool& pool = IObjectObserverPool::Global();
    size_t lists = pool.GetListsInUse();
    size_t freeNodes = pool.GetFreeNodeCount();
    {
        IObject subject;
        Recorder a, b;
        subject.AddObserver(&a);
        subject.AddObserver(&b);
        EXPECT_EQ(pool.GetListsInUse(), lists + 1);
        EXPECT_EQ(pool.GetFreeNodeCount(), freeNodes - 2);
        subject.ClearObservers();
        EXPECT_EQ(pool.GetFreeNodeCount(), freeNodes);
        EXPECT_EQ(subject.GetObserverCount(), 0u);
        subject.AddObserver(&a);
        EXPECT_EQ(pool.GetListsInUse(), lists + 1) << "the object's list is reused";
    }
    EXPECT_EQ(pool.GetListsInUse(), lists) << "destroying the object returns its list";
    EXPECT_EQ(pool.GetFreeNodeCount(), freeNodes);
}

TEST(IObject, AnObserverThePoolCannotHoldIsReported)
{
    generictest::AssertCounter counter;
    IObjectObserverPool& pool = IObjectObserverPool::Global();
    size_t freeNodes = pool.GetFreeNodeCount();
    // One observer more than there are free nodes, so the last one is sure to find the pool empty.
    std::vector<Recorder> observers(freeNodes + 1);
    // Held by pointer so that it can be destroyed in the middle of the test, returning its nodes.
    auto full = std::make_unique<IObject>();
    for (size_t i = 0; i < freeNodes; ++i) ASSERT_TRUE(full->AddObserver(&observers[i]));
    IObject other;
    EXPECT_FALSE(other.AddObserver(&observers[freeNodes])) << "no node left";
    EXPECT_EQ(counter.Count(), 1) << "the refusal is reported";
    EXPECT_EQ(other.GetObserverCount(), 0u);
    full.reset();
    EXPECT_TRUE(other.AddObserver(&observers[freeNodes])) << "a destroyed object's nodes serve others";

    // All lists in use: the next object cannot observe either, and says so.
    std::vector<std::unique_ptr<IObject>> subjects;
    Recorder watcher;
    // Each round uses up one list and one node. The assertion inside stops the test if nodes run
    // out before lists, so the refusal that follows is due to the lists.
    while (pool.GetListsInUse() < pool.GetListCount()) {
        subjects.push_back(std::make_unique<IObject>());
        ASSERT_TRUE(subjects.back()->AddObserver(&watcher));
    }
    IObject late;
    EXPECT_FALSE(late.AddObserver(&watcher));
    // The counter runs through the whole test: one report for the missing node and one for the
    // missing list.
    EXPECT_EQ(counter.Count(), 2);
}

// InvokeCommand answers 0 when it does not carry out the command and 1 when it does. After the
// last call the object is destroyed and its pointer must not be used, so only the counter is read.
TEST(IObject, ReleaseCommandReleasesTheObjectInAnyLetterCase)
{
    int destroyed = 0;
    Released* object = MemNew<Released>(&destroyed);
    ASSERT_NE(object, nullptr);
    CVariantMng params;
    CommandParameter* p = params.NewNumber(CommandParameter::kInt, 1);
    EXPECT_EQ(object->InvokeCommand("Release", 1, p), 0) << "not with parameters";
    EXPECT_EQ(object->InvokeCommand("Destroy", 0, nullptr), 0);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->InvokeCommand("release", 0, nullptr), 1);
    EXPECT_EQ(destroyed, 1);
}

TEST(CVariantMng, CallParametersChainAndAreFreedTogether)
{
    int destroyed = 0;
    CVariantMng manager;
    CommandParameter* name = manager.NewText("EXIT_TO_RACE");
    CommandParameter* priority = manager.NewNumber(CommandParameter::kInt, 1);
    CommandParameter* track = manager.NewNumber(CommandParameter::kUInt, 0);
    CommandParameter* object = manager.NewObject(MemNew<Released>(&destroyed));
    CommandParameter* wide = manager.NewWideText(u"Finland");
    ASSERT_TRUE(name && priority && track && object && wide);
    // Four parameters are linked and wide is left out on purpose. The manager counts 5 while the
    // chain is 4 long, so destroying the chain must leave 1.
    name->SetNext(priority);
    priority->SetNext(track);
    track->SetNext(object);
    EXPECT_EQ(manager.GetCount(), 5u);
    EXPECT_EQ(CVariantMng::ChainLength(name), 4u);
    EXPECT_STREQ(CVariantMng::ParameterAt(name, 0)->GetText(), "EXIT_TO_RACE");
    EXPECT_EQ(CVariantMng::ParameterAt(name, 1)->GetNumber(), 1);
    EXPECT_EQ(CVariantMng::ParameterAt(name, 2)->GetType(), CommandParameter::kUInt);
    EXPECT_EQ(CVariantMng::ParameterAt(name, 4), nullptr) << "past the chain there is none";
    EXPECT_EQ(std::u16string(wide->GetWideText()), u"Finland");

    CVariantMng::DestroyChain(name);
    EXPECT_EQ(destroyed, 1) << "an object parameter is released with its chain";
    EXPECT_EQ(manager.GetCount(), 1u) << "the chain left the manager's list";
    CVariantMng other;
    // wide still belongs to the first manager, so another manager must refuse it and answer false.
    EXPECT_FALSE(other.Remove(wide)) << "a parameter of another manager is left alone";
}

// Attaching puts a handler at the head of the list: second, attached later, comes first and points
// to first. When first is destroyed, second's next pointer must become null, or it would lead to
// freed memory.
TEST(AbstractEventHandler, ADestroyedHandlerLeavesItsSource)
{
    EventHandlerList source;
    auto first = std::make_unique<AbstractEventHandler>();
    AbstractEventHandler second, unattached;
    first->Attach(&source);
    second.Attach(&source);
    EXPECT_EQ(source.GetFirst(), &second);
    EXPECT_EQ(second.GetNext(), first.get());
    first.reset();
    EXPECT_EQ(source.GetFirst(), &second);
    EXPECT_EQ(second.GetNext(), nullptr);
    // Detaching a handler that was never attached must do no harm.
    unattached.Detach();
    second.Detach();
    EXPECT_EQ(source.GetFirst(), nullptr);
}
