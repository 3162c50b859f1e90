// The jukebox: its file, usage switches with and without the fade preset, the wait before a
// new album, the sound device going and coming back, and damaged files.
#include "SoundTestSupport.h"
#include "libs/soundlib/JukeBox.h"
#include "libs/soundlib/SoundStream.h"
#include "libs/soundlib/StreamPlayer.h"

using SoundTest::Entry;

// Runs the jukebox through the audio manager on files that each test writes first. WriteJukeBox
// lays down two albums with their banks and a jukebox file; Start then brings up the manager that
// reads it. Tests drive the box with SetUsage and the clock with the manager's Update, then check
// players and volumes. Files must therefore be written before Start, and a test that starts twice
// shuts the manager down in between.
class JukeBoxTest : public SoundTest::Fixture {
protected:
    void WriteJukeBox(const std::string& fade, const std::string& extraPresets = "")
    {
        WriteBank("Music/Menu.xwb", {Entry("M0", 22050, 60000)});
        WriteBank("Music/Game.xwb", {Entry("G0", 22050, 60000)});
        WriteAlbum("Music/Menu.alb", {"M0.wav"});
        WriteAlbum("Music/Game.alb", {"G0.wav"});
        // The first preset is well formed. The second carries the odd cases: a quoted album name,
        // an empty gain and a preload text that is neither true nor false. The unknown tag at the
        // end must do no harm.
        WriteText("Music/JukeBox.xml",
                  "<JukeBox>"
                  "<Preset><szAlbumName>Music\\Menu.alb</szAlbumName><Usage>menu</Usage><fGain>0.5</fGain>"
                  "<iPlayStyle>4</iPlayStyle><bPreload>false</bPreload><iCategory>6</iCategory></Preset>"
                  "<Preset><szAlbumName>\"Music\\Game.alb\"</szAlbumName><Usage>Game</Usage><fGain/>"
                  "<iPlayStyle>2</iPlayStyle><bPreload>maybe</bPreload><iCategory>0</iCategory></Preset>" +
                      extraPresets + fade + "<Unknown/></JukeBox>");
    }
    CXR_JukeBox* Box() { return m_manager->jukeBox; }
    // Goes through the entry's player slot, so tests can name players by their preset's position
    // in the file.
    CXR_StreamPlayer* Player(int entry) { return Box()->GetPlayer(Box()->GetEntry(entry).playerSlot); }
};

TEST_F(JukeBoxTest, TheFileGivesAlbumsUsagesAndTheFadePreset)
{
    // The flag is in capitals here and in small letters in other tests; both must switch the fade
    // on.
    WriteJukeBox("<FadePreset attackTime=\"2000\" releaseTime=\"1000\" pauseTime=\"30\">TRUE</FadePreset>");
    Start();
    ASSERT_EQ(Box()->GetAlbumCount(), 2) << Box()->GetLoadMessages();
    EXPECT_EQ(Box()->GetEntry(0).usage, kMusicUsageMenu);
    EXPECT_FLOAT_EQ(Box()->GetEntry(0).gain, 0.5f);
    EXPECT_EQ(Box()->GetEntry(0).playStyle, 4);
    EXPECT_EQ(Box()->GetEntry(0).category, 6);
    EXPECT_EQ(Box()->GetEntry(1).usage, kMusicUsageGame);
    EXPECT_FLOAT_EQ(Box()->GetEntry(1).gain, 1.0f) << "an empty value keeps the default";
    EXPECT_FALSE(Box()->GetEntry(1).preload);
    EXPECT_EQ(Player(1)->GetSongCount(), 1) << "the album name's quotes are removed";
    EXPECT_TRUE(Box()->IsFadeEnabled());
    EXPECT_EQ(Box()->GetAttackTime(), 2000);
    EXPECT_EQ(Box()->GetReleaseTime(), 1000);
    EXPECT_EQ(Box()->GetPauseTime(), 30);
}

TEST_F(JukeBoxTest, WithTheFadePresetTheNewAlbumStartsOnThe31stRequest)
{
    WriteJukeBox("<FadePreset attackTime=\"2000\" releaseTime=\"1000\" pauseTime=\"30\">true</FadePreset>");
    Start();
    EXPECT_TRUE(Box()->SetUsage(kMusicUsageMenu, 0.02f, -1));
    EXPECT_TRUE(Player(0)->IsPlaying());
    // Asking again for the usage that already plays starts nothing, and so returns false.
    EXPECT_FALSE(Box()->SetUsage(kMusicUsageMenu, 0.02f, -1));
    // Runs the full 2000 ms attack, so the menu album is at its target gain before the switch.
    m_manager->Update(2000);
    // The pause of 30 is counted in requests, not milliseconds: at 20 ms a step, 30 ms would be
    // over by the third request. Requests 1 to 30 are refused and the next one starts the album.
    for (int request = 1; request <= 30; ++request) {
        EXPECT_FALSE(Box()->SetUsage(kMusicUsageGame, 0.02f, -1)) << request;
        m_manager->Update(20);
    }
    EXPECT_TRUE(Player(0)->GetTargetGain() == 0.0f) << "the menu album fades out from the first request";
    EXPECT_FALSE(Player(1)->IsPlaying());
    EXPECT_TRUE(Box()->SetUsage(kMusicUsageGame, 0.02f, -1));
    EXPECT_TRUE(Player(1)->IsPlaying());
    EXPECT_EQ(Box()->GetCurrentUsage(), kMusicUsageGame);
    EXPECT_TRUE(Player(1)->IsFading());
    m_manager->Update(1000);
    // The game album's gain is 1.0, its default, so 1000 of 2000 ms gives 0.5.
    EXPECT_NEAR(Player(1)->GetStream()->GetVolume(), 0.5f, 1e-5f) << "fading in over 2000 ms";
}

TEST_F(JukeBoxTest, StoppingStepsThePlayersOnceAFrame)
{
    // An attack of 0 puts the album at full volume after one update, which makes the release step
    // below easy to measure.
    WriteJukeBox("<FadePreset attackTime=\"0\" releaseTime=\"1000\" pauseTime=\"5\">true</FadePreset>");
    Start();
    Box()->SetUsage(kMusicUsageGame, 0.1f, -1);
    m_manager->Update(100);
    EXPECT_NEAR(Player(1)->GetStream()->GetVolume(), 1.0f, 1e-5f);
    // No manager update follows, so the volume can only fall through the 0.1 s passed in here.
    // With a release of 1000 ms that is a tenth; stepping once for each of the two albums would
    // leave 0.8.
    Box()->SetUsage(kMusicUsageMenu, 0.1f, -1);
    // One step of 100 ms inside the stop: 0.9 of the way left, whatever the album count.
    EXPECT_NEAR(Player(1)->GetStream()->GetVolume(), 0.9f, 1e-5f);
}

TEST_F(JukeBoxTest, WithoutTheFadePresetASwitchIsImmediate)
{
    // The extra preset gives the menu usage a second entry, number 2, to compete with entry 0.
    WriteJukeBox("<FadePreset>false</FadePreset>",
                 "<Preset><szAlbumName>Music\\Game.alb</szAlbumName><Usage>Menu</Usage></Preset>");
    Start();
    EXPECT_TRUE(Box()->SetUsage(kMusicUsageMenu, 0.02f, -1));
    EXPECT_EQ(Box()->GetCurrentEntry(), 0) << "the first entry of a usage wins";
    EXPECT_TRUE(Box()->SetUsage(kMusicUsageGame, 0.02f, -1));
    EXPECT_FALSE(Player(0)->IsPlaying());
    EXPECT_TRUE(Player(1)->IsPlaying());
    // No preset has the loading usage: the request returns false, yet it still stops the album of
    // the former usage.
    EXPECT_FALSE(Box()->SetUsage(kMusicUsageLoading, 0.02f, -1));
    EXPECT_FALSE(Player(1)->IsPlaying());
    EXPECT_FALSE(Box()->SetUsage(kMusicUsageLoading, 0.02f, -1));
    // Asking for no music counts as a successful switch, unlike asking for a usage without an
    // album.
    EXPECT_TRUE(Box()->SetUsage(kMusicUsageNone, 0.02f, -1));
    EXPECT_EQ(Box()->GetCurrentUsage(), kMusicUsageNone);
}

TEST_F(JukeBoxTest, MusicComesBackWithTheDevice)
{
    // Both switching paths are tried, fading and immediate, each with a new file and a new
    // manager.
    for (const char* fade : {"<FadePreset attackTime=\"500\" releaseTime=\"500\" pauseTime=\"30\">true</FadePreset>",
                             "<FadePreset>false</FadePreset>"}) {
        WriteJukeBox(fade);
        Start();
        Box()->SetUsage(kMusicUsageMenu, 0.02f, -1);
        m_manager->Update(20);
        m_device.SetActive(false);
        EXPECT_FALSE(Box()->SetUsage(kMusicUsageMenu, 0.02f, -1));
        // 60 steps of 20 ms make 1200 ms, longer than the 500 ms release and more steps than the
        // pause of 30, so nothing is left pending when the device returns.
        for (int i = 0; i < 60; ++i) m_manager->Update(20);
        EXPECT_FALSE(Player(0)->IsPlaying());
        EXPECT_EQ(Box()->GetCurrentUsage(), kMusicUsageMenu) << "the usage is kept while the device is away";
        m_device.SetActive(true);
        // The same usage is asked for again. It was kept while the device was away, so this checks
        // that an unchanged usage does not prevent the restart.
        Box()->SetUsage(kMusicUsageMenu, 0.02f, -1);
        m_manager->Update(20);
        EXPECT_TRUE(Player(0)->IsPlaying()) << fade;
        m_device.SetActive(true);
        // The manager has to go before the next round can start one with the other file.
        CXR_AudioManager::ShutdownManager();
    }
}

TEST_F(JukeBoxTest, DamagedOrOverlongFilesLoseNothingElse)
{
    // Unclosed tags make the whole document unreadable: the box then has no albums but still
    // answers requests.
    WriteText("Music/JukeBox.xml", "<JukeBox><Preset>");
    Start();
    EXPECT_EQ(Box()->GetAlbumCount(), 0);
    EXPECT_NE(Box()->GetLoadMessages().find("could not open or parse"), std::string::npos);
    EXPECT_FALSE(Box()->SetUsage(kMusicUsageMenu, 0.02f, -1));
    CXR_AudioManager::ShutdownManager();

    WriteAlbum("Music/X.alb", {"X.wav"});
    std::string presets;
    // Two presets more than the box holds, all sharing one album and usage, so that only the count
    // can be the reason to refuse them.
    for (int i = 0; i < 14; ++i) presets += "<Preset><szAlbumName>Music\\X.alb</szAlbumName><Usage>Podium</Usage></Preset>";
    // 140 characters against a limit of 127. The preset after it has no album name at all.
    presets += "<Preset><szAlbumName>" + std::string(140, 'a') + "</szAlbumName></Preset>";
    presets += "<Preset><Usage>Menu</Usage></Preset>";
    WriteText("Music/JukeBox.xml", "<JukeBox>" + presets + "</JukeBox>");
    Start();
    EXPECT_EQ(Box()->GetAlbumCount(), 12);
    EXPECT_NE(Box()->GetLoadMessages().find("at most 12 albums"), std::string::npos);
    // Both reasons are found in the same text, so a later message must not replace an earlier one.
    EXPECT_NE(Box()->GetLoadMessages().find("longer than 127"), std::string::npos);
    // The twelve accepted entries still play despite the refused ones.
    EXPECT_TRUE(Box()->SetUsage(kMusicUsagePodium, 0.02f, -1));
}

// Needs no manager or files, since both conversions are static.
TEST(JukeBoxUsageTextTest, EachUsageNamesItselfBackAndTheRestIsNone)
{
    for (int usage = 0; usage < kMusicUsageCount; ++usage)
        EXPECT_EQ(CXR_JukeBox::UsageFromText(CXR_JukeBox::UsageText(usage)), usage) << usage;
    EXPECT_STREQ(CXR_JukeBox::UsageText(kMusicUsageMenu), "Menu");
    EXPECT_STREQ(CXR_JukeBox::UsageText(kMusicUsageGame), "Game");
    // Values on both sides of the valid range give a text instead of reading outside the table of
    // names.
    for (int outside : {-1, -2, int(kMusicUsageCount), 1000}) EXPECT_STREQ(CXR_JukeBox::UsageText(outside), "none") << outside;
}
