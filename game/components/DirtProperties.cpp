/*
 * Holds the dirt types and part slots in arrays where an entry's position gives its index and bit,
 * and looks them up by id. Load adds the wheel slots, lets the loader fill in the rest, then links
 * collision materials to the dirt types. Positions are fixed when an entry is added, and an id
 * already present is refused.
 */
#include "game/components/DirtProperties.h"

#include "game/components/DirtPropertiesLoader.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsWorldData.h"

namespace {

// The wheel slots, in the order that fixes their indices.
constexpr const char* kWheelSlots[] = {"WheelThreadFrontLeft", "WheelThreadRearLeft", "WheelThreadFrontRight",
                                       "WheelThreadRearRight", "RimFrontLeft",        "RimRearLeft",
                                       "RimFrontRight",        "RimRearRight"};

} // namespace

std::string DirtProperties::Load(const char* path, const CollisionLib::MaterialsCatalog& catalog,
                                 const Physics::WorldData* world)
{
    for (const char* name : kWheelSlots) AddPartSlot(ZUN::CObjectId(name));
    DirtPropertiesLoader loader(*this);
    const bool failed = loader.ParseFile(ZUN::TString(path ? path : ""));
    // This follows the parse because the types come from the settings; it also runs after a failed
    // parse, for the types read by then.
    if (world) TieMaterials(catalog, *world);
    std::string error = loader.GetError();
    // A failure for which the loader gave no reason still needs a text, since an empty answer
    // means success.
    if (failed && error.empty()) error = std::string("\"") + (path ? path : "") + "\" cannot be read";
    return error;
}

void DirtProperties::TieMaterials(const CollisionLib::MaterialsCatalog& catalog, const Physics::WorldData& world)
{
    for (const CollisionLib::MaterialEntry& material : catalog.GetMaterials()) {
        // The index picks the terrain record, so a negative or too large one is passed over.
        if (material.index < 0 || size_t(material.index) >= CollisionLib::kMaxMaterials) continue;
        const auto& name = world.terrains[size_t(material.index)].DirtType;
        if (name.empty()) continue;
        for (DirtType& type : m_types)
            if (type.id == ZUN::CObjectId(name.c_str())) {
                // Several materials can share a dirt type: bits 1 and 4 together give a mask of 5.
                type.materialGroupMask |= material.bit;
                break;
            }
    }
}

const DirtType* DirtProperties::FindDirtType(const ZUN::CObjectId& id) const
{
    for (const DirtType& type : m_types)
        if (type.id == id) return &type;
    return nullptr;
}

const DirtyPartSlot* DirtProperties::FindPart(const ZUN::CObjectId& id) const
{
    for (size_t i = m_slots.Count(); i-- > 0;)
        if (m_slots[i].id == id) return &m_slots[i];
    return nullptr;
}

const ZUN::CGrowableArray<float>& DirtProperties::FindSectorWeights(const ZUN::CObjectId& part) const
{
    // The answer is a reference, so the empty list must outlive the call.
    static const ZUN::CGrowableArray<float> s_none;
    for (const PartInfluences& entry : m_influences)
        if (entry.part == part) return entry.influences;
    return s_none;
}

DirtyPartSlot* DirtProperties::AddPartSlot(const ZUN::CObjectId& id)
{
    // The limit of 64 keeps the shift below within a 64-bit mask. The fifth slot gets index 4 and
    // bit 16.
    if (m_slots.Count() >= kMaxSlots) return nullptr;
    for (const DirtyPartSlot& slot : m_slots)
        if (slot.id == id) return nullptr;
    DirtyPartSlot slot;
    slot.id = id;
    slot.index = uint32_t(m_slots.Count());
    slot.bit = uint64_t(1) << slot.index;
    return m_slots.PushBack(slot);
}

DirtType* DirtProperties::AddDirtType(const ZUN::CObjectId& id)
{
    if (m_types.Count() >= kMaxTypes) return nullptr;
    for (const DirtType& type : m_types)
        if (type.id == id) return nullptr;
    DirtType type;
    type.id = id;
    // The channel is the count before the push: the third type gets channel 2 and bit 4.
    type.channel = uint32_t(m_types.Count());
    type.bit = uint64_t(1) << type.channel;
    return m_types.PushBack(type);
}
