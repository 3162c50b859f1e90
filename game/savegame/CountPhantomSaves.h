// How many ghost runs of a stage are stored: the ghost pages ask before they offer a
// stage's ghost for loading or overwriting.
#pragma once
#include <cstdint>

#include "game/savegame/PhantomSaveHelper.h"
#include "libs/genericlib/ObjectId.h"

namespace SaveSystem {
class SaveSystemLayer;
}

namespace SaveGame {

// The stored ghosts of the stage at `stageIndex` of the rally, online or offline ones, in
// the ghost package: in a multi-slot package the instances under the rally's save name
// holding the stage's slot (online ghosts from slot PhantomSaveHelper::kOnlineSlotBase
// on); otherwise the instances named after the rally, "on" or "si" and the stage's place.
// 0 for a rally the database does not hold, a negative stage or a missing layer (null:
// the program's layer).
int32_t CountPhantomSaves(const ZUN::CObjectId& rallyId, int32_t stageIndex, bool online,
                          SaveSystem::SaveSystemLayer* layer = nullptr,
                          const ZUN::CObjectId& packageId = PhantomSaveHelper::kPackageId);

} // namespace SaveGame
