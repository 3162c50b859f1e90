/*
 * Looks down the event chain for a lone stage's container and turns the player's index in its
 * results into a place counted from 1.
 */
#include "game/flow/modules/FindSingleStagePosition.h"

#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/db/Queries.h"

namespace {

GameData::EventContainer* FindSingleStageContainer(GameData::EventContainer* events)
{
    // The name outranks the depth: the whole chain is walked for one name before the next is
    // tried.
    for (const char* name : kSingleStageContainerNames) {
        const ZUN::CObjectId id(name);
        for (GameData::EventContainer* c = events; c; c = c->GetEventInProgress())
            if (c->GetTypeDescriptor().IsA(id)) return c;
    }
    return nullptr;
}

} // namespace

bool FindSingleStagePosition(GameData::EventContainer* events, int32_t player, int32_t& position)
{
    GameData::EventContainer* stage = FindSingleStageContainer(events);
    if (!stage) return false;
    const GameData::EventResult* results = stage->GetResults();
    const int32_t index =
        results ? results->FindResultIndex(ParticipantId(DB::GetPlayerConfigByNumber(player))) : -1;
    // Index 2 gives place 3; the -1 of a missing entry or missing results gives 0.
    position = 1 + index;
    return true;
}

bool HasSingleStageContainer(GameData::EventContainer* events) { return FindSingleStageContainer(events) != nullptr; }
