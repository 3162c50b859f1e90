// A crew member's graphic component: an ordinary component that finds its world's animator
// (the crew behaviours play the driver's and co-driver's animations through it).
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicComponent.h"

namespace ZUN {
class CAnimator;
}

namespace GCLib {

class GraphicComponentAnimated : public GraphicComponent {
public:
    static constexpr uint32_t kClassId = 0x310C67D8u;

    uint32_t GetClassId() const override { return kClassId; }
    // The world's first animator, found once and kept (also when the world's animators
    // change afterwards); null without a world or while the world has none.
    ZUN::CAnimator* GetAnimator();

private:
    ZUN::CAnimator* m_pAnimator = nullptr;
};

} // namespace GCLib
