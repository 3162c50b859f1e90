// The event containers as the reflection runtime sees them: the start-up list, the base's
// members in their order with the save marks, each class under its family's root and
// found by its class id, the state names, and configurations and containers written and
// read back through the save stream.
#include "game/gamedata/containers/ContainerStartupRegistrations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ContainerTestSupport.h"
#include "game/gamedata/containers/CareerEventContainer.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/gamedata/containers/PowerStageContainer.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/containers/SingleStageContainer.h"
#include "game/gamedata/containers/SuperSingleStageContainer.h"
#include "game/gamedata/containers/TournamentContainer.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"

using GameData::EventContainer;
using ZUN::Metadata::Class;

namespace {

// Members reflected for the menus only, never saved.
bool ExpectSaved(const std::string& cls, const std::string& member)
{
    // This refusal comes before the class rules, so ClassID is expected unsaved in whichever class
    // declares it.
    if (member == "ClassID") return false;
    // The class named here is the one that declares the member, because the caller walks own
    // properties. Options is therefore judged under EventContainer and not again under the
    // containers that inherit it.
    if (cls == "GameData::EventContainer") return member != "Options" && member != "RaceOptions";
    if (cls == "GameData::SingleStageContainer" || cls == "GameData::SuperSingleStageContainer") return member != "m_iFake";
    if (cls == "GameData::PowerStageContainer") return member != "fake";
    if (cls == "GameData::CareerConfig")
        return member != "m_SeasonMechanicsList" && member != "m_SeasonStaffList" && member != "m_OverprintConfig" &&
               member != "m_pOptions" && member != "m_pRaceOptions";
    // Whatever is not named above is expected to be saved, so a newly reflected member without a
    // save mark fails the start-up list test until it is added here.
    return true;
}

// Inherited members are left out and registration order is kept, so a comparison against the
// result checks names, number and order at once.
std::vector<std::string> OwnMembers(const Class* cls)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < cls->GetOwnPropertyCount(); ++i) names.push_back(cls->GetOwnProperties()[i].szName);
    return names;
}

// One serializer table, filled on construction, serves each Save and Load of a test; the streams
// themselves last for one pass.
struct SaveStream {
    SaveStream() { GameData::RegisterSaveSerializers(table); }
    // Saving takes two passes over the object: a counting pass without a buffer gives the size,
    // then a writing pass fills a buffer of exactly that size. Both must get the same name, class
    // and unchanged object, or the size no longer fits.
    std::vector<uint8_t> Save(const Class* cls, void* object)
    {
        SaveSystem::BufferStream count(table, SaveSystem::BufferStream::kModeCount, nullptr, 0);
        count.SerializeObject("Root", cls, object);
        std::vector<uint8_t> bytes(count.GetTotal());
        SaveSystem::BufferStream write(table, SaveSystem::BufferStream::kModeWrite, bytes.data(), bytes.size());
        write.SerializeObject("Root", cls, object);
        // A failed write is reported without leaving the function, so the caller still receives
        // the bytes.
        EXPECT_FALSE(write.HasFailed());
        return bytes;
    }
    // The bytes come by value because the stream takes a writable pointer; the caller's image
    // stays as it was and can be compared later. Failure is returned, not reported, since the
    // truncated images below are expected to fail.
    bool Load(const Class* cls, void* object, std::vector<uint8_t> bytes)
    {
        SaveSystem::BufferStream read(table, SaveSystem::BufferStream::kModeRead, bytes.data(), bytes.size());
        read.SerializeObject("Root", cls, object);
        return !read.HasFailed();
    }
    SaveSystem::SerializerTable table;
};

} // namespace

TEST(ContainerReflection, TheStartupListBuildsEveryClassUnderItsFamilysRoot)
{
    const GameData::StartupClasses& list = GameData::GetContainerStartupClasses();
    // Two calls must yield the same object, which is why the addresses are compared and not the
    // contents.
    EXPECT_EQ(&list, &GameData::GetContainerStartupClasses());
    ASSERT_GE(list.count, 10u);
    const Class* root = EventContainer::GetMetaClass();
    const Class* configRoot = GameData::EventConfig::GetMetaClass();
    int32_t containers = 0;
    for (const Class* cls : list) {
        ASSERT_NE(cls, nullptr);
        SCOPED_TRACE(cls->GetName());
        // Own properties are enough here: an inherited one is checked when its declaring class
        // comes by, and ExpectSaved needs that class's name.
        for (int32_t i = 0; i < cls->GetOwnPropertyCount(); ++i) {
            const ZUN::Metadata::Property& p = cls->GetOwnProperties()[i];
            EXPECT_EQ(p.bSaved, ExpectSaved(cls->GetName(), p.szName)) << p.szName;
        }
        // The climb starts at the parent, so the root does not count itself. PowerStageContainer
        // passes SingleStageContainer and BaseStageContainer, meets the root once and adds one to
        // the count.
        for (const Class* up = cls->GetParent(); up; up = up->GetParent())
            if (up == root) ++containers;
    }
    EXPECT_EQ(containers, 8) << "base stage, single, power, super special, rally, championship, tournament, career";

    // The parent is the direct one, not the family's root, so a class hung one level too high or
    // too low is noticed.
    struct Family {
        const Class* cls;
        const char* name;
        const Class* parent;
    };
    const Family families[] = {
        {GameData::BaseStageContainer::GetMetaClass(), "GameData::BaseStageContainer", root},
        {GameData::SingleStageContainer::GetMetaClass(), "GameData::SingleStageContainer",
         GameData::BaseStageContainer::GetMetaClass()},
        {GameData::PowerStageContainer::GetMetaClass(), "GameData::PowerStageContainer",
         GameData::SingleStageContainer::GetMetaClass()},
        {GameData::SuperSingleStageContainer::GetMetaClass(), "GameData::SuperSingleStageContainer",
         GameData::BaseStageContainer::GetMetaClass()},
        {GameData::RallyContainer::GetMetaClass(), "GameData::RallyContainer", root},
        {GameData::ChampionshipContainer::GetMetaClass(), "GameData::ChampionshipContainer", root},
        {GameData::TournamentContainer::GetMetaClass(), "GameData::TournamentContainer", root},
        {GameData::CareerEventContainer::GetMetaClass(), "GameData::CareerEventContainer", root},
        {GameData::RallyContainer::Config::GetMetaClass(), "GameData::RallyContainer::Config", configRoot},
        {GameData::ChampionshipContainer::Config::GetMetaClass(), "GameData::ChampionshipContainer::Config", configRoot},
        {GameData::TournamentContainer::Config::GetMetaClass(), "GameData::TournamentContainer::Config", configRoot},
        {GameData::SuperSingleStageContainer::Config::GetMetaClass(), "GameData::SuperSingleStageContainer::Config",
         configRoot},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        EXPECT_STREQ(f.cls->GetName(), f.name);
        EXPECT_EQ(f.cls->GetParent(), f.parent);
        // The lookup must give the very same class object; a second one registered under the same
        // name would fail the pointer comparison.
        EXPECT_EQ(ZUN::Metadata::FindClass(f.name), f.cls) << "found by name";
    }
}

TEST(ContainerReflection, TheBaseRegistersItsMembersInOrder)
{
    // The order matters beyond this test: the save stream writes the links in it, as the image
    // test in EventContainerTest.cpp spells out from ParentEvent to EventConfig. ClassID stands
    // first here but is absent there, being unsaved.
    const std::vector<std::string> expected = {
        "ClassID",      "ParentEvent", "EventInProgress", "EventEnded",    "Results",      "Pool",
        "PlayerChoice", "EventConfig", "RandomSeed",      "IsEnded",       "CurrentEvent", "NextEvent",
        "PreviousState", "CurrentState", "NextState",     "History",       "Options",      "RaceOptions"};
    EXPECT_EQ(OwnMembers(EventContainer::GetMetaClass()), expected);
    EXPECT_EQ(OwnMembers(GameData::BaseStageContainer::GetMetaClass()),
              (std::vector<std::string>{"OldResults", "RetiredPlayers", "CurrentDriver"}));
    EXPECT_EQ(OwnMembers(GameData::TournamentContainer::GetMetaClass()),
              (std::vector<std::string>{"SuperSpecialStageConfig", "TournamentDefaultConfig", "currentPhaseNumEvents",
                                        "currentPhaseFirstEvent"}));
    EXPECT_EQ(OwnMembers(GameData::CareerEventContainer::GetMetaClass()),
              (std::vector<std::string>{"DynamicPilot", "Ended", "Event"}));
    // The strings are compared letter by letter, so these spellings are the registered ones.
    EXPECT_EQ(OwnMembers(GameData::TournamentContainer::Config::ParticipantPair::GetMetaClass()),
              (std::vector<std::string>{"PartecipandId", "DriverId"}));
    // The rally descends straight from the root, so this is its own member and not the one of the
    // same name in BaseStageContainer.
    const ZUN::Metadata::Property* retired = GameData::RallyContainer::GetMetaClass()->FindProperty("RetiredPlayers");
    ASSERT_NE(retired, nullptr);
    EXPECT_EQ(retired->iCardinality, 4) << "one per player slot";
}

TEST(ContainerReflection, AContainerKnownByItsBaseResolvesToItsClass)
{
    GameData::RallyContainer rally;
    GameData::PowerStageContainer power;
    GameData::TournamentContainer::Config config;
    const Class* root = EventContainer::GetMetaClass();
    // The object is handed over as its base, so the class has to be found from the object itself.
    // The power stage below lies three levels under the root, which shows that the search does not
    // stop at the first derived class.
    EXPECT_EQ(root->ResolveDynamicClass(static_cast<EventContainer*>(&rally)), GameData::RallyContainer::GetMetaClass());
    EXPECT_EQ(root->ResolveDynamicClass(static_cast<EventContainer*>(&power)),
              GameData::PowerStageContainer::GetMetaClass());
    EXPECT_EQ(GameData::EventConfig::GetMetaClass()->ResolveDynamicClass(static_cast<GameData::EventConfig*>(&config)),
              GameData::TournamentContainer::Config::GetMetaClass());
    // Here there is no object to ask: the id made from the type descriptor must lead to the class
    // by itself.
    EXPECT_EQ(root->FindSubclassByStructId(GameData::StructIdOf(GameData::kCareerEventContainerType)),
              GameData::CareerEventContainer::GetMetaClass());
    EXPECT_EQ(root->GetInstancer(), nullptr) << "only the pool makes containers";

    rally.SetRandomSeed(77);
    EXPECT_EQ(root->FindProperty("RandomSeed")->GetText(&rally), "77");
    EXPECT_EQ(root->FindProperty("CurrentState")->GetText(&rally), "FSM_IDLE");
    // Reading through the derived pointer and through the base pointer must give the same text.
    EXPECT_EQ(root->FindProperty("ClassID")->GetText(&rally),
              root->FindProperty("ClassID")->GetText(static_cast<EventContainer*>(&rally)));
    // The text is turned into the state and written straight into the member, at element 0,
    // without running the state machine: the rally jumps from FSM_IDLE to FSM_END.
    EXPECT_TRUE(root->FindProperty("CurrentState")->SetFromText(&rally, 0, "FSM_END"));
    EXPECT_EQ(rally.GetCurrentState(), GameData::FSM_END);
    // The state forced in above is cleared before the container is destroyed.
    rally.Reset();
}

TEST(ContainerReflection, ConfigurationsAndContainersReadBackWhatTheyWrote)
{
    SaveStream stream;
    GameData::TournamentContainer::Config config;
    // One participant is named and the next is built from a raw 64-bit value, so both ways of
    // making an id pass through the stream.
    config.AddParticipant(ParticipantId(ZUN::CObjectId("SAVE_A")), ZUN::CObjectId("DRIVER_A"));
    config.AddParticipant(ParticipantId::ConstructFromGuid(0x0102030405060708ull), ZUN::CObjectId("DRIVER_B"));
    config.SetTrack(ZUN::CObjectId("TRACK_SAVED"));
    const Class* configClass = GameData::TournamentContainer::Config::GetMetaClass();
    const std::vector<uint8_t> bytes = stream.Save(configClass, &config);
    GameData::TournamentContainer::Config loaded;
    ASSERT_TRUE(stream.Load(configClass, &loaded, bytes));
    EXPECT_EQ(loaded.NumPartecipants, 2);
    ASSERT_EQ(loaded.Participants.Count(), 2u);
    // This participant was made from a number, so the original id is the thing to compare with,
    // not a name.
    EXPECT_TRUE(loaded.Participants[1].PartecipandId.IsEqual(config.Participants[1].PartecipandId));
    EXPECT_TRUE(loaded.Participants[0].DriverId.EqualsName("DRIVER_A"));
    EXPECT_TRUE(loaded.Track.EqualsName("TRACK_SAVED"));
    // Saving the loaded object again must give identical bytes, which also covers saved fields
    // that are not checked one by one above.
    EXPECT_EQ(stream.Save(configClass, &loaded), bytes);
    // Prefixes of 0, 7, 14 and so on bytes must be refused. The full length is left out because it
    // is the one that loads. Each try reads into a new configuration, so nothing half read carries
    // over to the next.
    for (size_t len = 0; len < bytes.size(); len += 7) {
        GameData::TournamentContainer::Config cut;
        EXPECT_FALSE(stream.Load(configClass, &cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(len))))
            << "length " << len;
    }

    // A tournament between matches, without links to its game: its own fields and phase.
    GameData::TournamentContainer tournament;
    tournament.SetRandomSeed(4242);
    tournament.currentPhaseFirstEvent = 4;
    tournament.currentPhaseNumEvents = 2;
    tournament.TournamentDefaultConfig.SetTrack(ZUN::CObjectId("TRACK_SAVED"));
    tournament.SuperSpecialStageConfig.SimulateRace = true;
    // The tournament is a container with two configurations inside it, so this also covers nested
    // structures, set to different values above.
    const Class* tournamentClass = GameData::TournamentContainer::GetMetaClass();
    const std::vector<uint8_t> saved = stream.Save(tournamentClass, &tournament);
    GameData::TournamentContainer back;
    ASSERT_TRUE(stream.Load(tournamentClass, &back, saved));
    EXPECT_EQ(back.GetRandomSeed(), 4242);
    EXPECT_EQ(back.currentPhaseFirstEvent, 4);
    EXPECT_EQ(back.currentPhaseNumEvents, 2);
    EXPECT_TRUE(back.TournamentDefaultConfig.Track.EqualsName("TRACK_SAVED"));
    EXPECT_TRUE(back.SuperSpecialStageConfig.SimulateRace);
    EXPECT_EQ(back.GetCurrentState(), GameData::FSM_IDLE);
    EXPECT_EQ(stream.Save(tournamentClass, &back), saved);
}

TEST(ContainerReflection, APoolReadsItsContainersBackIntoAPoolOfTheSameShape)
{
    // The pool's member is an array of per-class lists, so the property must be dynamic and name
    // the list's class as its element.
    const ZUN::Metadata::Property* list = GameData::EventPool::GetMetaClass()->FindProperty("Pool");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->bDynamicArray);
    EXPECT_EQ(list->psStruct, GameData::EventPool::EventContainerItemList::GetMetaClass());

    SaveStream stream;
    GameData::EventPool pool;
    pool.AddContainers(GameData::kSingleStageContainerType.GetId(), 2);
    pool.AddContainers(GameData::kRallyContainerType.GetId(), 1);
    // Borrowing sets the item's Used flag, which is part of what the pool saves.
    EventContainer* rally = pool.Acquire(GameData::kRallyContainerType);
    ASSERT_NE(rally, nullptr);
    rally->SetRandomSeed(99);
    static_cast<GameData::RallyContainer*>(rally)->RetiredPlayers[2] = true;
    const Class* poolClass = GameData::EventPool::GetMetaClass();
    const std::vector<uint8_t> bytes = stream.Save(poolClass, &pool);

    GameData::EventPool same;
    // The classes are added in the opposite order to the first pool. The shape is still the same,
    // because a pool keeps its classes sorted by id; the numbers per class have to match as well.
    same.AddContainers(GameData::kRallyContainerType.GetId(), 1);
    same.AddContainers(GameData::kSingleStageContainerType.GetId(), 2);
    ASSERT_TRUE(stream.Load(poolClass, &same, bytes));
    const GameData::EventPool::EventContainerItemList* rallies = same.FindList(GameData::kRallyContainerType.GetId());
    ASSERT_NE(rallies, nullptr);
    ASSERT_EQ(rallies->Events.Count(), 1u);
    EXPECT_TRUE(rallies->Events[0].Used) << "still lent";
    // The cast holds because the list was looked up by the rally's own class id.
    auto* loaded = static_cast<GameData::RallyContainer*>(rallies->Events[0].Container);
    EXPECT_EQ(loaded->GetRandomSeed(), 99);
    EXPECT_TRUE(loaded->RetiredPlayers[2]);
    // Neither single stage was borrowed, so the loaded flag must be false here while the rally's
    // is true.
    EXPECT_FALSE(same.FindList(GameData::kSingleStageContainerType.GetId())->Events[1].Used);
    EXPECT_EQ(stream.Save(poolClass, &same), bytes);
    // This gives back the first pool's rally; its counterpart in the loaded pool stays marked as
    // lent until that pool is destroyed.
    pool.Release(rally);
}
