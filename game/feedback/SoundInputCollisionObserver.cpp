/*
 * Translates the damage model's glass and light indices into the sound's codes and posts each
 * break to the car's sound input, glass as entry 0 and lights as entry 1. A break that comes while
 * its entry's event flag is down is dropped, not queued.
 */
#include "game/feedback/SoundInputCollisionObserver.h"

#include "game/audio/VehicleSoundInput.h"

int SoundInputCollisionObserver::GlassCode(int glass)
{
    switch (glass) {
    case 1: return 5; // GLASS_FL
    case 2: return 1; // GLASS_FR
    case 3: return 4; // GLASS_RL
    case 4: return 2; // GLASS_RR
    case 5: return 3; // GLASS_R
    default: return 0; // GLASS_F
    }
}

int SoundInputCollisionObserver::LightCode(int light)
{
    switch (light) {
    case 1: return 1; // LIGHT_FR
    case 2: return 2; // LIGHT_RL
    case 4: return 3; // LIGHT_RR
    default: return 0; // LIGHT_FL, LIGHT_RC
    }
}

void SoundInputCollisionObserver::OnGlassChanged(const int& glass)
{
    using namespace VehicleSound;
    if (!m_pInput || !m_pInput->GetEventFlags()[kEventDamage0]) return;
    m_pInput->SetDamageEvent(DamageEvent{GlassCode(glass), true}, 0);
    // Lowering the flag keeps a second break from overwriting this one before the flag is raised
    // again.
    m_pInput->SetEventFlag(kEventDamage0, false);
}

void SoundInputCollisionObserver::OnLightChanged(const int& light)
{
    using namespace VehicleSound;
    if (!m_pInput || !m_pInput->GetEventFlags()[kEventDamage1]) return;
    m_pInput->SetDamageEvent(DamageEvent{LightCode(light), true}, 1);
    m_pInput->SetEventFlag(kEventDamage1, false);
}
