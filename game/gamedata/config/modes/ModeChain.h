// What an offline mode asks of the chain of events it plays, from its root container down
// through each event in progress: the stage being driven, whose turn it is, and whether
// the others have all retired. Shared by every mode's configuration.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

class BaseStageContainer;
class EventContainer;

// Which ghosts are saved at the end of a race.
enum SavePhantomOption : int32_t {
    SavePhantomNone = -1,
    SavePhantomNoSave = 0,
    SavePlayer1Phantom = 1,
    SaveAllPhantom = 2,
};
const ZUN::Metadata::XmlEnum* GetXmlEnum(SavePhantomOption);

// The first stage container of the chain; null without a root or a stage in progress.
BaseStageContainer* FindStageInChain(EventContainer* root);
// The player driving the stage in progress, from 0; 0 without one.
int32_t CurrentPlayerIndexIn(EventContainer* root);
// Whether every player but the current one has retired; false without a stage in progress.
bool AllOtherPlayersRetiredIn(EventContainer* root);
// How a save header names the next stage: its number from 0 in the low 16 bits and the
// place of its track in the rally's stage list in the high 16 (0 when the database does
// not list it there).
int32_t SaveHeaderStageWord(const ZUN::CObjectId& rally, const ZUN::CObjectId& track, int32_t stage);

} // namespace GameData
