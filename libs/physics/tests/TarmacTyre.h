// Flat "TARMAC" ground with one dry "SoftSlick" tyre: the world data of the vehicle tests,
// fuzz entries and benchmarks that drive without the sample's tyre files.
#pragma once
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/TyresCatalogCollection.h"

namespace PhysicsSample {

struct TarmacGrip {
    float longitudinalPeak = 1.1f;
    float longitudinalThreshold = 0.1f;
    float longitudinalReduction = 0.7f;
    float sidePeak = 1.1f;
    float sideThreshold = 0.1f;
    float sideReduction = 0.7f;
    // Cold and worn tyres keep their whole grip (a test of a few seconds has neither);
    // false leaves the record's own shares.
    bool fullGripColdOrWorn = false;
};

// Terrain 0 becomes "TARMAC" (its other keys as the caller set them), the world data gets
// its vehicle parts and a tyre catalogue of that name holding the tyre.
inline void SetUpTarmacSoftSlick(Physics::WorldData& data, const char* catalogue, const TarmacGrip& grip = {})
{
    const ZUN::CObjectId tarmac("TARMAC");
    data.terrains[0].material.id = tarmac;
    data.terrains[0].material.index = 0;
    Physics::SetUpVehicleWorldData(data);
    auto* tyres = static_cast<Physics::TyresCatalogCollection*>(data.tyreCatalogues);
    tyres->AddCatalog(ZUN::CObjectId(catalogue), "");
    Physics::TyreProperties tyre;
    tyre.SetName("SoftSlick");
    Physics::TyreProperties::TerrainSpecificProperties dry;
    dry.m_name = tarmac;
    dry.m_condition = Physics::kDryCondition;
    dry.m_grip.longitudinalGrip.peakValue = grip.longitudinalPeak;
    dry.m_grip.longitudinalGrip.slipThreshold = grip.longitudinalThreshold;
    dry.m_grip.longitudinalGrip.gripReduction = grip.longitudinalReduction;
    dry.m_grip.sideGrip.peakValue = grip.sidePeak;
    dry.m_grip.sideGrip.slipThreshold = grip.sideThreshold;
    dry.m_grip.sideGrip.gripReduction = grip.sideReduction;
    if (grip.fullGripColdOrWorn) dry.m_grip.coldTyreGripPercentage = dry.m_grip.wornOutTyreGripPercentage = 1.0f;
    tyre.Set(dry);
    tyres->GetCurrent()->AddTyre(tyre);
}

} // namespace PhysicsSample
