// Dents on the car body: the car's skinned deformable objects are bound to the vehicle's
// deformable skeleton (each physics bone drives the nearest skin bone) and take its bone
// offsets whenever they change.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "libs/zunutils/DeformableSkinnedObject.h"

class DeformationSource;

namespace GCLib {

class DeformationBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x1CA9F504u;

    DeformationBehaviour();
    ~DeformationBehaviour() override;

    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    // Every target back to the rest offsets; the next Update applies the current ones.
    void Reset() override;

    // Set before SetDeformables; null unbinds (not owned).
    void SetDeformationSource(DeformationSource* source) { m_pSource = source; }
    DeformationSource* GetDeformationSource() const { return m_pSource; }
    // Binds the items' objects to the list's deformable objects (null keeps the current
    // targets). A skeleton whose bone count differs from a skin's stops the binding there.
    void SetDeformables(const ZUN::DeformableSkinnedObjectList* list);

    size_t GetTargetCount() const { return m_targets.size(); }
    ZUN::DeformableSkinnedObject* GetTarget(size_t i) const { return m_targets[i].Get(); }

private:
    DeformationSource* m_pSource = nullptr;
    std::vector<ZUN::TRef<ZUN::DeformableSkinnedObject>> m_targets;
    std::vector<ZUN::GVector4> m_restOffsets;
    uint8_t m_bForce = 0;
};

} // namespace GCLib
