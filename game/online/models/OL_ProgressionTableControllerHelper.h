// The online progression table's rows: for each statistics category the player's points,
// the level they reach and how far into the next level he is. The page binds each row as
// "Stats". Filled from one statistics row of the online service: the overall, super special
// stage and six category levels, the rank of the overall level (its name and icon), the
// positions and the lifetime counts; without a valid row every level is 1 and every count 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/text/TextEntry.h"

namespace DB {
class OnlineRanks;
}
namespace GameData {
class OLPlayerShortStats;
}

class OL_ProgressionTableControllerHelper {
public:
    struct StatsCategory {
        int32_t Points = 0;
        int32_t LevelNum = 0;
        // Share of the way to the next level, 0 to 1.
        float Percentage = 0.0f;
        ZUN_METADATA_DECLARE(StatsCategory);
    };

    // The positions, lifetime counts and rank of the player.
    struct MiscStats {
        static constexpr size_t kNickLength = 32;
        int32_t Rank = 0;
        int32_t SSSRank = 0;
        int32_t RacedSS = 0;
        int32_t WonSS = 0;
        int32_t WonSSPerc = 0;
        int32_t RacedSSS = 0;
        int32_t WonSSS = 0;
        int32_t WonSSSPerc = 0;
        int32_t FavouriteSS = 0;
        int32_t TimeRaced = 0;     // seconds
        int32_t Distance = 0;      // metres
        int32_t GreenSectors = 0;
        int32_t HighestJump = 0;   // centimetres
        int32_t LongestJump = 0;   // centimetres
        char16_t Nick[kNickLength] = {};
        TextLib::TextEntry RankName;
        std::string RankIcon;
        int32_t SinglePStars = 0;
    };
    // The six car categories of the table: the database category and the row's points key.
    struct CategoryKey {
        const char* category;
        const char* points;
    };
    static constexpr CategoryKey kCategories[] = {{"QEL", "QELPoints"},
                                                  {"PQEL", "PQELPoints"},
                                                  {"SQEL", "SQELPoints"},
                                                  {"QEL_Academy", "QEL_AcademyPoints"},
                                                  {"QEL_GROUP_B", "QEL_GROUP_BPoints"},
                                                  {"SAFARI", "SAFARIPoints"}};

    // "AreStatsReady" is whether the row is there and valid; the record is filled from it,
    // else reset. The levels come from the online ranks.
    void Fill(const GameData::OLPlayerShortStats* row, const DB::OnlineRanks& ranks);
    void FillFromRow(const GameData::OLPlayerShortStats& row, const DB::OnlineRanks& ranks);
    // Level 1 with no progress everywhere, every count and position 0, the first rank.
    void Reset(const DB::OnlineRanks& ranks);
    // Points, their level and the progress into it, on a table (no category: the overall).
    static StatsCategory Evaluate(int32_t points, const DB::OnlineRanks& ranks, const char* category, bool superSpecial);

    bool AreStatsReady = false;
    StatsCategory Overall;
    StatsCategory SSSOverall;
    // In the order of kCategories: QEL, PQEL, SQEL, Academy, GroupB, Safari.
    StatsCategory Categories[std::size(kCategories)];
    MiscStats Misc;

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
