// A wheel's rim: it takes the ground's dirt faster the faster the car goes (between the dirt
// type's two speeds), never past what the ground holds, and a ford washes it by speed and depth.
#pragma once
#include "game/components/DirtyPart.h"

class DirtyRim : public DirtyPart {
public:
    using DirtyPart::DirtyPart;
    void Update(float dt) override;

    // How much the speed counts, 0..1, between the type's two speeds. Equal speeds: 1 above
    // them, 0 at or below.
    static float SpeedFactor(float speed, const DirtType& type);
};
