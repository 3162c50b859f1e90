// Levelling a stage's simulated field by the rally's standings.
#include "game/gamedata/containers/RallyRaceBehaviour.h"

#include <cmath>

#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "libs/db/Queries.h"

namespace GameData {

namespace {

float TotalTime(const ItemResults* item)
{
    if (!item || !item->GetTypeDescriptor()->IsA(kRallyItemResultsType)) return 0.0f;
    return static_cast<const RallyItemResults*>(item)->GetTotalTime();
}

} // namespace

void RallyRaceBehaviour::FillStandings(LevellingStandings& standings, const ZUN::CObjectId* drivers, int32_t count)
{
    if (standings.State != LevellingStandings::kNotFilled) return;
    if (m_bFirstStage || !m_pResults) {
        standings.State = LevellingStandings::kNone;
        return;
    }
    standings.State = LevellingStandings::kFilled;
    for (int32_t i = 0; i < count && i < LevellingStandings::kMaxDrivers; ++i)
        standings.Positions[i] = m_pResults->FindResultIndex(ParticipantId(drivers[i]));
    const ItemResults* player = m_pResults->FindResult(ParticipantId(DB::GetPlayerConfigByNumber(0)));
    const float leader = TotalTime(m_pResults->GetResult(0));
    // No result of the player, no leader or a leader without time: nothing to compare.
    standings.Ratio = player && std::fabs(leader) > 0.001f ? TotalTime(player) / leader : 0.0f;
}

} // namespace GameData
