// The property templates of data views: values that notify even when unchanged, record
// wrappers that answer for their records, and lists whose elements are named by index and
// report their changes to the nearest observer once per commit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/widget/DataRequester.h"
#include "libs/widget/ModelPath.h"
#include "libs/widget/WrappedArrayProperty.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "libs/widget/WrappedDataViewProperty.h"
#include "libs/widget/WrappedProperty.h"

using namespace Widgets::DataView;

namespace {

// Appends its name to the shared log each time it is told of a change, so the log shows who was
// told, how often and in what order. It holds only a pointer to the log, which must outlive it.
class CountingProperties : public IDataRequester {
public:
    explicit CountingProperties(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    bool OnModelChanged(IModel*) override
    {
        m_log->push_back(m_name);
        return true;
    }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

struct Row : IModel {
    WrappedProperty<int32_t> time;
    WrappedProperty<bool> visible;
    Row()
    {
        RegisterProperty("Time", &time);
        RegisterProperty("Visible", &visible);
    }
};

// Five rows, so indices 0 to 4 exist; the tests write to row 3 and use row 2 as its untouched
// neighbour.
struct Table : IModel {
    WrappedDataViewArrayProperty<Row> rows;
    Table()
    {
        RegisterProperty("Rows", &rows);
        rows.Resize(5);
        // Building the rows leaves change marks. Clearing the whole tree here means that a mark or
        // notification seen in a test comes from that test's own writes.
        SetChangedTree(false);
    }
};

} // namespace

TEST(WrappedProperties, AnEqualValueStillNotifies)
{
    std::vector<std::string> log;
    CountingProperties observer(&log, "laps");
    WrappedProperty<int32_t> laps(3);
    IModel page;
    page.RegisterProperty("Laps", &laps);
    laps.AddObserver(&observer);
    // The value is already 3, so only the call itself can cause the notification. The first commit
    // uses the mark up and the second finds nothing to report.
    laps.Set(3);
    page.CommitChanges();
    EXPECT_EQ(log, (std::vector<std::string>{"laps"}));
    page.CommitChanges();
    EXPECT_EQ(log.size(), 1u) << "told once";
}

TEST(WrappedProperties, AChangeInARowReachesTheNearestObserverOncePerCommit)
{
    struct Case {
        bool rowObserved, listObserved;
        const char* told;
    };
    for (const Case& c : {Case{true, true, "row"}, Case{false, true, "list"}, Case{false, false, "view"}}) {
        std::vector<std::string> log;
        // Declared before the table, so they are destroyed after it and the pointers it was given
        // stay valid for its whole life.
        CountingProperties view(&log, "view"), list(&log, "list"), row(&log, "row"), other(&log, "other row");
        Table table;
        table.AddObserver(&view);
        if (c.listObserved) table.rows.AddObserver(&list);
        if (c.rowObserved) table.rows[3].AddObserver(&row);
        // Row 2 is never written, so "other row" in the log would mean that a change had leaked to
        // a sibling.
        table.rows[2].AddObserver(&other);
        // Two properties of one row change before a single commit. A report for each property
        // would put two entries in the log where one is expected.
        table.rows.Row(3).time.Set(61);
        table.rows.Row(3).visible.Set(true);
        table.CommitChanges();
        EXPECT_EQ(log, (std::vector<std::string>{c.told})) << c.told;
    }
}

TEST(WrappedProperties, ElementsAreNamedByIndexAndResizingKeepsTheirValues)
{
    WrappedArrayProperty<bool, WrappedProperty<bool>> shown;
    shown.Resize(0);
    EXPECT_TRUE(shown.IsChanged()) << "even an empty resize is a change";
    shown.SetChanged(false);
    shown.Resize(5);
    ASSERT_EQ(shown.GetCount(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(shown.GetPropertyIndex(std::to_string(i)), &shown[i]) << i;
    EXPECT_EQ(shown.GetPropertyIndex("5"), nullptr);
    EXPECT_EQ(shown.GetPropertyIndex("05"), nullptr);
    shown[1].Set(true);
    // Growing from 5 to 12 elements must not relocate this one, because registered properties and
    // observers are tied to its address.
    WrappedProperty<bool>* kept = &shown[1];
    shown.Resize(12);
    EXPECT_EQ(&shown[1], kept) << "elements never move";
    EXPECT_TRUE(shown[1].Get());
    EXPECT_EQ(shown.GetPropertyIndex("11"), &shown[11]);
    // Two-digit names must be read whole: matching only the first digit would give element 1 here.
    EXPECT_EQ(shown.GetPropertyIndex("10"), &shown[10]);
    shown.Resize(2);
    EXPECT_EQ(shown.GetPropertyIndex("2"), nullptr) << "no removed index resolves";
    EXPECT_EQ(shown.GetPropertyIndex("11"), nullptr);
    EXPECT_TRUE(shown[1].Get());
    // Cleared first, so the mark checked at the end can only come from Clear().
    shown.SetChanged(false);
    shown.Clear();
    EXPECT_EQ(shown.GetCount(), 0u);
    EXPECT_EQ(shown.GetPropertyIndex("0"), nullptr);
    EXPECT_TRUE(shown.IsChanged());
}

TEST(WrappedProperties, ARecordWrapperAnswersForItsRecordAndAWriteLookupMarksIt)
{
    Table table;
    IModel* found = FindModelByPath(&table, "Rows/3/Time");
    EXPECT_EQ(found, &table.rows.Row(3).time) << "the wrapper's own entry is never named";
    EXPECT_EQ(table.rows[3].GetPropertyIndex("WrappedProperty"), nullptr);
    EXPECT_FALSE(table.rows[3].IsChanged());
    EXPECT_EQ(table.rows[3].GetPropertyIndex("Nothing"), nullptr);
    EXPECT_FALSE(table.rows[3].IsChanged()) << "reading marks nothing";
    // The read lookups above must run first: nothing resets the mark between the checks, and this
    // call sets it although it returns null.
    EXPECT_EQ(table.rows[3].GetPropertyForWrite("Nothing"), nullptr);
    EXPECT_TRUE(table.rows[3].IsChanged()) << "marked even when the name is not found";
    EXPECT_TRUE(table.IsDirty());
    EXPECT_EQ(table.rows[3].GetPropertyForWrite("Visible"), &table.rows.Row(3).visible);
}
