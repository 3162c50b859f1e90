#include "game3d/graphic_component/cockpit/BikeStrategy.h"

#include <cmath>

#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"

namespace GCLib {

namespace {

constexpr float kNear = 0.001f;
// The throttle grip's twist and the brake lever's pull when fully applied.
constexpr float kThrottleDegrees = -90.0f;
constexpr float kBrakeLeverDegrees = -30.0f;
// The brake lever moves over the last quarter of the brake clip.
constexpr float kBrakeLeverFrom = 0.75f;

} // namespace

bool BikeStrategy::Setup(HandAnimationSet* left, HandAnimationSet* right)
{
    const bool both = Strategy::Setup(left, right);
    m_iLastGear = 0;
    return both;
}

void BikeStrategy::Update(const CockpitBehaviourInput& input)
{
    if (!m_pLeft || !m_pRight) return;
    if (!input.m_bFlag2) {
        m_iLastGear = input.Gear;
        return;
    }
    if (!m_pLeft->animator || !m_pRight->animator) return;
    HandAnimationSet& right = *m_pRight;
    HandAnimationSet& left = *m_pLeft;
    const float dt = input.m_fTime2;
    if (input.Gear != m_iLastGear) {
        left.clutchAction.phase = HandActionState::kIdle;
        left.clutchAction.progress = -1.0f;
    }
    m_iLastGear = input.Gear;
    ClearBlendWeights(&left);
    ClearBlendWeights(&right);

    const float t = RunPedal(right, right.accelerate, input.Throttle, 0.0f, dt);
    const float b = RunPedal(right, right.brake, input.Brake, 0.5f, dt);
    // No clip ever starts the clutch, so the left lever keeps its rest pose.
    m_LeftLever.Apply(ZUN::GMatrix::IDENTITY);
    m_ThrottleGrip.Apply(RotationYDegrees(t * kThrottleDegrees));
    const float r = b > kBrakeLeverFrom || std::fabs(b - kBrakeLeverFrom) < kNear ? (b - kBrakeLeverFrom) * 4.0f : 0.0f;
    m_RightLever.Apply(RotationYDegrees(r * kBrakeLeverDegrees));

    float fa = t > 0.0f && std::fabs(t) >= kNear ? 1.0f : 0.0f;
    float fb = b > 0.0f && std::fabs(b) >= kNear ? 1.0f : 0.0f;
    if (fa == 1.0f && fb == 1.0f) fa = fb = 0.5f;
    SetHandWeight(right, right.accelerate, fa);
    SetHandWeight(right, right.brake, fb);
    left.animator->ManualUpdate();
    right.animator->ManualUpdate();
}

} // namespace GCLib
