// Templates: binding a wave, creating sounds of it and owning them.
#include "libs/soundlib/SoundTemplate.h"

#include <algorithm>

#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound2D.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/WavePack.h"

// Binds one wave and makes sounds from it, passing its category, level and attenuator to each new
// sound. Changing these later affects only sounds created afterwards, though category and
// attenuator are also written back to the wave. The sounds are held as owning plain pointers, so
// they must be deleted through RemoveSound or DestroySounds and not by the caller.
CXR_SoundTemplate::CXR_SoundTemplate() { sounds.reserve(kReservedSounds); }

CXR_SoundTemplate::~CXR_SoundTemplate()
{
    DestroySounds();
    next = prev = nullptr;
    wave = nullptr;
}

// Sets both directions of the link. A destroyed template does not unhook itself from its
// neighbours, so linked templates have to be torn down together.
void CXR_SoundTemplate::Link(CXR_SoundTemplate* previous)
{
    prev = previous;
    if (previous) previous->next = this;
}

const char* CXR_SoundTemplate::GetName() const { return wave ? wave->resourceName.c_str() : ""; }

int CXR_SoundTemplate::SetWave(WavePackWave* boundWave)
{
    if (!boundWave) return 0;
    // Set before the two setters, which then write the wave's own values back to it unchanged.
    wave = boundWave;
    SetAttenuator(wave->attenuator);
    SetCategory(wave->category);
    // Binding a throw-away sound once binds the device to the wave while the library loads.
    if (wave->is3D) {
        CXR_Sound3D probe;
        probe.SetWaveFromTemplate(wave);
    } else {
        CXR_Sound2D probe;
        probe.SetWaveFromTemplate(wave);
    }
    return 1;
}

void CXR_SoundTemplate::SetCategory(int value)
{
    category = value;
    if (wave) wave->category = value;
}

void CXR_SoundTemplate::SetAttenuator(float value)
{
    attenuator = value;
    if (wave) wave->attenuator = value;
}

bool CXR_SoundTemplate::IsCategoryEnabled() const { return CXR_AudioManager::IsCategoryEnabled(category); }

CXR_Sound* CXR_SoundTemplate::CreateSound()
{
    if (!wave) return nullptr;
    CXR_Sound* sound = wave->is3D ? static_cast<CXR_Sound*>(new CXR_Sound3D) : new CXR_Sound2D;
    sound->SetCategory(category);
    sound->SetLevel(level);
    sound->SetWaveFromTemplate(wave);
    sound->SetAttenuator(attenuator);
    sounds.push_back(sound);
    // The sound is already in the table when it learns its owner, so RemoveSound can find it from
    // then on.
    sound->SetOwner(this);
    return sound;
}

void CXR_SoundTemplate::RemoveSound(CXR_Sound* sound)
{
    auto it = std::find(sounds.begin(), sounds.end(), sound);
    if (it == sounds.end()) return;
    sounds.erase(it);
    delete sound;
}

void CXR_SoundTemplate::DestroySounds()
{
    std::vector<CXR_Sound*> owned;
    // The table is emptied before any deletion, so a RemoveSound call made while a sound is being
    // deleted finds nothing and cannot delete it twice.
    owned.swap(sounds);
    for (CXR_Sound* s : owned) delete s;
    // The swap left the table without its storage, so the room is reserved again.
    sounds.reserve(kReservedSounds);
}
