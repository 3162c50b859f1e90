// The named-object registry: dotted names, parent fall-through, prefix contexts, removing
// whole subtrees, owners withdrawing what they published, and use from two threads.
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/MetadataRegistryListener.h"
#include "libs/genericlib/PrefixMetadataRegistryContext.h"
#include "libs/genericlib/PublishNamedObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace RegistryTest {

// Has no virtual method, and the tests use several of them side by side: they are told apart by
// address, not by content.
struct Settings {
    int32_t m_iLaps = 0;
    ZUN_METADATA_DECLARE(Settings);
};

// A family whose root names the concrete record through "ClassID".
struct Record {
    virtual ~Record() = default;
    // The value 0 stands for no derived class, so a plain Record keeps the class it was registered
    // with.
    virtual uint64_t GetClassId() const { return 0; }
    int32_t m_iId = 0;
    ZUN_METADATA_DECLARE(Record);
};
struct RallyRecord : Record {
    // Must be the same hash that the metadata of RallyRecord gives to StructId. Both hash the
    // short text "RallyRecord", not the full metadata name "RegistryTest::RallyRecord".
    uint64_t GetClassId() const override { return ZUN::Hash64("RallyRecord"); }
    int32_t m_iStages = 0;
    ZUN_METADATA_DECLARE(RallyRecord);
};

ZUN_METADATA_DEFINE(Settings, "RegistryTest::Settings")
{
    c.Member("Laps", &Settings::m_iLaps);
}
ZUN_METADATA_DEFINE(Record, "RegistryTest::Record")
{
    // Says which property tells the concrete class of a Record. The getter below feeds that
    // property from the virtual GetClassId, so asking through a Record pointer still gives the
    // derived object's id.
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &Record::GetClassId);
    c.Member("Id", &Record::m_iId);
}
ZUN_METADATA_DEFINE(RallyRecord, "RegistryTest::RallyRecord")
{
    // Ties the class into the family: Parent links it to Record, and StructId is the value that
    // "ClassID" must give for an object to be taken as a RallyRecord.
    c.Parent<Record>().StructId(ZUN::Hash64("RallyRecord"));
    c.Member("Stages", &RallyRecord::m_iStages);
}

// Publishes its settings for as long as it lives, as the race does with "Race.Settings".
class Publisher {
public:
    // The binding points at m_settings inside this object, so the publisher has to stay at its
    // address while the name is bound. The name is copied, so the caller's text may go away.
    Publisher(ZUN::CXR_MetadataRegistryContext& registry, const char* name) : m_registry(registry), m_name(name)
    {
        m_registry.InsertObject(m_name.c_str(), &m_settings);
    }
    // Runs before the members are destroyed, so the name is withdrawn while m_settings and m_name
    // still exist.
    ~Publisher() { m_registry.Unregister(m_name.c_str()); }
    Settings m_settings;

private:
    // Held by reference and used again in the destructor, so the registry must outlive the
    // publisher.
    ZUN::CXR_MetadataRegistryContext& m_registry;
    std::string m_name;
};

} // namespace RegistryTest

using ZUN::CXR_MetadataRegistryContext;
using ZUN::CXR_PrefixMetadataRegistryContext;
using ZUN::MetadataObjectRef;
using ZUN::RegistryBinding;
using RegistryTest::Settings;

TEST(MetadataRegistry, RegisteringANameAgainRebindsItAndCountsOneChange)
{
    CXR_MetadataRegistryContext registry;
    Settings first, second;
    // Of() takes the class from the static type of the pointer, which is why the class checked
    // below is never named here.
    const RegistryBinding* b1 = registry.Register("A", MetadataObjectRef::Of(&first), 0);
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(registry.GetChangeCount(), 0u) << "a first registration is no change";
    // Same name, other object and other flags. All of these must come from the second call
    // afterwards, while the number of names stays at one.
    const RegistryBinding* b2 = registry.Register("A", MetadataObjectRef::Of(&second), 7);
    EXPECT_EQ(registry.GetChangeCount(), 1u);
    EXPECT_EQ(registry.GetCount(), 1u);
    const RegistryBinding* found = registry.Find("A");
    ASSERT_NE(found, nullptr);
    // Register hands out the registry's own entry, not a copy: a later look-up gives the very same
    // address.
    EXPECT_EQ(found, b2);
    EXPECT_EQ(found->pObject, &second);
    EXPECT_EQ(found->pClass, Settings::GetMetaClass());
    EXPECT_EQ(found->uiFlags, 7u);
    EXPECT_EQ(found->szName, "A");
}

TEST(MetadataRegistry, DottedNamesAreWholeNames)
{
    CXR_MetadataRegistryContext registry;
    Settings race, rumble;
    registry.InsertObject("Race.Settings", &race);
    registry.InsertObject("Physics.Rumble", &rumble);
    EXPECT_EQ(registry.Find("Race.Settings")->pObject, &race);
    EXPECT_EQ(registry.Find("Physics.Rumble")->pObject, &rumble);
    EXPECT_EQ(registry.Find("Race"), nullptr) << "a name's first part is not published by itself";
    EXPECT_EQ(registry.Find("race.settings"), nullptr) << "names match with their case";
    EXPECT_EQ(registry.Find(nullptr), nullptr);
    // The id of a binding is the hash of its whole dotted name, so a caller that keeps the hash
    // can skip the text.
    EXPECT_EQ(registry.FindById(HashName64("Race.Settings"))->pObject, &race);
}

TEST(MetadataRegistry, BindingsKeepTheirAddressWhileOtherNamesComeAndGo)
{
    CXR_MetadataRegistryContext registry;
    Settings kept, other;
    // This pointer is held across all the changes below, as an owner would hold it, so an entry
    // must not move when the registry grows or shrinks.
    const RegistryBinding* binding = registry.InsertObject("Kept", &kept);
    ASSERT_NE(binding, nullptr);
    for (int i = 0; i < 200; ++i) registry.InsertObject(("Other." + std::to_string(i)).c_str(), &other);
    // Takes out the even numbers only, which leaves 100 of the 200 other names: the kept entry has
    // to survive both growth and scattered removals.
    for (int i = 0; i < 200; i += 2) registry.Unregister(("Other." + std::to_string(i)).c_str());
    EXPECT_EQ(registry.Find("Kept"), binding);
    EXPECT_EQ(binding->pObject, &kept);
    EXPECT_EQ(binding->szName, "Kept");
}

TEST(MetadataRegistry, ChildContextFallsThroughToItsParentForLookupsOnly)
{
    CXR_MetadataRegistryContext page;
    // The child keeps a pointer to its parent. Declared after page, it is also destroyed before
    // it.
    CXR_MetadataRegistryContext item(&page);
    Settings pageController, itemController, pageOnly;
    page.InsertObject("Controller", &pageController);
    page.InsertObject("PageOnly", &pageOnly);
    item.InsertObject("Controller", &itemController);

    EXPECT_EQ(item.Find("PageOnly")->pObject, &pageOnly) << "a name the child lacks comes from the parent";
    EXPECT_EQ(item.Find("Controller")->pObject, &itemController) << "the child's own binding hides the parent's";
    // The look-up by id follows the same path to the parent as the one by name, but gives the
    // object and class directly instead of a pointer to the binding.
    EXPECT_EQ(item.LookupById(HashName64("PageOnly")).pObject, &pageOnly);
    EXPECT_EQ(item.Find("Missing"), nullptr);

    EXPECT_FALSE(item.Unregister("PageOnly")) << "unregistering never reaches the parent";
    EXPECT_NE(page.Find("PageOnly"), nullptr);
    EXPECT_TRUE(item.Unregister("Controller"));
    // Removing the child's binding uncovers the parent's one, which was hidden but never changed.
    EXPECT_EQ(item.Find("Controller")->pObject, &pageController);
    // Both of the page's names are still there: neither the refused removal nor the successful one
    // touched the parent.
    EXPECT_EQ(page.GetCount(), 2u);
}

TEST(MetadataRegistry, UnregisterTreeRemovesTheNameAndEverythingBelowIt)
{
    CXR_MetadataRegistryContext registry;
    Settings s;
    // The last three names probe where a subtree ends. "RaceOptions" begins with the same letters
    // but has no dot after them, and the other two hold "Race" only as a later part.
    for (const char* name : {"Race", "Race.Settings", "Race.FSM.State", "RaceOptions", "Racer.Race", "Physics.Race"})
        registry.InsertObject(name, &s);

    EXPECT_TRUE(registry.UnregisterTree("Race"));
    // Three bindings went, yet the counter moved from 0 to 1: it counts removing calls here, not
    // bindings, and the six first registrations added nothing.
    EXPECT_EQ(registry.GetChangeCount(), 1u) << "one change for the whole subtree";
    for (const char* gone : {"Race", "Race.Settings", "Race.FSM.State"}) EXPECT_EQ(registry.Find(gone), nullptr) << gone;
    for (const char* kept : {"RaceOptions", "Racer.Race", "Physics.Race"}) EXPECT_NE(registry.Find(kept), nullptr) << kept;

    // "Physics" itself was never bound, only "Physics.Race" below it. A subtree can be removed
    // through a name that has no binding of its own.
    EXPECT_TRUE(registry.UnregisterTree("Physics"));
    EXPECT_FALSE(registry.UnregisterTree("Race")) << "nothing left under it";
    EXPECT_FALSE(registry.Unregister("Nowhere"));
    EXPECT_EQ(registry.GetChangeCount(), 2u) << "failed removals change nothing";
    // Of six names, three went with "Race" and one with "Physics", which leaves "RaceOptions" and
    // "Racer.Race".
    EXPECT_EQ(registry.GetCount(), 2u);
}

TEST(MetadataRegistry, PrefixContextPublishesUnderItsPrefix)
{
    CXR_MetadataRegistryContext owner;
    CXR_PrefixMetadataRegistryContext page(&owner, "MainController");
    Settings controller, data, plain;
    // Calls through this reference take the virtual methods, which put the prefix in front of the
    // name. Calls on page further down use the full name or its hash, so they show what was really
    // stored.
    ZUN::CXR_MetadataRegistryContext& base = page;

    base.Register("Controller", MetadataObjectRef::Of(&controller), 0);
    base.Register("Data", MetadataObjectRef::Of(&data), 0);
    EXPECT_EQ(page.MakeFullName("Controller"), "MainController.Controller");
    // Checked after two registrations, since a prefix that was extended in place would by now hold
    // more than its first text.
    EXPECT_EQ(page.GetPrefix(), "MainController") << "the prefix does not grow";
    EXPECT_EQ(page.FindById(HashName64("MainController.Controller"))->pObject, &controller);
    EXPECT_EQ(page.FindById(HashName64("MainController.Data"))->pObject, &data);
    // The short name finds the entry because Find adds the prefix too, and the entry itself
    // carries the full name.
    EXPECT_EQ(base.Find("Controller")->szName, "MainController.Controller");
    EXPECT_EQ(owner.GetCount(), 0u) << "the owner is kept, not written";

    // Look-ups hash the full name without building it: the same id as the built name's.
    for (const char* name : {"Controller", "", "Data.Sub", "Jyv\xC3\xA4skyl\xC3\xA4"})
        EXPECT_EQ(page.FullNameId(name), HashName64(page.MakeFullName(name).c_str())) << name;
    // A null prefix counts as an empty one, and the dot is still put in, so "Controller" becomes
    // ".Controller" rather than staying bare.
    CXR_PrefixMetadataRegistryContext unnamed(&owner, nullptr);
    EXPECT_EQ(unnamed.FullNameId("Controller"), HashName64(".Controller"));

    // The non-virtual core takes names as given.
    page.InsertObject("Plain", &plain);
    EXPECT_EQ(base.Find("Plain"), nullptr) << "the virtual look-up asks for MainController.Plain";
    EXPECT_EQ(page.FindById(HashName64("Plain"))->pObject, &plain);

    // A caller can also fill in an entry itself. The prefix is added to the name in the stored
    // binding, as it is with Register.
    RegistryBinding entry;
    entry.szName = "Entry";
    entry.pObject = &plain;
    EXPECT_EQ(base.RegisterEntry(entry)->szName, "MainController.Entry");

    EXPECT_TRUE(base.Unregister("Data"));
    EXPECT_EQ(page.FindById(HashName64("MainController.Data")), nullptr);
    EXPECT_TRUE(base.UnregisterTree("Controller"));
    // Four names were stored: Controller, Data, Plain and Entry. The two prefixed removals took
    // Data and Controller, and "Plain" was out of their reach.
    EXPECT_EQ(page.GetCount(), 2u) << "Plain and MainController.Entry remain";
}

TEST(MetadataRegistry, TheGivenClassIsReplacedByTheObjectsMostDerivedClass)
{
    CXR_MetadataRegistryContext registry;
    RegistryTest::RallyRecord rally;
    RegistryTest::Record plain;
    // Both the pointer and the class say Record, so only the object itself can reveal that it is a
    // RallyRecord, through its "ClassID" property.
    registry.Insert("Rally", static_cast<RegistryTest::Record*>(&rally), RegistryTest::Record::GetMetaClass(), 0);
    registry.Insert("Plain", &plain, RegistryTest::Record::GetMetaClass(), 0);
    // Without a class there is no property to ask, so the binding keeps the bare address and a
    // null class even though the object is a Record.
    registry.Insert("Untyped", &plain, nullptr, 0);
    EXPECT_EQ(registry.Find("Rally")->pClass, RegistryTest::RallyRecord::GetMetaClass());
    EXPECT_EQ(registry.Find("Plain")->pClass, RegistryTest::Record::GetMetaClass());
    EXPECT_EQ(registry.Find("Untyped")->pClass, nullptr);
    EXPECT_EQ(registry.Find("Untyped")->pObject, &plain);
}

TEST(MetadataRegistry, OwnersWithdrawWhatTheyPublished)
{
    CXR_MetadataRegistryContext registry;
    {
        RegistryTest::Publisher race(registry, "Race.Settings");
        // Written after publishing and read back through the binding below: the registry refers to
        // the live object and holds no copy of its fields.
        race.m_settings.m_iLaps = 3;
        const RegistryBinding* b = registry.Find("Race.Settings");
        ASSERT_NE(b, nullptr);
        // The binding's pointer is untyped, so the reader must already know, or check through
        // pClass, what it casts to.
        EXPECT_EQ(static_cast<Settings*>(b->pObject)->m_iLaps, 3);
    }
    EXPECT_EQ(registry.Find("Race.Settings"), nullptr);
    EXPECT_EQ(registry.GetCount(), 0u);
}

TEST(MetadataRegistry, GlobalRegistryIsOneContextWithoutParent)
{
    CXR_MetadataRegistryContext* global = GetGlobalMetadataRegistry();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global, GetGlobalMetadataRegistry());
    EXPECT_EQ(global->GetParent(), nullptr);
    Settings s;
    // This registry is shared by the whole process, so the name is one no other part is likely to
    // use.
    global->InsertObject("RegistryTest.Global", &s);
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("RegistryTest.Global")->pObject, &s);
    // The object lives on this stack frame, so its binding has to go before the test returns, or
    // the global registry would keep a pointer to a dead object.
    EXPECT_TRUE(global->Unregister("RegistryTest.Global"));
}

TEST(MetadataRegistry, UnregisteringAGlobalNameRemovesOnlyThatBinding)
{
    CXR_MetadataRegistryContext* global = GetGlobalMetadataRegistry();
    Settings kept;
    Settings removed;
    global->InsertObject("RegistryTest.Kept", &kept);
    global->InsertObject("RegistryTest.Removed", &removed);
    // Taken after both insertions and compared with later values, because what the shared registry
    // already holds depends on what ran before.
    const size_t count = global->GetCount();
    const uint32_t changes = global->GetChangeCount();

    EXPECT_FALSE(UnregisterGlobalRegistryEntry("RegistryTest.NeverBound"));
    EXPECT_FALSE(UnregisterGlobalRegistryEntry(nullptr));
    EXPECT_EQ(global->GetCount(), count) << "an unbound name changes nothing";
    EXPECT_EQ(global->GetChangeCount(), changes);

    EXPECT_TRUE(UnregisterGlobalRegistryEntry("RegistryTest.Removed"));
    EXPECT_EQ(global->Find("RegistryTest.Removed"), nullptr);
    EXPECT_EQ(global->Find("RegistryTest.Kept")->pObject, &kept);
    EXPECT_FALSE(UnregisterGlobalRegistryEntry("RegistryTest.Removed")) << "already gone";
    // Also clears up: no binding to this test's locals stays in the global registry.
    EXPECT_TRUE(global->Unregister("RegistryTest.Kept"));
}

TEST(MetadataRegistry, RegisterAndLookupFromTwoThreads)
{
    CXR_MetadataRegistryContext parent;
    CXR_MetadataRegistryContext registry(&parent);
    // churn is the one object behind all the worker names, so a reader that finds such a name
    // knows exactly which address to expect.
    Settings fixed, inherited, churn;
    registry.InsertObject("Main.Fixed", &fixed);
    parent.InsertObject("Main.Inherited", &inherited);

    constexpr int kRounds = 2000;
    std::atomic<bool> writerDone{false};
    std::thread writer([&] {
        for (int i = 0; i < kRounds; ++i) {
            // Only 50 different names are used, over and over, so the reader keeps asking for
            // names that are being bound, rebound or removed at that moment.
            std::string name = "Worker." + std::to_string(i % 50);
            registry.InsertObject(name.c_str(), &churn);
            if (i % 3 == 0) registry.Unregister(name.c_str());
            // Happens at rounds 199, 399 and so on up to 1999, ten times in all, so whole subtrees
            // also vanish under the reader.
            if (i % 200 == 199) registry.UnregisterTree("Worker");
        }
        writerDone = true;
    });
    // Counted by the reading thread alone, so it needs no atomic. Mismatches are summed rather
    // than reported in the loop, which could otherwise print thousands of failures.
    int wrong = 0;
    // Runs at least as many rounds as the writer and goes on until the writer has finished, so
    // every write happens while look-ups may be under way.
    for (int i = 0; i < kRounds || !writerDone; ++i) {
        if (registry.LookupById(HashName64("Main.Fixed")).pObject != &fixed) ++wrong;
        if (registry.LookupById(HashName64("Main.Inherited")).pObject != &inherited) ++wrong;
        // The result is a copy of the object and class pointers, so it stays readable even if the
        // writer drops the binding right after the look-up.
        ZUN::RegistryObject w = registry.LookupById(HashName64(("Worker." + std::to_string(i % 50)).c_str()));
        // A null object is a right answer, as the name may be unbound at that instant. What must
        // never appear is another address, or the right address with a wrong class.
        if (w.pObject && (w.pObject != &churn || w.pClass != Settings::GetMetaClass())) ++wrong;
    }
    // The thread captures this frame's locals by reference, so it must end before they do, and
    // before the final state is checked.
    writer.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(registry.Find("Main.Fixed")->pObject, &fixed);
    // The writer's last round, 1999, already removes the tree (1999 % 200 is 199), so this call
    // may find nothing and its result is not checked.
    registry.UnregisterTree("Worker");
    // Only "Main.Fixed" counts here; "Main.Inherited" belongs to the parent.
    EXPECT_EQ(registry.GetCount(), 1u);
}

namespace {
// Stands in for a registry's side of a subscription: it only notes which listeners asked to be
// detached, and in what order.
struct Subscription : ZUN::CXR_MetadataRegistrySubscription {
    void Detach(ZUN::CXR_MetadataRegistryListener* listener) override { detached.push_back(listener); }
    std::vector<ZUN::CXR_MetadataRegistryListener*> detached;
};
} // namespace

TEST(MetadataRegistry, ListenerDetachesFromItsSubscriptionWhenDestroyed)
{
    // Declared outside the inner block, because the listener calls back into it from its
    // destructor.
    Subscription subscription;
    ZUN::CXR_MetadataRegistryListener* address = nullptr;
    {
        // Never gets a subscription, so its destruction must pass without a call. That is why
        // exactly one entry is expected after the block.
        ZUN::CXR_MetadataRegistryListener unsubscribed;
        ZUN::CXR_MetadataRegistryListener listener;
        listener.SetSubscription(&subscription);
        address = &listener;
    }
    ASSERT_EQ(subscription.detached.size(), 1u);
    // The address is only compared: the listener it belonged to is already gone.
    EXPECT_EQ(subscription.detached[0], address);

    CXR_MetadataRegistryContext registry;
    ZUN::CXR_MetadataRegistryListener kept;
    Settings s;
    // The listener is an optional last argument; the binding stores the pointer as given.
    registry.Insert("Listened", &s, Settings::GetMetaClass(), 0, &kept);
    EXPECT_EQ(registry.Find("Listened")->pListener, &kept);
}

TEST(MetadataRegistry, PublishNamedObjectBindsTheObjectWithItsMostDerivedClass)
{
    ZUN::CXR_MetadataRegistryContext registry;
    RegistryTest::RallyRecord record;
    // Only the static type is Record. The template sees Record, so the derived class in the
    // binding has to come from the object.
    RegistryTest::Record* asBase = &record;
    const ZUN::RegistryBinding* binding = ZUN::PublishNamedObject(&registry, "Menu.Record", asBase);
    ASSERT_NE(binding, nullptr);
    const ZUN::RegistryBinding* found = registry.Find("Menu.Record");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->pObject, static_cast<void*>(asBase));
    EXPECT_EQ(found->pClass, ZUN::Metadata::ClassOf<RegistryTest::RallyRecord>::Get());
    EXPECT_EQ(found->uiFlags, 0u);

    // The null pointer gives the template nothing to deduce its type from, hence the explicit
    // argument. The calls here leave out the registry, the name and the object in turn, and each
    // is answered with null.
    EXPECT_EQ(ZUN::PublishNamedObject<RegistryTest::Settings>(nullptr, "Menu.Settings", nullptr), nullptr);
    RegistryTest::Settings settings;
    EXPECT_EQ(ZUN::PublishNamedObject(&registry, nullptr, &settings), nullptr);
    EXPECT_EQ(ZUN::PublishNamedObject<RegistryTest::Settings>(&registry, "Menu.Settings", nullptr), nullptr);
    EXPECT_EQ(registry.Find("Menu.Settings"), nullptr);
}
