// The profile record and the academy's challenge states: the safe buffer and its repair, the
// save actions, the challenge states made from the database, the status queries of the
// current challenge table and the academy's totals reported to the achievements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/gamedata/config/ChallengeTest.h"
#include "game/gamedata/config/MainMenuConfig.h"
#include "game/gamedata/config/OptionsOutput.h"
#include "game/gamedata/config/UnlockableObject.h"
#include "game/gamedata/tests/AcademyTestSupport.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "libs/db/Database.h"
#include "libs/db/progression/GameObserverRegistry.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/MetadataElementTarget.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Hash.h"

namespace {

using academytest::AcademyDatabase;
using GameData::MainMenuConfig;
using GameData::UnlockStatus;
using ZUN::CObjectId;

TEST(MainMenuConfigWords, ChallengeStatusWordsAreExactAndAnythingElseIsMinusOne)
{
    // The match is exact and case sensitive, so "Bought" gives 16 but "bought" gives -1. Empty and
    // null text give -1 too, which keeps a bad word apart from Locked, whose value is 0.
    const std::pair<const char*, int32_t> cases[] = {{"Locked", 0},     {"Unlocked", 2},  {"UnlockedAndChecked", 8},
                                                     {"Bought", 16},    {"Completed", 32}, {"Mastered", 64},
                                                     {"bought", -1},    {"", -1},          {"UnlockedAndNotified", -1},
                                                     {nullptr, -1}};
    for (const auto& [text, status] : cases) EXPECT_EQ(MainMenuConfig::ParseChallengeStatus(text), status) << (text ? text : "null");
}

TEST(MainMenuConfigSafeBuffer, AResetBufferStartsWithTheMarkerAndItsZeroAndIsZeroAfter)
{
    // Filled with a value other than zero, so the zeros found after the reset must have been
    // written by it.
    std::vector<uint8_t> buffer(MainMenuConfig::kSafeBufferSize, 0xAB);
    EXPECT_FALSE(MainMenuConfig::HasSafeBufferMarker(buffer.data()));
    MainMenuConfig::ResetSafeBuffer(buffer.data());
    const uint8_t marker[8] = {'S', 'B', 'U', 'F', 'C', 'H', 'K', 0};
    EXPECT_EQ(std::memcmp(buffer.data(), marker, 8), 0);
    EXPECT_TRUE(MainMenuConfig::HasSafeBufferMarker(buffer.data()));
    for (size_t i = 8; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0) << i;
    // Byte 7 is the zero after the seven letters. Changing it alone must break the marker, so the
    // test covers all 8 bytes.
    buffer[7] = '!';
    EXPECT_FALSE(MainMenuConfig::HasSafeBufferMarker(buffer.data())) << "the zero belongs to the marker";
}

// The volumes the options send when applied.
struct MenuRecordingOutput : GameData::OptionsOutput {
    // Keeps the last volume of each channel. An empty map therefore means that no volume was sent
    // at all.
    void SetVolume(int32_t channel, int32_t volume) override { volumes[channel] = volume; }
    void ApplyGameSettings() override {}
    void SetGammaCorrection(float value) override { gamma = value; }
    std::map<int32_t, int32_t> volumes;
    // A start value outside the gamma page's range, so a gamma that was never sent cannot pass for
    // a real one.
    float gamma = 99.0f;
};

TEST_F(AcademyDatabase, ANewProfileIsPublishedWithItsStatesAndItsStatisticsAndLeavesNothingBehind)
{
    // Two different volumes on two channels, so that a mix-up of the channels would show in the
    // output below.
    MainMenuConfig::GameSettingsView settings;
    settings.volumes[0] = 7;
    settings.volumes[3] = 4;
    {
        MainMenuConfig config(settings);
        EXPECT_TRUE(MainMenuConfig::HasSafeBufferMarker(config.GetSafeBuffer()));
        EXPECT_FALSE(config.IsFirstTimeDone());
        EXPECT_EQ(config.GetPresetAddon()->m_aAddons.Count(), 10u);
        EXPECT_EQ(config.GetCustomData()->UploadedGhost.Records.Count(), 142u);
        EXPECT_EQ(config.GetOLCustomData()->OlSelectedDrivers.DriversArray.Count(), 16u);
        EXPECT_EQ(config.GetOptions()->GetControllerConfig(), nullptr);

        const auto& states = config.GetChallengeStates()->Array;
        ASSERT_EQ(states.Count(), 5u);
        // Unlocked, locked, bought, completed, and the -1 that stands for no known status word.
        // The entries follow the database's order, CH0 to CH4.
        const int32_t expected[] = {2, 0, 16, 32, -1};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(int32_t(states[i].Status), expected[i]) << i;
            // Both times rise by one with each entry, 10 to 14 and 60 to 64, so a table shifted by
            // one place would fail here.
            EXPECT_EQ(states[i].TimeToBeat, float(10 + i));
            EXPECT_EQ(states[i].Record, float(60 + i));
        }
        // Constructing the profile makes its states the current table. The query functions take
        // only a key and find the table through this global, so they work on whichever profile is
        // current.
        EXPECT_EQ(GameData::GetCurrentChallengeTable(), config.GetChallengeStates());
        EXPECT_TRUE(GameData::IsChallengeUnlocked(CObjectId("CH0")));

        const ZUN::RegistryBinding* published = ::GetGlobalMetadataRegistry()->Find(MainMenuConfig::kPublishedName);
        ASSERT_NE(published, nullptr);
        EXPECT_EQ(dblib::GetGameStatsRegistry()->Find(ZUN::Hash64("StatsContainer")), config.GetGameStats());
        EXPECT_EQ(dblib::GetGameStatsRegistry()->Find(ZUN::Hash64("TracksRecordStats")), config.GetRecordsStats());
        EXPECT_EQ(config.GetGameStats()->m_OfflineGameStats.HallOfFameStats.General.Tracks.m_oValues.Count(), 142u);

        MenuRecordingOutput output;
        // The output is a global pointer to a local object. It has to be taken back before the
        // object's scope ends, or later calls would reach a dead object.
        GameData::OptionsOutput::Set(&output);
        config.GetOptions()->ApplyAudioAndGamma();
        GameData::OptionsOutput::Set(nullptr);
        EXPECT_EQ(output.volumes[0], 7) << "music from the game settings' channel 0";
        EXPECT_EQ(output.volumes[3], 4) << "co-driver from channel 3";
    }
    // The inner scope has destroyed the profile by now. Its published name, its statistics and the
    // current table must be gone with it, because they pointed into the profile.
    EXPECT_EQ(::GetGlobalMetadataRegistry()->Find(MainMenuConfig::kPublishedName), nullptr);
    EXPECT_EQ(dblib::GetGameStatsRegistry()->Find(ZUN::Hash64("StatsContainer")), nullptr);
    EXPECT_EQ(GameData::GetCurrentChallengeTable(), nullptr);
}

// A first start loads no progression: the options' defaults reach the picture when the
// progression is made.
TEST_F(AcademyDatabase, ANewProfileAppliesItsGammaAtOnceWithinThePagesRange)
{
    // Set before the profile is made, because the constructor itself sends the gamma. An output
    // set afterwards would miss it and stay at 99.
    MenuRecordingOutput output;
    GameData::OptionsOutput::Set(&output);
    MainMenuConfig config(MainMenuConfig::GameSettingsView{});
    GameData::OptionsOutput::Set(nullptr);
    const float gamma = config.GetOptions()->GetGammaCorrectionValue();
    EXPECT_FLOAT_EQ(output.gamma, gamma);
    EXPECT_GE(gamma, GameData::Options::kGammaMin);
    EXPECT_LE(gamma, GameData::Options::kGammaMax);
    EXPECT_TRUE(output.volumes.empty()) << "the volumes are the game settings' own: nothing sent back";
}

// A gamma value a load would not confuse with another field.
constexpr float kStoredGamma = 0.3125f;

// Saved and loaded as the save system does it: the element target runs the record's actions.
TEST_F(AcademyDatabase, ALoadedProfileWithoutItsMarkerIsRepairedAndItsVolumesTakeEffect)
{
    // One table serves both the save and the load, so both sides use the same serializers.
    SaveSystem::SerializerTable table;
    GameData::RegisterSaveSerializers(table);
    std::vector<uint8_t> image;
    {
        // This profile lives only in the inner scope. It is destroyed before the second one is
        // made, so the two are never published at the same time.
        MainMenuConfig saved(MainMenuConfig::GameSettingsView{});
        saved.GetOptions()->SetMusic(3);
        saved.GetOptions()->SetGammaCorrectionValue(kStoredGamma);
        saved.GetPlayerChoice()->m_oChallengeKey = CObjectId("CH2");
        // Set to the opposite of its present value, whatever the default is, so that this is a
        // real change and raises the changed flag.
        saved.GetRaceOptions()->SetBrakeHelp(!saved.GetRaceOptions()->m_bBrakeHelp);
        // Both flags must be up before the save; otherwise finding them down afterwards would
        // prove nothing.
        ASSERT_TRUE(saved.GetOptions()->IsChanged() && saved.GetRaceOptions()->IsChanged());
        // Wipes the marker in the live record. The save has to put it back, and the image then
        // holds a marker that can be found and wiped a second time for the load.
        std::memset(saved.GetSafeBuffer(), 0, MainMenuConfig::kSafeBufferSize);
        SaveSystem::MetadataElementTarget target(table);
        target.SetObject(&saved, MainMenuConfig::GetMetaClass());
        uint8_t* bytes = nullptr;
        // As a source, Begin runs the record's save actions and hands out the finished bytes. They
        // are copied into the image while the source is still open, before End.
        ASSERT_EQ(target.Begin(SaveSystem::ElementTarget::kSource, &bytes), SaveSystem::kResultSuccess) << target.GetLastError();
        image.assign(bytes, bytes + target.GetOwnSize());
        target.End();
        EXPECT_TRUE(MainMenuConfig::HasSafeBufferMarker(saved.GetSafeBuffer())) << "repaired before the save";
        EXPECT_FALSE(saved.GetOptions()->IsChanged()) << "a save clears both changed flags";
        EXPECT_FALSE(saved.GetRaceOptions()->IsChanged());
    }
    // The stored buffer without its marker, as an older save may hold it.
    const auto at = std::search(image.begin(), image.end(), std::begin(MainMenuConfig::kSafeBufferMarker),
                                std::end(MainMenuConfig::kSafeBufferMarker));
    ASSERT_NE(at, image.end());
    // Overwritten in place, so the image keeps its length and the fields behind the marker keep
    // their offsets.
    std::fill(at, at + 8, uint8_t(0));
    // A stored gamma past what the gamma page shows, as an older save or a hand-edited file
    // may hold it.
    uint8_t stored[4], outside[4];
    const float tooBright = 1.5f;
    // The gamma is found by its bytes in memory. 0.3125 is exact in binary, and the ASSERT below
    // stops the test if the pattern is not in the image.
    std::memcpy(stored, &kStoredGamma, 4);
    std::memcpy(outside, &tooBright, 4);
    const auto gammaAt = std::search(image.begin(), image.end(), std::begin(stored), std::end(stored));
    ASSERT_NE(gammaAt, image.end());
    std::copy(std::begin(outside), std::end(outside), gammaAt);

    // Made before the output is set, so everything the output records comes from the load and not
    // from this constructor.
    MainMenuConfig loaded(MainMenuConfig::GameSettingsView{});
    MenuRecordingOutput output;
    GameData::OptionsOutput::Set(&output);
    SaveSystem::MetadataElementTarget target(table);
    target.SetObject(&loaded, MainMenuConfig::GetMetaClass());
    // A destination has to know the size of the incoming data before Begin, which then supplies
    // the memory to copy the image into.
    target.SetIncomingSize(image.size());
    uint8_t* into = nullptr;
    ASSERT_EQ(target.Begin(SaveSystem::ElementTarget::kDestination, &into), SaveSystem::kResultSuccess);
    std::memcpy(into, image.data(), image.size());
    // End reads the copied bytes into the record and runs its load actions. The result is kept so
    // that the output can be taken back before the ASSERT on it may leave the test.
    const SaveSystem::EResult result = target.End();
    GameData::OptionsOutput::Set(nullptr);
    ASSERT_EQ(result, SaveSystem::kResultSuccess) << target.GetLastError();
    EXPECT_TRUE(MainMenuConfig::HasSafeBufferMarker(loaded.GetSafeBuffer())) << "the marker restored on load";
    EXPECT_EQ(output.volumes[0], 3) << "the loaded music volume applied at once";
    // The image holds 1.5, which lies above the range, so the load brings it down to the maximum
    // instead of rejecting the profile or going back to the default.
    EXPECT_FLOAT_EQ(loaded.GetOptions()->GetGammaCorrectionValue(), GameData::Options::kGammaMax)
        << "the stored gamma taken within the page's range";
    EXPECT_FLOAT_EQ(output.gamma, GameData::Options::kGammaMax) << "and so applied";
    EXPECT_EQ(loaded.GetPlayerChoice()->m_oChallengeKey, CObjectId("CH2"));
    // Values taken from a save do not count as a change by the player, even though the volume and
    // the gamma were applied.
    EXPECT_FALSE(loaded.GetOptions()->IsChanged());
}

TEST_F(AcademyDatabase, StatusQueriesReadTheCurrentTableAndAnUnknownKeyAddressesTheFirstEntry)
{
    // No profile exists yet, so there is no current table. Queries give false or 0 and the setter
    // does nothing, which lets these functions be called before a profile is made.
    EXPECT_FALSE(GameData::IsChallengeLocked(CObjectId("CH1"))) << "no table: false";
    GameData::SetChallengeUnlocked(CObjectId("CH1"));
    EXPECT_EQ(GameData::GetChallengeRecord(CObjectId("CH1")), 0.0f);

    MainMenuConfig config(MainMenuConfig::GameSettingsView{});
    EXPECT_TRUE(GameData::IsChallengeLocked(CObjectId("CH1")));
    EXPECT_TRUE(GameData::IsChallengeCompleted(CObjectId("CH3")));
    EXPECT_FALSE(GameData::IsChallengeMastered(CObjectId("CH3")));
    // The relation goes one way. A completed challenge is not mastered, as the line above shows,
    // but a mastered one still answers as completed.
    GameData::SetChallengeMastered(CObjectId("CH3"));
    EXPECT_TRUE(GameData::IsChallengeCompleted(CObjectId("CH3"))) << "mastered counts as completed";
    // CH2 is entry 2, so its time to beat is 10 + 2 = 12.
    EXPECT_EQ(GameData::GetChallengeValue(CObjectId("CH2")), 12.0f);
    GameData::SetChallengeRecord(CObjectId("CH2"), 33.0f);
    // Read back through the profile, which shows that the setter wrote to the profile's own table
    // and not to a copy.
    EXPECT_EQ(config.GetChallengeStates()->Array[2].Record, 33.0f);
    // An unknown key falls back to entry 0, and CH0 is unlocked, so the answer is true. A true
    // answer therefore does not prove that the key exists.
    EXPECT_TRUE(GameData::IsChallengeUnlocked(CObjectId("NOT_A_CHALLENGE"))) << "the first entry: CH0";
    config.GetChallengeStates()->Array[4].Status = UnlockStatus::UnlockedAndChecked;
    EXPECT_TRUE(GameData::IsChallengeChecked(CObjectId("CH4")));
}

TEST_F(AcademyDatabase, ACategoryStartsAfterEveryEarlierCategorysChallengesAndAShortTableReadsLocked)
{
    MainMenuConfig config(MainMenuConfig::GameSettingsView{});
    // A reference to the live table, so the Resize further down changes what the queries see.
    auto& states = config.GetChallengeStates()->Array;
    // FIRST: CH0 unlocked, CH1 locked. SECOND: CH2 bought. THIRD: CH3 completed, CH4 -1.
    EXPECT_TRUE(GameData::IsAnyChallengeUnlocked(CObjectId("FIRST")));
    EXPECT_TRUE(GameData::IsAnyChallengeLocked(CObjectId("FIRST")));
    EXPECT_FALSE(GameData::IsCategoryCleared(CObjectId("FIRST"))) << "an unlocked challenge is still to do";
    // Bought is a status of its own and does not count as unlocked, yet it is enough for the
    // category to be cleared.
    EXPECT_FALSE(GameData::IsAnyChallengeUnlocked(CObjectId("SECOND")));
    EXPECT_FALSE(GameData::IsAnyChallengeLocked(CObjectId("SECOND"))) << "starts at CH2, not at CH1";
    EXPECT_TRUE(GameData::IsCategoryCleared(CObjectId("SECOND")));
    // CH4 holds -1, which counts neither as locked nor as still to do, so THIRD is cleared as
    // well.
    EXPECT_FALSE(GameData::IsAnyChallengeLocked(CObjectId("THIRD")));
    EXPECT_TRUE(GameData::IsCategoryCleared(CObjectId("THIRD")));
    // Unlike an unknown challenge key, an unknown category does not fall back to the first entry,
    // which would have given true here.
    EXPECT_FALSE(GameData::IsAnyChallengeUnlocked(CObjectId("NO_SUCH_CATEGORY")));

    // Leaves CH0 to CH2. THIRD starts at index 3, after two entries of FIRST and one of SECOND, so
    // both of its challenges now lie past the end.
    states.Resize(3);
    EXPECT_TRUE(GameData::IsAnyChallengeLocked(CObjectId("THIRD"))) << "entries past a short table read as locked";
    EXPECT_FALSE(GameData::IsCategoryCleared(CObjectId("THIRD")));
}

} // namespace

namespace {

// The shipped academy: one objective test that unlocks the braking challenge once a race is
// finished.
TEST(AcademyRecord, TheShippedObjectiveTestUnlocksItsChallengeWhenItsConditionHolds)
{
    // The closing slash is needed because the paths below are made by appending to this string.
    const std::string root =
        std::filesystem::weakly_canonical(std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files").string() + "/";
    // The manager's options are global, so they are remembered here, extended with XML parsing for
    // the load, and put back once the document has been parsed.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
    // The second path is the same root without its first character, the leading slash.
    DB::Database* db = DB::LoadGameDatabase((root + "Data/DB/").c_str(), root.substr(1).c_str());
    ASSERT_NE(db, nullptr);
    CXR_XmlDoc* doc = GetXmlManager()->Open((root + "Data/DB/DB_GameConfig.xml").c_str(), true);
    ASSERT_TRUE(doc && GetXmlManager()->Reparse(doc, false));
    GetXmlManager()->SetOptions(options);
    const CXR_XmlElement* academyElement = doc->GetRootElement()->FindChild(std::string_view("Academy"));
    ASSERT_NE(academyElement, nullptr);
    GameData::AcademyRecord academy;
    dblib::LoadContext context;
    ASSERT_TRUE(GameData::ReadAcademy(academy, academyElement, context));
    // The call is refused on the wrong element, and the academy read just before must stay intact:
    // its key and its single test are checked below.
    EXPECT_FALSE(GameData::ReadAcademy(academy, doc->GetRootElement(), context)) << "not an academy element";
    // The academy is used after this point, so it must not depend on the document still being
    // open.
    GetXmlManager()->Close(doc);
    EXPECT_EQ(academy.m_oKey, CObjectId("ACADEMY"));
    ASSERT_EQ(academy.m_aTests.Count(), 1u);
    DB::ChallengeTest& test = *academy.m_aTests[0];
    EXPECT_EQ(test.GetItem(), CObjectId("CHALLENGE_BRAKING"));

    {
        MainMenuConfig config(MainMenuConfig::GameSettingsView{});
        // One state per shipped challenge, in the database's order: braking, then cornering.
        ASSERT_EQ(config.GetChallengeStates()->Array.Count(), 2u);
        // Set by hand, so the test starts from a locked challenge whatever status the database
        // gives it.
        config.GetChallengeStates()->Array[0].Status = UnlockStatus::Locked;
        EXPECT_FALSE(test.IsUnlocked());
        EXPECT_FALSE(test.Check()) << "no race finished yet";
        config.GetGameStats()->Race.PlayerFinished = true;
        // Check does more than ask: when the condition holds it writes the unlocked status into
        // the current table. It returns true only for that change, so the second call below gives
        // false although the race still counts as finished.
        EXPECT_TRUE(test.Check());
        EXPECT_TRUE(GameData::IsChallengeUnlocked(CObjectId("CHALLENGE_BRAKING")));
        EXPECT_TRUE(test.IsUnlocked());
        EXPECT_FALSE(test.Check()) << "unlocked once";
        EXPECT_TRUE(GameData::IsChallengeLocked(CObjectId("CHALLENGE_CORNERING"))) << "the other challenge stays as it was";
    }
    // Called after the inner scope has destroyed the profile, whose challenge states were made
    // from this database.
    DB::DestroyDatabase();
}

} // namespace
