// A mobile sound's loop.
#include "game/audio/MobileSound.h"

#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"

// Runs one looping sound at a moving position: Start sets it up and plays it, Update passes on the
// current gain and position, and both do nothing until a sound is set and attached is true.
void CXR_MobileSound::Start()
{
    if (!sound || sound->IsPlaying() || !attached) return;
    sound->SetGain(attenuator, false);
    if (auto* placed = dynamic_cast<CXR_Sound3D*>(sound)) {
        placed->SetMaxDist(maxDist);
        placed->SetMinDist(minDist);
        placed->SetPos(ZUN::GVector3{position[0], position[1], position[2]});
    }
    sound->SetLooping(true);
    sound->Play();
}

// The distances are not sent again here, so a changed maxDist or minDist waits for the next Start.
void CXR_MobileSound::Update()
{
    if (!sound || !sound->IsPlaying() || !attached) return;
    sound->SetGain(attenuator, false);
    if (auto* placed = dynamic_cast<CXR_Sound3D*>(sound)) placed->SetPos(ZUN::GVector3{position[0], position[1], position[2]});
    sound->Update(0, false);
}

void CXR_MobileSound::Stop()
{
    if (sound && sound->IsPlaying()) sound->Stop();
}
