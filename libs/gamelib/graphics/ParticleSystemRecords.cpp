// The particle configuration records and the set-up list's look-ups.
#include "libs/gamelib/graphics/ParticleSystemRecords.h"

namespace ParticleSystems {

// Pairs text names with the fields of the particle configuration records, one block per record
// type, then answers look-ups by slot over a bound array of set-ups. The nested records hang
// together: a collection holds set-ups, a set-up holds its vehicle and general parameters, and
// both of those hold lists of emitters. The look-ups share one linear scan and hand back pointers
// into the set-up it finds, so a write through them changes the configuration record itself.
ZUN_METADATA_DEFINE(ObjEmitter, "ParticleSystems::ObjEmitter")
{
    c.Member("NameObj", &ObjEmitter::NameObj);
    c.Member("WorldPosition", &ObjEmitter::WorldPosition);
    c.Member("CollidedBBoxRatio", &ObjEmitter::CollidedBBoxRatio);
    c.Member("CollidedBBoxRatioEnabled", &ObjEmitter::CollidedBBoxRatioEnabled);
}

ZUN_METADATA_DEFINE(VehicleParams::RateBySpeed, "ParticleSystems::VehicleParams::RateBySpeed")
{
    c.Member("Enabled", &VehicleParams::RateBySpeed::Enabled);
    c.Member("MinVehicleSpeed", &VehicleParams::RateBySpeed::MinVehicleSpeed);
    c.Member("MaxVehicleSpeed", &VehicleParams::RateBySpeed::MaxVehicleSpeed);
}

ZUN_METADATA_DEFINE(VehicleParams::RateBySlip, "ParticleSystems::VehicleParams::RateBySlip")
{
    c.Member("Enabled", &VehicleParams::RateBySlip::Enabled);
    c.Member("MinSlipThreshold", &VehicleParams::RateBySlip::MinSlipThreshold);
    c.Member("MaxSlipThreshold", &VehicleParams::RateBySlip::MaxSlipThreshold);
    c.Member("MaxVehicleSpeed", &VehicleParams::RateBySlip::MaxVehicleSpeed);
}

ZUN_METADATA_DEFINE(VehicleParams::RateByImpulse, "ParticleSystems::VehicleParams::RateByImpulse")
{
    c.Member("Enabled", &VehicleParams::RateByImpulse::Enabled);
    c.Member("MinImpulse", &VehicleParams::RateByImpulse::MinImpulse);
    c.Member("MaxImpulse", &VehicleParams::RateByImpulse::MaxImpulse);
}

ZUN_METADATA_DEFINE(VehicleParams, "ParticleSystems::VehicleParams")
{
    c.Member("Persistency", &VehicleParams::Persistency);
    c.Member("FromObjects", &VehicleParams::FromObjects);
    c.Member("RateBySpeed", &VehicleParams::m_RateBySpeed);
    c.Member("RateBySlip", &VehicleParams::m_RateBySlip);
    c.Member("RateByImpulse", &VehicleParams::m_RateByImpulse);
    c.Member("MinRate", &VehicleParams::MinRate);
}

ZUN_METADATA_DEFINE(Params, "ParticleSystems::Params")
{
    c.Member("FromObjects", &Params::FromObjects);
}

// The slot, the terrains and the material groups have no entry here: they are run-time state, and
// only the configured fields are named.
ZUN_METADATA_DEFINE(ParticleSystemSetup, "ParticleSystems::ParticleSystemSetup")
{
    c.Member("NamePS", &ParticleSystemSetup::NamePS);
    c.Member("SystemCfgFile", &ParticleSystemSetup::SystemCfgFile);
    c.Member("TypeCfgFile", &ParticleSystemSetup::TypeCfgFile);
    c.Member("Condition", &ParticleSystemSetup::Condition);
    c.Member("OnTerrain", &ParticleSystemSetup::OnTerrain);
    c.Member("OnCollision", &ParticleSystemSetup::OnCollision);
    c.Member("OnEmitterCameraDistance", &ParticleSystemSetup::OnEmitterCameraDistance);
    c.Member("MaxWaterHeight", &ParticleSystemSetup::MaxWaterHeight);
    // The label drops the field's prefix, here and for the three rate records, so renaming a field
    // must leave its text label as it is.
    c.Member("VehicleParams", &ParticleSystemSetup::m_VehicleParams);
    c.Member("Params", &ParticleSystemSetup::m_Params);
}

ZUN_METADATA_DEFINE(ParticleSystemsCollection, "ParticleSystems::ParticleSystemsCollection")
{
    c.Member("ParticleSystems", &ParticleSystemsCollection::ParticleSystems);
}

} // namespace ParticleSystems

// Several set-ups may carry the same slot; the lowest index wins. Slot -1 matches the first set-up
// whose system is not created yet. The result points into the bound array, so it must not be kept
// across a change to that array.
ParticleSystems::ParticleSystemSetup* ParticleSetupList::FindFirst(int slot) const
{
    if (!m_pSetups) return nullptr;
    for (size_t i = 0; i < m_pSetups->Count(); ++i)
        if ((*m_pSetups)[i].m_iSlot == slot) return &(*m_pSetups)[i];
    return nullptr;
}

ParticleSystems::Params* ParticleSetupList::FindFromObjects(int slot) const
{
    ParticleSystems::ParticleSystemSetup* setup = FindFirst(slot);
    return setup ? &setup->m_Params : nullptr;
}

// Null means that no set-up has the slot, which differs from a pointer to the default -1, a set-up
// found but without a camera distance.
float* ParticleSetupList::FindCameraDistance(int slot) const
{
    ParticleSystems::ParticleSystemSetup* setup = FindFirst(slot);
    return setup ? &setup->OnEmitterCameraDistance : nullptr;
}
