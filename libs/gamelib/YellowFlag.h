// The yellow flag: would warn of an incident just ahead. Nothing records incidents yet, so
// it stays down.
#pragma once
#include "libs/gamelib/PlayElement.h"

class YellowFlag : public PlayElement {
public:
    struct Params : PlayElement::Params {
        Params();
        uint64_t GetClassId() const override;
        PlayElement* CreateElement() const override;
        float YellowFlagDuration = 0.0f;
        float YellowFlagDistanceFront = 0.0f;
        float YellowFlagDistanceBack = 0.0f;
        ZUN_METADATA_DECLARE(Params);
    };

    uint64_t GetClassId() const override;
    void Reset() override { Raised = false; }
    void Update(float, CXR_BaseVehicle* const*, int) override { Raised = false; }

    bool Raised = false;

    ZUN_METADATA_DECLARE(YellowFlag);
};
