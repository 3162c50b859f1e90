// The track map of an online race: the player's car in the middle, a marker for each
// online participant after the first.
#pragma once
#include "game/overprints/ZOGOTrackMap.h"

class OLTrackMapDataProvider : public CXR_ZOGOTrackMap::IDataProvider {
public:
    // The current race's first local human car (its body's place and forward axis);
    // (0, 0, 0) without one.
    ZUN::GVector3& GetPlayerPosition(ZUN::GVector3& out) override;
    ZUN::GVector3& GetPlayerDirection(ZUN::GVector3& out) override;
    // The race's online participants less one; 0 without a race.
    int GetOpponentCount() override;
    // Where online participant index + 1 is; (0, 0, 0) outside the opponents.
    ZUN::GVector3& GetOpponentPosition(ZUN::GVector3& out, int index) override;
};
