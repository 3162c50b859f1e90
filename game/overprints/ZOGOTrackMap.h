// The small rotating map of the stage in a corner of the race's overprint. What stands of
// it so far is where it takes the cars' places from: a data provider that the hosting view
// installs (the offline one, or the online race's). Vectors are world positions.
#pragma once
#include "platform/engine/Math.h"

class CXR_ZOGOTrackMap {
public:
    class IDataProvider {
    public:
        virtual ~IDataProvider() = default;
        // The player's car, around which the map is centred.
        virtual ZUN::GVector3& GetPlayerPosition(ZUN::GVector3& out) = 0;
        // Where the player's car points; the map turns it to the top.
        virtual ZUN::GVector3& GetPlayerDirection(ZUN::GVector3& out) = 0;
        virtual int GetOpponentCount() = 0;
        // (0, 0, 0) outside the opponents.
        virtual ZUN::GVector3& GetOpponentPosition(ZUN::GVector3& out, int index) = 0;
    };
};
