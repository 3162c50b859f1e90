// The player's settings: language bounds and the language file's records, the world view
// from the launcher's switches, and the saved record (the pads' whole private-data buffer,
// a loaded size the buffer cannot hold refused, a load leaving nothing marked changed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/audio/SoundManager.h"
#include "game/flow/modules/DUNSettings.h"
#include "game/flow/director/DUN_GameModel.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/Resources3dModule.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/OptionsOutput.h"
#include "game/flow/modules/LauncherFunctions.h"
#include "game/input/InputConfigurationManager.h"
#include "game/input/InputDeviceSwitcher.h"
#include "game/menu/controllers/InRaceOptionsController.h"
#include "platform/engine/Hash.h"
#include "libs/iolib/FileLayer.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/InputManager.h"
#include "startdeck/core/LauncherSettings.h"

namespace {

using Settings = CDUNSettings;

// An installation of its own holding the language file of the sample's layout.
class LanguageFileRoot : public ::testing::Test {
protected:
    // Saves the install root, the language folder and the file source, which are process-wide,
    // before changing them. It then builds a small installation under the temporary folder and
    // makes it the install root.
    void SetUp() override
    {
        m_savedRoot = ZUN::GetInstallRoot();
        m_savedFolder = GetLanguageFolder();
        // The file is on disk, whatever source an earlier test left the file layer on.
        m_savedSource = GetGlobalFileSource();
        SetGlobalFileSource(kFileSourceDisk);
        const std::string root = QelTest::TempFolder() + "langroot";
        std::filesystem::create_directories(root + "/Data");
        if (std::FILE* f = std::fopen((root + "/Data/loc_e.dat").c_str(), "wb")) {
            // The second line is the number of records that follow, five here, and each record is
            // closed by EndStruct.
            std::fputs("TXT1\n5\n", f);
            // The folder names carry the record's position in the file, so a test can read from
            // the folder which record a language picked.
            for (const char* dir : {"R0", "R1", "R2", "R3", "R4"})
                std::fprintf(f, "szDir %s\ndwLangCode 9\niKmUnit 1\nEndStruct\n", dir);
            std::fclose(f);
        }
        // Done last, when the language file is already written and closed.
        ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
    }
    void TearDown() override
    {
        // The root goes back first, then the folder and the file source, so later tests find the
        // state from before SetUp.
        ZUN::SetInstallRoot(m_savedRoot.c_str());
        SetLanguageFolder(m_savedFolder.c_str());
        SetGlobalFileSource(m_savedSource);
    }
    int m_savedSource = 0;
    std::string m_savedRoot;
    std::string m_savedFolder;
};

// Runs the object through a stream of that mode over the buffer; the stream's error bits.
uint32_t Pass(SaveSystem::Serializable& object, SaveSystem::BufferStream::Mode mode, std::vector<uint8_t>& buffer,
              size_t* total = nullptr)
{
    // The serializer and the table are declared before the stream, so both are still there when
    // the stream goes.
    SaveSystem::SerializerTable table;
    SaveSystem::SerializableSerializer serializer;
    table.Register(SaveSystem::Serializable::GetMetaClass(), &serializer);
    // Counting needs no memory, so that mode gets a null buffer of size 0. A caller may then pass
    // an empty vector, or a full one whose bytes stay untouched.
    SaveSystem::BufferStream stream(table, mode, mode == SaveSystem::BufferStream::kModeCount ? nullptr : buffer.data(),
                                    mode == SaveSystem::BufferStream::kModeCount ? 0 : buffer.size());
    SaveSystem::SerializeContext context;
    context.pStream = &stream;
    object.Serialize(&context);
    // Read after the object has gone through the stream, when the total covers all of it.
    if (total) *total = stream.GetTotal();
    // The extra bit 0x100 keeps a failure from looking like success when the stream failed with no
    // error bits set: 0 means the pass worked, and anything else means it did not.
    return stream.HasFailed() ? (stream.GetErrorBits() | 0x100) : 0;
}

} // namespace

TEST_F(LanguageFileRoot, EachLanguagePicksItsRecordAndOutOfRangeIsTheFirst)
{
    // Language is the value asked for, stored the one kept after the bounds check, and folder the
    // one named by the record that was picked.
    struct Case {
        uint8_t language;
        uint8_t stored;
        const char* folder;
    };
    // The language is not the record's position: language 1 takes record 4, 3 takes record 1 and 4
    // takes record 3. Values past the last language, 7 and 255 here, are stored as 0 and take
    // record 0.
    const Case cases[] = {{0, 0, "R0"}, {1, 1, "R4"}, {2, 2, "R2"}, {3, 3, "R1"}, {4, 4, "R3"}, {7, 0, "R0"},
                          {255, 0, "R0"}};
    for (const Case& c : cases) {
        Settings settings;
        // From another language, so that the change is applied.
        settings.SetLanguage(c.language == 0 || c.language >= 5 ? 2 : 0);
        // The starting language never equals the stored one: rows that end at 0 (0, 7 and 255)
        // start from 2, and languages 1 to 4 start from 0. Without that the call would be the
        // no-change case and the folder would not be set.
        settings.SetLanguage(c.language);
        EXPECT_EQ(settings.GetCurrent().m_iLanguage, c.stored) << int(c.language);
        EXPECT_STREQ(settings.GetLanguageFolder(), c.folder) << int(c.language);
        // The folder has two readers, the settings themselves and the process-wide one the rest of
        // the game asks, and both must agree.
        EXPECT_EQ(GetLanguageFolder(), c.folder) << int(c.language);
    }
}

TEST_F(LanguageFileRoot, TheLanguageAlreadySavedChangesNothing)
{
    Settings settings;
    settings.SetLanguage(3);
    EXPECT_EQ(settings.GetLanguageChangedMark(), 1);
    // The language goes into the saved block at once, without waiting for a save.
    EXPECT_EQ(settings.GetSaved().m_iLanguage, 3);
    // A save clears the mark; the same language again leaves it clear and the folder alone.
    std::vector<uint8_t> buffer(1 << 16);
    EXPECT_EQ(Pass(settings, SaveSystem::BufferStream::kModeWrite, buffer), 0u);
    EXPECT_EQ(settings.GetLanguageChangedMark(), 0);
    // A name that no record in the file gives: if the second call applied the language again, it
    // would overwrite this one with R1.
    SetLanguageFolder("Elsewhere");
    settings.SetLanguage(3);
    EXPECT_EQ(settings.GetLanguageChangedMark(), 0);
    EXPECT_EQ(GetLanguageFolder(), "Elsewhere");
}

TEST_F(LanguageFileRoot, AFolderOutsideTheDataIsRefused)
{
    const std::string root = ZUN::GetInstallRoot();
    // Opening for writing empties the file SetUp made, so only these two records remain.
    if (std::FILE* f = std::fopen((root + "/Data/loc_e.dat").c_str(), "wb")) {
        // Record 0 climbs out of the data folder with parent steps, and record 1 is an absolute
        // path.
        std::fputs("TXT1\n2\nszDir ..\\..\\etc\ndwLangCode 9\niKmUnit 1\nEndStruct\nszDir /tmp\ndwLangCode 9\niKmUnit 1\nEndStruct\n", f);
        std::fclose(f);
    }
    // A marker for the folder in force, so that a refused record can be seen to leave it as it
    // was.
    SetLanguageFolder("Kept");
    Settings settings;
    // A refused folder makes the read itself return false, so the caller can tell that nothing was
    // applied.
    EXPECT_FALSE(settings.ReadLanguageFile());
    EXPECT_EQ(GetLanguageFolder(), "Kept");
    settings.SetLanguage(3); // record 1: an absolute folder
    EXPECT_EQ(GetLanguageFolder(), "Kept");
}

TEST(GameSettings, TheLaunchersSwitchesAndQualityShapeTheWorldView)
{
    // The braces zero the whole record first, so the two switches not named below, the reserved
    // one and the hi-res textures, stay 0.
    LauncherSettings record{};
    record.fog = record.depthOfField = record.wetEffects = record.bloom = record.dynamicShadows = record.particles =
        record.motionBlur = 1;
    WorldViewSettings view;
    // Quality 4 gives multisample level 2, as in the list at the end of the test.
    Settings::AdjustWorldView(view, &record, 4);
    EXPECT_EQ(view.m_iMultisample, 2);
    record.particles = 0;
    // The same view is adjusted a second time, with particles off and quality 3. An odd quality
    // has no level of its own, so the 2 left by the first call must go back to 0.
    Settings::AdjustWorldView(view, &record, 3);
    EXPECT_EQ(view.m_iMultisample, 0);
    // Particles are feature 5 in the view, although the race request in the next test keeps them
    // in byte 6.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(view.m_bFeatures[i], i != 5) << "feature " << i;
    EXPECT_TRUE(view.m_bEnabled);
    EXPECT_EQ(view.m_iMode, 1);
    EXPECT_FLOAT_EQ(view.m_fAspectRatio, 16.0f / 9.0f);
    // Qualities 2, 4 and 6 step through levels 1 to 3, while 8 and 0 both give no multisampling.
    for (const auto& [quality, level] : std::vector<std::pair<int, int>>{{2, 1}, {4, 2}, {6, 3}, {8, 0}, {0, 0}})
        EXPECT_EQ(Settings::MultisampleLevelOf(quality), level) << quality;
}

// The settings made while the launcher holds its record take each of its graphics switches
// that is 0 into the race's request, that switch's byte alone (wet effects the mode's too):
// what the race world is built with. The reserved switch and the hi-res textures' (read at
// the application's start) leave the request whole.
TEST(GameSettings, EachLauncherSwitchOffReachesTheRaceRequestAlone)
{
    // Static so that the lambda below, which has to become a plain function pointer and so
    // captures nothing, can return its address.
    static LauncherSettings s_record;
    LauncherFunctions table{};
    table.GetGameSettingsStruct = [] { return static_cast<const LauncherSettings*>(&s_record); };
    // From here the settings read the launcher's record through this table. The table is a local,
    // so it is taken out again at the end of the test.
    SetLauncherFunctions(&table);
    // The pointer to member lets a row name the switch it turns off. A byte of -1 never equals an
    // index in the check below, so for those rows all bytes are expected to stay 1.
    const struct {
        const char* name;
        int32_t LauncherSettings::*field;
        int byte; // -1: none
    } cases[] = {{"fog", &LauncherSettings::fog, 0},
                 {"depth of field", &LauncherSettings::depthOfField, 1},
                 {"wet effects", &LauncherSettings::wetEffects, 2},
                 {"bloom", &LauncherSettings::bloom, 3},
                 {"dynamic shadows", &LauncherSettings::dynamicShadows, 4},
                 {"particles", &LauncherSettings::particles, 6},
                 {"motion blur", &LauncherSettings::motionBlur, 7},
                 {"reserved", &LauncherSettings::reserved, -1},
                 {"hi-res textures", &LauncherSettings::hiResTextures, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is built anew for each row, all switches on and then one off, so no row sees
        // the switch of the row before.
        std::memset(&s_record, 0, sizeof s_record);
        for (int32_t* on : {&s_record.fog, &s_record.depthOfField, &s_record.wetEffects, &s_record.bloom,
                            &s_record.dynamicShadows, &s_record.particles, &s_record.motionBlur, &s_record.reserved,
                            &s_record.hiResTextures})
            *on = 1;
        // The member access c.field binds first, so this writes through the pointer to member held
        // in the row.
        s_record.*c.field = 0;
        // Made only after the record is complete, because the settings take the launcher's
        // switches when they are constructed.
        Settings settings;
        const RaceConstruction::RaceRequest request = Resources3dModule::MakeRaceRequest(settings.GetWorldView());
        // The request's three words of eight bytes each, laid out with the lowest byte first
        // whatever the machine's own byte order: word 2, shift 0 lands in byte 16.
        uint8_t bytes[24];
        for (int w = 0; w < 3; ++w)
            for (int b = 0; b < 8; ++b) bytes[w * 8 + b] = uint8_t(request.aWords[w] >> (8 * b));
        // The nine bytes run past the first word: byte 8 is the lowest of the second. Bytes 5 and
        // 8 belong to no switch in the table and must be 1 in every row.
        for (int i = 0; i < 9; ++i) EXPECT_EQ(bytes[i], i == c.byte ? 0 : 1) << "byte " << i;
        // Wet effects are the one switch seen in two places, byte 2 and the mode in byte 16.
        EXPECT_EQ(bytes[16], c.byte == 2 ? 0 : 1) << "the mode";
    }
    // Must come before the local table goes out of scope, or later settings would call through a
    // dangling pointer.
    SetLauncherFunctions(nullptr);
}

TEST(GameSettings, AControllerAlwaysSavesItsWholeBuffer)
{
    Settings::SControllerConfig small, full;
    // Only 10 bytes are said to be in use, against a full buffer in the other object. Equal totals
    // then show that the size in use does not change the length of the record.
    small.m_uiBufferSize = 10;
    full.m_uiBufferSize = Settings::SControllerConfig::kBufferSize;
    std::vector<uint8_t> none;
    size_t smallTotal = 0, fullTotal = 0;
    EXPECT_EQ(Pass(small, SaveSystem::BufferStream::kModeCount, none, &smallTotal), 0u);
    EXPECT_EQ(Pass(full, SaveSystem::BufferStream::kModeCount, none, &fullTotal), 0u);
    EXPECT_EQ(smallTotal, fullTotal);
    // The two bounds together say that the whole 6144 bytes are there, with fewer than 64 more for
    // the other fields and what the stream puts around them.
    EXPECT_GT(smallTotal, 6144u);
    EXPECT_LT(smallTotal, 6144u + 64u);
}

TEST(GameSettings, ALoadedPrivateDataSizeOverTheBufferIsAStreamError)
{
    Settings::SControllerConfig written;
    // One byte more than the buffer holds. Writing does not refuse it, so the bad size really
    // reaches the saved bytes and the check on loading is what gets tested.
    written.m_uiBufferSize = 6145;
    written.EnsureBuffer()[0] = 0x5A;
    written.m_iControllerCfg = 3;
    // Room for the 6144 bytes of private data and the small rest of the record.
    std::vector<uint8_t> buffer(8192);
    ASSERT_EQ(Pass(written, SaveSystem::BufferStream::kModeWrite, buffer), 0u);
    Settings::SControllerConfig read;
    // A marker: after the refused load the size must still be 12, so the bad value was not stored
    // before it was checked.
    read.m_uiBufferSize = 12;
    EXPECT_NE(Pass(read, SaveSystem::BufferStream::kModeRead, buffer), 0u);
    EXPECT_EQ(read.m_uiBufferSize, 12u);

    // The largest size allowed. The record is written over the refused one from the start of the
    // buffer and read into the same object, so a failed load does not spoil a later good one.
    written.m_uiBufferSize = 6144;
    ASSERT_EQ(Pass(written, SaveSystem::BufferStream::kModeWrite, buffer), 0u);
    EXPECT_EQ(Pass(read, SaveSystem::BufferStream::kModeRead, buffer), 0u);
    EXPECT_EQ(read.m_uiBufferSize, 6144u);
    EXPECT_EQ(read.m_pBuffer[0], 0x5A);
    EXPECT_EQ(read.m_iControllerCfg, 3);
}

// A configuration bound to its map saves the map's bindings as the input manager gives them
// (the rest of the buffer zero) and puts them back on a load; bytes the map refuses fail it.
TEST(GameSettings, AControllerKeepsItsMapsBindingsThroughASaveAndALoad)
{
    constexpr const char* kScript = "map GameActionMap keyboard\nMODE0_ACCELERATE key UP\nMODE0_SHIFTUP key A\n";
    // Lives outside the block below, since it carries the saved bytes from the first input manager
    // to the second.
    std::vector<uint8_t> buffer(8192);
    std::vector<uint8_t> expected;
    {
        // This manager ends with the block. The configurations are not handed a manager, so only
        // one may exist at a time for them to find the right one.
        ZUN::CInputManager input;
        ASSERT_TRUE(input.LoadActionMaps(kScript));
        // Moves the binding from UP, the script's own, to Q. The check after the load can then
        // tell a restored binding from one that merely came from the script.
        ASSERT_TRUE(input.ChangeInputAction("GameActionMap", ZUN::Hash64("MODE0_ACCELERATE"), 4,
                                            {{ZUN::CInputManager::BoundControl::kKey, "Q"}}));
        size_t size = 0;
        // Called with no buffer, it gives only the size needed; the second call fills a buffer of
        // just that size.
        ASSERT_TRUE(input.GetPrivateData("GameActionMap", 4, nullptr, 0, &size));
        expected.resize(size);
        ASSERT_TRUE(input.GetPrivateData("GameActionMap", 4, expected.data(), size, &size));
        Settings::SControllerConfig written;
        // The map's name and the device number bind the configuration to its map; 4 is the
        // keyboard. Without them there would be no bindings to fetch on a save or to put back on a
        // load.
        written.m_szActionMap = "GameActionMap";
        written.m_iPad = 4;
        // Dirties the last byte, far behind the map's data, so that the check for 0 below proves
        // that the save clears the rest of the buffer instead of leaving old bytes there.
        written.EnsureBuffer()[Settings::SControllerConfig::kBufferSize - 1] = 0x5A;
        ASSERT_EQ(Pass(written, SaveSystem::BufferStream::kModeWrite, buffer), 0u);
        // The test never set this size: the save took it from the map's own data.
        EXPECT_EQ(written.m_uiBufferSize, expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.m_pBuffer));
        EXPECT_EQ(written.m_pBuffer[Settings::SControllerConfig::kBufferSize - 1], 0) << "the rest is zero";
    }
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kScript));
    // Bound to the same map and device before the pass, so that the load has a place to put the
    // bindings.
    Settings::SControllerConfig read;
    read.m_szActionMap = "GameActionMap";
    read.m_iPad = 4;
    ASSERT_EQ(Pass(read, SaveSystem::BufferStream::kModeRead, buffer), 0u);
    // The script was loaded again with UP, so Q can only have come from the saved bytes.
    const auto controls = input.GetInputActionControls("GameActionMap", ZUN::Hash64("MODE0_ACCELERATE"), 4);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls.front().name, "Q") << "the saved binding is back";

    // The same bytes for a pad's map: refused, and the load fails.
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 1\nMODE0_ACCELERATE button A\n"));
    // Bound to pad 1, whose map has just replaced the keyboard's as the one the saved bytes would
    // go to.
    Settings::SControllerConfig pad;
    pad.m_szActionMap = "GameActionMap";
    pad.m_iPad = 1;
    EXPECT_NE(Pass(pad, SaveSystem::BufferStream::kModeRead, buffer), 0u);
    // The refused bytes must not have touched the map: the button from its script is still bound.
    EXPECT_EQ(input.GetInputActionControls("GameActionMap", ZUN::Hash64("MODE0_ACCELERATE"), 1).front().name, "A");
}

TEST(GameSettings, AfterALoadTheCurrentBlockIsTheSavedOneAndNothingIsMarked)
{
    Settings settings;
    // Fresh settings start with these values, before any save has been read.
    EXPECT_EQ(settings.GetCurrent().m_iDifficultyLevel, 1);
    EXPECT_EQ(settings.GetCurrent().m_iOpponentsNumber, 7);
    EXPECT_TRUE(settings.GetCurrent().m_bAutoTransmission);
    EXPECT_TRUE(settings.GetCurrent().m_bShowRacingLine);
    // A copy, so the block in force stays unchanged until SetCurrent compares the two and sets the
    // mark.
    Settings::SBlock edited = settings.GetCurrent();
    edited.m_iNumLaps = 3;
    edited.m_fAutoBrake = 0.5f;
    settings.SetCurrent(edited, settings.GetControllers());
    EXPECT_EQ(settings.GetCurrent().m_iChangedMark, 1);
    std::vector<uint8_t> buffer(1 << 16);
    ASSERT_EQ(Pass(settings, SaveSystem::BufferStream::kModeWrite, buffer), 0u);

    Settings loaded;
    // The new object starts with 0 laps, so the 3 found after the load must have come from the
    // buffer.
    EXPECT_EQ(loaded.GetCurrent().m_iNumLaps, 0);
    ASSERT_EQ(Pass(loaded, SaveSystem::BufferStream::kModeRead, buffer), 0u);
    EXPECT_EQ(loaded.GetCurrent().m_iNumLaps, 3);
    EXPECT_FLOAT_EQ(loaded.GetCurrent().m_fAutoBrake, 0.5f);
    // The load fills both blocks, current and saved. If they differed, the settings would look
    // edited straight after loading.
    EXPECT_TRUE(loaded.GetCurrent().SameValues(loaded.GetSaved()));
    EXPECT_EQ(loaded.GetCurrent().m_iChangedMark, 0);
    EXPECT_EQ(loaded.GetSoundChangedMark(), 0);
    // The same block again is no change.
    loaded.SetCurrent(loaded.GetCurrent(), loaded.GetControllers());
    EXPECT_EQ(loaded.GetCurrent().m_iChangedMark, 0);
}

TEST(GameSettings, TheGameModelOwnsTheSettingsInForce)
{
    {
        // The model is in a block of its own: the settings become the instance in force when it is
        // made and are withdrawn when it ends, so the pointer is null afterwards instead of
        // dangling.
        CDUN_GameModel model;
        ASSERT_NE(model.GetSettings(), nullptr);
        EXPECT_EQ(CDUNSettings::GetInstance(), model.GetSettings());
    }
    EXPECT_EQ(CDUNSettings::GetInstance(), nullptr);
}

// A loaded progression's options reach the running game: each volume its own settings
// channel (clamped to the settings' 0 to 10), the gamma the process-wide value the race
// cameras read; with the model gone they go nowhere.
TEST(GameSettings, TheOptionsAppliedReachTheSettingsVolumesAndTheProcessGamma)
{
    // The gamma belongs to the process, not to the model, and outlives it, so the test puts the
    // earlier value back at the end.
    const float gammaBefore = DefaultOptionsModule::GetProcessGamma();
    GameData::Options options;
    // Four different volumes, so that two exchanged channels would show. The 12 and the -2 lie
    // outside the settings' range and must arrive as 10 and 0.
    options.SetMusic(3);
    options.SetRaceSfx(12);
    options.SetMenuSfx(7);
    options.SetCoDriverVol(-2);
    options.SetGammaCorrectionValue(-0.35f);
    {
        CDUN_GameModel model;
        CDUNSettings* settings = model.GetSettings();
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(GameData::OptionsOutput::Get(), nullptr);
        // The options do not know the settings; they hand their values to the registered output,
        // which the model provides while it lives.
        options.ApplyAudioAndGamma();
        struct Channel {
            const char* name;
            uint8_t CDUNSettings::*volume;
            int expected;
        };
        const Channel channels[] = {
            {"music", &CDUNSettings::m_iMusicVolume, 3},
            {"race effects", &CDUNSettings::m_iSoundFXVolume, 10},
            {"menu effects", &CDUNSettings::m_iMenuFXVolume, 7},
            {"co-driver", &CDUNSettings::m_iVoiceVolume, 0},
        };
        // The volumes are bytes, so they are turned into int to be compared and printed as numbers
        // instead of characters.
        for (const Channel& channel : channels)
            EXPECT_EQ(int(settings->*channel.volume), channel.expected) << channel.name;
        EXPECT_FLOAT_EQ(DefaultOptionsModule::GetProcessGamma(), -0.35f);
    }
    EXPECT_EQ(GameData::OptionsOutput::Get(), nullptr) << "the model takes its output away";
    // A new value, so that a write getting through after the model is gone would change the gamma
    // from -0.35 to 0.5.
    options.SetGammaCorrectionValue(0.5f);
    options.ApplyAudioAndGamma();
    EXPECT_FLOAT_EQ(DefaultOptionsModule::GetProcessGamma(), -0.35f);
    // Puts back the value read at the top, since the gamma would otherwise stay changed for the
    // tests that follow.
    DefaultOptionsModule::SetProcessGamma(gammaBefore);
}

TEST(GameSettings, TheGameModelMakesTheSoundManagerAndTakesOnlyItsOwnAway)
{
    // A manager left by an earlier test would hide whether the model makes its own, so the test
    // starts with none.
    CXR_SoundManager::DestroyInstance();
    {
        CDUN_GameModel model;
        EXPECT_NE(CXR_SoundManager::PeekInstance(), nullptr) << "made before the settings";
    }
    // PeekInstance only looks and makes nothing, which is why it is used for the checks;
    // GetInstance on the next line makes a manager when there is none.
    EXPECT_EQ(CXR_SoundManager::PeekInstance(), nullptr) << "the model's own manager goes with it";
    CXR_SoundManager* earlier = CXR_SoundManager::GetInstance();
    {
        CDUN_GameModel model;
        // With a manager already there, the model uses it and does not own it, so its end must
        // leave the same pointer in place.
        EXPECT_EQ(CXR_SoundManager::PeekInstance(), earlier);
    }
    EXPECT_EQ(CXR_SoundManager::PeekInstance(), earlier) << "a manager made before the model stays";
    // The test made this one itself, so it also takes it away.
    CXR_SoundManager::DestroyInstance();
}

TEST(GameSettings, ForceFeedbackFollowsEachPadsVibrationFlag)
{
    ZUN::CInputManager input;
    // Pads 0 and 1 have the game's map, pad 2 only the orbit's and pad 3 none. Only the first two
    // are in reach of the vibration flags.
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap keyboard\nMODE0_LEFT key LEFT\n"
                                     "map GameActionMap pad 0\nMODE0_LEFT axis LX -\n"
                                     "map GameActionMap pad 1\nMODE0_LEFT axis LX -\n"
                                     "map OrbitScript pad 2\nMODE0_LEFT axis LX -\n"));
    // Pads 1 and 2 start with their motors on, so that pad 1 being switched off and pad 2 being
    // left alone can both be seen.
    input.SetPadMotorsEnabled(1, true);
    input.SetPadMotorsEnabled(2, true);
    CDUNSettings settings;
    // The flag is stored the other way round: 1 means no vibration, and 0 means the motors may
    // run.
    settings.GetControllers().Get(1)->m_iNotVibration = 1;
    settings.ApplyAll();
    EXPECT_TRUE(input.ArePadMotorsEnabled(0)) << "vibration on";
    EXPECT_FALSE(input.ArePadMotorsEnabled(1)) << "vibration off";
    EXPECT_TRUE(input.ArePadMotorsEnabled(2)) << "no game action map: untouched";
    EXPECT_FALSE(input.ArePadMotorsEnabled(3));
    settings.GetControllers().Get(1)->m_iNotVibration = 0;
    // Applies one pad alone, after its flag was cleared; changing the flag by itself does not
    // reach the motors.
    settings.ApplyForceFeedback(1);
    EXPECT_TRUE(input.ArePadMotorsEnabled(1));
    // The pads' entries are numbered 0 to 4, so 5 and -1 are the values just outside on either
    // side.
    settings.ApplyForceFeedback(5); // no such pad: nothing
    settings.ApplyForceFeedback(-1);
}

// The in-race options page switches the first pad's vibration in the settings in force: its
// motors follow, the other pads keep their flags, and only a change marks the settings.
TEST(GameSettings, TheInRaceOptionsSwitchTheFirstPadsVibrationOnly)
{
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_LEFT axis LX -\n"
                                     "map GameActionMap pad 1\nMODE0_LEFT axis LX -\n"));
    CDUNSettings settings;
    // Making the settings puts them in force. The page below is given nothing but null pointers
    // and reaches them through this.
    ASSERT_EQ(IVibrationSettings::GetCurrent(), static_cast<IVibrationSettings*>(&settings));
    // Pad 1 starts with vibration off, the opposite of pad 0, so an event that wrote to all pads
    // would be noticed when it switches pad 0 on.
    settings.GetControllers().Get(1)->m_iNotVibration = 1;
    settings.SetSavePending(false);
    InRaceOptionsController page(nullptr, nullptr, nullptr, nullptr);
    // The steps run in order, each from the state the one before left: on to off, off to on, then
    // on again with no change and so no mark. The name in small letters and the unknown one are
    // ignored, so the pad stays on.
    struct Step {
        const char* event;
        bool padZeroOn;
        bool marked;
    } steps[] = {
        {"VIBRATION_NO", false, true},
        {"CONFIRM_VIBRATION", true, true},
        {"CONFIRM_VIBRATION", true, false},
        {"vibration_no", true, false},
        {"OTHER", true, false},
    };
    for (const Step& step : steps) {
        // Cleared before each event, so the mark read afterwards is that event's own.
        settings.SetSavePending(false);
        page.SendEvent(step.event, ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(settings.IsVibrationOn(0), step.padZeroOn) << step.event;
        EXPECT_EQ(input.ArePadMotorsEnabled(0), step.padZeroOn) << step.event;
        EXPECT_EQ(settings.IsSavePending(), step.marked) << step.event;
        EXPECT_FALSE(settings.IsVibrationOn(1)) << step.event << ": the other pads keep their flags";
        EXPECT_FALSE(input.ArePadMotorsEnabled(1)) << step.event;
    }
    EXPECT_FALSE(settings.IsVibrationOn(5)) << "no such pad";
    // Writing to a pad that does not exist is ignored, just as asking for one gives false above.
    settings.SetVibration(5, true);
    settings.SetVibration(-1, false);
}

namespace {

// Writes a file into the installation's Data folder, replacing one of the same name. The folder
// must exist already, as it does in the fixture's root.
void WriteDataFile(const std::string& root, const char* name, const char* text)
{
    if (std::FILE* f = std::fopen((root + "/Data/" + name).c_str(), "wb")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

} // namespace

TEST_F(LanguageFileRoot, StartupLoadsEachSlotsMapsThenAppliesTheLanguageAndThePads)
{
    const std::string root = QelTest::TempFolder() + "langroot";
    // Pads 1 and 2 have no menu map of their own here and are expected to take pad 0's button A,
    // while pad 3 keeps its own B.
    WriteDataFile(root, "JoyMenuScript.tml",
                  "map PLIX_MENU_SCRIPT keyboard\nOK key RETURN\nmap PLIX_MENU_SCRIPT pad 0\nOK button A\n"
                  "map PLIX_MENU_SCRIPT pad 3\nOK button B\n");
    // The pad's script binds only the negative half of the axis, and the wheel's default script
    // below the whole axis. Both are named LX, so the axis check further down is what tells them
    // apart.
    WriteDataFile(root, "JoyGameScript1.tml", "map GameActionMap pad 0\nMODE0_LEFT axis LX -\n");
    WriteDataFile(root, "JoyKeyboardScript.tml", "map GameActionMap keyboard\nMODE0_LEFT key LEFT\n");
    WriteDataFile(root, "WheelGameScript_Default.tml", "map GameActionMap pad 0\nMODE0_LEFT axis LX\n");
    WriteDataFile(root, "OrbitScript.tml", "map OrbitScript keyboard\nTurnLeft key Q\nmap OrbitScript pad 0\nTurnLeft button X\n");
    // The wheel's orbit script is refused: the wheel keeps the pad's.
    WriteDataFile(root, "Wheel_OrbitScript.tml", "map OrbitScript pad 0\nTurnLeft wheel LX\n");
    ZUN::CInputManager input;
    // Pad 2 is the wheel. No configuration knows its name, so it has to get the default wheel
    // script.
    input.SetPadConnected(2, true);
    input.SetPadWheel(2, true, "Unknown Wheel");
    // The switcher is one object for the whole process, so the test sets the device itself and
    // does not rely on what earlier tests left.
    CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 0;
    // A choice made before the maps are loaded is gone with them.
    CXR_InputDeviceSwitcher::GetInstance()->m_bChosenThisRun = true;
    CDUNSettings settings;
    // Written straight into the current block, which applies nothing by itself: the folder R1
    // checked further down must come from the start-up.
    settings.GetCurrent().m_iLanguage = 3;
    ASSERT_FALSE(settings.IsStarted());
    settings.ApplyStartup();
    EXPECT_TRUE(settings.IsStarted());
    const uint64_t left = ZUN::Hash64("MODE0_LEFT");
    // Room for two controls although one is expected, so that a second binding would show in the
    // count returned.
    const char* names[2] = {};
    // Slot by slot (the keyboard's and the first pad's exchanged: the keyboard drives): the
    // menus' map (pad 3 its own), the game's map from the pad's, the wheel's or the
    // keyboard's script, the orbit's.
    const struct {
        // The last field is the device whose map the slot reads in the race. Slots 0 and 4 are
        // exchanged (0 reads 4, and 4 reads 0), while the others read their own.
        int slot;
        const char* menuOk;
        const char* gameLeft;
        const char* orbitLeft;
        int reads;
    } slots[] = {
        {0, "A", "LEFT", "Q", 4}, {1, "A", "LX", "X", 1}, {2, "A", "LX", "X", 2}, {3, "B", "LX", "X", 3}, {4, "RETURN", "LX", "X", 0},
    };
    // The exchange covers the game's and the orbit's maps but not the menus': slot 0 has the
    // keyboard's LEFT and Q yet still the pad's A, and slot 4 keeps RETURN in the menus while it
    // holds the pad's LX and X.
    for (const auto& c : slots) {
        SCOPED_TRACE(c.slot);
        ASSERT_EQ(input.FindInputAction("PLIX_MENU_SCRIPT", ZUN::Hash64("OK"), c.slot, names, 2), 1);
        EXPECT_STREQ(names[0], c.menuOk);
        ASSERT_EQ(input.FindInputAction("GameActionMap", left, c.slot, names, 2), 1);
        EXPECT_STREQ(names[0], c.gameLeft);
        ASSERT_EQ(input.FindInputAction("OrbitScript", ZUN::Hash64("TurnLeft"), c.slot, names, 2), 1);
        EXPECT_STREQ(names[0], c.orbitLeft);
        EXPECT_EQ(input.GetSlotSource("GameActionMap", c.slot), c.reads);
        // The start-up also binds each configuration to its map and its slot, which a later save
        // or load needs to reach the bindings.
        EXPECT_STREQ(settings.GetControllers().Get(c.slot)->m_szActionMap, "GameActionMap");
        EXPECT_EQ(settings.GetControllers().Get(c.slot)->m_iPad, c.slot);
    }
    // The wheel's whole axis (the default wheel script) against a pad's half.
    const int wheel = input.FindActionMapForDevice("GameActionMap", 2);
    const int pad = input.FindActionMapForDevice("GameActionMap", 1);
    // Pad 2 was connected above; pad 1 has to be as well before its axis can be compared with the
    // wheel's.
    input.SetPadConnected(1, true);
    // Both axes go fully to the positive side. The whole axis then gives a value above 0, while
    // the half bound for the negative side gives 0.
    input.SetAxis(1, "LX", 1.0f);
    input.SetAxis(2, "LX", 1.0f);
    // The actions take their values from the axes in the update, so nothing can be read before it.
    input.Update(0);
    EXPECT_GT(input.GetActionByHash(wheel, left)->m_iValue, 0);
    EXPECT_EQ(input.GetActionByHash(pad, left)->m_iValue, 0);
    EXPECT_EQ(CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice, 4) << "the keyboard drives";
    EXPECT_FALSE(CXR_InputDeviceSwitcher::GetInstance()->m_bChosenThisRun);
    // The report names the file that was refused and not one that loaded. The refusal did not stop
    // the start-up.
    const std::string report = settings.GetStartupReport();
    EXPECT_NE(report.find("Wheel_OrbitScript.tml"), std::string::npos) << report;
    EXPECT_EQ(report.find("JoyGameScript1.tml"), std::string::npos) << report;
    // The pads are applied after their maps are there; the language's record is in force.
    EXPECT_TRUE(input.ArePadMotorsEnabled(0));
    EXPECT_STREQ(settings.GetLanguageFolder(), "R1");
    // Once only: a second start-up loads nothing more; a reload keeps the maps' count.
    const int maps = input.GetActionMapCount();
    settings.ApplyStartup();
    // The reload builds the maps again and must also exchange the first slot with the keyboard's
    // again: slot 0 still reads device 4 afterwards.
    settings.ReloadInputMaps();
    EXPECT_EQ(input.GetActionMapCount(), maps);
    EXPECT_EQ(input.GetSlotSource("GameActionMap", 0), 4);
}

TEST_F(LanguageFileRoot, AWheelNamedByAConfigurationTakesItsScriptAndAnUnknownOneTheDefault)
{
    const std::string root = QelTest::TempFolder() + "langroot";
    WriteDataFile(root, "JoyGameScript1.tml", "map GameActionMap pad 0\nMODE0_LEFT axis LX -\n");
    WriteDataFile(root, "OrbitScript.tml", "map OrbitScript pad 0\nTurnLeft button X\n");
    // A button no other script here uses, so the binding alone shows which script was loaded.
    WriteDataFile(root, "RallyWheel.tml", "map GameActionMap pad 0\nMODE0_LEFT button DPAD_LEFT\n");
    WriteDataFile(root, "WheelGameScript_Default.tml", "map GameActionMap pad 0\nMODE0_LEFT axis LX\n");
    WriteDataFile(root, "Wheels.xml",
                  "<InputConfiguration><Mode key=\"0\">"
                  "<Configuration key=\"Rally Wheel\" IsWheel=\"1\"><KeyScript key=\"Data\\RallyWheel.tml\"/></Configuration>"
                  "<Configuration key=\"Map Wheel\" IsWheel=\"1\"><KeyScript key=\"GameActionMap\"/></Configuration>"
                  "</Mode></InputConfiguration>");
    // One object shared by the process, so it is emptied before the test's own list is read and
    // again at the end.
    InputConfigurationManager& configurations = *InputConfigurationManager::GetInstance();
    configurations.Clear();
    // The file is plain XML text, so parsing it is switched on for this one read. The options are
    // put back before the result is checked, so a failed read cannot leave them changed.
    const uint32_t xml = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(xml | CXR_AbsXmlMng::kOptionParseXml);
    const bool read = configurations.LoadConfigurations("Data\\Wheels.xml");
    GetXmlManager()->SetOptions(xml);
    ASSERT_TRUE(read);
    // The wheel's name, the script it should lead to and the control that script binds. The last
    // one proves that the script was really loaded and not just chosen.
    const struct {
        const char* name;
        const char* script;
        const char* left;
    } cases[] = {
        {"Rally Wheel", "Data\\RallyWheel.tml", "DPAD_LEFT"},
        {"Rally Wheel 2", CDUNSettings::kDefaultWheelGameScript, "LX"}, // the name must be exact
        {"Map Wheel", CDUNSettings::kDefaultWheelGameScript, "LX"},     // names a map, not a script
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each row, so that no map from the row before is left behind.
        ZUN::CInputManager input;
        input.SetPadConnected(1, true);
        input.SetPadWheel(1, true, c.name);
        CDUNSettings settings;
        ASSERT_TRUE(settings.LoadGameMaps(1, true)) << settings.GetStartupReport();
        ASSERT_TRUE(settings.LoadGameMaps(1, false)) << settings.GetStartupReport();
        // The script is looked up from the pad's number, through the wheel name given to the input
        // manager above.
        EXPECT_EQ(CDUNSettings::WheelGameScriptOf(1), c.script);
        const char* names[2] = {};
        ASSERT_EQ(input.FindInputAction("GameActionMap", ZUN::Hash64("MODE0_LEFT"), 1, names, 2), 1);
        EXPECT_STREQ(names[0], c.left);
    }
    configurations.Clear();
}

namespace {

// The pads' container as it was saved before it kept the input device: the five entries only.
struct FiveEntriesOnly : SaveSystem::Serializable {
    // All five entries go out under the same name, so it is their order that tells them apart.
    // Nothing follows them, which is the difference from the container in use now.
    void Serialize(SaveSystem::SerializeContext* context) override
    {
        for (Settings::SControllerConfig& config : configs)
            context->pStream->SerializeSerializable("sControllerCfg_uiPhysicPad", &config);
    }
    Settings::SControllerConfig configs[Settings::kPadCount];
};

// An object holding the pads' container (new or old), as the settings do.
struct Holder : SaveSystem::Serializable {
    // Keeps a reference only, so the container passed in must outlive the holder.
    explicit Holder(SaveSystem::Serializable& pads) : held(pads) {}
    void Serialize(SaveSystem::SerializeContext* context) override
    {
        // The name is the same whichever container is held, so a save written around the old one
        // can be read into the new one.
        context->pStream->SerializeSerializable("m_controllers", &held);
    }
    SaveSystem::Serializable& held;
};

} // namespace

TEST(GameSettings, ThePadsKeepTheInputDeviceAfterTheirEntries)
{
    CXR_InputDeviceSwitcher* switcher = CXR_InputDeviceSwitcher::GetInstance();
    // Not a real device: its four bytes all differ, so the order in which they are saved can be
    // seen, 04 01 02 03 with the lowest first.
    switcher->m_iPrevDevice = 0x03020104;
    Settings::SControllerConfigContainer pads;
    // Both containers hold untouched entries, so their saved entries must match byte for byte.
    FiveEntriesOnly old;
    std::vector<uint8_t> withDevice(1 << 16), without(1 << 16);
    size_t withTotal = 0, withoutTotal = 0;
    ASSERT_EQ(Pass(pads, SaveSystem::BufferStream::kModeWrite, withDevice, &withTotal), 0u);
    ASSERT_EQ(Pass(old, SaveSystem::BufferStream::kModeWrite, without, &withoutTotal), 0u);
    // The entries' bytes are unchanged; the device follows them, little-endian, in its own
    // object with its check word.
    ASSERT_GT(withTotal, withoutTotal + 4);
    // Entries saved the old way must be exactly the front part of the new save, or saves from
    // before the device was kept could not be read.
    EXPECT_TRUE(std::equal(without.begin(), without.begin() + std::ptrdiff_t(withoutTotal), withDevice.begin()));
    // Only the bytes added after the entries, so a chance match inside an entry cannot satisfy the
    // search.
    const std::vector<uint8_t> device(withDevice.begin() + std::ptrdiff_t(withoutTotal),
                                      withDevice.begin() + std::ptrdiff_t(withTotal));
    const uint8_t pinned[] = {0x04, 0x01, 0x02, 0x03};
    EXPECT_NE(std::search(device.begin(), device.end(), std::begin(pinned), std::end(pinned)), device.end());

    // The round trip needs a device that exists, since a load checks the saved one against what is
    // plugged in.
    switcher->m_iPrevDevice = 2;
    ASSERT_EQ(Pass(pads, SaveSystem::BufferStream::kModeWrite, withDevice), 0u);
    switcher->m_iPrevDevice = 0;
    // The pad saved is plugged in.
    ZUN::CInputManager input;
    // Pads 0 and 1 are plugged in along with 2: with a gap below the saved pad, the keyboard would
    // drive instead.
    for (int pad = 0; pad < 3; ++pad) input.SetPadConnected(pad, true);
    ASSERT_EQ(Pass(pads, SaveSystem::BufferStream::kModeRead, withDevice), 0u);
    EXPECT_EQ(switcher->m_iPrevDevice, 2);
    // The switcher outlives the test, so it is left at 0, the value the tests here go back to.
    switcher->m_iPrevDevice = 0;
}

TEST(GameSettings, SavingThePadsGivesDeviceZeroThePlayersBindingsOnlyMeanwhile)
{
    // Each pad's button carries its own number, so a binding in the wrong slot shows at once.
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_LEFT button P0\n"
                                     "map GameActionMap pad 1\nMODE0_LEFT button P1\n"));
    // With pad 1 driving, the save exchanges its map with device 0's, so that the player's
    // bindings go into the first entry.
    CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 1;
    Settings::SControllerConfigContainer pads;
    std::vector<uint8_t> buffer(1 << 16);
    ASSERT_EQ(Pass(pads, SaveSystem::BufferStream::kModeWrite, buffer), 0u);
    const char* names[1] = {};
    // An exchange that was not undone would leave P0 in slot 1.
    ASSERT_EQ(input.FindInputAction("GameActionMap", ZUN::Hash64("MODE0_LEFT"), 1, names, 1), 1);
    EXPECT_STREQ(names[0], "P1") << "exchanged back after the save";
    CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 0;
}

TEST(GameSettings, PadsSavedBeforeTheDeviceWasKeptStillLoad)
{
    CXR_InputDeviceSwitcher* switcher = CXR_InputDeviceSwitcher::GetInstance();
    FiveEntriesOnly old;
    // Set in the last of the five entries, so finding it again shows that the load got through all
    // of them.
    old.configs[4].m_iControllerCfg = 7;
    Holder oldHolder(old);
    std::vector<uint8_t> buffer(1 << 16);
    ASSERT_EQ(Pass(oldHolder, SaveSystem::BufferStream::kModeWrite, buffer), 0u);
    // Set between the write and the read: a load that found no device and fell back on some
    // default would change it.
    switcher->m_iPrevDevice = 3;
    Settings::SControllerConfigContainer pads;
    Holder holder(pads);
    ASSERT_EQ(Pass(holder, SaveSystem::BufferStream::kModeRead, buffer), 0u);
    EXPECT_EQ(pads.Get(4)->m_iControllerCfg, 7);
    EXPECT_EQ(switcher->m_iPrevDevice, 3) << "nothing saved: the device stays";

    // A save that keeps it reads it back (the pad saved is plugged in).
    ZUN::CInputManager input;
    input.SetPadConnected(0, true);
    input.SetPadConnected(1, true);
    switcher->m_iPrevDevice = 1;
    ASSERT_EQ(Pass(holder, SaveSystem::BufferStream::kModeWrite, buffer), 0u);
    // The device and the entry are both changed after the save, so the values checked next can
    // only come from the buffer.
    switcher->m_iPrevDevice = 0;
    pads.Get(4)->m_iControllerCfg = 0;
    ASSERT_EQ(Pass(holder, SaveSystem::BufferStream::kModeRead, buffer), 0u);
    EXPECT_EQ(switcher->m_iPrevDevice, 1);
    EXPECT_EQ(pads.Get(4)->m_iControllerCfg, 7);
    // A save cut short is refused.
    size_t total = 0;
    // The buffer is far larger than the save, so the true length is counted first. Cutting the
    // vector itself would only remove unused room.
    ASSERT_EQ(Pass(holder, SaveSystem::BufferStream::kModeCount, buffer, &total), 0u);
    std::vector<uint8_t> cut(buffer.begin(), buffer.begin() + std::ptrdiff_t(total - 6));
    // Six bytes short of its end, the save must fail to load rather than pass as one from before
    // the device was kept.
    EXPECT_NE(Pass(holder, SaveSystem::BufferStream::kModeRead, cut), 0u);
    switcher->m_iPrevDevice = 0;
}

TEST(GameSettings, ASavedPadThatIsNotPluggedInNowLeavesTheRaceToTheKeyboard)
{
    constexpr int kKeyboard = ZUN::CInputManager::kKeyboardDevice;
    struct Case {
        int saved;
        std::vector<int> plugged; // the pads plugged in when the save is read
        int drives;
    };
    // In these rows the saved pad drives only when it and every pad below it are plugged in. Saved
    // pad 2 with 0 and 2 present goes to the keyboard because 1 is missing, and saved pad 1 alone
    // does so because 0 is. A saved keyboard needs no pad.
    const Case cases[] = {
        {2, {0, 1, 2}, 2}, {2, {0}, kKeyboard}, {2, {0, 2}, kKeyboard}, {1, {0, 1}, 1},
        {1, {1}, kKeyboard}, {0, {}, kKeyboard}, {0, {0}, 0}, {kKeyboard, {0, 1}, kKeyboard},
    };
    // Every pad and the keyboard get a game map, so a device is turned down because it is not
    // plugged in and never because it has no map.
    std::string maps;
    for (int pad = 0; pad < 4; ++pad)
        maps += "map GameActionMap pad " + std::to_string(pad) + "\nMODE0_LEFT button P" + std::to_string(pad) + "\n";
    maps += "map GameActionMap keyboard\nMODE0_LEFT key LEFT\n";
    CXR_InputDeviceSwitcher* switcher = CXR_InputDeviceSwitcher::GetInstance();
    for (const Case& c : cases) {
        // The trace number joins the saved device and the count of plugged pads: 23 is pad 2 saved
        // with three pads, 22 the same pad with two.
        SCOPED_TRACE(c.saved * 10 + int(c.plugged.size()));
        std::vector<uint8_t> buffer(1 << 16);
        Settings::SControllerConfigContainer pads;
        switcher->m_iPrevDevice = c.saved;
        ASSERT_EQ(Pass(pads, SaveSystem::BufferStream::kModeWrite, buffer), 0u);
        // A game started again: the maps loaded are the keyboard's, then the save is read.
        ZUN::CInputManager input;
        ASSERT_TRUE(input.LoadActionMaps(maps));
        for (int pad : c.plugged) input.SetPadConnected(pad, true);
        switcher->m_iPrevDevice = 0;
        // Slot 0 reads the keyboard before the load, so a load that hands the race to a pad has to
        // undo this exchange as well as make its own.
        SwapGameInputDevice(kKeyboard);
        ASSERT_EQ(Pass(pads, SaveSystem::BufferStream::kModeRead, buffer), 0u);
        // For pad 2 the slots then read 2, 1, 0, 3, 4: the keyboard is back in its own slot. For
        // device 0 nothing is exchanged, and they read 0 to 4 in order.
        EXPECT_EQ(switcher->m_iPrevDevice, c.drives);
        // The race's first slot reads the device that drives; device 0 the slot it gave way to.
        for (int slot = 0; slot <= kKeyboard; ++slot)
            EXPECT_EQ(input.GetSlotSource("GameActionMap", slot), slot == 0 ? c.drives : slot == c.drives ? 0 : slot)
                << slot;
    }
    switcher->m_iPrevDevice = 0;
}

TEST(GameSettings, TheDeviceThatPressedStartDrivesOverTheOneAnEarlierGameSaved)
{
    constexpr int kKeyboard = ZUN::CInputManager::kKeyboardDevice;
    struct Case {
        int saved;
        int started; // the device that pressed start before the save is read
    };
    // The pairs cover a pad and the keyboard on both sides, the same device twice, and device 0
    // saved or started. In each the started device must win.
    const Case cases[] = {{2, kKeyboard}, {2, 1}, {2, 0}, {kKeyboard, 1}, {1, 1}, {0, 3}};
    std::string maps;
    for (int pad = 0; pad < 4; ++pad)
        maps += "map GameActionMap pad " + std::to_string(pad) + "\nMODE0_LEFT button P" + std::to_string(pad) + "\n";
    maps += "map GameActionMap keyboard\nMODE0_LEFT key LEFT\n";
    CXR_InputDeviceSwitcher* switcher = CXR_InputDeviceSwitcher::GetInstance();
    for (const Case& c : cases) {
        // Saved and started device as one number: 24 is pad 2 saved and the keyboard started.
        SCOPED_TRACE(c.saved * 10 + c.started);
        std::vector<uint8_t> buffer(1 << 16);
        Settings::SControllerConfigContainer pads;
        switcher->m_iPrevDevice = c.saved;
        ASSERT_EQ(Pass(pads, SaveSystem::BufferStream::kModeWrite, buffer), 0u);
        // A game started again with every pad plugged in (the saved one would pass its
        // check); the start page gives the race to the device that pressed start, then the
        // progression's load reads the save.
        ZUN::CInputManager input;
        ASSERT_TRUE(input.LoadActionMaps(maps));
        for (int pad = 0; pad < 4; ++pad) input.SetPadConnected(pad, true);
        switcher->m_iPrevDevice = 0;
        // First the keyboard as at a start, then the device that pressed start. The second call
        // has to undo the first exchange, or slot 0 and the keyboard's slot would stay mixed up.
        SwapGameInputDevice(kKeyboard);
        SwapGameInputDevice(c.started);
        // This mark makes the load below keep the device chosen now. The save is still read in
        // full and without an error.
        switcher->m_bChosenThisRun = true;
        ASSERT_EQ(Pass(pads, SaveSystem::BufferStream::kModeRead, buffer), 0u);
        // With pad 2 saved and pad 1 started, the device stays 1 and the slots read 1, 0, 2, 3, 4.
        EXPECT_EQ(switcher->m_iPrevDevice, c.started);
        for (int slot = 0; slot <= kKeyboard; ++slot)
            EXPECT_EQ(input.GetSlotSource("GameActionMap", slot), slot == 0 ? c.started : slot == c.started ? 0 : slot)
                << slot;
        // The next save keeps the device that drives now.
        ASSERT_EQ(Pass(pads, SaveSystem::BufferStream::kModeWrite, buffer), 0u);
        // Without the mark and with the keyboard driving again, the load is free to apply the
        // saved device. Getting the started one back proves that the second save replaced the
        // earlier choice.
        switcher->m_bChosenThisRun = false;
        SwapGameInputDevice(kKeyboard);
        ASSERT_EQ(Pass(pads, SaveSystem::BufferStream::kModeRead, buffer), 0u);
        EXPECT_EQ(switcher->m_iPrevDevice, c.started) << "read back where no device was chosen";
    }
    // The mark and the device live in the process-wide switcher. A mark left set would make loads
    // in later tests ignore their saved device.
    switcher->m_bChosenThisRun = false;
    switcher->m_iPrevDevice = 0;
}
