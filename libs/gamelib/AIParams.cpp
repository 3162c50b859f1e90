/*
 * Ties the parameter names of the file to the members of AIParams through one static table of
 * member pointers, so a reader can look up a name and store its value without code per parameter.
 * The rally getters work on the filled record: they look for the vehicle category's own value
 * first and fall back to the general parameter when there is no entry or the entry does not give
 * that value.
 */
#include "libs/gamelib/AIParams.h"

namespace {

// Folds only the letters A to Z, so the result does not depend on the locale. A shorter name
// differs at its terminator: "ab" against "abc" compares 0 with 'c' and fails.
bool SameIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
        if (!x) return true;
    }
}

// Distances, speeds, times and factors of a computer driver stay well within 10,000 (metres,
// m/s, seconds); the keys that steer and pace it have ranges of their own.
#define QEL_AI_REAL(n) {#n, &AIParams::n, nullptr, nullptr, -10000.0f, 10000.0f}
// The key string is made from the member's own name, so renaming a member also renames its key in
// the file.
#define QEL_AI_REAL_IN(n, lo, hi) {#n, &AIParams::n, nullptr, nullptr, lo, hi}
// Whole numbers up to a million are exact in a float, so the limits lose nothing by sharing the
// float fields.
#define QEL_AI_WHOLE(n) {#n, nullptr, &AIParams::n, nullptr, -1e6f, 1e6f}
#define QEL_AI_FLAG(n) {#n, nullptr, nullptr, &AIParams::n, 0.0f, 0.0f}

// Each entry sets exactly one of the three member pointers, and that pointer tells the kind. A
// member without an entry here cannot be found by name. Limits are per key: 0 lies outside the
// range of SplineThrottle_MultTreshold, which starts at 0.001.
const AIParams::Key kAIParamKeys[] = {
    QEL_AI_WHOLE(FollowerNOfNodes),
    QEL_AI_REAL(BlockedCheck_Count),
    QEL_AI_REAL(OutOfTrack_Self),
    QEL_AI_REAL_IN(SplineThrottle_MultTreshold, 0.001f, 1.0f),
    QEL_AI_REAL_IN(SplineBrake_MultTreshold, 0.001f, 1.0f),
    QEL_AI_REAL_IN(GetTarget_SpeedFactor, 0.0f, 10.0f),
    QEL_AI_REAL_IN(AngleSteerFactor, 0.0f, 20.0f),
    QEL_AI_REAL(FollowSplineTarget_Treshold),
    QEL_AI_REAL(LeaveAccAngle),
    QEL_AI_WHOLE(NodesAtSpeedZero),
    QEL_AI_REAL(LowSteer_Speed1),
    QEL_AI_REAL(LowSteer_Speed2),
    QEL_AI_REAL(LowSteer_Mult),
    QEL_AI_REAL(AutoBrake_Amount),
    QEL_AI_REAL(AutoBrake_ThrottleReductionFactor),
    QEL_AI_REAL(AutoBrake_HandbrakeSpeed),
    QEL_AI_REAL(AutoBrake_HandBrakeMinInvRadius),
    QEL_AI_REAL(AutoBrake_MaxBlend),
    QEL_AI_REAL(AutoCountersteer_Duration),
    QEL_AI_REAL(AutoCountersteer_Angle),
    QEL_AI_REAL_IN(AutoCountersteer_TargetAngleSteerFactor, 0.0f, 20.0f),
    QEL_AI_REAL_IN(RaceFinishedBrakeDelay, 0.0f, 10.0f),
    QEL_AI_REAL(OutOfTrackOpponent),
    QEL_AI_REAL(OvertakeDistance),
    QEL_AI_REAL(AvoidDistance),
    QEL_AI_REAL(ComputeOvertake_VehicleLen),
    QEL_AI_REAL(ComputeOvertake_MinLateralDistance),
    QEL_AI_REAL(ComputeOvertake_MinDistance),
    QEL_AI_REAL(SideDistFactorHuman),
    QEL_AI_REAL(SideDistFactorCpu),
    QEL_AI_REAL(Overt_Lateral_Offs),
    QEL_AI_REAL(Overt_Steer_Mult_Human),
    QEL_AI_REAL(Overt_Steer_Mult),
    QEL_AI_REAL(Brake_Count),
    QEL_AI_REAL(CollisionWidth),
    QEL_AI_REAL(Aggressiveness),
    QEL_AI_REAL(SaveguardTime),
    QEL_AI_REAL(LateralForecastSecs),
    QEL_AI_REAL(CollisionWidth_Human),
    QEL_AI_REAL(Aggressiveness_Human),
    QEL_AI_REAL(SaveguardTime_Human),
    QEL_AI_REAL(LateralForecastSecs_Human),
    QEL_AI_REAL(FakePendenceInvRadius),
    QEL_AI_REAL(NormalLimit),
    QEL_AI_REAL(StartingMaxDelay),
    QEL_AI_FLAG(MoveTargetAtStart),
    QEL_AI_REAL(RallyCurveSteerMult),
    QEL_AI_REAL(RallyHandbrakeSpeed),
    QEL_AI_REAL(RallyThrottleAndHandBrakeInvRadius),
    QEL_AI_REAL(SpeedReduction),
    QEL_AI_REAL(SteerHelpAmount),
    QEL_AI_REAL(ThrottleHelpAmount),
    QEL_AI_REAL(SteerAdjustmentLimit),
    QEL_AI_REAL(LiveTrack_AdjConst),
    QEL_AI_REAL(DetectFallTreshold),
    QEL_AI_REAL(LeaveDefense_Distance),
    QEL_AI_REAL(DefenseDistance),
    QEL_AI_REAL(NoDefenseTime),
    QEL_AI_REAL(ComputeOvertake_SideDistanceTreshold),
    QEL_AI_REAL(TangentAngleFactor),
    QEL_AI_REAL(Def_Steer_Mult),
    QEL_AI_REAL(IncSteerFactor),
    QEL_AI_REAL(GoDown_InvRadius_Treshold),
    QEL_AI_REAL(Recover_Count),
    QEL_AI_REAL(Leave_Count),
};

#undef QEL_AI_REAL
#undef QEL_AI_REAL_IN
#undef QEL_AI_WHOLE
#undef QEL_AI_FLAG

} // namespace

// The result points into the static table: it stays valid for the whole run and must not be freed.
const AIParams::Key* AIParams::FindKey(const char* name)
{
    if (!name) return nullptr;
    for (const Key& k : kAIParamKeys)
        if (SameIgnoringCase(k.name, name)) return &k;
    return nullptr;
}

const AIParams::Key* AIParams::GetKeys(size_t& count)
{
    // Taken from the array itself, so a new entry is counted without further change.
    count = sizeof(kAIParamKeys) / sizeof(kAIParamKeys[0]);
    return kAIParamKeys;
}

const AIRallyCategory* AIParams::FindCategory(const ZUN::CObjectId& category) const
{
    // Only the first CategoryCount entries are in use; of two entries for one category the first
    // wins.
    for (int i = 0; i < CategoryCount; ++i)
        if (Categories[i].Category == category) return &Categories[i];
    return nullptr;
}

float AIParams::GetRallyCurveSteerMult(const ZUN::CObjectId& category) const
{
    const AIRallyCategory* c = FindCategory(category);
    // The bit decides, not the value, so an entry may give 0 on purpose. With Given = 5 (bits 0
    // and 2) the steer factor and the inverse radius come from the entry and the handbrake speed
    // from the parameter.
    return c && (c->Given & 1) ? c->RallyCurveSteerMult : RallyCurveSteerMult;
}

float AIParams::GetRallyHandbrakeSpeed(const ZUN::CObjectId& category) const
{
    const AIRallyCategory* c = FindCategory(category);
    return c && (c->Given & 2) ? c->RallyHandbrakeSpeed : RallyHandbrakeSpeed;
}

float AIParams::GetRallyThrottleAndHandBrakeInvRadius(const ZUN::CObjectId& category) const
{
    const AIRallyCategory* c = FindCategory(category);
    // Mask 4 is bit 2, the third value of the entry.
    return c && (c->Given & 4) ? c->RallyThrottleAndHandBrakeInvRadius : RallyThrottleAndHandBrakeInvRadius;
}
