// The shapes the save files and menus see of the player's choices, the player-made add-ons,
// the career cars, the ghost slots and the result generator's records: their member names in
// order, array lengths, which members the save writes, and that each description is built once.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/gamedata/career/CareerCarsState.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/events/ResultGeneratorConfig.h"
#include "game/gamedata/playermade/DynamicPilotAddon.h"
#include "game/gamedata/playermade/DynamicPresetAddon.h"
#include "game/gamedata/playermade/DynamicTeamAddon.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"

namespace reflectedtest {

using ZUN::Metadata::Class;
using ZUN::Metadata::Property;

// The result holds pointers to the names inside the description, in property order, and copies no
// text.
std::vector<const char*> Names(const Class* cls)
{
    std::vector<const char*> names;
    for (size_t i = 0; i < size_t(cls->GetPropertyCount()); ++i) names.push_back(cls->GetPropertyAt(i)->szName);
    return names;
}

void ExpectNames(const Class* cls, std::vector<const char*> expected)
{
    const std::vector<const char*> names = Names(cls);
    // A fatal failure returns from this helper only, which keeps the loop below from indexing past
    // the shorter list. The calling test goes on.
    ASSERT_EQ(names.size(), expected.size()) << cls->GetName();
    for (size_t i = 0; i < names.size(); ++i) EXPECT_STREQ(names[i], expected[i]) << cls->GetName() << " " << i;
}

// Saves in two passes over the same object: a counting stream without a buffer finds the size,
// then a writing stream fills a buffer of exactly that size. Both passes must therefore see the
// same class, object and serializers.
std::vector<uint8_t> Save(const Class* cls, void* object)
{
    SaveSystem::SerializerTable table;
    // The streams find their serializers through this table, so it is filled before either of them
    // is used.
    GameData::RegisterSaveSerializers(table);
    SaveSystem::BufferStream count(table, SaveSystem::BufferStream::kModeCount, nullptr, 0);
    count.SerializeObject("Root", cls, object);
    std::vector<uint8_t> bytes(count.GetTotal());
    SaveSystem::BufferStream write(table, SaveSystem::BufferStream::kModeWrite, bytes.data(), bytes.size());
    write.SerializeObject("Root", cls, object);
    EXPECT_FALSE(write.HasFailed());
    return bytes;
}

TEST(ReflectedStructures, ThePlayersChoiceListsTwelveSavedMembersWithThreeArraysOfFour)
{
    const Class* cls = GameData::PlayerChoice::GetMetaClass();
    ExpectNames(cls, {"ChampionshipKey", "RallyKey", "TrackKey", "PilotKey", "TeamCategoryKey", "CurrentRosterKey",
                      "NumPlayers", "ChallengeKey", "Presets", "MaxNumStages", "MaxNumParticipants", "Opponent"});
    GameData::PlayerChoice choice;
    for (size_t i = 0; i < 12; ++i) {
        const Property* p = cls->GetPropertyAt(i);
        EXPECT_TRUE(p->bSaved) << p->szName;
        // strcmp() gives 0 on a match, hence the negations: true for the three array members and
        // false for the nine single ones.
        const bool four = !std::strcmp(p->szName, "PilotKey") || !std::strcmp(p->szName, "Presets") ||
                          !std::strcmp(p->szName, "Opponent");
        EXPECT_EQ(p->GetElementCount(&choice), four ? 4u : 1u) << p->szName;
    }
    // Each type has one description, so comparing the pointers is enough to prove the element
    // type.
    EXPECT_EQ(cls->FindProperty("Presets")->psStruct, GameData::DynamicPreset::GetMetaClass());
}

TEST(ReflectedStructures, AddOnsAndCareerCarsHoldOneSavedArrayEach)
{
    // One row per structure: its description, the name of its only member, and the description
    // that the array elements must have.
    const struct {
        const Class* cls;
        const char* member;
        const Class* element;
    } cases[] = {
        {GameData::DynamicPresetAddon::GetMetaClass(), "Addons", GameData::DynamicPreset::GetMetaClass()},
        {GameData::DynamicPilotAddon::GetMetaClass(), "DynamicsPilot", GameData::DynamicPilot::GetMetaClass()},
        {GameData::DynamicTeamAddon::GetMetaClass(), "DynamicsTeam", GameData::DynamicTeam::GetMetaClass()},
        {GameData::CareerCarsState::GetMetaClass(), "CareerCarsState", GameData::SingleCarState::GetMetaClass()},
    };
    for (const auto& c : cases) {
        ExpectNames(c.cls, {c.member});
        const Property* p = c.cls->GetPropertyAt(0);
        EXPECT_TRUE(p->bSaved) << c.member;
        EXPECT_FALSE(p->bPointer) << c.member << ": held by value";
        EXPECT_EQ(p->psStruct, c.element) << c.member;
    }
}

TEST(ReflectedStructures, GhostSlotsListTheirSlotsInPlaceAndTheBufferSize)
{
    const Class* cls = GameData::PhantomDataSlots::GetMetaClass();
    ExpectNames(cls, {"Data", "BufferSize"});
    const Property* data = cls->GetPropertyAt(0);
    // The slots sit in the array: none can be left behind when the reflection drops a place.
    EXPECT_FALSE(data->bPointer);
    EXPECT_EQ(data->psStruct, GameData::PhantomDataSlots::PhantomDataStruct::GetMetaClass());
    EXPECT_TRUE(data->bSaved);
    EXPECT_TRUE(cls->GetPropertyAt(1)->bSaved);
    // Three slots with a buffer size of 8; the size is chosen small and is looked for again in the
    // added slot.
    GameData::PhantomDataSlots slots(3, 8, 480.0f);
    EXPECT_EQ(data->GetElementCount(&slots), 3u);
    // A place the reflection adds gets a slot of the slots' size before anything uses it.
    ASSERT_TRUE(data->Resize(&slots, 4));
    // Clearing after the resize runs over the added place too, so that place must already hold a
    // usable slot.
    slots.ClearAll();
    // Index 3 is the fourth place, the one that did not exist when the slots were built.
    ASSERT_NE(slots.GetSlot(3), nullptr);
    EXPECT_EQ(slots.GetSlot(3)->GetBufferSize(), 8);
    // ExpectNames() compares position by position, so moving a header member fails here just as
    // renaming it does.
    ExpectNames(GameData::PhantomDataSlots::Header::GetMetaClass(),
                {"VehicleResults", "PilotName", "DriverHash", "VehicleHash", "TeamHash", "TrackHash", "m_bUsed",
                 "CalendarTime", "Version", "Checksum", "StartingGridPos", "Unused0", "Unused1", "UnusedX"});
}

TEST(ReflectedStructures, TheGeneratorsRecordsAreNeverSaved)
{
    namespace RG = GameData::ResultGeneratorConfig;
    const Class* config = RG::GeneratorConfig::GetMetaClass();
    ExpectNames(config, {"PlayerChoice", "RaceOptions", "Options", "PlayerSkills"});
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(config->GetPropertyAt(i)->bSaved) << i;
    auto generator = std::make_unique<RG::GeneratorConfig>();
    // The element count is read from a live object; 100 places also make index 42 below a valid
    // one.
    EXPECT_EQ(config->GetPropertyAt(3)->GetElementCount(generator.get()), 100u);
    ExpectNames(RG::GeneratorResults::GetMetaClass(), {"Championship"});
    ExpectNames(RG::ChampionshipTable::GetMetaClass(), {"Championship", "Rallies"});

    // Whatever it holds, the save carries none of it.
    const std::vector<uint8_t> plain = Save(config, generator.get());
    // One change sits in a nested structure and one deep in an array. If either were written, the
    // bytes would differ from those of the first save.
    generator->PlayerChoice.m_oChampionshipKey = ZUN::CObjectId("CHAMP_X");
    generator->PlayerSkills[42].PlayerSkill = 0.75f;
    EXPECT_EQ(Save(config, generator.get()), plain);
}

TEST(ReflectedStructures, ASecondCallOfAGetterReturnsTheSameDescription)
{
    EXPECT_EQ(GameData::PlayerChoice::GetMetaClass(), GameData::PlayerChoice::GetMetaClass());
    EXPECT_EQ(GameData::PhantomDataSlots::GetMetaClass(), GameData::PhantomDataSlots::GetMetaClass());
    EXPECT_EQ(GameData::CareerCarsState::GetMetaClass(), GameData::CareerCarsState::GetMetaClass());
    // The lookup by name must lead to the same object as the getter, not to a second description
    // with equal content.
    EXPECT_EQ(ZUN::Metadata::FindClass("GameData::PhantomDataSlots"), GameData::PhantomDataSlots::GetMetaClass());
    // Checked after several calls: running the registration again on the same description would
    // add its members a second time and raise this count.
    EXPECT_EQ(GameData::PhantomDataSlots::GetMetaClass()->GetPropertyCount(), 2);
}

} // namespace reflectedtest
