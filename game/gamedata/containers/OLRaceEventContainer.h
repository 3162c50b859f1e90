// The base of online races.
#pragma once
#include "game/gamedata/containers/RaceEventContainer.h"

namespace GameData {

class OLRaceEventContainer : public RaceEventContainer {
public:
    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kOLRaceEventContainerType; }
};

} // namespace GameData
