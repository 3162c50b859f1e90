/*
 * Carries a part's level over to the vehicle. Gradual effects move a value only by the difference
 * between the share due now and the share in Applied, so applying the same level twice changes
 * nothing the second time. The gear, panel and light effects ignore the level and act on every
 * Apply, unless they are tunable with an intensity below 0.5. Without a target nothing on the
 * vehicle is touched.
 */
#include "game/components/DamageEffects.h"

#include <algorithm>
#include <cmath>


void GradualDamageEffect::Apply(float level, bool)
{
    const float a = Tunable ? Amount * Intensity : Amount;
    // With Amount 0.4, Intensity 0.5 and level 0.5 the share due is 0.1; if 0.04 is already
    // applied, d is 0.06. A falling level makes d negative for a positive amount.
    const float d = a * level - Applied;
    if (m_pTarget) Move(d);
    Applied += d;
}

void GradualDamageEffect::SaveState(DamageStateValues& state) const { state.PutFloat(Applied); }

void GradualDamageEffect::LoadState(DamageStateValues& state)
{
    // Only the record of the share is restored; no vehicle value moves here. The sign follows
    // Amount: 0.3 allows 0 to 0.3, and -0.3 allows -0.3 to 0.
    const float applied = state.TakeFloat();
    // Never more than the effect can carry.
    const float top = std::fabs(Amount);
    Applied = std::min(std::max(applied, -top), top);
    if (Amount >= 0.0f) Applied = std::max(Applied, 0.0f);
    else Applied = std::min(Applied, 0.0f);
}

void DamageEffectFactor::Move(float d)
{
    if (m_factor == DamageEffectTarget::kTurboEfficiency && !m_pTarget->HasTurbo()) return;
    // Works on the loss, not the factor: a factor of 0.9 with d 0.06 gives a loss of 0.16, stored
    // as 0.84.
    const float loss = (1.0f - m_pTarget->GetFactor(m_factor, m_wheel)) + d;
    m_pTarget->SetFactor(m_factor, m_wheel, 1.0f - std::min(std::max(loss, 0.0f), 1.0f));
}

// Several parts move one factor (the engine, the radiator and overheating all take engine
// power): each takes back only the share it applied, so the others' losses stay.
void DamageEffectFactor::Restore()
{
    if (!m_pTarget) return;
    if (m_factor == DamageEffectTarget::kTurboEfficiency && !m_pTarget->HasTurbo()) return;
    // Relies on Applied still holding the share, so ResetApplied must not run before this.
    Move(-Applied);
}

void DamageEffectGearsEngage::Move(float d) { m_pTarget->SetGearEngage(m_pTarget->GetGearEngage() + d); }

void DamageEffectGearsEngage::Restore()
{
    if (m_pTarget) m_pTarget->SetGearEngage(m_pTarget->GetGearEngage() - Applied);
}

void DamageEffectSteeringAngle::Move(float d)
{
    const float s = m_pTarget->GetSteeringOffset();
    const float e = std::fabs(d);
    float step;
    // Once the steering is off centre, the step keeps to that side and the sign of d no longer
    // counts. FollowInput matters only at exactly 0.
    if (s < 0.0f) step = -e;
    else if (s > 0.0f) step = e;
    else if (FollowInput) step = m_pTarget->GetSteeringInput() >= 0.0f ? e : -e;
    else step = d;
    const float m = std::fabs(m_pTarget->GetMaxSteeringOffset());
    m_pTarget->SetSteeringOffset(std::min(std::max(s + step, -m), m));
}

void DamageEffectSteeringAngle::Restore()
{
    // Centres the steering outright: Move may flip or clamp a step, so Applied doesn't tell what
    // the offset received.
    if (m_pTarget) m_pTarget->SetSteeringOffset(0.0f);
}

void DamageEffectUpGearsBlocked::Apply(float, bool)
{
    if ((Tunable && Intensity < 0.5f) || !m_pTarget) return;
    const float r = m_pTarget->RandomUnitFloat();
    // Picks a gear from 2 to b + 1 in equal shares. With 6 gears b is 4; r = 0.3 passes 0.25 but
    // not 0.5, so g is 3 and the limit is set to 4.
    const int b = m_pTarget->GetGearCount() - 2;
    int g = 2;
    if (b >= 2) {
        g = b + 1;
        for (int k = 1; k <= b; ++k)
            if (r <= float(k) / float(b)) {
                g = k + 1;
                break;
            }
    }
    if (g > 1 && g < m_pTarget->GetTransmissionGearCount()) m_pTarget->SetTopGearLimit((g + 1) & 7);
}

void DamageEffectUpGearsBlocked::Restore()
{
    if (m_pTarget) m_pTarget->SetTopGearLimit(0);
}

void DamageEffectDetach::Apply(float, bool restoring)
{
    if ((Tunable && Intensity < 0.5f) || !m_pTarget) return;
    m_pTarget->DetachPart(PartId, restoring);
}

void DamageEffectDetach::ResetApplied()
{
    if (m_pTarget) m_pTarget->ResetDetachablePart(PartId);
}

void DamageEffectDetach::Restore()
{
    if (m_pTarget) m_pTarget->MarkDetachablePartPending(PartId);
}

void DamageEffectEnableDetachablePart::Apply(float, bool)
{
    if ((Tunable && Intensity < 0.5f) || !m_pTarget) return;
    m_pTarget->EnableDetachablePart(PartId);
}

void DamageEffectEnableDetachablePart::ResetApplied()
{
    if (m_pTarget) m_pTarget->ResetDetachablePart(PartId);
}

void DamageEffectBreakLight::Apply(float, bool restoring)
{
    if ((Tunable && Intensity < 0.5f) || !m_pTarget) return;
    // Restoring passes false for changed, which tells the target that the break comes from saved
    // data and not from play.
    m_pTarget->BreakLight(Index, !restoring);
}

void DamageEffectBreakGlass::Apply(float level, bool restoring)
{
    if (!m_pTarget) return;
    // No 0.5 threshold here: intensity scales the level handed on.
    m_pTarget->BreakGlass(Index, Tunable ? level * Intensity : level, !restoring);
}
