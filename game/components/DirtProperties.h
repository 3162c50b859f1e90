// The race's dirt rules: the dirt types a ground leaves on the cars, the fixed slots of the
// dirty wheel parts (treads and rims), how fords wash them and how much each rim's dirt
// weighs on each body sector. Read once per race from "Data/DirtProperties.xml".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

namespace CollisionLib {
class MaterialsCatalog;
}
namespace Physics {
struct WorldData;
}

struct DirtType {
    ZUN::CObjectId id;
    uint32_t channel = 0; // position in the properties' array: the level index in a dirty part
    uint64_t bit = 0;
    float minSpeed = 0.0f; // m/s
    float maxSpeed = 0.0f; // m/s
    float timeToMaxDirt = 1.0f; // s
    // The bits of the collision materials whose ground leaves this dirt.
    uint64_t materialGroupMask = 0;
};

struct DirtyPartSlot {
    ZUN::CObjectId id;
    uint32_t index = 0;
    uint64_t bit = 0;
};

struct FordSettings {
    float maxSpeed = 0.0f;       // m/s: at this speed or faster a ford washes fully
    float timeToMaxClean = 1.0f; // s
    float distanceToCleanWheelThread = 1.0f; // m
};

struct PartInfluences {
    ZUN::CObjectId part;
    // Each 0..1: the part's weight on each of the six body sectors.
    ZUN::CGrowableArray<float> influences;
};

class DirtProperties {
public:
    static constexpr size_t kMaxTypes = 64;
    static constexpr size_t kMaxSlots = 64;
    static constexpr const char* kDefaultPath = "Data/DirtProperties.xml";

    DirtProperties() = default;
    DirtProperties(const DirtProperties&) = delete;
    DirtProperties& operator=(const DirtProperties&) = delete;

    // Adds the eight wheel slots, reads the file and ties the catalogue's materials to the
    // dirt types through the dirt type name of each material's terrain record (`world` may be
    // null: no material is tied). Answers why the file was refused, empty when it was read
    // whole; what was read before a fault stays.
    std::string Load(const char* path, const CollisionLib::MaterialsCatalog& catalog, const Physics::WorldData* world);
    // The tie alone (`Load` runs it).
    void TieMaterials(const CollisionLib::MaterialsCatalog& catalog, const Physics::WorldData& world);

    const DirtType* FindDirtType(const ZUN::CObjectId& id) const;
    // Searched from the last slot back.
    const DirtyPartSlot* FindPart(const ZUN::CObjectId& id) const;
    // The part's sector weights; an empty list when the part is not listed.
    const ZUN::CGrowableArray<float>& FindSectorWeights(const ZUN::CObjectId& part) const;
    // Null when 64 are held or the id is present.
    DirtyPartSlot* AddPartSlot(const ZUN::CObjectId& id);
    DirtType* AddDirtType(const ZUN::CObjectId& id);

    const ZUN::CGrowableArray<DirtType>& GetDirtTypes() const { return m_types; }
    ZUN::CGrowableArray<DirtType>& GetDirtTypes() { return m_types; }
    const ZUN::CGrowableArray<DirtyPartSlot>& GetPartSlots() const { return m_slots; }
    FordSettings& GetFord() { return m_ford; }
    const FordSettings& GetFord() const { return m_ford; }
    ZUN::CGrowableArray<PartInfluences>& GetPartInfluences() { return m_influences; }
    const ZUN::CGrowableArray<PartInfluences>& GetPartInfluences() const { return m_influences; }

private:
    ZUN::CGrowableArray<DirtType> m_types;
    ZUN::CGrowableArray<DirtyPartSlot> m_slots;
    FordSettings m_ford;
    ZUN::CGrowableArray<PartInfluences> m_influences;
};
