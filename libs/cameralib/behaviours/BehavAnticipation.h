// Looks ahead of the followed vehicle by a multiplier that grows with its motion. The
// parameters come first: trackside cameras of the older files carry them.
#pragma once
#include "libs/cameralib/core/Behaviour.h"

namespace cameralib {

class CXR_BehavAnticipation : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_fMultMax = 15.0f;
        float m_fMultInit = 7.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };
};

} // namespace cameralib
