// The random pickers over a table of cumulative weights: the table a type makes, the search
// of a drawn value, the weighting of the draws, the default item first and no repeats.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "game/flow/modules/RandomObjectDataProvider.h"
#include "game/flow/modules/RandomObjectPicker.h"
#include "libs/db/TableRecords.h"

namespace random_object_picker_test {

using ZUN::CObjectId;

// A type record of the given items (weight, default mark), named "I0", "I1" ...
class TypeRecord {
public:
    TypeRecord(std::vector<float> weights, int defaultIndex = -1)
    {
        // The name carries the index, so Item(i) yields the same id as entry i. The default of -1
        // for defaultIndex matches no i and leaves every entry unmarked.
        for (size_t i = 0; i < weights.size(); ++i) {
            m_entries.push_back({});
            m_entries.back().m_oObject = CObjectId(("I" + std::to_string(i)).c_str());
            m_entries.back().m_fProbability = weights[i];
            m_entries.back().m_bDefault = int(i) == defaultIndex;
        }
        // The record holds pointers into m_entries, so they are taken only after the last
        // push_back: a vector that grows may move its elements and leave earlier pointers
        // dangling. For the same reason a TypeRecord must not be copied, and it has to outlive any
        // use of Get().
        for (DB::RandomObjectEntry& entry : m_entries) m_record.m_aItems.PushBack(&entry);
    }
    // The body runs before the members are destroyed, so the pointer list is emptied while the
    // entries still exist.
    ~TypeRecord() { m_record.m_aItems.Destroy(); }
    const DB::RandomObjectType* Get() const { return &m_record; }

private:
    std::vector<DB::RandomObjectEntry> m_entries;
    DB::RandomObjectType m_record;
};

CObjectId Item(int i) { return CObjectId(("I" + std::to_string(i)).c_str()); }

TEST(RandomObjectProvider, TheWeightsAddUpAndAValueFindsTheFirstEntryItReaches)
{
    TypeRecord type({1.0f, 2.0f, 3.0f});
    RandomObjectDataProvider provider(CObjectId("T"), type.Get());
    EXPECT_EQ(*provider.GetKey(), CObjectId("T"));
    ASSERT_EQ(provider.GetCount(), 3u);
    // Running sums of 1, 2 and 3. Small whole numbers add exactly in float, so plain equality is
    // enough here.
    const float cumulative[] = {1.0f, 3.0f, 6.0f};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(provider.GetEntry(i).cumulativeWeight, cumulative[i]) << i;
    // An index one past the end is answered with an entry of empty id.
    EXPECT_TRUE(provider.GetEntry(3).id.IsEmpty());
    // A value on a boundary belongs to the lower entry, and a hair above it still does: 3.0005
    // stays with the sum 3, while 3.01 moves on to index 2. A value beyond the last sum, such as
    // 6.5, falls back to index 0.
    const struct {
        float value;
        size_t index;
    } cases[] = {{0.0f, 0}, {2.5f, 1}, {3.0f, 1}, {3.0005f, 1}, {3.01f, 2}, {5.9995f, 2}, {6.5f, 0}};
    for (const auto& c : cases) EXPECT_EQ(provider.FindIndex(c.value), c.index) << c.value;
    EXPECT_EQ(provider.GetDefaultIndex(), 0u) << "no entry marked default";

    TypeRecord marked({1.0f, 1.0f, 1.0f}, 2);
    EXPECT_EQ(RandomObjectDataProvider(CObjectId("T"), marked.Get()).GetDefaultIndex(), 2u);
    // A null type gives an empty table whose lookups still answer 0, so an index of 0 alone does
    // not prove that an entry exists; GetCount() tells.
    RandomObjectDataProvider none(CObjectId("T"), nullptr);
    EXPECT_EQ(none.GetCount(), 0u);
    EXPECT_EQ(none.FindIndex(0.5f), 0u);
    EXPECT_EQ(none.GetDefaultIndex(), 0u);
}

TEST(RandomObjectPickers, TheDrawsComeInTheRatioOfTheWeightsReadAsFractionsOfOne)
{
    // The sums are 0.25, 0.5, 1.0 and 1.5. They are not scaled to the total, so the fourth entry
    // starts at 1.0, where no draw arrives.
    TypeRecord type({0.25f, 0.25f, 0.5f, 0.5f});
    RandomObjectDataProvider provider(CObjectId("T"), type.Get());
    RandomObjectPicker picker;
    // The first flag asks for the default item first, the second for no repeats.
    picker.Init(false, false);
    picker.SetProvider(&provider);
    // A fixed state makes the counts below the same on every run.
    picker.SetState(12345);
    std::map<uint64_t, int> counts;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) ++counts[picker.Draw().Get64()];
    // The margin is 800 draws around 10000 here and around 20000 for the third item.
    EXPECT_NEAR(counts[Item(0).Get64()], draws / 4, draws / 50);
    EXPECT_NEAR(counts[Item(1).Get64()], draws / 4, draws / 50);
    EXPECT_NEAR(counts[Item(2).Get64()], draws / 2, draws / 50);
    EXPECT_EQ(counts[Item(3).Get64()], 0) << "beyond a cumulative weight of 0.9999 nothing is drawn";
    EXPECT_EQ(picker.GetDrawnCount(), 0u) << "without no-repeat nothing is remembered";

    // A fixed state repeats the same draws.
    RandomObjectPicker again;
    again.Init(false, false);
    again.SetProvider(&provider);
    picker.SetState(99);
    again.SetState(99);
    // One picker has 40000 draws behind it and the other none, yet they agree: without no-repeat,
    // only the state decides what comes next.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(picker.Draw(), again.Draw());
}

TEST(RandomObjectPickers, NoRepeatDrawsEveryEntryOnceThenStartsANewCycleWithTheDefaultFirst)
{
    // The sums 0.3, 0.6 and 0.99 all lie below the 0.9999 limit, so every entry can be drawn and a
    // cycle is three draws long.
    TypeRecord type({0.3f, 0.3f, 0.39f}, 1);
    RandomObjectDataProvider provider(CObjectId("T"), type.Get());
    RandomObjectPicker picker;
    picker.Init(true, true);
    picker.SetProvider(&provider);
    picker.SetState(4242);
    for (int cycle = 0; cycle < 5; ++cycle) {
        std::set<uint64_t> seen;
        EXPECT_EQ(picker.Draw(), Item(1)) << "the default first, cycle " << cycle;
        seen.insert(Item(1).Get64());
        // The set reaches three only if both draws differ from each other and from the default.
        for (int i = 0; i < 2; ++i) seen.insert(picker.Draw().Get64());
        EXPECT_EQ(seen.size(), 3u) << "cycle " << cycle;
        // The memory is still full after the third draw; the next draw is what begins a new cycle.
        EXPECT_EQ(picker.GetDrawnCount(), 3u);
    }
}

// As first written the no-repeat search waited for an entry no value reaches and never
// returned; such entries do not hold a cycle open.
TEST(RandomObjectPickers, NoRepeatEndsOverEntriesNoValueReaches)
{
    // The sums show which entry is lost: 0.5, 0.5, 1.0 never stops at the second, as the first
    // already reaches 0.5; 0.6, 1.2, 1.8 puts the third beyond 1; 0.5, 0.9999, 1.0 leaves the
    // third only the part past the limit.
    const struct {
        std::vector<float> weights;
        size_t reachable;
    } cases[] = {
        {{0.5f, 0.0f, 0.5f}, 2},       // an entry of no weight
        {{0.6f, 0.6f, 0.6f}, 2},       // an entry past the whole range
        {{0.5f, 0.4999f, 0.0001f}, 2}, // an entry at the very end of the range
    };
    for (const auto& c : cases) {
        TypeRecord type(c.weights);
        RandomObjectDataProvider provider(CObjectId("T"), type.Get());
        RandomObjectPicker picker;
        picker.Init(false, true);
        picker.SetProvider(&provider);
        picker.SetState(77);
        for (int cycle = 0; cycle < 3; ++cycle) {
            std::set<uint64_t> seen;
            // Exactly one cycle is drawn per round, so a repeat within it would make the set too
            // small.
            for (size_t i = 0; i < c.reachable; ++i) seen.insert(picker.Draw().Get64());
            // The second weight differs in each case (0, 0.6, 0.4999) and so names the one that
            // failed.
            EXPECT_EQ(seen.size(), c.reachable) << c.weights[1];
        }
    }
}

TEST(RandomObjectPickers, WithoutAProviderOrEntriesTheEmptyIdComes)
{
    RandomObjectPicker picker;
    picker.Init(true, true);
    EXPECT_TRUE(picker.Draw().IsEmpty());
    EXPECT_EQ(picker.Next(), 0u);
    RandomObjectDataProvider empty(CObjectId("T"), nullptr);
    for (bool noRepeat : {false, true}) {
        // The same picker is set up again for each mode.
        picker.Init(false, noRepeat);
        picker.SetProvider(&empty);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(picker.Draw().IsEmpty());
        EXPECT_LE(picker.GetDrawnCount(), 1u) << "each draw starts over";
    }
}

} // namespace random_object_picker_test
