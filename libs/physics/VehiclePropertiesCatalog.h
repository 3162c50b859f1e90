// The vehicle models the game knows, loaded once at start: per model its rigid-body record,
// its wheel count and the names of its tuning and skeleton files.
#pragma once
#include <cstdint>

#include "libs/collisionlib/ObjectProperties.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/physics/DetachablePartProperties.h"
#include "platform/engine/String.h"

namespace Physics {

// One model. Its "physics" "id" is its key in the catalogue.
struct VehicleProperties {
    ObjectProperties physics;
    ZUN::CGrowableArray<DetachablePartProperties> detachablePart; // the panels that can come off
    int32_t numWheels = 0; // 4 for cars, 2 for bikes
    ZUN::TString defaultVehicleTuningFile;
    ZUN::TString overridingVehicleTuningFile;
    ZUN::TString deformableSkeletonFile;
    float heightLowerLimit = 0.0f;
    ZUN::GVector3 collisionShapeReduction;
    ZUN_METADATA_DECLARE(VehicleProperties);
};

class VehiclePropertiesCatalog {
public:
    struct VehiclePropertiesCollection {
        ZUN::CGrowableArray<VehicleProperties> vehicle;
        ZUN_METADATA_DECLARE(VehiclePropertiesCollection);
    };

    static VehiclePropertiesCatalog& GetInstance();
    ~VehiclePropertiesCatalog();

    // Replaces the collection with the file's; a file that cannot be read leaves it empty.
    bool Load(const char* fileName);
    void Clear();
    // The first entry of that id in file order, or null.
    const VehicleProperties* Find(const ZUN::CObjectId& id) const;
    // Entry 0, or null when nothing is loaded.
    const VehicleProperties* GetFirst() const;
    size_t GetCount() const { return m_collection ? m_collection->vehicle.Count() : 0; }
    // At the end of a race: frees the collision shape the chassis bodies made and cached in
    // each entry's "physics" record; the next chassis body makes it again.
    void ReleaseShapes();

    // A file name the catalogue names, checked to stay inside the data root: relative,
    // without a drive, a leading separator or a ".." part. False for any other.
    static bool IsDataRelativeFileName(const char* fileName);

private:
    VehiclePropertiesCatalog() = default;
    VehiclePropertiesCollection* m_collection = nullptr;
};

// Loads the catalogue from its file at start.
bool LoadVehicleProperties(const char* fileName);

} // namespace Physics
