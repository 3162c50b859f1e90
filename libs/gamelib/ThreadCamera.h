// The race world's camera kept on its targets' viewport: at each synchronisation point,
// while neither side draws, the world's camera takes the viewport the world links it to (the
// render targets' rectangle), so that a camera whose targets were laid out anew draws into
// the new rectangle from the next frame on. The world clears both links before it lets the
// object go.
#pragma once
#include <cstdint>

#include "platform/engine/ThreadSync.h"

namespace ZUN {
class CWorld;
struct SViewport;
} // namespace ZUN

class CThreadCamera : public ZUN::ThreadSync {
public:
    // The world whose current camera takes the viewport, and the viewport; either null:
    // nothing is taken.
    void SetLinks(const ZUN::CWorld* world, const ZUN::SViewport* viewport)
    {
        m_pWorld = world;
        m_pViewport = viewport;
    }
    bool IsLinked() const { return m_pWorld && m_pViewport; }
    // How often the camera took the viewport.
    uint32_t GetTakes() const { return m_uiTakes; }

protected:
    bool ThirdHook() override;

private:
    const ZUN::CWorld* m_pWorld = nullptr;
    const ZUN::SViewport* m_pViewport = nullptr;
    uint32_t m_uiTakes = 0;
};
