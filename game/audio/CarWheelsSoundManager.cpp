// The wheels member's script name and the records it is fed.
#include "game/audio/CarWheelsSoundManager.h"

#include "game/audio/SoundScripts.h"

DUN_CarWheelsSoundManager::DUN_CarWheelsSoundManager(const char* name, int wheelCount)
    : m_name(name ? name : ""), m_wheels(size_t(wheelCount > 0 ? wheelCount : 0))
{
}

bool DUN_CarWheelsSoundManager::ReadScript(const char* fileName, bool insist)
{
    if (!SoundScripts::CanOpen(fileName, insist)) return false;
    m_scriptFile = fileName;
    return true;
}

void DUN_CarWheelsSoundManager::SetWheelStatus(int i, const VehicleSound::Wheel& wheel)
{
    if (i >= 0 && size_t(i) < m_wheels.size()) m_wheels[size_t(i)] = wheel;
}

const VehicleSound::Wheel* DUN_CarWheelsSoundManager::GetWheelStatus(int i) const
{
    return i >= 0 && size_t(i) < m_wheels.size() ? &m_wheels[size_t(i)] : nullptr;
}

void DUN_CarWheelsSoundManager::Process(const float* /*position*/, const float* /*velocity*/, int /*ms*/,
                                        bool /*force*/)
{
    ++m_processes;
}
