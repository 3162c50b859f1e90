// Dirt on the wheels: each wheel's tread and rim dirt written into the materials of its inner
// rim, outer rim and tyre, for the wheel models of the surface the stage is run on, with each
// part's centre and radius. Parameters are written only when an amount changed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/MaterialStore.h"
#include "platform/engine/Math.h"

class DirtComponent;
class DirtProperties;
class DirtyPart;
struct DirtType;

namespace GCLib {

class DirtWheelBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0xF19BDE1Du;
    static constexpr size_t kSetCount = 5;
    static constexpr size_t kWheelCount = 4;
    static constexpr size_t kPartCount = 3;
    // Cockpit components: no wheel set at all.
    static constexpr int32_t kNoSurfaceSet = 6;
    static constexpr uint32_t kOwnDirtId = 0x7F22A3BAu;
    static constexpr uint32_t kRimDirtId = 0x74910A36u;
    static constexpr uint32_t kCentreId = 0x7419BA12u;
    static constexpr uint32_t kRadiusId = 0x5CAAA983u;

    // A part reads the dirty part in its slot of the car's dirt component, looked up each
    // frame: the component makes its parts anew at every race start.
    struct PartEntry {
        static constexpr uint32_t kNoSlot = ~0u;
        std::vector<int32_t> materials;
        uint32_t slot = kNoSlot;
        float lastFine = -1.0f, lastCoarse = -1.0f, lastRimFine = -1.0f, lastRimCoarse = -1.0f;
    };
    // Parts: inner rim, outer rim, tyre.
    struct WheelDirtEntry {
        PartEntry parts[kPartCount];
        ZUN::GVector3 centres[kPartCount];
        float radii[kPartCount] = {};
    };

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override;

    // 0 "WheelAsph" .. 4 "WheelSnow"; any other value shows no wheel dirt.
    void SetSurfaceSet(const int32_t* set);
    int32_t GetSurfaceSet() const { return m_iSurfaceSet; }
    void SetDirtSources(const DirtComponent* dirt, const DirtProperties* properties);
    // The dirty part a wheel's part reads now; null while unbound or without one.
    const DirtyPart* GetPart(const PartEntry& part) const;

    // Wheels in the order front left, front right, rear left, rear right.
    const WheelDirtEntry& GetEntry(size_t set, size_t wheel) const { return m_entries[set * kWheelCount + wheel]; }
    // Parameters written since construction (each material of a part counts).
    uint32_t GetWriteCount() const { return m_uiWrites; }

private:
    bool IsActiveSet() const { return m_iSurfaceSet >= 0 && m_iSurfaceSet < int32_t(kSetCount); }
    void ResetLastValues();
    void ApplyWheelGeometry();
    void RefreshWheelSources();
    void Write(const PartEntry& part, uint32_t id, float coarse, float fine);
    float Amount(const DirtyPart* part, const DirtType* type) const;

    uint8_t m_bLastHidden = 0;
    int32_t m_iSurfaceSet = kNoSurfaceSet;
    const DirtType* m_pFine = nullptr;
    const DirtType* m_pCoarse = nullptr;
    WheelDirtEntry m_entries[kSetCount * kWheelCount];
    const DirtComponent* m_pDirt = nullptr;
    const DirtProperties* m_pProperties = nullptr;
    uint32_t m_uiWrites = 0;
};

} // namespace GCLib
