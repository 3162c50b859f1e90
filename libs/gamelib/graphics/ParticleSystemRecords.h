// The particle configuration records: which particle system a set-up loads, under which
// weather, on which terrains and materials, how vehicles drive its rate and where its fixed
// emitters stand; and the set-up list the graphics manager keeps.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace ParticleSystems {

struct ObjEmitter {
    ZUN::TString NameObj; // a vehicle graphic object
    ZUN::GVector3 WorldPosition;
    ZUN::GVector3 CollidedBBoxRatio;
    bool CollidedBBoxRatioEnabled = false;
    ZUN_METADATA_DECLARE(ObjEmitter);
};

struct VehicleParams {
    struct RateBySpeed {
        bool Enabled = false;
        float MinVehicleSpeed = 0.0f;
        float MaxVehicleSpeed = 0.0f;
        ZUN_METADATA_DECLARE(RateBySpeed);
    };
    struct RateBySlip {
        bool Enabled = false;
        float MinSlipThreshold = 0.0f;
        float MaxSlipThreshold = 0.0f;
        float MaxVehicleSpeed = 0.0f;
        ZUN_METADATA_DECLARE(RateBySlip);
    };
    struct RateByImpulse {
        bool Enabled = false;
        float MinImpulse = 0.0f;
        float MaxImpulse = 0.0f;
        ZUN_METADATA_DECLARE(RateByImpulse);
    };
    float Persistency = 0.0f;
    ZUN::CGrowableArray<ObjEmitter> FromObjects;
    RateBySpeed m_RateBySpeed;
    RateBySlip m_RateBySlip;
    RateByImpulse m_RateByImpulse;
    float MinRate = 0.0f;
    ZUN_METADATA_DECLARE(VehicleParams);
};

struct Params {
    ZUN::CGrowableArray<ObjEmitter> FromObjects;
    ZUN_METADATA_DECLARE(Params);
};

struct ParticleSystemSetup {
    ZUN::TString NamePS;
    ZUN::TString SystemCfgFile;
    ZUN::TString TypeCfgFile;
    ZUN::TString Condition; // comma-separated weathers; empty or "_All_" always applies
    ZUN::TString OnTerrain;
    ZUN::TString OnCollision;
    float OnEmitterCameraDistance = -1.0f; // above 0: an effect of fixed emitters near the camera
    float MaxWaterHeight = 0.0f;
    VehicleParams m_VehicleParams;
    Params m_Params;
    // Run time, written by the set-up: the slot of its system (-1 until created) and what
    // it was recorded to run on.
    int m_iSlot = -1;
    std::vector<uint64_t> m_terrains;
    std::vector<uint64_t> m_materialGroups;
    ZUN_METADATA_DECLARE(ParticleSystemSetup);
};

struct ParticleSystemsCollection {
    ZUN::CGrowableArray<ParticleSystemSetup> ParticleSystems;
    ZUN_METADATA_DECLARE(ParticleSystemsCollection);
};

} // namespace ParticleSystems

// The set-ups of one collection, looked up by the slot of their system.
class ParticleSetupList {
public:
    explicit ParticleSetupList(ZUN::CGrowableArray<ParticleSystems::ParticleSystemSetup>* setups = nullptr)
        : m_pSetups(setups)
    {
    }
    void Bind(ZUN::CGrowableArray<ParticleSystems::ParticleSystemSetup>* setups) { m_pSetups = setups; }
    // The "Params" of the first set-up of the slot, or null.
    ParticleSystems::Params* FindFromObjects(int slot) const;
    // The "OnEmitterCameraDistance" of the first set-up of the slot, or null.
    float* FindCameraDistance(int slot) const;

private:
    ParticleSystems::ParticleSystemSetup* FindFirst(int slot) const;
    ZUN::CGrowableArray<ParticleSystems::ParticleSystemSetup>* m_pSetups;
};
