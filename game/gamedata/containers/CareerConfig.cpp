// The career record: members, construction over the career lists, the tournament blocks
// of the SafeBuffer and the queries on the evolutions, the programme and the tutorial.
#include "game/gamedata/containers/CareerConfig.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "game/components/BoxSettings.h"
#include "game/components/SettingsPropertiesCatalog.h"
#include "game/gamedata/career/CareerEndedChampionshipBlock.h"
#include "game/gamedata/career/CareerSeasonEndBlock.h"
#include "game/gamedata/career/CareerObjectiveChecks.h"
#include "game/gamedata/career/CareerSeasonPools.h"
#include "game/gamedata/career/CareerTableSetup.h"
#include "game/gamedata/config/ModeOverprint.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/PlayerCarSetup.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/CareerEventContainer.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/gamedata/containers/CounterSeed.h"
#include "game/gamedata/containers/PowerStageContainer.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/containers/SingleStageContainer.h"
#include "game/gamedata/containers/SuperSingleStageContainer.h"
#include "game/gamedata/containers/TournamentContainer.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/playermade/DisplayTexts.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/gamedata/results/CareerEventItemResults.h"
#include "game/gamedata/results/Opponents.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "game/gamedata/results/TournamentItemResults.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/Team.h"
#include "libs/db/career/CareerChampionshipObjective.h"
#include "libs/db/career/CareerHiddenObjective.h"
#include "libs/db/career/CareerObjectives.h"
#include "libs/db/career/CareerRallyObjective.h"
#include "libs/db/career/CareerSSSObjective.h"
#include "libs/db/career/CareerStageObjective.h"
#include "libs/db/career/CareerTournamentObjective.h"
#include "libs/db/career/CareerSettings.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/SpecialIds.h"
#include "libs/gamelib/VehicleCfg.h"

namespace GameData {

// Binds each listed member to the name it is saved and looked up under; the name may differ from
// the C++ one, as with m_PlayerChoice, registered as "PlayerChoice". Renaming a string here cuts
// the link to careers saved under the old one. State that is not listed, such as m_bSeasonEndDone
// and m_EndedChampionship, reaches the save through SafeBuffer instead.
ZUN_METADATA_DEFINE(CareerConfig, "GameData::CareerConfig")
{
    using C = CareerConfig;
    c.NoInstancer();
    c.Member("SafeBuffer", &C::SafeBuffer);
    c.Member("MechanicsSeed", &C::MechanicsSeed);
    c.Member("StaffSeed", &C::StaffSeed);
    // The two lists are derived data. Their seeds are saved just above, and OnPostLoad calls
    // RebuildSeasonLists to generate the same people again from them.
    c.Member("m_SeasonMechanicsList", &C::m_SeasonMechanicsList).NotSaved();
    c.Member("m_SeasonStaffList", &C::m_SeasonStaffList).NotSaved();
    c.Member("SponsorProgressionTable", &C::SponsorProgressionTable);
    c.Member("PlayerChoice", &C::m_PlayerChoice);
    c.Member("Pool", &C::Pool);
    c.Member("PrimaryEventEvolution", &C::PrimaryEventEvolution);
    c.Member("SecondaryEventEvolution", &C::SecondaryEventEvolution);
    // The overprint and the two option pointers belong to the running game and come from
    // SetOptions. OnPostLoad hands the evolutions whatever pointers are set at that moment, so
    // SetOptions has to come before the load if they are to receive them.
    c.Member("m_OverprintConfig", &C::m_OverprintConfig).NotSaved();
    c.Member("m_pOptions", &C::m_pOptions).NotSaved();
    c.Member("m_pRaceOptions", &C::m_pRaceOptions).NotSaved();
    c.Member("VehicleDamages", &C::m_VehicleDamages);
    c.Member("DynamicPilotAddon", &C::m_DynamicPilotAddon);
    c.Member("DynamicTeamAddon", &C::m_DynamicTeamAddon);
    c.Member("SeasonIndex", &C::SeasonIndex);
    c.Member("LastCalculatedDay", &C::LastCalculatedDay);
    c.Member("LastCalculatedDate", &C::LastCalculatedDate);
    c.Member("CurrentDate", &C::CurrentDate);
    c.Member("SelectedPrimarySponsor", &C::SelectedPrimarySponsor);
    c.Member("SelectedSecondarySponsor", &C::SelectedSecondarySponsor);
    c.Member("SelectedProgram", &C::SelectedProgram);
    c.Member("ProgramSeed", &C::ProgramSeed);
    c.Member("Palmares", &C::Palmares);
    c.Member("CurrentEventIndex", &C::CurrentEventIndex);
    c.Member("HiddenObjectivesStatus", &C::HiddenObjectivesStatus);
    c.Member("UnlockableTokensStatus", &C::UnlockableTokensStatus);
    c.Member("RaceProgramsStatus", &C::RaceProgramsStatus);
    c.Member("ColorsState", &C::ColorsState);
    c.Member("LiveriesState", &C::LiveriesState);
    // The sponsors' table is saved under its own name: registered under "LiveriesState" a
    // second time, a look-up by name could only ever reach the liveries.
    c.Member("SponsorsState", &C::SponsorsState);
    c.Member("EventsState", &C::EventsState);
    c.Member("VehiclesState", &C::VehiclesState);
    c.Member("QELTeamsState", &C::QELTeamsState);
    c.Member("OfficeEmployeesState", &C::OfficeEmployeesState);
    c.Member("GarageEmployeesState", &C::GarageEmployeesState);
    c.Member("PlayerState", &C::PlayerState);
    c.Member("LongRally", &C::LongRally);
    c.Member("IsFirstQELProgram", &C::IsFirstQELProgram);
    c.Member("IsFirstStepsProgramCompleted", &C::IsFirstStepsProgramCompleted);
    c.Member("IsFirstEventCompleted", &C::IsFirstEventCompleted);
    c.Member("CurrentTutorialStep", &C::CurrentTutorialStep);
    c.Member("FiredTutorialDialogs", &C::FiredTutorialDialogs);
    c.Member("ApplyRespectCount", &C::ApplyRespectCount);
    c.Member("HasQelChampionshipWin", &C::HasQelChampionshipWin);
    c.Member("NewUpgradeTable", &C::NewUpgradeTable);
    c.Member("CareerOffice", &C::m_CareerOffice);
    c.Member("UnlockInfo", &C::UnlockInfo);
    // OnPreSave packs the unlisted state into SafeBuffer and OnPostLoad unpacks it and rebuilds
    // what was derived. The two must keep the same order of blocks.
    c.Action("OnPostLoad", &C::OnPostLoad);
    c.Action("OnPreSave", &C::OnPreSave);
}

namespace {

const ZUN::CObjectId kStep01("Step_01");
// The containers a career lends its events from, one each, then two career events.
const ZUN::TypeDescriptor* const kPoolClasses[] = {
    &kPowerStageContainerType, &kSingleStageContainerType, &kSuperSingleStageContainerType,
    &kRallyContainerType,      &kChampionshipContainerType, &kTournamentContainerType};
// One container for each of the two evolutions. Both borrow from the same pool and both can hold
// an event at the same time, since starting one does not release the other.
constexpr uint8_t kCareerEventContainers = 2;

// A status table over the `count` records of a database list (`record` gives each by its
// place), a row per record under its id, with the named columns, every cell cleared. The
// ids let a saved career find its rows again when the list changes.
template <typename Record>
void BuildTable(PropertyTableDBExtension& table, size_t count, const Record* (*record)(size_t),
                std::initializer_list<ZUN::CObjectId> columns)
{
    table.Init(int32_t(count), int32_t(columns.size()));
    // A missing record still takes up its row, without an id. Row numbers therefore stay equal to
    // database indices, which the rest of the class relies on when it passes a GetCareer...Index
    // result as the row.
    for (size_t i = 0; i < count; ++i)
        if (const Record* r = record(i)) table.SetItemId(int32_t(i), r->GetId());
    // Columns are numbered in the order the caller lists them: {kNew, kBought} makes kNew column 0
    // and kBought column 1.
    int32_t index = 0;
    for (const ZUN::CObjectId& column : columns) table.DefineProperty(index++, column, false);
}

// The one definition of who the player is: the participant of player configuration 0. The look-ups
// in standings, rallies and stages here go through it, so they agree on the same driver.
ParticipantId LocalPlayer() { return ParticipantId(DB::GetPlayerConfigByNumber(0)); }

// The player's index in the results; -1 without results.
int32_t PlayerIndex(const EventResult* results) { return results ? results->FindResultIndex(LocalPlayer()) : -1; }

// The results of the chain's container of that class: the one running, else the one that
// has just ended (it waits in its parent until the next race is prepared).
EventResult* LevelResults(EventContainer* chain, const ZUN::TypeDescriptor& type)
{
    if (!chain) return nullptr;
    if (EventResult* running = chain->GetResultsOf(type)) return running;
    EventContainer* ended = chain->FindEndedOf(type);
    return ended ? ended->GetResults() : nullptr;
}

// Checks the item's type before the cast. A missing item or one of another kind gives null, which
// both callers treat as an item without counters.
TournamentItemResults* TournamentItem(EventResult& results, uint32_t index)
{
    ItemResults* item = results.GetResult(index);
    if (!item || !item->GetTypeDescriptor()->IsA(kTournamentItemResultsType)) return nullptr;
    return static_cast<TournamentItemResults*>(item);
}

// The counters of every tournament item of the standings, in order.
std::vector<CareerTournamentBlock::Counters> ReadCounters(EventResult& results)
{
    std::vector<CareerTournamentBlock::Counters> counters;
    for (uint32_t i = 0; i < results.GetCount(); ++i) {
        const TournamentItemResults* item = TournamentItem(results, i);
        // An item of another kind still adds a cleared pair. The counters are matched to the
        // standings by position alone, so leaving one out would shift the ones after it to the
        // wrong participants on load.
        counters.push_back(item ? CareerTournamentBlock::Counters{item->GetStageWon(), item->GetStageLose()}
                                : CareerTournamentBlock::Counters{});
    }
    return counters;
}

// Reads the block at `offset` and gives its counters to the evolution's tournament, when
// it has one; answers where the next block is looked for.
size_t RestoreBlock(std::span<const uint8_t> buffer, size_t offset, CareerTournamentBlock::Slot slot,
                    const CareerEventEvolution& evolution)
{
    CareerTournamentBlock::Block block;
    // The unchanged offset is the answer in two different cases: no block is stored here, or a
    // block is stored but the evolution has no tournament to take it. ReadTournamentBlocks has to
    // tell the two apart itself.
    if (!CareerTournamentBlock::Read(buffer, offset, slot, block)) return offset;
    EventResult* results = evolution.FindTournamentResults();
    if (!results) return offset;
    // Stops at the shorter of the two lists. A block of 16 items read into standings of 8 restores
    // the first 8, and the block's end is still the answer, so the next block is found.
    for (uint32_t i = 0; i < block.Items.size() && i < results->GetCount(); ++i) {
        if (TournamentItemResults* item = TournamentItem(*results, i)) {
            item->SetStageWon(block.Items[i].StageWon);
            item->SetStageLose(block.Items[i].StageLose);
        }
    }
    return block.End;
}

} // namespace

// The order of the steps matters. The office must exist before its PR is read, the custom driver
// before the pool is linked to him, and the status tables before flags are set in them, because
// building a table clears its cells.
CareerConfig::CareerConfig()
{
    for (const ZUN::TypeDescriptor* type : kPoolClasses) Pool.AddContainers(type->GetId(), 1);
    Pool.AddContainers(kCareerEventContainerType.GetId(), kCareerEventContainers);
    // The evolutions keep the address of this object's pool, and DropEvolutionEvent gives
    // containers back through it. The career must therefore stay at one address for its whole
    // life.
    PrimaryEventEvolution.Pool = &Pool;
    SecondaryEventEvolution.Pool = &Pool;

    const size_t slots = GetSeasonMechanicsPoolSize() + GetSeasonStaffPoolSize();
    m_SeasonMechanicsList.Reserve(slots);
    m_SeasonStaffList.Reserve(slots);
    BuildOffice();
    if (const DB::CareerSettings* settings = DB::GetCareerSettings()) {
        PlayerState.Money = settings->m_iStartingCredits;
        PlayerState.Reputation = settings->m_iStartingReputation;
    }
    SetUpCustomCharacters();
    ReseedSeasonLists();

    // Built here and not in BuildStatusTables, because the first programme's tokens are set in it
    // a few lines below. Building it again later would clear them.
    BuildTable(UnlockableTokensStatus, DB::GetCareerTokenCount(), &DB::GetCareerToken, {CareerIds::kUnlocked});
    SelectedProgram = kFirstProgram;
    if (const DB::CareerRaceProgram* program = DB::FindCareerRaceProgram(SelectedProgram)) {
        // Assigned, not added: the first programme's starting credits and reputation replace the
        // settings' values taken above. The settings' amounts last only when that programme is not
        // in the database.
        PlayerState.Money = program->m_RewardForStart.m_iCredits;
        PlayerState.Reputation = program->m_RewardForStart.m_iReputation;
        for (const ZUN::CObjectId& token : program->m_RewardForStart.m_aTokens)
            UnlockableTokensStatus.Set(CareerIds::kUnlocked, int32_t(DB::GetCareerTokenIndex(token)), true);
    }
    // The first sponsor of the database fills both places until another is chosen.
    // StartEvolutionEvent copies the two selections into the evolution for events outside the QEL
    // category.
    if (const DB::CareerSponsor* first = DB::GetCareerSponsor(0))
        SelectedPrimarySponsor = SelectedSecondarySponsor = first->GetId();

    // A fixed number of empty slots, which MarkTutorialDialogFired fills one after another. The
    // size is thus the limit on how many different dialogs the career can remember.
    FiredTutorialDialogs.Resize(DB::GetCareerFirstStepsCount() + kExtraTutorialDialogs);
    CurrentTutorialStep = kFirstTutorialStep;
    // Has to come before the bought flag of the starting car and before MarkResearchedSponsors. It
    // initialises those tables, so marks made earlier would be wiped.
    BuildStatusTables();
    // A new career owns the car it starts in (the starting vehicle is its first selected car);
    // a car an official team races makes the player that team's driver, as the first
    // programme is the team's.
    if (const DB::CareerSettings* settings = DB::GetCareerSettings();
        settings && DB::FindCareerVehicle(settings->m_oStartingVehicle)) {
        const ZUN::CObjectId& car = settings->m_oStartingVehicle;
        VehiclesState.Set(CareerIds::kBought, int32_t(DB::GetCareerVehicleIndex(car)), true);
        // StartEvolutionEvent reads this car for events of the QEL category and takes the team's
        // sponsor and the selected car from it.
        if (DB::FindCareerTeamInfoByLinkedId(car)) PlayerState.QELVehicle = car;
    }
    Palmares.ResetPalmares();
    // Needs the office from BuildOffice for the PR and the sponsors' table from BuildStatusTables
    // for the marks.
    MarkResearchedSponsors();
    LinkPoolPilot();

    // The player drives the career's own driver; the database finds him, his team and his
    // roster entry while the career lives.
    m_PlayerChoice.m_aoPilotKey[0] = kCustomDriverId;
    // Fills the roster entry before its address is published below. StartEvolutionEvent and
    // StartEvolutionRace fill it again with the car of the event.
    SetRosterCar(PrimaryEventEvolution.SelectedCar);
    // The database receives the addresses of members, not ownership. The destructor has to
    // withdraw them, or later look-ups would reach a career that no longer exists.
    DB::SetCustomPilots(&m_DynamicPilotAddon);
    DB::SetCustomTeams(&m_DynamicTeamAddon);
    DB::SetPlayerRosterEntry(&m_RosterEntry);
}

CareerConfig::~CareerConfig()
{
    // Each registration is withdrawn only while it is still this career's own. If a second career
    // was built before this one is destroyed, the database already points at the second, and
    // clearing it blindly would take away the live driver and team.
    if (DB::GetCustomPilots() == &m_DynamicPilotAddon) DB::ClearCustomPilots();
    if (DB::GetCustomTeams() == &m_DynamicTeamAddon) DB::ClearCustomTeams();
    if (DB::GetPlayerRosterEntry() == &m_RosterEntry) DB::SetPlayerRosterEntry(nullptr);
}

namespace {

// The text a settings entry shows; empty when it shows none (no texts loaded).
std::u16string ShownText(const TextLib::TextEntry& entry)
{
    // The look-up runs on a copy, so the settings' entry itself is left alone. A null text becomes
    // an empty string, which SetShownName reads as "keep the default name".
    TextLib::TextEntry copy(entry);
    const char16_t* text = GetDisplayText(copy);
    return text ? std::u16string(text) : std::u16string();
}

// A name the settings give replaces the default one; a name they leave empty keeps it, so
// a career never starts with a nameless person.
template <typename Set>
void SetShownName(const TextLib::TextEntry& entry, Set&& set)
{
    // The view handed to the setter points into this local string and ends with the call, so a
    // setter has to take over the characters before it returns.
    const std::u16string text = ShownText(entry);
    if (!text.empty()) set(std::u16string_view(text));
}

void SetUpCharacter(CareerOffice::CustomCharacterInfo& info, const DB::CareerStaffMember& person)
{
    SetShownName(person.m_Name, [&](std::u16string_view t) { info.SetName(t, false); });
    SetShownName(person.m_Surname, [&](std::u16string_view t) { info.SetSurname(t, false); });
    info.Nationality = person.m_oNationality;
    info.IsMan = person.m_bIsMale;
    // Done once, after both names are in place, so the display name is put together from the new
    // name and surname.
    info.RefreshDisplayName();
}

} // namespace

// Creates exactly one driver and one team, ties them together by id and then fills them from the
// settings. LinkPoolPilot, GetFirstCustomPilot and the roster entry depend on entry 0 existing.
void CareerConfig::SetUpCustomCharacters()
{
    m_DynamicPilotAddon.m_aDynamicsPilot.Resize(1);
    m_DynamicTeamAddon.m_aDynamicsTeam.Resize(1);
    // These references point into the arrays, so they are taken after the resize. Resizing the
    // arrays later could leave such references, and the driver pointers held by the pool's
    // containers, pointing at old memory.
    DynamicPilot& pilot = m_DynamicPilotAddon.m_aDynamicsPilot[0];
    DynamicTeam& team = m_DynamicTeamAddon.m_aDynamicsTeam[0];
    pilot.SetId(kCustomDriverId);
    pilot.m_PilotInfo.m_oTeam = kCustomTeamId;
    team.m_TeamInfo.m_oHash = kCustomTeamId;

    const DB::CareerSettings* settings = DB::GetCareerSettings();
    // The ids and the link from driver to team are already set at this point. A career without
    // settings therefore still has a driver and a team that can be found, with their default
    // names.
    if (!settings) return;
    const DB::CareerCustomPilot& driver = settings->m_CareerCustomPilot;
    SetShownName(driver.m_Name, [&](std::u16string_view t) { pilot.SetName(t); });
    SetShownName(driver.m_Surname, [&](std::u16string_view t) { pilot.SetSurname(t); });
    SetShownName(driver.m_CoDriverName, [&](std::u16string_view t) { pilot.SetCodriverName(t); });
    SetShownName(driver.m_CoDriverSurname, [&](std::u16string_view t) { pilot.SetCodriverSurname(t); });
    pilot.SetNation(driver.m_oNationality);
    pilot.SetIsMan(driver.m_bIsMan);
    pilot.SetNumber(driver.m_iNumber);
    pilot.m_iStoredNumber = driver.m_iNumber;
    pilot.SetCodriverNation(driver.m_oCoDriverNationality);
    pilot.SetCodriverIsMan(driver.m_bCoDriverIsMan);
    pilot.SetTyreManufacturer(driver.m_oTyreManufacturer);

    const DB::CareerCustomTeam& custom = settings->m_CareerCustomTeam;
    SetShownName(custom.m_Name, [&](std::u16string_view t) { team.SetName(t); });
    // The plate's bytes become characters one by one (a plate is plain letters and digits).
    std::u16string plate;
    // The step through unsigned char keeps bytes above 127 from being sign-extended: 0xE9 becomes
    // 0x00E9 and not 0xFFE9.
    for (const char* c = custom.m_szCarPlate.c_str(); *c; ++c) plate.push_back(char16_t(static_cast<unsigned char>(*c)));
    // As with the names, an empty plate in the settings leaves the driver's default plate in
    // place.
    if (!plate.empty()) pilot.SetNumberPlate(plate);

    SetUpCharacter(m_CareerOffice.TeamManagerInfo, settings->m_TeamManager);
    SetUpCharacter(m_CareerOffice.ChiefEngineerInfo, settings->m_ChiefEngineer);
}

int32_t CareerConfig::GetOfficePR() const
{
    // Reads the first property of the office team. MarkResearchedSponsors holds this value against
    // the sponsors' minimum PR.
    return m_CareerOffice.GetTeamProperty(CareerIds::kOffice, CareerOffice::kFirstProperty);
}

// Opens the sponsors that need no research. The PR must be strictly above the minimum: with an
// office PR of 10, a sponsor asking for 9 is marked and one asking for 10 is not. Marks are only
// ever added here; the other sponsors get theirs when their research finishes.
void CareerConfig::MarkResearchedSponsors()
{
    const int32_t pr = GetOfficePR();
    for (size_t i = 0; i < DB::GetCareerSponsorCount(); ++i)
        if (const DB::CareerSponsor* sponsor = DB::GetCareerSponsor(i);
            sponsor && sponsor->m_iResearchTime == 0 && sponsor->m_iMinimumPR < pr)
            SponsorsState.Set(CareerIds::kResearched, int32_t(i), true);
}

// Gives the pool's career event containers a pointer to the custom driver. It must run after the
// driver exists and again after a load. The pointer refers into the driver array and carries no
// ownership.
void CareerConfig::LinkPoolPilot()
{
    const EventPool::EventContainerItemList* list = Pool.FindList(kCareerEventContainerType.GetId());
    if (!list) return;
    // A pool item may have no container, and the type is tested before the cast, so other entries
    // are passed over.
    for (const EventPool::EventContainerItem& item : list->Events)
        if (item.Container && item.Container->GetTypeDescriptor().IsA(kCareerEventContainerType))
            static_cast<CareerEventContainer*>(item.Container)->Pilot = GetFirstCustomPilot();
}

// Accepts either a career car's id or a plain vehicle key. A career car is translated to the key
// of its vehicle; an id that is not a career car is taken as the vehicle key itself. If the
// vehicle or its category is unknown, the team category keeps its previous value.
void CareerConfig::SetRosterCar(const ZUN::CObjectId& car)
{
    const DB::CareerVehicle* record = DB::FindCareerVehicle(car);
    m_RosterEntry.m_oDriver = kCustomDriverId;
    m_RosterEntry.m_oVehicle = record ? record->m_oVehicleKey : car;
    // The car's category is the team's: the race's statistics go by it, and the field the
    // player meets is drawn against its reference times (without it nobody else is classified,
    // and a super special stage's leader meets nobody).
    if (const DB::Vehicle* vehicle = DB::FindVehicle(m_RosterEntry.m_oVehicle); vehicle && DB::FindCategory(vehicle->m_oCategory))
        m_PlayerChoice.m_oTeamCategoryKey = vehicle->m_oCategory;
}

// Sizes each table by its database list and clears it, so this belongs to the start of a career.
// Run on a career in progress, it would forget what was bought, researched and reached. The token
// table is left out because the constructor fills it earlier.
void CareerConfig::BuildStatusTables()
{
    using namespace CareerIds;
    BuildTable(HiddenObjectivesStatus, DB::GetCareerObjectiveCount(), &DB::GetCareerObjective, {kReached});
    BuildTable(RaceProgramsStatus, DB::GetCareerRaceProgramCount(), &DB::GetCareerRaceProgram, {kNew});
    BuildTable(ColorsState, DB::GetCareerColorCount(), &DB::GetCareerColor, {kNew, kBought});
    BuildTable(LiveriesState, DB::GetCareerLiveryCount(), &DB::GetCareerLivery, {kNew, kBought});
    BuildTable(SponsorsState, DB::GetCareerSponsorCount(), &DB::GetCareerSponsor, {kNew, kResearched});
    BuildTable(EventsState, DB::GetCareerEventCount(), &DB::GetCareerEvent, {kNew, kResearched});
    BuildTable(VehiclesState, DB::GetCareerVehicleCount(), &DB::GetCareerVehicle, {kNew, kBought});
    BuildTable(QELTeamsState, DB::GetCareerTeamInfoCount(), &DB::GetCareerTeamInfo, {kNew});
    BuildTable(OfficeEmployeesState, DB::GetCareerStaffMemberCount(), &DB::GetCareerStaffMember, {kNew});
    BuildTable(GarageEmployeesState, DB::GetCareerMechanicCount(), &DB::GetCareerMechanic, {kNew});
    BuildNewUpgradeTable(NewUpgradeTable);
    BuildSponsorProgressionTable(SponsorProgressionTable);
}

void CareerConfig::BuildOffice()
{
    // One car per career vehicle, one level per career upgrade: the vehicle's own default
    // for the upgrade, else the settings' initial value.
    const DB::CareerSettings* settings = DB::GetCareerSettings();
    const int32_t initial = settings ? settings->m_iInitialUpgradeValue : 0;
    ZUN::CGrowableArray<SingleCarState>& cars = m_CareerOffice.CarsState.m_aCareerCarsState;
    cars.Resize(DB::GetCareerVehicleCount());
    for (size_t i = 0; i < cars.Count(); ++i) {
        const DB::CareerVehicle* vehicle = DB::GetCareerVehicle(i);
        // A missing vehicle leaves an empty entry in its place, so the entry number keeps matching
        // the database index of the vehicle.
        if (!vehicle) continue;
        cars[i].m_oVehicleId = vehicle->GetId();
        ZUN::CGrowableArray<UpgradeState>& levels = cars[i].UpgradeStates.m_aUpgradeState;
        levels.Resize(DB::GetCareerUpgradeCount());
        for (size_t u = 0; u < levels.Count(); ++u) {
            const DB::CareerUpgrade* upgrade = DB::GetCareerUpgrade(u);
            if (!upgrade) continue;
            levels[u].m_oUpgradeId = upgrade->GetId();
            levels[u].Level = initial;
            // The first default listed for the upgrade wins, and a default of 0 counts too. With
            // an initial value of 1 and a vehicle default of 3 for one upgrade, that upgrade
            // starts at 3 and the others at 1.
            for (const DB::CareerUpgradeValue* value : vehicle->m_aDefaultUpgradeValue) {
                if (value && value->m_oUpgrade.IsEqual(upgrade->GetId())) {
                    levels[u].Level = value->m_iValue;
                    break;
                }
            }
        }
    }
    // The office's staff and the garage's mechanics, four member slots each.
    m_CareerOffice.Staffs.m_aCareerStaffs.Resize(2);
    m_CareerOffice.Staffs.SetUpCategory(CareerIds::kOffice, 0, kMemberSlots);
    m_CareerOffice.Staffs.SetUpCategory(CareerIds::kGarage, 1, kMemberSlots);
    CareerResearchContainer& research = m_CareerOffice.ResearchContainer;
    // Both departments need their place before they are set up by index. The order is the same as
    // for the staff above: 0 is the office, 1 the garage.
    research.ResearchedSlots.Resize(2);
    research.SetUpResearchDepartment(0, CareerIds::kOffice, kResearchSlots, &m_OfficeResearch);
    research.SetUpResearchDepartment(1, CareerIds::kGarage, kResearchSlots, &m_GarageResearch);
}

// Turns a finished office research slot into the researched flag of its sponsor or event, found by
// id and set in the row of the same index. Other item types change nothing here.
void CareerConfig::OnOfficeResearchFinished(const CareerResearchSlot& slot)
{
    if (slot.ResearchedItemType.IsEqual(CareerIds::kSponsor))
        SponsorsState.Set(CareerIds::kResearched, int32_t(DB::GetCareerSponsorIndex(slot.ResearchedItemId)), true);
    else if (slot.ResearchedItemType.IsEqual(CareerIds::kEvent))
        EventsState.Set(CareerIds::kResearched, int32_t(DB::GetCareerEventIndex(slot.ResearchedItemId)), true);
}

void CareerConfig::OnGarageResearchFinished(const CareerResearchSlot& slot)
{
    // For an upgrade the slot's extra parameter names the car and the researched item names the
    // upgrade. The level is raised in the office's car list, which ApplyCareerCarSettings later
    // reads.
    if (slot.ResearchedItemType.IsEqual(CareerIds::kUpgrade)) m_CareerOffice.UpgradeCar(slot.ExtraParam, slot.ResearchedItemId);
}

void CareerConfig::EvaluateRespectTable(const ZUN::CObjectId& tableId, int32_t position, const ZUN::CObjectId& manufacturer,
                                        SortedIdMap<int32_t>& respect)
{
    const DB::CareerRespectTable* table = DB::FindCareerRespectTable(tableId);
    if (!table) return;
    // Positions count from 0 and the table's places from 1, so a winner's position 0 becomes place
    // 1. A player who was not found has -1 and becomes place 0, which matches only rows whose
    // minimum is 0 or less. The 64-bit sum cannot overflow for the largest position.
    const int64_t place = int64_t(position) + 1;
    for (const DB::CareerRespectRow* row : table->m_aRows) {
        if (!row || !row->m_oUsedManufacturer.IsEqual(manufacturer)) continue;
        if (place < row->m_iMinPosition || place > row->m_iMaxPosition) continue;
        // Rows for the same target add up, also with what the caller already had in the map: rows
        // of +5 and -2 for one manufacturer give +3. The map is not cleared here, so a fresh
        // evaluation needs an empty one.
        if (int32_t* given = respect.Get(row->m_oTargetManufacturer))
            *given += row->m_iRespect;
        else
            respect.InsertOrAssign(row->m_oTargetManufacturer, row->m_iRespect);
    }
}

void CareerConfig::EvaluateRespect(int32_t slot, SortedIdMap<int32_t>& respect) const
{
    const CareerEventEvolution& evolution = GetEventEvolution(slot != 0);
    const DB::CareerEvent* event = DB::FindCareerEvent(evolution.EventId);
    if (!event) return;
    // A championship is judged by its ended rally and not by its standings, so it shares the rally
    // container with rally events. Tournaments have their own.
    const ZUN::TypeDescriptor& kind =
        event->m_oType.IsEqual(DB::kTournamentId) ? kTournamentContainerType : kRallyContainerType;
    // Without an ended tournament or rally the player counts as not found.
    EventContainer* ended = evolution.EventContainer ? evolution.EventContainer->FindEndedOf(kind) : nullptr;
    const int32_t position = PlayerIndex(ended ? ended->GetResults() : nullptr);
    const DB::CareerVehicle* car = DB::FindCareerVehicle(evolution.SelectedCar);
    const DB::Vehicle* vehicle = car ? DB::FindVehicle(car->m_oVehicleKey) : nullptr;
    // An unknown car or vehicle passes an empty manufacturer. Only rows that name no manufacturer
    // can then match.
    EvaluateRespectTable(event->m_oRespectTable, position, vehicle ? vehicle->m_oManufacturer : ZUN::CObjectId(), respect);
}

void CareerConfig::ApplyEventLength(CareerEventEvolution& evolution)
{
    const DB::CareerEvent* event = DB::FindCareerEvent(evolution.EventId);
    // Rallies are short only when three things hold: the event is a championship, it is official,
    // and the career's LongRally option is off. Other events run long whatever the option says, as
    // does an event the database does not know.
    const bool shortRallies =
        event && event->m_oType.IsEqual(DB::kChampionshipId) && event->m_bIsOfficialEvent && !LongRally;
    // The stage limit goes to the player's choice, and the flag goes to the evolution for the
    // objective selection and the time targets. Both are set together so that objectives are drawn
    // for the length really driven.
    m_PlayerChoice.SetMaxNumStages(shortRallies ? kShortRallyStages : kLongRallyStages);
    evolution.LongRally = !shortRallies;
}

// Gives the share of the career completed as a whole percentage. An event adds its greatest
// possible value to the total and, once it has a palmares entry, what that place was worth to the
// earned sum. An event listed in two programmes counts twice on both sides.
uint32_t CareerConfig::GetCareerCompletion() const
{
    // A position past the table's rows (or a table without rows) adds nothing.
    auto tableValue = [](uint32_t position) {
        const int32_t v = DB::GetPointsForPosition(CareerIds::kCareerCompletionTable, position);
        return v > 0 ? uint32_t(v) : 0u;
    };
    // The value of the first place is the most a position can earn. Using it for each event's
    // total lets a career won throughout reach exactly 100.
    const uint32_t base = tableValue(0);
    uint32_t total = 0, earned = 0;
    for (size_t p = 0; p < DB::GetCareerRaceProgramCount(); ++p) {
        const DB::CareerRaceProgram* program = DB::GetCareerRaceProgram(p);
        if (!program || DB::IsExcludedCareerRaceProgram(program->GetId())) continue;
        for (const ZUN::CObjectId& id : program->m_aCareerEvent) {
            const DB::CareerEvent* event = DB::FindCareerEvent(id);
            const DB::CareerCategory* category = event ? DB::FindCareerCategory(event->m_oCategory) : nullptr;
            // An event without a known category adds to neither side, so it cannot hold the
            // percentage below 100.
            if (!category) continue;
            const uint32_t weight = uint32_t(category->m_iCareerCompletionValue);
            // An event counts as one rally unless it is a championship the database knows, which
            // counts as many as it holds. A longer championship thus weighs more.
            uint32_t rallies = 1;
            if (event->m_oType.IsEqual(DB::kChampionshipId))
                if (const DB::Championship* championship = DB::FindChampionship(event->m_oChampionshipId))
                    rallies = uint32_t(championship->m_aRally.Count());
            total += base + weight * rallies;
            int32_t position = 0;
            // With a base of 10, a weight of 5 and four rallies, an event adds 30 to the total. A
            // win earns 20 + 10 = 30; a place worth 4 earns 24, which alone would give 80 percent.
            if (Palmares.GetPalmaresResult(id, position)) earned += weight * rallies + tableValue(uint32_t(position));
        }
    }
    // Without counted events there is nothing to divide by, and the completion is 0.
    if (total == 0) return 0;
    // The fraction is cut off, not rounded: 2 earned out of 3 gives 66.
    return uint32_t(float(double(earned) * 100.0 / double(total)));
}

// Draws new seeds from the running counter, so each call replaces the season's mechanics and staff
// with a new selection. To get the present lists back, use RebuildSeasonLists.
void CareerConfig::ReseedSeasonLists()
{
    MechanicsSeed = int32_t(CounterMicroseconds());
    StaffSeed = int32_t(CounterMicroseconds());
    RebuildSeasonLists();
}

// The same seeds must give the same lists, because a saved career keeps just the seeds. A change
// in how the generators draw would change the people offered in careers already saved.
void CareerConfig::RebuildSeasonLists()
{
    GenerateSeasonMechanics(uint32_t(MechanicsSeed), m_SeasonMechanicsList);
    GenerateSeasonStaff(uint32_t(StaffSeed), m_SeasonStaffList);
}

// Keeps plain pointers that the caller still owns, so the options must outlive the career or be
// replaced by another call. Null is accepted and gives the overprint no video options. Containers
// already running are not touched; StartEvolutionEvent and OnPostLoad pass the pointers on.
void CareerConfig::SetOptions(Options* options, RaceOptions* raceOptions)
{
    m_pOptions = options;
    m_pRaceOptions = raceOptions;
    m_OverprintConfig.SetOptions(options, options ? &options->m_VideoOptions : nullptr);
}

// Packs the stage counters of the running tournaments at the front of SafeBuffer, primary before
// secondary. The answer is the offset where the next kind of block starts; with no tournament
// running it is 0.
size_t CareerConfig::WriteTournamentBlocks()
{
    const std::span<uint8_t> buffer(SafeBuffer);
    size_t offset = 0;
    if (EventResult* results = PrimaryEventEvolution.FindTournamentResults()) {
        const std::vector<CareerTournamentBlock::Counters> counters = ReadCounters(*results);
        offset = CareerTournamentBlock::Write(buffer, offset, CareerTournamentBlock::Slot::kPrimary, counters);
    }
    // Without a primary tournament the offset is still 0, and this block starts the buffer. Its
    // slot mark tells the reader which evolution it belongs to.
    if (EventResult* results = SecondaryEventEvolution.FindTournamentResults()) {
        const std::vector<CareerTournamentBlock::Counters> counters = ReadCounters(*results);
        offset = CareerTournamentBlock::Write(buffer, offset, CareerTournamentBlock::Slot::kSecondary, counters);
    }
    return offset;
}

size_t CareerConfig::ReadTournamentBlocks()
{
    const std::span<const uint8_t> buffer(SafeBuffer);
    // The secondary block follows the primary one whether or not its items were restored.
    const size_t next = RestoreBlock(buffer, 0, CareerTournamentBlock::Slot::kPrimary, PrimaryEventEvolution);
    size_t secondaryAt = next;
    // Zero means no primary block, or a primary block whose evolution has no tournament to
    // restore. Reading the block once more settles it and skips past a stored one, so the
    // secondary counters are still found.
    if (next == 0) {
        CareerTournamentBlock::Block primary;
        if (CareerTournamentBlock::Read(buffer, 0, CareerTournamentBlock::Slot::kPrimary, primary)) secondaryAt = primary.End;
    }
    RestoreBlock(buffer, secondaryAt, CareerTournamentBlock::Slot::kSecondary, SecondaryEventEvolution);
    // Where the writer put what follows: right after the blocks it wrote, as they stand.
    CareerTournamentBlock::Block block;
    // This second walk restores nothing and only measures. If the primary block ends at 40 and the
    // secondary at 80, the answer is 80; with no blocks it stays 0. It must match what
    // WriteTournamentBlocks returned, or the season end block would be looked for in the wrong
    // place.
    size_t end = 0;
    if (CareerTournamentBlock::Read(buffer, end, CareerTournamentBlock::Slot::kPrimary, block)) end = block.End;
    if (CareerTournamentBlock::Read(buffer, end, CareerTournamentBlock::Slot::kSecondary, block)) end = block.End;
    return end;
}

void CareerConfig::OnPreSave()
{
    // Blocks are chained by offset: tournaments, then the season end mark, then the ended
    // championship. The inner call writes the tournament blocks first, because its answer is where
    // the season end block goes.
    const size_t end =
        CareerSeasonEndBlock::Write(std::span<uint8_t>(SafeBuffer), WriteTournamentBlocks(), m_bSeasonEndDone);
    // The room the block's bytes have behind its head.
    const size_t left = end < kSafeBufferSize ? kSafeBufferSize - end : 0;
    // Both subtractions are guarded because the sizes are unsigned; going below zero would wrap to
    // a huge room. With 100 bytes left and a head of 8 the room would be 92, and with 5 left it is
    // 0.
    const size_t room = left > CareerEndedChampionshipBlock::kHeadSize ? left - CareerEndedChampionshipBlock::kHeadSize : 0;
    // The fitter is asked for a shorter version only when the record is too long, and its answer
    // is used only if it really fits. The record in memory stays whole, so a later save starts
    // again from the full one.
    if (m_EndedChampionship.size() > room && m_EndedChampionshipFitter) {
        const std::vector<uint8_t> cut = m_EndedChampionshipFitter(room);
        if (cut.size() <= room) {
            CareerEndedChampionshipBlock::Write(std::span<uint8_t>(SafeBuffer), end, cut);
            return;
        }
    }
    CareerEndedChampionshipBlock::Write(std::span<uint8_t>(SafeBuffer), end, m_EndedChampionship);
}

void CareerConfig::OnPostLoad()
{
    // Reads the blocks in the order OnPreSave wrote them. The tournament counters go into the
    // evolutions' results, so the evolutions must already be loaded.
    const size_t end =
        CareerSeasonEndBlock::Read(std::span<const uint8_t>(SafeBuffer), ReadTournamentBlocks(), m_bSeasonEndDone);
    CareerEndedChampionshipBlock::Read(std::span<const uint8_t>(SafeBuffer), end, m_EndedChampionship);
    // The driver, the team and the office characters have their shown texts renewed from the
    // loaded fields. The arrays are checked first, because a loaded career may bring them empty.
    if (!m_DynamicPilotAddon.m_aDynamicsPilot.Empty()) m_DynamicPilotAddon.m_aDynamicsPilot[0].RefreshTexts();
    if (!m_DynamicTeamAddon.m_aDynamicsTeam.Empty()) m_DynamicTeamAddon.m_aDynamicsTeam[0].RefreshText();
    m_CareerOffice.RefreshCharacterNames();
    for (CareerEventEvolution* evolution : {&PrimaryEventEvolution, &SecondaryEventEvolution})
        evolution->ReapplyOptions(m_pOptions, m_pRaceOptions);
    // The lists are not part of the save. The loaded seeds bring back the ones the career had.
    RebuildSeasonLists();
    // A save from before the containers kept the driver brings them none.
    LinkPoolPilot();
    // The roster entry is not saved either, so it is filled again from the loaded car. The team
    // category in the player's choice follows from the same call.
    SetRosterCar(GetSelectedCar());
}

// Gathers what a hidden objective is tested against: the ids of programme, event, championship,
// rally and stage, the player, and the results. The results and stage statistics are borrowed
// pointers, so the context must be used before the event moves on.
CareerHiddenObjectiveContext CareerConfig::MakeObjectiveContext(int32_t slot) const
{
    const CareerEventEvolution& evolution = GetEventEvolution(slot != 0);
    CareerHiddenObjectiveContext context;
    context.m_oProgram = SelectedProgram;
    context.m_oCareerEvent = evolution.EventId;
    context.m_oChampionship = m_PlayerChoice.m_oChampionshipKey;
    context.m_oRally = m_PlayerChoice.m_oRallyKey;
    context.m_oStage = m_PlayerChoice.m_oTrackKey;
    context.m_Player = LocalPlayer();
    // Only running levels are looked up here, without a fallback to ended ones. A hidden objective
    // has to be evaluated before its stage or rally is closed.
    if (evolution.EventContainer) {
        context.m_pRallyResult = evolution.EventContainer->GetResultsOf(kRallyContainerType);
        context.m_pStageResult = evolution.EventContainer->GetResultsOf(kBaseStageContainerType);
    }
    context.m_pStats = &m_StageStats;
    return context;
}

// Looks at the secondary sponsor's hidden objectives for one context and tests the one numbered n,
// counted from 0. It answers true once per objective, at the moment it is first met, and marks it
// as reached.
bool CareerConfig::PickSponsorObjective(int32_t slot, const ZUN::CObjectId& context, int32_t n, ZUN::CObjectId& out)
{
    const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(GetEventEvolution(slot != 0).SecondarySponsor);
    if (!sponsor) return false;
    int32_t matched = 0;
    for (const ZUN::CObjectId& id : sponsor->m_aHiddenObjectives) {
        const DB::CareerHiddenObjective* objective = DB::FindCareerObjective(id);
        if (!objective || !objective->m_oContext.IsEqual(context)) continue;
        // Written for each match on the way, not just for the wanted one. If n is 2 and only two
        // objectives match, the answer is false and the id of the second is left here, so the id
        // alone does not prove success.
        out = id;
        if (matched++ != n) continue;
        const int32_t row = int32_t(DB::GetCareerObjectiveIndex(id));
        // An objective reached earlier answers false, which keeps its reward from being given a
        // second time.
        if (HiddenObjectivesStatus.Get(CareerIds::kReached, row)) return false;
        if (!EvaluateHiddenObjective(MakeObjectiveContext(slot), *objective)) return false;
        HiddenObjectivesStatus.Set(CareerIds::kReached, row, true);
        return true;
    }
    return false;
}

// Registers the sponsor's open stage objectives with the stage statistics, together with the
// present championship, rally, stage, event and programme. MakeObjectiveContext later passes the
// same statistics on for the evaluation.
void CareerConfig::EvaluateStageHiddenObjectives(const ZUN::CObjectId& sponsorId)
{
    const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(sponsorId);
    if (!sponsor) return;
    const CareerEventEvolution& current = GetEventEvolution(GetActiveEvolutionIndex() != 0);
    for (const ZUN::CObjectId& id : sponsor->m_aHiddenObjectives) {
        const DB::CareerHiddenObjective* objective = DB::FindCareerObjective(id);
        if (!objective || !objective->m_oContext.IsEqual(DB::kStageId)) continue;
        // Objectives already reached are not followed again.
        if (HiddenObjectivesStatus.Get(CareerIds::kReached, int32_t(DB::GetCareerObjectiveIndex(id)))) continue;
        m_StageStats.AddHiddenObjective(*objective, m_PlayerChoice.m_oChampionshipKey, m_PlayerChoice.m_oRallyKey,
                                        m_PlayerChoice.m_oTrackKey, current.EventId, SelectedProgram);
    }
}

namespace {

// The length by which AdvanceCalendar wraps its day numbers when the year turns. It is the same
// for leap years.
constexpr uint32_t kDaysInYear = 365;

DynamicDate FromDatabase(const CDB_Date& date)
{
    DynamicDate out;
    out.Set(date.m_ucDay, date.m_ucMonth, date.m_usYear);
    return out;
}

// The date of the rally; false for an unknown one.
bool RallyDate(const ZUN::CObjectId& id, DynamicDate& out)
{
    const DB::Rally* rally = DB::FindRally(id);
    if (!rally) return false;
    out = FromDatabase(rally->m_Date);
    return true;
}

} // namespace

// Advances the research by whole steps between the last calculated day and the current date. Days
// short of a step are kept: with a step of 7, last day 10 and current day 30, two steps are made,
// day 24 is stored and 6 days remain for the next call.
int32_t CareerConfig::AdvanceCalendar()
{
    const DB::CareerSettings* settings = DB::GetCareerSettings();
    const int32_t year = settings ? settings->m_iCareerYear : 0;
    // A step of 0 days would divide by zero: it counts as one day.
    const uint32_t step = settings && settings->m_iUpdatesDaysStep > 0 ? uint32_t(settings->m_iUpdatesDaysStep) : 1u;
    const uint32_t day = uint32_t(CurrentDate.GetDaysSince(year));
    const uint32_t last = uint32_t(LastCalculatedDay);
    // A smaller day number means the year has turned. With a step of 7, last day 360 and day 5,
    // the sum is 5 - 360 + 365 = 10 days and one step. The subtraction wraps in unsigned
    // arithmetic and adding 365 brings it back. On an unchanged day no step is made.
    uint32_t steps = 0;
    if (day > last)
        steps = (day - last) / step;
    else if (day < last)
        steps = (day - last + kDaysInYear) / step;
    m_CareerOffice.AdvanceAllResearch(int32_t(steps));
    uint32_t moved = last + steps * step;
    // Brings the stored day back into the year, so 360 + 7 = 367 is stored as 2. Day 365 itself is
    // kept.
    if (moved > kDaysInYear) moved -= kDaysInYear;
    LastCalculatedDay = int32_t(moved);
    return LastCalculatedDay;
}

void CareerConfig::SetCurrentDate(const DynamicDate& date)
{
    // The date is stored before the listener hears of it, so a listener that reads the career sees
    // the new one. Research does not move here; callers that want it call AdvanceCalendar
    // afterwards.
    CurrentDate = date;
    if (m_pDateListener) m_pDateListener->OnCareerDateChanged(CurrentDate);
}

// Sets the calendar to 1 January of the career year, or of year 0 without settings.
void CareerConfig::ResetCalendarDate()
{
    const DB::CareerSettings* settings = DB::GetCareerSettings();
    DynamicDate first;
    first.Set(1, 1, uint16_t(settings ? settings->m_iCareerYear : 0));
    SetCurrentDate(first);
    // If the last calculated day lies later in the year, the step back to January counts as
    // passing the new year, and research gets the days in between.
    AdvanceCalendar();
}

void CareerConfig::SetDateFromProgram()
{
    const DB::CareerRaceProgram* program = DB::FindCareerRaceProgram(SelectedProgram);
    // The programme's first event gives the date. For a championship that is the date of its first
    // rally. An empty or unknown programme gives no event, and the date is then left alone.
    const DB::CareerEvent* event =
        program && !program->m_aCareerEvent.Empty() ? DB::FindCareerEvent(program->m_aCareerEvent[0]) : nullptr;
    DynamicDate date;
    bool found = false;
    if (event && event->m_oType.IsEqual(DB::kChampionshipId)) {
        const DB::Championship* championship = DB::FindChampionship(event->m_oChampionshipId);
        found = championship && !championship->m_aRally.Empty() && RallyDate(championship->m_aRally[0], date);
    } else if (event && event->m_oType.IsEqual(DB::kRallyId)) {
        found = RallyDate(event->m_oRallyId, date);
    } else if (event && event->m_oType.IsEqual(DB::kTournamentId)) {
        if (const DB::CareerTournament* tournament = DB::FindCareerTournament(event->m_oTournamentId)) {
            date = FromDatabase(tournament->m_Date);
            found = true;
        }
    }
    if (found) SetCurrentDate(date);
    // Runs even when no date was found, so research still catches up with the current date.
    AdvanceCalendar();
}

// Moves the current date to the rally or tournament being played in the active evolution. When a
// record is missing the date stays as it was. Unlike SetDateFromProgram it does not advance the
// research.
void CareerConfig::SyncCurrentDate()
{
    const int32_t active = GetActiveEvolutionIndex();
    if (active < 0) return;
    const CareerEventEvolution& evolution = GetEventEvolution(active != 0);
    const DB::CareerEvent* event = DB::FindCareerEvent(evolution.EventId);
    if (!event) return;
    DynamicDate date;
    if (event->m_oType.IsEqual(DB::kChampionshipId)) {
        const DB::Championship* championship = DB::FindChampionship(event->m_oChampionshipId);
        // The container can be used without a check: an active index of 0 or 1 is given only for
        // an evolution that has one.
        const int32_t rally = evolution.EventContainer->GetCurrentEventOf(kChampionshipContainerType);
        if (!championship || rally < 0 || size_t(rally) >= championship->m_aRally.Count() ||
            !RallyDate(championship->m_aRally[size_t(rally)], date))
            return;
    } else if (event->m_oType.IsEqual(DB::kRallyId)) {
        if (!RallyDate(event->m_oRallyId, date)) return;
    } else if (event->m_oType.IsEqual(DB::kTournamentId)) {
        const DB::CareerTournament* tournament = DB::FindCareerTournament(event->m_oTournamentId);
        if (!tournament) return;
        date = FromDatabase(tournament->m_Date);
    } else {
        return;
    }
    SetCurrentDate(date);
}

ZUN::CObjectId CareerConfig::GetEventClass(int32_t evolution) const
{
    if (evolution != 0 && evolution != 1) return ZUN::CObjectId();
    const DB::CareerEvent* event = DB::FindCareerEvent(GetEventEvolution(evolution == 1).EventId);
    return event ? event->m_oType : ZUN::CObjectId();
}

// Maps an event class to its place in SponsorLevels: 0 for championships, 1 shared by rallies and
// tournaments, 2 for other classes. Reading and updating the levels both go through this, so the
// two agree.
size_t CareerConfig::SponsorLevelEntry(const ZUN::CObjectId& eventClass)
{
    if (eventClass.IsEqual(DB::kChampionshipId)) return 0;
    if (eventClass.IsEqual(DB::kRallyId) || eventClass.IsEqual(DB::kTournamentId)) return 1;
    return 2;
}

int32_t CareerConfig::GetSponsorLevelForKind(int32_t evolution, const ZUN::CObjectId& eventClass) const
{
    const ZUN::CGrowableArray<int32_t>& levels = GetEventEvolution(evolution == 1).SponsorLevels;
    const size_t entry = SponsorLevelEntry(eventClass);
    // A list shorter than its three entries reads level 0.
    return entry < levels.Count() ? levels[entry] : 0;
}

int32_t CareerConfig::GetSponsorLevel(const ZUN::CObjectId& sponsor) const
{
    // Stays 0 when the table has no value for the sponsor, so such a sponsor gets the level that
    // belongs to no experience.
    unsigned int xp = 0;
    SponsorProgressionTable.GetValue(CareerIds::kSponsorXP, int32_t(DB::GetCareerSponsorIndex(sponsor)), xp);
    return DB::GetCareerSponsorLevel(int32_t(xp));
}

void CareerConfig::UpdateSponsorLevel(int32_t evolution, const ZUN::CObjectId& eventClass)
{
    CareerEventEvolution& e = GetEventEvolution(evolution == 1);
    const size_t entry = SponsorLevelEntry(eventClass);
    if (entry >= e.SponsorLevels.Count()) return;
    // The last entry follows the secondary sponsor, the first two the primary one. The level is
    // stored in the evolution, so experience gained later counts for the event only after another
    // update.
    e.SponsorLevels[entry] = GetSponsorLevel(entry == 2 ? e.SecondarySponsor : e.PrimarySponsor);
}

// Gives the player's place, counted from 0, in the tournament or rally of the active event, and -1
// when it cannot be told. A championship answers with the place in its current rally, not in its
// standings.
int32_t CareerConfig::GetPlayerEventPosition() const
{
    const CareerEventEvolution& evolution = GetEventEvolution(GetActiveEvolutionIndex() != 0);
    const DB::CareerEvent* event = DB::FindCareerEvent(evolution.EventId);
    CareerEventContainer* container = evolution.EventContainer;
    if (!event || !container) return -1;
    if (event->m_oType.IsEqual(DB::kTournamentId)) return PlayerIndex(LevelResults(container, kTournamentContainerType));
    if (event->m_oType.IsEqual(DB::kRallyId)) return PlayerIndex(LevelResults(container, kRallyContainerType));
    EventContainer* championship = container->FindInChain(kChampionshipContainerType);
    if (!championship) return -1;
    const int32_t rally = championship->GetCurrentEvent();
    // The current event is checked against the history, because before the first rally or past the
    // last one there is no slot to read.
    if (rally < 0 || size_t(rally) >= championship->GetHistory().GetSlotCount()) return -1;
    const EventHistoryItem* item = championship->GetHistory().GetSlot(size_t(rally));
    return item ? PlayerIndex(&item->GetResults()) : -1;
}

// Reads the career's own standings kept in the evolution. GetPlayerChampionshipPosition asks the
// championship container instead, so the two draw on different results.
int32_t CareerConfig::GetPlayerStandingPosition() const
{
    const CareerEventEvolution& evolution = GetEventEvolution(GetActiveEvolutionIndex() != 0);
    const DB::CareerEvent* event = DB::FindCareerEvent(evolution.EventId);
    if (!event || !event->m_oType.IsEqual(DB::kChampionshipId)) return -1;
    return PlayerIndex(&evolution.CareerResults);
}

// Picks the reward list, the organisation's or the extra one, and takes the entry for a place
// counted from 0. No reward is a normal answer, given as null.
const DB::CareerReward* CareerConfig::GetRewardForPosition(const DB::CareerEvent& event, bool secondList, int32_t position)
{
    const ZUN::CObjectId& list = secondList ? event.m_oExtraRewards : event.m_oOrganizationRewards;
    // The check on the sign must come before the cast to size_t, where -1 for "not found" would
    // become a huge index.
    if (list.IsEmpty() || position < 0) return nullptr;
    return DB::GetCareerOrganizationReward(list, size_t(position));
}

const DB::CareerReward* CareerConfig::GetEventReward(int32_t evolution) const
{
    const CareerEventEvolution& e = GetEventEvolution(evolution == 1);
    const DB::CareerEvent* event = DB::FindCareerEvent(e.EventId);
    if (!event) return nullptr;
    // A championship event is rewarded here by the result of its rally. GetStandingReward and
    // GetEventPlaceReward cover the standings and the recorded place with the extra list.
    const EventResult* results = LevelResults(e.EventContainer, event->m_oType.IsEqual(DB::kTournamentId)
                                                                    ? kTournamentContainerType
                                                                    : kRallyContainerType);
    return GetRewardForPosition(*event, false, PlayerIndex(results));
}

int32_t CareerConfig::GetPlayerChampionshipPosition() const
{
    const CareerEventEvolution& evolution = GetEventEvolution(GetActiveEvolutionIndex() != 0);
    const DB::CareerEvent* event = DB::FindCareerEvent(evolution.EventId);
    if (!event || !event->m_oType.IsEqual(DB::kChampionshipId)) return -1;
    return PlayerIndex(LevelResults(evolution.EventContainer, kChampionshipContainerType));
}

// Reads the place stored with the player's career result, not his index in the list. Without an
// entry, with an entry of another type or with no place recorded yet, the answer is -1.
int32_t CareerConfig::GetRecordedEventPlace(int32_t evolution) const
{
    if (evolution != 0 && evolution != 1) return -1;
    const ItemResults* mine = GetEventEvolution(evolution == 1).CareerResults.FindResult(LocalPlayer());
    if (!mine || !mine->GetTypeDescriptor()->IsA(kCareerEventItemResultsType)) return -1;
    const auto* place = static_cast<const CareerEventItemResults*>(mine);
    return place->GetHasPosition() ? place->GetPosition() : -1;
}

const DB::CareerReward* CareerConfig::GetEventPlaceReward(int32_t evolution) const
{
    if (evolution != 0 && evolution != 1) return nullptr;
    const DB::CareerEvent* event = DB::FindCareerEvent(GetEventEvolution(evolution == 1).EventId);
    return event ? GetRewardForPosition(*event, true, GetRecordedEventPlace(evolution)) : nullptr;
}

const DB::CareerReward* CareerConfig::GetStandingReward(int32_t evolution) const
{
    const CareerEventEvolution& e = GetEventEvolution(evolution == 1);
    const DB::CareerEvent* event = DB::FindCareerEvent(e.EventId);
    return event ? GetRewardForPosition(*event, true, PlayerIndex(&e.CareerResults)) : nullptr;
}

DynamicPilot* CareerConfig::GetFirstCustomPilot()
{
    return m_DynamicPilotAddon.m_aDynamicsPilot.Empty() ? nullptr : &m_DynamicPilotAddon.m_aDynamicsPilot[0];
}

DynamicTeam* CareerConfig::GetFirstCustomTeam()
{
    return m_DynamicTeamAddon.m_aDynamicsTeam.Empty() ? nullptr : &m_DynamicTeamAddon.m_aDynamicsTeam[0];
}

int32_t CareerConfig::GetActiveEvolutionIndex() const
{
    // The secondary evolution is asked first: while both hold an event, the secondary one counts
    // as active. DropEvolutionEvent empties its container pointer, after which the primary becomes
    // active again.
    if (SecondaryEventEvolution.EventContainer) return 1;
    if (PrimaryEventEvolution.EventContainer) return 0;
    return -1;
}

const ZUN::CObjectId& CareerConfig::GetSelectedCar() const
{
    // The index is -1 when no event is held, and the test against 0 then picks the secondary
    // evolution. SetSelectedCar uses the same rule, so reading and writing stay on the same car.
    return GetEventEvolution(GetActiveEvolutionIndex() != 0).SelectedCar;
}

void CareerConfig::SetSelectedCar(const ZUN::CObjectId& car) { GetEventEvolution(GetActiveEvolutionIndex() != 0).SelectedCar = car; }

// CurrentEventIndex is the event last started, from 0. A programme of three events is finished at
// index 2 once neither evolution holds an event.
bool CareerConfig::IsProgramFinished() const
{
    if (PrimaryEventEvolution.EventContainer || SecondaryEventEvolution.EventContainer) return false;
    const DB::CareerRaceProgram* program = DB::FindCareerRaceProgram(SelectedProgram);
    // The counts are signed so that "events - 1" can be -1. An empty or unknown programme then
    // counts as finished even at the starting index of -1.
    const int64_t events = program ? int64_t(program->m_aCareerEvent.Count()) : 0;
    return int64_t(CurrentEventIndex) >= events - 1;
}

void CareerConfig::SelectProgram(const ZUN::CObjectId& program)
{
    SelectedProgram = program;
    // Minus one means no event started yet. StartEvolutionEvent raises the index as it starts one,
    // so the first event becomes number 0.
    CurrentEventIndex = -1;
    m_bSeasonEndDone = false;
}

void CareerConfig::StartNextSeason()
{
    // Counts in unsigned 16-bit arithmetic, so the season after 32767 becomes -32768 without a
    // signed overflow.
    SeasonIndex = int16_t(uint16_t(uint16_t(SeasonIndex) + 1u));
    CurrentEventIndex = -1;
    m_bSeasonEndDone = false;
    // The date itself is unchanged, but the listener is told so that it can react to the new
    // season.
    if (m_pDateListener) m_pDateListener->OnCareerDateChanged(CurrentDate);
}

void CareerConfig::AdvanceEventIndex() { ++CurrentEventIndex; }

// Counts the rallies of the active championship whose power stage the player won. A championship
// that has already ended still counts, because the ended container is tried when none is running.
int32_t CareerConfig::CountPowerStageWins() const
{
    const CareerEventEvolution& evolution = GetEventEvolution(GetActiveEvolutionIndex() != 0);
    const DB::CareerEvent* event = DB::FindCareerEvent(evolution.EventId);
    CareerEventContainer* container = evolution.EventContainer;
    if (!event || !event->m_oType.IsEqual(DB::kChampionshipId) || !container) return 0;
    EventContainer* championship = container->FindInChain(kChampionshipContainerType);
    if (!championship) championship = container->FindEndedOf(kChampionshipContainerType);
    if (!championship) return 0;
    ZUN::CGrowableArray<EventHistoryItem*> items;
    container->GetHistoryOfType(kChampionshipContainerType, items);
    const ParticipantId player = LocalPlayer();
    const int32_t current = championship->GetCurrentEvent();
    int32_t wins = 0;
    // The first rally is always looked at, even before the championship's first rally.
    for (size_t i = 0; i < items.Count(); ++i) {
        if (const EventHistoryItem* item = items[i]) {
            const EventResult& results = item->GetResults();
            const int32_t at = results.FindResultIndex(player);
            // Only rally items carry a power stage position, so the type is checked before the
            // cast. That position counts from 1, unlike the index in the results.
            const ItemResults* mine = at >= 0 ? results.GetResult(uint32_t(at)) : nullptr;
            if (mine && mine->GetTypeDescriptor()->IsA(kRallyItemResultsType) &&
                static_cast<const RallyItemResults*>(mine)->GetPowerStagePosition() == 1)
                ++wins;
        }
        // Tested after the item is counted, so the current rally is included. With current at 2,
        // items 0, 1 and 2 are looked at; with -1, just item 0.
        if (int64_t(i) + 1 > int64_t(current)) break;
    }
    return wins;
}

bool CareerConfig::IsTutorialDialogFired(const ZUN::CObjectId& dialog) const
{
    for (const ZUN::CObjectId& fired : FiredTutorialDialogs)
        if (fired.IsEqual(dialog)) return true;
    return false;
}

// Records a dialog once, in the first free slot. When no slot is free the dialog is not
// remembered. An empty id matches a free slot in the check above it, so it is taken as already
// fired and nothing is stored.
void CareerConfig::MarkTutorialDialogFired(const ZUN::CObjectId& dialog)
{
    if (IsTutorialDialogFired(dialog)) return;
    for (ZUN::CObjectId& slot : FiredTutorialDialogs) {
        if (slot.IsEmpty()) {
            slot = dialog;
            return;
        }
    }
}

bool CareerConfig::IsTutorialEnded() const { return IsTutorialDialogFired(CareerIds::kSetTutorialEnd); }

// The end of the tutorial is kept as one more entry in the list of fired dialogs, so it takes up a
// slot and is saved with them.
void CareerConfig::SetTutorialEnded() { MarkTutorialDialogFired(CareerIds::kSetTutorialEnd); }

const DB::CareerTutorialStep* CareerConfig::AdvanceTutorialStep()
{
    // Leaving the first step is what marks the first event as completed, so the test has to come
    // before the step is changed.
    if (!IsFirstEventCompleted && CurrentTutorialStep.IsEqual(kStep01)) IsFirstEventCompleted = true;
    const DB::CareerTutorialStep* current = DB::FindCareerFirstSteps(CurrentTutorialStep);
    if (!current) return nullptr;
    // Moved on even when the next id has no record of its own. The answer is then null, and
    // further calls change nothing, because the current step can no longer be found.
    CurrentTutorialStep = current->m_oNextStep;
    const DB::CareerTutorialStep* next = DB::FindCareerFirstSteps(CurrentTutorialStep);
    // The programme counts as completed on arriving at the last step, not on leaving it. With
    // steps A, B and the end mark, advancing from A returns B and already sets the flag.
    if (next && next->m_oNextStep.IsEqual(CareerIds::kTutorialEnd)) IsFirstStepsProgramCompleted = true;
    return next;
}

// --- Evolutions by number

bool CareerConfig::HasEventContainer(int32_t evolution) const
{
    if (evolution != 0 && evolution != 1) return false;
    return GetEventEvolution(evolution == 1).EventContainer != nullptr;
}

// The primary evolution wins if both hold the same event. An evolution without an event has an
// empty id, so searching for an empty id finds a vacant one.
int32_t CareerConfig::FindEvolutionOfEvent(const ZUN::CObjectId& event) const
{
    if (PrimaryEventEvolution.EventId.IsEqual(event)) return 0;
    if (SecondaryEventEvolution.EventId.IsEqual(event)) return 1;
    return -1;
}

CareerEventEvolution& CareerConfig::SetEvolutionPrimarySponsor(const ZUN::CObjectId& sponsor, bool secondary, bool select)
{
    // Selecting also changes the career's standing choice, which StartEvolutionEvent copies into
    // events outside the QEL category. Without it, just the given evolution changes.
    if (select) SelectedPrimarySponsor = sponsor;
    CareerEventEvolution& evolution = GetEventEvolution(secondary);
    evolution.PrimarySponsor = sponsor;
    return evolution;
}

CareerEventEvolution& CareerConfig::SetEvolutionSecondarySponsor(const ZUN::CObjectId& sponsor, bool secondary,
                                                                 bool select)
{
    if (select) SelectedSecondarySponsor = sponsor;
    CareerEventEvolution& evolution = GetEventEvolution(secondary);
    evolution.SecondarySponsor = sponsor;
    return evolution;
}

// --- Objective rewards

const DB::CareerReward* CareerConfig::GetObjectiveReward(const ZUN::CObjectId& eventId, const ZUN::CObjectId& eventClass,
                                                         int32_t sponsorLevel)
{
    const DB::CareerEvent* event = DB::FindCareerEvent(eventId);
    int32_t levelValue = 0;
    // The sponsor level is first translated to the event's own level value, and the reward entry
    // is searched by that value. An event that has no value for the level has no reward.
    if (!event || !GetCareerObjectiveLevelValue(*event, sponsorLevel, levelValue)) return nullptr;
    for (const DB::CareerObjectivesRewards* entry : event->m_aObjectivesRewards) {
        if (!entry || entry->m_iLevel != levelValue) continue;
        if (eventClass.IsEqual(DB::kChampionshipId)) return &entry->m_ChampionshipReward;
        if (eventClass.IsEqual(DB::kTournamentId)) return &entry->m_TournamentReward;
        if (eventClass.IsEqual(DB::kRallyId)) return &entry->m_RallyReward;
        // Reached for the stage class and for classes not named above, so an unknown class gets
        // the stage reward.
        return &entry->m_StageReward;
    }
    return nullptr;
}

const DB::CareerReward* CareerConfig::GetEvolutionObjectiveReward(int32_t evolution, const ZUN::CObjectId& eventClass) const
{
    if (evolution != 0 && evolution != 1) return nullptr;
    const CareerEventEvolution& e = GetEventEvolution(evolution == 1);
    // Entry 3 lies past the list on purpose. An unknown class reads level 0 here, whereas
    // SponsorLevelEntry counts it with the stages.
    size_t entry = 3;
    if (eventClass.IsEqual(DB::kChampionshipId))
        entry = 0;
    else if (eventClass.IsEqual(DB::kTournamentId) || eventClass.IsEqual(DB::kRallyId))
        entry = 1;
    else if (eventClass.IsEqual(DB::kStageId))
        entry = 2;
    // The levels list has three entries: any other class reads level 0.
    const int32_t level = entry < e.SponsorLevels.Count() ? e.SponsorLevels[entry] : 0;
    return GetObjectiveReward(e.EventId, eventClass, level);
}

// --- The player's car set-up

void CareerConfig::ApplyCareerCarSettings(RaceEvent* race)
{
    CVehicleCfg* config = race ? race->GetFirstHumanVehicle() : nullptr;
    if (!config) return;
    // The id is copied, so the look-ups below do not depend on the configuration that is about to
    // be changed.
    const ZUN::CObjectId vehicle = *config->GetVehicle();
    const DB::CareerVehicle* car = DB::FindCareerVehicle(vehicle);
    // The race may name the vehicle by the career car's id or by the id linked to it. Both lead to
    // the same career car.
    if (!car) car = DB::FindCareerVehicleByLinkedId(vehicle);
    const DB::CareerCategory* category = car ? DB::FindCareerCategory(car->m_oCategory) : nullptr;
    const BoxSettings::Properties* sliders =
        category ? SettingsPropertiesCatalog::GetInstance()->FindProperty(category->m_oUpgradeSettings.Get64()) : nullptr;
    if (!sliders) return;
    // The sliders of the car's category go in first, and the set-up is fetched afterwards, because
    // the upgrade levels are set on the sliders it holds. In the other order the levels would go
    // to the set-up from before.
    config->SetSetupProperties(sliders);
    BoxSettings* setup = config->GetSetupProperties();
    const SingleCarState* state = m_CareerOffice.FindCarState(vehicle);
    const DB::CareerCategoryUpgrade* upgrades = DB::FindCareerCategoryUpgrade(car->m_oCategory);
    if (!setup || !state || !upgrades) return;
    for (const ZUN::CObjectId& levelsId : upgrades->m_aUpgrades) {
        const DB::CareerUpgradeLevels* levels = DB::FindCareerUpgradeLevel(levelsId);
        BoxSettings::Setting* slider = levels ? setup->FindSetting(levels->m_oUpgrade.Get64()) : nullptr;
        if (!slider) continue;
        // Finds the car's level for this slider by the upgrade's id and takes the first match. A
        // negative level is set as 0, since the slider takes an unsigned value. An upgrade without
        // a state leaves the slider where it was.
        for (const UpgradeState& upgrade : state->UpgradeStates.m_aUpgradeState) {
            if (!upgrade.m_oUpgradeId.IsEqual(levels->m_oUpgrade)) continue;
            // The slider keeps its position within its own range.
            slider->SetValue(uint32_t(upgrade.Level > 0 ? upgrade.Level : 0));
            break;
        }
    }
}

// --- Playing an evolution's event

int32_t CareerConfig::StartEvolutionEvent(int32_t evolution)
{
    // Sets the evolution up with sponsors, car and driver, takes a container and starts its first
    // step. The answer is -1 for an unknown evolution and -2 when there is no container.
    if (evolution != 0 && evolution != 1) return -1;
    CareerEventEvolution& e = GetEventEvolution(evolution == 1);
    const DB::CareerEvent* event = DB::FindCareerEvent(e.EventId);
    if (event && event->m_oCategory.IsEqual(CategoryIds::kQEL)) {
        // The player's team car, and its team's sponsor for both places.
        const DB::CareerVehicle* car = DB::FindCareerVehicle(PlayerState.QELVehicle);
        // In the QEL category the player does not choose. The car of his team and the team's
        // sponsor replace the selections, and an unknown team leaves the evolution's sponsors as
        // they are.
        const DB::CareerQELTeamInfo* team = car ? DB::FindCareerTeamInfoByLinkedId(car->GetId()) : nullptr;
        if (team) e.PrimarySponsor = e.SecondarySponsor = team->m_oSponsor;
        if (car) e.SelectedCar = car->GetId();
    } else {
        e.PrimarySponsor = SelectedPrimarySponsor;
        e.SecondarySponsor = SelectedSecondarySponsor;
        if (event) {
            // The last of the allowed cars that the player bought.
            for (size_t i = event->m_AllowedVehicles.GetItemCount(); i-- > 0;) {
                const DB::VehicleEntry* entry = event->m_AllowedVehicles.GetItem(i);
                if (!entry) continue;
                // A career car by its key, or the career car of that vehicle.
                const DB::CareerVehicle* car = DB::FindCareerVehicle(entry->GetId());
                if (!car) car = DB::FindCareerVehicleByLinkedId(entry->GetId());
                if (!car) continue;
                // The row of the career car's index tells whether it was bought. If none of the
                // allowed cars was, the evolution keeps the car it had.
                if (VehiclesState.Get(CareerIds::kBought, int32_t(DB::GetCareerVehicleIndex(car->GetId())))) {
                    e.SelectedCar = car->GetId();
                    break;
                }
            }
        }
    }
    if (const DynamicPilot* pilot = GetFirstCustomPilot()) m_PlayerChoice.m_aoPilotKey[0] = pilot->GetId();
    SetRosterCar(e.SelectedCar);

    // The event index is raised only after a container was obtained, so a failed start does not
    // use up an event of the programme.
    CareerEventContainer* container = e.TakeContainer();
    if (!container) return -2;
    ++CurrentEventIndex;
    // The container gets the pool, the options, the player's choice, the event and the driver
    // before StartNextRace, because the first step already works with them.
    container->SetPool(&Pool);
    container->SetOptions(m_pOptions);
    container->SetRaceOptions(m_pRaceOptions);
    container->SetPlayerChoice(&m_PlayerChoice);
    if (event) container->SetCareerEvent(*event);
    container->Pilot = GetFirstCustomPilot();
    RaceEvent* race = nullptr;
    const int32_t step = container->StartNextRace(&race);
    // With a listener its answer replaces the code of the first step, so a caller sees the
    // container's own code only when no listener is set.
    return m_pEventListener ? m_pEventListener->OnCareerEventStarted(evolution) : step;
}

int32_t CareerConfig::StartEvolutionRace(int32_t evolution, RaceEvent** race)
{
    if (evolution != 0 && evolution != 1) return -1;
    CareerEventEvolution& e = GetEventEvolution(evolution == 1);
    if (!e.EventContainer) return -1;
    // Has to precede StartNextRace: the stage limit goes into the player's choice, which the
    // container was given when the event started.
    ApplyEventLength(e);
    // The player's driver races the car chosen for this event.
    SetRosterCar(e.SelectedCar);
    // The opponents the player does not meet are timed at the event's difficulty.
    if (const DB::CareerEvent* event = DB::FindCareerEvent(e.EventId))
        Opponents::GetInstance()->SetScale(event->m_fDifficultyMultiplier);
    // Other codes than kRaceReady go back unchanged, without touching the car's set-up or the
    // overprint, as there is then no race to prepare.
    const int32_t code = e.EventContainer->StartNextRace(race);
    if (code != EventContainer::kRaceReady) return code;
    // A race that is driven gets the player's car as the office has upgraded it.
    if (race) ApplyCareerCarSettings(*race);
    FillRaceOverprint(e);
    return code;
}

void CareerConfig::FillRaceOverprint(const CareerEventEvolution& e)
{
    OverprintConfig& o = m_OverprintConfig;
    // The stage counted within the rally running down the event's chain (none: the first).
    const EventContainer* rally = e.EventContainer ? e.EventContainer->FindInChain(kRallyContainerType) : nullptr;
    // Before the rally's first stage the index can be negative, and without a rally there is none.
    // Both show as stage 0.
    o.m_uiCurrentStage = rally && rally->GetCurrentEvent() > 0 ? rally->GetCurrentEvent() : 0;
    FillStageOverprint(o, m_PlayerChoice);
    const DB::CareerVehicle* car = DB::FindCareerVehicle(e.SelectedCar);
    if (const DB::Vehicle* vehicle = car ? DB::FindVehicle(car->m_oVehicleKey) : nullptr)
        o.m_szGaugeName = vehicle->m_szGaugeName.c_str();
}

void CareerConfig::ReleaseEvolutionEndedEvent(int32_t evolution)
{
    if (evolution != 0 && evolution != 1) return;
    if (CareerEventContainer* container = GetEventEvolution(evolution == 1).EventContainer)
        container->ReleaseEndedEvent();
}

int32_t CareerConfig::UpdateEventStatus(int32_t evolution)
{
    if (evolution != 0 && evolution != 1) return -1;
    CareerEventContainer* container = GetEventEvolution(evolution == 1).EventContainer;
    // Passes on the container's own code for the ended race. The -1 stands for an unknown
    // evolution or one that holds no event.
    return container ? container->EndRace() : -1;
}

int32_t CareerConfig::PrepareNextRace(int32_t evolution)
{
    // The race is received here and not handed out. Asking for it still matters, because
    // StartEvolutionRace sets up the player's car only for a race it was given.
    RaceEvent* race = nullptr;
    return StartEvolutionRace(evolution, &race);
}

bool CareerConfig::CollectRaceResults(int32_t evolution)
{
    if (evolution != 0 && evolution != 1) return false;
    CareerEventContainer* container = GetEventEvolution(evolution == 1).EventContainer;
    // Only between the end of the event's own championship, rally or tournament and the
    // end of the event: the event's end hands the player's place on, once.
    if (!container || container->IsEnded() || container->GetCurrentState() != FSM_MAIN || !container->IsLastEvent())
        return false;
    // True only when the container really processed the end. The state check above keeps a
    // repeated call from ending the event a second time.
    return container->EndRace() == EventContainer::kRaceEndProcessed;
}

// Counts by the same filter PickSponsorObjective uses, the secondary sponsor's known objectives of
// one context, so its valid numbers run from 0 to this count minus 1.
int32_t CareerConfig::CountSponsorHiddenObjectives(int32_t evolution, const ZUN::CObjectId& context) const
{
    if (evolution != 0 && evolution != 1) return 0;
    const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(GetEventEvolution(evolution == 1).SecondarySponsor);
    if (!sponsor) return 0;
    int32_t count = 0;
    for (const ZUN::CObjectId& id : sponsor->m_aHiddenObjectives)
        if (const DB::CareerHiddenObjective* objective = DB::FindCareerObjective(id);
            objective && objective->m_oContext.IsEqual(context))
            ++count;
    return count;
}

// Reports the objective the player has met, its sub-index and its sponsor level. The three outputs
// are written only when the answer is true and keep their old values otherwise. The four methods
// below fix the kind.
bool CareerConfig::GetPositionReward(int32_t evolution, const ZUN::CObjectId& kind, ZUN::CObjectId& earnedBy,
                                     int32_t& count, int32_t& value) const
{
    CareerObjectiveCheck check;
    if (!CheckEventObjective(evolution, kind, check) || !check.Objective) return false;
    earnedBy = check.Objective->GetId();
    count = check.SubIndex;
    value = check.Level;
    return true;
}

bool CareerConfig::GetStagePositionReward(int32_t evolution, ZUN::CObjectId& earnedBy, int32_t& count,
                                          int32_t& value) const
{
    return GetPositionReward(evolution, DB::kStageId, earnedBy, count, value);
}

bool CareerConfig::GetRallyPositionReward(int32_t evolution, ZUN::CObjectId& earnedBy, int32_t& count,
                                          int32_t& value) const
{
    return GetPositionReward(evolution, DB::kRallyId, earnedBy, count, value);
}

bool CareerConfig::GetTournamentPositionReward(int32_t evolution, ZUN::CObjectId& earnedBy, int32_t& count,
                                               int32_t& value) const
{
    return GetPositionReward(evolution, DB::kTournamentId, earnedBy, count, value);
}

bool CareerConfig::GetChampionshipPositionReward(int32_t evolution, ZUN::CObjectId& earnedBy, int32_t& count,
                                                 int32_t& value) const
{
    return GetPositionReward(evolution, DB::kChampionshipId, earnedBy, count, value);
}

// Closes an event in a fixed order: the place is recorded, the listener is told, the championship
// win is noted and the evolution is emptied.
void CareerConfig::FinishEvolutionEvent(int32_t evolution)
{
    if (evolution != 0 && evolution != 1) return;
    CareerEventEvolution& e = GetEventEvolution(evolution == 1);
    const DB::CareerEvent* event = DB::FindCareerEvent(e.EventId);
    int32_t position = -1;
    if (const ItemResults* mine = e.CareerResults.FindResult(LocalPlayer());
        mine && mine->GetTypeDescriptor()->IsA(kCareerEventItemResultsType)) {
        const auto* place = static_cast<const CareerEventItemResults*>(mine);
        // Only a real place reaches the palmares, since the record takes an unsigned number.
        // Without one the event ends unrecorded and adds nothing to GetCareerCompletion's earned
        // sum.
        if (place->GetHasPosition() && place->GetPosition() >= 0) {
            position = place->GetPosition();
            Palmares.RecordPalmaresResult(e.EventId, uint32_t(position));
        }
    }
    // Called before the evolution is dropped, so the listener can still read its event, results
    // and sponsors. HasQelChampionshipWin is not yet updated at this point.
    if (m_pEventListener) m_pEventListener->OnCareerEventFinished(evolution);
    if (position == 0 && event && event->m_oType.IsEqual(DB::kChampionshipId) && event->m_bIsOfficialEvent &&
        event->m_oCategory.IsEqual(CategoryIds::kQEL))
        HasQelChampionshipWin = true;

    DropEvolutionEvent(evolution);
}

void CareerConfig::DropEvolutionEvent(int32_t evolution)
{
    if (evolution != 0 && evolution != 1) return;
    // The evolution is ready for its next event.
    CareerEventEvolution& e = GetEventEvolution(evolution == 1);
    // Minus one marks that no objectives are drawn. GetObjectiveValue and GetObjectiveId answer
    // nothing while it stands.
    e.ObjectiveSeed = -1;
    // The container goes back to the pool before the pointer is cleared. The null pointer is what
    // makes GetActiveEvolutionIndex and IsProgramFinished treat the evolution as free.
    if (e.EventContainer) {
        if (e.Pool) e.Pool->Release(e.EventContainer);
        e.EventContainer = nullptr;
    }
    e.Seeds.Clear();
    e.EventId = ZUN::CObjectId();
    // The entries are reset but the list keeps its length. UpdateSponsorLevel ignores entries past
    // the end, so an emptied list would stop taking levels.
    for (int32_t& level : e.SponsorLevels) level = 0;
    e.CareerResults.Clear(false);
    // Sent after the event, the levels and the results are cleared, so subscribers find an empty
    // evolution.
    e.NotifyChanged();
    // A secondary event may have changed the roster. Going back to the primary event needs that
    // event's roster in the player's choice again.
    if (evolution == 1)
        if (const DB::CareerEvent* primary = DB::FindCareerEvent(PrimaryEventEvolution.EventId))
            m_PlayerChoice.SetRoster(primary->m_oRoster);
}

// --- Sponsor objectives

namespace {

// The first listed participant of a stage's results who is not the player.
ParticipantId FirstOpponent(const EventResult& stage, const ParticipantId& player)
{
    // The first listed item that is not the player's is the opponent. If there is none, an empty
    // participant is the answer.
    for (uint32_t i = 0; i < stage.GetCount(); ++i)
        if (const ItemResults* item = stage.GetResult(i); item && !item->GetParticipant().IsEqual(player))
            return item->GetParticipant();
    return ParticipantId();
}

bool IsFinishedBy(const EventResult* results, const ParticipantId& player, int32_t& index)
{
    // The index is given back even when the answer is false because the player retired; it is -1
    // only when he is not in the results or there are none.
    index = results ? results->FindResultIndex(player) : -1;
    if (index < 0) return false;
    const ItemResults* item = results->GetResult(uint32_t(index));
    if (item->GetTypeDescriptor()->IsA(kRallyItemResultsType))
        return !static_cast<const RallyItemResults*>(item)->IsRetired();
    if (item->GetTypeDescriptor()->IsA(kSingleStageItemResultsType))
        return !static_cast<const SingleStageItemResults*>(item)->IsRetired();
    // Items of other kinds are not asked about retirement here, so being listed is enough.
    return true;
}

// The place in the results of the driver's record; -1 for the empty id or no record.
int32_t FindDriverIndex(const EventResult& results, const ZUN::CObjectId& driver)
{
    // An empty id would otherwise match an item that has no driver id of its own.
    if (driver.IsEmpty()) return -1;
    for (uint32_t i = 0; i < results.GetCount(); ++i)
        if (const ItemResults* item = results.GetResult(i); item && item->GetGameObjHash().IsEqual(driver))
            return int32_t(i);
    return -1;
}

// A stage's damage limit on one car part: the part (a body area of the damage
// configuration, as the objective's text names it) ended the stage with its damage share
// below the start of the damage level the limit names by number; the first level (no
// damage) asks for none at all. An area or level the configuration does not hold cannot be
// met.
bool IsPartWithinDamage(const VehicleDamages& record, const DB::CareerCarDamage& limit)
{
    const DB::VehicleDamageConfig* config = DB::GetDamageConfig();
    const DB::VehicleDamageArea* const* area = config ? config->m_aDamageAreas.Get(limit.m_oCarPart) : nullptr;
    if (!area || !*area || limit.m_iCarDamage < 0 || size_t(limit.m_iCarDamage) >= config->m_aDamageLevels.Count())
        return false;
    // If the levels start at 0, 0.1 and 0.4, limit 1 allows damage below 0.1: 0.05 meets it and
    // 0.1 does not. Limit 0 allows 0, which nothing can be below, so there a damage within 0.001
    // of zero is accepted.
    const float allowed = config->m_aDamageLevels[size_t(limit.m_iCarDamage)].DamageStart;
    const float damage = record.AreaDamage(limit.m_oCarPart);
    return damage < allowed || (!(allowed > 0.0f) && std::fabs(damage - allowed) <= 0.001f);
}

// Results of the running container of a class, else of the one that ended last.
EventContainer* RunningOrEnded(EventContainer* root, const ZUN::TypeDescriptor& type)
{
    if (!root) return nullptr;
    // The running container comes first, so a result from an earlier rally or stage is used only
    // when none of that class is running.
    EventContainer* c = root->FindInChain(type);
    return c ? c : root->FindEndedOf(type);
}

} // namespace

// Selects the sponsor's objective for a kind of event and tests the player's results against it.
// False can mean "not met" or "cannot be tested", but the objective and its level are filled in as
// far as they were found, so a caller can still name them.
bool CareerConfig::CheckEventObjective(int32_t evolution, const ZUN::CObjectId& kind, CareerObjectiveCheck& out) const
{
    out = CareerObjectiveCheck();
    if (evolution != 0 && evolution != 1) return false;
    const CareerEventEvolution& e = GetEventEvolution(evolution == 1);
    const DB::CareerEvent* event = DB::FindCareerEvent(e.EventId);
    if (!event) return false;
    auto level = [&](size_t entry) { return entry < e.SponsorLevels.Count() ? e.SponsorLevels[entry] : 0; };
    const ParticipantId player = LocalPlayer();
    const bool championship = event->m_oType.IsEqual(DB::kChampionshipId);
    EventContainer* root = e.EventContainer;
    EventContainer* champ = championship ? RunningOrEnded(root, kChampionshipContainerType) : nullptr;
    // Rally and stage objectives of a championship are chosen by the current rally. Before the
    // first one the index is negative and counts as 0; other events stay at 0.
    if ((kind.IsEqual(DB::kRallyId) || kind.IsEqual(DB::kStageId)) && champ)
        out.SubIndex = champ->GetCurrentEvent() < 0 ? 0 : champ->GetCurrentEvent();
    // The seed is fixed for the event, so the same objective comes out in each check and in
    // GetObjectiveId.
    const uint32_t seed = uint32_t(e.ObjectiveSeed);

    if (kind.IsEqual(DB::kTournamentId)) {
        out.Level = level(1);
        out.Objective = SelectCareerObjective(DB::kTournamentId, *event, 0, out.Level, e.LongRally, seed);
        EventContainer* cup = RunningOrEnded(root, kTournamentContainerType);
        const EventResult* results = cup ? cup->GetResults() : nullptr;
        if (!out.Objective || !results || !out.Objective->GetTypeDescriptor()->IsA(DB::CareerTournamentObjective::kType))
            return false;
        // The phases are the halvings that lead from the field to one winner. For 8 entries n runs
        // 8, 4, 2, 1 and gives 3. For 6 the loop also reaches 1, but 6 & 5 is not 0, so the number
        // stays -1, as it does for an empty field.
        int32_t phases = -1;
        for (uint32_t n = results->GetCount(), p = 0; n > 0; n >>= 1, ++p)
            if (n == 1) phases = (results->GetCount() & (results->GetCount() - 1)) == 0 ? int32_t(p) : -1;
        return TestTournamentObjective(static_cast<const DB::CareerTournamentObjective&>(*out.Objective), *results,
                                       phases, player);
    }
    if (kind.IsEqual(DB::kChampionshipId)) {
        out.Level = level(0);
        out.Objective = SelectCareerObjective(DB::kChampionshipId, *event, 0, out.Level, e.LongRally, seed);
        const EventResult* standings = champ ? champ->GetResults() : nullptr;
        if (!out.Objective || !standings ||
            !out.Objective->GetTypeDescriptor()->IsA(DB::CareerChampionshipObjective::kType))
            return false;
        // Collects the results of the rallies held so far. The pointers belong to the
        // championship's history and are used just for this one test.
        std::vector<const EventResult*> rallies;
        for (size_t i = 0; i < champ->GetHistory().GetSlotCount(); ++i)
            if (const EventHistoryItem* item = champ->GetHistory().GetSlot(i)) rallies.push_back(&item->GetResults());
        return TestChampionshipObjective(static_cast<const DB::CareerChampionshipObjective&>(*out.Objective),
                                         *standings, rallies.data(), rallies.size(), player);
    }
    if (kind.IsEqual(DB::kRallyId)) {
        out.Level = level(1);
        out.Objective = SelectCareerObjective(DB::kRallyId, *event, size_t(out.SubIndex), out.Level, e.LongRally, seed);
        EventContainer* rally = RunningOrEnded(root, kRallyContainerType);
        if (!out.Objective || !rally || !out.Objective->GetTypeDescriptor()->IsA(DB::CareerRallyObjective::kType))
            return false;
        const auto& o = static_cast<const DB::CareerRallyObjective&>(*out.Objective);
        int32_t index = -1;
        if (!IsFinishedBy(rally->GetResults(), player, index)) return false;
        // The conditions are joined: each one the objective has must hold, and one it does not
        // have is skipped. An objective without conditions is met by finishing.
        bool met = true;
        // The index counts from 0 and the place from 1: index 2 is third place and meets a
        // position to reach of 3.
        if (o.m_bHasPositionToReach) met = met && index + 1 <= o.m_iPositionToReach;
        if (o.m_bHasStagesToWin) {
            int32_t won = 0;
            for (size_t i = 0; i < rally->GetHistory().GetSlotCount(); ++i)
                if (const EventHistoryItem* stage = rally->GetHistory().GetSlot(i))
                    won += stage->GetResults().FindResultIndex(player) == 0 ? 1 : 0;
            met = met && won >= o.m_iStagesToWin;
        }
        if (o.m_bHasTimeToBeat) {
            const DB::CareerVehicle* car = DB::FindCareerVehicle(e.SelectedCar);
            const float target = DB::GetScaledRallyIdealTime(m_PlayerChoice.m_oRallyKey,
                                                             car ? car->m_oCategory : ZUN::CObjectId(), e.LongRally,
                                                             o.m_fTimeToBeat);
            const auto* mine = static_cast<const RallyItemResults*>(rally->GetResults()->GetResult(uint32_t(index)));
            // The player must be faster by at least 0.001. Matching the target exactly is not
            // enough.
            met = met && target - mine->GetTotalTime() >= 0.001f;
        }
        return met;
    }
    if (kind.IsEqual(DB::kStageId)) {
        out.Level = level(2);
        EventContainer* stage = RunningOrEnded(root, kBaseStageContainerType);
        const DB::Track* track = DB::FindTrack(m_PlayerChoice.m_oTrackKey);
        if (event->m_oType.IsEqual(DB::kTournamentId) || (track && track->m_bIsSuperSingleStage)) {
            // The career's one fixed objective: ahead of the first opponent.
            out.SubIndex = 0;
            const DB::CareerObjectives* objectives = DB::GetCareerObjectives();
            out.Objective = objectives ? &objectives->m_SSSObjective : nullptr;
            const EventResult* results = stage ? stage->GetResults() : nullptr;
            if (!out.Objective || !results) return false;
            // Here the sponsor plays no part in the choice. The rival is whoever is listed first
            // beside the player in this stage's results.
            return TestSuperSpecialStageObjective(objectives->m_SSSObjective, *results, FirstOpponent(*results, player),
                                                  player);
        }
        out.Objective = SelectCareerObjective(DB::kStageId, *event, size_t(out.SubIndex), out.Level, e.LongRally, seed);
        if (!out.Objective || !stage || !out.Objective->GetTypeDescriptor()->IsA(DB::CareerStageObjective::kType))
            return false;
        const auto& o = static_cast<const DB::CareerStageObjective&>(*out.Objective);
        int32_t index = -1;
        if (!IsFinishedBy(stage->GetResults(), player, index)) return false;
        bool met = !o.m_bHasPosition || index + 1 <= o.m_iPosition;
        if (o.m_bHasNumberOfGreenSectors)
            met = met && int64_t(m_StageStats.m_uGreenSectors) >= int64_t(o.m_iNumberOfGreenSectors);
        if (o.m_bHasDontUseRewind) met = met && !m_StageStats.m_bRewindUsed;
        // A missing limit fails the objective. With the flag set and an empty list there is
        // nothing to break.
        if (o.m_bCarDamageGiven)
            for (const DB::CareerCarDamage* limit : o.m_aCarDamage)
                met = met && limit && IsPartWithinDamage(m_VehicleDamages, *limit);
        if (o.m_bHasDriverToBeatLevel) {
            // The rival is the one the pages name: drawn from the tier with the event's seed.
            ZUN::CObjectId rival;
            DB::PickPilotTierDriver(rival, seed, m_PlayerChoice.m_oTrackKey, m_PlayerChoice.m_oCurrentRosterKey,
                                    o.m_iDriverToBeatLevel);
            // A lower index is a better place, so the player must stand before the rival. The -1
            // of a rival who is not listed is tested separately, as it would otherwise look like
            // the best place.
            const int32_t rivalIndex = FindDriverIndex(*stage->GetResults(), rival);
            // A rival who did not drive the stage cannot be beaten on it.
            met = met && rivalIndex >= 0 && index < rivalIndex;
        }
        return met;
    }
    return false;
}

bool CareerConfig::CheckStageObjective(int32_t evolution, CareerObjectiveCheck& out) const
{
    return CheckEventObjective(evolution, DB::kStageId, out);
}

bool CareerConfig::CheckTournamentObjective(int32_t evolution, CareerObjectiveCheck& out) const
{
    return CheckEventObjective(evolution, DB::kTournamentId, out);
}

bool CareerConfig::CheckRallyObjective(int32_t evolution, CareerObjectiveCheck& out) const
{
    return CheckEventObjective(evolution, DB::kRallyId, out);
}

bool CareerConfig::CheckChampionshipObjective(int32_t evolution, CareerObjectiveCheck& out) const
{
    return CheckEventObjective(evolution, DB::kChampionshipId, out);
}

uint32_t CareerConfig::GetObjectiveValue(int32_t evolution, const ZUN::CObjectId& level, int32_t /*sponsorIndex*/,
                                         int32_t /*rally*/, int32_t /*stage*/) const
{
    if (evolution != 0 && evolution != 1) return 0;
    const CareerEventEvolution& e = GetEventEvolution(evolution == 1);
    // No event or no drawn seed gives 0. The same seed serves the four known kinds, and the kind
    // itself separates them when an objective is selected.
    if (e.EventId.IsEmpty() || e.ObjectiveSeed == -1) return 0;
    const bool known = level.IsEqual(DB::kChampionshipId) || level.IsEqual(DB::kRallyId) ||
                       level.IsEqual(DB::kTournamentId) || level.IsEqual(DB::kStageId);
    return known ? uint32_t(e.ObjectiveSeed) : 0;
}

ZUN::CObjectId CareerConfig::GetObjectiveId(int32_t evolution, const ZUN::CObjectId& level, int32_t rally,
                                            int32_t /*stage*/, int32_t sponsorIndex, int32_t sponsorLevel) const
{
    if (evolution != 0 && evolution != 1) return ZUN::CObjectId();
    const CareerEventEvolution& e = GetEventEvolution(evolution == 1);
    const DB::CareerEvent* event = DB::FindCareerEvent(e.EventId);
    if (!event || e.ObjectiveSeed == -1) return ZUN::CObjectId();
    const uint32_t seed = GetObjectiveValue(evolution, level, sponsorIndex, rally, 0);
    // Uses the same selection as CheckEventObjective and gives the same id when the rally and
    // level agree. The level comes from the caller here, so objectives of other levels can be
    // shown too. A negative rally counts as the first.
    const DB::CareerBaseObjective* objective =
        SelectCareerObjective(level, *event, size_t(rally < 0 ? 0 : rally), sponsorLevel, e.LongRally, seed);
    return objective ? objective->GetId() : ZUN::CObjectId();
}

void CareerConfig::SubscribeToEventEvolution(SubscriberHelper<ICareerEventEvolutionSubscriber>& helper)
{
    // Without an active event the helper is left as it was. With one, it is tied to that
    // evolution's changes and not to the other's, so it has to be subscribed again when the active
    // evolution changes.
    const int32_t active = GetActiveEvolutionIndex();
    if (active < 0) return;
    helper.SetPublisher(&GetEventEvolution(active == 1).Changes);
}

// --- Completed rallies

void CareerConfig::CollectCompletedRallies(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t evolution) const
{
    // Adds the rallies the player finished without retiring to the caller's list, which is not
    // cleared first. Only championship and rally events have any to add.
    if (evolution != 0 && evolution != 1) return;
    const CareerEventEvolution& e = GetEventEvolution(evolution == 1);
    const DB::CareerEvent* event = DB::FindCareerEvent(e.EventId);
    CareerEventContainer* container = e.EventContainer;
    if (!event || !container) return;
    const ParticipantId player = LocalPlayer();
    auto completed = [&](const EventResult& results) {
        int32_t index = -1;
        return IsFinishedBy(&results, player, index);
    };
    auto append = [&](const DB::Rally* rally) {
        // The id added is that of the rally found through the first stage, which may differ from
        // the record the event names. A rally without stages cannot be looked up and is left out.
        if (!rally || rally->m_aStage.Empty()) return;
        if (const DB::Rally* available = DB::FindRallyOfStage(rally->m_aStage[0])) out.PushBack(available->GetId());
    };
    if (event->m_oType.IsEqual(DB::kChampionshipId)) {
        const DB::Championship* championship = DB::FindChampionship(event->m_oChampionshipId);
        if (!championship) return;
        // The championship in progress, or once it has ended the one that ended.
        EventContainer* season = RunningOrEnded(container, kChampionshipContainerType);
        if (!season) return;
        ZUN::CGrowableArray<EventHistoryItem*> items;
        season->GetHistoryItems(items);
        const int32_t current = season->GetCurrentEvent();
        for (size_t i = 0; i < items.Count(); ++i) {
            // The history item and the championship's rally share the same number, so the bound on
            // the rally list is checked before it is indexed.
            if (items[i] && completed(items[i]->GetResults()) && i < championship->m_aRally.Count())
                append(DB::FindRally(championship->m_aRally[i]));
            // As in CountPowerStageWins, the test comes after the item, so the current rally is
            // included and the first is looked at even when the index is -1.
            if (int64_t(i) + 1 > int64_t(current)) break;
        }
    } else if (event->m_oType.IsEqual(DB::kRallyId)) {
        // A single rally counts only once it has ended; one still running is not looked at.
        EventContainer* rally = container->FindEndedOf(kRallyContainerType);
        if (rally && rally->GetResults() && completed(*rally->GetResults())) append(DB::FindRally(event->m_oRallyId));
    }
}

// --- The player's car

SingleCarState* CareerConfig::FillPlayerCarSetup(const ZUN::CObjectId& carId, PlayerCarSetup& out)
{
    // An unknown car answers null before anything is written to the set-up. Otherwise the answer
    // points into the office's car list and belongs to it.
    SingleCarState* car = m_CareerOffice.FindCarState(carId);
    if (!car) return nullptr;
    const CareerCarCustomization& look = car->CustomizationStates;
    out.Livery = look.Livery;
    const DB::CareerLivery* livery = DB::FindCareerLivery(look.Livery);
    // A livery the database does not know is taken to have one paint.
    out.PaintCount = livery ? livery->m_iNumberOfPaints : 1;
    const ZUN::CObjectId* colors[PlayerCarSetup::kColorCount] = {&look.PrimaryColor, &look.SecondaryColor,
                                                                &look.ThirdColor};
    for (size_t i = 0; i < PlayerCarSetup::kColorCount; ++i) {
        const DB::CareerColor* color = DB::FindCareerColor(*colors[i]);
        // An unknown colour leaves that place of the set-up as the caller gave it, so a default
        // filled in beforehand survives.
        if (!color) continue;
        out.Colors[i] = color->GetArgb();
    }
    if (const DynamicPilot* pilot = GetFirstCustomPilot()) {
        out.Nation = pilot->GetNation();
        out.CodriverNation = pilot->GetCodriverNation();
        out.Name = pilot->GetShortName();
        out.CodriverName = pilot->GetCodriverShortName();
        out.NumberPlate.SetText(DynamicPilot::FieldText(pilot->m_szNumberPlate));
        out.Number = pilot->GetNumber();
        out.TyreManufacturer = pilot->GetTyreManufacturer();
    }
    if (const DynamicTeam* team = GetFirstCustomTeam()) out.TeamName = team->GetText();
    // Both are reset first, because a set-up used before may carry another car's team. A car can
    // have the team entry and still an empty team id, when no database team races its vehicle.
    out.HasTeamEntry = false;
    out.TeamId = ZUN::CObjectId();
    if (DB::FindCareerTeamInfoByLinkedId(carId)) {
        out.HasTeamEntry = true;
        // The database team racing the career car's vehicle.
        const DB::CareerVehicle* careerCar = DB::FindCareerVehicle(carId);
        if (const DB::ITeam* team = careerCar ? DB::FindTeamByRecordId(careerCar->m_oVehicleKey) : nullptr)
            out.TeamId = team->GetId();
    }
    // During an event the car shows the sponsors that event was started with. Outside one it shows
    // the current selections.
    const int32_t active = GetActiveEvolutionIndex();
    if (active < 0) {
        out.PrimarySponsor = SelectedPrimarySponsor;
        out.SecondarySponsor = SelectedSecondarySponsor;
    } else {
        const CareerEventEvolution& e = GetEventEvolution(active == 1);
        out.PrimarySponsor = e.PrimarySponsor;
        out.SecondarySponsor = e.SecondarySponsor;
    }
    // Set last, when the other fields are filled, so it does not announce a half-finished set-up.
    out.Ready = 1;
    return car;
}

} // namespace GameData
