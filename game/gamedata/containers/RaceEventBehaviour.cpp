// Running a notification along the chain of behaviours.
#include "game/gamedata/containers/RaceEventBehaviour.h"

namespace GameData {

RaceEventBehaviour* RaceEventBehaviour::Outermost()
{
    // The walk can start at any link. A behaviour with no outer neighbour returns itself.
    RaceEventBehaviour* b = this;
    while (b->m_pPrevious) b = b->m_pPrevious;
    return b;
}

void RaceEventBehaviour::BroadcastGenerateResults(RaceEvent& race)
{
    // m_pNext is read only after the call returns, so a behaviour must not destroy itself while it
    // generates results.
    for (RaceEventBehaviour* b = Outermost(); b; b = b->m_pNext) b->GenerateResults(race);
}

void RaceEventBehaviour::BroadcastFillStandings(LevellingStandings& standings, const ZUN::CObjectId* drivers,
                                                int32_t count)
{
    for (RaceEventBehaviour* b = Outermost(); b; b = b->m_pNext) b->FillStandings(standings, drivers, count);
}

} // namespace GameData
