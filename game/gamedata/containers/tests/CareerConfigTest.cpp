// The career record on the sample installation's career lists: what a new career holds,
// the tournament standings packed into its SafeBuffer before a save and put back after a
// load, the whole record saved and loaded as the save system does it, and the queries on
// its evolutions, programme and tutorial.
#include "game/gamedata/containers/CareerConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ContainerTestSupport.h"
#include "cmake/TestTempFolder.h"
#include "game/components/BoxSettings.h"
#include "game/gamedata/career/CareerSeasonPools.h"
#include "game/gamedata/career/CareerSeedTree.h"
#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/config/PlayerCarSetup.h"
#include "libs/db/career/CareerHiddenObjective.h"
#include "game/gamedata/containers/CareerEventContainer.h"
#include "game/gamedata/containers/TournamentContainer.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "game/gamedata/results/CareerEventItemResults.h"
#include "game/gamedata/results/Opponents.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/TournamentItemResults.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerSettings.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/MetadataMarks.h"
#include "libs/genericlib/LittleEndian.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/MetadataElementTarget.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "platform/engine/Threads.h"

using namespace containerstest;
using GameData::CareerConfig;
using GameData::CareerEventContainer;
using GameData::CareerEventEvolution;
using ZUN::CObjectId;

namespace careerconfigtest {

int64_t g_counter = 0;

// Each reading of the counter moves it on, so the two seeds differ.
bool SteppingCounter(int64_t* count)
{
    g_counter += 977;
    *count = g_counter;
    return true;
}

const CObjectId kCup("CAREER_CUP");
const CObjectId kCustomDriver("CUSTOM_DRIVER");

// Career event records the look-ups answer with while a test runs.
struct Record : DB::CareerEvent {
    Record(const char* id, const CObjectId& type)
    {
        m_oId = CObjectId(id);
        m_oType = type;
        m_oRallyId = CObjectId("RALLY_SAMPLE");
        m_oTournamentId = kCup;
        m_oRoster = CObjectId("ROSTER_QEL");
    }
};
const Record kTournamentEvent("CAREER_TOURNAMENT", DB::kTournamentId);
const Record kRallyEvent("CAREER_RALLY", DB::kRallyId);

// One more record a test reads in.
const DB::CareerEvent* g_extraEvent = nullptr;

const DB::CareerEvent* FindEvent(const CObjectId& id)
{
    if (g_extraEvent && g_extraEvent->GetId().IsEqual(id)) return g_extraEvent;
    for (const DB::CareerEvent* record : {&kTournamentEvent, &kRallyEvent})
        if (record->GetId().IsEqual(id)) return record;
    return nullptr;
}

// A tournament of `entrants`, which the test sets before the event starts.
int32_t g_entrants = 2;
const DB::CareerTournament* FindTournament(const CObjectId& id)
{
    static DB::CareerTournament cup;
    cup.m_oId = kCup;
    cup.m_oTrack = kLapTrack;
    cup.m_iMaxNumOfPartecipants = g_entrants;
    return id.IsEqual(cup.GetId()) ? &cup : nullptr;
}

const DB::CareerRecordSource kRecords{&FindEvent, &FindTournament};

// The career's image through the save codec, and a career read back from it.
std::vector<uint8_t> SaveImage(SaveSystem::SerializerTable& table, CareerConfig& career)
{
    SaveSystem::MetadataElementTarget target(table);
    target.SetObject(&career, CareerConfig::GetMetaClass());
    uint8_t* bytes = nullptr;
    EXPECT_EQ(target.Begin(SaveSystem::ElementTarget::kSource, &bytes), SaveSystem::kResultSuccess) << target.GetLastError();
    std::vector<uint8_t> image(bytes, bytes + target.GetOwnSize());
    target.End();
    return image;
}

bool LoadImage(SaveSystem::SerializerTable& table, CareerConfig& career, const std::vector<uint8_t>& image)
{
    SaveSystem::MetadataElementTarget target(table);
    target.SetObject(&career, CareerConfig::GetMetaClass());
    target.SetIncomingSize(image.size());
    uint8_t* into = nullptr;
    if (target.Begin(SaveSystem::ElementTarget::kDestination, &into) != SaveSystem::kResultSuccess) return false;
    std::memcpy(into, image.data(), image.size());
    const bool ok = target.End() == SaveSystem::kResultSuccess;
    EXPECT_TRUE(ok) << target.GetLastError();
    return ok;
}

class SampleCareer : public SampleGame {
protected:
    void SetUp() override
    {
        SampleGame::SetUp();
        g_counter = 0;
        g_entrants = 2;
        ZUN::SetPerformanceCounterSource(&SteppingCounter);
        DB::SetCareerRecordSource(&kRecords);
    }
    void TearDown() override
    {
        DB::SetCareerRecordSource(nullptr);
        ZUN::SetPerformanceCounterSource(nullptr);
        g_extraEvent = nullptr;
        SampleGame::TearDown();
    }

    // Starts the record's event in a container the evolution takes from the career's pool,
    // up to its first race.
    CareerEventContainer* Start(CareerConfig& career, CareerEventEvolution& evolution, const DB::CareerEvent& record)
    {
        evolution.EventId = record.GetId();
        CareerEventContainer* event = evolution.TakeContainer();
        EXPECT_NE(event, nullptr);
        if (!event) return nullptr;
        event->SetPlayerChoice(&career.m_PlayerChoice);
        event->SetOptions(&options);
        event->SetRaceOptions(&raceOptions);
        event->SetPool(&career.Pool);
        career.m_PlayerChoice.m_aoPilotKey[0] = kAubert;
        event->SetCareerEvent(record);
        GameData::RaceEvent* race = nullptr;
        event->StartNextRace(&race);
        event->StartNextRace(&race);
        return event;
    }

    // Gives the tournament's items the counters (won, lost) = (10 i + 1, 10 i + 2).
    static void Count(GameData::EventResult& results)
    {
        for (uint32_t i = 0; i < results.GetCount(); ++i) {
            auto* item = static_cast<GameData::TournamentItemResults*>(results.GetResult(i));
            item->SetStageWon(int32_t(10 * i + 1));
            item->SetStageLose(int32_t(10 * i + 2));
        }
    }

    // Runs the tournament event on the career's primary evolution, its items counted.
    void StartCountedCup(CareerConfig& career)
    {
        Start(career, career.PrimaryEventEvolution, kTournamentEvent);
        GameData::EventResult* cup = career.PrimaryEventEvolution.FindTournamentResults();
        ASSERT_NE(cup, nullptr);
        Count(*cup);
    }

    static std::vector<uint8_t> Bytes(const CareerConfig& career, size_t n)
    {
        return std::vector<uint8_t>(career.SafeBuffer, career.SafeBuffer + n);
    }

    // The save core's own table, with the game's registrations the program makes once the
    // database is loaded: the careers here are saved and loaded as the game does it.
    SaveSystem::SerializerTable& table = GameData::RegisterSaveSerializersInCore();
};

// The bytes of a block: tag, count, then (won, lost) per item, all little-endian.
std::vector<uint8_t> Block(const char* tag, std::initializer_list<int32_t> words)
{
    std::vector<uint8_t> out(tag, tag + std::strlen(tag));
    auto put = [&](uint32_t v) {
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(v >> (8 * b)));
    };
    put(uint32_t(words.size() / 2));
    for (int32_t w : words) put(uint32_t(w));
    return out;
}

} // namespace careerconfigtest

namespace careerconfigtest {

std::vector<std::string> OwnMembers(const ZUN::Metadata::Class* cls)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < cls->GetOwnPropertyCount(); ++i) names.push_back(cls->GetOwnProperties()[i].szName);
    return names;
}

// The saved order of the record and of its evolutions and office. The sponsors' table has
// a name of its own; its neighbour keeps "LiveriesState".
TEST(CareerConfigMembers, AreRegisteredInTheirSavedOrder)
{
    const std::vector<std::string> career = {
        "SafeBuffer", "MechanicsSeed", "StaffSeed", "m_SeasonMechanicsList", "m_SeasonStaffList",
        "SponsorProgressionTable", "PlayerChoice", "Pool", "PrimaryEventEvolution", "SecondaryEventEvolution",
        "m_OverprintConfig", "m_pOptions", "m_pRaceOptions", "VehicleDamages", "DynamicPilotAddon",
        "DynamicTeamAddon", "SeasonIndex", "LastCalculatedDay", "LastCalculatedDate", "CurrentDate",
        "SelectedPrimarySponsor", "SelectedSecondarySponsor", "SelectedProgram", "ProgramSeed", "Palmares",
        "CurrentEventIndex", "HiddenObjectivesStatus", "UnlockableTokensStatus", "RaceProgramsStatus", "ColorsState",
        "LiveriesState", "SponsorsState", "EventsState", "VehiclesState", "QELTeamsState", "OfficeEmployeesState",
        "GarageEmployeesState", "PlayerState", "LongRally", "IsFirstQELProgram", "IsFirstStepsProgramCompleted",
        "IsFirstEventCompleted", "CurrentTutorialStep", "FiredTutorialDialogs", "ApplyRespectCount",
        "HasQelChampionshipWin", "NewUpgradeTable", "CareerOffice", "UnlockInfo"};
    ASSERT_EQ(career.size(), 49u);
    EXPECT_EQ(OwnMembers(CareerConfig::GetMetaClass()), career);
    EXPECT_STREQ(CareerConfig::GetMetaClass()->GetName(), "GameData::CareerConfig");
    EXPECT_EQ(OwnMembers(CareerEventEvolution::GetMetaClass()),
              (std::vector<std::string>{"EventPool", "EventContainer", "SponsorLevels", "ObjectiveSeed", "EventId",
                                        "SelectedCar", "PrimarySponsor", "SceondarySponsor", "CareerResults",
                                        "LongRally"}));
    EXPECT_EQ(OwnMembers(GameData::CareerOffice::GetMetaClass()),
              (std::vector<std::string>{"CareerCarsState", "ResearchContainer", "Staffs", "TeamManagerInfo",
                                        "ChiefEngineerInfo"}));
    EXPECT_STREQ(GameData::CareerOffice::GetMetaClass()->GetName(), "GameData::CareerOffice");
    for (const char* reference : {"EventPool", "EventContainer"}) {
        const ZUN::Metadata::Property* p = CareerEventEvolution::GetMetaClass()->FindProperty(reference);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->ucMark & ZUN::Metadata::kMarkReference) << reference << " is saved as a reference";
    }
}

TEST_F(SampleCareer, ANewCareerStartsAtTheFirstProgramAndStepWithTheFirstSponsorEverywhere)
{
    CareerConfig career;
    const DB::CareerSponsor* first = DB::GetCareerSponsor(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(career.SelectedProgram, CObjectId("Race_Program_00"));
    EXPECT_EQ(career.CurrentTutorialStep, CObjectId("Step_00"));
    EXPECT_EQ(career.CurrentEventIndex, -1);
    EXPECT_TRUE(career.IsFirstQELProgram);
    EXPECT_FALSE(career.IsFirstStepsProgramCompleted || career.IsFirstEventCompleted || career.LongRally);
    for (const CObjectId* sponsor : {&career.SelectedPrimarySponsor, &career.SelectedSecondarySponsor,
                                     &career.PrimaryEventEvolution.PrimarySponsor,
                                     &career.PrimaryEventEvolution.SecondarySponsor,
                                     &career.SecondaryEventEvolution.PrimarySponsor,
                                     &career.SecondaryEventEvolution.SecondarySponsor})
        EXPECT_EQ(*sponsor, first->GetId());
    for (const CareerEventEvolution* evolution : {&career.PrimaryEventEvolution, &career.SecondaryEventEvolution}) {
        EXPECT_EQ(evolution->Pool, &career.Pool);
        EXPECT_EQ(evolution->EventContainer, nullptr);
        EXPECT_EQ(evolution->ObjectiveSeed, -1);
        EXPECT_EQ(evolution->SelectedCar, DB::GetCareerSettings()->m_oStartingVehicle);
        ASSERT_EQ(evolution->SponsorLevels.Count(), 3u);
        EXPECT_TRUE(evolution->LongRally);
    }
    // The car it starts in is the new career's own; no other car is.
    ASSERT_GE(DB::GetCareerVehicleCount(), 2u);
    for (size_t i = 0; i < DB::GetCareerVehicleCount(); ++i) {
        const CObjectId car = DB::GetCareerVehicle(i)->GetId();
        EXPECT_EQ(career.VehiclesState.Get(GameData::CareerIds::kBought, int32_t(i)),
                  car == DB::GetCareerSettings()->m_oStartingVehicle)
            << "career car " << i;
    }
    // The sample's starting car is Ardena's team car: the new career drives for that team.
    ASSERT_NE(DB::FindCareerTeamInfoByLinkedId(DB::GetCareerSettings()->m_oStartingVehicle), nullptr);
    EXPECT_EQ(career.PlayerState.QELVehicle, DB::GetCareerSettings()->m_oStartingVehicle);
    // One container of each stage and event class, two career events.
    EXPECT_EQ(career.Pool.GetClassCount(), 7u);
    const auto* careerEvents = career.Pool.FindList(GameData::kCareerEventContainerType.GetId());
    ASSERT_NE(careerEvents, nullptr);
    EXPECT_EQ(careerEvents->Events.Count(), 2u);
    ASSERT_NE(career.Pool.FindList(GameData::kTournamentContainerType.GetId()), nullptr);

    // A dialog slot per first step and ten more, all free.
    ASSERT_EQ(career.FiredTutorialDialogs.Count(), DB::GetCareerFirstStepsCount() + 10);
    EXPECT_TRUE(std::all_of(career.FiredTutorialDialogs.begin(), career.FiredTutorialDialogs.end(),
                            [](const CObjectId& id) { return id.IsEmpty(); }));
    // The tables span their lists with their columns.
    EXPECT_EQ(career.HiddenObjectivesStatus.GetItemCount(), int32_t(DB::GetCareerObjectiveCount()));
    EXPECT_EQ(career.SponsorsState.GetItemCount(), int32_t(DB::GetCareerSponsorCount()));
    EXPECT_EQ(career.SponsorsState.GetPropertyId(1), GameData::CareerIds::kResearched);
    EXPECT_EQ(career.ColorsState.GetPropertiesCount(), 2);
    EXPECT_EQ(career.SponsorProgressionTable.GetItemCount(), int32_t(DB::GetCareerSponsorCount()));
    // The first programme's start reward is the sample settings' starting money and reputation.
    EXPECT_EQ(career.PlayerState.Money, DB::GetCareerSettings()->m_iStartingCredits);

    // Two successive counter readings seed the pools.
    int64_t frequency = 0;
    ZUN::QueryPerformanceFrequency(&frequency);
    EXPECT_EQ(career.MechanicsSeed, int32_t(int64_t(977) * 1000000 / frequency));
    EXPECT_EQ(career.StaffSeed, int32_t(int64_t(2 * 977) * 1000000 / frequency));
    ZUN::CGrowableArray<CObjectId> mechanics, staff;
    GameData::GenerateSeasonMechanics(uint32_t(career.MechanicsSeed), mechanics);
    GameData::GenerateSeasonStaff(uint32_t(career.StaffSeed), staff);
    ASSERT_GT(mechanics.Count(), 0u);
    EXPECT_TRUE(std::equal(mechanics.begin(), mechanics.end(), career.m_SeasonMechanicsList.begin(),
                           career.m_SeasonMechanicsList.end()));
    EXPECT_TRUE(std::equal(staff.begin(), staff.end(), career.m_SeasonStaffList.begin(), career.m_SeasonStaffList.end()));

    EXPECT_EQ(career.GetActiveEvolutionIndex(), -1);

    // The overprint settings read the player's video options once they are handed over.
    career.SetOptions(&options, &raceOptions);
    career.m_OverprintConfig.m_HudSettings.m_bRallyInfo = true;
    for (bool shown : {true, false}) {
        options.SetRallyInfo(shown);
        EXPECT_EQ(career.m_OverprintConfig.ShowRallyInfo(), shown);
    }
}

// The program's texts for the time a test needs them.
class ShownTexts {
public:
    explicit ShownTexts(const std::vector<std::pair<const char*, std::u16string>>& texts)
    {
        TextDictionaryBuilder builder;
        for (const auto& [name, text] : texts) builder.Add(name, text);
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(builder.Build(&image, &error)) << error;
        EXPECT_TRUE(m_set.AddDictionaryImage("Career", image.data(), image.size()));
        SetPlixTextsManager(&m_manager);
    }
    ~ShownTexts() { SetPlixTextsManager(m_previous); }

private:
    TextDictionarySet m_set;
    PlixTextsManager m_manager{&m_set};
    PlixTextsManager* m_previous = GetPlixTextsManager();
};

TEST_F(SampleCareer, ANewCareersDriverTeamAndHeadsComeFromTheSettingsAndTheDatabaseFindsThemWhileItLives)
{
    const ShownTexts texts({{"DB_CAREER_DRIVER_NAME", u"Ari"},
                            {"DB_CAREER_DRIVER_SURNAME", u"Vatanen"},
                            {"DB_CAREER_CODRIVER_NAME", u"Terry"},
                            {"DB_CAREER_CODRIVER_SURNAME", u"Harrymansson"},
                            {"DB_CAREER_TEAM", u"Night Owls Racing Club"},
                            {"DB_STAFF_MANAGER", u"Marie"}});
    const CObjectId driverId("CUSTOM_DRIVER"), teamId("CUSTOM_TEAM");
    {
        CareerConfig career;
        GameData::DynamicPilot* driver = career.GetFirstCustomPilot();
        GameData::DynamicTeam* team = career.GetFirstCustomTeam();
        ASSERT_NE(driver, nullptr);
        ASSERT_NE(team, nullptr);
        EXPECT_EQ(career.m_DynamicPilotAddon.m_aDynamicsPilot.Count(), 1u);
        EXPECT_EQ(GameData::DynamicPilot::FieldText(driver->m_szName), u"Ari");
        EXPECT_EQ(GameData::DynamicPilot::FieldText(driver->m_szSurname), u"Vatanen");
        EXPECT_EQ(GameData::DynamicPilot::FieldText(driver->m_szCodriverName), u"Terry");
        EXPECT_EQ(GameData::DynamicPilot::FieldText(driver->m_szCodriverSurname), u"Harrymanss") << "ten letters";
        EXPECT_EQ(GameData::DynamicPilot::FieldText(driver->m_szNumberPlate), u"QEL 001");
        EXPECT_EQ(driver->GetNation(), CObjectId("FRA"));
        EXPECT_EQ(driver->GetCodriverNation(), CObjectId("FIN"));
        EXPECT_TRUE(driver->IsMan());
        EXPECT_FALSE(driver->IsCodriverMan());
        EXPECT_EQ(driver->GetNumber(), 7);
        EXPECT_EQ(driver->GetId(), driverId);
        EXPECT_EQ(driver->GetTeam(), teamId);
        EXPECT_EQ(std::u16string_view(team->m_szTeamName, GameData::DynamicTeam::kNameLength), u"Night Owls Racin")
            << "sixteen letters";
        EXPECT_EQ(team->GetId(), teamId);
        // The team manager's name from the settings; the chief engineer's settings name no
        // text the dictionaries hold, so his default name stays.
        EXPECT_EQ(std::u16string_view(career.m_CareerOffice.TeamManagerInfo.Name, 5), u"Marie");
        EXPECT_EQ(career.m_CareerOffice.ChiefEngineerInfo.Name[0], u'\0');
        EXPECT_EQ(career.m_PlayerChoice.m_aoPilotKey[0], driverId);

        // The database finds the driver, his team and his roster entry with the starting car.
        EXPECT_EQ(DB::FindPilot(driverId), driver);
        EXPECT_EQ(DB::FindTeam(teamId), team);
        EXPECT_EQ(DB::FindTeamOfPilot(driver), team);
        EXPECT_EQ(DB::GetPlayerRosterEntry(), &career.GetRosterEntry());
        const DB::RosterEntry& entry = DB::FindRosterEntry(CObjectId("ROSTER_QEL"), driverId);
        EXPECT_EQ(entry.m_oDriver, driverId);
        EXPECT_EQ(entry.m_oVehicle, DB::FindCareerVehicle(CObjectId("CAREER_CAR_A1"))->m_oVehicleKey);
        // The starting car's category is the team's: the field's times are drawn against it.
        EXPECT_EQ(career.m_PlayerChoice.m_oTeamCategoryKey, CObjectId("QEL"));
        EXPECT_EQ(career.m_PlayerChoice.m_oTeamCategoryKey, DB::FindCareerVehicle(CObjectId("CAREER_CAR_A1"))->m_oCategory);

        // A career made later takes their place; the earlier one's end leaves it there.
        auto later = std::make_unique<CareerConfig>();
        EXPECT_EQ(DB::GetPlayerRosterEntry(), &later->GetRosterEntry());
        EXPECT_EQ(DB::FindPilot(driverId), later->GetFirstCustomPilot());
        later.reset();
        EXPECT_EQ(DB::FindPilot(driverId), nullptr) << "withdrawn with the later career";
        EXPECT_EQ(DB::GetPlayerRosterEntry(), nullptr);
    }
    CareerConfig other;
    {
        CareerConfig gone;
    }
    EXPECT_EQ(DB::FindPilot(driverId), nullptr) << "the later career withdrew its own";
    EXPECT_EQ(DB::GetPlayerRosterEntry(), nullptr);
    EXPECT_EQ(DB::FindTeam(teamId), nullptr);
}

TEST_F(SampleCareer, WithoutShownTextsTheCareerKeepsItsPeoplesDefaultNames)
{
    CareerConfig career;
    const GameData::DynamicPilot* driver = career.GetFirstCustomPilot();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(GameData::DynamicPilot::FieldText(driver->m_szName), u"Player");
    EXPECT_EQ(GameData::DynamicPilot::FieldText(driver->m_szSurname), u"One");
    EXPECT_EQ(std::u16string_view(career.GetFirstCustomTeam()->m_szTeamName, 11), u"Custom Team");
    // Everything else still comes from the settings.
    EXPECT_EQ(driver->GetNation(), CObjectId("FRA"));
    EXPECT_EQ(driver->GetNumber(), 7);
}

TEST_F(SampleCareer, SponsorsNeedingNoResearchAndLessPRThanTheOfficeAreResearchedAtTheStart)
{
    // The sample's team manager brings PR 3: the fuel maker needs research, the tyre maker
    // asks for PR 3, which the office does not exceed; the garage and the diner need neither.
    CareerConfig career;
    ASSERT_EQ(career.GetOfficePR(), 3);
    for (size_t i = 0; i < DB::GetCareerSponsorCount(); ++i) {
        const DB::CareerSponsor* sponsor = DB::GetCareerSponsor(i);
        ASSERT_NE(sponsor, nullptr);
        const bool open = sponsor->GetId().EqualsName("SPONSOR_GARAGE") || sponsor->GetId().EqualsName("SPONSOR_DINER");
        EXPECT_EQ(career.SponsorsState.Get(GameData::CareerIds::kResearched, int32_t(i)), open) << i;
    }
}

TEST_F(SampleCareer, OnlyTheEvolutionsPlayingATournamentWriteTheirBlocksPrimaryFirst)
{
    // Only the secondary plays a tournament: its block stands at 0.
    {
        CareerConfig career;
        std::memset(career.SafeBuffer, 0xEE, sizeof(career.SafeBuffer));
        Start(career, career.PrimaryEventEvolution, kRallyEvent);
        Start(career, career.SecondaryEventEvolution, kTournamentEvent);
        GameData::EventResult* cup = career.SecondaryEventEvolution.FindTournamentResults();
        ASSERT_NE(cup, nullptr);
        ASSERT_EQ(cup->GetCount(), 2u);
        EXPECT_EQ(career.PrimaryEventEvolution.FindTournamentResults(), nullptr) << "a rally";
        Count(*cup);
        career.OnPreSave();
        EXPECT_EQ(Bytes(career, 30), Block("TourSECOND", {1, 2, 11, 12})) << "at 0, 14 + 16 bytes";
        EXPECT_EQ(career.SafeBuffer[30], 0xEE) << "the rest as it was";
    }
    // The primary plays one of 4 entrants (the sample roster's drivers): a 45-byte block
    // from 0, nothing after it.
    {
        g_entrants = 4;
        CareerConfig career;
        std::memset(career.SafeBuffer, 0xEE, sizeof(career.SafeBuffer));
        Start(career, career.PrimaryEventEvolution, kTournamentEvent);
        Start(career, career.SecondaryEventEvolution, kRallyEvent);
        GameData::EventResult* first = career.PrimaryEventEvolution.FindTournamentResults();
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->GetCount(), 4u);
        Count(*first);
        career.OnPreSave();
        const std::vector<uint8_t> primary = Block("TourFIRST", {1, 2, 11, 12, 21, 22, 31, 32});
        ASSERT_EQ(primary.size(), 45u);
        EXPECT_EQ(Bytes(career, 45), primary);
        EXPECT_EQ(career.SafeBuffer[45], 0xEE);
    }
    // Neither: the buffer stays as it was.
    {
        CareerConfig career;
        std::memset(career.SafeBuffer, 0x5A, sizeof(career.SafeBuffer));
        career.OnPreSave();
        EXPECT_TRUE(std::all_of(std::begin(career.SafeBuffer), std::end(career.SafeBuffer), [](uint8_t b) { return b == 0x5A; }));
    }
}

// Loading: the secondary block is looked for right after the primary one, whether or not
// the primary's items were put back; a buffer without the tags restores nothing.
TEST_F(SampleCareer, TheSecondaryBlockIsReadAfterThePrimaryEvenWhenThePrimaryRestoresNothing)
{
    CareerConfig career;
    Start(career, career.PrimaryEventEvolution, kRallyEvent);
    Start(career, career.SecondaryEventEvolution, kTournamentEvent);
    GameData::EventResult* cup = career.SecondaryEventEvolution.FindTournamentResults();
    ASSERT_NE(cup, nullptr);
    ASSERT_EQ(cup->GetCount(), 2u);
    auto counters = [&](uint32_t i) {
        const auto* item = static_cast<const GameData::TournamentItemResults*>(cup->GetResult(i));
        return std::pair{item->GetStageWon(), item->GetStageLose()};
    };
    struct Case {
        std::vector<uint8_t> primary; // what stands before the secondary block
        bool restored;
    };
    const Case cases[] = {
        {Block("TourFIRST", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}), true}, // 8 items for a rally
        {{}, true},                                                                    // no primary block
        {std::vector<uint8_t>(77, 0), false},                                          // no tag at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primary.size());
        for (uint32_t i = 0; i < 2; ++i) {
            auto* item = static_cast<GameData::TournamentItemResults*>(cup->GetResult(i));
            item->SetStageWon(0);
            item->SetStageLose(0);
        }
        std::memset(career.SafeBuffer, 0, sizeof(career.SafeBuffer));
        std::vector<uint8_t> buffer = c.primary;
        const std::vector<uint8_t> second = Block("TourSECOND", {3, 4, 5, 6});
        buffer.insert(buffer.end(), second.begin(), second.end());
        std::memcpy(career.SafeBuffer, buffer.data(), buffer.size());
        career.OnPostLoad();
        EXPECT_EQ(counters(0), (c.restored ? std::pair{3, 4} : std::pair{0, 0}));
        EXPECT_EQ(counters(1), (c.restored ? std::pair{5, 6} : std::pair{0, 0}));
    }
}

// Saved and loaded as the save system does it: before the save the tournament counters go
// into the SafeBuffer, after the load they come back and the season pools are rebuilt.
TEST_F(SampleCareer, ASavedCareerLoadsBackWhole)
{
    std::vector<uint8_t> image;
    CareerConfig saved;
    saved.SetOptions(&options, &raceOptions);
    Start(saved, saved.PrimaryEventEvolution, kTournamentEvent);
    GameData::EventResult* cup = saved.PrimaryEventEvolution.FindTournamentResults();
    ASSERT_NE(cup, nullptr);
    Count(*cup);
    saved.CurrentEventIndex = 3;
    saved.CurrentDate.Set(14, 7, 2011);
    saved.MarkTutorialDialogFired(CObjectId("DIALOG_WELCOME"));
    saved.HiddenObjectivesStatus.Set(GameData::CareerIds::kReached, 0, true);
    saved.PlayerState.Money = 4321;
    {
        SaveSystem::MetadataElementTarget target(table);
        target.SetObject(&saved, CareerConfig::GetMetaClass());
        uint8_t* bytes = nullptr;
        ASSERT_EQ(target.Begin(SaveSystem::ElementTarget::kSource, &bytes), SaveSystem::kResultSuccess) << target.GetLastError();
        image.assign(bytes, bytes + target.GetOwnSize());
        target.End();
    }
    // The stored SafeBuffer begins with the primary block.
    const std::vector<uint8_t> block = Block("TourFIRST", {1, 2, 11, 12});
    EXPECT_NE(std::search(image.begin(), image.end(), block.begin(), block.end()), image.end());

    // Another machine's counter: the loaded seeds, not new readings, rebuild the pools.
    g_counter = 500000;
    CareerConfig loaded;
    loaded.SetOptions(&options, &raceOptions);
    {
        SaveSystem::MetadataElementTarget target(table);
        target.SetObject(&loaded, CareerConfig::GetMetaClass());
        target.SetIncomingSize(image.size());
        uint8_t* into = nullptr;
        ASSERT_EQ(target.Begin(SaveSystem::ElementTarget::kDestination, &into), SaveSystem::kResultSuccess);
        std::memcpy(into, image.data(), image.size());
        ASSERT_EQ(target.End(), SaveSystem::kResultSuccess) << target.GetLastError();
    }
    EXPECT_EQ(loaded.CurrentEventIndex, 3);
    EXPECT_EQ(loaded.CurrentDate.m_ucMonth, 7);
    EXPECT_TRUE(loaded.IsTutorialDialogFired(CObjectId("DIALOG_WELCOME")));
    EXPECT_TRUE(loaded.HiddenObjectivesStatus.Get(GameData::CareerIds::kReached, 0));
    EXPECT_EQ(loaded.PlayerState.Money, 4321);
    EXPECT_EQ(loaded.MechanicsSeed, saved.MechanicsSeed);
    EXPECT_TRUE(std::equal(saved.m_SeasonMechanicsList.begin(), saved.m_SeasonMechanicsList.end(),
                           loaded.m_SeasonMechanicsList.begin(), loaded.m_SeasonMechanicsList.end()));
    EXPECT_TRUE(std::equal(saved.m_SeasonStaffList.begin(), saved.m_SeasonStaffList.end(),
                           loaded.m_SeasonStaffList.begin(), loaded.m_SeasonStaffList.end()));

    // The evolution points into the loaded pool again and its tournament has its counters.
    CareerEventEvolution& evolution = loaded.PrimaryEventEvolution;
    EXPECT_EQ(evolution.Pool, &loaded.Pool);
    ASSERT_NE(evolution.EventContainer, nullptr);
    EXPECT_EQ(evolution.EventContainer->GetOptions(), &options) << "the options handed to the loaded chain";
    GameData::EventResult* back = evolution.FindTournamentResults();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const auto* item = static_cast<const GameData::TournamentItemResults*>(back->GetResult(i));
        EXPECT_EQ(item->GetStageWon(), int32_t(10 * i + 1));
        EXPECT_EQ(item->GetStageLose(), int32_t(10 * i + 2));
    }

    // Saved again, the loaded career gives the same bytes.
    SaveSystem::MetadataElementTarget again(table);
    again.SetObject(&loaded, CareerConfig::GetMetaClass());
    uint8_t* bytes = nullptr;
    ASSERT_EQ(again.Begin(SaveSystem::ElementTarget::kSource, &bytes), SaveSystem::kResultSuccess);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + again.GetOwnSize()), image);
    again.End();

    // The loaded garage still hands its finished research to the career.
    loaded.m_CareerOffice.StartDepartmentResearch(GameData::CareerIds::kGarage, GameData::CareerIds::kUpgrade,
                                                  CObjectId("UPGRADE_ENGINE"), 1, CObjectId("CAREER_CAR_A1"));
    loaded.m_CareerOffice.AdvanceAllResearch(1);
    const GameData::SingleCarState* a1 = loaded.m_CareerOffice.FindCarState(CObjectId("CAREER_CAR_A1"));
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->UpgradeStates.m_aUpgradeState[0].Level, 3) << "engine 2 raised";
}

// The last ended championship's standings, packed by the career's programme, travel in the
// SafeBuffer right after the tournament blocks, through the save system as the game saves; a
// save that holds none (one from before them among them) leaves the loaded career none, even
// over a career that held some; a save whose buffer cannot hold them keeps the blocks before.
TEST_F(SampleCareer, TheEndedChampionshipTravelsAfterTheTournamentBlocks)
{
    const std::vector<uint8_t> standings{0x10, 0x20, 0x30, 0x40, 0x50};
    const struct Case {
        const char* what;
        std::vector<uint8_t> kept;
        bool tournament;
        size_t at; // where the block stands
    } cases[] = {
        {"after a running cup's block", standings, true, 13 + 2 * 8},
        {"from the start without a cup", standings, false, 0},
        {"none kept", {}, true, 13 + 2 * 8},
        {"more than the buffer holds", std::vector<uint8_t>(CareerConfig::kSafeBufferSize, 1), true, 13 + 2 * 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CareerConfig saved;
        saved.SetOptions(&options, &raceOptions);
        if (c.tournament) ASSERT_NO_FATAL_FAILURE(StartCountedCup(saved));
        saved.SetEndedChampionship(c.kept);
        const std::vector<uint8_t> image = SaveImage(table, saved);
        const bool fits = !c.kept.empty() && c.kept.size() <= CareerConfig::kSafeBufferSize - c.at - 12;
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(saved.SafeBuffer) + c.at, 8) == "ChampEND", fits);
        if (c.tournament) EXPECT_EQ(Bytes(saved, 29), Block("TourFIRST", {1, 2, 11, 12})) << "the cup's block first";

        CareerConfig loaded;
        loaded.SetOptions(&options, &raceOptions);
        loaded.SetEndedChampionship(std::vector<uint8_t>{9, 9}); // what the career held before
        ASSERT_TRUE(LoadImage(table, loaded, image));
        EXPECT_EQ(loaded.GetEndedChampionship(), fits ? c.kept : std::vector<uint8_t>());
        if (c.tournament) {
            GameData::EventResult* back = loaded.PrimaryEventEvolution.FindTournamentResults();
            ASSERT_NE(back, nullptr);
            const auto* item = static_cast<const GameData::TournamentItemResults*>(back->GetResult(1));
            EXPECT_EQ(item->GetStageWon(), 11) << "the cup's counters too";
        }
    }
}

// Whether the season's end has run travels in the SafeBuffer right after the tournament
// blocks, before the ended championship's standings, through the save system as the game
// saves; a save without it (one written before it, whose standings stand right after the
// tournament blocks) loads as a season whose end has not run, its standings read as before.
// Choosing a programme or starting a new season clears it.
TEST_F(SampleCareer, TheSeasonEndsRunTravelsBeforeTheEndedChampionship)
{
    const std::vector<uint8_t> standings{0x10, 0x20, 0x30};
    const size_t atCup = 13 + 2 * 8;
    const struct Case {
        const char* what;
        bool ended;
        bool tournament;
        bool before; // the season's end marked on the career the save is loaded into
    } cases[] = {
        {"run, after a running cup's block", true, true, false},
        {"run, from the start", true, false, false},
        {"not run: the standings where a save from before it holds them", false, true, true},
        {"not run, from the start", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CareerConfig saved;
        saved.SetOptions(&options, &raceOptions);
        if (c.tournament) ASSERT_NO_FATAL_FAILURE(StartCountedCup(saved));
        saved.SetEndedChampionship(standings);
        saved.SetSeasonEndDone(c.ended);
        const std::vector<uint8_t> bytes = SaveImage(table, saved);
        const size_t at = c.tournament ? atCup : 0;
        const auto text = [&](size_t offset, size_t n) {
            return std::string_view(reinterpret_cast<const char*>(saved.SafeBuffer) + offset, n);
        };
        EXPECT_EQ(text(at, 9) == "SeasonEND", c.ended);
        EXPECT_EQ(text(c.ended ? at + 9 : at, 8), "ChampEND") << "the standings after it";
        if (c.tournament) EXPECT_EQ(Bytes(saved, 29), Block("TourFIRST", {1, 2, 11, 12})) << "the cup's block first";

        CareerConfig loaded;
        loaded.SetOptions(&options, &raceOptions);
        loaded.SetSeasonEndDone(c.before);
        ASSERT_TRUE(LoadImage(table, loaded, bytes));
        EXPECT_EQ(loaded.IsSeasonEndDone(), c.ended);
        EXPECT_EQ(loaded.GetEndedChampionship(), standings);

        // Saved again with the mark and the standings gone: the tag the first save left is
        // not read back.
        loaded.SetSeasonEndDone(false);
        loaded.SetEndedChampionship({});
        CareerConfig again;
        again.SetOptions(&options, &raceOptions);
        again.SetSeasonEndDone(true);
        ASSERT_TRUE(LoadImage(table, again, SaveImage(table, loaded)));
        EXPECT_FALSE(again.IsSeasonEndDone());
        EXPECT_TRUE(again.GetEndedChampionship().empty());
    }
    CareerConfig career;
    career.SetSeasonEndDone(true);
    career.SelectProgram(CObjectId("PROGRAM_ROOKIE"));
    EXPECT_FALSE(career.IsSeasonEndDone()) << "a programme chosen";
    career.SetSeasonEndDone(true);
    career.StartNextSeason();
    EXPECT_FALSE(career.IsSeasonEndDone()) << "a new season";
}

// Standings more than the room after the tournament blocks holds are packed again by the
// career's fitter for that room: the save carries what it answers and the loaded career holds
// just that; the career itself keeps the whole. A fitter is not asked while the whole fits,
// and an answer past the room (or none) leaves the save without the block, as without a
// fitter.
TEST_F(SampleCareer, AnEndedChampionshipTooLargeForTheBufferIsSavedAsItsFitterCutsIt)
{
    auto roundTrip = [&](CareerConfig& saved, CareerConfig& loaded) {
        ASSERT_TRUE(LoadImage(table, loaded, SaveImage(table, saved)));
    };
    const size_t atCup = 13 + 2 * 8;
    const size_t room = CareerConfig::kSafeBufferSize - atCup - 12;
    const std::vector<uint8_t> whole(CareerConfig::kSafeBufferSize, 1), small{1, 2, 3};
    const struct Case {
        const char* what;
        std::vector<uint8_t> kept;
        bool fitter;
        size_t answer; // bytes the fitter answers
        bool asked;
        std::vector<uint8_t> loaded;
    } cases[] = {
        {"cut to the room", whole, true, room, true, std::vector<uint8_t>(room, 7)},
        {"cut shorter", whole, true, 40, true, std::vector<uint8_t>(40, 7)},
        {"an answer past the room", whole, true, room + 1, true, {}},
        {"nothing fits", whole, true, 0, true, {}},
        {"no fitter", whole, false, 0, false, {}},
        {"the whole fits", small, true, 40, false, small},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CareerConfig saved;
        saved.SetOptions(&options, &raceOptions);
        Start(saved, saved.PrimaryEventEvolution, kTournamentEvent);
        GameData::EventResult* cup = saved.PrimaryEventEvolution.FindTournamentResults();
        ASSERT_NE(cup, nullptr);
        Count(*cup);
        saved.SetEndedChampionship(c.kept);
        size_t askedRoom = 0;
        bool asked = false;
        if (c.fitter)
            saved.SetEndedChampionshipFitter([&](size_t r) {
                asked = true;
                askedRoom = r;
                return std::vector<uint8_t>(c.answer, 7);
            });
        CareerConfig loaded;
        loaded.SetOptions(&options, &raceOptions);
        ASSERT_NO_FATAL_FAILURE(roundTrip(saved, loaded));
        EXPECT_EQ(asked, c.asked);
        if (c.asked) EXPECT_EQ(askedRoom, room) << "the room behind the cup's block and the block's head";
        EXPECT_EQ(loaded.GetEndedChampionship(), c.loaded);
        EXPECT_EQ(saved.GetEndedChampionship(), c.kept) << "the career keeps the whole";
        EXPECT_EQ(Bytes(saved, 29), Block("TourFIRST", {1, 2, 11, 12})) << "the cup's block before it, untouched";
    }
}

// A damaged image is refused whole: the career keeps what it held.
TEST_F(SampleCareer, ACutOffSaveIsRefusedAndTheCareerKeepsItsValues)
{
    std::vector<uint8_t> image;
    {
        CareerConfig saved;
        saved.CurrentEventIndex = 5;
        SaveSystem::MetadataElementTarget target(table);
        target.SetObject(&saved, CareerConfig::GetMetaClass());
        uint8_t* bytes = nullptr;
        ASSERT_EQ(target.Begin(SaveSystem::ElementTarget::kSource, &bytes), SaveSystem::kResultSuccess);
        image.assign(bytes, bytes + target.GetOwnSize());
        target.End();
    }
    image.resize(image.size() - 7);
    CareerConfig loaded;
    SaveSystem::MetadataElementTarget target(table);
    target.SetObject(&loaded, CareerConfig::GetMetaClass());
    target.SetIncomingSize(image.size());
    uint8_t* into = nullptr;
    ASSERT_EQ(target.Begin(SaveSystem::ElementTarget::kDestination, &into), SaveSystem::kResultSuccess);
    std::memcpy(into, image.data(), image.size());
    EXPECT_NE(target.End(), SaveSystem::kResultSuccess);
    EXPECT_FALSE(target.GetLastError().empty());
    EXPECT_EQ(loaded.CurrentEventIndex, -1);
}

TEST_F(SampleCareer, TheActiveEvolutionIsTheSecondaryWhileItRunsAndItsCarAnswersOtherwise)
{
    CareerConfig career;
    career.SecondaryEventEvolution.SelectedCar = CObjectId("CAR_B");
    career.PrimaryEventEvolution.SelectedCar = CObjectId("CAR_A");
    EXPECT_EQ(career.GetActiveEvolutionIndex(), -1);
    EXPECT_EQ(career.GetSelectedCar(), CObjectId("CAR_B")) << "none active: the secondary's";
    Start(career, career.PrimaryEventEvolution, kRallyEvent);
    EXPECT_EQ(career.GetActiveEvolutionIndex(), 0);
    EXPECT_EQ(career.GetSelectedCar(), CObjectId("CAR_A"));
    career.SetSelectedCar(CObjectId("CAR_C"));
    EXPECT_EQ(career.PrimaryEventEvolution.SelectedCar, CObjectId("CAR_C"));
    Start(career, career.SecondaryEventEvolution, kRallyEvent);
    EXPECT_EQ(career.GetActiveEvolutionIndex(), 1);
    EXPECT_EQ(&career.GetEventEvolution(true), &career.SecondaryEventEvolution);
    EXPECT_EQ(career.GetSelectedCar(), CObjectId("CAR_B"));
    EXPECT_FALSE(career.IsProgramFinished()) << "an event runs";
}

TEST_F(SampleCareer, AProgramIsFinishedAtItsLastEventIndex)
{
    CareerConfig career;
    const DB::CareerRaceProgram* program = DB::GetCareerRaceProgram(0);
    ASSERT_NE(program, nullptr);
    career.SelectedProgram = program->GetId();
    const int32_t last = int32_t(program->m_aCareerEvent.Count()) - 1;
    ASSERT_GT(last, 0);
    struct Case {
        int32_t index;
        bool finished;
    };
    for (const Case& c : {Case{-1, false}, Case{last - 1, false}, Case{last, true}, Case{last + 1, true}}) {
        career.CurrentEventIndex = c.index;
        EXPECT_EQ(career.IsProgramFinished(), c.finished) << c.index;
    }
}

TEST_F(SampleCareer, AProgramOrANewSeasonRestartsTheEventIndexAndEachAdvanceMovesItByOne)
{
    CareerConfig career;
    career.CurrentEventIndex = 4;
    career.SelectProgram(CObjectId("PROGRAM_ROOKIE"));
    EXPECT_EQ(career.SelectedProgram, CObjectId("PROGRAM_ROOKIE"));
    EXPECT_EQ(career.GetCurrentEventIndex(), -1);
    // The rookie programme's three events: finished once the index reaches the third.
    EXPECT_FALSE(career.IsProgramFinished());
    const bool finished[] = {false, false, true, true};
    for (int i = 0; i < 4; ++i) {
        career.AdvanceEventIndex();
        EXPECT_EQ(career.GetCurrentEventIndex(), i);
        EXPECT_EQ(career.IsProgramFinished(), finished[i]) << i;
    }

    EXPECT_EQ(career.GetSeasonIndex(), 0u);
    career.StartNextSeason();
    EXPECT_EQ(career.GetSeasonIndex(), 1u);
    EXPECT_EQ(career.GetCurrentEventIndex(), -1);
    EXPECT_EQ(career.SelectedProgram, CObjectId("PROGRAM_ROOKIE")) << "a season keeps the programme";
    // The count is 16 bits without sign: it reads past 32767 and wraps to 0 after 65535.
    career.SeasonIndex = int16_t(0x7FFF);
    career.StartNextSeason();
    EXPECT_EQ(career.GetSeasonIndex(), 32768u);
    career.SeasonIndex = int16_t(-1);
    EXPECT_EQ(career.GetSeasonIndex(), 65535u);
    career.StartNextSeason();
    EXPECT_EQ(career.GetSeasonIndex(), 0u);
}

// The local player's power-stage place in a rally's history item; false when the item does
// not list the player.
bool SetPowerStagePosition(GameData::EventHistoryItem& item, int32_t position, const ParticipantId& who)
{
    GameData::ItemResults* mine = item.GetResults().FindResult(who);
    if (!mine || !mine->GetTypeDescriptor()->IsA(GameData::kRallyItemResultsType)) return false;
    static_cast<GameData::RallyItemResults*>(mine)->SetPowerStagePosition(position);
    return true;
}

TEST_F(SampleCareer, PowerStageWinsCountThePlayersFirstPlacesInTheChampionshipsRalliesUpToTheCurrentOne)
{
    DB::SetCareerRecordSource(nullptr); // the sample's own championship of one rally
    CareerConfig career;
    EXPECT_EQ(career.CountPowerStageWins(), 0) << "no event";
    const DB::CareerEvent* rally = DB::FindCareerEvent(CObjectId("EVENT_SAMPLE_RALLY"));
    const DB::CareerEvent* champ = DB::FindCareerEvent(CObjectId("EVENT_QEL_CHAMP"));
    ASSERT_TRUE(rally && champ);

    CareerEventContainer* event = Start(career, career.PrimaryEventEvolution, *champ);
    ASSERT_NE(event, nullptr);
    GameData::EventContainer* championship = event->FindInChain(GameData::kChampionshipContainerType);
    ASSERT_NE(championship, nullptr);
    GameData::EventHistoryItem* first = championship->GetHistory().GetSlot(0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(SetPowerStagePosition(*first, 2, Player(0)));
    EXPECT_EQ(career.CountPowerStageWins(), 0) << "second on the power stage";
    ASSERT_TRUE(SetPowerStagePosition(*first, 1, ParticipantId(kLaine)));
    EXPECT_EQ(career.CountPowerStageWins(), 0) << "another driver's win";
    ASSERT_TRUE(SetPowerStagePosition(*first, 1, Player(0)));
    EXPECT_EQ(championship->GetCurrentEvent(), -1);
    EXPECT_EQ(career.CountPowerStageWins(), 1) << "the first rally is looked at before it starts";

    // A second rally the player also won is not counted while the first is the current one.
    GameData::EventHistoryItem* second = championship->SetEvent(1, GameData::kRallyContainerType);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->CopyResultsFrom(first->GetResults()));
    ASSERT_TRUE(SetPowerStagePosition(*second, 1, Player(0)));
    GameData::RaceEvent* next = nullptr;
    event->StartNextRace(&next); // the first rally begins
    ASSERT_EQ(championship->GetCurrentEvent(), 0);
    EXPECT_EQ(career.CountPowerStageWins(), 1);

    // A rally event counts no power-stage wins.
    CareerConfig other;
    Start(other, other.PrimaryEventEvolution, *rally);
    EXPECT_EQ(other.CountPowerStageWins(), 0);
}

TEST_F(SampleCareer, TutorialDialogsTakeTheFirstFreeSlotOnceAndTheEndIsOneOfThem)
{
    CareerConfig career;
    const size_t slots = career.FiredTutorialDialogs.Count();
    career.FiredTutorialDialogs[0] = CObjectId("EARLIER");
    career.MarkTutorialDialogFired(CObjectId("D1"));
    career.MarkTutorialDialogFired(CObjectId("D1"));
    EXPECT_EQ(career.FiredTutorialDialogs[1], CObjectId("D1"));
    EXPECT_TRUE(career.FiredTutorialDialogs[2].IsEmpty()) << "once";
    EXPECT_FALSE(career.IsTutorialEnded());
    career.SetTutorialEnded();
    EXPECT_TRUE(career.IsTutorialEnded());
    EXPECT_EQ(career.FiredTutorialDialogs[2], GameData::CareerIds::kSetTutorialEnd);
    // A full list takes nothing more.
    for (size_t i = 0; i < slots; ++i) career.FiredTutorialDialogs[i] = CObjectId("FULL");
    career.MarkTutorialDialogFired(CObjectId("D2"));
    EXPECT_FALSE(career.IsTutorialDialogFired(CObjectId("D2")));
    EXPECT_EQ(career.FiredTutorialDialogs.Count(), slots);
}

TEST_F(SampleCareer, TheTutorialStepsFollowTheirRecordsAndStep01CompletesTheFirstEventOnce)
{
    CareerConfig career;
    // A new career stands on the first step of the first steps.
    const DB::CareerTutorialStep* first = DB::FindCareerFirstSteps(career.CurrentTutorialStep);
    ASSERT_NE(first, nullptr) << "the data holds the step a new career starts on";
    EXPECT_EQ(first->m_oDialog, CObjectId("DIALOG_WELCOME"));
    const DB::CareerTutorialStep* next = career.AdvanceTutorialStep();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetId(), CObjectId("Step_01")) << "the first event's step";
    EXPECT_FALSE(career.IsFirstEventCompleted);
    // Leaving the first event's step completes the first event.
    next = career.AdvanceTutorialStep();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetId(), CObjectId("STEP_SHOP"));
    EXPECT_EQ(career.CurrentTutorialStep, CObjectId("STEP_SHOP"));
    EXPECT_TRUE(career.IsFirstEventCompleted);
    EXPECT_FALSE(career.IsFirstStepsProgramCompleted) << "the shop step is not the last";
    // The last step leads to the end of the first steps, which completes their programme.
    next = career.AdvanceTutorialStep();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetId(), CObjectId("STEP_END"));
    EXPECT_TRUE(career.IsFirstStepsProgramCompleted);
    EXPECT_EQ(career.AdvanceTutorialStep(), nullptr) << "past the last step";

    // Once: leaving "Step_01" again keeps the flag; a step without a record stays.
    career.CurrentTutorialStep = CObjectId("Step_01");
    EXPECT_NE(career.AdvanceTutorialStep(), nullptr);
    EXPECT_TRUE(career.IsFirstEventCompleted);
    career.CurrentTutorialStep = CObjectId("NO_SUCH_STEP");
    EXPECT_EQ(career.AdvanceTutorialStep(), nullptr) << "no such record in the sample";
    EXPECT_EQ(career.CurrentTutorialStep, CObjectId("NO_SUCH_STEP")) << "stays without a record";
}


// The draws: two linear steps per word, bits 16 to 30 of each state.
TEST(CareerSeedTreeDraws, AWordJoinsBitsSixteenToThirtyOfTwoSteps)
{
    uint32_t state = 1;
    EXPECT_EQ(GameData::CareerSeedTree::Draw(state), 0x00294823u);
    EXPECT_EQ(GameData::CareerSeedTree::Draw(state), 0x18BE6784u);
}

TEST_F(SampleCareer, ARallyTreeHasAChildPerStageATournamentFourAndARefillTheSame)
{
    GameData::CareerSeedTree tree;
    tree.SetWordCount(3);
    tree.Fill(kRallyEvent.GetId(), 1);
    ASSERT_EQ(tree.GetRoot().Children.Count(), DB::FindRally(CObjectId("RALLY_SAMPLE"))->m_aStage.Count());
    ASSERT_EQ(tree.GetRoot().Children.Count(), 3u);
    EXPECT_EQ(tree.GetRoot().Value, 1);
    EXPECT_EQ(uint32_t(tree.GetRoot().Children[0]->Value), 0x00294823u) << "the stages draw from the seed";
    EXPECT_EQ(uint32_t(tree.GetRoot().Children[1]->Value), 0x18BE6784u);
    // The words draw from the seed and the event id's first word.
    uint32_t state = 1u ^ kRallyEvent.GetId().Low();
    const uint32_t firstWord = GameData::CareerSeedTree::Draw(state);
    EXPECT_EQ(tree.GetWords()[0], firstWord);
    const std::vector<uint32_t> words(tree.GetWords().begin(), tree.GetWords().end());

    tree.Fill(kRallyEvent.GetId(), 1);
    EXPECT_EQ(tree.GetRoot().Children.Count(), 3u) << "a refill starts from an empty tree";
    EXPECT_EQ(std::vector<uint32_t>(tree.GetWords().begin(), tree.GetWords().end()), words);

    tree.Fill(kTournamentEvent.GetId(), 7);
    EXPECT_EQ(tree.GetRoot().Children.Count(), 4u);
    EXPECT_EQ(tree.GetRoot().Value, 7);
    tree.Fill(CObjectId("NOT_AN_EVENT"), 9);
    EXPECT_EQ(tree.GetRoot().Children.Count(), 0u);
    EXPECT_EQ(tree.GetRoot().Value, 0) << "an unknown event leaves the emptied root";
}

TEST_F(SampleCareer, TakingAContainerListsThePlayerSeedsFromTheCounterAndEndsWhenThePoolIsEmpty)
{
    CareerConfig career;
    career.PrimaryEventEvolution.EventId = kRallyEvent.GetId();
    career.SecondaryEventEvolution.EventId = kRallyEvent.GetId();
    // A counter that stands still: both take their containers in the same microsecond.
    ZUN::SetPerformanceCounterSource([](int64_t* count) {
        *count = 123456;
        return true;
    });
    CareerEventContainer* first = career.PrimaryEventEvolution.TakeContainer();
    CareerEventContainer* second = career.SecondaryEventEvolution.TakeContainer();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(career.PrimaryEventEvolution.ObjectiveSeed, career.SecondaryEventEvolution.ObjectiveSeed);
    EXPECT_EQ(first->GetResults(), &career.PrimaryEventEvolution.CareerResults);
    EXPECT_EQ(career.PrimaryEventEvolution.CareerResults.FindResultIndex(Player(0)), 0);
    EXPECT_EQ(career.PrimaryEventEvolution.Seeds.GetRoot().Children.Count(), 3u) << "the rally's stages";

    // Both career event containers are lent: a third take finds none, the player stays listed once.
    CareerEventEvolution third;
    third.Pool = &career.Pool;
    EXPECT_EQ(third.TakeContainer(), nullptr);
    EXPECT_EQ(third.EventContainer, nullptr);
    EXPECT_EQ(third.CareerResults.FindResultIndex(Player(0)), 0);
    third.TakeContainer();
    EXPECT_EQ(third.CareerResults.GetCount(), 1u);
    ZUN::SetPerformanceCounterSource(&SteppingCounter);
}

TEST_F(SampleCareer, ASponsorsHiddenObjectiveIsMarkedReachedOnceWhenMet)
{
    CareerConfig career;
    Start(career, career.SecondaryEventEvolution, kRallyEvent);
    const CObjectId stageContext("Stage"), drift("HIDDEN_LONG_DRIFT");
    ASSERT_EQ(career.SecondaryEventEvolution.SecondarySponsor, CObjectId("SPONSOR_FUEL"));
    const int32_t row = int32_t(DB::GetCareerObjectiveIndex(drift));
    CObjectId out;
    // The fuel sponsor's objective is a stage one: not met before its stage was measured.
    EXPECT_FALSE(career.PickSponsorObjective(1, stageContext, 0, out));
    EXPECT_EQ(out, drift);
    EXPECT_FALSE(career.HiddenObjectivesStatus.Get(GameData::CareerIds::kReached, row));
    out = CObjectId();
    EXPECT_FALSE(career.PickSponsorObjective(1, stageContext, 1, out)) << "only one matches";
    EXPECT_EQ(out, drift) << "the last matching one";
    out = CObjectId();
    EXPECT_FALSE(career.PickSponsorObjective(1, CObjectId("Rally"), 0, out));
    EXPECT_TRUE(out.IsEmpty()) << "no objective of that context";

    // Read as a rally objective without conditions, it is met by a player listed in the rally.
    auto* objective = const_cast<DB::CareerHiddenObjective*>(DB::FindCareerObjective(drift));
    ASSERT_NE(objective, nullptr);
    objective->m_oContext = CObjectId("Rally");
    const bool first = career.PickSponsorObjective(1, CObjectId("Rally"), 0, out);
    const bool again = career.PickSponsorObjective(1, CObjectId("Rally"), 0, out);
    objective->m_oContext = stageContext;
    EXPECT_TRUE(first);
    EXPECT_TRUE(career.HiddenObjectivesStatus.Get(GameData::CareerIds::kReached, row));
    EXPECT_FALSE(again) << "already reached";
}


// The calendar on the sample settings: steps of 7 days from 2011, a year without 29 February.
TEST_F(SampleCareer, TheCalendarMovesTheOfficeByTheWholeStepsSinceTheLastCalculatedDay)
{
    ASSERT_EQ(DB::GetCareerSettings()->m_iUpdatesDaysStep, 7);
    ASSERT_EQ(DB::GetCareerSettings()->m_iCareerYear, 2011);
    struct Case {
        int32_t last;
        uint8_t day, month;
        uint16_t year;
        int32_t steps, after;
    };
    const Case cases[] = {
        {0, 1, 1, 2011, 0, 0},     {0, 15, 1, 2011, 2, 14},     {14, 15, 1, 2011, 0, 14},
        {14, 14, 1, 2011, 0, 14},  // an unchanged date moves nothing
        {360, 10, 1, 2011, 2, 9},  // into a new season: 15 days, then 365 taken off
        {0, 3, 3, 2011, 8, 56},    // day 62 (28 days in February): short of the ninth step
        {0, 1, 2, 2012, 56, 27},   // 32 + 365 days
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        CareerConfig career;
        career.m_CareerOffice.StartDepartmentResearch(GameData::CareerIds::kOffice, GameData::CareerIds::kEvent,
                                                      CObjectId("EVENT_X"), 100, CObjectId());
        career.LastCalculatedDay = c.last;
        career.CurrentDate.Set(c.day, c.month, c.year);
        EXPECT_EQ(career.AdvanceCalendar(), c.after) << int(c.day) << "/" << int(c.month) << "/" << c.year;
        EXPECT_EQ(career.LastCalculatedDay, c.after);
        EXPECT_EQ(career.m_CareerOffice.GetResearchSlot(GameData::CareerIds::kOffice, 0)->GetWeeksLeft(), 100 - c.steps);
    }
    // A step of 0 days reads as 1: every day is a step.
    auto* settings = const_cast<DB::CareerSettings*>(DB::GetCareerSettings());
    settings->m_iUpdatesDaysStep = 0;
    CareerConfig career;
    career.CurrentDate.Set(15, 1, 2011);
    const int32_t after = career.AdvanceCalendar();
    settings->m_iUpdatesDaysStep = 7;
    EXPECT_EQ(after, 15);
}

struct DateLog : GameData::ICareerDateListener {
    void OnCareerDateChanged(const GameData::DynamicDate& d) override { dates.push_back({d.m_ucDay, d.m_ucMonth, d.m_usYear}); }
    std::vector<std::tuple<int, int, int>> dates;
};

TEST_F(SampleCareer, TheDateComesFromTheProgramsFirstEventOrTheRunningEventAndIsTold)
{
    DB::SetCareerRecordSource(nullptr); // the sample's own career events
    CareerConfig career;
    DateLog log;
    career.SetDateListener(&log);
    career.ResetCalendarDate();
    ASSERT_EQ(log.dates.size(), 1u);
    EXPECT_EQ(log.dates[0], std::make_tuple(1, 1, 2011));

    // The rookie programme opens with the sample rally of 21 January 2011.
    career.SelectedProgram = CObjectId("PROGRAM_ROOKIE");
    career.SetDateFromProgram();
    ASSERT_EQ(log.dates.size(), 2u);
    EXPECT_EQ(log.dates[1], std::make_tuple(21, 1, 2011));
    EXPECT_EQ(career.LastCalculatedDay, 21) << "three steps into the career year";

    career.SelectedProgram = CObjectId("NO_PROGRAM");
    career.SetDateFromProgram();
    EXPECT_EQ(log.dates.size(), 2u) << "nothing told for an unknown programme";

    // Nothing runs: nothing to follow. A running championship gives its current rally's date.
    career.CurrentDate.Clear();
    career.SyncCurrentDate();
    EXPECT_EQ(log.dates.size(), 2u);
    const DB::CareerEvent* champ = DB::FindCareerEvent(CObjectId("EVENT_QEL_CHAMP"));
    ASSERT_NE(champ, nullptr);
    CareerEventContainer* event = Start(career, career.PrimaryEventEvolution, *champ);
    ASSERT_NE(event, nullptr);
    career.SyncCurrentDate();
    EXPECT_EQ(log.dates.size(), 2u) << "the championship has no current rally yet";
    GameData::RaceEvent* race = nullptr;
    event->StartNextRace(&race); // its first rally
    ASSERT_EQ(event->GetCurrentEventOf(GameData::kChampionshipContainerType), 0);
    career.SyncCurrentDate();
    ASSERT_EQ(log.dates.size(), 3u);
    EXPECT_EQ(log.dates[2], std::make_tuple(11, 3, 2011)) << "the coast rally's day";
    EXPECT_EQ(career.CurrentDate.m_usYear, 2011);
    career.SetDateListener(nullptr);
}


TEST_F(SampleCareer, SponsorLevelsFollowTheSponsorsExperienceByKindOfEvent)
{
    CareerConfig career;
    const CObjectId fuel("SPONSOR_FUEL"), tyres("SPONSOR_TYRES");
    // Each sponsor starts with the experience of its first level: fuel 1 (0 XP), tyres 2 (1000).
    EXPECT_EQ(career.GetSponsorLevel(fuel), 1);
    EXPECT_EQ(career.GetSponsorLevel(tyres), 2);
    career.SponsorProgressionTable.SetValue(GameData::CareerIds::kSponsorXP, int32_t(DB::GetCareerSponsorIndex(fuel)), 3500);
    EXPECT_EQ(career.GetSponsorLevel(fuel), 3);

    CareerEventEvolution& primary = career.PrimaryEventEvolution;
    primary.PrimarySponsor = fuel;
    primary.SecondarySponsor = tyres;
    struct Case {
        CObjectId eventClass;
        size_t entry;
        int32_t level;
    };
    for (const Case& c : {Case{DB::kChampionshipId, 0, 3}, Case{DB::kRallyId, 1, 3}, Case{DB::kTournamentId, 1, 3},
                          Case{CObjectId("Stage"), 2, 2}}) {
        for (int32_t& level : primary.SponsorLevels) level = 0;
        career.UpdateSponsorLevel(0, c.eventClass);
        EXPECT_EQ(primary.SponsorLevels[c.entry], c.level) << c.entry;
        EXPECT_EQ(career.GetSponsorLevelForKind(0, c.eventClass), c.level);
        EXPECT_EQ(career.GetSponsorLevelForKind(1, c.eventClass), 0) << "the secondary's own";
    }
    // A list cut short reads level 0 past its end and is not written there.
    primary.SponsorLevels.Resize(1);
    EXPECT_EQ(career.GetSponsorLevelForKind(0, CObjectId("Stage")), 0);
    career.UpdateSponsorLevel(0, CObjectId("Stage"));
    EXPECT_EQ(primary.SponsorLevels.Count(), 1u);
}

TEST_F(SampleCareer, ARewardIsTheEntryAtThePlayersPlaceAndNoneOutsideTheList)
{
    DB::SetCareerRecordSource(nullptr); // the sample's own career events and reward lists
    const DB::CareerEvent* rally = DB::FindCareerEvent(CObjectId("EVENT_SAMPLE_RALLY"));
    const DB::CareerEvent* champ = DB::FindCareerEvent(CObjectId("EVENT_QEL_CHAMP"));
    ASSERT_TRUE(rally && champ);
    struct Case {
        const DB::CareerEvent* event;
        bool second;
        int32_t position;
        int32_t credits; // -1: no reward
    };
    const Case cases[] = {{rally, false, 0, 6000}, {rally, false, 1, -1}, {rally, true, 2, 5000},
                          {rally, true, 3, -1},    {rally, true, -1, -1}, {champ, false, 1, 15000},
                          {champ, true, 0, -1}}; // the championship has no second list
    for (const Case& c : cases) {
        const DB::CareerReward* reward = CareerConfig::GetRewardForPosition(*c.event, c.second, c.position);
        EXPECT_EQ(reward ? reward->m_iCredits : -1, c.credits) << c.event->GetId().Get64() << " " << c.second << " " << c.position;
    }

    // A running rally: the event's reward goes by the player's place in the rally.
    CareerConfig career;
    EXPECT_EQ(career.GetEventReward(0), nullptr) << "no event";
    EXPECT_EQ(career.GetPlayerEventPosition(), -1);
    Start(career, career.PrimaryEventEvolution, *rally);
    EXPECT_EQ(career.GetEventClass(0), DB::kRallyId);
    EXPECT_TRUE(career.GetEventClass(1).IsEmpty());
    EXPECT_TRUE(career.GetEventClass(2).IsEmpty());
    GameData::EventResult* results = career.PrimaryEventEvolution.FindTournamentResults();
    EXPECT_EQ(results, nullptr) << "a rally";
    results = career.PrimaryEventEvolution.EventContainer->GetResultsOf(GameData::kRallyContainerType);
    ASSERT_NE(results, nullptr);
    const int32_t place = results->FindResultIndex(Player(0));
    ASSERT_GE(place, 0);
    EXPECT_EQ(career.GetPlayerEventPosition(), place);
    EXPECT_EQ(career.GetPlayerStandingPosition(), -1) << "standings only for a championship";
    const DB::CareerReward* reward = career.GetEventReward(0);
    EXPECT_EQ(reward ? reward->m_iCredits : -1, place == 0 ? 6000 : -1);
    // The standings' list is the second one, by the place in the evolution's standings.
    ASSERT_EQ(career.PrimaryEventEvolution.CareerResults.FindResultIndex(Player(0)), 0);
    const DB::CareerReward* standing = career.GetStandingReward(0);
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->m_iCredits, 30000);
}


TEST_F(SampleCareer, FinishedResearchMarksItsSponsorOrEventOrUpgradesTheCarWithinItsCategory)
{
    CareerConfig career;
    using namespace GameData::CareerIds;
    GameData::CareerOffice& office = career.m_CareerOffice;
    const CObjectId event("EVENT_QEL_CHAMP"), sponsor("SPONSOR_TYRES");
    const int32_t eventRow = int32_t(DB::GetCareerEventIndex(event));
    const int32_t sponsorRow = int32_t(DB::GetCareerSponsorIndex(sponsor));
    ASSERT_GT(eventRow + sponsorRow, 0) << "rows other than the first";

    // An event: only the events' table.
    // (The sponsors researched at the start stay as they are.)
    std::vector<bool> atStart;
    for (int32_t row = 0; row < career.SponsorsState.GetItemCount(); ++row)
        atStart.push_back(career.SponsorsState.Get(kResearched, row));
    ASSERT_FALSE(atStart[size_t(sponsorRow)]);
    office.StartDepartmentResearch(kOffice, kEvent, event, 2, CObjectId());
    office.AdvanceAllResearch(2);
    EXPECT_TRUE(career.EventsState.Get(kResearched, eventRow));
    for (int32_t row = 0; row < career.SponsorsState.GetItemCount(); ++row)
        EXPECT_EQ(career.SponsorsState.Get(kResearched, row), atStart[size_t(row)]) << row;
    // A sponsor: only the sponsors' table.
    office.StartDepartmentResearch(kOffice, kSponsor, sponsor, 1, CObjectId());
    office.AdvanceAllResearch(1);
    EXPECT_TRUE(career.SponsorsState.Get(kResearched, sponsorRow));
    EXPECT_EQ(career.EventsState.Get(kResearched, sponsorRow), sponsorRow == eventRow);

    // The team's cars: one per career vehicle with its default levels.
    GameData::SingleCarState* a1 = office.FindCarState(CObjectId("CAREER_CAR_A1"));
    GameData::SingleCarState* b4 = office.FindCarState(CObjectId("CAR_BOREAL_B4"));
    ASSERT_TRUE(a1 && b4) << "by the career vehicle's key or by its vehicle's";
    auto level = [](const GameData::SingleCarState* car, const char* upgrade) {
        for (const GameData::UpgradeState& s : car->UpgradeStates.m_aUpgradeState)
            if (s.m_oUpgradeId == CObjectId(upgrade)) return s.Level;
        return -1;
    };
    EXPECT_EQ(level(a1, "UPGRADE_ENGINE"), 2);
    EXPECT_EQ(level(a1, "UPGRADE_BRAKES"), 1);
    EXPECT_EQ(level(b4, "UPGRADE_ENGINE"), DB::GetCareerSettings()->m_iInitialUpgradeValue);

    // Engine level 2 of 3 goes to 3 and stays; the brakes have one level; another maker's
    // car of the common category gets nothing; a research of another kind changes no car.
    const int32_t b4Engine = level(b4, "UPGRADE_ENGINE");
    for (int i = 0; i < 2; ++i) {
        office.StartDepartmentResearch(kGarage, kUpgrade, CObjectId("UPGRADE_ENGINE"), 1, CObjectId("CAREER_CAR_A1"));
        office.AdvanceAllResearch(1);
        EXPECT_EQ(level(a1, "UPGRADE_ENGINE"), 3) << i;
    }
    office.StartDepartmentResearch(kGarage, kUpgrade, CObjectId("UPGRADE_BRAKES"), 1, CObjectId("CAREER_CAR_A1"));
    office.StartDepartmentResearch(kGarage, kEvent, CObjectId("UPGRADE_ENGINE"), 1, CObjectId("CAREER_CAR_B4"));
    office.AdvanceAllResearch(1);
    EXPECT_EQ(level(a1, "UPGRADE_BRAKES"), 1);
    EXPECT_EQ(level(b4, "UPGRADE_ENGINE"), b4Engine);
}

TEST_F(SampleCareer, AnOfficialChampionshipOutsideLongRalliesRunsThreeStagesAndAnythingElseSix)
{
    DB::SetCareerRecordSource(nullptr);
    struct Case {
        const char* event;
        bool careerLong;
        int32_t stages;
    };
    for (const Case& c : {Case{"EVENT_QEL_CHAMP", false, 3}, Case{"EVENT_QEL_CHAMP", true, 6},
                          Case{"EVENT_SAMPLE_RALLY", false, 6}, Case{"NOT_AN_EVENT", false, 6}}) {
        CareerConfig career;
        career.SetLongRally(c.careerLong);
        career.PrimaryEventEvolution.EventId = CObjectId(c.event);
        career.PrimaryEventEvolution.LongRally = c.stages == 3;
        career.ApplyEventLength(career.PrimaryEventEvolution);
        EXPECT_EQ(career.m_PlayerChoice.GetMaxNumStages(), c.stages) << c.event << " " << c.careerLong;
        EXPECT_EQ(career.PrimaryEventEvolution.LongRally, c.stages == 6);
    }
}

TEST_F(SampleCareer, TheCompletionWeighsEachPlayedEventByItsCategory)
{
    DB::SetCareerRecordSource(nullptr);
    CareerConfig career;
    EXPECT_EQ(career.GetCareerCompletion(), 0u) << "nothing played";
    // The rookie programme's rally and one-rally championship and the cup tournament weigh
    // 60 each (QEL), the rookie programme's two-rally championship 120 and the Ardena cup
    // season's rally 40 (Super QEL); the tournament is in two programmes, the cup season's
    // and the Ardena cup season's, and weighs in each: 400 in all, each share rounded down.
    ASSERT_TRUE(career.Palmares.RecordPalmaresResult(CObjectId("EVENT_SAMPLE_RALLY"), 2));
    EXPECT_EQ(career.GetCareerCompletion(), 15u);
    ASSERT_TRUE(career.Palmares.RecordPalmaresResult(CObjectId("EVENT_QEL_CHAMP"), 0));
    EXPECT_EQ(career.GetCareerCompletion(), 30u);
    ASSERT_TRUE(career.Palmares.RecordPalmaresResult(CObjectId("EVENT_SAMPLE_CUP"), 0));
    EXPECT_EQ(career.GetCareerCompletion(), 60u);
    ASSERT_TRUE(career.Palmares.RecordPalmaresResult(CObjectId("EVENT_ROOKIE_CHAMP"), 0));
    EXPECT_EQ(career.GetCareerCompletion(), 90u);
    ASSERT_TRUE(career.Palmares.RecordPalmaresResult(CObjectId("EVENT_ARDENA_CUP_RALLY"), 0));
    EXPECT_EQ(career.GetCareerCompletion(), 100u);
}


// The sample's respect table: driving a maker Ardena car, places 1 to 3 give Ardena 20,
// a win also gives Boreal 10.
TEST_F(SampleCareer, RespectRowsMatchTheMakerDrivenAndThePlaceAndAddUpPerMaker)
{
    const CObjectId table("RESPECT_QEL"), ardena("MAKER_ARDENA"), boreal("MAKER_BOREAL");
    struct Case {
        int32_t position;
        const char* maker;
        int32_t ardenaRespect, borealRespect; // -1: no entry
    };
    const Case cases[] = {{0, "MAKER_ARDENA", 20, 10}, {2, "MAKER_ARDENA", 20, -1}, {3, "MAKER_ARDENA", -1, -1},
                          {-1, "MAKER_ARDENA", -1, -1}, // not found: place 0
                          {0, "MAKER_BOREAL", -1, -1}};
    auto value = [](const SortedIdMap<int32_t>& map, const CObjectId& maker) {
        const int32_t* v = map.Get(maker);
        return v ? *v : -1;
    };
    for (const Case& c : cases) {
        SortedIdMap<int32_t> respect;
        CareerConfig::EvaluateRespectTable(table, c.position, CObjectId(c.maker), respect);
        EXPECT_EQ(value(respect, ardena), c.ardenaRespect) << c.position << " " << c.maker;
        EXPECT_EQ(value(respect, boreal), c.borealRespect) << c.position << " " << c.maker;
    }
    // A second event adds to the entries already there; an unknown table adds nothing.
    SortedIdMap<int32_t> respect;
    respect.InsertOrAssign(boreal, 5);
    CareerConfig::EvaluateRespectTable(table, 0, ardena, respect);
    CareerConfig::EvaluateRespectTable(table, 0, ardena, respect);
    CareerConfig::EvaluateRespectTable(CObjectId("NO_TABLE"), 0, ardena, respect);
    EXPECT_EQ(value(respect, ardena), 40);
    EXPECT_EQ(value(respect, boreal), 25);

    // A running rally that has not ended yet: the player is not placed, nothing is given.
    DB::SetCareerRecordSource(nullptr);
    CareerConfig career;
    career.PrimaryEventEvolution.SelectedCar = CObjectId("CAREER_CAR_A1");
    Start(career, career.PrimaryEventEvolution, *DB::FindCareerEvent(CObjectId("EVENT_SAMPLE_RALLY")));
    SortedIdMap<int32_t> none;
    career.EvaluateRespect(0, none);
    EXPECT_TRUE(none.Empty());
}

} // namespace careerconfigtest

namespace careerconfigtest {

// The seed builders: each child draws from the state the previous draw left, starting from
// the seed; a championship's rallies are filled as rallies from their own drawn seeds.
TEST_F(SampleCareer, SeedBuildersDrawEachChildFromThePreviousDrawsState)
{
    using Tree = GameData::CareerSeedTree;
    auto draws = [](uint32_t state, size_t n) {
        std::vector<int32_t> out;
        for (size_t i = 0; i < n; ++i) out.push_back(int32_t(Tree::Draw(state)));
        return out;
    };
    auto values = [](const Tree::Node& node) {
        std::vector<int32_t> out;
        for (const Tree::Node* child : node.Children) out.push_back(child->Value);
        return out;
    };
    Tree::Node cup;
    Tree::BuildTournamentSeeds(cup, 0);
    EXPECT_EQ(cup.Value, 0);
    ASSERT_EQ(cup.Children.Count(), 4u);
    EXPECT_EQ(values(cup), draws(0, 4));
    EXPECT_NE(values(cup)[0], values(cup)[1]);
    Tree::Node again;
    Tree::BuildTournamentSeeds(again, 0);
    EXPECT_EQ(values(again), values(cup)) << "the same seed, the same four";
    for (const Tree::Node* child : cup.Children) EXPECT_TRUE(child->Children.Empty());

    const DB::Rally* rally = DB::FindRally(CObjectId("RALLY_SAMPLE"));
    ASSERT_NE(rally, nullptr);
    Tree::Node stages, stagesAgain, none;
    Tree::BuildRallySeeds(rally, stages, 77);
    Tree::BuildRallySeeds(rally, stagesAgain, 77);
    EXPECT_EQ(stages.Value, 77);
    EXPECT_EQ(values(stages), draws(77, rally->m_aStage.Count()));
    EXPECT_EQ(values(stagesAgain), values(stages));
    Tree::BuildRallySeeds(nullptr, none, 5);
    EXPECT_EQ(none.Value, 5);
    EXPECT_TRUE(none.Children.Empty());

    DB::Championship championship;
    championship.m_aRally.PushBack(CObjectId("RALLY_SAMPLE"));
    championship.m_aRally.PushBack(CObjectId("NOT_A_RALLY"));
    Tree::Node season;
    Tree::BuildChampionshipSeeds(championship, season, 3);
    EXPECT_EQ(season.Value, 3);
    ASSERT_EQ(season.Children.Count(), 2u);
    const std::vector<int32_t> rallySeeds = draws(3, 2);
    EXPECT_EQ(values(season), rallySeeds);
    EXPECT_EQ(values(*season.Children[0]), draws(uint32_t(rallySeeds[0]), 3)) << "the rally's stages from its seed";
    EXPECT_TRUE(season.Children[1]->Children.Empty()) << "an unknown rally has no stages to draw for";
    for (Tree::Node* node : {&cup, &again, &stages, &stagesAgain, &none, &season}) Tree::ClearNode(*node);
}

TEST_F(SampleCareer, SponsorSettersWriteTheChosenEvolutionAndTheSelectionOnlyWhenAsked)
{
    CareerConfig career;
    const CObjectId tyres("SPONSOR_TYRES"), fuel("SPONSOR_FUEL");
    const CObjectId selectedBefore = career.SelectedPrimarySponsor;
    ASSERT_NE(selectedBefore, tyres);
    EXPECT_EQ(&career.SetEvolutionPrimarySponsor(tyres, true, false), &career.SecondaryEventEvolution);
    EXPECT_EQ(career.SecondaryEventEvolution.PrimarySponsor, tyres);
    EXPECT_NE(career.PrimaryEventEvolution.PrimarySponsor, tyres);
    EXPECT_EQ(career.SelectedPrimarySponsor, selectedBefore) << "not selected";
    EXPECT_EQ(&career.SetEvolutionPrimarySponsor(tyres, false, true), &career.PrimaryEventEvolution);
    EXPECT_EQ(career.PrimaryEventEvolution.PrimarySponsor, tyres);
    EXPECT_EQ(career.SelectedPrimarySponsor, tyres);

    career.SetEvolutionSecondarySponsor(fuel, false, false);
    EXPECT_EQ(career.PrimaryEventEvolution.SecondarySponsor, fuel);
    career.SetEvolutionSecondarySponsor(tyres, true, true);
    EXPECT_EQ(career.SecondaryEventEvolution.SecondarySponsor, tyres);
    EXPECT_EQ(career.SelectedSecondarySponsor, tyres);
    EXPECT_EQ(career.PrimaryEventEvolution.SecondarySponsor, fuel);

    // Which evolution plays an event, and which has a container.
    career.PrimaryEventEvolution.EventId = kRallyEvent.GetId();
    career.SecondaryEventEvolution.EventId = kTournamentEvent.GetId();
    EXPECT_EQ(career.FindEvolutionOfEvent(kRallyEvent.GetId()), 0);
    EXPECT_EQ(career.FindEvolutionOfEvent(kTournamentEvent.GetId()), 1);
    EXPECT_EQ(career.FindEvolutionOfEvent(CObjectId("ELSEWHERE")), -1);
    Start(career, career.SecondaryEventEvolution, kTournamentEvent);
    EXPECT_FALSE(career.HasEventContainer(0));
    EXPECT_TRUE(career.HasEventContainer(1));
    EXPECT_FALSE(career.HasEventContainer(2));
    EXPECT_FALSE(career.HasEventContainer(-1));
}

// The reward of an objective: the entry of the level value the sponsor level reaches, the
// reward of the class asked.
TEST_F(SampleCareer, AnObjectivesRewardIsTheClassRewardOfTheLevelTheSponsorReaches)
{
    DB::SetCareerRecordSource(nullptr); // the sample's championship: levels 1 (from 10) and 2 (from 20)
    const CObjectId champ("EVENT_QEL_CHAMP");
    struct Case {
        CObjectId kind;
        int32_t sponsorLevel;
        int32_t reputation;
    };
    const Case cases[] = {
        {DB::kChampionshipId, 0, 200}, // below every threshold: the first entry
        {DB::kChampionshipId, 19, 200},
        {DB::kChampionshipId, 20, 100},
        {DB::kRallyId, 10, 50},
        {DB::kRallyId, 25, 0}, // level 2 names no rally reward: an empty one
    };
    for (const Case& c : cases) {
        const DB::CareerReward* reward = CareerConfig::GetObjectiveReward(champ, c.kind, c.sponsorLevel);
        ASSERT_NE(reward, nullptr) << c.sponsorLevel;
        EXPECT_EQ(reward->m_iReputation, c.reputation) << c.sponsorLevel;
    }
    EXPECT_EQ(CareerConfig::GetObjectiveReward(CObjectId("NO_EVENT"), DB::kRallyId, 0), nullptr);

    // Through an evolution: its sponsor level for the class picks the entry.
    CareerConfig career;
    career.PrimaryEventEvolution.EventId = champ;
    career.PrimaryEventEvolution.SponsorLevels[0] = 20;
    career.PrimaryEventEvolution.SponsorLevels[1] = 0;
    const DB::CareerReward* won = career.GetEvolutionObjectiveReward(0, DB::kChampionshipId);
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->m_iReputation, 100);
    const DB::CareerReward* rally = career.GetEvolutionObjectiveReward(0, DB::kRallyId);
    ASSERT_NE(rally, nullptr);
    EXPECT_EQ(rally->m_iReputation, 50) << "entry 1 of the levels";
    EXPECT_EQ(career.GetEvolutionObjectiveReward(2, DB::kRallyId), nullptr);
    EXPECT_EQ(career.GetEvolutionObjectiveReward(1, DB::kRallyId), nullptr) << "the secondary plays nothing";
}

// Told of each start and finish; the start answers what the listener answers.
struct EventLog : GameData::ICareerEventListener {
    int32_t OnCareerEventStarted(int32_t evolution) override
    {
        started.push_back(evolution);
        return 42;
    }
    void OnCareerEventFinished(int32_t evolution) override { finished.push_back(evolution); }
    std::vector<int32_t> started, finished;
};

// A non-team event runs with the selected sponsors and the last allowed car bought; the
// pool running out of career containers starts nothing.
TEST_F(SampleCareer, AnEventStartsWithTheSelectedSponsorsAndTheLastAllowedCarBought)
{
    DB::SetCareerRecordSource(nullptr);
    CareerConfig career;
    career.SetOptions(&options, &raceOptions);
    // The sample rally is a team event; a copy of it outside the team category is not.
    const DB::CareerEvent* sample = DB::FindCareerEvent(CObjectId("EVENT_SAMPLE_RALLY"));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->m_oCategory, GameData::CategoryIds::kQEL);
    const CObjectId tyres("SPONSOR_TYRES");
    career.SelectedPrimarySponsor = tyres;
    career.SelectedSecondarySponsor = tyres;
    career.VehiclesState.Set(GameData::CareerIds::kBought, int32_t(DB::GetCareerVehicleIndex(CObjectId("CAREER_CAR_A1"))),
                             true);

    career.PlayerState.QELVehicle = CObjectId("CAREER_CAR_A1");
    career.PrimaryEventEvolution.EventId = sample->GetId();
    EXPECT_EQ(career.StartEvolutionEvent(0), GameData::EventContainer::kNoRace) << "the first step plans the rally";
    EXPECT_EQ(career.PrimaryEventEvolution.PrimarySponsor, CObjectId("SPONSOR_FUEL")) << "the team's sponsor";
    EXPECT_EQ(career.PrimaryEventEvolution.SecondarySponsor, CObjectId("SPONSOR_FUEL"));
    EXPECT_EQ(career.PrimaryEventEvolution.SelectedCar, CObjectId("CAREER_CAR_A1"));
    EXPECT_EQ(career.GetCurrentEventIndex(), 0);
    ASSERT_NE(career.PrimaryEventEvolution.EventContainer, nullptr);
    EXPECT_EQ(career.PrimaryEventEvolution.EventContainer->Event, sample->GetId());
    EXPECT_EQ(career.PrimaryEventEvolution.EventContainer->GetPlayerChoice(), &career.m_PlayerChoice);
    EXPECT_EQ(career.PrimaryEventEvolution.EventContainer->GetOptions(), &options);

    // Without the team category, the selected sponsors; the car is the last allowed one bought.
    DB::SetCareerRecordSource(&kRecords);
    DB::CareerEvent open;
    {
        dbtest::XmlText doc("open_event.xml", R"(<CareerEvent Key="EVENT_OPEN"><Type>Rally</Type>
            <RallyId>RALLY_SAMPLE</RallyId><Roster>ROSTER_QEL</Roster><AllowedVehicles><Vehicle Vehicle="CAR_ARDENA_A1"/>
            <Vehicle Vehicle="NOT_A_CAR"/><Vehicle Vehicle="CAREER_CAR_B4"/></AllowedVehicles></CareerEvent>)");
        ASSERT_NE(doc.Root(), nullptr);
        open.LoadFromXml(doc.Root());
    }
    g_extraEvent = &open;
    CareerConfig choosing;
    choosing.SelectedPrimarySponsor = tyres;
    choosing.PrimaryEventEvolution.EventId = open.GetId();
    const int32_t rowA1 = int32_t(DB::GetCareerVehicleIndex(CObjectId("CAREER_CAR_A1")));
    const int32_t rowB4 = int32_t(DB::GetCareerVehicleIndex(CObjectId("CAREER_CAR_B4")));
    choosing.VehiclesState.Set(GameData::CareerIds::kBought, rowA1, true);
    choosing.VehiclesState.Set(GameData::CareerIds::kBought, rowB4, false);
    choosing.StartEvolutionEvent(0);
    EXPECT_EQ(choosing.PrimaryEventEvolution.PrimarySponsor, tyres);
    EXPECT_EQ(choosing.PrimaryEventEvolution.SelectedCar, CObjectId("CAREER_CAR_A1"))
        << "the team car named by its vehicle, the only one bought";
    choosing.FinishEvolutionEvent(0);
    choosing.VehiclesState.Set(GameData::CareerIds::kBought, rowB4, true);
    choosing.PrimaryEventEvolution.EventId = open.GetId();
    choosing.StartEvolutionEvent(0);
    EXPECT_EQ(choosing.PrimaryEventEvolution.SelectedCar, CObjectId("CAREER_CAR_B4")) << "the last one bought";

    EventLog log;
    career.SetEventListener(&log);
    career.SecondaryEventEvolution.EventId = kRallyEvent.GetId();
    career.SecondaryEventEvolution.SelectedCar = CObjectId("KEPT");
    EXPECT_EQ(career.StartEvolutionEvent(1), 42) << "the listener's answer";
    EXPECT_EQ(log.started, std::vector<int32_t>{1});
    EXPECT_EQ(career.SecondaryEventEvolution.PrimarySponsor, tyres);
    EXPECT_EQ(career.SecondaryEventEvolution.SecondarySponsor, tyres);
    EXPECT_EQ(career.SecondaryEventEvolution.SelectedCar, CObjectId("KEPT")) << "the record allows no car";
    EXPECT_EQ(career.GetCurrentEventIndex(), 1);

    // Both career containers are lent: a third start finds none and moves nothing on.
    CareerConfig crowded;
    crowded.PrimaryEventEvolution.EventId = kRallyEvent.GetId();
    crowded.SecondaryEventEvolution.EventId = kRallyEvent.GetId();
    ASSERT_GE(crowded.StartEvolutionEvent(0), GameData::EventContainer::kNoRace);
    ASSERT_GE(crowded.StartEvolutionEvent(1), GameData::EventContainer::kNoRace);
    GameData::EventContainer* held = crowded.Pool.Acquire(GameData::kCareerEventContainerType);
    EXPECT_EQ(held, nullptr) << "the sample pool has two";
    crowded.SecondaryEventEvolution.EventContainer = nullptr; // as if never lent
    EXPECT_EQ(crowded.StartEvolutionEvent(1), -2);
    EXPECT_EQ(crowded.GetCurrentEventIndex(), 1);
    EXPECT_EQ(crowded.StartEvolutionEvent(2), -1);
}

} // namespace careerconfigtest

namespace careerconfigtest {

using GameData::EventContainer;

// Starts the primary evolution's next race as the career starts it (the championship's next
// rally, the rally's next stage) and fills its stage with the player on `playerTime` and the
// roster's other drivers 10, 20 and 30 s behind; the event's root container, or null when no
// stage could be started. `before` sees the stage's race before it is driven.
EventContainer* StartAndDriveStage(CareerConfig& career, float playerTime,
                                   const std::function<void(GameData::RaceEvent&)>& before)
{
    GameData::RaceEvent* race = nullptr;
    int32_t code = EventContainer::kNoRace;
    for (int i = 0; i < 5 && code != EventContainer::kRaceReady; ++i) code = career.StartEvolutionRace(0, &race);
    EventContainer* root = career.PrimaryEventEvolution.EventContainer;
    EventContainer* rally = root ? root->FindInChain(GameData::kRallyContainerType) : nullptr;
    if (code != EventContainer::kRaceReady || !rally) return nullptr;
    GameData::EventHistoryItem* stage = rally->GetHistory().GetSlot(size_t(rally->GetCurrentEvent()));
    if (!stage) return nullptr;
    if (before && race) before(*race);
    // The player drives the career's own driver; the roster's first driver is an opponent.
    const ParticipantId who[] = {Player(0), ParticipantId(kLaine), ParticipantId(kMorgan), ParticipantId(kVirta),
                                 ParticipantId(kAubert)};
    const CObjectId drivers[] = {kCustomDriver, kLaine, kMorgan, kVirta, kAubert};
    for (int32_t i = 0; i < 5; ++i) {
        CAbsVehicleResults v;
        v.fRaceTime = playerTime + 10.0f * float(i);
        v.bFinish = true;
        stage->GetResults().AddResult(who[i], drivers[i]);
        stage->GetResults().SetResult(who[i], drivers[i], v, false);
    }
    return root;
}

// Runs the primary evolution's next stage (above) and ends its race; false when no stage
// could be started.
bool DriveNextStage(CareerConfig& career, float playerTime,
                    const std::function<void(GameData::RaceEvent&)>& before = nullptr)
{
    EventContainer* root = StartAndDriveStage(career, playerTime, before);
    if (!root) return false;
    root->EndRace();
    return true;
}

// A whole career event: the sample's official team championship (one rally of three
// stages, the last a super special) started through the career, driven with scripted
// times, saved and loaded after its first stage, driven to its end, checked and finished.
TEST_F(SampleCareer, ARaceDrivesTheEventsSelectedCarAndItsHudShowsTheStageTheTrackAndThatCarsGauge)
{
    DB::SetCareerRecordSource(nullptr);
    CareerConfig career;
    career.SetOptions(&options, &raceOptions);
    career.VehiclesState.Set(GameData::CareerIds::kBought, int32_t(DB::GetCareerVehicleIndex(CObjectId("CAREER_CAR_A1"))),
                             true);
    career.PlayerState.QELVehicle = CObjectId("CAREER_CAR_A1");
    career.PrimaryEventEvolution.EventId = CObjectId("EVENT_SAMPLE_RALLY");
    career.StartEvolutionEvent(0);
    ASSERT_EQ(career.GetRosterEntry().m_oVehicle, CObjectId("CAR_ARDENA_A1"));
    // The event's car changes after the event began: the next race is driven in it.
    career.PrimaryEventEvolution.SelectedCar = CObjectId("CAREER_CAR_B4");
    const DB::Vehicle* boreal = DB::FindVehicle(CObjectId("CAR_BOREAL_B4"));
    ASSERT_NE(boreal, nullptr);
    GameData::OverprintConfig& hud = career.m_OverprintConfig;
    hud.m_uiCurrentStage = 7;
    hud.m_szGaugeName = nullptr;
    hud.m_szMapFile = nullptr;
    hud.m_iLapCount = -1;

    std::vector<int32_t> stages;
    const auto check = [&](GameData::RaceEvent&) {
        EXPECT_EQ(career.GetRosterEntry().m_oVehicle, CObjectId("CAR_BOREAL_B4"));
        EXPECT_EQ(hud.m_szGaugeName, boreal->m_szGaugeName.c_str()) << "the gauge of the selected car's vehicle";
        const DB::Track* track = DB::FindTrack(career.m_PlayerChoice.m_oTrackKey);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(hud.m_szMapFile, track->m_szMapFile.c_str());
        EXPECT_EQ(hud.m_iLapCount, DB::IsTrackSuperSpecialStage(track->GetId()) ? track->m_iLapCount : 5);
        stages.push_back(hud.m_uiCurrentStage);
    };
    ASSERT_TRUE(DriveNextStage(career, 100.0f, check));
    ASSERT_TRUE(DriveNextStage(career, 100.0f, check));
    EXPECT_EQ(stages, (std::vector<int32_t>{0, 1})) << "the stage counted within the running rally";
}

TEST_F(SampleCareer, ACareerChampionshipRunsFromItsStartThroughASaveToItsPalmares)
{
    DB::SetCareerRecordSource(nullptr);
    const CObjectId champ("EVENT_QEL_CHAMP");
    EventLog log;
    CareerConfig career;
    career.SetOptions(&options, &raceOptions);
    career.SetEventListener(&log);
    career.PlayerState.QELVehicle = CObjectId("CAREER_CAR_A1");
    career.SelectProgram(CObjectId("PROGRAM_ROOKIE"));
    career.PrimaryEventEvolution.EventId = champ;
    ASSERT_EQ(career.StartEvolutionEvent(0), 42);
    EXPECT_EQ(log.started, std::vector<int32_t>{0});
    EXPECT_EQ(career.GetActiveEvolutionIndex(), 0);
    EXPECT_EQ(career.GetCurrentEventIndex(), 0);
    EXPECT_EQ(career.PrimaryEventEvolution.SelectedCar, CObjectId("CAREER_CAR_A1"));
    EXPECT_EQ(career.PrimaryEventEvolution.PrimarySponsor, CObjectId("SPONSOR_FUEL"));

    // The first stage, then the career is saved and read back by another one.
    ASSERT_TRUE(DriveNextStage(career, 100.0f));
    EXPECT_EQ(career.m_PlayerChoice.GetMaxNumStages(), CareerConfig::kShortRallyStages) << "an official championship";
    EXPECT_FLOAT_EQ(GameData::Opponents::GetInstance()->GetScale(), 1.2f) << "the event's difficulty";
    EXPECT_FALSE(career.PrimaryEventEvolution.LongRally);
    const std::vector<uint8_t> image = SaveImage(table, career);
    CareerConfig loaded;
    loaded.SetOptions(&options, &raceOptions);
    ASSERT_TRUE(LoadImage(table, loaded, image));
    loaded.SetEventListener(&log);
    ASSERT_NE(loaded.PrimaryEventEvolution.EventContainer, nullptr);
    EXPECT_EQ(loaded.GetCurrentEventIndex(), 0);
    EXPECT_EQ(loaded.PrimaryEventEvolution.EventId, champ);
    EventContainer* rally = loaded.PrimaryEventEvolution.EventContainer->FindInChain(GameData::kRallyContainerType);
    ASSERT_NE(rally, nullptr) << "the rally in progress comes back";
    EXPECT_EQ(rally->GetCurrentEvent(), 0);
    // The calendar stands at the running rally's date.
    loaded.SyncCurrentDate();
    EXPECT_EQ(loaded.CurrentDate.m_ucDay, 11);
    EXPECT_EQ(loaded.CurrentDate.m_ucMonth, 3);
    EXPECT_EQ(loaded.CurrentDate.m_usYear, 2011);
    // The second stage, locked away in the menus, is raced in the career.
    ASSERT_TRUE(DriveNextStage(loaded, 100.0f));

    // The closing super special stage: the stage check is the career's fixed objective, met
    // ahead of the first opponent.
    GameData::RaceEvent* race = nullptr;
    int32_t code = EventContainer::kNoRace;
    for (int i = 0; i < 5 && code != EventContainer::kRaceReady; ++i) code = loaded.StartEvolutionRace(0, &race);
    ASSERT_EQ(code, EventContainer::kRaceReady);
    EXPECT_EQ(loaded.m_PlayerChoice.m_oTrackKey, CObjectId("TRACK_COAST_SSS"));
    GameData::CareerObjectiveCheck check;
    loaded.CheckStageObjective(0, check);
    EXPECT_EQ(check.Objective, &DB::GetCareerObjectives()->m_SSSObjective);
    EXPECT_EQ(check.SubIndex, 0);
    // The times go in as the race ends (the stage was started above: drive on from it).
    {
        GameData::EventHistoryItem* stage = rally->GetHistory().GetSlot(size_t(rally->GetCurrentEvent()));
        ASSERT_NE(stage, nullptr);
        const ParticipantId who[] = {Player(0), ParticipantId(kLaine), ParticipantId(kMorgan), ParticipantId(kVirta),
                                     ParticipantId(kAubert)};
        const CObjectId drivers[] = {kCustomDriver, kLaine, kMorgan, kVirta, kAubert};
        for (int32_t i = 0; i < 5; ++i) {
            CAbsVehicleResults v;
            v.fRaceTime = 60.0f + 5.0f * float(i);
            v.bFinish = true;
            stage->GetResults().AddResult(who[i], drivers[i]);
            stage->GetResults().SetResult(who[i], drivers[i], v, false);
        }
        EXPECT_TRUE(loaded.CheckStageObjective(0, check)) << "ahead of the first opponent";
        loaded.PrimaryEventEvolution.EventContainer->EndRace();
    }
    EventContainer* root = loaded.PrimaryEventEvolution.EventContainer;
    // The rally ends: the respect of the place in it, the winner's rows for the car's maker.
    root->EndRace();
    ASSERT_TRUE(rally->IsEnded());
    SortedIdMap<int32_t> respect;
    loaded.EvaluateRespect(0, respect);
    ASSERT_NE(respect.Get(CObjectId("MAKER_ARDENA")), nullptr);
    EXPECT_EQ(*respect.Get(CObjectId("MAKER_ARDENA")), 20);
    ASSERT_NE(respect.Get(CObjectId("MAKER_BOREAL")), nullptr);
    EXPECT_EQ(*respect.Get(CObjectId("MAKER_BOREAL")), 10) << "a win";
    for (int i = 0; i < 10 && !root->IsEnded(); ++i) root->EndRace();
    ASSERT_TRUE(root->IsEnded());

    // What the ended championship gives: the objective, the rally to record, the calendar.
    EXPECT_TRUE(loaded.CheckChampionshipObjective(0, check));
    ASSERT_NE(check.Objective, nullptr);
    EXPECT_EQ(check.Objective->GetId(), CObjectId("OBJ_CHAMP_WIN"));
    ZUN::CGrowableArray<CObjectId> rallies;
    loaded.CollectCompletedRallies(rallies, 0);
    ASSERT_EQ(rallies.Count(), 1u);
    EXPECT_EQ(rallies[0], CObjectId("RALLY_SAMPLE_COAST"));

    // Finishing: the palmares, the team's title, the listener; the evolution is free again.
    loaded.FinishEvolutionEvent(0);
    int32_t place = -1;
    EXPECT_TRUE(loaded.Palmares.GetPalmaresResult(champ, place));
    EXPECT_EQ(place, 0);
    EXPECT_TRUE(loaded.HasQelChampionshipWin);
    EXPECT_EQ(log.finished, std::vector<int32_t>{0});
    const CareerEventEvolution& freed = loaded.PrimaryEventEvolution;
    EXPECT_EQ(freed.EventContainer, nullptr);
    EXPECT_TRUE(freed.EventId.IsEmpty());
    EXPECT_EQ(freed.ObjectiveSeed, -1);
    EXPECT_TRUE(freed.Seeds.GetRoot().Children.Empty());
    EXPECT_EQ(freed.CareerResults.GetCount(), 0u);
    EXPECT_EQ(loaded.GetActiveEvolutionIndex(), -1);
    GameData::EventContainer* first = loaded.Pool.Acquire(GameData::kCareerEventContainerType);
    GameData::EventContainer* second = loaded.Pool.Acquire(GameData::kCareerEventContainerType);
    EXPECT_TRUE(first && second) << "the container went back to the pool";
}

} // namespace careerconfigtest

namespace careerconfigtest {

// The player's car for a race: its livery and colours from the office's car, the career's
// driver and team, the championship team of the car, the sponsors of the active evolution.
TEST_F(SampleCareer, ThePlayersCarSetUpComesFromItsStateTheCareersDriverAndTeamAndTheSponsors)
{
    CareerConfig career;
    GameData::SingleCarState* a1 = career.m_CareerOffice.FindCarState(CObjectId("CAREER_CAR_A1"));
    ASSERT_NE(a1, nullptr);
    a1->CustomizationStates.Livery = CObjectId("LIVERY_STRIPES");
    a1->CustomizationStates.PrimaryColor = CObjectId("COLOR_RED");
    a1->CustomizationStates.SecondaryColor = CObjectId("NO_COLOR");
    a1->CustomizationStates.ThirdColor = CObjectId("COLOR_GOLD");
    career.m_DynamicPilotAddon.m_aDynamicsPilot.Resize(1);
    GameData::DynamicPilot& driver = career.m_DynamicPilotAddon.m_aDynamicsPilot[0];
    driver.SetName(u"Ari");
    driver.SetSurname(u"Vatanen");
    driver.SetNation(CObjectId("FIN"));
    driver.SetCodriverNation(CObjectId("GBR"));
    driver.SetNumber(7);
    driver.SetNumberPlate(u"QEL 7");
    driver.SetTyreManufacturer(CObjectId("TYRES_MAKER"));
    career.m_DynamicTeamAddon.m_aDynamicsTeam.Resize(1);
    career.m_DynamicTeamAddon.m_aDynamicsTeam[0].SetName(u"Night Owls");
    career.SelectedPrimarySponsor = CObjectId("SPONSOR_TYRES");
    career.SelectedSecondarySponsor = CObjectId("SPONSOR_FUEL");

    GameData::PlayerCarSetup setup;
    EXPECT_EQ(career.FillPlayerCarSetup(CObjectId("CAREER_CAR_A1"), setup), a1);
    EXPECT_EQ(setup.Ready, 1);
    EXPECT_EQ(setup.Livery, CObjectId("LIVERY_STRIPES"));
    EXPECT_EQ(setup.PaintCount, 2);
    EXPECT_EQ(setup.Colors[0], 0xFFC81414u) << "A, R, G, B from the most significant byte";
    EXPECT_EQ(setup.Colors[1], GameData::PlayerCarSetup::kNoColor) << "an unknown colour leaves the slot";
    EXPECT_EQ(setup.Colors[2], 0xFFD4AF37u);
    EXPECT_EQ(setup.Nation, CObjectId("FIN"));
    EXPECT_EQ(setup.CodriverNation, CObjectId("GBR"));
    EXPECT_EQ(setup.Number, 7);
    EXPECT_EQ(setup.TyreManufacturer, CObjectId("TYRES_MAKER"));
    EXPECT_EQ(setup.Name, driver.GetShortName());
    EXPECT_EQ(setup.CodriverName, driver.GetCodriverShortName());
    EXPECT_EQ(std::u16string(setup.NumberPlate.GetLiteralText().c_str()), u"QEL 7");
    EXPECT_EQ(setup.TeamName, career.m_DynamicTeamAddon.m_aDynamicsTeam[0].GetText());
    EXPECT_TRUE(setup.HasTeamEntry) << "the Ardena team's car";
    EXPECT_EQ(setup.TeamId, CObjectId("TEAM_ARDENA"));
    EXPECT_EQ(setup.PrimarySponsor, CObjectId("SPONSOR_TYRES")) << "no event running: the selected sponsors";
    EXPECT_EQ(setup.SecondarySponsor, CObjectId("SPONSOR_FUEL"));

    // A car of no team, with a livery the database does not know, in a running event.
    GameData::SingleCarState* s2 = career.m_CareerOffice.FindCarState(CObjectId("CAREER_CAR_S2"));
    ASSERT_NE(s2, nullptr);
    s2->CustomizationStates.Livery = CObjectId("NO_LIVERY");
    Start(career, career.SecondaryEventEvolution, kRallyEvent);
    career.SecondaryEventEvolution.PrimarySponsor = CObjectId("SPONSOR_FUEL");
    career.SecondaryEventEvolution.SecondarySponsor = CObjectId("SPONSOR_TYRES");
    EXPECT_EQ(career.FillPlayerCarSetup(CObjectId("CAREER_CAR_S2"), setup), s2);
    EXPECT_EQ(setup.PaintCount, 1);
    EXPECT_FALSE(setup.HasTeamEntry);
    EXPECT_TRUE(setup.TeamId.IsEmpty());
    EXPECT_EQ(setup.PrimarySponsor, CObjectId("SPONSOR_FUEL")) << "the active evolution's";
    EXPECT_EQ(setup.SecondarySponsor, CObjectId("SPONSOR_TYRES"));

    // A car the office does not have: nothing is written.
    GameData::PlayerCarSetup untouched;
    EXPECT_EQ(career.FillPlayerCarSetup(CObjectId("NO_CAR"), untouched), nullptr);
    EXPECT_EQ(untouched.Ready, 0);
    EXPECT_TRUE(untouched.Livery.IsEmpty());
}

} // namespace careerconfigtest

namespace careerconfigtest {

// A rally's objective through the career: the player must finish and his place counted
// from 1 must reach "PositionToReach" (3 in the sample's objective for two-stage rallies).
// A career rally event over a rally of two stages (the sample's rally objectives are for
// two stages), answered by the career look-ups while the test runs.
void LoadTwoStageRallyEvent(DB::CareerEvent& event)
{
    const std::string rallies = dbtest::WriteText(
        "TwoStageRally.xml", R"(<R><Rally Key="RALLY_TWO_STAGES"><Stage>TRACK_TEST_UP</Stage><Stage>TRACK_TEST_DOWN</Stage>
        <Date>3/3/2011</Date></Rally></R>)");
    ASSERT_TRUE(DB::g_database->m_RallyList.LoadPackage(rallies.c_str(), CObjectId("TWO_STAGES"), nullptr));
    dbtest::XmlText doc("two_stage_event.xml", R"(<CareerEvent Key="EVENT_TWO_STAGES"><Type>Rally</Type>
        <RallyId>RALLY_TWO_STAGES</RallyId><Roster>ROSTER_QEL</Roster>
        <ObjectivesRewards Level="1" SponsorMinPopularity="0"><RallyReward Reputation="80"/></ObjectivesRewards>
        </CareerEvent>)");
    ASSERT_NE(doc.Root(), nullptr);
    event.LoadFromXml(doc.Root());
    g_extraEvent = &event;
}

TEST_F(SampleCareer, ARallyObjectiveIsMetFromThePlaceCountedFromOneUpToThePositionToReach)
{
    DB::CareerEvent event;
    ASSERT_NO_FATAL_FAILURE(LoadTwoStageRallyEvent(event));
    // The player's time on both stages against the others' 100, 110 and 120 s.
    struct Case {
        float playerTime;
        bool retired;
        int32_t place; // from 0
        bool met;
    };
    const Case cases[] = {{90.0f, false, 0, true}, {115.0f, false, 2, true}, {130.0f, false, 3, false},
                          {90.0f, true, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerTime);
        CareerConfig career;
        career.SetOptions(&options, &raceOptions);
        career.SelectedPrimarySponsor = CObjectId("SPONSOR_FUEL");
        career.PrimaryEventEvolution.SelectedCar = CObjectId("CAREER_CAR_A1");
        career.PrimaryEventEvolution.EventId = event.GetId();
        career.StartEvolutionEvent(0);
        EventContainer* root = career.PrimaryEventEvolution.EventContainer;
        ASSERT_NE(root, nullptr);
        for (int stage = 0; stage < 2; ++stage) {
            GameData::RaceEvent* race = nullptr;
            int32_t code = EventContainer::kNoRace;
            for (int i = 0; i < 5 && code != EventContainer::kRaceReady; ++i) code = career.StartEvolutionRace(0, &race);
            if (c.retired && stage > 0) {
                EXPECT_NE(code, EventContainer::kRaceReady) << "a retired player drives no further stage";
                break;
            }
            ASSERT_EQ(code, EventContainer::kRaceReady);
            EventContainer* rally = root->FindInChain(GameData::kRallyContainerType);
            ASSERT_NE(rally, nullptr);
            GameData::EventResult& r = rally->GetHistory().GetSlot(size_t(rally->GetCurrentEvent()))->GetResults();
            const ParticipantId who[] = {Player(0), ParticipantId(kLaine), ParticipantId(kMorgan),
                                         ParticipantId(kVirta), ParticipantId(kAubert)};
            const CObjectId drivers[] = {kCustomDriver, kLaine, kMorgan, kVirta, kAubert};
            for (int32_t i = 0; i < 5; ++i) {
                CAbsVehicleResults v;
                // The roster's first driver, an opponent now, comes in last.
                v.fRaceTime = i == 0 ? c.playerTime : i == 4 ? 150.0f : 90.0f + 10.0f * float(i);
                v.bFinish = i != 0 || !c.retired;
                r.AddResult(who[i], drivers[i]);
                r.SetResult(who[i], drivers[i], v, false);
            }
            root->EndRace();
        }
        for (int i = 0; i < 5 && !root->FindEndedOf(GameData::kRallyContainerType); ++i) root->EndRace();
        EventContainer* rally = root->FindEndedOf(GameData::kRallyContainerType);
        ASSERT_NE(rally, nullptr);
        if (c.place >= 0) EXPECT_EQ(rally->GetResults()->FindResultIndex(Player(0)), c.place);
        GameData::CareerObjectiveCheck check;
        EXPECT_EQ(career.CheckRallyObjective(0, check), c.met);
        ASSERT_NE(check.Objective, nullptr);
        EXPECT_EQ(check.Objective->GetId(), CObjectId("OBJ_RALLY_PODIUM"));
        EXPECT_EQ(check.SubIndex, 0) << "not a championship";
        // The rally is recorded only when the player did not retire.
        ZUN::CGrowableArray<CObjectId> completed;
        career.CollectCompletedRallies(completed, 0);
        EXPECT_EQ(completed.Count(), c.retired ? 0u : 1u);
        EXPECT_FALSE(career.CheckTournamentObjective(0, check)) << "a rally asks for no tournament objective";
    }
}

struct EvolutionWatch : GameData::ICareerEventEvolutionSubscriber {
    std::vector<std::pair<const CareerEventEvolution*, CObjectId>> seen;
    void OnEventEvolutionChanged(const CareerEventEvolution& evolution) override
    {
        seen.emplace_back(&evolution, evolution.EventId);
    }
};

// What the pre-race page names is what the checks test: the same objective from the same
// seed, for every sponsor and stage; nothing before or after the event, or for a level that
// draws no objective. A follower of the running evolution hears it start and end.
TEST_F(SampleCareer, ThePageNamesTheObjectiveTheChecksTestAndFollowsTheRunningEvolution)
{
    DB::CareerEvent event;
    ASSERT_NO_FATAL_FAILURE(LoadTwoStageRallyEvent(event));
    CareerConfig career;
    career.SetOptions(&options, &raceOptions);
    career.PrimaryEventEvolution.SelectedCar = CObjectId("CAREER_CAR_A1");
    career.PrimaryEventEvolution.EventId = event.GetId();

    EvolutionWatch watch;
    SubscriberHelper<GameData::ICareerEventEvolutionSubscriber> follower(&watch);
    career.SubscribeToEventEvolution(follower);
    EXPECT_EQ(follower.GetPublisher(), nullptr) << "no event runs";
    EXPECT_EQ(career.GetObjectiveValue(0, DB::kRallyId, 0, 0, 0), 0u);
    EXPECT_TRUE(career.GetObjectiveId(0, DB::kRallyId, 0, 0, 0, 0).IsEmpty());

    // A page that watched the slot before the event hears it start.
    EvolutionWatch early;
    SubscriberHelper<GameData::ICareerEventEvolutionSubscriber> earlyFollower(&early);
    earlyFollower.SetPublisher(&career.PrimaryEventEvolution.Changes);

    career.StartEvolutionEvent(0);
    ASSERT_NE(career.PrimaryEventEvolution.EventContainer, nullptr);
    ASSERT_EQ(early.seen.size(), 1u);
    EXPECT_EQ(early.seen[0].first, &career.PrimaryEventEvolution);
    EXPECT_EQ(early.seen[0].second, event.GetId());
    career.SubscribeToEventEvolution(follower);
    EXPECT_EQ(follower.GetPublisher(), &career.PrimaryEventEvolution.Changes);

    const uint32_t seed = uint32_t(career.PrimaryEventEvolution.ObjectiveSeed);
    for (const CObjectId& level : {DB::kChampionshipId, DB::kRallyId, DB::kTournamentId, DB::kStageId})
        for (int32_t sponsor : {0, 2})
            for (int32_t stage : {0, 1}) EXPECT_EQ(career.GetObjectiveValue(0, level, sponsor, 0, stage), seed);
    EXPECT_EQ(career.GetObjectiveValue(0, CObjectId("Cup"), 0, 0, 0), 0u) << "not a level of objectives";
    EXPECT_EQ(career.GetObjectiveValue(1, DB::kRallyId, 0, 0, 0), 0u) << "the secondary slot runs nothing";

    bool named = false;
    for (const CObjectId& level : {DB::kChampionshipId, DB::kRallyId, DB::kTournamentId, DB::kStageId}) {
        SCOPED_TRACE(level.Get64());
        GameData::CareerObjectiveCheck check;
        career.CheckEventObjective(0, level, check);
        const CObjectId tested = check.Objective ? check.Objective->GetId() : CObjectId();
        for (int32_t sponsor : {0, 3})
            EXPECT_EQ(career.GetObjectiveId(0, level, check.SubIndex, 0, sponsor, check.Level), tested);
        named = named || !tested.IsEmpty();
    }
    EXPECT_TRUE(named) << "the rally asks an objective";
    EXPECT_EQ(career.GetObjectiveId(0, DB::kRallyId, 0, 0, 0, 0), CObjectId("OBJ_RALLY_PODIUM"));
    EXPECT_TRUE(career.GetObjectiveId(0, CObjectId("Cup"), 0, 0, 0, 0).IsEmpty());

    career.FinishEvolutionEvent(0);
    ASSERT_EQ(watch.seen.size(), 1u) << "the follower hears the end";
    EXPECT_EQ(watch.seen[0].first, &career.PrimaryEventEvolution);
    EXPECT_TRUE(watch.seen[0].second.IsEmpty()) << "told once the slot is cleared";
    EXPECT_EQ(early.seen.size(), 2u);
    EXPECT_EQ(career.GetObjectiveValue(0, DB::kRallyId, 0, 0, 0), 0u);
    EXPECT_TRUE(career.GetObjectiveId(0, DB::kRallyId, 0, 0, 0, 0).IsEmpty());
}

} // namespace careerconfigtest

namespace careerconfigtest {

// Finishing the secondary event gives the player back the primary event's roster; an
// unfinished event records nothing in the palmares.
TEST_F(SampleCareer, FinishingTheSecondaryEventReturnsToThePrimaryEventsRoster)
{
    DB::SetCareerRecordSource(nullptr);
    CareerConfig career;
    career.SetOptions(&options, &raceOptions);
    career.PrimaryEventEvolution.EventId = CObjectId("EVENT_QEL_CHAMP");
    career.SecondaryEventEvolution.EventId = CObjectId("EVENT_SAMPLE_RALLY");
    career.StartEvolutionEvent(0);
    career.StartEvolutionEvent(1);
    career.m_PlayerChoice.SetRoster(CObjectId("ROSTER_SQEL"));
    career.m_PlayerChoice.m_aoPilotKey[0] = CObjectId("NOT_IN_A_ROSTER");
    career.FinishEvolutionEvent(1);
    EXPECT_EQ(career.m_PlayerChoice.m_oCurrentRosterKey, CObjectId("ROSTER_QEL"));
    const DB::Roster* qel = DB::FindRoster(CObjectId("ROSTER_QEL"));
    ASSERT_NE(qel, nullptr);
    EXPECT_EQ(career.m_PlayerChoice.m_aoPilotKey[0], qel->GetAt(0).m_oDriver) << "a driver of no entry takes the first";
    int32_t place = -1;
    EXPECT_FALSE(career.Palmares.GetPalmaresResult(CObjectId("EVENT_SAMPLE_RALLY"), place)) << "never ended";
    EXPECT_FALSE(career.HasEventContainer(1));
    EXPECT_TRUE(career.HasEventContainer(0));

    // The primary one leaves the roster as it is.
    career.m_PlayerChoice.SetRoster(CObjectId("ROSTER_SQEL"));
    career.FinishEvolutionEvent(0);
    EXPECT_EQ(career.m_PlayerChoice.m_oCurrentRosterKey, CObjectId("ROSTER_SQEL"));
    EXPECT_FALSE(career.HasQelChampionshipWin);
    career.FinishEvolutionEvent(5);
}

// The sample's stage objective asks for three green sectors, no rewind, the front no more
// than lightly damaged and the rival of the second tier beaten; each is measured on the
// stage just driven and one missed condition fails the objective.
TEST_F(SampleCareer, AStageObjectiveIsMetOnlyWhenEveryConditionItAsksIsMeasuredAsMet)
{
    DB::SetCareerRecordSource(nullptr);
    struct Case {
        const char* what;
        float playerTime; // the opponents drive 110, 120, 130 and 140 s
        uint32_t greenSectors;
        bool rewind;
        float engineDamage; // of the front area's engine
        bool met;
    };
    const Case cases[] = {
        {"every condition met", 100.0f, 3, false, 0.0f, true},
        {"more green sectors than asked", 100.0f, 7, false, 0.3f, true},
        {"one green sector short", 100.0f, 2, false, 0.0f, false},
        {"rewind used", 100.0f, 3, true, 0.0f, false},
        {"the front too damaged", 100.0f, 3, false, 0.9f, false},
        {"behind every rival", 200.0f, 3, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CareerConfig career;
        career.SetOptions(&options, &raceOptions);
        career.PlayerState.QELVehicle = CObjectId("CAREER_CAR_A1");
        career.PrimaryEventEvolution.EventId = CObjectId("EVENT_QEL_CHAMP");
        career.StartEvolutionEvent(0);
        ASSERT_TRUE(career.HasEventContainer(0));
        {
            GameData::RaceEvent* race = nullptr;
            int32_t code = EventContainer::kNoRace;
            for (int i = 0; i < 5 && code != EventContainer::kRaceReady; ++i) code = career.StartEvolutionRace(0, &race);
            ASSERT_EQ(code, EventContainer::kRaceReady);
            EventContainer* root = career.PrimaryEventEvolution.EventContainer;
            EventContainer* rally = root->FindInChain(GameData::kRallyContainerType);
            ASSERT_NE(rally, nullptr);
            GameData::EventResult& r = rally->GetHistory().GetSlot(size_t(rally->GetCurrentEvent()))->GetResults();
            const ParticipantId who[] = {Player(0), ParticipantId(kLaine), ParticipantId(kMorgan),
                                         ParticipantId(kVirta), ParticipantId(kAubert)};
            const CObjectId drivers[] = {kCustomDriver, kLaine, kMorgan, kVirta, kAubert};
            for (int32_t i = 0; i < 5; ++i) {
                CAbsVehicleResults v;
                v.fRaceTime = i == 0 ? c.playerTime : 100.0f + 10.0f * float(i);
                v.bFinish = true;
                r.AddResult(who[i], drivers[i]);
                r.SetResult(who[i], drivers[i], v, false);
            }
            root->EndRace();
        }
        career.GetStageStats().m_uGreenSectors = c.greenSectors;
        career.GetStageStats().m_bRewindUsed = c.rewind;
        const int32_t engine = career.m_VehicleDamages.FindElement(CObjectId("Engine"));
        ASSERT_GE(engine, 0);
        career.m_VehicleDamages.SetCurrentLevel(size_t(engine), c.engineDamage);

        GameData::CareerObjectiveCheck check;
        EXPECT_EQ(career.CheckStageObjective(0, check), c.met);
        ASSERT_NE(check.Objective, nullptr);
        ASSERT_EQ(check.Objective->GetId(), CObjectId("OBJ_STAGE_CLEAN"));
        // The rival the check measures against is one of the stage's drivers.
        CObjectId rival;
        DB::PickPilotTierDriver(rival, career.GetObjectiveValue(0, DB::kStageId, 0, 0, 0),
                                career.m_PlayerChoice.m_oTrackKey, career.m_PlayerChoice.m_oCurrentRosterKey, 2);
        EXPECT_FALSE(rival.IsEmpty());
    }
}

// A stage that has ended stays parked in its rally until the next start; the career can
// hand it back to the pool at once, and only for an evolution that runs an event.
TEST_F(SampleCareer, AnEvolutionsEndedStageGoesBackToThePoolWhenReleased)
{
    DB::SetCareerRecordSource(nullptr);
    CareerConfig career;
    career.SetOptions(&options, &raceOptions);
    career.PlayerState.QELVehicle = CObjectId("CAREER_CAR_A1");
    career.PrimaryEventEvolution.EventId = CObjectId("EVENT_QEL_CHAMP");
    career.StartEvolutionEvent(0);
    ASSERT_TRUE(career.HasEventContainer(0));
    ASSERT_TRUE(DriveNextStage(career, 100.0f));
    EventContainer* rally = career.PrimaryEventEvolution.EventContainer->FindInChain(GameData::kRallyContainerType);
    ASSERT_NE(rally, nullptr);
    EventContainer* ended = rally->GetEventEnded();
    ASSERT_NE(ended, nullptr) << "the first stage is parked";
    auto lent = [&] {
        const auto* list = career.Pool.FindList(ended->GetTypeDescriptor().GetId());
        if (!list) return false;
        for (const auto& item : list->Events)
            if (item.Container == ended) return item.Used;
        return false;
    };
    ASSERT_TRUE(lent());

    career.ReleaseEvolutionEndedEvent(1); // no secondary event runs
    career.ReleaseEvolutionEndedEvent(2);
    career.ReleaseEvolutionEndedEvent(-1);
    EXPECT_EQ(rally->GetEventEnded(), ended);
    EXPECT_TRUE(lent());

    career.ReleaseEvolutionEndedEvent(0);
    EXPECT_EQ(rally->GetEventEnded(), nullptr);
    EXPECT_FALSE(lent()) << "back in the pool";
    EXPECT_EQ(rally->GetCurrentEvent(), 0) << "the rally's own progress is untouched";
    // The rally goes on with its next stage.
    ASSERT_TRUE(DriveNextStage(career, 100.0f));
    EXPECT_EQ(rally->GetCurrentEvent(), 1);
}

} // namespace careerconfigtest

namespace careerconfigtest {

// The stage's hidden objectives of a sponsor: those of the "Stage" context not reached yet
// whose keys match the chosen stage (or that name none) are measured. The sample's drift
// objective names no stage; here it is made to name another one, then the chosen one.
TEST_F(SampleCareer, OnlyTheSponsorsStageObjectivesNotYetReachedAreMeasured)
{
    const CObjectId drift("HIDDEN_LONG_DRIFT");
    auto* objective = const_cast<DB::CareerHiddenObjective*>(DB::FindCareerObjective(drift));
    ASSERT_NE(objective, nullptr);
    ASSERT_EQ(objective->m_oContext, DB::kStageId);
    CareerConfig career;
    career.m_PlayerChoice.m_oTrackKey = kPointToPoint;
    objective->m_oStageKey = CObjectId("TRACK_ELSEWHERE");
    objective->m_uPresence |= 1u << DB::CareerHiddenObjective::kStageKey;
    career.EvaluateStageHiddenObjectives(CObjectId("SPONSOR_FUEL"));
    EXPECT_EQ(career.GetStageStats().GetTrackedCount(), 0u) << "the objective names another stage";

    objective->m_oStageKey = kPointToPoint;
    objective->m_oContext = CObjectId("Rally");
    career.EvaluateStageHiddenObjectives(CObjectId("SPONSOR_FUEL"));
    EXPECT_EQ(career.GetStageStats().GetTrackedCount(), 0u) << "a rally objective";
    objective->m_oContext = DB::kStageId;
    career.EvaluateStageHiddenObjectives(CObjectId("NO_SPONSOR"));
    EXPECT_EQ(career.GetStageStats().GetTrackedCount(), 0u);
    career.EvaluateStageHiddenObjectives(CObjectId("SPONSOR_FUEL"));
    ASSERT_EQ(career.GetStageStats().GetTrackedCount(), 1u);
    EXPECT_EQ(career.GetStageStats().GetTracked(0)->m_oKey, drift);

    career.ClearStageStats();
    career.HiddenObjectivesStatus.Set(GameData::CareerIds::kReached, int32_t(DB::GetCareerObjectiveIndex(drift)), true);
    career.EvaluateStageHiddenObjectives(CObjectId("SPONSOR_FUEL"));
    EXPECT_EQ(career.GetStageStats().GetTrackedCount(), 0u) << "already reached";
}

} // namespace careerconfigtest

namespace careerconfigtest {

// The set-up sliders the sample's championship cars take from their upgrades: the engine
// slider stops at 2, the brakes at 5; one more slider no upgrade names.
const char kUpgradeSliders[] = R"(<?xml version="1.0" encoding="utf-8"?>
<LoadedSettings>
  <Settings id="UPGRADES_QEL">
    <Setting id="UPGRADE_ENGINE" numValues="2"><PhysicsParameter id="Vehicle/fBrakeForce" leftMultiplier="1" rightMultiplier="1.1"/></Setting>
    <Setting id="UPGRADE_BRAKES" numValues="5"><PhysicsParameter id="Vehicle/fBrakeForce" leftMultiplier="1" rightMultiplier="1.2"/></Setting>
    <Setting id="CAMBER" numValues="4"><PhysicsParameter id="Vehicle/fBrakeForce" leftMultiplier="1" rightMultiplier="1.3"/></Setting>
  </Settings>
</LoadedSettings>
)";

// How the career books a stage driven (its macro controller's booking of a race): the
// stage's end, the event's place when the event's own race is over, the next step of the
// event; a rally ended is followed by the event's place and, in a championship, by the
// championship's next step, whose end is followed by the event's place once more.
enum class Booked { kNextStage, kRallyEnded, kEventEnded };

Booked BookStage(CareerConfig& career, const DB::CareerEvent& event)
{
    constexpr int32_t kOver = EventContainer::kRaceEndProcessed;
    career.UpdateEventStatus(0);
    career.CollectRaceResults(0);
    if (career.UpdateEventStatus(0) != kOver) return Booked::kNextStage;
    career.CollectRaceResults(0);
    if (!event.m_oType.IsEqual(DB::kChampionshipId)) return Booked::kEventEnded;
    if (career.UpdateEventStatus(0) != kOver) return Booked::kRallyEnded;
    career.CollectRaceResults(0);
    return Booked::kEventEnded;
}

// The event's next race started as the career starts it (the championship's next rally, the
// rally's next stage), driven with the player's time ahead of the roster's and booked;
// nothing booked (false) when no stage of a rally could be started. `before` sees the race.
bool RaceStage(CareerConfig& career, const DB::CareerEvent& event, float playerTime, Booked& booked,
               const std::function<void(GameData::RaceEvent&)>& before = nullptr)
{
    if (!StartAndDriveStage(career, playerTime, before)) return false;
    booked = BookStage(career, event);
    return true;
}

// A whole rookie season on the sample: the programme chosen, its rally, its championship of
// two rallies and its one-rally championship each started, driven stage by stage with
// scripted times (the player winning) and booked as the career books them, the rallies of a
// championship one after the other; the last championship saved and loaded after its first
// stage, each checked and finished into the palmares, the calendar following; then the
// season ends and the next one begins.
TEST_F(SampleCareer, ARookieSeasonRunsItsEventsThroughASaveToTheSeasonsEndAndTheNextSeason)
{
    DB::SetCareerRecordSource(nullptr);
    const std::string sliders = QelTest::TempFolder() + "CareerUpgradeSliders.xml";
    std::ofstream(sliders, std::ios::binary) << kUpgradeSliders;
    ASSERT_TRUE(SettingsPropertiesCatalog::GetInstance()->Load(sliders.c_str()));

    EventLog log;
    auto career = std::make_unique<CareerConfig>();
    career->SetOptions(&options, &raceOptions);
    career->SetEventListener(&log);
    career->PlayerState.QELVehicle = CObjectId("CAREER_CAR_A1");
    const CObjectId program("PROGRAM_ROOKIE");
    career->SelectProgram(program);
    career->SetDateFromProgram();
    EXPECT_EQ(career->CurrentDate.m_ucDay, 21);
    EXPECT_EQ(career->CurrentDate.m_ucMonth, 1);
    const DB::CareerRaceProgram* record = DB::FindCareerRaceProgram(program);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->m_aCareerEvent.Count(), 3u);
    // The engine researched one level past what its slider offers.
    GameData::SingleCarState* a1 = career->m_CareerOffice.FindCarState(CObjectId("CAREER_CAR_A1"));
    ASSERT_NE(a1, nullptr);
    for (GameData::UpgradeState& upgrade : a1->UpgradeStates.m_aUpgradeState)
        if (upgrade.m_oUpgradeId.IsEqual(CObjectId("UPGRADE_ENGINE"))) upgrade.Level = 3;

    for (size_t index = 0; index < record->m_aCareerEvent.Count(); ++index) {
        const CObjectId event = record->m_aCareerEvent[index];
        SCOPED_TRACE(index);
        EXPECT_FALSE(career->IsProgramFinished());
        const DB::CareerEvent* planned = DB::FindCareerEvent(event);
        ASSERT_NE(planned, nullptr);
        const DB::Championship* championship =
            planned->m_oType.IsEqual(DB::kChampionshipId) ? DB::FindChampionship(planned->m_oChampionshipId) : nullptr;
        // A championship's rallies, else the one rally.
        const size_t rallies = championship ? championship->m_aRally.Count() : 1;
        const CObjectId firstRally = championship ? championship->m_aRally[0] : planned->m_oRallyId;
        career->PrimaryEventEvolution.EventId = event;
        ASSERT_EQ(career->StartEvolutionEvent(0), 42);
        EXPECT_EQ(career->GetCurrentEventIndex(), int32_t(index));
        EXPECT_EQ(career->GetActiveEvolutionIndex(), 0);
        EXPECT_EQ(career->m_PlayerChoice.m_aoPilotKey[0], CObjectId("CUSTOM_DRIVER"));
        EXPECT_EQ(career->GetRosterEntry().m_oVehicle, CObjectId("CAR_ARDENA_A1")) << "the team car";

        // The first stage: the race start gave the player's car its upgrades in its set-up.
        bool applied = false;
        Booked booked = Booked::kNextStage;
        ASSERT_TRUE(RaceStage(*career, *planned, 100.0f, booked, [&](GameData::RaceEvent& race) {
            CVehicleCfg* car = race.GetFirstHumanVehicle();
            ASSERT_NE(car, nullptr);
            const BoxSettings* setup = car->GetSetupProperties();
            ASSERT_NE(setup, nullptr);
            ASSERT_EQ(setup->GetCount(), 3u);
            EXPECT_EQ(setup->FindSetting(CObjectId("UPGRADE_ENGINE").Get64())->GetValue(), 2u) << "its last position";
            EXPECT_EQ(setup->FindSetting(CObjectId("UPGRADE_BRAKES").Get64())->GetValue(), 1u) << "the car's level";
            EXPECT_EQ(setup->FindSetting(CObjectId("CAMBER").Get64())->GetValue(), 0u);
            applied = true;
        }));
        EXPECT_TRUE(applied);
        EXPECT_EQ(booked, Booked::kNextStage);
        career->SyncCurrentDate();
        const DB::Rally* first = DB::FindRally(firstRally);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(career->CurrentDate.m_ucDay, first->m_Date.m_ucDay) << "the first rally's date";
        EXPECT_EQ(career->CurrentDate.m_ucMonth, first->m_Date.m_ucMonth);

        if (index == 2) {
            // The one-rally championship saved mid-event and carried on by the career read back.
            const std::vector<uint8_t> image = SaveImage(table, *career);
            auto loaded = std::make_unique<CareerConfig>();
            loaded->SetOptions(&options, &raceOptions);
            ASSERT_TRUE(LoadImage(table, *loaded, image));
            loaded->SetEventListener(&log);
            career = std::move(loaded);
            EXPECT_EQ(career->GetCurrentEventIndex(), 2);
            int32_t place = -1;
            EXPECT_TRUE(career->Palmares.GetPalmaresResult(record->m_aCareerEvent[0], place)) << "the rally's place kept";
            ASSERT_NE(career->PrimaryEventEvolution.EventContainer, nullptr);
        }
        // Every stage of every rally, the championship's next rally started after a rally's end
        // as the calendar's confirm starts it; the event ends with its last rally.
        size_t ended = 0;
        for (int stage = 0; stage < 20 && booked != Booked::kEventEnded; ++stage) {
            ASSERT_TRUE(RaceStage(*career, *planned, 100.0f, booked)) << "stage " << stage;
            if (booked != Booked::kNextStage) ++ended;
        }
        ASSERT_EQ(booked, Booked::kEventEnded);
        EXPECT_EQ(ended, rallies) << "each rally raced to its end";
        EventContainer* root = career->PrimaryEventEvolution.EventContainer;
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(root->IsEnded());
        if (championship) {
            // The championship's rallies completed in its calendar's order.
            ZUN::CGrowableArray<CObjectId> completed;
            career->CollectCompletedRallies(completed, 0);
            ASSERT_EQ(completed.Count(), rallies);
            for (size_t r = 0; r < rallies; ++r) EXPECT_EQ(completed[r], championship->m_aRally[r]) << "rally " << r;
        }

        // A one-rally championship's sponsor objective is met by the win (the sample's table
        // has championship objectives for one rally only, and the rally event asks none at its
        // sponsor's level); the rally event's win earns its respect (a championship's is
        // weighed as its rally ends).
        const DB::CareerEvent* played = DB::FindCareerEvent(event);
        ASSERT_NE(played, nullptr);
        GameData::CareerObjectiveCheck check;
        const bool met = career->CheckEventObjective(0, played->m_oType, check);
        if (championship && rallies == 1) {
            EXPECT_TRUE(met);
            ASSERT_NE(check.Objective, nullptr);
            EXPECT_EQ(check.Objective->GetId(), CObjectId("OBJ_CHAMP_WIN"));
        } else {
            EXPECT_FALSE(met);
            EXPECT_EQ(check.Objective, nullptr);
        }
        if (index == 0) {
            SortedIdMap<int32_t> respect;
            career->EvaluateRespect(0, respect);
            ASSERT_NE(respect.Get(CObjectId("MAKER_BOREAL")), nullptr);
            EXPECT_EQ(*respect.Get(CObjectId("MAKER_BOREAL")), 10) << "a win";
        }
        career->FinishEvolutionEvent(0);
        int32_t place = -1;
        EXPECT_TRUE(career->Palmares.GetPalmaresResult(event, place));
        EXPECT_EQ(place, 0);
        EXPECT_EQ(career->GetActiveEvolutionIndex(), -1);
        career->AdvanceCalendar();
    }
    EXPECT_EQ(log.started, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(log.finished, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_TRUE(career->HasQelChampionshipWin) << "the official team championship won";

    // The season's end: every event of the one programme played at the first place.
    EXPECT_TRUE(career->IsProgramFinished());
    ZUN::CGrowableArray<CObjectId> programs;
    DB::CollectCareerRacePrograms(programs);
    // The rookie season's three events played (its rally and one-rally championship 60 each,
    // its championship of two rallies 120) of theirs, the cup season's one event (60) and the
    // Ardena cup season's rally (40) and cup (60), not played: 240 of 400.
    ASSERT_EQ(programs.Count(), 3u);
    EXPECT_EQ(career->GetCareerCompletion(), 60u);

    // The next season starts before the programme's first event, the palmares kept.
    career->StartNextSeason();
    EXPECT_EQ(career->GetSeasonIndex(), 1u);
    EXPECT_EQ(career->GetCurrentEventIndex(), -1);
    EXPECT_FALSE(career->IsProgramFinished());
    int32_t place = -1;
    EXPECT_TRUE(career->Palmares.GetPalmaresResult(record->m_aCareerEvent[2], place));
    career->PrimaryEventEvolution.EventId = record->m_aCareerEvent[0];
    EXPECT_EQ(career->StartEvolutionEvent(0), 42);
    EXPECT_EQ(career->GetCurrentEventIndex(), 0);
}

} // namespace careerconfigtest

namespace careerconfigtest {

// What a career's tables hold, by the database ids of their rows: every flag of each
// status table and the sponsors' experience.
struct TablesById {
    std::map<std::pair<std::string, uint64_t>, std::vector<bool>> flags;
    std::map<uint64_t, unsigned int> sponsorXp;
};

TablesById ReadTables(CareerConfig& career)
{
    TablesById out;
    const std::pair<const char*, const GameData::PropertyTableDBExtension*> tables[] = {
        {"HiddenObjectivesStatus", &career.HiddenObjectivesStatus}, {"UnlockableTokensStatus", &career.UnlockableTokensStatus},
        {"RaceProgramsStatus", &career.RaceProgramsStatus},         {"ColorsState", &career.ColorsState},
        {"LiveriesState", &career.LiveriesState},                   {"SponsorsState", &career.SponsorsState},
        {"EventsState", &career.EventsState},                       {"VehiclesState", &career.VehiclesState},
        {"QELTeamsState", &career.QELTeamsState},                   {"OfficeEmployeesState", &career.OfficeEmployeesState},
        {"GarageEmployeesState", &career.GarageEmployeesState}};
    for (const auto& [name, table] : tables) {
        for (int32_t item = 0; item < table->GetItemCount(); ++item) {
            std::vector<bool> row;
            for (int32_t p = 0; p < table->GetPropertiesCount(); ++p) row.push_back(table->Get(table->GetPropertyId(p), item));
            out.flags[{name, table->GetItemId(item).Get64()}] = row;
        }
    }
    const GameData::TPropertyTableDBExtension& xp = career.SponsorProgressionTable;
    for (int32_t row = 0; row < xp.GetItemCount(); ++row) {
        unsigned int value = 0;
        EXPECT_TRUE(xp.GetValue(CObjectId("SponsorXP"), row, value));
        out.sponsorXp[xp.GetItemId(row).Get64()] = value;
    }
    return out;
}

// The database of the sample changed between a save and its load (content added, moved or
// taken out by an update): every row of the career's tables keeps what was saved for its
// item; an item new to the database holds what a new career gives it, and an item gone is
// dropped. Before, one sponsor more refused every career and a colour inserted first
// turned a bought gold into white.
TEST_F(SampleCareer, DatabaseEditsKeepEachTableRowOnItsItem)
{
    namespace fs = std::filesystem;
    using GameData::CareerIds::kBought;
    using GameData::CareerIds::kResearched;
    DB::SetCareerRecordSource(nullptr);
    const CObjectId gold("COLOR_GOLD"), white("COLOR_WHITE"), chevron("LIVERY_CHEVRON"), tyres("SPONSOR_TYRES"),
        sponsor14("Sponsor_14");
    std::vector<uint8_t> image;
    TablesById saved;
    {
        CareerConfig career;
        career.ColorsState.Set(kBought, int32_t(DB::GetCareerColorIndex(gold)), true);
        career.LiveriesState.Set(kBought, int32_t(DB::GetCareerLiveryIndex(chevron)), true);
        career.SponsorsState.Set(kResearched, int32_t(DB::GetCareerSponsorIndex(tyres)), true);
        career.SponsorProgressionTable.SetValue(CObjectId("SponsorXP"), int32_t(DB::GetCareerSponsorIndex(sponsor14)), 777);
        image = SaveImage(table, career);
        saved = ReadTables(career);
    }
    const std::pair<std::string, uint64_t> goldRow("ColorsState", gold.Get64());
    ASSERT_EQ(saved.flags.count(goldRow), 1u);
    ASSERT_TRUE(saved.flags[goldRow][1]);

    struct Case {
        const char* edit;
        const char* file;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"a sponsor added first", "DB_CareerSponsorList.xml", "<CareerSponsorList>",
         "<CareerSponsorList>\n  <CareerSponsor Key=\"SPONSOR_NEW\"><MinimumPR>0</MinimumPR><InitialLevel>2</InitialLevel></CareerSponsor>"},
        {"a sponsor added last", "DB_CareerSponsorList.xml", "</CareerSponsorList>",
         "  <CareerSponsor Key=\"SPONSOR_NEW\"><MinimumPR>9</MinimumPR><InitialLevel>2</InitialLevel></CareerSponsor>\n</CareerSponsorList>"},
        {"a colour inserted first", "DB_CareerColorList.xml", "<CareerColorList>",
         "<CareerColorList>\n  <CareerColor Key=\"COLOR_BLUE\"><A>255</A><R>0</R><G>0</G><B>200</B><Prize>0</Prize><MinimumReputation>0</MinimumReputation></CareerColor>"},
        {"a livery removed", "DB_CareerLiveryList.xml", "<CareerLivery Key=\"LIVERY_STRIPES\">", "<Removed>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        const fs::path db = fs::path(QelTest::TempFolder()) / "editeddb" / c.edit;
        fs::remove_all(db);
        fs::create_directories(db);
        fs::copy("/" + SampleFiles() + "Data/DB/", db, fs::copy_options::recursive);
        const fs::path file = db / "Career" / c.file;
        std::string text;
        {
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        if (std::string(c.to) == "<Removed>") text.erase(at, text.find('\n', at) + 1 - at);
        else text.replace(at, std::strlen(c.from), c.to);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        DB::DestroyDatabase();
        ASSERT_NE(DB::LoadGameDatabase((fs::weakly_canonical(db).string().substr(1) + "/").c_str(), SampleFiles().c_str()),
                  nullptr);

        CareerConfig fresh;
        const TablesById given = ReadTables(fresh);
        CareerConfig loaded;
        ASSERT_TRUE(LoadImage(table, loaded, image));
        const TablesById now = ReadTables(loaded);
        EXPECT_EQ(now.flags.size(), given.flags.size()) << "the rows are the database's now";
        for (const auto& [key, row] : now.flags) {
            const auto was = saved.flags.find(key);
            EXPECT_EQ(row, was != saved.flags.end() ? was->second : given.flags.at(key)) << key.first << " " << key.second;
        }
        for (const auto& [id, xp] : now.sponsorXp) {
            const auto was = saved.sponsorXp.find(id);
            EXPECT_EQ(xp, was != saved.sponsorXp.end() ? was->second : given.sponsorXp.at(id)) << id;
        }
        EXPECT_TRUE(loaded.ColorsState.Get(kBought, int32_t(DB::GetCareerColorIndex(gold))));
        EXPECT_FALSE(loaded.ColorsState.Get(kBought, int32_t(DB::GetCareerColorIndex(white))));
        EXPECT_TRUE(loaded.LiveriesState.Get(kBought, int32_t(DB::GetCareerLiveryIndex(chevron))));
        unsigned int xp = 0;
        EXPECT_TRUE(loaded.SponsorProgressionTable.GetValue(CObjectId("SponsorXP"), int32_t(DB::GetCareerSponsorIndex(sponsor14)), xp));
        EXPECT_EQ(xp, 777u);
    }
}

// Careers written before the rows carried their ids load as they always did, by position;
// a career of a later version is refused with its own code and the career kept.
TEST_F(SampleCareer, CareersOfTheFirstFormLoadAndALaterVersionIsRefusedAsSuch)
{
    DB::SetCareerRecordSource(nullptr);
    CareerConfig saved;
    saved.ColorsState.Set(GameData::CareerIds::kBought, 2, true);
    saved.PlayerState.Money = 9876;
    saved.SponsorProgressionTable.SetValue(CObjectId("SponsorXP"), 1, 555);
    SaveSystem::BinaryObjectCodec first(table);
    ASSERT_TRUE(first.SetVersion(0));
    std::vector<uint8_t> image(first.ComputeSize(CareerConfig::GetMetaClass(), &saved));
    ASSERT_EQ(first.Write(CareerConfig::GetMetaClass(), &saved, image.data(), image.size()), 0u);
    ASSERT_EQ(ZUN::LoadLittleEndian<uint32_t>(image.data() + 4), 0u);

    CareerConfig loaded;
    ASSERT_TRUE(LoadImage(table, loaded, image));
    EXPECT_EQ(loaded.PlayerState.Money, 9876);
    EXPECT_TRUE(loaded.ColorsState.Get(GameData::CareerIds::kBought, 2));
    unsigned int xp = 0;
    EXPECT_TRUE(loaded.SponsorProgressionTable.GetValue(CObjectId("SponsorXP"), 1, xp));
    EXPECT_EQ(xp, 555u);
    const TablesById a = ReadTables(saved), b = ReadTables(loaded);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.sponsorXp, b.sponsorXp);

    // The same career as a later version of the game would write it.
    std::vector<uint8_t> later = SaveImage(table, saved);
    ZUN::StoreLittleEndian<uint32_t>(later.data() + 4, SaveSystem::BinaryObjectCodec::kCurrentVersion + 1);
    CareerConfig kept;
    kept.PlayerState.Money = 11;
    SaveSystem::MetadataElementTarget target(table);
    target.SetObject(&kept, CareerConfig::GetMetaClass());
    target.SetIncomingSize(later.size());
    uint8_t* into = nullptr;
    ASSERT_EQ(target.Begin(SaveSystem::ElementTarget::kDestination, &into), SaveSystem::kResultSuccess);
    std::memcpy(into, later.data(), later.size());
    EXPECT_EQ(target.End(), SaveSystem::kResultNewerVersion);
    EXPECT_EQ(kept.PlayerState.Money, 11);
}

} // namespace careerconfigtest
