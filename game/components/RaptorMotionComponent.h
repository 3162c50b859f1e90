// The component a catalogue names for the Raptor seat: the game sends it nothing, every
// operation is the base's.
#pragma once
#include "game/components/MotionFeedbackComponent.h"

namespace RaptorMotion {

class RaptorMotionComponent : public MotionFeedbackComponent {
public:
    // The hash of "RaptorMotionComponent".
    const uint64_t* GetClassId() const override;

    bool dummyProperty = false; // stored only

    ZUN_METADATA_DECLARE(RaptorMotionComponent);
};

} // namespace RaptorMotion
