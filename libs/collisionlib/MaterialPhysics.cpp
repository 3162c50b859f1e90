// Filling the material physics table from the file's records.
#include "libs/collisionlib/MaterialPhysics.h"

#include "libs/collisionlib/PhysicsLog.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

namespace Physics {

// Turns the XML records of friction and restitution into a table indexed by catalogue material.
// The members registered here are the keys by which the metadata loader fills the records that
// ReadMaterialPhysicsFile hands out. ApplyMaterialPhysics then resolves each record's id through
// the catalogue and fills the remaining materials with defaults. The catalogue must therefore be
// filled first, or each record is reported as unknown.
ZUN_METADATA_DEFINE(MaterialPhysicsProperties, "Physics::MaterialPhysicsProperties")
{
    c.Member("id", &MaterialPhysicsProperties::id);
    c.Member("friction", &MaterialPhysicsProperties::friction);
    c.Member("restitution", &MaterialPhysicsProperties::restitution);
}

ZUN_METADATA_DEFINE(MaterialPhysicsArray, "Physics::MaterialPhysicsArray")
{
    c.Member("materialProperties", &MaterialPhysicsArray::materialProperties);
}

bool ReadMaterialPhysicsFile(const char* dataPath, MaterialPhysicsArray& o_records)
{
    ZUN::Metadata::Class* cls = MaterialPhysicsArray::GetMetaClass();
    // The instancer is checked before loading because it is also what destroys the loaded object
    // afterwards.
    if (!cls || !cls->GetInstancer()) return false;
    auto* loaded = static_cast<MaterialPhysicsArray*>(XmlMetadataSerializer().LoadObject(dataPath, cls));
    if (!loaded) return false;
    // The records are copied out before the loaded object is destroyed. A failed copy makes the
    // whole read fail.
    bool copied = o_records.materialProperties.Assign(loaded->materialProperties);
    cls->GetInstancer()->Destroy(loaded);
    return copied;
}

void ApplyMaterialPhysics(const MaterialPhysicsArray& records, const CollisionLib::MaterialsCatalog& catalog,
                          MaterialPhysicsProperties (&table)[CollisionLib::kMaxMaterials],
                          MaterialPhysicsLoadReport& o_report)
{
    // Tracks which slots this call filled, since the caller's table may already hold values from
    // before.
    bool named[CollisionLib::kMaxMaterials] = {};
    for (const MaterialPhysicsProperties& record : records.materialProperties) {
        const CollisionLib::MaterialEntry* material = catalog.FindMaterial(record.id);
        if (!material || material->index < 0 || size_t(material->index) >= CollisionLib::kMaxMaterials) {
            g_physicsLog.Log(1, "MaterialPhysics: unknown material %016llx skipped", (unsigned long long)record.id.Get64());
            o_report.unknownIds.PushBack(record.id);
            continue;
        }
        table[material->index] = record;
        named[material->index] = true;
        // Counts records, not materials: two records for one material add 2. The report is added
        // to, never reset here.
        ++o_report.applied;
    }
    // With materials 0, 1 and 2 and records for 0 and 2, only slot 1 gets the defaults. Slots
    // beyond the catalogue stay untouched.
    for (const CollisionLib::MaterialEntry& material : catalog.GetMaterials()) {
        if (material.index < 0 || size_t(material.index) >= CollisionLib::kMaxMaterials || named[material.index])
            continue;
        MaterialPhysicsProperties& entry = table[material.index];
        entry.id = material.id;
        entry.friction = kDefaultMaterialFriction;
        entry.restitution = 0.0f;
        g_physicsLog.Log(1, "MaterialPhysics: material %016llx has no entry, default friction used",
                  (unsigned long long)material.id.Get64());
        o_report.defaultedMaterials.PushBack(material.id);
    }
}

} // namespace Physics
