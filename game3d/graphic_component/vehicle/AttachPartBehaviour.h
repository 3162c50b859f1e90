// Shows a car's detachable parts: an attached part sits at its anchor on the car, a part the
// physics lets fly follows its own body, a part gone for good is moved out of sight. Told of
// the parts by the attachable part links, then reads the physics parts directly.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/vehicle/IAttachablePartObserver.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

namespace ZUN {
class CObject3d;
}
namespace Physics {
class DetachablePart;
class Vehicle;
} // namespace Physics

namespace GCLib {

class AttachPartBehaviour : public GraphicBehaviourInterface, public IAttachablePartObserver {
public:
    static constexpr uint32_t kClassId = 0x38C4725Au;

    struct AttachedPartEntry {
        ZUN::CObjectId partId;
        uint8_t attached = 1;
        uint8_t free = 0;
        const Physics::DetachablePart* physicsPart = nullptr;
        ZUN::CObject3d* anchor = nullptr;
        ZUN::CObject3d* shown = nullptr;
    };

    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;

    void OnAttachedChanged(uint8_t attached, const AttachablePartLink& link) override;
    void OnDetachableFlagChanged(uint8_t free, const AttachablePartLink& link) override;
    // Null unbinds every entry's physics part too.
    void SetPhysicsVehicle(const Physics::Vehicle* vehicle);

    // The identity raised 1000 units: where a lost part is put.
    static const ZUN::GMatrix& HideMatrix();
    // A rotation-and-translation matrix inverted: the rotation transposed, the translation
    // -(t x R').
    static ZUN::GMatrix RigidInverse(const ZUN::GMatrix& m);

    const std::vector<AttachedPartEntry>& GetEntries() const { return m_entries; }

private:
    AttachedPartEntry* FindEntry(const ZUN::CObjectId& id);
    void BindPhysics(AttachedPartEntry& entry, const AttachablePartLink& link);

    std::vector<AttachedPartEntry> m_entries;
    const Physics::Vehicle* m_pVehicle = nullptr;
};

} // namespace GCLib
