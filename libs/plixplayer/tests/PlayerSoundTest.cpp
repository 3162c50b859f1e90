// Menu sounds: the player's menu libraries, a movie sound's voices, and the menu sounds
// that play to their end after their movie let them go, on the recording sound device.
#include "libs/plixplayer/PlayerSndMng.h"

#include <memory>

#include "MovieTestSupport.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/Sound.h"
#include "libs/plixplayer/SoundInfo.h"
#include "libs/plixplayer/SoundMng.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "MenuSoundFixture.h"
#include "platform/engine/Sound.h"

using SoundTest::Entry;

// Adds a count of sounding voices to the menu sound fixture, whose recording device and clock let
// the tests decide when a sound ends.
class PlayerSound : public MovieTest::MenuSoundFixture {
protected:
    static int PlayingVoices(const CXR_ZSound& s)
    {
        int n = 0;
        // A voice may have no instance, for example when the sound found no template, so the
        // pointer is tested before it is asked whether it plays.
        for (int i = 0; i < s.GetVoiceCount(); ++i) n += s.GetVoice(i).instance && s.GetVoice(i).instance->IsPlaying();
        return n;
    }
};

TEST_F(PlayerSound, OneLibraryLoadedTwiceIsOneEntryCountedTwiceAndASecondLibraryFindsNoSlot)
{
    CXR_ZPlayerSndMng sounds;
    ASSERT_EQ(sounds.GetLibraries().size(), 1u) << "one menu library slot";
    CXR_SoundLib* lib = sounds.LoadLibrary("Sfx\\Common.xml", false);
    ASSERT_TRUE(lib) << m_manager->GetLastError();
    // Names match whatever their letter case, so this returns the library already loaded and
    // raises its count to 2.
    EXPECT_EQ(sounds.LoadLibrary("SFX\\common.XML", false), lib);
    EXPECT_EQ(sounds.GetLibraries()[0].library, lib);
    EXPECT_EQ(sounds.GetLibraries()[0].count, 2);
    // The only slot is taken, so the call must refuse before it asks the audio manager to load
    // anything. The manager's count staying at 1 proves that order.
    EXPECT_EQ(sounds.LoadLibrary("Sfx\\Other.xml", false), nullptr);
    EXPECT_EQ(m_manager->FindSoundLib("Sfx\\Other.xml"), nullptr) << "nothing loaded for the refused one";
    EXPECT_EQ(m_manager->soundLibCount, 1);

    // The lookup takes a path in another letter case and still finds the template that the bank
    // files under kFocus.
    EXPECT_EQ(sounds.FindSound("..\\sfx\\menuflash\\ui_focus.wav"), lib->GetTemplateByName(kFocus));
    EXPECT_EQ(sounds.FindSound("Other"), nullptr);
    // ReleaseAll empties the slot at once, although the library was counted twice.
    sounds.ReleaseAll();
    EXPECT_EQ(m_manager->soundLibCount, 0) << "the audio manager's library goes with the player's";
    EXPECT_EQ(sounds.FindSound(kFocus), nullptr);
}

TEST_F(PlayerSound, ALibraryThatDoesNotLoadLeavesItsSlotFree)
{
    CXR_ZPlayerSndMng sounds;
    EXPECT_EQ(sounds.LoadLibrary("Sfx\\Missing.xml", false), nullptr);
    EXPECT_EQ(sounds.GetLibraries()[0].library, nullptr);
    // Loading another library is the real proof that the failed load did not use up the single
    // slot.
    EXPECT_TRUE(sounds.LoadLibrary("Sfx\\Other.xml", false));
}

TEST_F(PlayerSound, TheStartUpFetchesTheCountDownTemplates)
{
    CXR_ZPlayerSndMng sounds;
    // Loads the menu library into slot 0 and then looks up the count-down templates. One that the
    // bank lacks is left null and does not fail the start.
    sounds.LoadMenuSounds();
    ASSERT_TRUE(sounds.GetLibraries()[0].library);
    EXPECT_NE(sounds.GetSemaphoreSound(0), nullptr);
    EXPECT_EQ(sounds.GetSemaphoreSound(1), nullptr) << "not in this bank";
}

TEST_F(PlayerSound, AFifthPlayOnFourPlayingVoicesIsDroppedAndTheLowestFinishedVoiceIsTakenAgain)
{
    CXR_ZPlayerSndMng player;
    ASSERT_TRUE(player.LoadLibrary("Sfx\\Common.xml", false));
    CXR_ZSoundMng movieSounds(nullptr, &player);
    {
        // The block ends the sound's life before its manager's, so that the check after it can see
        // the sound leave the manager's list.
        CXR_ZSound sound(1, nullptr, &movieSounds);
        sound.SetName(kFocus);
        // The name has to be set before Init, which uses it to find the template and make the
        // voices.
        sound.Init();
        EXPECT_EQ(sound.GetType(), CXR_ZCharacter::kSound);
        ASSERT_EQ(sound.GetVoiceCount(), 4);
        CXR_ZSoundInfo* infos[6];
        for (CXR_ZSoundInfo*& i : infos) i = new CXR_ZSoundInfo;
        // With true the sound takes over the record and frees it, so these are made with new. With
        // false, as for the two records on the stack further down, the caller keeps it.
        for (int i = 0; i < 4; ++i) sound.Play(infos[i], true);
        EXPECT_EQ(PlayingVoices(sound), 4);
        EXPECT_EQ(movieSounds.GetFirstPlaying(), &sound);
        sound.Play(infos[4], true); // dropped: its record is freed (the leak check sees it)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(sound.GetVoice(i).info, infos[i]) << i;

        // Everything ends; then voice 0 starts, and voice 1 60 ms later: voice 0 ends first.
        Advance(100);
        // Advance only moves the device's clock. The sound notices that its voices ended, and
        // leaves the playing list, in its own Update.
        sound.Update(0.1f);
        EXPECT_EQ(PlayingVoices(sound), 0);
        EXPECT_EQ(movieSounds.GetFirstPlaying(), nullptr) << "nothing plays: out of the playing list";
        EXPECT_EQ(sound.GetPlayingTime(), 0.0f);
        CXR_ZSoundInfo first, second;
        sound.Play(&first, false);
        Advance(60);
        sound.Play(&second, false);
        EXPECT_EQ(sound.GetVoice(1).info, &second);
        Advance(60);
        sound.Update(0.06f);
        // The sound lasts more than 60 ms and at most 100 ms. Voice 0 has now run for 120 ms and
        // has ended, while voice 1 has run for 60 ms and still plays.
        EXPECT_FALSE(sound.GetVoice(0).instance->IsPlaying());
        EXPECT_TRUE(sound.GetVoice(1).instance->IsPlaying());
        EXPECT_NEAR(sound.GetPlayingTime(), 0.06f, 1e-6f) << "voice 1 still plays";
        // Voices 0, 2 and 3 are all free here, and the lowest index is taken. Voice 1 keeps its
        // record because it still plays.
        sound.Play(infos[5], true);
        EXPECT_EQ(sound.GetVoice(0).info, infos[5]) << "voice 0 again";
        EXPECT_EQ(sound.GetVoice(1).info, &second);
    }
    EXPECT_EQ(movieSounds.GetFirstSound(), nullptr);
}

TEST_F(PlayerSound, ASoundWithoutATemplateHasNoVoicesAndNeverPlays)
{
    CXR_ZPlayerSndMng player;
    ASSERT_TRUE(player.LoadLibrary("Sfx\\Common.xml", false));
    CXR_ZSoundMng movieSounds(nullptr, &player);
    CXR_ZSound sound(1, nullptr, &movieSounds);
    sound.SetName("..\\Sfx\\MenuFlash\\Nowhere.wav");
    sound.Init();
    EXPECT_EQ(sound.GetTemplate(), nullptr);
    for (int i = 0; i < sound.GetVoiceCount(); ++i) EXPECT_EQ(sound.GetVoice(i).instance, nullptr);
    // The record is handed over even though nothing can play, and voice 0 must not be left holding
    // it.
    sound.Play(new CXR_ZSoundInfo, true);
    EXPECT_EQ(movieSounds.GetFirstPlaying(), nullptr);
    EXPECT_EQ(sound.GetVoice(0).info, nullptr);
    EXPECT_TRUE(m_device.GetVoices().empty());
}

TEST_F(PlayerSound, AFinishingStopAllKeepsAPlayingMenuSoundUnderThePlayerUntilItEnds)
{
    CXR_ZPlayerSndMng player;
    ASSERT_TRUE(player.LoadLibrary("Sfx\\Common.xml", false));
    CXR_ZSoundMng movieSounds(nullptr, &player);
    // Held by pointer so that the test can destroy the sound while its voice still plays under the
    // player.
    auto press = std::make_unique<CXR_ZSound>(1, nullptr, &movieSounds);
    press->SetName(kPress);
    press->Init();
    press->Play(nullptr, false);
    // Taken before the stop, because the sound's voice drops its instance when the player takes it
    // over. The pointer is good only while the player keeps it, so it is not read after the last
    // update.
    CXR_Sound* voice = press->GetVoice(0).instance;
    ASSERT_TRUE(voice && voice->IsPlaying());

    movieSounds.StopAll(true);
    EXPECT_EQ(press->GetVoice(0).instance, nullptr) << "the voice let it go";
    ASSERT_EQ(player.GetKeptVoiceCount(), 1);
    ASSERT_EQ(player.GetKeptVoice(0), voice);
    EXPECT_EQ(movieSounds.GetFirstPlaying(), nullptr);
    press.reset(); // the movie goes
    Advance(500);
    player.Update(0.5f);
    EXPECT_TRUE(voice->IsPlaying()) << "half way through";
    EXPECT_EQ(player.GetKeptVoiceCount(), 1);
    // The press sound lasts more than 500 ms and at most 1000 ms, so this second half brings it to
    // its end and the next update lets it go.
    Advance(500);
    player.Update(0.5f);
    EXPECT_EQ(player.GetKeptVoiceCount(), 0) << "ended and let go";
}

TEST_F(PlayerSound, AStopAllWithoutFinishingStopsAndASoundOfAnotherLibraryIsNotKept)
{
    CXR_ZPlayerSndMng player;
    ASSERT_TRUE(player.LoadLibrary("Sfx\\Common.xml", false));
    CXR_ZSoundMng movieSounds(nullptr, &player);
    CXR_ZSound press(1, nullptr, &movieSounds);
    press.SetName(kPress);
    press.Init();
    press.Play(nullptr, false);
    movieSounds.StopAll(false);
    // Without finishing, the instance stays with the sound's voice and is merely stopped; the
    // player is given nothing.
    ASSERT_TRUE(press.GetVoice(0).instance);
    EXPECT_FALSE(press.GetVoice(0).instance->IsPlaying());
    EXPECT_EQ(player.GetKeptVoiceCount(), 0);

    // A playing sound whose template is not a menu library's plays on with its movie.
    CXR_SoundLib* other = m_manager->CreateSoundLib("Sfx\\Other.xml", false, false, nullptr);
    ASSERT_TRUE(other);
    CXR_Sound* stray = other->GetTemplateByName("Other")->CreateSound();
    stray->Play();
    EXPECT_FALSE(player.OwnsVoice(stray));
    // Ownership follows the library of the template and not whether the voice sounds: this one is
    // stopped and still counts.
    EXPECT_TRUE(player.OwnsVoice(press.GetVoice(0).instance));
    // The instance is released before the library that holds its template is destroyed.
    stray->Release();
    m_manager->DestroySoundLib(other);
}

TEST_F(PlayerSound, FiveMenuSoundsAreKeptAtMostAndASixthStopsAtOnce)
{
    CXR_ZPlayerSndMng player;
    CXR_SoundLib* lib = player.LoadLibrary("Sfx\\Common.xml", false);
    ASSERT_TRUE(lib);
    CXR_Sound* voices[6];
    for (CXR_Sound*& v : voices) {
        v = lib->GetTemplateByName(kPress)->CreateSound();
        v->Play();
    }
    // Counted while all six instances exist, so the drop by one afterwards can only come from the
    // voice that found no place.
    const size_t before = lib->GetTemplateByName(kPress)->GetSoundCount();
    for (CXR_Sound* v : voices) player.AdoptVoice(v);
    EXPECT_EQ(player.GetKeptVoiceCount(), 5);
    // The five places fill in the order of adoption. The loops stop at 5 because voices[5] was
    // released and must not be touched.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(player.GetKeptVoice(i), voices[i]);
    EXPECT_EQ(lib->GetTemplateByName(kPress)->GetSoundCount(), before - 1) << "the sixth was released";
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(voices[i]->IsPlaying());
}

// A movie's sound tags on the player: a menu sound the movie started plays on after the
// movie closes.
TEST_F(PlayerSound, AMenuSoundStartedByAMovieOutlivesTheMovie)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineSound(1, kPress);
    // The start tag stands before the first ShowFrame, so the first frame already plays the sound.
    // The 20 frames that follow keep the movie going.
    w.StartSound(1);
    w.ShowFrame();
    for (int i = 0; i < 20; ++i) w.ShowFrame();
    const std::vector<uint8_t> bytes = w.Finish(false);
    ASSERT_FALSE(bytes.empty()) << w.GetError();
    CXR_ZPlayer player;
    // The menu library is loaded before the movie runs, so that the movie's sound finds its
    // template by name.
    ASSERT_TRUE(player.GetSoundMng().LoadLibrary("Sfx\\Common.xml", false));
    const int32_t key = player.OpenMovieImage("Menu\\Sounds.mwf", bytes.data(), bytes.size(), true);
    ASSERT_NE(key, 0) << player.GetLastError();
    player.Update(1.0f / 30.0f);
    CXR_ZFlashFile* movie = player.FindMovie(key);
    ASSERT_TRUE(movie);
    ASSERT_EQ(movie->GetSoundMng()->GetStartCount(), 1u);
    CXR_ZSound* sound = movie->GetSoundMng()->GetFirstSound();
    ASSERT_TRUE(sound);
    ASSERT_TRUE(sound->GetVoice(0).instance);
    EXPECT_TRUE(sound->GetVoice(0).instance->IsPlaying());
    // Closing the movie destroys its sound objects, so from here on only the player's kept voices
    // are examined.
    player.CloseMovie(key);
    EXPECT_EQ(player.GetSoundMng().GetKeptVoiceCount(), 1);
    Advance(1000);
    player.Update(1.0f);
    EXPECT_EQ(player.GetSoundMng().GetKeptVoiceCount(), 0);
}
