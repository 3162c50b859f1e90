// The online progression table's rows: for each statistics category the player's points,
// the level they reach and how far into the next level he is. The page binds each row as
// "Stats".
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataRegistration.h"

class OL_ProgressionTableControllerHelper {
public:
    struct StatsCategory {
        int32_t Points = 0;
        int32_t LevelNum = 0;
        // Share of the way to the next level, 0 to 1.
        float Percentage = 0.0f;
        ZUN_METADATA_DECLARE(StatsCategory);
    };

    // The row of category `index` (the table grows to hold it). The values come from the
    // statistics service: a share that is no number counts as 0 and is held to 0..1,
    // negative points and levels count as 0. False when the row could not be had.
    bool SetCategory(size_t index, int32_t points, int32_t level, float percentage);
    size_t GetCategoryCount() const { return m_aCategories.Count(); }
    // The row of that category; null past the table.
    const StatsCategory* GetCategory(size_t index) const;
    void Clear() { m_aCategories.Clear(); }

private:
    ZUN::CGrowableArray<StatsCategory> m_aCategories;
};
