/*
 * Turns the yield of a part's cause into a level from 0 to 1 and passes that level to the part's
 * effects. Update adds the yield step by step, while SetLevel undoes the effects and sets the
 * level outright. Both go through SetLevelClamped, which also keeps the previous level.
 */
#include "game/components/DamageablePart.h"

#include <algorithm>
#include <cmath>

#include "libs/genericlib/MetadataRegistration.h"

// Parts come only from the part lists of the settings file: the class makes no instances.
ZUN_METADATA_DEFINE(DamageablePart, "DamageablePart")
{
    c.NoInstancer();
    c.Member("ID", &DamageablePart::ID).Identifier();
    c.Member("Area", &DamageablePart::Area);
    c.Member("RepairPartName", &DamageablePart::RepairPartName);
    c.Member("RepairPartID", &DamageablePart::RepairPartID);
    c.Member("CurrentDamage", &DamageablePart::Level);
}


DamageablePart::DamageablePart(const DamageConditionHost* component, std::string_view key, std::string_view area)
    : ID(key), Area(area), m_pComponent(component)
{
}

DamageablePart::~DamageablePart()
{
    // The cause goes before the effects; the members' own destruction, in reverse order of
    // declaration, would take the effects first.
    m_cause.reset();
    while (!m_effects.empty()) m_effects.pop_back();
}

void DamageablePart::AddEffect(std::unique_ptr<DamageEffect> effect)
{
    if (!effect) return;
    for (const auto& e : m_effects)
        if (e.get() == effect.get()) {
            (void)effect.release(); // already owned here
            return;
        }
    m_effects.push_back(std::move(effect));
}

void DamageablePart::SetLevelClamped(float x)
{
    // A level that is NaN or infinite counts as no change; NaN would pass through the min and max
    // below.
    if (!std::isfinite(x)) x = Level;
    PreviousLevel = Level;
    Level = std::min(std::max(x, 0.0f), 1.0f);
}

void DamageablePart::Update(float dt)
{
    if (Blocked || !m_cause) return;
    m_cause->Update(dt);
    if (!m_cause->Evaluate()) return;
    float increment = m_cause->GetValue();
    if (!SkipMultiplier && m_pComponent) increment *= m_pComponent->GetImpulseMultiplier();
    const float old = Level;
    SetLevelClamped(Level + increment);
    // Effects run on a rise alone. From 0.9 a yield of 0.3 gives 1.0 and applies them; the next
    // yield leaves 1.0 and does not.
    if (Level > old) ApplyEffects(false);
}

void DamageablePart::ApplyEffects(bool restoring)
{
    if (DecayFunction == kStep) {
        // A step part's effects wait until the level is practically full: 0.99 does nothing, 1.0
        // applies them.
        if (!(Level > 0.999f)) return;
    } else if (DecayFunction != kLinear) {
        return;
    }
    for (auto& e : m_effects) e->Apply(Level, restoring);
}

void DamageablePart::Reset(bool restore)
{
    if (m_cause) m_cause->Reset();
    for (auto& e : m_effects) {
        if (restore) e->Restore();
        e->ResetApplied();
    }
}

void DamageablePart::SetLevel(float level)
{
    // Going through 0 first leaves PreviousLevel at 0 in the end, and a level that is not finite
    // leaves the part undamaged.
    SetLevelClamped(0.0f);
    Reset(true);
    SetLevelClamped(level);
    if (Level > 0.0f) ApplyEffects(true);
}

void DamageablePart::SetEffectsIntensity(float x)
{
    for (auto& e : m_effects) e->SetIntensity(x);
    if (x > 0.001f) {
        Blocked = 0;
        return;
    }
    // A near-zero intensity blocks updates when there are effects and all of them can be tuned;
    // one that cannot leaves Blocked as it was.
    if (m_effects.empty()) return;
    for (const auto& e : m_effects)
        if (!e->IsTunable()) return;
    Blocked = 1;
}

void DamageablePart::SaveState(DamageStateValues& state) const
{
    // LoadState takes the values in this same order, so a change here needs the same change there.
    state.PutFloat(Level, 0.0f, 1.0f);
    state.PutFloat(PreviousLevel, 0.0f, 1.0f);
    if (m_cause) m_cause->SaveState(state);
    for (const auto& e : m_effects) e->SaveState(state);
}

void DamageablePart::LoadState(DamageStateValues& state)
{
    Level = std::min(std::max(state.TakeFloat(), 0.0f), 1.0f);
    PreviousLevel = std::min(std::max(state.TakeFloat(), 0.0f), 1.0f);
    if (m_cause) m_cause->LoadState(state);
    for (auto& e : m_effects) e->LoadState(state);
}
