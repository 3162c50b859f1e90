// The stage of a rally that also awards power-stage points: run exactly like any stage;
// only its class tells the rally and the results apart.
#pragma once
#include "game/gamedata/containers/SingleStageContainer.h"

namespace GameData {

class PowerStageContainer : public SingleStageContainer {
public:
    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kPowerStageContainerType; }

    bool fake = false;

    ZUN_METADATA_DECLARE(PowerStageContainer);
};

} // namespace GameData
