// What an offline mode asks of the chain of events it plays, from its root container down
// through each event in progress: the stage being driven, whose turn it is, and whether
// the others have all retired. Shared by every mode's configuration.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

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

} // namespace GameData
