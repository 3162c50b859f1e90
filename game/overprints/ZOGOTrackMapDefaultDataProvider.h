// The track map's figures offline: the race's first human car in the middle, heading up;
// no other car is marked.
#pragma once
#include "game/overprints/ZOGOTrackMap.h"

class CXR_ZOGOTrackMapDefaultDataProvider : public CXR_ZOGOTrackMap::IDataProvider {
public:
    // Where the current race's first human car's body is; (0, 0, 0) without one.
    ZUN::GVector3& GetPlayerPosition(ZUN::GVector3& out) override;
    // That body's forward axis (the third row of its world matrix); (0, 0, 0) without one.
    ZUN::GVector3& GetPlayerDirection(ZUN::GVector3& out) override;
    int GetOpponentCount() override { return 0; }
    ZUN::GVector3& GetOpponentPosition(ZUN::GVector3& out, int) override
    {
        out = ZUN::GVector3{0.0f, 0.0f, 0.0f};
        return out;
    }
};
