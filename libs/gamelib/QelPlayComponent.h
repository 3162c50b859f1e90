// The car's play component: the base's rules and, reflected for the components
// configuration, the power-slide statistic.
#pragma once
#include "libs/gamelib/PlayComponent.h"

class CXR_QelPlayComponent : public CXR_PlayComponent {
public:
    const uint64_t* GetClassId() const override;
    ZUN_METADATA_DECLARE(CXR_QelPlayComponent);
};
