// Shared by the online series fuzz entries: a client series holding one race, and the
// check that a refused message left it exactly so and an accepted one stayed in bounds.
#pragma once
#include <cstdlib>

#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLRaceResults.h"

namespace onlinefuzz {

inline void Prepare(GameData::OLChampionship& series)
{
    series.SetLocalParticipant(0x20);
    series.Setup(3, 0, true, GameData::OLChampionship::kRuleChampionship);
    series.SetCurrentRaceToFirst();
    GameData::OLRaceResults race;
    race.CreateOLSingleStageItems(2);
    GameData::OLPlayerData p;
    p.m_uiPlayerId = 0x20;
    race.AddParticipantResult(p);
    series.OnRaceFinished(race);
}

inline void Check(const GameData::OLChampionship& series, bool accepted)
{
    using GameData::OLChampionship;
    if (!accepted) {
        if (series.GetCurrentRaceIndex() != 0 || series.GetRace(0)->m_uiCount != 1 || series.GetRefusedMessageCount() != 1)
            std::abort();
        return;
    }
    if (series.GetCurrentRaceIndex() < 1 || series.GetCurrentRaceIndex() > int32_t(OLChampionship::kMaxRaces)) std::abort();
    if (series.GetParticipantCount() > OLChampionship::kMaxParticipants) std::abort();
    for (uint32_t r = 0; r < OLChampionship::kMaxRaces; ++r)
        if (series.GetRace(r)->m_uiCount > OLChampionship::kMaxRows) std::abort();
}

} // namespace onlinefuzz
