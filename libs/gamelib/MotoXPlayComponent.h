// The bike's play component: the base's rules unchanged (progress, laps, splits, standings
// and the play elements a bike race hands it, the tricks among them), made from a bike's
// components file under its own class name.
#pragma once
#include "libs/gamelib/PlayComponent.h"

class CXR_MotoXPlayComponent : public CXR_PlayComponent {
public:
    const uint64_t* GetClassId() const override;
    ZUN_METADATA_DECLARE(CXR_MotoXPlayComponent);
};
