/*
 * Raises or lowers a rider's energy once per Update, from the speed measured against a reference
 * that shifts with the road's slope, plus extras for falling, flying and straights. The new level
 * then scales three skills through the Skills rule and goes out to the listeners. Init copies the
 * parameters into the object's own fields, and Reset refills the level and finds the Skills rule.
 * Skills in turn writes StartAmount, CurAmount and SkillConversionFactor here when endurance is
 * set, so those fields can differ from the parameters.
 */
#include "libs/gamelib/Stamina.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/Skills.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Rider.h"
#include "libs/physics/Wheel.h"

// The four speeds and the band are not in the data: they keep their defaults.
ZUN_METADATA_DEFINE(Stamina::Params, "StaminaParams")
{
    c.Parent<PlayElement::Params>().StructId(ZUN::Hash64("StaminaParams"));
    c.Member("StartAmount", &Stamina::Params::StartAmount);
    c.Member("MinConsume", &Stamina::Params::MinConsume);
    c.Member("MaxConsume", &Stamina::Params::MaxConsume);
    c.Member("MaxUphillSpeedDelta", &Stamina::Params::MaxUphillSpeedDelta);
    c.Member("MaxPendenceY", &Stamina::Params::MaxPendenceY);
    c.Member("ConsumeForFall", &Stamina::Params::ConsumeForFall);
    c.Member("ConsumeForFly", &Stamina::Params::ConsumeForFly);
    c.Member("ConsumeForScrubs", &Stamina::Params::ConsumeForScrubs);
    c.Member("ConsumeForStraight", &Stamina::Params::ConsumeForStraight);
    c.Member("TmpBikeNervousness", &Stamina::Params::TmpBikeNervousness);
    c.Member("InvRadiusForStraightness", &Stamina::Params::InvRadiusForStraightness);
    c.Member("StartNOfEnergyDrinks", &Stamina::Params::StartNOfEnergyDrinks);
    c.Member("EnergyDrinkRecharge", &Stamina::Params::EnergyDrinkRecharge);
    c.Member("SkillConversionFactor", &Stamina::Params::SkillConversionFactor);
}

ZUN_METADATA_DEFINE(Stamina::StaminaSettings, "StaminaSettings")
{
    c.Parent<PlayElement::Settings>().StructId(ZUN::Hash64("StaminaSettings"));
    c.Member("BikeNervousness", &Stamina::StaminaSettings::BikeNervousness);
}

// The name "StaminaParams" is already registered for Stamina::Params, so this listener record goes
// under a name and hash of its own.
ZUN_METADATA_DEFINE(Stamina::StaminaParams, "StaminaNotice")
{
    c.StructId(ZUN::Hash64("StaminaNotice"));
    c.Member("m_fPerc", &Stamina::StaminaParams::m_fPerc);
    c.Member("m_fGain", &Stamina::StaminaParams::m_fGain);
}

ZUN_METADATA_DEFINE(Stamina, "Stamina")
{
    c.NoInstancer();
    c.Parent<PlayElement>().StructId(ZUN::Hash64("Stamina"));
    c.Member("StartAmount", &Stamina::StartAmount);
    c.Member("CurAmount", &Stamina::CurAmount);
    c.Member("TmpBikeNervousness", &Stamina::TmpBikeNervousness);
    c.Member("InvRadiusForStraightness", &Stamina::InvRadiusForStraightness);
    c.Member("StartNOfEnergyDrinks", &Stamina::StartNOfEnergyDrinks);
    c.Member("EnergyDrinkRecharge", &Stamina::EnergyDrinkRecharge);
    c.Member("SkillConversionFactor", &Stamina::SkillConversionFactor);
    c.Member("CurrentSpeedConsume", &Stamina::CurrentSpeedConsume);
    c.Member("CurrentExtraConsume", &Stamina::CurrentExtraConsume);
    c.Member("CurrentMediumSpeedRef", &Stamina::CurrentMediumSpeedRef);
}

Stamina::Params::Params() { Id = ZUN::CObjectId("Stamina"); }

uint64_t Stamina::Params::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("StaminaParams");
    return s_id;
}

PlayElement* Stamina::Params::CreateElement() const { return MemNew<Stamina>(); }

Stamina::StaminaSettings::StaminaSettings() { Id = ZUN::CObjectId("Stamina"); }

uint64_t Stamina::StaminaSettings::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("StaminaSettings");
    return s_id;
}

uint64_t Stamina::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("Stamina");
    return s_id;
}

void Stamina::Init(CXR_PlayComponent* play, CXR_PhysicsComponent* physics, GameObjectComponent* ai,
                   const Settings* settings, const PlayElement::Params* params)
{
    PlayElement::Init(play, physics, ai, settings, params);
    if (const auto* p = dynamic_cast<const Params*>(params)) {
        StartAmount = p->StartAmount;
        TmpBikeNervousness = p->TmpBikeNervousness;
        InvRadiusForStraightness = p->InvRadiusForStraightness;
        StartNOfEnergyDrinks = p->StartNOfEnergyDrinks;
        EnergyDrinkRecharge = p->EnergyDrinkRecharge;
        SkillConversionFactor = p->SkillConversionFactor;
    }
    // The rider's own value replaces the one just copied from the parameters, so this must come
    // after that copy.
    if (const auto* s = dynamic_cast<const StaminaSettings*>(settings)) TmpBikeNervousness = s->BikeNervousness;
    // A race's rules are handed to the play components after they were reset for the race:
    // the rider starts it fresh, not drained.
    CurAmount = StartAmount;
    DrinksLeft = StartNOfEnergyDrinks;
}

void Stamina::Reset()
{
    // StartAmount is the current reserve, which Skills may have resized, and not necessarily the
    // parameters' value.
    CurAmount = StartAmount;
    DrinksLeft = StartNOfEnergyDrinks;
    // Until a reset has found the rule this stays null, and Update then leaves the skills alone.
    m_pSkills = m_pPlay ? dynamic_cast<Skills*>(m_pPlay->FindPlayElement(ZUN::CObjectId("Skills"))) : nullptr;
}

// A positive rate refills and a negative one drains. With the defaults and a reference of 15,
// speed 6 gives (1 - 6/12) * 4 + 1 = 3 and speed 21.5 gives -(3.5/7 * 4 + 1) = -3. Between 12 and
// 18 the rate is 0, and just outside that band it starts at MinConsume, not at 0.
float Stamina::SpeedRate(const Params& p, float v) const
{
    if (v < p.LowSpeed) return p.MaxConsume;
    if (v > p.HighSpeed) return -p.MaxConsume;
    const float m = CurrentMediumSpeedRef, b = p.SpeedBand, span = p.MaxConsume - p.MinConsume;
    if (v < m - b) return (1.0f - v / (m - b)) * span + p.MinConsume;
    // HighSpeed is above m + b whenever this line divides, since v exceeds m + b and the earlier
    // test has ruled out v above HighSpeed.
    if (v > m + b) return -(((v - (m + b)) / (p.HighSpeed - (m + b))) * span + p.MinConsume);
    return 0.0f;
}

float Stamina::MediumSpeedReference(const Params& p) const
{
    const CXR_AIComponent* ai = AI();
    const CXR_CurveFollower* follower = ai ? &ai->GetFollower() : nullptr;
    const CXR_SplineInfo* now = follower ? follower->GetCurrentSample() : nullptr;
    const CXR_SampledSpline* spline = follower ? follower->GetSpline() : nullptr;
    const CXR_SplineInfo* next = now && spline ? spline->GetSampleAtOffset(now, 1) : nullptr;
    // Without a road sample and a different one after it there is no slope to measure, and the
    // reference is 0.
    if (!now || !next || next == now) return 0.0f;
    // The road's slope as the up part of its normal: 1 flat, falling as it steepens.
    const ZUN::GVector3 d = next->m_vPosition - now->m_vPosition;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z), len = std::sqrt(flat * flat + d.y * d.y);
    // Two samples at practically the same position count as flat, which avoids dividing by zero.
    const float s = std::max(0.0f, len > 1e-6f ? flat / len : 1.0f);
    // Below MaxPendenceY the full shift applies, and above it the shift fades to 0 on the flat.
    // Rising 3 over 4 flat gives s = 0.8, so the default shift is 5 and the reference 10 uphill or
    // 20 downhill; s = 0.95 gives a shift of 2.5.
    const float delta = s < p.MaxPendenceY ? p.MaxUphillSpeedDelta
                                           : (1.0f - (s - p.MaxPendenceY) / (1.0f - p.MaxPendenceY)) * p.MaxUphillSpeedDelta;
    const bool downhill = now->m_vPosition.y > next->m_vPosition.y;
    const float g = downhill ? p.MediumSpeed + delta : p.MediumSpeed - delta;
    // The limits come from the parameters' StartAmount, not the resized reserve. With the defaults
    // they are 10 and 90, so a nervousness of -8 on the flat gives 10 and not 7.
    return std::clamp(TmpBikeNervousness + g, 0.1f * p.StartAmount, 0.9f * p.StartAmount);
}

void Stamina::Update(float dt, CXR_BaseVehicle* const* vehicles, int count)
{
    (void)vehicles;
    (void)count;
    static const Params s_defaults;
    const Params& p = m_pParams ? *static_cast<const Params*>(m_pParams) : s_defaults;
    // This has to come first, because SpeedRate reads CurrentMediumSpeedRef.
    CurrentMediumSpeedRef = MediumSpeedReference(p);
    CurrentSpeedConsume = SpeedRate(p, m_pPhysics ? m_pPhysics->GetSpeed() : 0.0f);

    float extra = 0.0f;
    if (m_pPhysics) {
        const auto* rider = dynamic_cast<const Physics::Rider*>(m_pPhysics->FindElement(ZUN::CObjectId("Rider")));
        // Extras share the rate's sign: falling and flying subtract, a straight adds.
        if (rider && rider->HasFallen()) extra -= p.ConsumeForFall;
        bool touching = false;
        // One wheel on the ground is enough not to be flying.
        for (int i = 0; i < m_pPhysics->GetWheelCount(); ++i)
            if (const Physics::Wheel* w = m_pPhysics->GetWheel(i); w && w->IsOnGround()) touching = true;
        // A vehicle without wheels (none simulated) is not flying.
        if (m_pPhysics->GetWheelCount() > 0 && !touching) extra -= p.ConsumeForFly;
    }
    const CXR_AIComponent* ai = AI();
    const CXR_SplineInfo* now = ai ? ai->GetFollower().GetCurrentSample() : nullptr;
    // The bend is signed, so its size is compared; left and right curves count alike.
    if (now && std::fabs(now->m_fBend) < InvRadiusForStraightness) extra += p.ConsumeForStraight;
    CurrentExtraConsume = extra;

    // Extras cannot push the rate past the full drain or recovery, which also keeps m_fGain
    // between 0 and 1. A speed rate of -3 on a straight worth 3 comes to 0, a gain of 0.5.
    const float rate = std::clamp(CurrentSpeedConsume + extra, -p.MaxConsume, p.MaxConsume);
    LastRate = rate;
    // StartAmount must not be negative here, since std::clamp needs its lower bound at or below
    // the upper one.
    CurAmount = std::clamp(CurAmount + rate * dt, 0.0f, StartAmount);
    if (m_pSkills && StartAmount > 0.0f) {
        // The factor runs from SkillConversionFactor when empty to 1 when full: at half level with
        // 0.5 it is 0.75, which turns a skill of 100 into 75.
        const float f = SkillConversionFactor + (CurAmount / StartAmount) * (1.0f - SkillConversionFactor);
        // Endurance is left out because setting it would refill CurAmount on every step.
        for (int i = Skills::kStrength; i <= Skills::kAgility; ++i) m_pSkills->ScaleSkill(i, f);
    }
    StaminaParams record;
    record.m_fPerc = StartAmount > 0.0f ? CurAmount / StartAmount : 0.0f;
    // With no consumption range the gain reads 0.5, the value for no change.
    record.m_fGain = p.MaxConsume > 0.0f ? (rate + p.MaxConsume) / (2.0f * p.MaxConsume) : 0.5f;
    // Listeners are told last, when the level and skills are already up to date. The record is a
    // local, so a listener must copy what it wants to keep.
    m_listeners.NotifyAll(&Listener::OnStamina, record);
}
