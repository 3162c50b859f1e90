// What the car body's behaviours read each frame: the car's placement and driving values,
// its wipers, one record per physics wheel, and the world's lighting and dynamic-parameter
// records. The race graphics manager fills it; the showroom, ghost and remote cars write
// their own parts.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"

namespace GCLib {

class BehaviourInputVehicle : public BehaviourInput {
public:
    static constexpr uint32_t kClassId = 0xF8C373B2u;

    // One physics wheel as the wheel behaviours see it.
    struct WheelInput {
        ZUN::GVector3 m_vCentre;
        // On four wheels: moved along the wheel axis by half the wheel's width, outwards.
        ZUN::GVector3 m_vPoint;
        // Where the wheel behaviours place the brake.
        ZUN::GVector3 m_vHub;
        ZUN::GVector3 m_vDir{0.0f, 0.0f, 1.0f};
        ZUN::GVector3 m_vUp{0.0f, 1.0f, 0.0f};
        ZUN::GVector3 m_vContactPosition;
        ZUN::GVector3 m_vContactNormal{0.0f, 1.0f, 0.0f};
        ZUN::GMatrix m_mRotation = ZUN::GMatrix::IDENTITY;
        float m_fSpinAngle = 0.0f; // radians about the wheel's local X axis
        float m_fRadius = 0.5f;
        // The tyre is scaled by radius / model radius.
        float m_fModelRadius = 0.5f;
        uint64_t m_uiWheelId = 0; // name hash of the wheel's graphic item
        float m_fSpinSpeed = 0.0f;
        float m_fBrakeHeat = 0.0f; // 0 cold .. 1 at the brake's upper temperature
    };

    BehaviourInputVehicle() = default;
    uint32_t GetClassId() const override { return kClassId; }

    // The first wheel record of that id; null when none has it.
    WheelInput* FindWheelInput(uint64_t wheelId);

    ZUN::GMatrix IKMatrixA = ZUN::GMatrix::IDENTITY;
    ZUN::GMatrix IKMatrixB = ZUN::GMatrix::IDENTITY;
    // The world matrix while the vehicle is placed by the game rather than its physics.
    ZUN::GMatrix StoredMatrix = ZUN::GMatrix::IDENTITY;
    float AmbientColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float DiffuseColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float SpecularColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float EnvReflectivity = 1.0f;
    float Speed = 0.0f;
    float SteeringAngle = 0.0f; // radians
    float MaxSteeringAngle = 0.0f;
    // Negated sweep phases of the cockpit's wipers 0 and 1.
    float WiperAngleLeft = 0.0f;
    float WiperAngleRight = 0.0f;
    ZUN::CGrowableArray<WheelInput> Wheels;
    uint32_t InputFlag = 1;
    // Each set bit switches one category of particle and mark effects off.
    uint32_t EffectsOffMask = 0;
    const RenderLib::SceneEnvSettings::SDynamicParamMultipliers* DynamicParamMultipliers = nullptr;
    const RenderLib::SceneEnvSettings::SDynamicParamValues* DynamicParamValues = nullptr;
    const RenderLib::SceneEnvSettings::SDynamicParamOffsets* DynamicParamOffsets = nullptr;
    const RenderLib::VehicleLightingParameter* VehicleLighting = nullptr;
    RenderLib::SceneEnvSettings* SceneSettings = nullptr;
    float FadingRatio = 0.0f;
    float FadingColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace GCLib
