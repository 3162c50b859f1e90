// The vehicle-side physics of one collision material (loose-ground drag, bumps, dirt, force
// feedback): the world's shared data holds one record per material index, filled from
// "Data/Physics/Terrains.xml".
#pragma once
#include "libs/collisionlib/MaterialsCatalog.h"
#include "platform/engine/String.h"

class TerrainBumpFunction;

namespace Physics {

struct TerrainProperties {
    // Bound to a catalogue material once loaded for it.
    bool IsBound() const { return material.index < CollisionLib::kNoMaterialIndex; }

    CollisionLib::MaterialEntry material;
    float fLeanThreshold = 2.0f;
    float fFriction = 0.0f; // loose-ground drag factor; 0 means none
    float fMinSpeed = 5.0f; // m/s
    float fMaxSpeed = 10.0f;
    TerrainBumpFunction* m_bumpGenerator = nullptr; // not owned
    float m_bumpMultiplier = 1.0f;
    float m_bumpIntensity = 0.0f;
    float fBumpLength = 1.0f;
    float m_maxDirt = 1.0f;
    float TimeToMaxDirtMultiplier = 1.0f;
    ZUN::TFixedStringA<64> DirtType;
    float ForceFeedbackFriction = 1.0f;
    float SpeedWithHighestRumble = 1.0f;
};

} // namespace Physics
