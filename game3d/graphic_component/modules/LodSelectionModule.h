// Finer levels of detail for the cars nearest the camera: a slot pool hands out at most
// ten level-1 and fourteen level-2 places a frame to the entries in view, nearest first.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicModuleInterface.h"
#include "game3d/graphic_component/gclib/SlotPool.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

class CXR_BaseVehicle;
class CXR_PhysicsComponent;
namespace ZUN {
class CGameWorld;
}
namespace GCLib {
class GraphicComponentInterface;
class GraphicItem;
} // namespace GCLib

namespace GraphicModule {

class LodSelectionModule : public IGraphicModule {
public:
    static constexpr uint64_t kClassId = ZUN::Hash64("GraphicModule::LodSelectionModule");
    static constexpr int kPoolLevels = 3;

    struct Config {
        int32_t lod0Slot = 0;
        int32_t lod0UsedSlot = 0;
        int32_t lod1Slot = 10;
        int32_t lod1UsedSlot = 0;
        int32_t lod2Slot = 14;
        int32_t lod2UsedSlot = 0;
        ZUN_METADATA_DECLARE(Config);
    };

    // Where an entry's body is: its orientation, position and centre-of-mass offset.
    struct Body {
        ZUN::GMatrix rotation = ZUN::GMatrix::IDENTITY;
        ZUN::GVector3 position;
        ZUN::GVector3 centreOfMass;
    };

    struct Entry {
        const bool* ownerActive = nullptr; // only active owners take slots
        const Body* body = nullptr;
        GCLib::GraphicComponentInterface* component = nullptr;
        const GCLib::GraphicItem* item = nullptr; // its first object is a level-of-detail model
        int32_t level = -1;
        float squareDistance = 0.0f;
        bool inView = false;
    };

    LodSelectionModule();
    bool IsReady() const override { return m_pWorld != nullptr; }
    uint64_t GetClassId() const override { return kClassId; }
    // Unbound (no world, or its current camera missing): nothing happens.
    void Update(float time, float frameTime) override;

    void SetWorld(ZUN::CGameWorld* world) { m_pWorld = world; }
    void AddEntry(const bool* ownerActive, const Body* body, GCLib::GraphicComponentInterface* component,
                  const GCLib::GraphicItem* item);
    // A race car as an entry: its active flag, its chassis (followed at each update), its
    // graphic component and, as the reference, the first of the component's items whose
    // first object is a level-of-detail model. A car without graphic component, or one
    // added before, is refused.
    bool AddVehicle(CXR_BaseVehicle* vehicle);
    // Every car's entry leaves (the cars go with the race).
    void RemoveVehicles();
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    const Config& GetConfig() const { return m_config; }
    const SlotPool& GetSlotPool() const { return m_pool; }

private:
    Config m_config;
    SlotPool m_pool;
    std::vector<Entry> m_entries;
    // The cars' chassis as the entries see them, at fixed addresses.
    struct Car {
        CXR_BaseVehicle* vehicle = nullptr;
        std::unique_ptr<Body> body;
    };
    std::vector<Car> m_cars;
    ZUN::CGameWorld* m_pWorld = nullptr;
};

} // namespace GraphicModule
