// A bike's wheels: handlebar and rake follow the wheel's steering, the tyre spins, the fork
// damper stretches between its mounts and the hub follows the suspension.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "game3d/graphic_component/vehicle/SuspensionLink.h"
#include "game3d/graphic_component/vehicle/WheelsBehaviourInterface.h"

namespace GCLib {

class WheelBikeBehaviour : public WheelsBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x56376FF6u;

    using Part = std::pair<ZUN::CObject3d*, BufferController*>;
    struct WheelParts {
        std::vector<Part> orientation; // "HANDLE", then "RAKE"
        std::vector<Part> spin;        // "TYRE"
        std::vector<Part> hub;         // "FRONT_SUSP"
        std::vector<SuspensionLink> links;
        uint64_t wheelId = 0;
    };

    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;

    const std::vector<WheelParts>& GetWheelParts() const { return m_WheelParts; }

private:
    uint32_t m_uiMaxAnimatedLevel = 3;
    // Per wheel index: the index of its parts entry, or -1.
    std::vector<int32_t> m_WheelIndexCache;
    std::vector<WheelParts> m_WheelParts;
};

} // namespace GCLib
