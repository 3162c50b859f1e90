// Brake discs that glow with their heat: each wheel's disc heat (0 cold to 1 at the brake's
// upper temperature) goes into the glow parameter of its disc materials when it has moved.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/vehicle/WheelsBehaviourInterface.h"

namespace GCLib {

class IncandescentBrakeBehaviour : public WheelsBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x7A20FC8Du;
    // The form that reads its discs from its own items rather than the wheels.
    static constexpr uint32_t kItemsClassId = 0x49AC6456u;
    static constexpr uint32_t kGlowParameter = 0x1261C1D9u;
    // A heat closer than this to the last one written is not written again.
    static constexpr float kHeatStep = 0.001f;

    struct DiscRecord {
        std::vector<ZUN::CObject3d*> objects;
        std::vector<int32_t> materials;
        uint64_t itemId = 0;
        float lastHeat = -1.0f;
    };

    explicit IncandescentBrakeBehaviour(bool wheels = true) : m_bWheels(wheels) {}
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override;

    bool ReadsWheels() const { return m_bWheels; }
    const std::vector<DiscRecord>& GetDiscRecords() const { return m_Discs; }

private:
    void BuildDiscRecords();
    void AddDiscRecord(const GraphicItem* item);
    void ApplyHeat(float value, const DiscRecord& record);

    std::vector<DiscRecord> m_Discs;
    // Per input wheel index: the disc record's index, -1 none, -2 not looked up yet.
    std::vector<int32_t> m_WheelCache;
    bool m_bWheels;
};

} // namespace GCLib
