// The rules every game-data registration follows: which members the save system writes,
// how array members change size, the class-id families and the fixed names.
#include "game/gamedata/reflection/NamedIds.h"
#include "game/gamedata/reflection/StartupRegistrations.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/gamedata/results/ItemResults.h"
#include "game/gamedata/results/ParticipantId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/Allocator.h"

namespace {

// Members the save system never writes; every other member of a game-data structure is
// saved. Whole structures written by hand or read only from the database are listed with
// a null member.
struct NotSavedRule {
    // Null stands for any class, so "ClassID" is left out wherever it occurs.
    const char* cls;
    // Null covers every member of the class.
    const char* member;
};
// Both names are compared letter by letter with the registered ones. An entry with a misspelt name
// matches nothing, and the member it was meant for is then expected to be saved. Add an entry
// whenever a registration marks a new member as not saved.
const NotSavedRule kNotSaved[] = {
    {nullptr, "ClassID"},
    {nullptr, "QELStatsReplayClassID"},
    {"PilotData::MenuInformation", "ShortName"},
    {"PilotData::MenuInformation", "CompleteName"},
    {"PilotData::CoPilotInformation", "ShortName"},
    {"PilotData::CoPilotInformation", "CompleteName"},
    {"GameData::TournamentItemResults", "StageWon"},
    {"GameData::TournamentItemResults", "StageLose"},
    {"GameData::SuperSingleStageItemResults", "Fake"},
    {"GameData::PowerStageItemResults", "fakeprop"},
    {"GameData::SingleStageContainer", "m_iFake"},
    {"GameData::SuperSingleStageContainer", "m_iFake"},
    {"GameData::PowerStageContainer", "fake"},
    {"GameData::SinglePlayerRallyConfig", "FakeBoolForMetadata"},
    {"GameData::SinglePlayerChampionshipConfig", "FakeBoolForMetadata"},
    {"GameData::EventContainer", "Options"},
    {"GameData::EventContainer", "RaceOptions"},
    {"GameData::BaseRallyConfig", "Options"},
    {"GameData::BaseRallyConfig", "RaceOptions"},
    {"GameData::BaseRallyConfig", "OverprintConfig"},
    {"GameData::CareerConfig", "m_pOptions"},
    {"GameData::CareerConfig", "m_pRaceOptions"},
    {"GameData::CareerConfig", "m_OverprintConfig"},
    {"GameData::CareerConfig", "m_SeasonMechanicsList"},
    {"GameData::CareerConfig", "m_SeasonStaffList"},
    {"GameData::PhantomDataSlots::PhantomDataStruct", "BufferSize"},
    {"GameData::EventHistory::ItemRepositoryRow", "Id"},
    {"GameData::EventHistory", "EventMap"},
    {"GameData::UpgradeState", "m_oUpgradeId"},
    {"GameData::SingleCarState", "m_oVehicleId"},
    {"GameData::SingleStageConfig", "PlayerChoice"},
    {"GameData::OnlineSingleStageConfig", "PlayerChoice"},
    {"GameData::TimeAttackConfig", "PlayerChoice"},
    {"GameData::AcademyConfig", "PlayerChoice"},
    {"GameData::PropertyTableDBExtension", nullptr},
    {"GameData::PropertyTableNewUpgrade", nullptr},
    {"GameData::TPropertyTableDBExtension", nullptr},
    {"DB::VehicleDamage", nullptr},
    {"DB::VehicleDamageArea", nullptr},
    {"DB::VehicleDamageArea::SDamageEntry", nullptr},
    {"DB::VehicleRepairComponent", nullptr},
    {"DB::VehicleDamageConfig", nullptr},
    {"DB::VehicleDamageConfig::GraphicalConditionBinding", nullptr},
    {"TeamData::TeamMenu", nullptr},
    {"TeamData::Livery", nullptr},
    {"FavouriteTrack", nullptr},
    {"PilotSkills", nullptr},
    {"PilotSkillsList", nullptr},
    {"GameData::OverprintConfig", nullptr},
    {"GameData::ResultGeneratorConfig::PlayerSkills", nullptr},
    {"GameData::ResultGeneratorConfig::GeneratorConfig", nullptr},
    {"GameData::ResultGeneratorConfig::SStageTableItem", nullptr},
    {"GameData::ResultGeneratorConfig::SStageTable", nullptr},
    {"GameData::ResultGeneratorConfig::RallyTableItem", nullptr},
    {"GameData::ResultGeneratorConfig::RallyTable", nullptr},
    {"GameData::ResultGeneratorConfig::ChampionshipTableItem", nullptr},
    {"GameData::ResultGeneratorConfig::ChampionshipTable", nullptr},
    {"GameData::ResultGeneratorConfig::GeneratorResults", nullptr},
    {"CDB_Date", nullptr},
    {"CDB_Weekday", nullptr},
    {"Replay::QELStatsReplay", nullptr},
};

// A member is saved unless some rule matches both its class and its name. "EventMap" of
// "GameData::EventHistory" matches and gives false; another member of that class matches no rule
// and gives true. "DB::VehicleDamage" gives false for whatever member is asked. Rules can only
// exclude, so their order does not matter.
bool ExpectSaved(const char* cls, const char* member)
{
    for (const NotSavedRule& r : kNotSaved) {
        // The null test comes first because strcmp() must not be given a null pointer.
        bool classMatches = !r.cls || std::strcmp(r.cls, cls) == 0;
        bool memberMatches = !r.member || std::strcmp(r.member, member) == 0;
        if (classMatches && memberMatches) return false;
    }
    return true;
}

} // namespace

TEST(GameDataReflection, SavedMarksFollowTheExceptionList)
{
    // A copy, so that a class can be added without touching the shared list. The two iterators
    // come from separate calls and form a valid range only because each call returns the same
    // list, which the next test checks.
    std::vector<const ZUN::Metadata::Class*> classes(GameData::GetStartupClasses().begin(),
                                                     GameData::GetStartupClasses().end());
    // Nested records registered with the results.
    classes.push_back(ParticipantId::GetMetaClass());
    // One class was just added by hand, so more than one means that the startup list itself was
    // not empty.
    ASSERT_GT(classes.size(), 1u);
    int checked = 0;
    for (const ZUN::Metadata::Class* cls : classes) {
        ASSERT_NE(cls, nullptr) << "every listed registration builds its class";
        const char* name = cls->GetName();
        // Only the class's own properties are walked, because a rule names the class a member is
        // registered with.
        for (int32_t i = 0; i < cls->GetOwnPropertyCount(); ++i) {
            const ZUN::Metadata::Property& p = cls->GetOwnProperties()[i];
            // Works in both directions: a listed member that is marked as saved fails, and so does
            // an unlisted one that is not.
            EXPECT_EQ(p.bSaved, ExpectSaved(name, p.szName)) << name << "::" << p.szName;
            ++checked;
        }
    }
    // Without a lower bound the test would also pass if the classes had no properties and nothing
    // was compared.
    EXPECT_GE(checked, 6);
}

TEST(GameDataReflection, TheStartupListHoldsEachResultRoot)
{
    // Held as std::string, so the search below compares text; with bare char pointers std::find
    // would compare addresses.
    std::vector<std::string> names;
    for (const ZUN::Metadata::Class* cls : GameData::GetStartupClasses()) names.push_back(cls->GetName());
    EXPECT_NE(std::find(names.begin(), names.end(), "GameData::ItemResults"), names.end());
    // Equal addresses show that the list is not built anew for each call, so references and
    // iterators from different calls belong together.
    EXPECT_EQ(&GameData::GetStartupClasses(), &GameData::GetStartupClasses());
}

namespace {

// An element that counts how many of it are alive.
struct CountedElement {
    // Every constructor adds one and the destructor takes one away, so the difference between two
    // readings is the number of elements created and not yet destroyed.
    CountedElement() { ++Live(); }
    // Needed because an array may copy its elements when it grows. Declaring it also means there
    // is no implicit move constructor, so moves are counted here as well.
    CountedElement(const CountedElement& o) : m_iValue(o.m_iValue) { ++Live(); }
    // Assignment creates and destroys no object, so the count must not change.
    CountedElement& operator=(const CountedElement&) = default;
    ~CountedElement() { --Live(); }
    // The counter is shared by all elements in the program, which is why a test takes a reading
    // first and compares against it.
    static int& Live()
    {
        static int live = 0;
        return live;
    }
    // A default other than 0 tells a default-constructed element from zeroed memory, and 7 also
    // differs from the values 0 to 4 that the test writes.
    int32_t m_iValue = 7;
    ZUN_METADATA_DECLARE(CountedElement);
};

// Holds the two kinds of resizable array member side by side: a growable array that manages its
// own elements, and a bare pointer with its size in a second member.
struct ArrayHolder {
    ZUN::CGrowableArray<CountedElement> m_aElements;
    uint8_t* m_pBuffer = nullptr;
    // Must match the buffer at all times, since the destructor passes it on when freeing.
    int32_t m_iBufferSize = 0;
    // The holder owns the buffer. In the test of the other member it is never allocated, so the
    // call then gets a null pointer and size 0.
    ~ArrayHolder() { ZUN::Metadata::FreeDynArray(m_pBuffer, size_t(m_iBufferSize)); }
    ZUN_METADATA_DECLARE(ArrayHolder);
};

// The body registers the members on the description c; the text is the name under which the class
// is known.
ZUN_METADATA_DEFINE(CountedElement, "GameDataTest::CountedElement")
{
    c.Member("Value", &CountedElement::m_iValue);
}
ZUN_METADATA_DEFINE(ArrayHolder, "GameDataTest::ArrayHolder")
{
    c.Member("Elements", &ArrayHolder::m_aElements);
    // Names the pointer and its size together, so one Resize() on "Buffer" updates both members.
    c.DynArray("Buffer", &ArrayHolder::m_pBuffer, &ArrayHolder::m_iBufferSize);
}

} // namespace

TEST(GameDataReflection, AGrowableArrayMemberShrinksInPlaceAndGrowsWithDefaults)
{
    ArrayHolder holder;
    const ZUN::Metadata::Property* elements = ArrayHolder::GetMetaClass()->FindProperty("Elements");
    ASSERT_NE(elements, nullptr);
    // Elements may be alive elsewhere, so the checks below look only at the change from here.
    const int before = CountedElement::Live();

    ASSERT_TRUE(elements->Resize(&holder, 5));
    EXPECT_EQ(CountedElement::Live(), before + 5);
    // Overwrites the default 7 with 0 to 4, so that kept and rebuilt elements can be told apart
    // later.
    for (size_t i = 0; i < 5; ++i) holder.m_aElements[i].m_iValue = int32_t(i);
    // Read while five elements are held; shrinking to two must not give this memory back.
    size_t capacity = holder.m_aElements.Capacity();

    ASSERT_TRUE(elements->Resize(&holder, 2));
    EXPECT_EQ(elements->GetElementCount(&holder), 2u);
    EXPECT_EQ(CountedElement::Live(), before + 2) << "dropped elements are destroyed";
    EXPECT_EQ(holder.m_aElements.Capacity(), capacity) << "the capacity stays";

    ASSERT_TRUE(elements->Resize(&holder, 4));
    EXPECT_EQ(CountedElement::Live(), before + 4);
    EXPECT_EQ(holder.m_aElements[1].m_iValue, 1) << "kept elements keep their values";
    // Index 2 held the value 2 before the array shrank. Reading 7 shows that a new element was
    // constructed there and the old one was not brought back.
    EXPECT_EQ(holder.m_aElements[2].m_iValue, 7) << "re-added elements are default-constructed";
    EXPECT_EQ(holder.m_aElements[3].m_iValue, 7);
}

TEST(GameDataReflection, AnOwnedBufferMemberFreesTheBufferItReplaces)
{
    const ZUN::Metadata::Property* buffer = ArrayHolder::GetMetaClass()->FindProperty("Buffer");
    ASSERT_NE(buffer, nullptr);
    // A reference, so every later read sees the current counters and not a snapshot.
    ZUN::AllocatorStats& stats = ZUN::GetAllocatorStats();
    {
        ArrayHolder holder;
        ASSERT_TRUE(buffer->Resize(&holder, 64));
        ASSERT_NE(holder.m_pBuffer, nullptr);
        EXPECT_EQ(holder.m_iBufferSize, 64);
        // Taken with the first buffer already allocated, so the later check asks for exactly the
        // same number of live blocks and not for zero.
        int64_t liveAfterFirst = int64_t(stats.allocations - stats.frees);

        // Sizes 128, 129 and 130 in turn, each replacing the buffer before it. If the old one were
        // not freed, the difference would grow by three.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(buffer->Resize(&holder, size_t(128 + i)));
        EXPECT_EQ(holder.m_iBufferSize, 130);
        EXPECT_EQ(int64_t(stats.allocations - stats.frees), liveAfterFirst) << "one buffer alive, whatever its size";
        // With 130 elements the last valid index is 129; index 130 is one past the end and gives
        // null.
        EXPECT_NE(buffer->GetElementAddress(&holder, 129), nullptr);
        EXPECT_EQ(buffer->GetElementAddress(&holder, 130), nullptr);
    }
}

// IsA() has to follow the whole chain of parents, not just the nearest one, and must say no across
// unrelated families. Both answers are checked, since a test that always said yes would pass the
// first half.
TEST(GameDataTypes, DescriptorFamiliesReachTheirRoots)
{
    using namespace GameData;
    // Four types that one power stage container must all count as.
    const ZUN::TypeDescriptor* reached[] = {&kSingleStageContainerType, &kBaseStageContainerType,
                                            &kRaceEventContainerType, &kEventContainerType};
    for (const ZUN::TypeDescriptor* d : reached) EXPECT_TRUE(kPowerStageContainerType.IsA(*d)) << d->GetId().Get64();
    EXPECT_FALSE(kPowerStageContainerType.IsA(kRallyContainerType));
    EXPECT_FALSE(kPowerStageContainerType.IsA(kItemResultsType));
    // Being a container is not enough: a rally container is kept apart from the race event
    // containers.
    EXPECT_FALSE(kRallyContainerType.IsA(kRaceEventContainerType));
    EXPECT_TRUE(kOnlineSingleStageContainerType.IsA(kOLRaceEventContainerType));
    EXPECT_TRUE(kPowerStageItemResultsType.IsA(kSingleStageItemResultsType));
    EXPECT_TRUE(kUnlockableChallengeObjectType.IsA(kUnlockableObjectType));
    EXPECT_TRUE(kTournamentEventConfigType.IsA(kEventConfigType));
    EXPECT_TRUE(kMinimumSpeedStatType.IsA(kObjectiveStatType));
    EXPECT_TRUE(kCareerSSSObjectiveType.IsA(kCareerBaseObjectiveType));
    // The chain of parents has to end somewhere: this type has none, and asking for its first
    // gives null.
    EXPECT_EQ(kInvalidType.GetParent(0), nullptr);

    // The id is the hash of the name without a "GameData::" prefix, while an inner scope such as
    // "CareerStageStats::" stays part of it.
    EXPECT_EQ(StructIdOf(kRallyContainerType), ZUN::Hash64("RallyContainer"));
    EXPECT_EQ(StructIdOf(kDriftTimeStatType), ZUN::Hash64("CareerStageStats::DriftTimeStat"));
    EXPECT_EQ(StructIdOf(kSuperSingleStageEventConfigType), ZUN::Hash64("SuperSingleStageEventConfig"));
}

TEST(GameDataNames, OnlyTheExactNameMatchesAConstant)
{
    using namespace GameData;
    struct Named {
        // Points at the constant itself, so the comparison uses the very object that other code
        // refers to.
        const ZUN::CObjectId* id;
        const char* name;
    };
    // The ids depend on the exact spelling, capitals and underscores included:
    // "Stage_PosisitionToReach" has to stay as written here, or the constant no longer matches its
    // name. A new constant needs a row of its own to be covered.
    const Named table[] = {
        {&CategoryIds::kQEL, "QEL"}, {&CategoryIds::kSQEL, "SQEL"}, {&CategoryIds::kPQEL, "PQEL"},
        {&CategoryIds::kQELAcademy, "QEL_Academy"}, {&CategoryIds::kQELGroupB, "QEL_GROUP_B"},
        {&CategoryIds::kSafari, "Safari"}, {&OnlineCategoryIds::kQEL, "QEL"}, {&OnlineCategoryIds::kPQEL, "PQEL"},
        {&OnlineCategoryIds::kSQEL, "SQEL"}, {&OnlineCategoryIds::kQELAcademy, "QEL_Academy"},
        {&OnlineCategoryIds::kQELGroupB, "QEL_GROUP_B"}, {&OnlineCategoryIds::kSAFARI, "SAFARI"},
        {&OnlineCategoryIds::kHallOfFame, "HallOfFame"}, {&EventKindIds::kCareer, "Career"},
        {&EventKindIds::kSinglePlayer, "SinglePlayer"}, {&EventKindIds::kChampionship, "Championship"},
        {&EventKindIds::kTournament, "Tournament"}, {&EventKindIds::kRally, "Rally"},
        {&EventKindIds::kStage, "Stage"}, {&EventKindIds::kEvent, "Event"},
        {&EventKindIds::kCareerSSSObjective, "Career_SSS_Objective"},
        {&PlaceholderIds::kInvalidDriver, "INVALID_DRIVER"}, {&PlaceholderIds::kRandomTrack, "RANDOM_TRACK"},
        {&PlaceholderIds::kInvalidTrack, "INVALID_TRACK"}, {&PlaceholderIds::kNoDlcStage, "NODLC_STAGE"},
        {&PlaceholderIds::kInvalidRally, "INVALID_RALLY"}, {&PlaceholderIds::kNoDlcRally, "NODLC_RALLY"},
        {&PlaceholderIds::kInvalidNation, "INVALID_NATION"}, {&PlaceholderIds::kInvalidVehicle, "INVALID_VEHICLE"},
        {&PlaceholderIds::kInvalidEvent, "INVALID_EVENT"}, {&CareerIds::kTutorialEnd, "TUTORIAL_END"},
        {&CareerIds::kReached, "Reached"}, {&CareerIds::kUnlocked, "Unlocked"}, {&CareerIds::kNew, "New"},
        {&CareerIds::kBought, "Bought"}, {&CareerIds::kResearched, "Researched"},
        {&CareerIds::kSponsorXP, "SponsorXP"}, {&CareerIds::kOffice, "OFFICE"}, {&CareerIds::kGarage, "GARAGE"},
        {&CareerIds::kSponsor, "Sponsor"}, {&CareerIds::kUpgrade, "Upgrade"}, {&CareerIds::kEvent, "Event"},
        {&CareerIds::kSponsor00, "Sponsor_00"}, {&CareerIds::kPreRaceStep, "PreRaceStep"},
        {&CareerIds::kGarageStep, "GarageStep"}, {&CareerIds::kMainMenuStep, "MainMenuStep"},
        {&CareerIds::kCareerCompletionTable, "CareerCompletionTable"},
        {&CareerIds::kSetTutorialEnd, "__SET_TUTORIAL_END__"},
        {&GhostSlotIds::kLoadedPhantom[0], "__Loaded_Phantom0__"},
        {&GhostSlotIds::kLoadedPhantom[1], "__Loaded_Phantom1__"},
        {&GhostSlotIds::kLoadedPhantom[2], "__Loaded_Phantom2__"},
        {&GhostSlotIds::kLoadedPhantom[3], "__Loaded_Phantom3__"},
        {&GhostSlotIds::kRecordingPhantom, "__Recording_Phantom__"}, {&kQELRaceObserverId, "QELRaceObserver"},
        {&ObjectiveKindIds::kChampRalliesToWin, "Champ_RalliesToWin"},
        {&ObjectiveKindIds::kChampPointsToObtain, "Champ_PointsToObtain"},
        {&ObjectiveKindIds::kChampPositionToReach, "Champ_PositionToReach"},
        {&ObjectiveKindIds::kRallyTimeToBeat, "Rally_TimeToBeat"},
        {&ObjectiveKindIds::kRallyPositionToReach, "Rally_PositionToReach"},
        {&ObjectiveKindIds::kRallyStagesToWin, "Rally_StagesToWin"}, {&ObjectiveKindIds::kSStageWin, "SStage_Win"},
        {&ObjectiveKindIds::kStageDriverToBeat, "Stage_DriverToBeat"},
        {&ObjectiveKindIds::kStagePositionToReach, "Stage_PosisitionToReach"},
        {&ObjectiveKindIds::kStageCarPartsDamages, "Stage_CarPartsDamages"},
        {&ObjectiveKindIds::kStageNumberOfGreenSectors, "Stage_NumberOfGreenSectors"},
        {&ObjectiveKindIds::kStageDontUseRewind, "Stage_DontUseRewind"},
        {&ObjectiveKindIds::kTournamentStagesToWin, "Tournament_StagesToWin"},
    };
    const ZUN::CObjectId empty("");
    for (const Named& n : table) {
        // Builds an id from the text at run time and compares it with the constant, so a constant
        // made from a different spelling fails with its name in the message.
        EXPECT_TRUE(n.id->IsEqual(ZUN::CObjectId(n.name))) << n.name;
        EXPECT_TRUE(n.id->IsDifferent(empty)) << n.name << ": the empty id matches no constant";
    }
    // A track choice is the random track only when made from that exact name.
    const char* asked[] = {"RANDOM_TRACK", "random_track", "RANDOM_TRACK ", "RANDOM_TRAC", "INVALID_TRACK", ""};
    // The near misses differ in case, by a trailing blank or by a missing last letter. strcmp()
    // gives the expected answer, which is true for the first entry alone.
    for (const char* name : asked)
        EXPECT_EQ(PlaceholderIds::kRandomTrack.IsEqual(ZUN::CObjectId(name)), std::strcmp(name, "RANDOM_TRACK") == 0)
            << '"' << name << '"';
    // The two category sets spell the last category differently, so its ids differ.
    EXPECT_TRUE(CategoryIds::kSafari.IsDifferent(OnlineCategoryIds::kSAFARI));
    // "QEL" is spelled alike in both sets, so its two constants can stand in for each other,
    // unlike the pair above.
    EXPECT_TRUE(CategoryIds::kQEL.IsEqual(OnlineCategoryIds::kQEL));
}
