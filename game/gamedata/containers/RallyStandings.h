// How a rally's standings are made and how the rest of a rally is run without the
// players: the field ranked by total time over the stages so far, retirements last (the
// later retirement first), and the remaining stages simulated for the computer drivers.
#pragma once
#include <cstdint>

#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/results/Standings.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

class EventResult;

// Ranks rally items over the stages 0 to `last` of the history.
void RankRallyResults(const HistoryItems& history, int32_t last, EventResult& standings);
// Seeds the rally's standings from the first stage when they are empty, then adds up the
// stages 0 to `last` (none when negative) and ranks them.
bool RallyStandings(const HistoryItems& history, int32_t last, EventResult& standings);
// The rally's stages from `first` up to, not including, `end`, simulated: every
// participant of a stage gets a generated drive (a human player's unfinished), levelled by
// the rally standings before the stage.
void SimulateRallyStages(const PlayerChoiceInformations& info, HistoryItems& items, int32_t first, int32_t end);
// The track of the rally's stage at the index: from the rally's configuration when it has
// one, else from the game database's rally the player chose; the empty id when none.
ZUN::CObjectId RallyStageTrack(const EventConfig* config, const PlayerChoice* choice, int32_t index);
// How many stages the rally runs.
uint32_t RallyStageCount(const EventConfig* config, const PlayerChoice* choice);

} // namespace GameData
