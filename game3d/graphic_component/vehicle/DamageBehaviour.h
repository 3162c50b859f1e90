// The car body's damage: scratches per body zone and cracked glass per window, turned into
// the damage component of the sector values. Damage and control-zone events only mark what
// changed; the next frame recomputes it.
#pragma once
#include <cstdint>
#include <vector>

#include "game/components/ControlZoneObserver.h"
#include "game/components/DamageDataManagement.h"
#include "game3d/graphic_component/vehicle/SectorBasedBehaviour.h"
#include "libs/genericlib/Publisher.h"

class ControlZonesSettings;
class DamageComponent;

namespace GCLib {

class DamageBehaviour : public SectorBasedBehaviour, public DamageObserver, public ControlZoneObserver {
public:
    static constexpr uint32_t kClassId = 0x335C3CBCu;
    // The same behaviour that leaves the glass alone.
    static constexpr uint32_t kClassIdNoGlass = 0xF4204E93u;

    // An item that can be scratched: where its sector values are and whether its part is on.
    class ScratchItemData {
    public:
        virtual ~ScratchItemData() = default;
        virtual void Init(int32_t recordIndex, GraphicItem* item);
        // Not attachable, or its last object's "ATTACHED" property is there and non-zero
        // (read at every test: the property may be rewritten).
        bool IsActive() const;

        bool m_bAttachable = false;
        GraphicItem* m_pItem = nullptr;
        int32_t m_iRecord = -1;
    };
    class GlassItemData : public ScratchItemData {
    public:
        void Init(int32_t recordIndex, GraphicItem* item) override;
        uint32_t m_uiWindowMask = 0;
        uint32_t m_uiSectorMask = 0;
    };

    explicit DamageBehaviour(bool glassSwitch = false);
    ~DamageBehaviour() override;

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return m_bGlassSwitch ? kClassIdNoGlass : kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override;

    void SetDamageComponent(DamageComponent* damage);
    void SetControlZones(ControlZonesSettings* zones);
    // Told of broken and repaired lights (the only two events it is given); not owned.
    void SetDamageListener(DamageObserver* listener) { m_pListener = listener; }

    // DamageObserver: glass, light, lights repaired, scratches, everything replaced, wrecked.
    void OnGlassChanged(const int& glass) override { m_bGlassDirty = true; }
    void OnLightChanged(const int& light) override;
    void OnCollisionDamage() override;
    void OnScratch() override { m_bScratchesDirty = true; }
    void OnDamagesReset() override { m_bResyncPending = true; }
    void OnWrecked() override {}
    // ControlZoneObserver.
    void OnControlZonesChanged() override;

    const std::vector<ScratchItemData>& GetScratchItems() const { return m_scratchItems; }
    const std::vector<GlassItemData>& GetGlassItems() const { return m_glassItems; }
    bool IsResyncPending() const { return m_bResyncPending; }
    // How many times the scratches were recomputed (one per frame after events at most).
    uint32_t GetScratchUpdateCount() const { return m_uiScratchUpdates; }

private:
    void RefreshPlanes();
    void CollectScratchItems();
    void CollectGlassItems();
    void UpdateScratches();
    void UpdateGlass();
    void Resync();

    SubscriberHelper<DamageObserver> m_damageSubscription{this};
    SubscriberHelper<ControlZoneObserver> m_zoneSubscription{this};
    std::vector<ScratchItemData> m_scratchItems;
    bool m_bScratchesDirty = false;
    std::vector<GlassItemData> m_glassItems;
    bool m_bGlassDirty = false;
    bool m_bResyncPending = false;
    DamageComponent* m_pDamage = nullptr;
    ControlZonesSettings* m_pZones = nullptr;
    DamageObserver* m_pListener = nullptr;
    bool m_bGlassSwitch;
    uint32_t m_uiScratchUpdates = 0;
};

} // namespace GCLib
