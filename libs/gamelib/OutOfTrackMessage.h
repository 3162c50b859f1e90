// Tells the race (event 240) when the vehicle has stood still beyond the road's edge for a
// while, so that the player is told how to get back.
#pragma once
#include "libs/gamelib/PlayElement.h"

class OutOfTrackMessage : public PlayElement {
public:
    struct Params : PlayElement::Params {
        Params();
        uint64_t GetClassId() const override;
        PlayElement* CreateElement() const override;
        // Carried by the data; the rule does not read it.
        bool m_bNotUsed = false;
        ZUN_METADATA_DECLARE(Params);
    };
    // The race event of a vehicle stopped off the track.
    static constexpr int32_t kEventOutOfTrack = 240;

    uint64_t GetClassId() const override;
    void Update(float dt, CXR_BaseVehicle* const* vehicles, int count) override;

    // Seconds stopped before the message (0: on the first stopped step).
    float RespawnWaitTime = 0.0f;

    ZUN_METADATA_DECLARE(OutOfTrackMessage);
};
