// Places the objects of its items at the input's world matrix every frame; and the shared
// operation that writes one matrix to every object of an item.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"

namespace GCLib {

// Buffered matrix 0 of every object of the item, in order.
void ApplyMatrixToItem(const GraphicItem* item, const ZUN::GMatrix& matrix);

class SetUpdatePhysicPositionBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x54C373A6u;

    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
};

} // namespace GCLib
