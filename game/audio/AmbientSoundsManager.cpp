// The ambience album's start and stop.
#include "game/audio/AmbientSoundsManager.h"

#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/StreamPlayer.h"

// Opens the album but plays nothing; the first Update does that. Without an audio manager the
// player stays null and Update has no effect.
CXR_AmbientSoundsManager::CXR_AmbientSoundsManager(int index) : trackIndex(index)
{
    if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance())
        player = audio->CreateStreamPlayers("music\\ambience.alb", "music\\ambience.alb");
}

CXR_AmbientSoundsManager::~CXR_AmbientSoundsManager()
{
    if (!player) return;
    player->SetfadeTime(0);
    player->Stop(false);
    if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance()) audio->ReleaseStreamPlayer(player);
}

void CXR_AmbientSoundsManager::Update()
{
    // The playing flag makes this run once per start. With a negative track index nothing plays
    // and the flag stays false.
    if (enabled && !playing && player) {
        player->SetPlayStyle(4);
        if (trackIndex >= 0) {
            player->Play(trackIndex, 0);
            playing = true;
            startGain = player->GetGain();
        }
    } else if (!enabled && playing && player) {
        player->SetFade(false);
        player->SetfadeTime(0);
        player->Stop(false);
        playing = false;
        // The stream stops over a few device steps; the ambience must be quiet before the
        // music starts.
        CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
        // Updating the manager here drives the stop forward. The limit of 10000 passes keeps a
        // stream that won't stop from hanging the game.
        for (int i = 0; audio && i < 10000 && player->IsPlaying(); ++i) audio->Update(0);
    }
}
