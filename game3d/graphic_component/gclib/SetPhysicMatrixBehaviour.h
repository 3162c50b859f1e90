// Behaviours that make their items' objects follow the world matrix the owner writes into
// the input each frame (a vehicle's body): the whole matrix, its translation only, or an
// upright matrix with its heading.
#pragma once
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"

namespace GCLib {

struct SetUpdateLocalMatrixFunctor {
    void operator()(BufferController* controller, const ZUN::GMatrix& m) const { controller->SetMatrix(m, 0); }
};

// The rotation the object has (or was given earlier this frame) stays.
struct SetUpdateTranslationFunctor {
    void operator()(BufferController* controller, const ZUN::GMatrix& m) const
    {
        controller->SetTranslation(ZUN::GVector3{m(3, 0), m(3, 1), m(3, 2)});
    }
};

// Upright: only the heading of the forward axis (third row) about Y, and the translation.
struct SetUpdateLocalFlatMatrixFunctor {
    static ZUN::GMatrix Flatten(const ZUN::GMatrix& m);
    void operator()(BufferController* controller, const ZUN::GMatrix& m) const
    {
        controller->SetMatrix(Flatten(m), 0);
    }
};

template <typename Functor, uint32_t ClassId>
class SetPhysicMatrixBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = ClassId;
    uint32_t GetClassId() const override { return ClassId; }
    void Update(BehaviourInput* input) override
    {
        if (!input) return;
        const ZUN::GMatrix m = input->m_mWorld;
        const Functor apply;
        for (size_t i = 0; i < GetItemCount(); ++i) {
            const GraphicItem* item = GetItem(i);
            for (size_t j = 0; j < item->GetObjectCount(); ++j)
                if (BufferController* c = item->GetEntry(j).controller) apply(c, m);
        }
    }
};

class SetPhysicPositionBehaviour : public SetPhysicMatrixBehaviour<SetUpdateLocalMatrixFunctor, 0x50EA5734u> {};
class SetPhysicTranslationBehaviour : public SetPhysicMatrixBehaviour<SetUpdateTranslationFunctor, 0x07345187u> {};
class SetPhysicFlatPositionBehaviour : public SetPhysicMatrixBehaviour<SetUpdateLocalFlatMatrixFunctor, 0x297D711Eu> {};

} // namespace GCLib
