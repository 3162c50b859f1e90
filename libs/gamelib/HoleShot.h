// The hole shot: the moment the vehicle first reaches the track's hole-shot point (its
// "HoleShot" marker) after the start.
#pragma once
#include "libs/gamelib/PlayElement.h"

class HoleShot : public PlayElement {
public:
    struct Params : PlayElement::Params {
        Params();
        uint64_t GetClassId() const override;
        PlayElement* CreateElement() const override;
        bool m_bNotUsed = false;
        ZUN_METADATA_DECLARE(Params);
    };
    // The point counts within this far (m) either side of it, on the vehicle's spline sample.
    static constexpr float kHalfWindow = 3.0f;

    uint64_t GetClassId() const override;
    void Reset() override
    {
        Time = 0.0f;
        AlreadyTaken = false;
    }
    void Update(float dt, CXR_BaseVehicle* const* vehicles, int count) override;

    float Time = 0.0f;
    bool AlreadyTaken = false;

    ZUN_METADATA_DECLARE(HoleShot);
};
