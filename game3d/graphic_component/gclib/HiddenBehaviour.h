// Shows or hides the objects of its items: one class under three ids, following the
// input's hidden flag, always hiding, or always showing.
#pragma once
#include <cstddef>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"

namespace GCLib {

class HiddenBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassFollowInput = 0x6EDE3FB3u;
    static constexpr uint32_t kClassAlwaysHidden = 0x3919AD98u;
    static constexpr uint32_t kClassNeverHidden = 0x081E2209u;

    explicit HiddenBehaviour(uint32_t classId = kClassFollowInput) : m_uiClassId(classId) {}
    // The most controllers written under one taking of the buffer controllers' lock.
    static constexpr size_t kWriteBatch = 64;

    uint32_t GetClassId() const override { return m_uiClassId; }
    void Update(BehaviourInput* input) override;

private:
    uint32_t m_uiClassId;
};

} // namespace GCLib
