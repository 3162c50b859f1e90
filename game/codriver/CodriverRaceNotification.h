// The co-driver's comment on the rally and championship standing: the message group its
// rally tree chose. Carried and filled as a split-time comment, of its own kind.
#pragma once

#include "game/codriver/CodriverSplitTimeNotification.h"

class CodriverRaceNotification : public CodriverSplitTimeNotification {
public:
    CodriverRaceNotification() : CodriverSplitTimeNotification(kRace) {}
};
