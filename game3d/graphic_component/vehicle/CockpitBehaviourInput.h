// What the crew's and the cockpit's behaviours read each frame: gear, speed, steering,
// engine speed and its gauge range, pedals and handbrake, the short-circuit damage and the
// shift light, the wipers, and the world's cockpit lighting records.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"

namespace GCLib {

class CockpitBehaviourInput : public BehaviourInput {
public:
    static constexpr uint32_t kClassId = 0xAAC5D749u;

    CockpitBehaviourInput() = default;
    uint32_t GetClassId() const override { return kClassId; }

    int32_t Gear = -1; // -1 reverse, 0 neutral, 1 first ...
    float Speed = -1.0f;
    float SteeringAngle = -1.0f; // radians
    float MaxSteeringAngle = -1.0f;
    float EngineRpm = -1.0f;
    // The rev counters' range; never equal.
    float FloorRpm = 0.0f;
    float MaxRpm = 1.0f;
    float Unused0 = 0.0f;
    float Unused1 = 1.0f;
    bool Handbrake = false;
    float Brake = -1.0f;
    float Throttle = -1.0f;
    // The crew member's watched wheel value is above 0.1.
    bool WheelFlag = false;
    float LateralVelocity = 0.0f;
    // Damage level of the "Short circuit" part: how much the read-outs flicker.
    float ShortCircuit = 0.0f;
    float ShiftLight = 0.0f; // 0..1
    float WiperAngleLeft = 0.0f;
    float WiperAngleRight = 0.0f;
    const RenderLib::SceneEnvSettings::SDynamicParamMultipliers* DynamicParamMultipliers = nullptr;
    const RenderLib::SceneEnvSettings::SDynamicParamValues* DynamicParamValues = nullptr;
    const RenderLib::SceneEnvSettings::SDynamicParamOffsets* DynamicParamOffsets = nullptr;
    const RenderLib::CockpitLightingParam* CockpitLighting = nullptr;
    const RenderLib::DirtParameters* CockpitDirt = nullptr;
};

} // namespace GCLib
