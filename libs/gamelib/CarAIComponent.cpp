/*
 * Turns the racing line into steering and pedals for a car, and blends helps into the input of a
 * human driver. BuildStates fills the state machine, whose states then call the steering and pedal
 * methods at each step. Those methods read the target sample, speed and race time kept by the base
 * component and write their results through SetSteer and SetInput. The helps run on input that is
 * already set and adjust it. The steering value and aim offset are also saved, restored and sent
 * over the network.
 */
#include "libs/gamelib/CarAIComponent.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/CarAIStates.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/PoseMath.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"

QEL_COMPONENT_CLASS_ID(CXR_CarAIComponent, "CarAIComponent")

ZUN_METADATA_DEFINE(CXR_CarAIComponent, "CarAIComponent")
{
    c.Parent<CXR_AIComponent>().StructId(ZUN::Hash64("CarAIComponent"));
    c.Member("m_iCurSteer", &CXR_CarAIComponent::m_iCurSteer);
}

// Clearing first lets this run again without doubling the states. They must all be added before
// the last line, which picks the first state by name.
void CXR_CarAIComponent::BuildStates()
{
    m_oFSM.Clear();
    GameFSMState* states[] = {MemNew<CarAIFSM::StateFollowSpline>(),  MemNew<CarAIFSM::StateRaceFinished>(),
                              MemNew<CarAIFSM::StateHumanControlled>(), MemNew<CarAIFSM::StateRemoteGhost>(),
                              MemNew<CarAIFSM::StateWaitToRespawn>(), MemNew<CarAIFSM::StatePark>(),
                              MemNew<CarAIFSM::StateEndPark>(),       MemNew<CarAIFSM::StateCounterSteer>(),
                              MemNew<CarAIFSM::StateFlying>()};
    for (GameFSMState* s : states) {
        // A state that could not be allocated is left out and the rest still work.
        if (!s) continue;
        s->Init(this, GetPhysics(), GetPlayComponent());
        m_oFSM.Add(s);
    }
    EnterHumanControlled();
}

void CXR_CarAIComponent::EnterHumanControlled()
{
    if (UseAlternativeLines) SelectLine(1);
    m_oFSM.ChangeStateByName("HumanControlled");
}

void CXR_CarAIComponent::EnterStart()
{
    if (UseAlternativeLines) SelectLine(1);
    m_oFSM.ChangeStateByName("FollowSpline");
}

void CXR_CarAIComponent::Reset()
{
    m_iCurSteer = 0;
    AimOffset = 0.0f;
    UseAlternativeLines = GetLineCount() >= 2;
    CXR_AIComponent::Reset();
}

int CXR_CarAIComponent::ComputeSteer(const CXR_SplineInfo* sample, float gain, float offset)
{
    return SteerLaw(sample, gain, offset, true, 0.0f, 5.0f);
}

void CXR_CarAIComponent::SteerOnLine(const CXR_SplineInfo* sample, float offset)
{
    // The curve multiplier can push the value out of range, hence the clamp: 100 times 1.5 gives
    // 150, held at 127. The value is later stored in one signed byte, where 150 would come back as
    // -106.
    int steer = ComputeSteer(sample, 0.0f, offset);
    if (OnCurve() && LastSteerAngle <= 0.1f)
        steer = std::clamp(int(float(steer) * Params->GetRallyCurveSteerMult(Category)), -127, 127);
    m_iCurSteer = steer;
    SetSteer(steer);
}

float CXR_CarAIComponent::ParkOffset() const
{
    const CXR_PlayComponent* play = GetPlayComponent();
    const CXR_SplineInfo* here = GetFollower().GetCurrentSample();
    if (!play || !here) return 0.0f;
    // A file's middle, a little inside the narrower half of the road.
    const float half = std::min(here->m_fLeftWidth, here->m_fRightWidth);
    // With 6 m on the left and 5 m on the right, half is 5 and the offset 2.25 m: third place gets
    // +2.25, second place -2.25. The lower bound keeps a negative width from swapping the files.
    const float offset = std::max(0.0f, 0.45f * half);
    return play->GetPosition() % 2 ? offset : -offset;
}

void CXR_CarAIComponent::FollowSplinePedals(const CXR_SplineInfo* sample, float scale)
{
    const CXR_SampledSpline* line = GetLine(GetCurrentLine());
    const float aimCurvature = sample && line ? GetCurvature(GetCurrentLine(), line->GetSampleIndex(sample)) : 0.0f;
    const bool straight = std::fabs(aimCurvature) < kStraight;
    const float v = GetTargetSpeed();
    const float H = Params->GetRallyHandbrakeSpeed(Category);
    const float R = Params->GetRallyThrottleAndHandBrakeInvRadius(Category);
    const bool sharp = MaxCurvatureAhead() > 0.07f;
    const float t = SpeedFactor * v * scale;
    const float speed = GetSpeed();
    const float hereCurvature =
        GetFollower().GetCurrentSample() ? GetCurvature(GetCurrentLine(), GetFollower().GetCurrentSampleIndex()) : 0.0f;
    // Throttle needs both a speed below the target and more than 0.2 s since BrakeOnTime. Until
    // then even a car that is too slow takes the brake path below, which keeps the pedals from
    // flickering around the target.
    if (t > speed && RaceTime - BrakeOnTime > 0.2f) {
        if (!SharpTurn) {
            SetInput(kThrottle, ThrottleRamp(straight ? 0.01f : OwnThrottleFraction, t));
            if (sharp && t < H && R < std::fabs(hereCurvature) && speed > 5.0f) SetInput(kHandbrake, 127);
        } else if (sharp && OnCurve()) {
            SetInput(kHandbrake, 127);
        }
        return;
    }
    // The handbrake replaces the brake when a sharp bend is ahead and the target is below the
    // handbrake speed. Otherwise a ramp of zero within the 0.2 s repeats the last brake value
    // instead of letting go.
    const uint8_t b = BrakeRamp(t);
    if (sharp && t < H) SetInput(kHandbrake, 127);
    else if (b == 0 && RaceTime - BrakeOnTime < 0.2f) SetInput(kBrake, LastInput[kBrake]);
    else SetInput(kBrake, b);
}

void CXR_CarAIComponent::AutoCounterSteer()
{
    const CXR_PhysicsComponent* p = GetPhysics();
    const CXR_PlayComponent* play = GetPlayComponent();
    if (!p || GetSpeed() <= 5.0f) return;
    const AITrackData::Helps* o = GetTrackData() ? &GetTrackData()->HelpOverrides : nullptr;
    const float A = o ? Override(o->AutoCountersteer_Angle, Params->AutoCountersteer_Angle) : Params->AutoCountersteer_Angle;
    const float G = o ? Override(o->AutoCountersteer_TargetAngleSteerFactor, Params->AutoCountersteer_TargetAngleSteerFactor)
                      : Params->AutoCountersteer_TargetAngleSteerFactor;
    const CXR_SampledSpline* spline = play ? play->GetSpline() : GetFollower().GetSpline();
    const CXR_SplineInfo* sample = play ? play->GetCurrentSample() : GetFollower().GetCurrentSample();
    if (!spline || !sample) return;
    const ZUN::GVector3 f = GetForward();
    const ZUN::GVector3 t = spline->GetSampleUnitTangent(sample);
    const float lf = std::sqrt(f.x * f.x + f.z * f.z), lt = std::sqrt(t.x * t.x + t.z * t.z);
    if (lf < 1e-6f || lt < 1e-6f) return;
    // The sine of the angle between the car's heading and the line, seen from above. A is compared
    // with it directly, so it acts as a sine too: 0.5 means 30 degrees.
    const float s = (f.z * t.x - f.x * t.z) / (lf * lt);
    const float k = GetFollower().GetCurrentSample() ? GetCurvature(GetCurrentLine(), GetFollower().GetCurrentSampleIndex())
                                                     : 0.0f;
    // Acts only when bend and heading error have opposite signs. With A at 0.3 and a positive
    // curvature, s = -0.4 replaces the steering and s = 0.4 leaves it alone.
    if ((k > 0.0f && s < -A) || (k < 0.0f && s > A)) SetSteer(std::max(-127, ComputeSteer(TargetSample, G, 0.0f)));
}

void CXR_CarAIComponent::AutoBrake(float amount)
{
    const AITrackData::Helps* o = GetTrackData() ? &GetTrackData()->HelpOverrides : nullptr;
    const float x = std::clamp(amount, 0.0f, 1.0f) * Params->AutoBrake_MaxBlend;
    const float v = GetTargetSpeed();
    const float amountOfSpeed = o ? Override(o->AutoBrake_Amount, Params->AutoBrake_Amount) : Params->AutoBrake_Amount;
    const float reduction = o ? Override(o->AutoBrake_ThrottleReductionFactor, Params->AutoBrake_ThrottleReductionFactor)
                              : Params->AutoBrake_ThrottleReductionFactor;
    const float handbrakeSpeed =
        o ? Override(o->AutoBrake_HandbrakeSpeed, Params->AutoBrake_HandbrakeSpeed) : Params->AutoBrake_HandbrakeSpeed;
    const float minInvRadius = o ? Override(o->AutoBrake_HandBrakeMinInvRadius, Params->AutoBrake_HandBrakeMinInvRadius)
                                 : Params->AutoBrake_HandBrakeMinInvRadius;
    const float V = amountOfSpeed * v;
    const float speed = GetSpeed();
    const int steer = GetSteer();
    const uint8_t throttle = GetInput(kThrottle);
    if (GetInput(kHandbrake) == 0 && v < speed && speed < handbrakeSpeed && MaxCurvatureAhead() > minInvRadius) {
        const int dir = NextCurveDirection();
        // The handbrake help needs steering that is neutral or agrees with the next bend, where a
        // positive steer goes with direction 0 and a negative one with 1.
        if (steer == 0 || (steer > 0 && dir == 0) || (steer < 0 && dir == 1)) {
            SetInput(kThrottle, uint8_t(float(throttle) * (1.0f - x)));
            SetInput(kHandbrake, 127);
            return;
        }
    }
    // A brake that is already applied is left as it is.
    if (GetInput(kBrake) != 0) return;
    if (speed > V) {
        SetInput(kThrottle, uint8_t(float(throttle) * (1.0f - x)));
        SetInput(kBrake, uint8_t(int(127.0f * x)));
    } else if (v < speed && V > v) {
        // Blends in between v and V; V > v keeps the divisor above zero. With v = 20, V = 30 and
        // speed 25, u is 0.5; at x = 0.8 and a reduction of 1 the throttle keeps 60% and the brake
        // is 50.
        const float u = (speed - v) / (V - v);
        SetInput(kThrottle, uint8_t(float(throttle) * std::max(0.0f, 1.0f - std::min(u * reduction, 1.0f) * x)));
        SetInput(kBrake, uint8_t(int(float(int(127.0f * u)) * x)));
    }
}

void CXR_CarAIComponent::SaveState(SavedState& out) const
{
    CXR_AIComponent::SaveState(out);
    out.AimOffset = AimOffset;
    out.CurSteer = uint8_t(m_iCurSteer);
}

void CXR_CarAIComponent::RestoreState(const SavedState& in)
{
    CXR_AIComponent::RestoreState(in);
    AimOffset = in.AimOffset;
    // The signed cast undoes the byte storage: -40 is saved as 216 and read back as -40. Without
    // it a negative steer would return as a large positive one.
    m_iCurSteer = int(int8_t(in.CurSteer));
}

void CXR_CarAIComponent::WriteKindState(NET::BitStream& stream) const
{
    stream.WriteFloat(AimOffset);
    stream.WriteByte(uint8_t(m_iCurSteer));
}

// Reads in the order WriteKindState writes, float then byte, into holding fields. A short stream
// or a non-finite aim returns false with the live values untouched; ApplyKindState copies them
// over afterwards.
bool CXR_CarAIComponent::ReadKindState(NET::BitStream& stream)
{
    m_fReadAim = stream.ReadFloat();
    m_ucReadSteer = stream.ReadByte();
    return !stream.ReadFailed() && std::isfinite(m_fReadAim);
}

void CXR_CarAIComponent::ApplyKindState()
{
    AimOffset = m_fReadAim;
    m_iCurSteer = int(int8_t(m_ucReadSteer));
}
