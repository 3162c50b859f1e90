#include "platform/onlineservice/ResultPoints.h"

#include <algorithm>

namespace OnlineService {

namespace {

// The most unfinished-race records, and the count each one is charged at most.
constexpr int64_t kUnfinishedRecords = 10;
constexpr int64_t kUnfinishedCharge = 4;

int64_t Most(const std::vector<int32_t>& list, size_t skipLast = 0)
{
    int64_t most = 0;
    for (size_t i = 0; i + skipLast < list.size(); ++i) most = std::max<int64_t>(most, list[i]);
    return most;
}
int64_t Least(const std::vector<int32_t>& list)
{
    int64_t least = 0;
    for (int32_t v : list) least = std::min<int64_t>(least, v);
    return least;
}
float MostFactor(const std::vector<float>& list)
{
    float most = 1.0f;
    for (float f : list) most = std::max(most, f);
    return most;
}

} // namespace

std::map<int32_t, StatisticsTables::Range> ResultPoints::Of(const RankTables& t)
{
    // The level cheat gives at most one level's width.
    int64_t widestLevel = 0;
    for (size_t i = 0; i < t.levelThresholds.size(); ++i) {
        const int64_t low = i == 0 ? 0 : int64_t(t.levelThresholds[i - 1]);
        widestLevel = std::max(widestLevel, int64_t(t.levelThresholds[i]) - low);
    }
    const int64_t rallyEnd =
        std::max<int64_t>(int64_t(double(Most(t.rallyPoints)) * MostFactor(t.stagesMultipliers)),
                          int64_t(double(Most(t.championshipPoints)) * MostFactor(t.ralliesMultipliers)));
    const int64_t participation =
        std::max<int64_t>({0, int64_t(t.rallyParticipation), int64_t(t.championshipParticipation)});
    const int64_t bonus = std::max<int64_t>(0, t.specialOpponentBonus);
    const int64_t green = Most(t.greenSectorPoints);
    // A finished race: a position, the rally's or championship's end, the green sectors, the
    // special opponent; the winner alone has the top of the position tables and the gap.
    const int64_t position = std::max(Most(t.stagePoints), Most(t.superSpecialPoints));
    const int64_t placedPosition = std::max(Most(t.stagePoints, 1), Most(t.superSpecialPoints, 1));
    const int64_t first = position + Most(t.gapPoints) + bonus + participation + rallyEnd + green + widestLevel;
    const int64_t placed = placedPosition + bonus + participation + rallyEnd + green + widestLevel;
    // An unfinished one: the super special stage's victory entry, or the consolation.
    const int64_t superSpecialWin = t.superSpecialPoints.size() >= 2 ? t.superSpecialPoints[1] : 0;
    const int64_t disconnected =
        std::max<int64_t>({superSpecialWin, int64_t(t.participationBonus) + green, 0}) + widestLevel;
    // The losses: every unfinished-race record at its most, and the tables' own negative entries.
    const int64_t charge = std::min<int64_t>({0, t.disconnectionPoints, t.disconnectionMinPoints});
    const int64_t low = kUnfinishedRecords * kUnfinishedCharge * charge + Least(t.stagePoints) +
                        Least(t.superSpecialPoints) + Least(t.gapPoints) + Least(t.greenSectorPoints) +
                        std::min<int64_t>({0, t.specialOpponentBonus, t.rallyParticipation,
                                           t.championshipParticipation, t.participationBonus});
    return {{StatisticsTables::kResultFirst, {low, first}},
            {StatisticsTables::kResultPlaced, {low, placed}},
            {StatisticsTables::kResultDisconnected, {low, disconnected}}};
}

} // namespace OnlineService
