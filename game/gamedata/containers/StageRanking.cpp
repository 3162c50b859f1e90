// Ranking a stage's result items.
#include "game/gamedata/containers/StageRanking.h"

#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "game/gamedata/results/VehicleResultsItemResults.h"
#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"

namespace GameData {

namespace {

// 0 finished, 1 wrecked, 2 retired.
int32_t Standing(const ItemResults& item)
{
    // An item that is not a stage item counts as finished.
    if (!item.GetTypeDescriptor()->IsA(kSingleStageItemResultsType)) return 0;
    const auto& stage = static_cast<const SingleStageItemResults&>(item);
    // Retirement is tested first, so an entry both wrecked and retired ranks with the retired.
    return stage.IsRetired() ? 2 : stage.IsWrecked() ? 1 : 0;
}

// An item of another kind gets 0 and so ranks ahead of any finisher with a positive time.
float TotalTime(const ItemResults& item)
{
    if (!item.GetTypeDescriptor()->IsA(kSingleStageItemResultsType)) return 0.0f;
    return static_cast<const SingleStageItemResults&>(item).GetLapResults().GetTotalLapTime();
}

// The player number of a human participant; -1 for a computer driver.
int32_t PlayerNumber(const ItemResults& item)
{
    if (item.GetParticipant().HasCustomGuid()) return -1;
    const DB::PlayerConfig* config = DB::FindPlayerConfig(item.GetParticipant().GetId());
    return config ? config->m_iNumber : -1;
}

// Here j stands after i in the list, and true means that the two must change places. Times are
// compared only between finishers; wrecks and retirements go by the tie-break, whatever times they
// hold.
bool BelongsBefore(const ItemResults& j, const ItemResults& i, bool superSpecial)
{
    int32_t sj = Standing(j), si = Standing(i);
    if (sj != si) return sj < si;
    if (sj == 0) {
        float tj = TotalTime(j), ti = TotalTime(i);
        if (tj != ti) return tj < ti;
        return StageTieBreakFirst(j, i);
    }
    // For a retired player followed by a retired computer driver the answer is true, and the
    // computer driver moves up. Once he stands first the answer is false, and the order stays.
    if (sj == 2 && superSpecial) {
        bool humanI = PlayerNumber(i) >= 0, humanJ = PlayerNumber(j) >= 0;
        // A retired human player always gives his place to the retired entry after him;
        // a retired computer driver keeps his before a human player's.
        if (humanI) return true;
        if (humanJ) return false;
    }
    return StageTieBreakFirst(j, i);
}

// After each pass of the inner loop the place i is settled. The bound is written i + 1 < n because
// n is unsigned, and n - 1 would wrap round for an empty result.
void Rank(EventResult& results, bool superSpecial)
{
    const uint32_t n = results.GetCount();
    for (uint32_t i = 0; i + 1 < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            if (BelongsBefore(*results.GetResult(j), *results.GetResult(i), superSpecial)) results.SwapResults(i, j);
}

} // namespace

bool StageTieBreakFirst(const ItemResults& a, const ItemResults& b)
{
    int32_t pa = PlayerNumber(a), pb = PlayerNumber(b);
    if ((pa >= 0) != (pb >= 0)) return pa >= 0;
    // Two computer drivers both have -1, so they fall through to the participant order.
    if (pa != pb) return pa < pb;
    return a.GetParticipant().IsLess(b.GetParticipant());
}

void RankStageResults(EventResult& results) { Rank(results, false); }

// Only the race time and the tie-break count here. Items that are not challenge items take part
// with a time of 0.
void RankChallengeResults(EventResult& results)
{
    auto time = [](const ItemResults& item) {
        return item.GetTypeDescriptor()->IsA(kChallengeItemResultsType)
                   ? static_cast<const ChallengeItemResults&>(item).GetVehicleResults().fRaceTime
                   : 0.0f;
    };
    const uint32_t n = results.GetCount();
    for (uint32_t i = 0; i + 1 < n; ++i) {
        for (uint32_t j = i + 1; j < n; ++j) {
            // Both entries are fetched anew on each step, because a swap changes who stands at i.
            const ItemResults& a = *results.GetResult(i);
            const ItemResults& b = *results.GetResult(j);
            float ta = time(a), tb = time(b);
            if (tb < ta || (tb == ta && StageTieBreakFirst(b, a))) results.SwapResults(i, j);
        }
    }
}

// The entries already in standings are ranked in place, so the caller must have filled them.
bool ChallengeStandings(const HistoryItems&, int32_t, EventResult& standings)
{
    RankChallengeResults(standings);
    return true;
}

void RankSuperSpecialStageResults(EventResult& results) { Rank(results, true); }

// This is the form the event containers hand to the standings tree, which can call it with an
// empty history.
bool StageStandings(const HistoryItems&, int32_t, EventResult& standings)
{
    RankStageResults(standings);
    return true;
}

bool SuperSpecialStageStandings(const HistoryItems&, int32_t, EventResult& standings)
{
    RankSuperSpecialStageResults(standings);
    return true;
}

} // namespace GameData
