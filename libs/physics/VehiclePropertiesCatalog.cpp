// The vehicle properties catalogue.
#include "libs/physics/VehiclePropertiesCatalog.h"

#include <cstring>

#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsLog.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

namespace Physics {

namespace {

// Keeps the vehicle records in one collection owned by a single catalogue object and hands out
// pointers into it. Load empties the catalogue, lets the XML reader build a collection, resolves
// the chassis materials and registers the result under kRegistryName; Clear undoes this, and Load
// and the destructor both go through it. The collision shapes hang from the records as raw
// pointers and are freed by hand. A pointer from Find or GetFirst therefore lasts only until the
// next Load or Clear.
constexpr const char kRegistryName[] = "Physics.VehicleProperties";

} // namespace

ZUN_METADATA_DEFINE(VehicleProperties, "Physics::VehicleProperties")
{
    using V = VehicleProperties;
    c.Member("physics", &V::physics);
    c.Member("detachablePart", &V::detachablePart);
    c.Member("numWheels", &V::numWheels);
    c.Member("defaultVehicleTuningFile", &V::defaultVehicleTuningFile);
    c.Member("overridingVehicleTuningFile", &V::overridingVehicleTuningFile);
    c.Member("deformableSkeletonFile", &V::deformableSkeletonFile);
    c.Member("heightLowerLimit", &V::heightLowerLimit);
    c.Member("collisionShapeReduction", &V::collisionShapeReduction);
}

ZUN_METADATA_DEFINE(VehiclePropertiesCatalog::VehiclePropertiesCollection,
                    "Physics::VehiclePropertiesCatalog::VehiclePropertiesCollection")
{
    c.Member("vehicle", &VehiclePropertiesCatalog::VehiclePropertiesCollection::vehicle);
}

VehiclePropertiesCatalog& VehiclePropertiesCatalog::GetInstance()
{
    static VehiclePropertiesCatalog s_catalog;
    return s_catalog;
}

VehiclePropertiesCatalog::~VehiclePropertiesCatalog() { Clear(); }

namespace {

// The reader makes the shape description a record points to, and the chassis bodies and
// panels cache the shape built from it there: both belong to the catalogue.
void FreeShapeRecords(ObjectProperties& physics)
{
    if (physics.collisionShape) MemDeleteObject(physics.collisionShape);
    if (physics.collisionShapeProperties) MemDeleteObject(physics.collisionShapeProperties);
    // Nulling the pointers keeps a record from being freed twice, since ReleaseShapes and Clear
    // may both visit it.
    physics.collisionShape = nullptr;
    physics.collisionShapeProperties = nullptr;
}

} // namespace

void VehiclePropertiesCatalog::Clear()
{
    if (m_collection) {
        // The name leaves the registry before the collection dies, so no lookup can reach freed
        // records. The records' shapes go next, while the collection that holds their pointers
        // still exists.
        if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
            registry->Unregister(kRegistryName);
        for (VehicleProperties& v : m_collection->vehicle) {
            FreeShapeRecords(v.physics);
            for (DetachablePartProperties& part : v.detachablePart) FreeShapeRecords(part.physics);
        }
        MemDeleteObject(m_collection);
    }
    m_collection = nullptr;
}

bool VehiclePropertiesCatalog::Load(const char* fileName)
{
    Clear();
    // The reader returns an untyped pointer, so the meta class passed here and the type of the
    // cast below must stay the same.
    void* loaded = XmlMetadataSerializer().LoadObject(fileName, VehiclePropertiesCollection::GetMetaClass());
    m_collection = static_cast<VehiclePropertiesCollection*>(loaded);
    if (!m_collection) {
        g_physicsLog.Log(1, "Vehicle properties: %s cannot be read", fileName ? fileName : "(no name)");
        return false;
    }
    // The chassis bodies take friction and restitution from their record's material.
    const CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
    // The pointer is looked up once, at load: the materials have to be in their catalogue by now.
    for (VehicleProperties& v : m_collection->vehicle) v.physics.material = materials->FindMaterial(v.physics.materialId);
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        registry->InsertObject(kRegistryName, m_collection);
    return true;
}

void VehiclePropertiesCatalog::ReleaseShapes()
{
    if (!m_collection) return;
    for (VehicleProperties& v : m_collection->vehicle) {
        // Only the built chassis shape goes. Its collisionShapeProperties stay for building it
        // again, and the panels' records are not visited.
        if (v.physics.collisionShape) MemDeleteObject(v.physics.collisionShape);
        v.physics.collisionShape = nullptr;
    }
}

const VehicleProperties* VehiclePropertiesCatalog::Find(const ZUN::CObjectId& id) const
{
    if (!m_collection) return nullptr;
    for (const VehicleProperties& v : m_collection->vehicle)
        if (v.physics.id == id) return &v;
    return nullptr;
}

const VehicleProperties* VehiclePropertiesCatalog::GetFirst() const
{
    return m_collection && !m_collection->vehicle.Empty() ? &m_collection->vehicle[0] : nullptr;
}

bool VehiclePropertiesCatalog::IsDataRelativeFileName(const char* fileName)
{
    if (!fileName || !*fileName) return false;
    if (fileName[0] == '/' || fileName[0] == '\\' || std::strchr(fileName, ':')) return false;
    // No part may climb out of the folder it starts in.
    const char* part = fileName;
    while (true) {
        // Each pass measures one part up to the next separator. "a/../b" gives "a" (length 1),
        // then ".." (length 2), and is refused; "..a/b" passes because its first part has length
        // 3.
        const size_t length = std::strcspn(part, "/\\");
        if (length == 2 && part[0] == '.' && part[1] == '.') return false;
        if (part[length] == '\0') return true;
        part += length + 1;
    }
}

bool LoadVehicleProperties(const char* fileName) { return VehiclePropertiesCatalog::GetInstance().Load(fileName); }

} // namespace Physics
