// The damage tables' look-up by id: the first row of the id, both halves compared; an id no
// row has gives the shared empty entry, never null.
#include "libs/gamelib/DamageEntryLookup.h"

#include <gtest/gtest.h>

TEST(DamageEntryLookup, TheFirstRowOfTheIdAnswersAndAnUnknownIdGivesTheSharedEmptyEntry)
{
    struct Entry {
        float level = 0.0f;
        int32_t zone = -1;
    };
    const RaceCore::DamageTableRow<Entry> rows[] = {
        {0x0000000100000002ull, {0.5f, 1}},
        {0x0000000200000002ull, {0.25f, 2}}, // the same low half, another high half
        {0x0000000100000002ull, {0.75f, 3}}, // a second row of the first id
    };
    const struct {
        uint64_t id;
        int32_t zone;
    } cases[] = {{0x0000000100000002ull, 1}, {0x0000000200000002ull, 2}, {0x0000000100000003ull, -1}, {0, -1}};
    const Entry* empty = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const Entry& found = RaceCore::FindDamageEntryById(rows, std::size(rows), c.id);
        EXPECT_EQ(found.zone, c.zone);
        if (c.zone == -1) {
            if (!empty) empty = &found;
            EXPECT_EQ(&found, empty) << "one shared empty entry";
        }
    }
    EXPECT_EQ(&RaceCore::FindDamageEntryById<Entry>(nullptr, 4, 1), empty) << "no table: the empty entry";
}
