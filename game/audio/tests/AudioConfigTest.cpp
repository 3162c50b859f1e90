/*
 * Checks how the sound manager takes its settings from sfx/AudioConfig.xml and what it falls back
 * on. The fixture tests write the file first and start the manager afterwards, because the
 * settings are read when the manager is made. Results are then read from two places: master
 * volumes from the mixer's categories, the remaining settings from the manager's getters. A null
 * GetAudioConfig marks a failed load, with the reason in GetLastError. The name lookup is tested
 * by itself, without a manager.
 */
#include "game/audio/AudioConfig.h"

#include "game/audio/tests/AudioTestSupport.h"

namespace {

class AudioConfigTest : public AudioTest::Fixture {};

// The value is pasted in as text, so figures outside the range, such as 1.7, reach the manager as
// a file would hold them.
std::string Volume(const char* name, const char* value)
{
    return std::string("<MasterVolume><szName>") + name + "</szName><fValueDefault>" + value +
           "</fValueDefault></MasterVolume>";
}

TEST_F(AudioConfigTest, MasterVolumesSetTheirCategoryByNameInAnyCaseClampedIntoZeroToOne)
{
    WriteXml("sfx/AudioConfig.xml", "<AudioConfig>" + Volume("music", "0.6") + Volume("Engine", "1.7") +
                                        Volume("VOICE", "-0.2") + Volume("BOGUS", "0.1") + Volume("sfx", "0.25") +
                                        "</AudioConfig>");
    CXR_SoundManager* manager = StartManager();
    ASSERT_NE(manager->GetAudioConfig(), nullptr) << manager->GetLastError();
    EXPECT_FLOAT_EQ(m_mixer->GetCategory(kSoundCategoryMusic)->masterVolumeRef, 0.6f);
    EXPECT_FLOAT_EQ(m_mixer->GetCategory(kSoundCategoryEngine)->masterVolumeRef, 1.0f);
    EXPECT_FLOAT_EQ(m_mixer->GetCategory(kSoundCategoryVoice)->masterVolumeRef, 0.0f);
    EXPECT_FLOAT_EQ(m_mixer->GetCategory(kSoundCategorySfx)->masterVolumeRef, 0.25f)
        << "an unknown name is skipped, the later entries still apply";
    // These are the categories no entry names. Engine is left out because it stands at 1.0 for
    // another reason, its 1.7 being clamped.
    for (int category : {int(kSoundCategoryMenu), int(kSoundCategoryEnvironment), int(kSoundCategoryMusicMenu),
                         int(kSoundCategoryEffects), 8, 9})
        EXPECT_FLOAT_EQ(m_mixer->GetCategory(category)->masterVolumeRef, 1.0f) << category;
}

TEST_F(AudioConfigTest, AFileWithoutWindPresetGivesTheRecordsTolerancesNotTheManagers)
{
    WriteXml("sfx/AudioConfig.xml",
             "<AudioConfig><PauseStreamProperties><fPauseMusicAttenuator>0.5</fPauseMusicAttenuator>"
             "</PauseStreamProperties><AudioCompressorProperties><m_bEnabled>false</m_bEnabled>"
             "</AudioCompressorProperties><InputLoadEnginePreset><m_inputFactor>2.5</m_inputFactor>"
             "</InputLoadEnginePreset><CrowdProperties><iLowTreshold>7</iLowTreshold></CrowdProperties>"
             "<CodriverVoiceConfig><CodriverVoiceScripts>Voice\\List.txt</CodriverVoiceScripts>"
             "<CodriverVoiceActive>true</CodriverVoiceActive></CodriverVoiceConfig></AudioConfig>");
    CXR_SoundManager* manager = StartManager();
    ASSERT_NE(manager->GetAudioConfig(), nullptr) << manager->GetLastError();
    // Here the least tolerance is 1.0 and the greatest 0.2. With no usable file the manager has
    // 0.2 and 1.0 instead, as the next test expects, so a loaded file changes the wind even when
    // it doesn't mention it.
    EXPECT_FLOAT_EQ(manager->GetWindSettings().minTolerance, 1.0f);
    EXPECT_FLOAT_EQ(manager->GetWindSettings().maxTolerance, 0.2f);
    EXPECT_FLOAT_EQ(manager->GetPauseMusicAttenuator(), 0.5f);
    EXPECT_FALSE(manager->GetCompressorProperties().m_bEnabled);
    EXPECT_FLOAT_EQ(manager->GetCompressorProperties().m_fSlopeBoost, 0.5f) << "absent keys keep the record's default";
    EXPECT_FLOAT_EQ(manager->GetLoadEnginePreset().m_inputFactor, 2.5f);
    EXPECT_TRUE(manager->GetLoadEnginePreset().m_useLoadEngine);
    EXPECT_EQ(manager->GetCrowdProperties().iLowTreshold, 7);
    EXPECT_EQ(manager->GetCrowdProperties().iOffTreshold, 100);
    EXPECT_TRUE(manager->IsCodriverVoiceActive());
    EXPECT_EQ(manager->GetCodriverVoiceScripts(), "Voice\\List.txt");
}

TEST_F(AudioConfigTest, MissingOrUnreadableSettingsKeepTheManagersOwnValues)
{
    struct Case {
        const char* name;
        const char* text; // null: no file
    };
    // In the last case the XML is well formed and a good MUSIC entry follows the bad value. It
    // shows whether one bad value discards the whole file.
    const Case cases[] = {
        {"missing", nullptr},
        {"not XML", "this is not xml <"},
        {"a value of the wrong kind", "<?xml version=\"1.0\"?><AudioConfig><PauseStreamProperties>"
                                      "<fPauseMusicAttenuator>six</fPauseMusicAttenuator></PauseStreamProperties>"
                                      "<MasterVolume><szName>MUSIC</szName><fValueDefault>0.1</fValueDefault>"
                                      "</MasterVolume></AudioConfig>"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case wrote; removing a file that isn't there is no error.
        std::filesystem::remove(m_root / "sfx/AudioConfig.xml");
        if (c.text) WriteText("sfx/AudioConfig.xml", c.text);
        CXR_SoundManager* manager = CXR_SoundManager::GetInstance();
        EXPECT_EQ(manager->GetAudioConfig(), nullptr);
        EXPECT_NE(manager->GetLastError().find("sfx\\AudioConfig.xml"), std::string::npos) << manager->GetLastError();
        EXPECT_FLOAT_EQ(manager->GetWindSettings().minTolerance, 0.2f);
        EXPECT_FLOAT_EQ(manager->GetWindSettings().maxTolerance, 1.0f);
        EXPECT_FLOAT_EQ(manager->GetPauseMusicAttenuator(), 0.3f);
        // In the third case 0.1 here would mean that part of a rejected file had been applied.
        EXPECT_FLOAT_EQ(m_mixer->GetCategory(kSoundCategoryMusic)->masterVolumeRef, 1.0f);
        // Without this the next GetInstance would return the same manager and the next case's file
        // would not be read.
        CXR_SoundManager::DestroyInstance();
    }
}

TEST_F(AudioConfigTest, TheManagerIsMadeOnceAndReadsTheSettingsOnlyThen)
{
    WriteXml("sfx/AudioConfig.xml", "<AudioConfig>" + Volume("MUSIC", "0.4") + "</AudioConfig>");
    CXR_SoundManager* first = StartManager();
    // Moves the volume away from the file's 0.4, so a second read of the settings would show as a
    // change back.
    m_mixer->SetMasterVolumeRef(kSoundCategoryMusic, 0.9f);
    EXPECT_EQ(CXR_SoundManager::GetInstance(), first);
    EXPECT_FLOAT_EQ(m_mixer->GetCategory(kSoundCategoryMusic)->masterVolumeRef, 0.9f);
}

TEST(AudioConfigNames, CategoriesByNameIgnoringCase)
{
    // Numbers are the category indexes and -1 means no such name. The trailing space in "MUSIC "
    // is not trimmed, so that name fails.
    const std::pair<const char*, int> cases[] = {{"MUSIC", 0}, {"sfx", 1},       {"Menu", 2},         {"ENVIRONMENT", 3},
                                                 {"engine", 4}, {"VOICE", 5},    {"music_menu", 6},   {"EFFECTS", 7},
                                                 {"", -1},      {"MUSIC ", -1},  {"AMBIENCE", -1}};
    for (const auto& [name, category] : cases) EXPECT_EQ(soundLib::MasterVolumeCategory(name), category) << name;
}

} // namespace
