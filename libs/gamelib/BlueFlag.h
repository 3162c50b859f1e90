// The blue flag: raised while the vehicle just behind on the track is a lap ahead and
// closing in, so this one should let it by.
#pragma once
#include "libs/gamelib/PlayElement.h"

class BlueFlag : public PlayElement {
public:
    struct Params : PlayElement::Params {
        Params();
        uint64_t GetClassId() const override;
        PlayElement* CreateElement() const override;
        // How close (m) the lapping vehicle must be behind.
        float BlueFlagDistance = 0.0f;
        ZUN_METADATA_DECLARE(Params);
    };

    uint64_t GetClassId() const override;
    void Reset() override { Raised = false; }
    void Update(float dt, CXR_BaseVehicle* const* vehicles, int count) override;

    bool Raised = false;

    ZUN_METADATA_DECLARE(BlueFlag);
};
