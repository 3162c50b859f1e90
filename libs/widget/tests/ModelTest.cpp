/*
 * Exercises a tree of models: how changes are marked, when CommitChanges tells observers, how
 * properties are found by name or path, how typed values are read, and how links are dropped when
 * a model or an observer is destroyed. The notification tests share one pattern: build a PageData
 * tree, attach LoggingObservers that write to a common log, set values, commit, then compare the
 * log. Setting marks a change as pending; the commit sends the notices and clears the flags, so an
 * expectation about the log belongs after a commit.
 */
#include "libs/widget/Model.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libs/widget/DataRequester.h"
#include "libs/widget/ModelPath.h"
#include "libs/widget/TryGetValue.h"
#include "libs/widget/WrappedProperty.h"

using namespace Widgets::DataView;

namespace {

// Records every notice under its name; answers with `consume`.
class LoggingObserver : public IDataRequester {
public:
    // With `consume` left false the observer lets the observers after it be called; true ends the
    // round at this one.
    LoggingObserver(std::string name, std::vector<std::string>* log, bool consume = false)
        : m_name(std::move(name)), m_log(log), m_consume(consume)
    {
    }
    // Null until the first notice, then the model passed most recently. Tests compare its address
    // to see which model was reported.
    IModel* last = nullptr;
    bool OnModelChanged(IModel* model) override
    {
        last = model;
        m_log->push_back(m_name);
        return m_consume;
    }

private:
    std::string m_name;
    // Borrowed, not owned, so the vector has to outlive the notices. Several observers write to
    // the same one, which makes the order of calls between them visible.
    std::vector<std::string>* m_log;
    bool m_consume;
};

// A page's data view: "Laps" and "Ready" directly, "Driver/Name" and "Driver/Number" nested.
struct PageData : IModel {
    // Members are destroyed in reverse order and before the IModel base: `number` and `name` go
    // before `driver`, and `driver` before the page itself. A property therefore goes while its
    // parent still exists; keep this order when adding nested ones.
    WrappedProperty<int32_t> laps;
    WrappedProperty<bool> ready;
    IModel driver;
    WrappedProperty<const char*> name;
    WrappedProperty<int32_t> number;
    PageData()
    {
        // Registration passes addresses of this object's own members, so the tree is valid only
        // for the object built here.
        RegisterProperty("Laps", &laps);
        RegisterProperty("Ready", &ready);
        RegisterProperty("Driver", &driver);
        driver.RegisterProperty("Name", &name);
        driver.RegisterProperty("Number", &number);
    }
};

} // namespace

// Two sets before one commit leave a single pending change, hence one entry in the log. The second
// commit finds nothing pending and adds none.
TEST(Model, APropertyChangedTwiceGivesOneNotice)
{
    PageData page;
    std::vector<std::string> log;
    LoggingObserver laps("laps", &log);
    page.laps.AddObserver(&laps);
    page.laps.Set(1);
    page.laps.Set(2);
    EXPECT_TRUE(page.laps.IsChanged());
    EXPECT_TRUE(page.IsDirty());
    page.CommitChanges();
    EXPECT_EQ(std::vector<std::string>{"laps"}, log);
    EXPECT_EQ(&page.laps, laps.last);
    EXPECT_FALSE(page.laps.IsChanged());
    EXPECT_FALSE(page.IsDirty());
    EXPECT_FALSE(page.laps.IsPropagated());
    page.CommitChanges();
    EXPECT_EQ(1u, log.size()) << "nothing pending";
}

TEST(Model, ChangedPropertiesWithoutObserversNotifyTheNearestObservedModelOnce)
{
    PageData page;
    std::vector<std::string> log;
    LoggingObserver parent("page", &log);
    page.AddObserver(&parent);
    // Both changes climb from an unobserved property to the page, and the two meet there as one
    // notice rather than two.
    page.laps.Set(3);
    page.ready.Set(true);
    page.CommitChanges();
    EXPECT_EQ(std::vector<std::string>{"page"}, log);
    EXPECT_EQ(&page, parent.last) << "the observed model, not the property";
    // Two levels up: "Driver" has no observers either.
    page.number.Set(7);
    page.CommitChanges();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<std::string>{"page", "page"}), log);
    // A changed root without observers tells nobody; the flags still clear.
    IModel lonely;
    lonely.SetChanged(true);
    lonely.CommitChanges();
    EXPECT_FALSE(lonely.IsChanged());
    EXPECT_FALSE(lonely.IsDirty());
}

// An observer on the property itself ends the climb, so the page's observer stays silent although
// a change lies below it. It is called in the second round because the page is then marked changed
// in its own right.
TEST(Model, APropertysOwnObserverGetsItAndTheParentsAreNotCalled)
{
    PageData page;
    std::vector<std::string> log;
    LoggingObserver parent("page", &log), ready("ready", &log);
    page.AddObserver(&parent);
    page.ready.AddObserver(&ready);
    page.ready.Set(true);
    page.CommitChanges();
    EXPECT_EQ(std::vector<std::string>{"ready"}, log);
    // The model's own change goes before its properties'.
    log.clear();
    page.SetChanged(true);
    page.ready.Set(false);
    page.CommitChanges();
    EXPECT_EQ((std::vector<std::string>{"page", "ready"}), log);
}

// `first` returns false, so the round goes on to `taker`, which returns true: `after` is skipped,
// and so is the observer of `laps` further down. The flags below are cleared all the same,
// including those of `number` under `driver`, so a later commit would not report these changes.
TEST(Model, TheFirstObserverThatConsumesStopsTheRestAndSettlesTheSubtree)
{
    PageData page;
    std::vector<std::string> log;
    LoggingObserver first("first", &log), taker("taker", &log, true), after("after", &log), laps("laps", &log);
    page.AddObserver(&first);
    page.AddObserver(&taker);
    page.AddObserver(&after);
    page.laps.AddObserver(&laps);
    page.SetChanged(true);
    page.laps.Set(4);
    page.number.Set(1);
    page.CommitChanges();
    EXPECT_EQ((std::vector<std::string>{"first", "taker"}), log) << "laps's change was settled with its parent's";
    EXPECT_FALSE(page.laps.IsChanged());
    EXPECT_FALSE(page.number.IsChanged());
    EXPECT_FALSE(page.driver.IsDirty());
}

TEST(Model, ObserversMayBeAddedTwiceAndRemovedOneAtATime)
{
    WrappedProperty<int32_t> p;
    std::vector<std::string> log;
    LoggingObserver a("a", &log), b("b", &log);
    p.AddObserver(&a);
    p.AddObserver(&b);
    p.AddObserver(&a);
    p.Set(1);
    p.CommitChanges();
    EXPECT_EQ((std::vector<std::string>{"a", "b", "a"}), log);
    // Removal takes out the earliest matching entry: a, b, a becomes b, a. One registration of `a`
    // remains, so it still lists the model as observed.
    p.RemoveObserver(&a);
    ASSERT_EQ(2u, p.GetObserverCount());
    EXPECT_EQ(&b, p.GetObserver(0));
    EXPECT_EQ(&a, p.GetObserver(1));
    EXPECT_EQ(1u, a.GetObservedModels().size());
}

TEST(Model, PropertiesAreFoundByExactNameAndPath)
{
    PageData page;
    EXPECT_EQ(&page.laps, page.GetPropertyIndex("Laps"));
    EXPECT_EQ(nullptr, page.GetPropertyIndex("laps")) << "case counts";
    EXPECT_EQ(nullptr, page.GetPropertyIndex("Missing"));
    EXPECT_EQ(&page.number, FindModelByPath(&page, "Driver/Number"));
    EXPECT_EQ(&page.number, FindModelByArrayPath(&page, "Driver/Number"));
    EXPECT_EQ(&page, FindModelByPath(&page, ""));
    EXPECT_EQ(nullptr, FindModelByPath(&page, "Driver/Missing"));
    EXPECT_EQ(nullptr, FindModelByPath(&page, "Missing/Number"));
    // A trailing slash asks for one more name below "Driver"; it does not resolve to "Driver"
    // itself.
    EXPECT_EQ(nullptr, FindModelByPath(&page, "Driver/"));
    // Indexes follow the sorted names, not the order of registration, which was Laps, Ready,
    // Driver.
    ASSERT_EQ(3u, page.GetPropertyCount());
    EXPECT_EQ("Driver", page.GetPropertyName(0));
    EXPECT_EQ("Laps", page.GetPropertyName(1));
    EXPECT_EQ("Ready", page.GetPropertyName(2));
}

// Replacing or clearing entries changes the page's table but not the parent pointer of the
// property that was dropped: `laps` and `ready` still name the page. The count stays at 3 because
// the name was already in the table.
TEST(Model, ASecondPropertyUnderANameReplacesThePointerAndTheFirstKeepsItsParent)
{
    PageData page;
    WrappedProperty<int32_t> other;
    page.RegisterProperty("Laps", &other);
    EXPECT_EQ(&other, page.GetPropertyIndex("Laps"));
    EXPECT_EQ(&page, other.GetParent());
    EXPECT_EQ(&page, page.laps.GetParent());
    EXPECT_EQ(3u, page.GetPropertyCount());
    page.ClearProperties();
    EXPECT_EQ(0u, page.GetPropertyCount());
    EXPECT_EQ(&page, page.ready.GetParent());
}

TEST(Model, SetChangedTreeReachesEveryModelBelow)
{
    PageData page;
    // Marks `number` two levels down without any value being set; passing false takes the marks
    // off again by the same route.
    page.SetChangedTree(true);
    EXPECT_TRUE(page.number.IsChanged());
    EXPECT_TRUE(page.driver.IsDirty());
    page.SetChangedTree(false);
    EXPECT_FALSE(page.number.IsChanged());
    EXPECT_FALSE(page.IsDirty());
}

// A read succeeds when the output fits the stored value. The outputs start with values unlike the
// stored ones, such as 7 against 200, so a read that reported success without writing would show.
TEST(Model, ValueReadersRefuseAPropertyOfAnotherSize)
{
    WrappedProperty<bool> flag(true);
    WrappedProperty<uint8_t> alpha(200);
    WrappedProperty<int32_t> count(-5);
    WrappedProperty<ZUN::GVector2> at(ZUN::GVector2{1, 2});
    WrappedProperty<ZUN::GVector4> colour(ZUN::GVector4{1, 0, 0, 1});
    WrappedProperty<Text32> text(Text32("Name"));
    IModel record;

    bool b = false;
    uint8_t u8 = 7;
    int32_t i = 9;
    ZUN::GVector2 v2;
    ZUN::GVector4 v4;
    Text32 t;
    EXPECT_TRUE(TryGetValue(&flag, &b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(TryGetValue(&alpha, &u8));
    EXPECT_EQ(200, u8);
    EXPECT_TRUE(TryGetValue(&count, &i));
    EXPECT_EQ(-5, i);
    EXPECT_TRUE(TryGetValue(&at, &v2));
    EXPECT_EQ(2.0f, v2.y);
    EXPECT_TRUE(TryGetValue(&colour, &v4));
    EXPECT_EQ(1.0f, v4.w);
    EXPECT_TRUE(TryGetValue(&text, &t));
    EXPECT_EQ("Name", t.view());

    // Wrong sizes and null models leave the output alone.
    i = 9;
    // Cleared because the colour read above left 1 in it; otherwise the later check for 0 could
    // not tell an untouched output from a written one.
    v4 = ZUN::GVector4{};
    EXPECT_FALSE(TryGetValue(&flag, &i));
    EXPECT_FALSE(TryGetValue(&count, &v4));
    EXPECT_FALSE(TryGetValue(&at, &v4));
    EXPECT_FALSE(TryGetValue(&record, &u8));
    EXPECT_FALSE(TryGetValue(nullptr, &i));
    EXPECT_EQ(9, i);
    EXPECT_EQ(0.0f, v4.x);
    // This reader hands back the address of the value inside the property instead of a copy, so
    // the pointer is good only while `at` lives.
    const ZUN::GVector2* address = nullptr;
    EXPECT_TRUE(TryGetClassValue(&at, &address));
    EXPECT_EQ(&at.Get(), address);
    EXPECT_FALSE(TryGetClassValue(&colour, &address));
}

TEST(Model, AModelThatGoesLeavesItsParentAndItsObservers)
{
    PageData page;
    std::vector<std::string> log;
    LoggingObserver watcher("w", &log);
    {
        // The inner block destroys `extra` while the page and the watcher live on, so both must
        // have lost their pointers to it by the closing brace.
        WrappedProperty<int32_t> extra;
        page.RegisterProperty("Extra", &extra);
        extra.AddObserver(&watcher);
        ASSERT_EQ(4u, page.GetPropertyCount());
    }
    EXPECT_EQ(3u, page.GetPropertyCount());
    EXPECT_EQ(nullptr, page.GetPropertyIndex("Extra"));
    EXPECT_TRUE(watcher.GetObservedModels().empty());
    page.SetChangedTree(true);
    page.CommitChanges(); // walks no property that went
    // A parent that goes first leaves its properties without a parent.
    WrappedProperty<int32_t> orphan;
    {
        IModel parent;
        parent.RegisterProperty("Orphan", &orphan);
    }
    EXPECT_EQ(nullptr, orphan.GetParent());
    // Nothing is asserted after these calls; they must simply run without following a pointer to
    // the destroyed parent.
    orphan.Set(1);
    orphan.CommitChanges();
}

TEST(Model, AnObserverThatGoesLeavesEveryModelItObserved)
{
    PageData page;
    std::vector<std::string> log;
    LoggingObserver stays("stays", &log);
    {
        LoggingObserver goes("goes", &log);
        // Registered twice on `laps` and once on `ready`, so its destruction has to remove three
        // entries, duplicates included, and leave `stays` in place.
        page.laps.AddObserver(&goes);
        page.laps.AddObserver(&goes);
        page.ready.AddObserver(&goes);
        page.laps.AddObserver(&stays);
    }
    EXPECT_EQ(1u, page.laps.GetObserverCount());
    EXPECT_EQ(0u, page.ready.GetObserverCount());
    page.laps.Set(1);
    page.CommitChanges();
    EXPECT_EQ(std::vector<std::string>{"stays"}, log);
}
