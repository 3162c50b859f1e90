// A wheel's tread: rolling on a dirty ground fills it with that ground's dirt and wears the
// others off; rolling on a clean ground or through a ford cleans it.
#pragma once
#include "game/components/DirtyPart.h"

class DirtyWheelThread : public DirtyPart {
public:
    using DirtyPart::DirtyPart;
    void Update(float dt) override;
};
