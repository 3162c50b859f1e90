// The car's sound input record: wheel storage and the mapping of event kinds to flags.
#include "game/audio/SoundInput.h"

SoundInput::SoundInput(int wheelCount) : m_wheelCount(wheelCount > 0 ? wheelCount : 0)
{
    m_wheels.Resize(size_t(m_wheelCount));
}

const VehicleSound::Wheel* SoundInput::GetWheel(int i) const
{
    return i >= 0 && i < m_wheelCount ? &m_wheels[size_t(i)] : nullptr;
}

void SoundInput::SetWheel(int i, const VehicleSound::Wheel& wheel)
{
    if (i >= 0 && i < m_wheelCount) m_wheels[size_t(i)] = wheel;
}

void SoundInput::SetCollision(int i, const VehicleSound::Collision& collision)
{
    if (i == 0) m_collision = collision;
}

void SoundInput::SetDamageEvent(const VehicleSound::DamageEvent& event, int i)
{
    if (i == 0 || i == 1) m_damageEvents[i] = event;
}

const VehicleSound::DamageEvent* SoundInput::GetDamageEvent(int i) const
{
    return i == 0 || i == 1 ? &m_damageEvents[i] : nullptr;
}

void SoundInput::SetEventFlag(int kind, bool value)
{
    if (kind < 0 || kind > VehicleSound::kEventDamageLevel) return;
    // Flag 5 belongs to no kind: the blow-off and the later kinds sit one place further on.
    m_eventFlags[kind < VehicleSound::kEventBlowOff ? kind : kind + 1] = value;
}
