// A graphic component that knows the object it belongs to: the race vehicle for a car's
// exterior and its name plate, a generic owner otherwise. The owner is stored by whoever sets
// the component up; the component itself never sets it.
#pragma once
#include "game3d/graphic_component/gclib/GraphicComponent.h"

namespace GCLib {

// The generic owner class: the form the graphic-component registry makes by class id.
class T;

template <typename Owner>
class OwnedGraphicComponent : public GraphicComponent {
public:
    // Every owner class answers the same id.
    static constexpr uint32_t kClassId = 0xFDBF25FFu;

    uint32_t GetClassId() const override { return kClassId; }

    // Stores the owner (null detaches) and tells the component.
    void SetOwner(Owner* owner)
    {
        m_pOwner = owner;
        OnOwnerChanged();
    }
    Owner* GetOwner() const { return m_pOwner; }

    // Hooks for owner-aware components: told after the owner changed, and asked before a
    // behaviour reads the owner. Nothing to do here.
    virtual void OnOwnerChanged() {}
    virtual void PrepareOwnerAccess() {}

private:
    Owner* m_pOwner = nullptr;
};

} // namespace GCLib
