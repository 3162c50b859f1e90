// Where a wheel's tyre meets the ground: the surface's terrain record, normal, point, water
// and bump under the tyre, the rolling frame laid into the ground plane and the hub velocity
// split into longitudinal and side speeds.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace CollisionLib {
struct MaterialEntry;
}

namespace Physics {

struct TerrainProperties;
class World;

// Told by a contact patch when the terrain record under it changes (the owning wheel).
class ContactPatchObserver {
public:
    virtual ~ContactPatchObserver() = default;
    virtual void OnContactTerrainChanged(TerrainProperties* terrain) = 0;
    virtual void OnContactSurfaceChanged() = 0;
};

class ContactPatch {
public:
    // The saved surface state of a patch (water height before the two shares here).
    struct Backupable {
        ZUN::GVector3 m_positionBump;
        ZUN::GVector3 m_positionNoBump;
        ZUN::GVector3 m_normal{0.0f, 1.0f, 0.0f};
        float m_waterHeight = 0.0f;
        float m_rubberPercentage = 0.0f;
        float m_wetPercentage = 0.0f;
        ZUN_METADATA_DECLARE(Backupable);
    };

    void SetWorld(World* world) { m_world = world; }
    void SetObserver(ContactPatchObserver* observer) { m_observer = observer; }
    void SetWidth(float width) { m_width = width; }
    void SetMaxWaterLevel(float level) { m_maxWaterLevel = level; }
    void SetPosition(const ZUN::GVector3& p) { m_positionNoBump = m_positionBump = p; }
    // A unit vector, stored as given.
    void SetNormal(const ZUN::GVector3& n) { m_normal = n; }
    // The material under the tyre: its id and catalogue bit are kept for whoever reads the
    // surface (tyre marks, dust), and the world's terrain record of it becomes the patch's.
    void SetMaterial(const CollisionLib::MaterialEntry& material);
    // Tells the observer once when the record changes.
    void SetTerrain(TerrainProperties* terrain);
    // Ignored while the water limit is 0 or less: water never acts then.
    void SetWaterHeight(float height);
    void SetBumpHeight(float h) { m_positionBump = m_positionNoBump + m_normal * h; }
    // The bump under the tyre: the terrain's generator, or its built-in saw tooth, which
    // lowers the point along the forward axis and deepens with speed up to 20 m/s.
    void ApplyBump(const ZUN::GVector3& forward, float speed);
    // Lays the rolling direction into the ground plane and splits the hub velocity.
    void Update(const ZUN::GVector3& direction, const ZUN::GVector3& velocity);
    void SetGroundRelativeVelocity(const ZUN::GVector3& v);

    TerrainProperties* GetTerrain() const { return m_terrain; }
    // The id (64-bit hash of its name) and catalogue bit of the last material set; 0 while
    // none was.
    uint64_t GetMaterialId() const { return m_materialId; }
    uint64_t GetMaterialBit() const { return m_materialBit; }
    const ZUN::GVector3& GetNormal() const { return m_normal; }
    const ZUN::GVector3& GetPosition() const { return m_positionBump; }
    const ZUN::GVector3& GetPositionNoBump() const { return m_positionNoBump; }
    const ZUN::GVector3& GetDirection() const { return m_direction; }
    const ZUN::GVector3& GetSide() const { return m_side; }
    const ZUN::GVector3& GetPlaneVelocity() const { return m_planeVelocity; }
    float GetSpeed() const { return m_speed; }
    float GetLongitudinalSpeed() const { return m_longitudinalSpeed; }
    float GetSideSpeed() const { return m_sideSpeed; }
    float GetLongitudinalRelativeSpeed() const { return m_longitudinalRelativeSpeed; }
    float GetSideRelativeSpeed() const { return m_sideRelativeSpeed; }
    float GetWidth() const { return m_width; }
    float GetWaterHeight() const { return m_waterHeight; }
    float GetWaterFactor() const { return m_waterFactor; }
    float GetMaxWaterLevel() const { return m_maxWaterLevel; }
    float GetRubberPercentage() const { return m_rubberPercentage; }
    float GetWetPercentage() const { return m_wetPercentage; }

    ZUN::GVector3 m_positionBump;
    ZUN::GVector3 m_positionNoBump;
    ZUN::GVector3 m_normal{0.0f, 1.0f, 0.0f};
    float m_rubberPercentage = 0.0f;
    float m_wetPercentage = 0.0f;
    ContactPatchObserver* m_observer = nullptr;
    TerrainProperties* m_terrain = nullptr;
    float m_width = 0.1f;
    float m_waterHeight = 0.0f;
    float m_waterFactor = 0.0f;
    ZUN::GVector3 m_groundRelativeVelocity;
    ZUN::GVector3 m_direction;
    ZUN::GVector3 m_side;
    ZUN::GVector3 m_planeVelocity;
    float m_speed = 0.0f;
    float m_longitudinalSpeed = 0.0f;
    float m_sideSpeed = 0.0f;
    float m_longitudinalRelativeSpeed = 0.0f;
    float m_sideRelativeSpeed = 0.0f;
    float m_maxWaterLevel = 1.0f;
    World* m_world = nullptr;
    uint64_t m_materialId = 0;
    uint64_t m_materialBit = 0;
    ZUN_METADATA_DECLARE(ContactPatch);
};

} // namespace Physics
