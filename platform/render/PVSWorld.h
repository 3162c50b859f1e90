// The engine's potentially-visible-set database of a loaded scene: which of the scene's
// objects can be seen from where. The stand-in answers with the set its tests script.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/RenderObject.h"

namespace ZUN {

class CPVSWorld : public CRenderObject {
public:
    // Object indices of the source world seen from anywhere this frame, in any order.
    void SetVisibleSet(std::vector<uint32_t> indices) { m_visible = std::move(indices); }
    const std::vector<uint32_t>& GetVisibleSet() const { return m_visible; }

private:
    std::vector<uint32_t> m_visible;
};

} // namespace ZUN
