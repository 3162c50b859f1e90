// Streams and stream players: volume from the mixer, songs chosen by play style with the
// five-second gap, fades, alternative files, and albums that are damaged or too long.
#include "SoundTestSupport.h"
#include "libs/soundlib/SoundStream.h"
#include "libs/soundlib/StreamPlayer.h"
#include "platform/engine/Sound.h"

using SoundTest::Entry;

// Runs streams and album players against one-second songs and checks which song plays, when it
// starts and how loud it is. SetUp writes an album together with a bank of the same base name and
// one loose WAV file, so both ways of binding a song are covered. Load makes a player through the
// manager, and the manager's Update then drives it, with time passing only by the milliseconds
// given. Tests that follow a run of songs call NextStarted, which relies on the silence between
// two songs to tell them apart.
class StreamPlayerTest : public SoundTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Start();
        // Three songs of one second: "S0" and "S1" in the bank, "S2" a loose file.
        WriteBank("Music/A.xwb", {Entry("S0", 22050, 1000), Entry("S1", 22050, 1000), Entry("S1b", 22050, 1000)});
        WriteWav("Music/S2.wav", 8000, 1000);
        WriteWav("Music/S2b.wav", 8000, 1000);
        WriteAlbum("Music/A.alb", {"S0.wav", "S1.wav", "S2.wav"});
    }
    CXR_StreamPlayer* Load(const char* album = "Music\\A.alb")
    {
        // The album and its bank must be on disk by now, because the songs are matched to bank
        // entries while the album loads.
        CXR_StreamPlayer* p = m_manager->CreateStreamPlayers("x", album);
        EXPECT_TRUE(p);
        return p;
    }
    // Runs frames of `ms` until the player, having fallen silent, plays again (or `limitMs`
    // passes); the song index, or -1 when none started.
    int NextStarted(CXR_StreamPlayer* p, int limitMs = 20000, uint32_t ms = 100)
    {
        // The song playing at the time of the call is not reported: the player has to be seen
        // silent first. The default limit of 20 seconds leaves ample room for a one-second song
        // and the five-second gap.
        bool silent = false;
        for (int t = 0; t < limitMs; t += int(ms)) {
            m_manager->Update(ms);
            if (!p->IsPlaying()) silent = true;
            else if (silent) return p->currentSong;
        }
        return -1;
    }
};

TEST_F(StreamPlayerTest, StreamVolumeFollowsGainsAndMixer)
{
    CXR_SoundStream stream("Test", 1);
    EXPECT_EQ(stream.GetState(), CXR_SoundStream::kStateEmpty);
    ASSERT_EQ(stream.AttachStream("Music\\S2.wav", 1), 1);
    stream.Play();
    m_mixer->SetMasterVolume(0, 0.5f);
    stream.SetGain(0.8f);
    stream.songGain = 0.5f;
    stream.Update(10);
    // Category volume, stream gain and song gain multiply: 0.5 * 0.8 * 0.5 = 0.2.
    EXPECT_NEAR(stream.GetVolume(), 0.2f, 1e-6f);
    const uint32_t calls = stream.GetEngineStream()->GetCallCount(ZUN::ISound::kCallSetVolume);
    // Nothing has changed since the last update, so no further volume call may reach the device.
    stream.Update(10);
    EXPECT_EQ(stream.GetEngineStream()->GetCallCount(ZUN::ISound::kCallSetVolume), calls);

    // A disabled category silences the stream but leaves it attached, which lets Update start it
    // again later. Stop differs: it empties the stream, so a later Update has nothing to revive.
    m_mixer->categories[0].enabled = false;
    stream.Update(10);
    EXPECT_FALSE(stream.IsPlaying());
    EXPECT_TRUE(stream.HasStream());
    m_mixer->categories[0].enabled = true;
    stream.Update(10);
    EXPECT_TRUE(stream.IsPlaying());
    stream.Stop();
    EXPECT_EQ(stream.GetState(), CXR_SoundStream::kStateEmpty);
    stream.Update(10);
    EXPECT_EQ(stream.GetState(), CXR_SoundStream::kStateEmpty);

    stream.AttachStreamByIndex(1, 1);
    // Bank entries number from 1, so index 0 means no entry and also drops the stream attached
    // just before.
    stream.AttachStreamByIndex(0, 1);
    EXPECT_FALSE(stream.HasStream());
    EXPECT_EQ(stream.AttachStream("Music\\Missing.wav", 1), 0);
    stream.Play();
    EXPECT_NE(stream.GetState(), 2) << "a file that did not open never plays";
}

TEST_F(StreamPlayerTest, AlbumSongsBindToTheBankByBaseNameOrPlayByFile)
{
    CXR_StreamPlayer* p = Load();
    ASSERT_EQ(p->GetSongCount(), 3);
    EXPECT_EQ(p->GetSong(0).file, "Music\\S0.wav");
    EXPECT_EQ(p->GetSong(0).title, "Song 0");
    EXPECT_GE(p->GetSong(0).bankIndex, 1) << "bank entries number from 1";
    // The bank has no entry named S2, so the index stays 0 and the song plays from its file.
    EXPECT_EQ(p->GetSong(2).bankIndex, 0);
    p->Play(2, -1);
    EXPECT_EQ(p->GetStream()->GetEngineStream()->GetBoundFile(), "Music\\S2.wav");
    p->Play(0, -1);
    EXPECT_EQ(p->GetStream()->GetEngineStream()->GetBoundIndex(), p->GetSong(0).bankIndex);
    // Eight characters hold seven of the path and the terminator, so the path is cut after
    // "Music\S" instead of running past the buffer.
    char file[8];
    p->GetCurrentSongFile(file, sizeof file);
    EXPECT_STREQ(file, "Music\\S");
}

TEST_F(StreamPlayerTest, AlternativeFilesPlayWhenAskedAndGiven)
{
    // The second song leaves out its title and gain, and the third also its alternative file, to
    // show which values carry over from the song before: the title does, the gain and the
    // alternative do not.
    WriteText("Music/B.alb", "TXT1\nszSongs 3\nfGain 0.5\nEndStruct\nszTitle T\nszFile S1.wav\nszFileAlt S1b.wav\n"
                             "fGain 0.25\nEndStruct\nszFile S2.wav\nszFileAlt S2b.wav\nEndStruct\nszFile S2.wav\nEndStruct\n");
    WriteBank("Music/B.xwb", {Entry("S1"), Entry("S1b")});
    CXR_StreamPlayer* p = Load("Music\\B.alb");
    EXPECT_FLOAT_EQ(p->GetGain(), 0.5f);
    EXPECT_FLOAT_EQ(p->GetSong(0).gain, 0.25f);
    EXPECT_FLOAT_EQ(p->GetSong(1).gain, 1.0f) << "each song starts from gain 1";
    EXPECT_EQ(p->GetSong(1).title, "T") << "an omitted title keeps the previous one";
    p->Play(0, 1);
    EXPECT_EQ(p->GetStream()->GetEngineStream()->GetBoundIndex(), p->GetSong(0).altBankIndex);
    // Passing -1 after the alternative was asked for still picks the alternative file; the third
    // song has none and falls back to its main file.
    p->Play(1, -1);
    EXPECT_EQ(p->GetStream()->GetEngineStream()->GetBoundFile(), "Music\\S2b.wav");
    EXPECT_FALSE(p->GetSong(2).HasAltFile()) << "each song starts without an alternative";
    p->Play(2, -1);
    EXPECT_EQ(p->GetStream()->GetEngineStream()->GetBoundFile(), "Music\\S2.wav");
}

TEST_F(StreamPlayerTest, SequentialOnceStopsAfterTheLastSong)
{
    CXR_StreamPlayer* p = Load();
    p->SetPlayStyle(kPlayStyleSequentialOnce);
    p->Play(0, -1);
    EXPECT_EQ(NextStarted(p), 1);
    EXPECT_EQ(NextStarted(p), 2);
    // After the last song no other starts within the limit, and the player no longer counts as
    // started.
    EXPECT_EQ(NextStarted(p), -1);
    EXPECT_FALSE(p->IsStarted());
}

TEST_F(StreamPlayerTest, NextSongComesFiveSecondsAfterTheEnd)
{
    CXR_StreamPlayer* p = Load();
    p->SetPlayStyle(kPlayStyleSequential);
    p->Play(2, -1);
    m_manager->Update(900);
    EXPECT_TRUE(p->IsPlaying());
    m_manager->Update(100); // the song ends: the silence counts from this frame
    // The frame in which the song ended counts 100 ms and these 48 add 4800, so the silence stands
    // at 4900 ms. The next frame makes it 5000 and starts the following song, which after the last
    // one is song 0.
    for (int i = 0; i < 48; ++i) m_manager->Update(100);
    EXPECT_FALSE(p->IsPlaying());
    m_manager->Update(100);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(p->currentSong, 0);
    EXPECT_EQ(NextStarted(p), 1);
    EXPECT_EQ(NextStarted(p), 2);
    EXPECT_EQ(NextStarted(p), 0);
}

TEST_F(StreamPlayerTest, ShufflePlaysEverySongOnceARound)
{
    CXR_StreamPlayer* p = Load();
    p->SetRandomSeed(12345);
    p->SetPlayStyle(kPlayStyleShuffle);
    // The style may choose another song than the 0 passed in, so the order starts with what Play
    // returns. Six songs make two rounds of three; each round is sorted before comparing, so the
    // test does not depend on the order the seed gives.
    std::vector<int> order{p->Play(0, -1)};
    for (int i = 0; i < 5; ++i) order.push_back(NextStarted(p));
    for (int round = 0; round < 2; ++round) {
        std::vector<int> songs(order.begin() + round * 3, order.begin() + round * 3 + 3);
        std::sort(songs.begin(), songs.end());
        EXPECT_EQ(songs, (std::vector<int>{0, 1, 2})) << "round " << round;
    }
}

TEST_F(StreamPlayerTest, RandomRepeatKeepsItsSongUntilStopped)
{
    CXR_StreamPlayer* p = Load();
    p->SetRandomSeed(7);
    p->SetPlayStyle(kPlayStyleRandomRepeat);
    const int song = p->Play(0, -1);
    EXPECT_TRUE(p->GetStream()->GetEngineStream()->IsLooping());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p->NextSong(true), song);
    // Thirty seconds is far longer than the one-second song, so only the looping voice can still
    // be playing.
    for (int i = 0; i < 30; ++i) m_manager->Update(1000);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(p->currentSong, song);
}

TEST_F(StreamPlayerTest, FadeOutStopsTheStreamAtTheEnd)
{
    CXR_StreamPlayer* p = Load();
    // The repeat style keeps the one-second song sounding for longer than the two-second fade.
    p->SetPlayStyle(kPlayStyleRepeat);
    p->SetGain(0.8f);
    p->Play(0, -1);
    m_manager->Update(10);
    p->SetFade(true);
    p->SetfadeTime(2000);
    // With a fade set, this call starts the fade and does not silence the stream. From gain 0.8
    // over 2000 ms the volume is 0.6 after 500 ms and 0.2 after 1500 ms, and the stream stops at
    // 2000 ms.
    p->Stop(false);
    m_manager->Update(500);
    EXPECT_NEAR(p->GetStream()->GetVolume(), 0.6f, 1e-5f);
    m_manager->Update(1000);
    EXPECT_NEAR(p->GetStream()->GetVolume(), 0.2f, 1e-5f);
    EXPECT_TRUE(p->IsPlaying());
    m_manager->Update(500);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->GetGain(), 0.0f);

    // A fade time of 0 reaches the target at the next update.
    p->SetGain(0.5f);
    p->Play(0, -1);
    p->SetFade(true);
    p->SetfadeTime(0);
    p->Stop(false);
    m_manager->Update(10);
    EXPECT_EQ(p->GetStream()->GetVolume(), 0.0f);
}

TEST_F(StreamPlayerTest, DamagedOrOversizedAlbumsAreRefusedOrCut)
{
    std::vector<std::string> many;
    // Songs S0 to S32 are three more than the player keeps. The bank's only entry, S31, belongs to
    // a song that is cut off.
    for (int i = 0; i < 33; ++i) many.push_back("S" + std::to_string(i) + ".wav");
    WriteAlbum("Music/Many.alb", many);
    WriteBank("Music/Many.xwb", {Entry("S31")});
    CXR_StreamPlayer* p = Load("Music\\Many.alb");
    EXPECT_EQ(p->GetSongCount(), 30);
    EXPECT_NE(p->GetLoadMessages().find("only the first 30"), std::string::npos);

    WriteAlbum("Music/Empty.alb", {});
    // From the Music folder, two steps up lead to one folder above the data root.
    WriteAlbum("Music/Up.alb", {"..\\..\\Secret.wav"});
    WriteAlbum("Music/Long.alb", {std::string(130, 'x') + ".wav"});
    const struct {
        const char* album;
        bool insist;
        const char* reason;
    } cases[] = {
        {"Music\\Missing.alb", true, "cannot open"},
        {"..\\Music\\A.alb", true, "outside the data root"},
        {"Music\\Empty.alb", false, "no songs"},
        {"Music\\Up.alb", true, "outside the data root"},
        {"Music\\Long.alb", true, "too long"},
    };
    for (const auto& c : cases) {
        // A fresh player for each case keeps messages and songs of one album from showing up in
        // the next.
        CXR_StreamPlayer player(0);
        EXPECT_FALSE(player.LoadAlbum(c.album, c.insist)) << c.album;
        EXPECT_NE(player.GetLoadMessages().find(c.reason), std::string::npos) << c.album << ": " << player.GetLoadMessages();
        EXPECT_EQ(player.GetSongCount(), 0) << c.album;
        EXPECT_EQ(player.Play(0, -1), 0);
        EXPECT_FALSE(player.IsPlaying());
    }
    CXR_StreamPlayer empty(0);
    empty.LoadAlbum("Music\\Empty.alb", true);
    empty.SetPlayStyle(kPlayStyleShuffle);
    EXPECT_EQ(empty.Play(0, -1), -1) << "a random pick in an empty album picks nothing";
}

TEST_F(StreamPlayerTest, ReleasedPlayersGoAtTheNextUpdate)
{
    CXR_StreamPlayer* p = Load();
    const int slot = p->GetSlotIndex();
    m_manager->ReleaseStreamPlayer(p);
    // Releasing only marks the player: it keeps its slot until the manager's next Update. After
    // that the pointer must not be used, which is why the slot number is read beforehand.
    EXPECT_EQ(m_manager->GetAlbum(slot), p);
    m_manager->Update(10);
    EXPECT_EQ(m_manager->GetAlbum(slot), nullptr);
    EXPECT_EQ(m_manager->streamPlayerCount, 0);
}
