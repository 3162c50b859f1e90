// The computer drivers' tuning: one record of named parameters read from
// "DATA\AIParams.xml", the rubber-band curves that scale rivals by their gap to the
// player, and the per-category rally values.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

// One rubber-band curve: below MinGap the factor is 1, above MaxGap it is MaxGap_SpeedMult,
// in between it runs from MinGap_SpeedMult to MaxGap_SpeedMult.
struct AIRubberBand {
    float MinGap = 0.0f;           // x0
    float MaxGap = 0.0f;           // x1
    float MinGap_SpeedMult = 1.0f; // y0
    float MaxGap_SpeedMult = 1.0f; // y1
};

// The rally values of one vehicle category ("CustomRallyPars").
struct AIRallyCategory {
    ZUN::CObjectId Category;
    float RallyCurveSteerMult = 0.0f;
    float RallyHandbrakeSpeed = 0.0f;
    float RallyThrottleAndHandBrakeInvRadius = 0.0f;
    // Bit 0, 1, 2: the entry gives the three values in that order; a value it does not give
    // comes from the parameter of the same name.
    uint8_t Given = 0;
};

struct AIParams {
    static constexpr int kRubberBandCount = 10;
    static constexpr int kMaxCategories = 32;

    int32_t FollowerNOfNodes = 0;
    float BlockedCheck_Count = 0.0f;
    float OutOfTrack_Self = 0.0f;
    float SplineThrottle_MultTreshold = 0.0f;
    float SplineBrake_MultTreshold = 0.0f;
    float GetTarget_SpeedFactor = 0.0f;
    float AngleSteerFactor = 0.0f;
    float FollowSplineTarget_Treshold = 0.0f;
    float LeaveAccAngle = 0.0f;
    int32_t NodesAtSpeedZero = 0;
    float LowSteer_Speed1 = 0.0f;
    float LowSteer_Speed2 = 0.0f;
    float LowSteer_Mult = 1.0f;
    float AutoBrake_Amount = 1.0f;
    float AutoBrake_ThrottleReductionFactor = 1.0f;
    float AutoBrake_HandbrakeSpeed = 0.0f;
    float AutoBrake_HandBrakeMinInvRadius = 0.07f;
    float AutoBrake_MaxBlend = 1.0f;
    float AutoCountersteer_Duration = 0.0f;
    float AutoCountersteer_Angle = 0.0f;
    float AutoCountersteer_TargetAngleSteerFactor = 0.0f;
    float RaceFinishedBrakeDelay = 0.0f;
    float OutOfTrackOpponent = 0.0f;
    float OvertakeDistance = 0.0f;
    float AvoidDistance = 0.0f;
    float ComputeOvertake_VehicleLen = 0.0f;
    float ComputeOvertake_MinLateralDistance = 0.0f;
    float ComputeOvertake_MinDistance = 0.0f;
    float SideDistFactorHuman = 0.0f;
    float SideDistFactorCpu = 0.0f;
    float Overt_Lateral_Offs = 0.0f;
    float Overt_Steer_Mult_Human = 0.0f;
    float Overt_Steer_Mult = 0.0f;
    float Brake_Count = 0.0f;
    float CollisionWidth = 0.0f;
    float Aggressiveness = 0.0f;
    float SaveguardTime = 0.0f;
    float LateralForecastSecs = 0.0f;
    float CollisionWidth_Human = 0.0f;
    float Aggressiveness_Human = 0.0f;
    float SaveguardTime_Human = 0.0f;
    float LateralForecastSecs_Human = 0.0f;
    float FakePendenceInvRadius = 0.0f;
    float NormalLimit = 0.0f;
    float StartingMaxDelay = 0.0f;
    bool MoveTargetAtStart = false;
    float RallyCurveSteerMult = 0.0f;
    float RallyHandbrakeSpeed = 0.0f;
    float RallyThrottleAndHandBrakeInvRadius = 0.0f;
    // Read and kept; no driving computation uses them.
    float SpeedReduction = 1.0f;
    float SteerHelpAmount = 0.0f;
    float ThrottleHelpAmount = 0.0f;
    float SteerAdjustmentLimit = 0.0f;
    float LiveTrack_AdjConst = 0.0f;
    float DetectFallTreshold = 0.0f;
    float LeaveDefense_Distance = 0.0f;
    float DefenseDistance = 0.0f;
    float NoDefenseTime = 0.0f;
    float ComputeOvertake_SideDistanceTreshold = 0.0f;
    float TangentAngleFactor = 0.0f;
    float Def_Steer_Mult = 0.0f;
    float IncSteerFactor = 0.0f;
    float GoDown_InvRadius_Treshold = 0.0f;
    float Recover_Count = 0.0f;
    float Leave_Count = 0.0f;

    AIRubberBand RubberBand[kRubberBandCount];
    AIRallyCategory Categories[kMaxCategories];
    int32_t CategoryCount = 0;

    // The category's rally values, else the parameters of the same names.
    float GetRallyCurveSteerMult(const ZUN::CObjectId& category) const;
    float GetRallyHandbrakeSpeed(const ZUN::CObjectId& category) const;
    float GetRallyThrottleAndHandBrakeInvRadius(const ZUN::CObjectId& category) const;
    const AIRallyCategory* FindCategory(const ZUN::CObjectId& category) const;

    // A parameter by its file name, compared without regard to case: the kind and the
    // member it fills, and for a real the values a computer driver can drive with (a value
    // outside is refused and the parameter keeps its value). Null for a name that is no
    // parameter.
    struct Key {
        const char* name;
        float AIParams::*real;
        int32_t AIParams::*whole;
        bool AIParams::*flag;
        float min, max;
    };
    static const Key* FindKey(const char* name);
    static const Key* GetKeys(size_t& count);
};
