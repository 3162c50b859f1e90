/*
 * Turns one player's statistics row into levels, progress shares and lifetime counts. Fill chooses
 * between FillFromRow and Reset; FillFromRow reads the statistics by name and passes each points
 * value through Evaluate, which asks the rank tables for level and progress. The growable table
 * behind SetCategory and GetCategory is separate storage that neither Fill nor Reset touches.
 */
#include "game/online/models/OL_ProgressionTableControllerHelper.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/gamedata/online/OLPlayerStats.h"
#include "libs/db/OnlineRanks.h"

ZUN_METADATA_DEFINE(OL_ProgressionTableControllerHelper::StatsCategory, "Stats")
{
    using S = OL_ProgressionTableControllerHelper::StatsCategory;
    c.NoInstancer();
    c.Member("Points", &S::Points);
    c.Member("LevelNum", &S::LevelNum);
    c.Member("Percentage", &S::Percentage);
}

bool OL_ProgressionTableControllerHelper::SetCategory(size_t index, int32_t points, int32_t level, float percentage)
{
    // Missing rows up to the index are added with default values: index 3 on an empty table adds
    // four. If an addition fails, the rows already added stay.
    while (m_aCategories.Count() <= index)
        if (!m_aCategories.PushBack(StatsCategory{})) return false;
    StatsCategory& row = m_aCategories[index];
    row.Points = std::max(points, 0);
    row.LevelNum = std::max(level, 0);
    // The finite test must come before the clamp, because a NaN passes through std::clamp
    // unchanged. Infinity also becomes 0 here, not 1.
    row.Percentage = std::isfinite(percentage) ? std::clamp(percentage, 0.0f, 1.0f) : 0.0f;
    return true;
}

const OL_ProgressionTableControllerHelper::StatsCategory* OL_ProgressionTableControllerHelper::GetCategory(
    size_t index) const
{
    return index < m_aCategories.Count() ? &m_aCategories[index] : nullptr;
}

OL_ProgressionTableControllerHelper::StatsCategory OL_ProgressionTableControllerHelper::Evaluate(
    int32_t points, const DB::OnlineRanks& ranks, const char* category, bool superSpecial)
{
    const ZUN::CObjectId id(category ? category : "");
    // The key points at the local id, which therefore has to live through both rank queries; a
    // null key selects the overall table.
    const ZUN::CObjectId* key = category ? &id : nullptr;
    StatsCategory out;
    out.Points = points;
    out.LevelNum = ranks.GetRank(points, key, superSpecial);
    out.Percentage = ranks.GetRankProgress(points, key, superSpecial);
    return out;
}

void OL_ProgressionTableControllerHelper::Fill(const GameData::OLPlayerShortStats* row, const DB::OnlineRanks& ranks)
{
    AreStatsReady = row && row->m_bValid;
    if (AreStatsReady) FillFromRow(*row, ranks);
    else Reset(ranks);
}

namespace {

int32_t Value(const GameData::OLPlayerShortStats& row, const char* name) { return int32_t(row.GetStatValue(name)); }

void SetRank(OL_ProgressionTableControllerHelper::MiscStats& misc, const DB::OnlineRanks& ranks, int32_t level)
{
    const DB::OnlineRanks::Rank* rank = ranks.GetRankLevelEntry(level);
    misc.RankName = rank ? rank->m_oName : TextLib::TextEntry();
    misc.RankIcon.clear();
    // The icon name is narrowed one UTF-16 unit at a time, and a unit from 0x80 up becomes a
    // question mark. Without a rank the icon stays empty.
    if (rank)
        for (char16_t c : std::u16string_view(rank->m_sIcon)) misc.RankIcon.push_back(c < 0x80 ? char(c) : '?');
}

} // namespace

// Calling this directly leaves AreStatsReady as it was; only Fill sets it.
void OL_ProgressionTableControllerHelper::FillFromRow(const GameData::OLPlayerShortStats& row, const DB::OnlineRanks& ranks)
{
    const int32_t overall = Value(row, "OverallPoints");
    Overall = Evaluate(overall, ranks, nullptr, false);
    Misc.Rank = Value(row, "OverallPosition");
    SetRank(Misc, ranks, Overall.LevelNum);
    // Clearing first removes the tail of a longer earlier name. A name of 32 or more units fills
    // the array without a terminator, so readers must stop at kNickLength.
    std::fill(std::begin(Misc.Nick), std::end(Misc.Nick), u'\0');
    const std::u16string_view nick = row.GetName();
    std::copy_n(nick.begin(), std::min(nick.size(), MiscStats::kNickLength), Misc.Nick);
    Misc.RacedSS = Value(row, "STAGES_RACED");
    Misc.RacedSSS = Value(row, "SSS_RACED");
    Misc.WonSS = Value(row, "STAGES_WON");
    Misc.WonSSS = Value(row, "SSS_WON");
    Misc.WonSSPerc = Misc.WonSSSPerc = Misc.FavouriteSS = 0;
    Misc.TimeRaced = Value(row, "RACING_TIME");
    Misc.Distance = Value(row, "DISTANCE");
    Misc.GreenSectors = Value(row, "GREEN_SECTORS");
    Misc.HighestJump = Value(row, "HIGHEST_JUMP");
    Misc.LongestJump = Value(row, "LONGEST_JUMP");
    Misc.SinglePStars = int32_t(row.m_uiCups);
    SSSOverall = Evaluate(Value(row, "SSS_POINTS"), ranks, nullptr, true);
    // Both arrays share one index and one length, so the order of kCategories decides which slot
    // each category fills.
    for (size_t i = 0; i < std::size(kCategories); ++i)
        Categories[i] = Evaluate(Value(row, kCategories[i].points), ranks, kCategories[i].category, false);
}

void OL_ProgressionTableControllerHelper::Reset(const DB::OnlineRanks& ranks)
{
    const StatsCategory empty{0, 1, 0.0f};
    // The whole record is replaced before the rank is written, so no name or count of an earlier
    // player remains.
    Misc = MiscStats();
    SetRank(Misc, ranks, 0);
    Overall = SSSOverall = empty;
    for (StatsCategory& category : Categories) category = empty;
}
