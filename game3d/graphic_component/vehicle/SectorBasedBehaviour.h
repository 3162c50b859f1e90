// The car body's six sectors (front, middle and rear, left and right of three planes): one
// value per sector and item, pushed every frame into the item's sector-aware materials, with
// the planes that split the body. Base of the damage and dirt graphics.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/MaterialStore.h"
#include "platform/engine/Math.h"

namespace ZUN {
class Material;
}

namespace GCLib {

class SectorBasedBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0xABDD6ABDu;
    static constexpr size_t kSectorCount = 6;
    static constexpr size_t kPlaneCount = 3;
    // Sector order everywhere: front left, front right, middle left, middle right, rear
    // left, rear right.
    static const uint32_t kSectorParameterIds[kSectorCount];
    static const uint32_t kPlaneParameterIds[kPlaneCount];
    static const uint32_t kSectorMasks[kSectorCount];
    static constexpr uint32_t kSectorMaterialClass = 0x6B56496Eu;

    // Component 0 coarse dirt, 1 fine dirt, 2 damage; -1: no value here.
    struct SectorValue {
        float c[3] = {0.0f, 0.0f, 0.0f};
    };
    struct SectorItemRecord {
        SectorValue sectors[kSectorCount];
        GraphicItem* item = nullptr;
        MaterialStore* store = nullptr;
        std::vector<MaterialStore::Handle> handles[kSectorCount];
    };

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override { PushSectorValues(); }
    void Reset() override;

    // The planes are given in the space of the object of the car's item tagged "Vehicle" (the
    // one its control zones are fitted to) and kept in world space; each sector-aware
    // material gets them in its object's space. Nothing before Initialize.
    void SetPlanes(const ZUN::GPlane planes[kPlaneCount]);
    const ZUN::GPlane& GetPlane(size_t i) const { return m_planes[i]; }

    // -1 within 0.001 stays -1 (no value); anything else is held to 0..1.
    static float Level(float v);
    static bool IsSectorAware(const ZUN::Material* material);

    size_t GetRecordCount() const { return m_records.size(); }
    SectorItemRecord& GetRecord(size_t i) { return m_records[i]; }
    uint32_t GetChannelMask() const { return m_uiChannelMask; }

protected:
    // Every record's sector values to the materials: components this behaviour drives, the
    // others kept from the material's pending value, all held to 0..1.
    void PushSectorValues();
    // True when the owner is a car body (or a component of a car that has a body).
    bool BelongsToCar() const;

    uint32_t m_uiChannelMask = 0;
    std::vector<SectorItemRecord> m_records;
    MaterialStore* m_pStore = nullptr;

private:
    bool InitRecord(SectorItemRecord& record, GraphicItem* item);
    void AddObjectToRecord(SectorItemRecord& record, const ZUN::CObject3d* object);

    ZUN::GPlane m_planes[kPlaneCount];
};

} // namespace GCLib
