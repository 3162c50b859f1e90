// Shared by the event container tests: the sample installation's game database with the
// set-up descriptions its cars name, the sample opponents' tuning, a player choice over
// the sample roster, and small test containers (a composite that runs its children in
// order and a leaf race) that log the hooks they run.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/components/SettingsPropertiesCatalog.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/EventFactory.h"
#include "game/gamedata/containers/EventPool.h"
#include "game/gamedata/containers/RaceEventContainer.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "game/gamedata/results/Opponents.h"
#include "game/gamedata/results/RaceResult.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"

namespace containerstest {

inline std::string SampleFiles()
{
    namespace fs = std::filesystem;
    // The checkout's sample from the nearest folder above the test's data that holds it;
    // relative to the tests' installation root, the whole disk.
    fs::path dir = fs::weakly_canonical(fs::path(QEL_TEST_DATA));
    while (dir.has_relative_path() && !fs::exists(dir / "sample/installation/files")) dir = dir.parent_path();
    return (dir / "sample/installation/files").string().substr(1) + "/";
}

inline const ZUN::CObjectId kAubert("PILOT_AUBERT"), kLaine("PILOT_LAINE"), kMorgan("PILOT_MORGAN"),
    kVirta("PILOT_VIRTA");
// Player i's participant: his player configuration.
inline ParticipantId Player(int32_t i) { return ParticipantId(DB::GetPlayerConfigByNumber(i)); }

inline const ZUN::CObjectId kPointToPoint("TRACK_TEST_UP"), kLapTrack("TRACK_TEST_SSS");

// The sample database, set-ups and opponents; a player choice of `players` players
// (Aubert, Laine, Morgan, Virta in slot order) on the sample roster and stage.
class SampleGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        DB::Database* db = DB::LoadGameDatabase((SampleFiles() + "Data/DB/").c_str(), SampleFiles().c_str());
        ASSERT_NE(db, nullptr);
        for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;
        ASSERT_TRUE(dbtest::UseBuiltReferenceTimes(*db, QEL_SAMPLE_REFERENCE_TIMES));
        SettingsPropertiesCatalog* catalog = SettingsPropertiesCatalog::GetInstance();
        catalog->Clear();
        ASSERT_TRUE(catalog->Load((SampleFiles() + "Data/Physics/BoxSettings.xml").c_str()));
        GameData::Opponents* opponents = GameData::Opponents::GetInstance();
        ZUN::TString error;
        ASSERT_TRUE(opponents->LoadFile((SampleFiles() + "Data/OpponentsConfig.xml").c_str(), &error)) << error;
        opponents->SetReferenceData(nullptr, nullptr);
        opponents->ResetScale();
        SetPlayers(1);
        choice.m_oCurrentRosterKey = ZUN::CObjectId("ROSTER_QEL");
        choice.m_oTeamCategoryKey = ZUN::CObjectId("QEL");
        choice.m_oTrackKey = kPointToPoint;
        results.CreateSingleStageItems(21);
    }
    void TearDown() override
    {
        SettingsPropertiesCatalog::GetInstance()->Clear();
        DB::DestroyDatabase();
    }
    void SetPlayers(int32_t count)
    {
        const ZUN::CObjectId drivers[] = {kAubert, kLaine, kMorgan, kVirta};
        choice.SetNumPlayers(count);
        for (int32_t i = 0; i < 4; ++i) choice.m_aoPilotKey[i] = drivers[i];
    }
    // Gives the container this game's choices, options and results, as a game mode does.
    void Wire(GameData::EventContainer& root, GameData::EventResult* rootResults = nullptr)
    {
        root.SetResults(rootResults ? rootResults : &results);
        root.SetPlayerChoice(&choice);
        root.SetOptions(&options);
        root.SetRaceOptions(&raceOptions);
    }

    dbtest::ParseXmlText parse;
    GameData::PlayerChoice choice;
    GameData::Options options;
    GameData::RaceOptions raceOptions;
    GameData::RaceResult results;
};

} // namespace containerstest

namespace containerstest {

// The saved form of a game's tree of containers: the objects a game mode owns, written
// one after the other in one stream, links between them stored as references.
struct TreeStream {
    struct Part {
        const char* name;
        const ZUN::Metadata::Class* cls;
        void* object;
    };
    TreeStream() { GameData::RegisterSaveSerializers(table); }
    std::vector<uint8_t> Save(const std::vector<Part>& parts)
    {
        SaveSystem::BufferStream count(table, SaveSystem::BufferStream::kModeCount, nullptr, 0);
        for (const Part& p : parts) count.SerializeObject(p.name, p.cls, p.object);
        std::vector<uint8_t> bytes(count.GetTotal());
        SaveSystem::BufferStream write(table, SaveSystem::BufferStream::kModeWrite, bytes.data(), bytes.size());
        for (const Part& p : parts) write.SerializeObject(p.name, p.cls, p.object);
        EXPECT_FALSE(write.HasFailed());
        return bytes;
    }
    // True when every part read and every link found its object.
    bool Load(const std::vector<Part>& parts, std::vector<uint8_t> bytes)
    {
        SaveSystem::BufferStream read(table, SaveSystem::BufferStream::kModeRead, bytes.data(), bytes.size());
        for (const Part& p : parts) read.SerializeObject(p.name, p.cls, p.object);
        if (read.HasFailed()) ADD_FAILURE() << "read: " << read.DescribeFailure();
        if (read.GetUnresolvedReferenceCount()) ADD_FAILURE() << read.GetUnresolvedReferenceCount() << " links unresolved";
        return !read.HasFailed() && read.GetUnresolvedReferenceCount() == 0;
    }
    SaveSystem::SerializerTable table;
};

} // namespace containerstest
