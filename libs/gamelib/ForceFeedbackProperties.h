// A steering wheel's force-feedback tuning ("Data/Physics/ForceFeedback.xml", published as
// "Physics.ForceFeedback"). The defaults hold until a file is read, and stay when it
// cannot be.
#pragma once
#include "libs/genericlib/Metadata.h"

struct ForceFeedbackProperties {
    static constexpr const char* kFile = "Data/Physics/ForceFeedback.xml";
    static constexpr const char* kRegistryName = "Physics.ForceFeedback";

    float wheelsGripForcePercentage = 0.65f;
    float terrainVibrationForcePercentage = 0.35f;
    float wheelGripFromRealPhysicsPercentage = 0.6f;
    float terrainVibrationExponent = 1.5f;
    float terrainVibrationIntensity = 6.0f;
    float terrainVibrationDamping = 0.95f;
    float wheelAligningTorqueCoefficients[3] = {1.0f, 1.0f, 1.0f};
    float aligningTorqueLimit = 12000.0f;
    float aligningTorqueExponential = 1.0f;
    float collisionFeedbackEventDuration = 0.15f; // s
    float maxSpeedForDamping = 10.0f;             // m/s
    float minSpeedForDamping = 100.0f;            // m/s
    float maxSpeedForDampingReverse = 50.0f;      // m/s
    ZUN_METADATA_DECLARE(ForceFeedbackProperties);

    static const ForceFeedbackProperties& Get();
    static bool Load(const char* file);
    static void Reset();
};
