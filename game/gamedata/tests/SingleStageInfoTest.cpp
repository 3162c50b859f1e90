// The starting list of a stage takes as many participants as it was made for, each once,
// and the result generator's tables register their columns in the order tools expect.
#include "game/gamedata/events/DriverTuple.h"
#include "game/gamedata/events/ResultGeneratorConfig.h"
#include "game/gamedata/events/SingleStageInfo.h"

#include <gtest/gtest.h>

#include <vector>

// Exercises a fixed-size starting list and the reflection data of the result generator's tables.
// The first test fills a list made for four, reads positions back, then resets it and uses entry 0
// again, so its steps depend on their order. The second walks a table of expected names, compares
// them with the registered properties by index, and finishes by reading a row's field through its
// property. Neither test needs the game database.
TEST(SingleStageInfo, TakesEachParticipantOnceUpToItsSize)
{
    GameData::SingleStageInfo info(4);
    const ParticipantId p[] = {ParticipantId(ZUN::CObjectId("P0")), ParticipantId(ZUN::CObjectId("P1")),
                               ParticipantId(ZUN::CObjectId("P2")), ParticipantId(ZUN::CObjectId("P3")),
                               ParticipantId(ZUN::CObjectId("P4"))};
    // Positions are 10 plus the index, so an answer can't be mistaken for an index or for the -1
    // of an unlisted participant: p[2] gets 10 + 2 = 12.
    for (int i = 0; i < 4; ++i) {
        GameData::SingleStageInfo::ParticipantInfo* entry = info.AddParticipantInfo(p[i]);
        ASSERT_NE(entry, nullptr) << i;
        entry->StartPosition = 10 + i;
    }
    EXPECT_EQ(info.AddParticipantInfo(p[4]), nullptr) << "a fifth participant finds no room";
    // The list is full here, so the lookup has to come before the refusal for lack of room.
    EXPECT_EQ(info.AddParticipantInfo(p[1]), info.FindParticipantInfo(p[1])) << "a listed participant keeps his entry";
    EXPECT_EQ(info.GetUsedItems(), 4);
    EXPECT_EQ(info.GetStartPosition(p[2]), 12);
    EXPECT_EQ(info.GetStartPosition(p[4]), -1);
    EXPECT_EQ(info.GetStartPosition(ParticipantId::ConstructFromGuid(7)), -1);

    info.Reset();
    EXPECT_EQ(info.GetUsedItems(), 0);
    // The entries stay allocated after a reset; only the used count goes back to 0.
    EXPECT_EQ(info.GetEntryCount(), 4u);
    // A non-null answer for the null participant therefore doesn't mean that somebody is listed.
    GameData::SingleStageInfo::ParticipantInfo* nullEntry = info.FindParticipantInfo(ParticipantId());
    ASSERT_NE(nullEntry, nullptr) << "a reset entry holds the null participant";
    EXPECT_EQ(info.GetStartPosition(p[0]), -1);
    // p[4] was refused while the list was full; after the reset the first add takes entry 0 again.
    EXPECT_EQ(info.AddParticipantInfo(p[4]), nullEntry) << "the null participant was found in entry 0";
    EXPECT_EQ(GameData::SingleStageInfo(0).FindParticipantInfo(ParticipantId()), nullptr);
}

TEST(ResultGeneratorConfig, TablesRegisterTheirColumnsInOrder)
{
    namespace RG = GameData::ResultGeneratorConfig;
    // The position of a name in members is the property index expected for it.
    struct Expect {
        ZUN::Metadata::Class* cls;
        const char* name;
        std::vector<const char*> members;
    };
    const Expect expects[] = {
        {GameData::DriverTuple::GetMetaClass(), "GameData::DriverTuple", {"Category", "Driver"}},
        {GameData::SingleStageInfo::GetMetaClass(), "GameData::SingleStageInfo", {"ParticipantsInfo", "UsedItems"}},
        {GameData::SingleStageInfo::ParticipantInfo::GetMetaClass(), "GameData::SingleStageInfo::ParticipantInfo",
         {"Participant", "StartPosition"}},
        {RG::PlayerSkills::GetMetaClass(), "GameData::ResultGeneratorConfig::PlayerSkills",
         {"RallyIndex", "StageIndex", "PlayerSkill"}},
        {RG::SStageTableItem::GetMetaClass(), "GameData::ResultGeneratorConfig::SStageTableItem",
         {"Pilot", "Sector1", "Sector2", "Sector3", "Sector4", "Time", "Retired"}},
        {RG::RallyTableItem::GetMetaClass(), "GameData::ResultGeneratorConfig::RallyTableItem",
         {"Pilot", "Stage1", "Stage2", "Stage3", "Stage4", "Stage5", "Stage6", "Stage7", "Time", "PowerStagePoints",
          "Retired"}},
        {RG::RallyTable::GetMetaClass(), "GameData::ResultGeneratorConfig::RallyTable", {"Rally", "Stages"}},
        {RG::ChampionshipTable::GetMetaClass(), "GameData::ResultGeneratorConfig::ChampionshipTable",
         {"Championship", "Rallies"}},
        {RG::GeneratorResults::GetMetaClass(), "GameData::ResultGeneratorConfig::GeneratorResults", {"Championship"}},
        {RG::GeneratorConfig::GetMetaClass(), "GameData::ResultGeneratorConfig::GeneratorConfig",
         {"PlayerChoice", "RaceOptions", "Options", "PlayerSkills"}},
    };
    for (const Expect& e : expects) {
        ZUN::Metadata::Class* cls = e.cls;
        ASSERT_NE(cls, nullptr) << e.name;
        EXPECT_EQ(ZUN::Metadata::FindClass(e.name), cls);
        // Stops here on a mismatch, as the loop below would otherwise index past the registered
        // properties or overlook an extra one.
        ASSERT_EQ(cls->GetPropertyCount(), e.members.size()) << e.name;
        for (size_t i = 0; i < e.members.size(); ++i) EXPECT_STREQ(cls->GetPropertyAt(i)->szName, e.members[i]) << e.name;
    }
    ZUN::Metadata::Class* item = RG::ChampionshipTableItem::GetMetaClass();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetPropertyCount(), 16u);
    // One sample pins the numbering: a column added or dropped ahead of index 14 would shift this
    // name.
    EXPECT_STREQ(item->GetPropertyAt(14)->szName, "Rally14");

    const ZUN::Metadata::Property* skills = RG::GeneratorConfig::GetMetaClass()->FindProperty("PlayerSkills");
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(skills->iCardinality, 100) << "one skill per stage of the season";
    EXPECT_EQ(skills->psStruct, RG::PlayerSkills::GetMetaClass());
    EXPECT_EQ(RG::GeneratorConfig::GetMetaClass()->FindProperty("Options")->psStruct, GameData::Options::GetMetaClass());

    GameData::ResultGeneratorConfig::ChampionshipTableItem row;
    row.Rally14 = 25;
    // The value goes in through the member and comes out through the property, so a column
    // registered for another member would not give 25.
    EXPECT_EQ(item->FindProperty("Rally14")->GetText(&row), "25");
}
