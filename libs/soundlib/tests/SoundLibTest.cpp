// The audio manager and its libraries: sharing by name, slots, the pack file's fields read by
// position, damaged packs and banks refused with a reason, and audio switched off.
#include "SoundTestSupport.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "platform/engine/Sound.h"

using SoundTest::Entry;

// Exercises the audio manager's libraries from request to release, using packs and banks written
// to disk by each test. A request passes through the manager to a wave pack and its bank, and the
// library then offers one template for each wave, from which sounds are made. Tests check the
// manager's slots, count and last error along with the returned pointer. Most call Start first;
// the switched-off case initialises the manager itself, because its device setting must be in
// place beforehand.
class SoundLibTest : public SoundTest::Fixture {
protected:
    void WriteSamplePack(const std::string& dir = "Sfx\\A")
    {
        std::string d = dir;
        // The names given to the manager use backslashes, while the fixture's file writers are
        // given forward slashes.
        std::replace(d.begin(), d.end(), '\\', '/');
        // The two waves differ in kind, category and rate, so a test can tell whose values a sound
        // received.
        WriteBank(d + "/A.xwb", {Entry("Beep"), Entry("Hum", 11025)});
        WritePack(d + "/A.xml", Wave("Beep", "beep.wav", 1, false) + Wave("Hum", "hum.wav", 3, true));
    }
};

TEST_F(SoundLibTest, RequestsWithAnyExtensionShareOneLibraryFreedAtTheLastRelease)
{
    Start();
    WriteSamplePack();
    // The extension asked for is replaced by .xml, which is the name the library then goes by.
    CXR_SoundLib* a = m_manager->CreateSoundLib("Sfx\\A\\A.sbk", false, false, nullptr);
    ASSERT_TRUE(a) << m_manager->GetLastError();
    EXPECT_STREQ(a->GetName(), "Sfx\\A\\A.xml");
    EXPECT_EQ(m_manager->CreateSoundLib("Sfx\\A\\A", false, false, nullptr), a);
    // Names match without regard to case. This is the third request for the same library, so three
    // releases are due.
    EXPECT_EQ(m_manager->CreateSoundLib("SFX\\a\\A.XML", false, false, nullptr), a);
    EXPECT_EQ(m_manager->soundLibCount, 1);
    m_manager->DestroySoundLib(a);
    m_manager->DestroySoundLib(a);
    // Two of three releases are done, so the library must still be in its slot. After the last
    // release the pointer may no longer be used, hence the plain slot 0 below.
    EXPECT_EQ(m_manager->soundLibs[a->GetSlotIndex()], a);
    m_manager->DestroySoundLib(a);
    EXPECT_EQ(m_manager->soundLibs[0], nullptr);
    EXPECT_EQ(m_manager->soundLibCount, 0);
}

TEST_F(SoundLibTest, ThirtyLibrariesAtMostAndAFreedSlotIsTakenAgain)
{
    Start();
    std::vector<CXR_SoundLib*> libs;
    // The third argument makes a library without loading its pack, so 30 slots can be filled with
    // no files on disk.
    for (int i = 0; i < 30; ++i) libs.push_back(m_manager->CreateSoundLib(("L" + std::to_string(i)).c_str(), false, true, nullptr));
    for (CXR_SoundLib* l : libs) ASSERT_TRUE(l);
    // The slots run from 0 to 29 and are all taken; the 31st library is refused with the limit in
    // the message.
    EXPECT_EQ(m_manager->CreateSoundLib("L30", false, true, nullptr), nullptr);
    EXPECT_NE(m_manager->GetLastError().find("30"), std::string::npos);
    // Opens a gap in the middle: the next library must take slot 7 rather than a place after the
    // last one.
    m_manager->DestroySoundLib(libs[7]);
    CXR_SoundLib* again = m_manager->CreateSoundLib("L31", false, true, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetSlotIndex(), 7);
    EXPECT_EQ(again->GetTemplateCount(), 0) << "a library made without loading stays empty";
}

TEST_F(SoundLibTest, AShortNameIsLoadedAsItStands)
{
    Start();
    WriteBank("abc.xwb", {Entry("Beep")});
    // The pack file is written without an extension, because a name this short gets none added.
    WritePack("abc", Wave("Beep", "b.wav", 0, false));
    CXR_SoundLib* lib = m_manager->CreateSoundLib("abc", false, false, nullptr);
    ASSERT_TRUE(lib) << m_manager->GetLastError();
    EXPECT_STREQ(lib->GetName(), "abc");
    m_manager->DestroySoundLib(lib);
}

TEST_F(SoundLibTest, PackValuesAreReadByPositionAndBoundToTheBank)
{
    Start();
    // The order matters: Two is written right after One, and its index is expected to be one
    // higher.
    WriteBank("Sfx/P/P.xwb", {Entry("One"), Entry("Two", 44100), Entry("Three")});
    // Four waves, each with its own twist: One is complete, Two has a wrong second tag, Three asks
    // for 0 channels, and the last uses a lower-case tag, is absent from the bank and has an
    // unknown flag text.
    WritePack("Sfx/P/P.xml",
              Wave("One", "one.wav", 4, true, "", 0.5f) +
                  // second value misnamed: no file, the rest still read by position
                  "<Wave><szResourceName>Two</szResourceName><szOther>x</szOther><fAttenuator>0.25</fAttenuator>"
                  "<iCategory>2</iCategory><bIs3D>TRUE</bIs3D><uiChannelsCount>2</uiChannelsCount></Wave>" +
                  "<Other/>" + Wave("Three", "three.wav", 1, false, "<uiChannelsCount>0</uiChannelsCount>") +
                  "<wave><szResourceName>Four</szResourceName><szFileName>four.wav</szFileName><fAttenuator>1</fAttenuator>"
                  "<iCategory>1</iCategory><bIs3D>yes</bIs3D></wave>");
    CXR_SoundLib* lib = m_manager->CreateSoundLib("Sfx\\P\\P.xml", false, false, nullptr);
    ASSERT_TRUE(lib) << m_manager->GetLastError();
    // Tags are matched without regard to case, so "wave" counts, while "Other" is skipped and
    // takes no index.
    ASSERT_EQ(lib->GetTemplateCount(), 4);
    CWavePack* pack = lib->GetWavePack();
    const WavePackWave* one = pack->GetWave(0);
    EXPECT_EQ(one->waveFile, "Sfx\\P\\one.wav");
    EXPECT_TRUE(one->is3D);
    EXPECT_EQ(one->category, 4);
    EXPECT_FLOAT_EQ(one->attenuator, 0.5f);
    EXPECT_EQ(one->channelCount, 1);
    // Indices in the bank start at 1, which leaves 0 free to mean that the name was not found.
    EXPECT_GE(one->channelIndices[0], 1);
    const WavePackWave* two = pack->GetWave(1);
    // Without a file name the folder is not stored either, so the path is empty rather than a bare
    // folder.
    EXPECT_EQ(two->waveFile, "");
    EXPECT_TRUE(two->is3D);
    EXPECT_EQ(two->category, 2);
    ASSERT_EQ(two->channelCount, 2);
    EXPECT_EQ(two->channelIndices[0], one->channelIndices[0] + 1);
    // Only the first channel is bound to the bank; the second keeps its initial 0.
    EXPECT_EQ(two->channelIndices[1], 0);
    EXPECT_EQ(pack->GetWave(2)->channelCount, 1) << "a count of 0 still leaves room for the bank index";
    EXPECT_FALSE(pack->GetWave(3)->is3D) << "\"yes\" leaves the flag";
    EXPECT_EQ(pack->GetWave(3)->channelIndices[0], 0) << "not in the bank";

    EXPECT_EQ(lib->GetSoundTemplate(0)->GetName(), std::string("One"));
    // The valid indices are 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(lib->GetSoundTemplate(4), nullptr);
    // Template look-up by name ignores case as well.
    EXPECT_EQ(lib->GetTemplateByName("tWo"), lib->GetSoundTemplate(1));
    EXPECT_EQ(lib->GetTemplateByName("Five"), nullptr);
    EXPECT_EQ(lib->GetSoundTemplate(1)->GetCategory(), 2);
    EXPECT_FLOAT_EQ(lib->GetSoundTemplate(1)->GetAttenuator(), 0.25f);
    m_manager->DestroySoundLib(lib);
}

TEST_F(SoundLibTest, DamagedPacksAndBanksGiveNoLibraryAndAReason)
{
    Start();
    std::vector<ZUN::WaveBankFile::SourceEntry> one = {Entry("Beep")};
    std::vector<uint8_t> bank;
    std::string error;
    // One good bank is built first, and the damaged ones are copies of it, so each differs from a
    // valid file in a single respect.
    ASSERT_TRUE(ZUN::WaveBankFile::Write(one, bank, error));
    std::vector<uint8_t> rateZero = bank;
    rateZero[16 + 128] = rateZero[16 + 129] = 0;
    // Keeps 40 bytes, so the table points outside the data that is left.
    std::vector<uint8_t> shortBank(bank.begin(), bank.begin() + 40);

    const struct {
        const char* name;
        std::string pack;
        std::vector<uint8_t> bank;
        const char* reason;
    } cases[] = {
        {"NoFile", "", bank, "could not open"},
        {"Broken", "<WavePack><Wave>", bank, "could not open or parse"},
        {"LongName", "<WavePack>" + Fixture::Wave(std::string(128, 'n'), "a.wav", 0, false) + "</WavePack>", bank, "127"},
        {"LongFile", "<WavePack>" + Fixture::Wave("A", std::string(128, 'f'), 0, false) + "</WavePack>", bank, "127"},
        {"NoBank", "<WavePack>" + Fixture::Wave("A", "a.wav", 0, false) + "</WavePack>", {}, "cannot open"},
        {"RateZero", "<WavePack>" + Fixture::Wave("A", "a.wav", 0, false) + "</WavePack>", rateZero, "sample rate 0"},
        {"ShortBank", "<WavePack>" + Fixture::Wave("A", "a.wav", 0, false) + "</WavePack>", shortBank, "outside"},
    };
    for (const auto& c : cases) {
        // An empty pack or bank in the table means that the file is not written. Each case has its
        // own name, so no case can pick up files left by another.
        if (!c.pack.empty()) WriteText(std::string("Sfx/") + c.name + ".xml", c.pack);
        if (!c.bank.empty()) WriteBytes(std::string("Sfx/") + c.name + ".xwb", c.bank);
        EXPECT_EQ(m_manager->CreateSoundLib((std::string("Sfx\\") + c.name).c_str(), false, false, nullptr), nullptr)
            << c.name;
        // The reason is checked as well as the null result; otherwise a case could pass by failing
        // for the wrong cause.
        EXPECT_NE(m_manager->GetLastError().find(c.reason), std::string::npos) << c.name << ": " << m_manager->GetLastError();
        // A failed load must give its slot back, or repeated failures would use up the 30 places.
        EXPECT_EQ(m_manager->soundLibCount, 0) << c.name;
    }
    // One character over the path limit of 259; the name is refused for its length, with no file
    // involved.
    EXPECT_EQ(m_manager->CreateSoundLib(std::string(260, 'p').c_str(), false, false, nullptr), nullptr);
    EXPECT_NE(m_manager->GetLastError().find("259"), std::string::npos);
}

TEST_F(SoundLibTest, WithoutADeviceEveryRequestGivesNull)
{
    Start(false);
    // The files are there, so the null results below come from the missing device and not from a
    // failed load.
    WriteSamplePack();
    EXPECT_TRUE(CXR_AudioManager::IsAudioDisabled());
    EXPECT_EQ(m_manager->CreateSoundLib("Sfx\\A\\A.xml", false, false, nullptr), nullptr);
    EXPECT_EQ(m_manager->CreateStreamPlayers("x", nullptr), nullptr);
    EXPECT_EQ(CXR_AudioManager::GetListener(), nullptr);
    // The manager exists even without a device, so a second initialisation is refused.
    EXPECT_FALSE(CXR_AudioManager::InitManager(&m_device, false)) << "the manager is created once";
}

TEST_F(SoundLibTest, SwitchedOffSoundDisablesTheLibrary)
{
    // Set before InitManager, which reports the switched-off sound by returning false.
    m_device.GetParams().m_bDisableSound = true;
    ASSERT_FALSE(CXR_AudioManager::InitManager(&m_device, false));
    EXPECT_TRUE(CXR_AudioManager::IsAudioDisabled());
    // Start was not called, so the manager is reached through its static accessor. It exists
    // although initialisation returned false, and callers can go on using it.
    EXPECT_EQ(CXR_AudioManager::GetInstance()->CreateSoundLib("Sfx\\A\\A.xml", false, false, nullptr), nullptr);
}

TEST_F(SoundLibTest, SoundsGoBackThroughTheirTemplate)
{
    Start();
    WriteSamplePack();
    CXR_SoundLib* lib = m_manager->CreateSoundLib("Sfx\\A\\A.xml", false, false, nullptr);
    ASSERT_TRUE(lib);
    CXR_SoundTemplate* beep = lib->GetTemplateByName("Beep");
    CXR_Sound* s1 = beep->CreateSound();
    CXR_Sound* s2 = beep->CreateSound();
    CXR_Sound* hum = lib->GetTemplateByName("Hum")->CreateSound();
    ASSERT_TRUE(s1 && s2 && hum);
    // The kind follows the wave's 3D flag: 2 for Beep, 3 for Hum.
    EXPECT_EQ(s1->GetKind(), 2u);
    EXPECT_EQ(hum->GetKind(), 3u);
    EXPECT_EQ(hum->GetBaseFrequency(), 11025);
    EXPECT_EQ(hum->GetCategory(), 3);
    EXPECT_STREQ(s1->GetName(), "Beep");
    // Each template counts only its own sounds, so Hum's is not included.
    EXPECT_EQ(beep->GetSoundCount(), 2u);
    // Taken while all three sounds live, so that the release of one must lower it by exactly 1.
    const int live = ZUN::CSoundManager::GetLiveObjectCount();
    s1->Release();
    EXPECT_EQ(beep->GetSoundCount(), 1u);
    EXPECT_EQ(ZUN::CSoundManager::GetLiveObjectCount(), live - 1);
    // The rest go with the library.
    m_manager->DestroySoundLib(lib);
}
