// The sample's sound library and music, loaded from the installation's archive.
#include "tools/sampleload/SampleSound.h"

#include <cstdio>
#include <string>

#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/JukeBox.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/StreamPlayer.h"
#include "libs/soundlib/WavePack.h"
#include "platform/engine/SoundManager.h"
#include "tools/sampleload/SampleReport.h"

using SampleReport::Fail;

namespace {

const char* const kCategoryNames[] = {"MUSIC", "SFX", "MENU", "ENVIRONMENT", "ENGINE", "VOICE", "MUSIC_MENU", "EFFECTS"};

const char* CategoryName(int c) { return c >= 0 && c < 8 ? kCategoryNames[c] : "unnamed"; }

void ShowLibrary(CXR_AudioManager& manager)
{
    const char* file = "Sfx\\Sample\\Sample.xml";
    CXR_SoundLib* lib = manager.CreateSoundLib(file, false, false, nullptr);
    if (!lib) {
        Fail(std::string(file) + ": " + manager.GetLastError());
        return;
    }
    std::printf("%s: %d templates", file, lib->GetTemplateCount());
    int played = 0;
    for (int i = 0; i < lib->GetTemplateCount(); ++i) {
        CXR_SoundTemplate* t = lib->GetSoundTemplate(i);
        CXR_Sound* sound = t->CreateSound();
        const WavePackWave* wave = t->GetWave();
        std::printf(" [%s %s %s %d Hz%s]", t->GetName(), wave->is3D ? "3D" : "2D", CategoryName(t->GetCategory()),
                    sound->GetBaseFrequency(), wave->channelIndices[0] ? " in the bank" : "");
        sound->SetLooping(wave->is3D);
        sound->Play();
        played += sound->IsPlaying() ? 1 : 0;
    }
    std::printf("\n");
    if (played != lib->GetTemplateCount()) Fail("not every sample sound plays");
    manager.DestroySoundLib(lib);
}

void ShowMusic(CXR_AudioManager& manager)
{
    CXR_JukeBox* box = manager.jukeBox;
    if (!box || box->GetAlbumCount() == 0) {
        Fail("Music\\JukeBox.xml: no albums" + (box ? " (" + box->GetLoadMessages() + ")" : std::string()));
        return;
    }
    std::printf("Music\\JukeBox.xml: %d albums, fade %s (attack %d ms, release %d ms, pause %d requests)\n",
                box->GetAlbumCount(), box->IsFadeEnabled() ? "on" : "off", box->GetAttackTime(), box->GetReleaseTime(),
                box->GetPauseTime());
    for (int i = 0; i < box->GetAlbumCount(); ++i) {
        const CXR_StreamPlayer* p = box->GetPlayer(box->GetEntry(i).playerSlot);
        std::printf("  usage %d: %d songs", box->GetEntry(i).usage, p->GetSongCount());
        for (int s = 0; s < p->GetSongCount(); ++s)
            std::printf(" [%s %s]", p->GetSong(s).title.c_str(), p->GetSong(s).bankIndex ? "in the bank" : "by file");
        std::printf("\n");
        if (p->GetSongCount() == 0) Fail("an album of the jukebox has no songs: " + p->GetLoadMessages());
    }
    if (!box->SetUsage(kMusicUsageMenu, 0.02f, -1)) Fail("the jukebox does not start the menu music");
    manager.Update(20);
    CXR_StreamPlayer* menu = box->GetPlayer(box->GetEntry(box->GetCurrentEntry()).playerSlot);
    const bool first = menu->IsPlaying();
    menu->Play(1, -1); // the loose song, streamed from its own file
    manager.Update(20);
    std::printf("menu music: %s, loose song %s\n", first ? "playing" : "silent", menu->IsPlaying() ? "playing" : "silent");
    if (!first || !menu->IsPlaying()) Fail("the menu music does not play");
}

} // namespace

void ShowSound()
{
    ZUN::CSoundManager device;
    if (!CXR_AudioManager::InitManager(&device, false)) {
        Fail("the audio manager did not start");
        CXR_AudioManager::ShutdownManager();
        return;
    }
    CXR_AudioManager& manager = *CXR_AudioManager::GetInstance();
    ShowLibrary(manager);
    ShowMusic(manager);
    CXR_AudioManager::ShutdownManager();
}
