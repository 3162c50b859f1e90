// The track map of an online race: the player's car in the middle, a marker for each
// online participant after the first.
#pragma once
#include "game/overprints/ZOGOTrackMapDefaultDataProvider.h"

// The player's car as offline (the race's first human car).
class OLTrackMapDataProvider : public CXR_ZOGOTrackMapDefaultDataProvider {
public:
    // The race's online participants less one; 0 without a race.
    int GetOpponentCount() override;
    // Where online participant index + 1 is; (0, 0, 0) outside the opponents.
    ZUN::GVector3& GetOpponentPosition(ZUN::GVector3& out, int index) override;
};
