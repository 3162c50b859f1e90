// The world's vehicle and cockpit lighting copied into the materials of the car or cockpit,
// grouped by material class (the items' "..._LIGHING_PARAM" tags) and for the dirt layers,
// written only when the lighting record's change counter moves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/MaterialStore.h"
#include "libs/renderlib/settings/CockpitLightingParam.h"
#include "libs/renderlib/settings/VehicleLightingParameter.h"

namespace GCLib {

class DynamicParamBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x32A63F20u;

    struct TableEntry {
        uint32_t parameterId = 0;
        uint64_t tag = 0;
        std::vector<MaterialStore::Handle> handles;
    };
    enum Table { kVehicle4, kVehicle2, kCockpit4, kCockpit2, kTableCount };

    DynamicParamBehaviour();
    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    // The next Update writes everything.
    void Reset() override { m_uiLastCounter = 0xFFFFFFFFu; }

    const std::vector<TableEntry>& GetTable(Table t) const { return m_tables[t]; }

    // The five four-float vectors of a material class: levels max, levels min, falloffs,
    // gloss, spherical harmonics.
    static void LightingVectors(const RenderLib::LightingParameter& p, float out[5][4]);
    // The eight dirt vectors: mud, dust, scratch levels, alphas, hardness, mud, dust, scratch
    // colours (the vehicle's colours scaled by 2 x alpha / 255).
    static void DirtVectors(const RenderLib::DirtParameters& d, bool vehicle, float out[8][4]);

private:
    void Write(std::vector<TableEntry>& table, size_t entry, const float* values, int count);

    uint32_t m_uiLastCounter = 0xFFFFFFFFu;
    std::vector<TableEntry> m_tables[kTableCount];
    MaterialStore* m_pStore = nullptr;
};

} // namespace GCLib
