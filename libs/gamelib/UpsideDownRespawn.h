// Puts back on the road a vehicle that has stood still too long with its wheels off the
// ground (on its side or its roof).
#pragma once
#include "libs/gamelib/PlayElement.h"

class UpsideDownRespawn : public PlayElement {
public:
    struct Params : PlayElement::Params {
        Params();
        uint64_t GetClassId() const override;
        PlayElement* CreateElement() const override;
        // Seconds stopped before the wheels are looked at.
        float RespawnUpsideDown = 0.0f;
        ZUN_METADATA_DECLARE(Params);
    };

    uint64_t GetClassId() const override;
    void Reset() override;
    void Update(float dt, CXR_BaseVehicle* const* vehicles, int count) override;

    // The testers' fast forward, taken at reset: nobody is put back then.
    bool FastForward = false;

    ZUN_METADATA_DECLARE(UpsideDownRespawn);
};
