// Shows or hides a car's items by whether the car is hidden, whether it is seen from its
// cockpit and whether a detachable part has come off: a fallen part stays on the road even
// when the car is not drawn.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"

namespace GCLib {

class DetachedPartSwitchBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x16288FC6u;

    struct SwitchEntry {
        GraphicItem* item = nullptr;
        // Looked up at every Update (the property list of an object may be rewritten).
        bool hasAttachment = false;
        uint8_t cockpitVisible = 0;
        uint8_t detachedVisible = 0;
    };

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;

    const std::vector<SwitchEntry>& GetEntries() const { return m_entries; }

private:
    std::vector<SwitchEntry> m_entries;
};

} // namespace GCLib
