// Puts a bike back on the road once its rider has been down for a while.
#pragma once
#include "libs/gamelib/PlayElement.h"

class BikeAutoRespawn : public PlayElement {
public:
    struct Params : PlayElement::Params {
        Params();
        uint64_t GetClassId() const override;
        PlayElement* CreateElement() const override;
        // Seconds the rider stays down before the bike is put back.
        float RespawnWaitTime = 1.0f;
        ZUN_METADATA_DECLARE(Params);
    };

    uint64_t GetClassId() const override;
    void Reset() override { m_iCounter = 0; }
    // Nothing for a vehicle without a rider (a car).
    void Update(float dt, CXR_BaseVehicle* const* vehicles, int count) override;

    // Consecutive steps with the rider down.
    int m_iCounter = 0;

    ZUN_METADATA_DECLARE(BikeAutoRespawn);
};
