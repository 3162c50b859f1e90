// The section that draws water surfaces reacting to the vehicles: every frame it picks the
// nearest visible water object, feeds it the wheel positions the race stored and lets the
// engine's water simulation deform it; the synchronisation publishes the choice to the
// render side. It is the race world's special section: its slot holds the car whose wheels
// the race hands over.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/sections/DefaultRenderSection.h"
#include "libs/renderlib/sections/SectionDrawItem.h"
#include "libs/renderlib/sections/SpecialRenderSection.h"
#include "platform/engine/Math.h"

namespace RenderLib {

class WaterInteractionRenderSection : public DefaultRenderSection, public SpecialRenderSection {
public:
    static constexpr uint32_t kClassId = 0x15EC6642u;

    WaterInteractionRenderSection() = default;
    // Ends the simulation's level when this section started it.
    ~WaterInteractionRenderSection() override;

    uint32_t GetClassId() const override { return kClassId; }
    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override;
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    int Update(ZUN::CCamera* camera, float time, float elapsed) override;
    void SyncPhase() override;
    // With the environment's simulation on, a water object is registered with the engine's
    // simulation and takes the environment's wave limits; every object joins as in the
    // default section.
    bool TryAddObject(ZUN::CObject3d* object) override;

    // The world's simulation step (update phase): chooses the water object to simulate and
    // uses the wheel positions once; after the slot was given another car, the water drawn
    // so far forgets the wheels the former car left in it. 1.
    virtual int UpdateWaterInteraction(ZUN::CCamera* camera, float elapsed);

    // Stored by the race before the world's update phase: one (contact x, y, z, wheel value)
    // per wheel of each vehicle. Not owned; used by the next simulation step only.
    void SetWheelPositions(const ZUN::CGrowableArray<ZUN::GVector4>* positions) { m_pWheelPositions = positions; }
    const ZUN::CGrowableArray<ZUN::GVector4>* GetWheelPositions() const { return m_pWheelPositions; }
    // The water objects registered with the simulation.
    const std::vector<ZUN::CObject3d*>& GetWaterObjects() const { return m_waterObjects; }
    ZUN::CObject3d* GetActiveWaterObject(uint32_t slot) const { return m_active[slot & 1]; }
    uint32_t GetChoiceSlot() const { return m_choiceSlot; }
    uint32_t GetDrawSlot() const { return m_drawSlot; }
    bool IsChoicePending() const { return m_bChoicePending; }
    uint32_t GetSimulationSteps() const { return m_steps; }
    size_t GetWaterObjectCount() const { return m_waterObjects.size(); }
    bool IsSimulationStarted() const { return m_bSimulationStarted; }

private:
    void DrawWaterMeshes(ZUN::CObject3d* water, ZUN::CRenderDevice* device, ZUN::CCamera* camera);

    const ZUN::CGrowableArray<ZUN::GVector4>* m_pWheelPositions = nullptr;
    std::vector<SectionDrawItem> m_waterItems;
    // Objects registered with the water simulation, in the order they were offered.
    std::vector<ZUN::CObject3d*> m_waterObjects;
    ZUN::CObject3d* m_active[2] = {nullptr, nullptr};
    uint32_t m_choiceSlot = 0;
    uint32_t m_drawSlot = 1;
    bool m_bChoicePending = false;
    bool m_bSimulationStarted = false;
    uint32_t m_steps = 0;
};

} // namespace RenderLib
