/*
 * Drives the sound manager against a test mixer, device and temporary file tree, and checks the
 * state it shares between a race's sounds. Some of that state belongs to one race, such as vehicle
 * sounds, focus and the reverb preset, and some outlives it, such as the generic wheel and
 * collision scripts; ClearAll marks the border. Script bindings and generic scripts are read from
 * files the tests write first, so a file has to exist before the matching load call. Reverb
 * requests pass through the manager to the device, which keeps a state of its own.
 */
#include "game/audio/SoundManager.h"

#include "game/audio/AmbientSoundsManager.h"
#include "game/audio/CarCollisionSoundsManager.h"
#include "game/audio/CarEngineSound.h"
#include "game/audio/CarWheelsSoundManager.h"
#include "game/audio/tests/AudioTestSupport.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/soundlib/JukeBox.h"
#include "platform/engine/Hash.h"

namespace {

class SoundManagerTest : public AudioTest::Fixture {};

// Music and ambience share one slot: choosing a usage of 0 or more drops the ambience, and
// switching the ambience on resets the usage to -1. The two release calls, usage -1 and ambience
// off, leave the other side alone.
TEST_F(SoundManagerTest, MusicUsageAndAmbienceExcludeEachOther)
{
    CXR_SoundManager* manager = StartManager();
    manager->SetAmbienceOn(true);
    EXPECT_TRUE(manager->m_bAmbOn);
    manager->SetMusicUsage(3);
    EXPECT_FALSE(manager->m_bAmbOn);
    EXPECT_EQ(manager->GetMusicUsage(), 3);
    manager->SetAmbienceOn(true);
    EXPECT_TRUE(manager->m_bAmbOn);
    EXPECT_EQ(manager->GetMusicUsage(), -1);
    manager->SetMusicUsage(-1);
    EXPECT_TRUE(manager->m_bAmbOn) << "no music asked: the ambience stays";
    manager->SetAmbienceOn(false);
    manager->SetMusicUsage(kMusicUsageMenu);
    manager->SetAmbienceOn(false);
    EXPECT_EQ(manager->GetMusicUsage(), kMusicUsageMenu) << "switching the ambience off leaves the music";
}

TEST_F(SoundManagerTest, PausingTwiceKeepsTheFirstAttenuatorAndResumingRestoresItWithinOne)
{
    CXR_SoundManager* manager = StartManager();
    CXR_MixerCategory* music = m_mixer->GetCategory(kSoundCategoryMusic);
    music->masterVolumeAttenuator = 0.8f;
    manager->SetPaused(true, false);
    EXPECT_TRUE(manager->m_bPaused);
    // Pausing scales the music attenuator by 0.3, so 0.8 becomes 0.24.
    EXPECT_NEAR(music->masterVolumeAttenuator, 0.24f, 1e-6f);
    manager->SetPaused(true, false);
    // If the second pause saved again, it would store the already lowered 0.24 and the resume
    // would bring back 0.24 instead of 0.8.
    EXPECT_FLOAT_EQ(manager->m_fOriginalAttenuator, 0.8f) << "the second pause saves nothing";
    manager->SetPaused(false, false);
    EXPECT_FALSE(manager->m_bPaused);
    EXPECT_FLOAT_EQ(music->masterVolumeAttenuator, 0.8f);

    music->masterVolumeAttenuator = 1.3f;
    manager->SetPaused(true, false);
    // With the second argument true the call resumes even though the first argument asks for a
    // pause.
    manager->SetPaused(true, true); // a forced resume while paused
    EXPECT_FALSE(manager->m_bPaused);
    EXPECT_FLOAT_EQ(music->masterVolumeAttenuator, 1.0f) << "a saved 1.3 resumes to 1.0";
}

TEST_F(SoundManagerTest, ReverbPresetsNoneSwitchesOffARepeatedIdOnlyUpdatesVolumeAndSpeed)
{
    CXR_SoundManager* manager = StartManager();
    const uint64_t forest = ZUN::Hash64("FOREST");
    manager->SetReverbPreset(forest);
    // The refused request is not remembered either: the stored id stays invalid, so the same
    // preset can still be selected once reverb becomes available.
    EXPECT_FALSE(m_device.IsReverbOn()) << "nothing while reverb is not available";
    EXPECT_EQ(manager->m_reverbPreset, CXR_SoundManager::InvalidReverbId());

    manager->SetReverbAvailable(true);
    manager->StartRaceSounds();
    CXR_SoundComponent* car = manager->CreateVehicleSound(4);
    // The focused car matters here because the manager takes the reverb value from its speed, 88,
    // and the reverb volume from the sfx category, 0.5.
    manager->SetFocusVehicleSound(car, false);
    VehicleSound::Transform t;
    t.speed = 88.0f;
    car->GetInput()->SetTransform(t);
    m_mixer->SetMasterVolume(kSoundCategorySfx, 0.5f);
    manager->SetReverbPreset(forest);
    EXPECT_TRUE(m_device.IsReverbOn());
    EXPECT_EQ(m_device.GetReverbPreset(), forest);
    EXPECT_FLOAT_EQ(m_device.GetReverbValue(), 88.0f);
    EXPECT_FLOAT_EQ(m_device.GetReverbVolume(), 0.5f);

    // Changing the device behind the manager's back shows whether the preset is selected again:
    // the repeated forest id leaves 1234 in place while the value still follows the speed down to
    // 12.
    m_device.SelectReverbPreset(1234); // a change the manager did not ask for stays
    t.speed = 12.0f;
    car->GetInput()->SetTransform(t);
    manager->SetReverbPreset(forest);
    EXPECT_EQ(m_device.GetReverbPreset(), 1234u);
    EXPECT_FLOAT_EQ(m_device.GetReverbValue(), 12.0f);

    manager->SetReverbPreset(ZUN::Hash64("NONE"));
    EXPECT_FALSE(m_device.IsReverbOn());
    // NONE is stored as a preset id like any other, which is distinct from the invalid id that
    // ClearAll puts back.
    EXPECT_EQ(manager->m_reverbPreset, ZUN::Hash64("NONE"));
    manager->ClearAll();
    EXPECT_EQ(manager->m_reverbPreset, CXR_SoundManager::InvalidReverbId());
}

TEST_F(SoundManagerTest, GameSoundsSwitchTheRaceCategoriesOnly)
{
    CXR_SoundManager* manager = StartManager();
    manager->EnableGameSounds(false);
    for (int c = 0; c < CXR_Mixer::kCategoryCount; ++c) {
        // These five categories go silent together; the remaining ones, among them those a menu
        // may still need, must stay enabled through both calls.
        const bool game = c == 1 || c == 3 || c == 4 || c == 5 || c == 7;
        EXPECT_EQ(m_mixer->IsEnabled(c), !game) << c;
    }
    manager->EnableGameSounds(true);
    for (int c = 0; c < CXR_Mixer::kCategoryCount; ++c) EXPECT_TRUE(m_mixer->IsEnabled(c)) << c;
}

TEST_F(SoundManagerTest, TheBindingFileGivesScriptsByIdAndSkipsOtherElements)
{
    // Four elements leave two entries: the Truck is skipped by its element name although its key
    // is Rally2, and the last Vehicle replaces the first one's script under Rally1.
    WriteBinding(Vehicle("Rally1", "Sfx\\Cars\\Rally1.car") + "<Truck key=\"Rally2\" scriptSound=\"x\"/>" +
                 Vehicle("Rally2", "Sfx\\Cars\\Rally2.car") + Vehicle("Rally1", "Sfx\\Cars\\Again.car"));
    CXR_SoundManager* manager = StartManager();
    std::string script;
    EXPECT_FALSE(manager->GetVehicleScript(Id("Rally1"), script)) << "an empty binding answers nothing";
    ASSERT_TRUE(manager->LoadSoundScriptBinding()) << manager->GetLastError();
    ASSERT_EQ(manager->GetVehicleBinding().size(), 2u);
    ASSERT_TRUE(manager->GetVehicleScript(Id("Rally1"), script));
    EXPECT_EQ(script, "Sfx\\Cars\\Again.car") << "a repeated key overwrites";
    EXPECT_FALSE(manager->GetVehicleScript(Id("Rally9"), script));
    // A failed lookup still writes to the output string, so callers have to test the return value
    // rather than look for an empty or unchanged script.
    EXPECT_EQ(script, "ScriptNotFound");

    // Supplied from outside, the file is not read again.
    manager->SetSoundScriptBinding({{Id("Outside"), "Sfx\\Cars\\Out.car"}});
    ASSERT_TRUE(manager->LoadSoundScriptBinding());
    EXPECT_TRUE(manager->GetVehicleScript(Id("Outside"), script));
    // Rally2 came from the first load, so the entries supplied from outside join the table instead
    // of replacing it.
    EXPECT_TRUE(manager->GetVehicleScript(Id("Rally2"), script));
    manager->ClearSoundScriptBinding();
    EXPECT_TRUE(manager->GetVehicleBinding().empty());
    // With the file gone, the load can succeed only without reading. Its failure shows that
    // clearing also ends the state in which the binding counts as already present.
    std::filesystem::remove(m_root / "Sfx/Scripts/SoundScriptVehicleBinding.xml");
    EXPECT_FALSE(manager->LoadSoundScriptBinding());
    EXPECT_TRUE(manager->GetVehicleBinding().empty());
}

TEST_F(SoundManagerTest, TheAmbienceBindingReadsTracksAndTheirWeathersInOrder)
{
    WriteXml("Sfx/AmbienceSongsTracksBinding.xml",
             "<Tracks><Track Key=\"Forest\" Sunny=\"1\" Wet=\"\" Cloudy=\"3\" Rainy=\"4\"/><Song Key=\"X\"/>"
             "<Track Sunny=\"7\"/></Tracks>");
    CXR_SoundManager* manager = StartManager();
    ASSERT_TRUE(manager->LoadAmbienceSongsTracksBinding());
    const auto& table = manager->GetTrackAmbienceBinding();
    ASSERT_EQ(table.size(), 2u);
    // The entries are told apart by id, so the test does not depend on the order of the table.
    for (const auto& entry : table) {
        if (entry.id == ZUN::CObjectId::kEmpty) {
            EXPECT_EQ(entry.indexes, std::vector<int>({7})) << "an empty key is the empty name's id";
        } else {
            EXPECT_EQ(entry.id, ZUN::Hash64("Forest"));
            // The empty Wet value adds no element, so the list closes up: position 1 holds
            // Cloudy's 3, and a position cannot be read as a fixed weather.
            EXPECT_EQ(entry.indexes, std::vector<int>({1, 3, 4}));
        }
    }
    EXPECT_EQ(manager->GetAmbienceTrackIndex(ZUN::Hash64("Forest"), 0), -1) << "no track has an ambience yet";
}

TEST_F(SoundManagerTest, AThirtySixthVehicleSoundIsRefusedAndReported)
{
    CXR_SoundManager* manager = StartManager();
    for (int i = 0; i < CXR_SoundManager::kMaxVehicles; ++i) ASSERT_NE(manager->CreateVehicleSound(4), nullptr) << i;
    // The refusal returns null and registers nothing, so the component count stays at the limit
    // and the cars already created are untouched.
    EXPECT_EQ(manager->CreateVehicleSound(4), nullptr);
    EXPECT_NE(manager->GetLastError().find("35"), std::string::npos) << manager->GetLastError();
    EXPECT_EQ(manager->GetRegisteredComponents().Count(), size_t(CXR_SoundManager::kMaxVehicles));
    manager->ClearAll();
    EXPECT_NE(manager->CreateVehicleSound(4), nullptr) << "a new race starts from none";
}

TEST_F(SoundManagerTest, FocusMovesTheHighlightAndTheTvModeToTheNewCar)
{
    CXR_SoundManager* manager = StartManager();
    CXR_SoundComponent* a = manager->CreateVehicleSound(4);
    CXR_SoundComponent* b = manager->CreateVehicleSound(4);
    manager->SetFocusVehicleSound(a, true);
    EXPECT_TRUE(a->m_bIsHighlighted);
    EXPECT_TRUE(a->m_bExternalTVMode);
    // Lowered by hand as a marker: if setting the same focus applied the TV argument again, the
    // flag would be true afterwards.
    a->m_bExternalTVMode = false;
    manager->SetFocusVehicleSound(a, true);
    EXPECT_FALSE(a->m_bExternalTVMode) << "the same focus again does nothing";
    manager->SetFocusVehicleSound(b, false);
    // The old car has to lose its highlight when focus moves, otherwise two cars would count as
    // the highlighted one.
    EXPECT_FALSE(a->m_bIsHighlighted);
    EXPECT_TRUE(b->m_bIsHighlighted);
    EXPECT_EQ(manager->GetFocus(), b);
}

TEST_F(SoundManagerTest, IsReflectedUnderItsOwnName)
{
    const ZUN::Metadata::Class* cls = ZUN::Metadata::FindClass("CXR_SoundManager");
    ASSERT_NE(cls, nullptr);
    // Members of the nested cull preset are registered under dotted paths, so renaming a field or
    // its parent breaks lookups made by text.
    for (const char* name : {"m_cullPreset.m_cullRange", "m_cullPreset.m_maxCullVehicles", "m_iCullVehicles",
                             "m_apoRegisteredSoundComponents", "m_highlightSoundComponent", "m_reverbPreset"})
        EXPECT_NE(cls->FindProperty(name), nullptr) << name;
    CXR_SoundManager* manager = StartManager();
    // The property reads from the live instance, so this also pins the default cull range at 200.
    EXPECT_EQ(cls->FindProperty("m_cullPreset.m_cullRange")->GetText(manager), "200");
    EXPECT_NE(ZUN::Metadata::FindClass("CXR_SoundComponent"), nullptr);
    EXPECT_NE(ZUN::Metadata::FindClass("CXR_SoundComponent::SAttenuators")->FindProperty("fBonnetAIAttenuator"),
              nullptr);
    EXPECT_NE(ZUN::Metadata::FindClass("soundLib::AudioConfig"), nullptr);
}

} // namespace

namespace {

// Adds nothing to the shared fixture; it gives the script and reverb file tests a suite name of
// their own.
class GenericScriptsTest : public AudioTest::Fixture {};

TEST_F(GenericScriptsTest, TheGenericScriptsOutliveARaceAndARefusedOneKeepsTheOneBefore)
{
    CXR_SoundManager* manager = StartManager();
    // No script has been written yet, so the load fails, the error names the path as it was passed
    // in, and the pointer stays null.
    EXPECT_FALSE(manager->LoadWheelScript("Sfx\\Scripts\\Generic\\GenericRacingWheels.whl", 4, false));
    EXPECT_EQ(manager->GetLastError(),
              "generic wheel sounds: cannot read Sfx\\Scripts\\Generic\\GenericRacingWheels.whl");
    EXPECT_EQ(manager->GetGenericWheels(), nullptr);
    EXPECT_FALSE(manager->LoadCollisionScript("NONE", false));
    EXPECT_EQ(manager->GetGenericCollisions(), nullptr);

    // The bank and its pack come before the scripts are loaded, because both scripts name this one
    // library and loading them needs it.
    WriteBank("Sfx/Wheels/Wheels.xwb", {SoundTest::Entry("Roll")});
    WritePack("Sfx/Wheels/Wheels.xml", Wave("Roll", "r.wav", 4, true));
    WriteText("Sfx/Scripts/Generic/GenericRacingWheels.whl",
              "TXT1\nszFileName Sfx\\Wheels\\Wheels.xml\niTerrains 0\nEndStruct\n");
    WriteText("Sfx/Scripts/Generic/GenericCollision.col",
              "TXT1\nm_szFilename Sfx\\Wheels\\Wheels.xml\nm_iSurfaces 0\nEndStruct\n");
    // The folder names differ in case from the file written above, yet the load succeeds, and
    // GetScriptFile gives back the spelling of the call rather than that of the disk.
    ASSERT_TRUE(manager->LoadWheelScript("sfx\\scripts\\generic\\GenericRacingWheels.whl", 4, false));
    ASSERT_TRUE(manager->LoadCollisionScript("Sfx\\Scripts\\Generic\\GenericCollision.col", false));
    DUN_CarWheelsSoundManager* wheels = manager->GetGenericWheels();
    ASSERT_NE(wheels, nullptr);
    EXPECT_EQ(wheels->GetKind(), 4);
    EXPECT_EQ(wheels->GetScriptFile(), "sfx\\scripts\\generic\\GenericRacingWheels.whl");
    EXPECT_EQ(manager->GetGenericCollisions()->GetScriptFile(), "Sfx\\Scripts\\Generic\\GenericCollision.col");

    manager->StartRaceSounds();
    manager->ClearAll();
    EXPECT_EQ(manager->GetGenericWheels(), wheels) << "a race's end leaves the generic sounds";
    EXPECT_FALSE(manager->LoadWheelScript("Sfx\\Scripts\\Generic\\Missing.whl", 4, false));
    // Comparing with the earlier pointer shows that the old object itself survives the failed
    // load, not a rebuilt equal.
    EXPECT_EQ(manager->GetGenericWheels(), wheels) << "a refused script keeps the one before";
}

TEST_F(GenericScriptsTest, APresetTheDeviceLoadedPlaysWhenTheZoneSelectsIt)
{
    WriteText("Media/Audio/ReverbConfig.tml", "QRV1\nPreset Forest 1.5 0.3 20\n");
    CXR_SoundManager* manager = StartManager();
    std::string error;
    // The device must know the presets before the manager selects one, since the manager passes on
    // just the hash of the name and the device finds the preset by it.
    ASSERT_TRUE(m_device.LoadReverbConfig("Media\\Audio\\ReverbConfig.tml", error)) << error;
    manager->SetReverbAvailable(true);
    manager->StartRaceSounds();
    manager->SetReverbPreset(ZUN::Hash64("Forest"));
    ASSERT_NE(m_device.GetActiveReverb(), nullptr);
    EXPECT_EQ(m_device.GetActiveReverb()->name, "Forest");
    manager->SetReverbPreset(ZUN::Hash64("NONE"));
    EXPECT_EQ(m_device.GetActiveReverb(), nullptr);
}

} // namespace
