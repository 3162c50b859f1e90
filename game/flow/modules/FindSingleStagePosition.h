// Where the player stands in the single-stage event of a game mode's event chain: the
// race flow and the sound's race progress ask it to tell a lone stage from a rally's.
#pragma once
#include <cstdint>

namespace GameData {
class EventContainer;
}

// The three containers a lone stage runs in, in the order they are asked for:
// "SingleStageContainer", "PowerStageContainer", "SuperSingleStageContainer". A container
// of a class derived from one of them (the online stage) counts as that one.
inline constexpr const char* kSingleStageContainerNames[] = {"SingleStageContainer", "PowerStageContainer",
                                                            "SuperSingleStageContainer"};

// The first of those containers the chain (from `events` down through the events in
// progress) holds: 1 + the place of the player's configuration (`DB::GetPlayerConfigByNumber`)
// in its results (0 when the player is not listed or it has no results), and true. False
// without such a container; `position` is then left as it was.
bool FindSingleStagePosition(GameData::EventContainer* events, int32_t player, int32_t& position);
// Whether the chain holds any of the three.
bool HasSingleStageContainer(GameData::EventContainer* events);
