// What the HUD of the next race of an offline mode shows, filled from the player's choices
// and the database: the stage number, the rally's flag, the track's map, its lap count and
// super special mark, and the gauge of the car the current player drives. Shared by every
// offline mode's configuration.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

namespace GameData {

class OverprintConfig;
class PlayerChoice;

// The rally's flag, the track's map and scale, and its laps: the track's own and the super
// special mark on a super special stage, else 5 laps and no mark. What the database does
// not know is left as it was.
void FillStageOverprint(OverprintConfig& overprint, const PlayerChoice& choice);
// A test run's stand-in stage raced in the track's stead shows its own map (the map then
// follows the road raced); the track's own stays otherwise.
void FillStandInMap(OverprintConfig& overprint, const ZUN::CObjectId& track);
// The gauge of the car that the current roster gives the player's driver; unchanged when
// the roster or the driver is not found.
void FillGaugeOverprint(OverprintConfig& overprint, const PlayerChoice& choice, int32_t player);

} // namespace GameData
