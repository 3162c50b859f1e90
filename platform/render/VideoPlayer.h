// The engine's video player as the full-screen movies hold it: a counted object whose
// device resources are given back before the last reference goes. The headless player
// plays nothing and records that it was asked.
#pragma once
#include "platform/render/RenderObject.h"

namespace ZUN {

class IVideoPlayer : public CRenderObject {
public:
    // Gives back the textures and buffers the player decodes into.
    virtual void ReleaseResources() { ++m_releaseCalls; }
    int GetReleaseResourcesCalls() const { return m_releaseCalls; }

private:
    int m_releaseCalls = 0;
};

} // namespace ZUN
