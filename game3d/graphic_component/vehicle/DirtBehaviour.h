// Dirt on the car body: the four rims' dirt spread over the six body sectors with the dirt
// properties' weights, coarse and fine, written into the body's sector-aware materials. It
// only grows (except on "CLEANABLE" items) and leaves detached parts.
#pragma once
#include <cstdint>
#include <vector>

#include "game/components/ControlZoneObserver.h"
#include "game3d/graphic_component/vehicle/IAttachablePartObserver.h"
#include "game3d/graphic_component/vehicle/SectorBasedBehaviour.h"
#include "libs/genericlib/Publisher.h"

class ControlZonesSettings;
class DirtComponent;
class DirtProperties;
class DirtyPart;
struct DirtType;

namespace GCLib {

class DirtBehaviour : public SectorBasedBehaviour, public ControlZoneObserver, public IAttachablePartObserver {
public:
    static constexpr uint32_t kClassId = 0xBC46F180u;
    static constexpr size_t kSourceCount = 4;

    struct DirtItemState {
        float lastCoarse[kSectorCount];
        float lastFine[kSectorCount];
        uint8_t attached = 1;
        uint8_t cleanable = 0;
        DirtItemState() { Clear(); }
        void Clear()
        {
            for (size_t s = 0; s < kSectorCount; ++s) lastCoarse[s] = lastFine[s] = -1.0f;
            attached = 1;
        }
    };
    // A rim by its slot in the car's dirt component: the component's parts are made anew at
    // every race start, so the part is looked up each frame rather than kept.
    struct DirtSource {
        static constexpr uint32_t kNoSlot = ~0u;
        uint32_t slot = kNoSlot;
        float weights[kSectorCount] = {};
    };

    DirtBehaviour();
    ~DirtBehaviour() override;

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override;

    void SetControlZones(ControlZonesSettings* zones);
    // Binds the rims (sources in the order front left, rear left, front right, rear right)
    // and the "Fine" and "Coarse" types. A null component unbinds the rims; a rim or type the
    // properties lack stays unbound.
    void SetDirtSources(const DirtComponent* dirt, const DirtProperties* properties);

    void OnControlZonesChanged() override;
    void OnAttachedChanged(uint8_t attached, const AttachablePartLink& link) override;
    void OnDetachableFlagChanged(uint8_t free, const AttachablePartLink& link) override {}

    const DirtSource& GetSource(size_t i) const { return m_sources[i]; }
    // The rim part the source reads now; null while unbound or the component has none there.
    const DirtyPart* GetSourcePart(size_t i) const;
    size_t GetSourceCount() const { return m_sourceCount; }
    const DirtItemState& GetState(size_t i) const { return m_states[i]; }

private:
    void UpdateDirt();

    SubscriberHelper<ControlZoneObserver> m_zoneSubscription{this};
    std::vector<DirtItemState> m_states;
    ControlZonesSettings* m_pZones = nullptr;
    const DirtComponent* m_pDirt = nullptr;
    DirtSource m_sources[kSourceCount];
    size_t m_sourceCount = 0;
    const DirtType* m_pFine = nullptr;
    const DirtType* m_pCoarse = nullptr;
};

} // namespace GCLib
