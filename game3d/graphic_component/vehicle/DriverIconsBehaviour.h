// The driver name plate's icons (flag, level, ...): each object whose name, alone or with the
// plate's decoration, names a world texture shows that texture and follows the plate's
// hidden flag; every other object of the behaviour's items stays hidden.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "platform/render/Object3d.h"

namespace GCLib {

class DriverIconsBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x4402C46Cu;

    DriverIconsBehaviour() = default;
    uint32_t GetClassId() const override { return kClassId; }
    // The base set-up, then the icons bound.
    bool Initialize(GraphicComponentInterface* owner) override;
    // Any input: icons take its hidden flag, other objects are hidden.
    void Update(BehaviourInput* input) override;
    // Finds each object's icon texture and binds it (or null) to the object's material; run
    // again by the race once the plate's texts are written.
    void BindIcons();

    const std::vector<ZUN::CObject3d*>& GetIconObjects() const { return m_IconObjects; }
    const std::vector<ZUN::CObject3d*>& GetOtherObjects() const { return m_OtherObjects; }

private:
    std::vector<ZUN::CObject3d*> m_IconObjects;
    std::vector<ZUN::CObject3d*> m_OtherObjects;
};

} // namespace GCLib
