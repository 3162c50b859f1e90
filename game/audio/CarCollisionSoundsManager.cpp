// The collision member's script name and what it is handed.
#include "game/audio/CarCollisionSoundsManager.h"

#include "game/audio/SoundScripts.h"

bool DUN_CarCollisionSoundsManager::ReadScript(const char* fileName, bool insist)
{
    if (!SoundScripts::CanOpen(fileName, insist)) return false;
    m_scriptFile = fileName;
    return true;
}

void DUN_CarCollisionSoundsManager::SetGlassEvent(int group, const VehicleSound::DamageEvent& event)
{
    if (group != 0 && group != 1) return;
    m_glass[group] = event;
    if (event.pending) ++m_glassEvents;
}

void DUN_CarCollisionSoundsManager::AddCollision(const VehicleSound::Collision& /*collision*/) { ++m_collisions; }

void DUN_CarCollisionSoundsManager::Process(const float* /*position*/, int /*ms*/) { ++m_processes; }
