// Friction and restitution per collision material, from "Data/Physics/MaterialPhysics.xml":
// terrain contacts combine the surface's values with the other body's, and owners copy
// their body material's values into its properties.
#pragma once
#include <cstddef>

#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace Physics {

struct MaterialPhysicsProperties {
    ZUN::CObjectId id; // the catalogue material
    float friction = 0.0f;
    float restitution = 0.0f;
    ZUN_METADATA_DECLARE(MaterialPhysicsProperties);
};

// The root record of the material physics file.
struct MaterialPhysicsArray {
    ZUN::CGrowableArray<MaterialPhysicsProperties> materialProperties;
    ZUN_METADATA_DECLARE(MaterialPhysicsArray);
};

// A catalogue material the file does not name gets this friction, so that its terrain
// contacts take the other body's friction instead of none at all.
constexpr float kDefaultMaterialFriction = 1.0f;

// What a load found besides the values it stored.
struct MaterialPhysicsLoadReport {
    bool readFailed = false; // the file could not be read
    size_t applied = 0;
    // Elements whose id the catalogue does not know: skipped.
    ZUN::CGrowableArray<ZUN::CObjectId> unknownIds;
    // Catalogue materials without an element: given the default friction.
    ZUN::CGrowableArray<ZUN::CObjectId> defaultedMaterials;
};

// Reads the material physics file (a data path) through the metadata XML loader; false
// when the file cannot be loaded.
bool ReadMaterialPhysicsFile(const char* dataPath, MaterialPhysicsArray& o_records);

// Copies the records into the 64-entry table by catalogue index (a later record for the same
// material wins), skips and reports unknown ids, and gives every catalogue material left
// without a record the default values.
void ApplyMaterialPhysics(const MaterialPhysicsArray& records, const CollisionLib::MaterialsCatalog& catalog,
                          MaterialPhysicsProperties (&table)[CollisionLib::kMaxMaterials],
                          MaterialPhysicsLoadReport& o_report);

} // namespace Physics
