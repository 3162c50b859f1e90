/*
 * Runs the career mode around one career record, which the modules share by address. The
 * constructor wires modules, save files and listeners to it, and the destructor takes those ties
 * off again. Menu events arrive in OnEvent, are looked up in a table, and are answered with the
 * label the flow follows next. A race leaves through OnExitToRace and returns through OnRaceExit;
 * BookRace then closes the stage, the rally and the championship in that order, grants what each
 * pays and stores the label to return by. The active event slot steers all this, and a negative
 * one means that no event runs.
 */
#include "game/career/CareerMacroController.h"

#include "game/flow/modules/EventChainResultsCalculator.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>

#include "fsm/FSMParameterList.h"
#include "game/gamedata/containers/CareerEventContainer.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/flow/director/GDController.h"
#include "game/flow/modes/GameModeTable.h"
#include "game/flow/machine/DataQueryModule.h"
#include "game/flow/modules/StartupModules.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/gamelib/VehicleCfg.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/stats/ProfileValueTable.h"
#include "game/gamedata/stats/observer/QELRaceObserver.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/career/CareerHiddenObjective.h"
#include "libs/db/StageRecords.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PublishNamedObject.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/SaveSystemLayer.h"

namespace {

// The one event whose reward page OnRewardCheck skips.
const ZUN::CObjectId kFirstEvent{"Event_00"};
// The names under which BindSave finds the three files of the career package.
const ZUN::CObjectId kHeaderFile{"Header"};
const ZUN::CObjectId kBodyFile{"Body"};
const ZUN::CObjectId kProfileFile{"Profile"};

// Only `text` is folded, and only the letters a to z, so `upper` must already be in capitals.
// Neither may be null.
bool EqualsIgnoringCase(const char* text, const char* upper)
{
    for (; *text && *upper; ++text, ++upper) {
        const char c = (*text >= 'a' && *text <= 'z') ? char(*text - 'a' + 'A') : *text;
        if (c != *upper) return false;
    }
    // Both must end together: "NON" does not match "NONE".
    return *text == *upper;
}

} // namespace

CareerMacroController::CareerMacroController(void* package)
    : SavingGameModeMacroController(package, SaveGame::CareerSaveHelper::kPackageId, "SAVE_GoToNewCareer"),
      m_pConfig(std::make_unique<GameData::CareerConfig>()),
      m_pSaveHeader(std::make_unique<SaveGame::CareerSaveHeader>()),
      m_pSaveHelper(std::make_unique<SaveGame::CareerSaveHelper>())
{
    GameData::CareerConfig& career = *m_pConfig;
    m_program.SetCareer(&career);
    m_program.SetListener(this);
    career.SetEventListener(this);
    // A save short of room for the ended championship's standings carries the most of them
    // that fits.
    career.SetEndedChampionshipFitter([this](size_t room) { return m_program.PackEndedChampionship(room); });
    // The first steps follow the menus the director shows (none without a director).
    CGDController* director = CGDController::GetInstance();
    // Made once the record is ready, and before the module list below, which takes its address.
    m_pTutorial = std::make_unique<CareerTutorialModule>(&career, director ? &director->GetStateEventPublisher() : nullptr);

    // The career's driver is the player's pilot, always.
    career.m_PlayerChoice.m_aoPilotKey[0] = kPlayerPilot;
    // The choices are the career's own record, read where the career writes them: the race
    // and its pages see the event's roster, track and car as the career set them last.
    m_playerChoices.SetCurrentRecord(&career.m_PlayerChoice);

    // The career's results follow its chain of events like every offline mode's.
    m_inRaceResults.SetCalculator(std::make_unique<EventChainResultsCalculator>());
    // Registered before the calls further down, since modules find each other through this
    // controller: the owned car list, for one, asks it for the buyable items.
    for (IModule* module : std::initializer_list<IModule*>{
             &m_inRaceResults, &m_playerChoices, &m_customCharacters, &m_customTeam, &m_program, &m_unlockables,
             &m_buyables, m_pTutorial.get(), &m_office, &m_state, &m_cars, &m_stats, &m_ghost, &m_raceBehaviours})
        RegisterModule(module);
    m_raceBehaviours.AddListener(&m_ghost);
    m_pGhostStore = std::make_unique<GameData::GhostStore>(*m_pGhostSlots);
    m_ghost.SetGhostData(m_pGhostStore.get());

    m_pSaveHelper->SetConfig(&career);
    RegisterModeSaveHelper(SaveGame::CareerSaveHelper::kHelperName, m_pSaveHelper.get());
    BindSave(true);

    // The people and the team modules are given the same pilot, so the driver's name and the car's
    // number end up in one record.
    m_customCharacters.SetRecords(career.GetFirstCustomPilot(), &career.m_CareerOffice);
    m_customTeam.SetRecords(career.GetFirstCustomPilot(), career.GetFirstCustomTeam());
    m_unlockables.SetCareer(&career);
    m_buyables.SetCareer(&career);
    m_office.SetCareer(&career);
    m_state.SetCareer(&career);
    m_stats.SetCareer(&career);
    m_cars.SetCareer(&career);
    // Needs the buyable items registered and given their career first, because they decide which
    // cars count as bought.
    m_cars.RebuildOwnedCars();
    // The menus' pool car is empty until a first draw, so one is made here.
    m_cars.DrawNextOwnedCar();

    if (ISoundProviderConfig* sound = GetModule<ISoundProviderConfig>()) sound->SetGameModeCode(kSoundProviderValue);
    SetStatsModeHash(kModeHash);
    // Other code finds the record by this name and reads m_achievement in place, so the name must
    // be withdrawn before the controller goes.
    ZUN::PublishNamedObject(::GetGlobalMetadataRegistry(), kAchievementName, &m_achievement);
    // The race observer steps the stage's hidden objectives in the career's races, which
    // tells their HUD when the player drives into an objective's stretch.
    if (QELRaceObserver* observer = QELRaceObserver::GetInstance()) observer->AddChild(&career.GetStageStats());
    // Last, once nothing can fail any more: a half-built career must not stay listed below.
    if (IDataQueryModule* queries = GetModule<IDataQueryModule>()) {
        // From here on outside code can call back into this object with questions.
        queries->AddQueryProvider(this);
        m_pTutorial->RegisterAsQueryProvider();
    }
}

CareerMacroController::~CareerMacroController()
{
    // The ties are cut while all members still exist. The race observer and the registry outlive
    // this controller and would otherwise keep pointers into it.
    m_program.SetListener(nullptr);
    if (QELRaceObserver* observer = QELRaceObserver::GetInstance()) observer->RemoveChild(&m_pConfig->GetStageStats());
    m_pConfig->SetEventListener(nullptr);
    m_pConfig->SetEndedChampionshipFitter(nullptr);
    if (ZUN::CXR_MetadataRegistryContext* registry = ::GetGlobalMetadataRegistry()) registry->Unregister(kAchievementName);
    if (IDataQueryModule* queries = GetModule<IDataQueryModule>()) {
        m_pTutorial->UnregisterAsQueryProvider();
        queries->RemoveQueryProvider(this);
    }
    // Takes the header and the career record out of the save bindings before their owners delete
    // them.
    BindSave(false);
    SetStatsModeHash(0);
}

// Turns running out of memory into a null result for the caller; other exceptions pass through.
std::unique_ptr<CareerMacroController> CareerMacroController::Create(void* package)
{
    try {
        return std::make_unique<CareerMacroController>(package);
    } catch (const std::bad_alloc&) {
        // Every part built so far is gone again with the unwinding.
        return nullptr;
    }
}

// Ties the package's three files to live objects or, with false, unties them. Every target is
// optional: a binding that is not found is skipped and the others are still set.
void CareerMacroController::BindSave(bool bind)
{
    const ZUN::CObjectId& package = SaveGame::CareerSaveHelper::kPackageId;
    if (SaveSystem::SaveSystemLayer* layer = Layer()) layer->SetPackageBinding(package, bind);
    if (auto* saves = dynamic_cast<SaveSystemModule*>(GetModule<ISaveSystemModule>())) {
        SaveSystem::MetadataTargetBinder* header = saves->FindBinding(package, kHeaderFile);
        SaveSystem::MetadataTargetBinder* body = saves->FindBinding(package, kBodyFile);
        SaveSystem::RawBufferTargetBinder* profile = saves->FindMemoryBinding(package, kProfileFile);
        if (bind) {
            m_pSaveHeader->SetSource(this);
            if (header) header->BindObject(m_pSaveHeader.get());
            if (body) body->BindObject(m_pConfig.get());
            // The shared file keeps the signed-in profile's small values beside every slot.
            static constexpr uint64_t kProfileValues = ZUN::Hash64("ProfileValueTable");
            auto* values = static_cast<GameStats::ProfileValueTable*>(dblib::GetGameStatsRegistry()->Find(kProfileValues));
            // With nobody signed in the index is negative and is raised to 0, so the first row is
            // used. Without the table there is no row and the profile file stays unbound.
            int32_t* row = values ? values->GetRowValues(std::max(values->GetFirstSignedIn(), 0)) : nullptr;
            // The binding works on the table's row itself, not on a copy, so the row must stay in
            // place until the false call resets the binding to null.
            if (profile && row) profile->Init(row, uint32_t(GameStats::ProfileValueTable::kRowBytes), 0, nullptr);
        } else {
            m_pSaveHeader->SetSource(nullptr);
            if (header) header->ReleaseObject();
            if (body) body->ReleaseObject();
            if (profile) profile->Init(nullptr, 0, 0, nullptr);
        }
    }
    m_saveBound = bind;
}

namespace {
// A name into a header's fixed room: cut to leave its last unit 0.
template <size_t N>
void CopyHeaderName(char16_t (&to)[N], std::u16string_view name)
{
    // One unit is held back for the ending zero: with room for 16, a name of 20 units is cut to
    // 15.
    const size_t n = std::min(name.size(), N - 1);
    std::copy_n(name.begin(), n, to);
    // The rest is filled with zeros to the end, so no tail of a longer earlier name is saved with
    // the header.
    std::fill(to + n, to + N, u'\0');
}
} // namespace

void CareerMacroController::FillSaveHeader(SaveGame::BaseSaveHeader& header) const
{
    // A header of another kind is left untouched.
    auto* career = dynamic_cast<SaveGame::CareerSaveHeader*>(&header);
    if (!career) return;
    CopyHeaderName(career->m_PlayerName, m_customCharacters.GetDriverName());
    CopyHeaderName(career->m_TeamName, m_customTeam.GetTeamName());
    career->m_RepLevel = DB::GetCareerReputationLevel(m_pConfig->PlayerState.Reputation);
    career->m_Completion = int32_t(m_pConfig->GetCareerCompletion());
    career->m_Season = int32_t(m_pConfig->GetSeasonIndex());
}

// Marks the achievement statistics with the running mode. The destructor passes 0 to take the mark
// off, and nothing happens while the statistics container is not registered.
void CareerMacroController::SetStatsModeHash(uint64_t hash)
{
    static constexpr uint64_t kStatsContainerKey = ZUN::Hash64("StatsContainer");
    if (auto* stats = static_cast<GameStats::StatsContainer*>(dblib::GetGameStatsRegistry()->Find(kStatsContainerKey)))
        stats->m_oAchievementStats.m_uiModeHash = hash;
}

bool CareerMacroController::Query(const char* question, std::u16string& answer) const
{
    // False means that the question is not answered here, and `answer` is then left as it was.
    if (!question || !EqualsIgnoringCase(question, "SALARY_COST")) return false;
    const ICareerOffice* office = GetModule<ICareerOffice>();
    if (!office) return false;
    // The largest 32-bit number has ten digits, so sixteen characters are enough with the ending
    // zero.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", uint32_t(office->GetTotalSalaries()));
    // Digits are plain ASCII, so widening them one by one gives valid UTF-16.
    answer.assign(digits, digits + std::char_traits<char>::length(digits));
    return true;
}

// --- The menu flow's events

struct CareerMacroController::FlowEvent {
    // Compared exactly, capitals included.
    const char* name;
    // Does the event's work and returns the label to fire; null fires nothing, for an answer that
    // has already fired its own.
    const char* (*answer)(CareerMacroController& career);
};

// Searched from the top, and the first equal name ends the search. The lambdas capture nothing, so
// they fit a plain function pointer and the table needs no controller of its own.
const CareerMacroController::FlowEvent CareerMacroController::kFlowEvents[] = {
    {"LOADED_CAREER", [](CareerMacroController& c) { return c.OnLoadedCareer(); }},
    {"CHOOSE_CAREER_FLOW", [](CareerMacroController& c) { return c.OnChooseCareerFlow(); }},
    {"GOTO_SEASON_END", [](CareerMacroController& c) { return c.OnSeasonEnd(); }},
    {"REWARD_CHECK", [](CareerMacroController& c) { return c.OnRewardCheck("toSkippedReward", "toReward"); }},
    {"EE_REWARD_CHECK", [](CareerMacroController& c) { return c.OnRewardCheck("toEESkippedReward", "toEEReward"); }},
    {"EE_PRIZE_CHECK",
     [](CareerMacroController& c) { return c.OnPrizeCheck("toEESkippedPrize", "toEventEndedCareerPrizes"); }},
    {"PRIZE_CHECK", [](CareerMacroController& c) { return c.OnPrizeCheck("toSkippedPrize", "toCareerPrizes"); }},
    {"EE_RD_REPORT_CHECK",
     [](CareerMacroController& c) {
         // The RD rows ask about the garage, the PR rows about the office. The label for the shown
         // page comes first here, while the reward and prize checks take the skipped one first.
         return c.OnReportCheck(GameData::CareerIds::kGarage, "toEECareerReportRD", "toEESkippedRDReport");
     }},
    {"RD_REPORT_CHECK",
     [](CareerMacroController& c) {
         return c.OnReportCheck(GameData::CareerIds::kGarage, "toCareerReportRD", "toSkippedRDReport");
     }},
    {"EE_PR_REPORT_CHECK",
     [](CareerMacroController& c) {
         return c.OnReportCheck(GameData::CareerIds::kOffice, "toEECareerReportPR", "toEESkippedPRReport");
     }},
    {"PR_REPORT_CHECK",
     [](CareerMacroController& c) {
         return c.OnReportCheck(GameData::CareerIds::kOffice, "toCareerReportPR", "toSkippedPRReport");
     }},
    {"CC_RD_REPORT_CHECK",
     [](CareerMacroController& c) {
         return c.OnReportCheck(GameData::CareerIds::kGarage, "toCCCareerReportRD", "toCCSkippedRDReport");
     }},
    {"CC_PR_REPORT_CHECK",
     [](CareerMacroController& c) {
         return c.OnReportCheck(GameData::CareerIds::kOffice, "toCCCareerReportPR", "toCCSkippedPRReport");
     }},
    {"SP_RD_REPORT_CHECK",
     [](CareerMacroController& c) {
         return c.OnReportCheck(GameData::CareerIds::kGarage, "toSPCareerReportRD", "toSPSkippedRDReport");
     }},
    {"SP_PR_REPORT_CHECK",
     [](CareerMacroController& c) {
         return c.OnReportCheck(GameData::CareerIds::kOffice, "toSPCareerReportPR", "toSPSkippedPRReport");
     }},
    {"NEW_SEASON_REPORT_END",
     [](CareerMacroController& c) {
         // The reports have been seen. With the counts at zero, a later report check finds only
         // research finished after this point.
         c.m_office.ClearAllLatestResearchedCounts();
         return "GoTo_SAVE_TO_CareerMainMenu";
     }},
    {"SKIP_ENDED",
     [](CareerMacroController& c) {
         c.m_office.ClearAllLatestResearchedCounts();
         // The reports of the skip of the season's last event: the season's end is next.
         return c.m_program.IsSeasonOver() ? "GoTo_SeasonEnd" : "GoTo_CareerCalendar";
     }},
    {"RALLY_ENDED", [](CareerMacroController& c) { return c.OnRallyEnded(); }},
    {"EVENT_ENDED", [](CareerMacroController& c) { return c.OnEventEnded(); }},
    {"CHECK_QEL_PROGRAM", [](CareerMacroController& c) { return c.OnCheckQelProgram(); }},
    // The events of a programme the database holds are on the calendar; a career whose
    // programme it does not hold (a new career's first programme missing), or whose programme
    // has no event left to run (every one of them done), chooses one first.
    {"CHECK_RACE_PROGRAM",
     [](CareerMacroController& c) {
         ZUN::CObjectId event, race;
         c.m_program.GetNextEvent(event, race);
         return DB::FindCareerRaceProgram(c.m_program.GetSelectedProgram()) && DB::FindCareerEvent(event)
                    ? "GoTo_CareerCalendar"
                    : "ProgramSelectionLabel";
     }},
    {"GOTO_DATE_OF_FIRST_EVENT",
     [](CareerMacroController& c) {
         c.GoToDateOfFirstEvent();
         return "toSPCheckRDReport";
     }},
    {"PAY_CONTRACTS", [](CareerMacroController& c) { return c.OnPayContracts(); }},
    {"NEW_SEASON",
     [](CareerMacroController& c) {
         c.m_pConfig->StartNextSeason();
         return "ProgramSelectionLabel";
     }},
    {"SIMULATE_EVENT",
     [](CareerMacroController& c) {
         const int32_t slot = c.m_pConfig->GetActiveEvolutionIndex();
         c.m_pConfig->UpdateEventStatus(slot);
         // Any other status means that the event still has a race to run, so the flow moves on to
         // the next stage.
         if (c.SimulateEvent(slot) != GameData::EventContainer::kRaceEndProcessed) return "GoToNextStage";
         // An event simulated to its end ends as a raced one does: its place is kept and
         // what it pays granted before its rewards page.
         c.m_pConfig->CollectRaceResults(slot);
         c.GrantEventRewards(slot);
         return "GoToEndEvent";
     }},
    {"PHANTOM_HEADERS_LOADED",
     [](CareerMacroController& c) {
         // Done before the load page opens, so that the ghost helper already knows the stage.
         c.PrepareGhostSaveForTrack();
         return "GoToPhantomLoad";
     }},
};

bool CareerMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    const std::string_view name = event.view();
    // Handled apart from the table: the label is given back through `o_label`, and neither the
    // table nor the base class sees the event.
    if (name == "HEADERS_LOADED") {
        o_label = name;
        OnHeadersLoaded();
        return false;
    }
    for (const FlowEvent& e : kFlowEvents) {
        if (name != e.name) continue;
        // The label is fired at once and the search ends, but the event itself still goes on to
        // the base class below.
        if (const char* label = e.answer(*this)) FireLabel(label);
        break;
    }
    return SavingGameModeMacroController::OnEvent(event, o_label);
}

const char* CareerMacroController::OnLoadedCareer()
{
    GameData::CareerConfig& career = *m_pConfig;
    const int32_t slot = career.GetActiveEvolutionIndex();
    GameData::RaceEvent* race = nullptr;
    const char* label = nullptr;
    // Brings back the standings of an ended championship, which the save carries apart from the
    // running event.
    m_program.RestoreEndedChampionship();
    if (!career.IsFirstEventCompleted) {
        // A career in its first event may have been saved with no slot active yet; the first
        // race's label is right in both cases.
        if (slot >= 0) career.StartEvolutionRace(slot, &race);
        label = "LOAD_GoToFirstRace";
    } else if (m_program.IsCurrentContainerOfKind(GameData::kRallyContainerType.GetId()) ||
               m_program.IsCurrentContainerOfKind(GameData::kTournamentContainerType.GetId())) {
        // Saved inside a rally or a tournament: its next race.
        career.StartEvolutionRace(slot, &race);
        label = "LOAD_GoToLoadedCareer_Race";
    } else if (!career.IsProgramFinished()) {
        // Between events, with some still left in the programme: the career menu.
        label = "LOAD_GoToCareerMenu";
    } else {
        // The first steps' season-end page, once the season's end has run: a career saved
        // with its first steps' rally raced to its end reaches it by the season's end (its
        // contracts paid), one saved after a skip to its end (paid then) goes straight there.
        label = career.IsFirstStepsProgramCompleted ? "LOAD_GoToSeasonRecap"
                : career.IsSeasonEndDone()          ? "LOAD_GoToSeasonEndDialog"
                                                    : "GoTo_SeasonEnd";
    }
    // The list made in the constructor came from an empty career. The loaded one owns other cars,
    // so the list is filled again and a car drawn from it for the menus.
    m_cars.RebuildOwnedCars();
    m_cars.DrawNextOwnedCar();
    m_unlockables.RecomputeNewFlags();
    return label;
}

// After the first steps the choice leads straight into a new season; during them the tutorial's
// current step names the page.
const char* CareerMacroController::OnChooseCareerFlow()
{
    if (m_pConfig->IsFirstStepsProgramCompleted) {
        m_pConfig->StartNextSeason();
        return "ProgramSelectionLabel";
    }
    return TutorialLabel("CAREER_HUB");
}

const char* CareerMacroController::TutorialLabel(const char* fallback)
{
    // A step without a label (the database's "none", or no step, the last one passed) leaves
    // the flow nowhere to go: the fallback is fired instead.
    const char* label = m_pTutorial->GetFsmLabel();
    m_tutorialLabel = label && *label && !EqualsIgnoringCase(label, "NONE") ? label : fallback;
    // The text is kept in a member so that the pointer returned stays valid after this call. The
    // next call overwrites it.
    return m_tutorialLabel.c_str();
}

const char* CareerMacroController::OnSeasonEnd()
{
    m_pConfig->ResetCalendarDate();
    m_pConfig->ReseedSeasonLists();
    // Remembered in the career record: OnLoadedCareer reads it to tell a season whose end has run
    // from one still waiting for it.
    m_pConfig->SetSeasonEndDone(true);
    return m_pTutorial->IsTutorialOver() ? "GotoNextSeason" : "GotoNextSeason_Tutorial";
}

const char* CareerMacroController::OnRewardCheck(const char* skipped, const char* shown)
{
    const DB::CareerEvent* record = DB::FindCareerEvent(m_program.GetCurrentEventId());
    // An event the database does not know counts as any other and gets its reward page.
    return record && record->GetId().IsEqual(kFirstEvent) ? skipped : shown;
}

const char* CareerMacroController::OnPrizeCheck(const char* skipped, const char* shown)
{
    // Nine counts are looked at, and a single one above zero is enough to show the page.
    const GameData::CareerUnlockInfo* prizes = m_unlockables.GetPendingPrizes();
    // Cars and credits alone make no prize page.
    const bool empty = !prizes || (prizes->RaceProgramsCount == 0 && prizes->ColorsCount == 0 &&
                                   prizes->LiveriesCount == 0 && prizes->EventsCount == 0 &&
                                   prizes->QELTeamsCount == 0 && prizes->OfficeSlotsCount == 0 &&
                                   prizes->OfficeEmployeesCount == 0 && prizes->GarageSlotsCount == 0 &&
                                   prizes->GarageEmployeesCount == 0);
    return empty ? skipped : shown;
}

const char* CareerMacroController::OnReportCheck(const ZUN::CObjectId& category, const char* shown, const char* skipped)
{
    return m_office.GetLatestResearchedCount(category) > 0 ? shown : skipped;
}

const char* CareerMacroController::OnRallyEnded()
{
    const DB::CareerEvent* record = DB::FindCareerEvent(m_program.GetCurrentEventId());
    // The tutorial moves on only during the first steps, and only for a championship that the
    // database holds.
    if (!m_pConfig->IsFirstStepsProgramCompleted && record && record->m_oType.IsEqual(DB::kChampionshipId) &&
        DB::FindChampionship(record->m_oChampionshipId))
        m_pTutorial->AdvanceStep();
    m_office.ClearAllLatestResearchedCounts();
    return "GoTo_SAVE_TO_CareerMainMenu";
}

const char* CareerMacroController::OnEventEnded()
{
    GameData::CareerConfig& career = *m_pConfig;
    m_office.ClearAllLatestResearchedCounts();
    m_unlockables.ClearMoneyPrizes();
    const int32_t slot = career.GetActiveEvolutionIndex();
    // A championship's final standings outlive its slot: the hub's overview shows them.
    m_program.KeepEndedChampionship(GetModule<IInRaceResults>());
    // During a normal season the event is finished first, so that the test for the end of the
    // programme already counts it.
    if (career.IsFirstStepsProgramCompleted) {
        career.FinishEvolutionEvent(slot);
        return career.IsProgramFinished() ? "GotoSeasonEnd" : "GoTo_SAVE_TO_CareerMainMenu";
    }
    // The step is advanced before its label is read, so the label is that of the new step. It is
    // held in a member and therefore survives the finishing of the event below.
    m_pTutorial->AdvanceStep();
    const char* label = TutorialLabel("GoTo_SAVE_TO_CareerMainMenu");
    career.FinishEvolutionEvent(slot);
    return label;
}

const char* CareerMacroController::OnCheckQelProgram()
{
    // "FirstTimeAfterProgram" is not among the tutorial's first-time hints: the programme
    // test follows at once.
    const DB::CareerRaceProgram* program = DB::FindCareerRaceProgram(m_program.GetSelectedProgram());
    // One sign is enough: the programme itself is a QEL one, or one of its events has that
    // category. The loop stops at the first such event, and an absent programme counts as not QEL.
    bool qel = program && DB::IsQELCareerRaceProgram(program->GetId());
    for (size_t i = 0; program && !qel && i < program->m_aCareerEvent.Count(); ++i) {
        const DB::CareerEvent* event = DB::FindCareerEvent(program->m_aCareerEvent[i]);
        qel = event && event->m_oCategory.IsEqual(GameData::CategoryIds::kQEL);
    }
    if (qel) return "GotoQELTeamSelection";
    GoToDateOfFirstEvent();
    return "toSPCheckRDReport";
}

const char* CareerMacroController::OnPayContracts()
{
    // Tested from the best case to the worst and before anyone is paid, since the payment changes
    // what the tests look at.
    const char* label = !m_office.HasAnyStaffMember()                ? "NoMemberToPayLabel"
                        : m_office.CanPaySalaries()                  ? "PayAllContractsLabel"
                        : m_office.CanPaySalariesAfterDismissals()   ? "PaySomeContractsLabel"
                                                                     : "PayNoContractsLabel";
    // The label goes first; the pay run follows in every case.
    FireLabel(label);
    m_office.PaySalaries();
    // The label has already been fired above, so OnEvent must not fire another.
    return nullptr;
}

bool CareerMacroController::PrepareGhostSaveForTrack()
{
    m_pPhantomSaveHelper->SetStageId(m_pConfig->m_PlayerChoice.m_oTrackKey);
    // Drops the change marks of both the slots and the store, so that only ghosts recorded from
    // now on count as new.
    m_pGhostSlots->ClearChanged();
    m_pGhostStore->ClearChanged();
    return true;
}

void CareerMacroController::GoToDateOfFirstEvent() { m_pConfig->SetDateFromProgram(); }

// --- Races

void CareerMacroController::OnExitToRace(FSMLabel& o_label)
{
    GameData::CareerConfig& career = *m_pConfig;
    IFSMParameterHandler* params = GetFsmParams();
    const DB::CareerEvent* record = DB::FindCareerEvent(m_program.GetCurrentEventId());
    const ZUN::CObjectId kind = record ? record->m_oType : ZUN::CObjectId();
    // The race's pages read the standings of what is played: the tournament's, the
    // championship's (its rally's below it), else the rally's (none while no event runs).
    const int32_t slot = career.GetActiveEvolutionIndex();
    // There are two event slots, and the evolution is picked with a bool: slot 1 gives true, slot
    // 0 false.
    GameData::EventContainer* chain = slot < 0 ? nullptr : career.GetEventEvolution(slot == 1).EventContainer;
    const ZUN::TypeDescriptor& played = kind.IsEqual(DB::kTournamentId)     ? GameData::kTournamentContainerType
                                        : kind.IsEqual(DB::kChampionshipId) ? GameData::kChampionshipContainerType
                                                                            : GameData::kRallyContainerType;
    m_inRaceResults.SetCurrentEvent(chain ? chain->FindInChain(played) : nullptr);
    // Building only stages the results; the pages get them with the commit, so the two calls go in
    // this order.
    m_inRaceResults.BuildResults();
    m_inRaceResults.CommitStagedResults();
    // The race about to be built is the one the deepest container in progress prepared.
    GameData::RaceEvent* race = nullptr;
    // Walks from the event inwards. Each container with a race ready overwrites the one found
    // before it, so for a championship the rally inside it has the last word.
    for (GameData::EventContainer* c = chain; c; c = c->GetEventInProgress()) {
        GameData::RaceEvent* own = nullptr;
        if (c->GetRaceEvent(&own) == GameData::EventContainer::kRaceReady && own) race = own;
    }
    // The player's own driver races the career car in the paint it wears.
    for (size_t n = 0; CVehicleCfg* car = race ? race->GetHumanVehicle(n) : nullptr; ++n)
        if (car->Pilot.IsEqual(kPlayerPilot)) m_cars.DressRaceCar(*car);
    // Handed over only after the player's car has been painted above. Without a ready race this
    // passes null.
    HandOverRace(race);
    const char* label = "EXIT_TO_RACE_CAREER_TOUR";
    // The career's very first event has its own label, whatever kind of event it is. Tournaments
    // and unknown kinds keep the general one set above.
    if (!career.IsFirstStepsProgramCompleted && !career.IsFirstEventCompleted) {
        label = "EXIT_TO_RACE_FIRST_EVENT";
    } else if (kind.IsEqual(DB::kChampionshipId)) {
        label = "EXIT_TO_RACE_CAREER_CHAMP";
        const DB::Championship* championship = DB::FindChampionship(record->m_oChampionshipId);
        // This index and the stage index below count from 0; a negative one finds no rally, and
        // then none of the stage parameters is set.
        const int32_t rallyIndex = m_program.GetIndexInContainer(GameData::kChampionshipContainerType.GetId());
        const DB::Rally* rally = championship && rallyIndex >= 0 && size_t(rallyIndex) < championship->m_aRally.Count()
                                     ? DB::FindRally(championship->m_aRally[size_t(rallyIndex)])
                                     : nullptr;
        if (rally && params) {
            bool superSpecial = false;
            for (const ZUN::CObjectId& stage : rally->m_aStage) superSpecial = superSpecial || DB::IsTrackSuperSpecialStage(stage);
            // The stages the player asked for, the super special stage besides, never more
            // than the rally has.
            int64_t count = int64_t(career.m_PlayerChoice.GetMaxNumStages()) + (superSpecial ? 1 : 0);
            // With 3 stages asked for and a super special stage the count is 4, but a rally of 3
            // stages holds it at 3. The last stage is then index 2.
            if (count > int64_t(rally->m_aStage.Count())) count = int64_t(rally->m_aStage.Count());
            const int64_t stage = m_program.GetIndexInContainer(GameData::kRallyContainerType.GetId());
            params->SetParameter("IsSingleStageRally", count == 1);
            params->SetParameter("IsLastStage", stage == count - 1);
            params->SetParameter("IsFirstStage", stage == 0);
        }
    } else if (kind.IsEqual(DB::kRallyId)) {
        label = "EXIT_TO_RACE_CAREER_RALLY";
        const DB::Rally* rally = DB::FindRally(record->m_oRallyId);
        if (rally && params) {
            const int64_t stage = m_program.GetIndexInContainer(GameData::kRallyContainerType.GetId());
            // A rally event runs every stage of its rally, so the player's wish for a number of
            // stages plays no part here.
            params->SetParameter("IsLastStage", stage == int64_t(rally->m_aStage.Count()) - 1);
            params->SetParameter("IsFirstStage", stage == 0);
        }
    }
    o_label = std::string_view(label);
    if (const DB::Roster* roster = DB::FindRoster(career.m_PlayerChoice.m_oCurrentRosterKey))
        SetupToRaceBackground(*roster, career.m_PlayerChoice.m_aoPilotKey[0], career.m_PlayerChoice.m_oTrackKey);
    if (params) params->SetParameter("IsCarDamaged", career.m_VehicleDamages.HasDamage());
}

void CareerMacroController::OnRaceExit(const FSMLabel& returnLabel)
{
    // Done before the exits are told apart, because more than one of them can go on to save a
    // ghost.
    PrepareGhostSaveForRally();
    const std::string_view how = returnLabel.view();
    if (how == "FromRace_ForcedToMain") {
        // The ghost is dropped; the stored label stays.
        TakeNewGhost();
        GetBackgrounds().Clear(ZUN::CObjectId("FromRace"));
        return;
    }
    if (how == "FromRace_Forced") {
        // A race left this way is not booked: no results or rewards, only a recorded ghost may
        // still be saved on the way to the menu.
        StoreGhostLabel("GoTo_SAVE_PHANTOM_MainMenu", "GoToMainMenu");
        GetBackgrounds().Clear(ZUN::CObjectId("FromRace"));
        return;
    }
    BookRace();
}

// A pending ghost sends the menus through its saving page first; otherwise they go straight to the
// plain label.
void CareerMacroController::StoreGhostLabel(const char* withGhost, const char* plain)
{
    SetReturnLabel(TakePendingGhost() ? withGhost : plain);
}

// Books the race just driven. The event's status is updated once per level: first for the stage,
// then for the rally, then for the championship. Only a level reported as over is ended and paid,
// and the results are collected again after each step so that the next one works on current
// places.
void CareerMacroController::BookRace()
{
    constexpr int32_t kOver = GameData::EventContainer::kRaceEndProcessed;
    GameData::CareerConfig& career = *m_pConfig;
    if (IFSMParameterHandler* params = GetFsmParams()) params->SetParameter("IsCarDamaged", career.m_VehicleDamages.HasDamage());
    const int32_t slot = career.GetActiveEvolutionIndex();
    if (slot < 0) {
        // No event runs: nothing to book.
        StoreGhostLabel("GoTo_SAVE_PHANTOM_EndEvent", "GoToEndEvent");
        return;
    }
    // The stage is over.
    career.UpdateEventStatus(slot);
    // Paid for every kind of event, before its kind is looked at.
    EndStage(slot);
    career.CollectRaceResults(slot);
    const DB::CareerEvent* record = DB::FindCareerEvent(career.GetEventEvolution(slot == 1).EventId);
    const ZUN::CObjectId kind = record ? record->m_oType : ZUN::CObjectId();
    const ZUN::CObjectId fromRace("FromRace");

    if (kind.IsEqual(DB::kChampionshipId)) {
        m_eventStatus = career.UpdateEventStatus(slot);
        if (m_eventStatus != kOver) {
            // The rally goes on; a recorded ghost waits for the rally's end.
            m_eventStatus = career.PrepareNextRace(slot);
            // Checked after the next race has been prepared, while the secondary sponsor of the
            // event still applies.
            CheckSponsorObjectives(slot);
            SetFromRaceResources();
            SetReturnLabel("GoToNextStage");
            return;
        }
        GetBackgrounds().Clear(fromRace);
        EndRally(slot);
        // Sent in addition to the event that EndRally itself reports, and only for a
        // championship's rally.
        ReportEvent("END_CHAMP_RALLY");
        career.CollectRaceResults(slot);
        m_eventStatus = career.UpdateEventStatus(slot);
        if (m_eventStatus == kOver) {
            EndChampionship(slot);
            // The event ends with its championship: its place is the event's reward's.
            career.CollectRaceResults(slot);
            // Asks for the reward of the event's place, so it must follow the collecting just
            // above.
            GrantEventRewards(slot);
            StoreGhostLabel("GoTo_SAVE_PHANTOM_EndEvent", "GoToEndEvent");
        } else {
            // The championship goes on with another rally; the ghost held back during the stages
            // can be saved now.
            StoreGhostLabel("GoTo_SAVE_PHANTOM_EndRally", "GoToEndRally");
        }
        return;
    }
    if (kind.IsEqual(DB::kRallyId)) {
        m_eventStatus = career.UpdateEventStatus(slot);
        if (m_eventStatus == kOver) {
            EndRally(slot);
            GetBackgrounds().Clear(fromRace);
            career.CollectRaceResults(slot);
            GrantEventRewards(slot);
            StoreGhostLabel("GoTo_SAVE_PHANTOM_EndEvent", "GoToEndEvent");
        } else {
            // Unlike in a championship, a ghost recorded on this stage is offered for saving right
            // away.
            SetFromRaceResources();
            m_eventStatus = career.PrepareNextRace(slot);
            CheckSponsorObjectives(slot);
            StoreGhostLabel("GoTo_SAVE_PHANTOM_NextStage", "GoToNextStage");
        }
        return;
    }
    if (kind.IsEqual(DB::kTournamentId)) {
        // The car is repaired after each race of a tournament, while in a rally the damage stays
        // until the rally's end.
        RepairCar();
        // This passes over the races the player is not in. It also ends the tournament itself when
        // nothing is left, so EndTournament is not called here.
        if (SimulateEvent(slot) != kOver) {
            StoreGhostLabel("GoTo_SAVE_PHANTOM_NextStage", "GoToNextStage");
            SetFromRaceResources();
        } else {
            career.CollectRaceResults(slot);
            GetBackgrounds().Clear(fromRace);
            GrantEventRewards(slot);
            StoreGhostLabel("GoTo_SAVE_PHANTOM_EndEvent", "GoToEndEvent");
        }
        return;
    }
    StoreGhostLabel("GoTo_SAVE_PHANTOM_EndEvent", "GoToEndEvent");
}

// Moves the event forward to the player's next race or to its end. Each pass closes what is
// finished and prepares the next race; a race without the player is simulated and the loop goes
// round again.
int32_t CareerMacroController::SimulateEvent(int32_t slot)
{
    constexpr int32_t kOver = GameData::EventContainer::kRaceEndProcessed;
    constexpr int32_t kSimulated = GameData::EventContainer::kRaceSimulated;
    GameData::CareerConfig& career = *m_pConfig;
    // Counts the simulated races, so that an event which never leaves that status cannot hold the
    // game here forever.
    int32_t passes = 0;
    do {
        if (career.UpdateEventStatus(slot) == kOver) {
            m_eventStatus = kOver;
            EndTournament(slot);
            break;
        }
        m_eventStatus = career.PrepareNextRace(slot);
        // A race the player is not in is simulated and over at once.
        if (m_eventStatus == kSimulated) career.UpdateEventStatus(slot);
    } while (m_eventStatus == kSimulated && ++passes < kMaxSimulatedPasses);
    // The result is "over", the status of a race waiting for the player, or still "simulated" when
    // the limit on passes was reached.
    return m_eventStatus;
}

void CareerMacroController::Grant(int32_t slot, const DB::CareerReward* reward, const ZUN::CObjectId& earnedBy,
                                  int32_t count)
{
    // A null reward is accepted and ignored, so callers can pass the result of a lookup straight
    // in.
    if (!reward || slot < 0) return;
    // The sponsors go along because the unlockables module grants the reward with its source in
    // mind.
    const GameData::CareerEventEvolution& evolution = m_pConfig->GetEventEvolution(slot == 1);
    m_unlockables.GrantSourcedReward(*reward, earnedBy, count, evolution.PrimarySponsor, evolution.SecondarySponsor);
}

void CareerMacroController::RepairCar()
{
    GameData::VehicleDamages& damages = m_pConfig->m_VehicleDamages;
    // The starting damage of each part goes to zero as well as the recorded values; the next race
    // would otherwise begin with the old levels.
    for (float& level : damages.m_aInitialDamages) level = 0.0f;
    damages.ClearValues();
}

void CareerMacroController::EndStage(int32_t slot)
{
    GameData::CareerConfig& career = *m_pConfig;
    // Every player's count is cleared, then only the first one is filled, since that entry is the
    // career's player.
    for (uint32_t& won : m_achievement.m_aWonPowerStagesByPlayer) won = 0;
    if (!m_achievement.m_aWonPowerStagesByPlayer.Empty())
        m_achievement.m_aWonPowerStagesByPlayer[0] = uint32_t(career.CountPowerStageWins());
    // Must run before the stage's feats are cleared below.
    GrantObjectiveRewards(slot, DB::kStageId);
    // The feats watched on the stage are done with.
    career.ClearStageStats();
    ZUN::CObjectId earnedBy;
    int32_t count = 0, value = 0;
    // Paid only if the finishing place earned something. `value` is needed for the call but not
    // used afterwards.
    if (career.GetStagePositionReward(slot, earnedBy, count, value))
        Grant(slot, career.GetEvolutionObjectiveReward(slot, DB::kStageId), earnedBy, count);
    // Refreshed before the event is reported, so whatever reacts to the event finds current
    // statistics.
    m_stats.Refresh();
    ReportEvent("END_STAGE");
}

void CareerMacroController::GrantFinalPositionRewards(int32_t slot)
{
    GameData::CareerConfig& career = *m_pConfig;
    const DB::CareerReward* reward = career.GetEventReward(slot);
    SortedIdMap<int32_t> respect;
    // The respect is worked out before the reward is granted, and added only after it.
    career.EvaluateRespect(slot, respect);
    Grant(slot, reward, ZUN::CObjectId(), 0);
    m_unlockables.AddManufacturerRespect(respect);
}

// Closes a rally, on its own or inside a championship. The place is stored first, then the rewards
// are granted, then the calendar moves on and the statistics are brought up to date; the report to
// the outside comes after all of these.
void CareerMacroController::EndRally(int32_t slot)
{
    GameData::CareerConfig& career = *m_pConfig;
    for (BaseChampionshipMacroController::CompletedRallies& player : m_achievement.m_CompletedRalliesByPlayer)
        player.m_CompletedRallies.Clear();
    if (!m_achievement.m_CompletedRalliesByPlayer.Empty()) {
        // Collected into a local list and then wrapped one by one, because the achievement record
        // keeps its own entry type.
        ZUN::CGrowableArray<ZUN::CObjectId> rallies;
        career.CollectCompletedRallies(rallies, slot);
        for (const ZUN::CObjectId& rally : rallies)
            m_achievement.m_CompletedRalliesByPlayer[0].m_CompletedRallies.PushBack(
                BaseChampionshipMacroController::CompletedRally{rally});
    }
    career.SetLastEventPosition(career.GetPlayerEventPosition());
    GrantObjectiveRewards(slot, DB::kRallyId);
    ZUN::CObjectId earnedBy;
    int32_t count = 0, value = 0;
    if (career.GetRallyPositionReward(slot, earnedBy, count, value))
        Grant(slot, career.GetEvolutionObjectiveReward(slot, DB::kRallyId), earnedBy, count);
    GrantFinalPositionRewards(slot);
    AdvanceToNextEventDate();
    // The menus' pool car changes with each rally that ends.
    m_cars.DrawNextOwnedCar();
    m_stats.AddCompletedRally(career.m_PlayerChoice.m_oRallyKey, career.GetEventEvolution(slot == 1).EventId);
    m_stats.Refresh();
    ReportEvent("CAREER_RALLY_ENDED");
    // The vehicle may be changed again until something locks it.
    m_state.SetCanChangeQelVehicle(true);
    RepairCar();
}

// Follows the same order as a rally's end but does not repair the car: both callers of
// SimulateEvent grant the event's rewards once it is over, and that repairs it.
void CareerMacroController::EndTournament(int32_t slot)
{
    GameData::CareerConfig& career = *m_pConfig;
    career.SetLastEventPosition(career.GetPlayerEventPosition());
    GrantObjectiveRewards(slot, DB::kTournamentId);
    ZUN::CObjectId earnedBy;
    int32_t count = 0, value = 0;
    if (career.GetTournamentPositionReward(slot, earnedBy, count, value))
        Grant(slot, career.GetEvolutionObjectiveReward(slot, DB::kTournamentId), earnedBy, count);
    GrantFinalPositionRewards(slot);
    AdvanceToNextEventDate();
    m_cars.DrawNextOwnedCar();
    m_state.SetCanChangeQelVehicle(true);
}

// Called right after the end of the last rally, which has already granted the final position
// rewards, moved the date and repaired the car. Only the championship's own place and objectives
// are left.
void CareerMacroController::EndChampionship(int32_t slot)
{
    GameData::CareerConfig& career = *m_pConfig;
    career.SetLastChampionshipPosition(career.GetPlayerChampionshipPosition());
    GrantObjectiveRewards(slot, DB::kChampionshipId);
    ZUN::CObjectId earnedBy;
    int32_t count = 0, value = 0;
    if (career.GetChampionshipPositionReward(slot, earnedBy, count, value))
        Grant(slot, career.GetEvolutionObjectiveReward(slot, DB::kChampionshipId), earnedBy, count);
}

// The results must have been collected before, because the second grant looks up the reward for
// the event's place. Leaves the car undamaged for the next event.
void CareerMacroController::GrantEventRewards(int32_t slot)
{
    static const ZUN::CObjectId kEventLevel{"Event"};
    GrantObjectiveRewards(slot, kEventLevel);
    Grant(slot, m_pConfig->GetEventPlaceReward(slot), ZUN::CObjectId(), 0);
    RepairCar();
}

void CareerMacroController::GrantObjectiveRewards(int32_t slot, const ZUN::CObjectId& level)
{
    GameData::CareerConfig& career = *m_pConfig;
    const int32_t count = career.CountSponsorHiddenObjectives(slot, level);
    for (int32_t i = 0; i < count; ++i) {
        ZUN::CObjectId id;
        // A number that gives no objective is skipped, and so is an id unknown to the database;
        // the others are still paid.
        if (!career.PickSponsorObjective(slot, level, i, id)) continue;
        const DB::CareerHiddenObjective* objective = DB::FindCareerObjective(id);
        if (!objective) continue;
        // An objective can hold several rewards, and each is granted with the objective's id as
        // what earned it.
        for (const DB::CareerReward* reward : objective->m_aRewards) Grant(slot, reward, id, 0);
    }
}

void CareerMacroController::CheckSponsorObjectives(int32_t slot)
{
    // Without a running event there is no sponsor to ask. Only the secondary sponsor's objectives
    // are evaluated.
    if (slot < 0) return;
    m_pConfig->EvaluateStageHiddenObjectives(m_pConfig->GetEventEvolution(slot == 1).SecondarySponsor);
}

// The slot is not needed: the refresh covers the career's statistics as a whole.
void CareerMacroController::OnCareerEventEnded(int32_t /*slot*/)
{
    m_stats.Refresh();
    ReportEvent("CAREER_EVENT_ENDED");
}

void CareerMacroController::AdvanceToNextEventDate()
{
    GameData::DynamicDate date;
    // After the last event there is no next date, and the calendar stays where it is.
    if (!m_program.GetNextEventDate(date)) return;
    // The date is set first, because advancing the calendar works from the current date.
    m_pConfig->SetCurrentDate(date);
    m_pConfig->AdvanceCalendar();
}

// Only the championship's level is updated here; the rally and stage levels follow when each rally
// starts.
void CareerMacroController::OnChampionshipStarted(int32_t slot)
{
    m_pConfig->UpdateSponsorLevel(slot, DB::kChampionshipId);
}

void CareerMacroController::OnRallyStarted(int32_t slot)
{
    // A rally brings its stages with it, so both levels are updated together.
    m_pConfig->UpdateSponsorLevel(slot, DB::kRallyId);
    m_pConfig->UpdateSponsorLevel(slot, DB::kStageId);
}

void CareerMacroController::OnTournamentStarted(int32_t slot)
{
    // The single races of a tournament are paid as stages, hence the stage level besides the
    // tournament's own.
    m_pConfig->UpdateSponsorLevel(slot, DB::kTournamentId);
    m_pConfig->UpdateSponsorLevel(slot, DB::kStageId);
}

bool CareerMacroController::PrepareGhostSaveForRally()
{
    // The ghost store's marks stay: a ghost recorded on the rally's stages waits for its end.
    m_pPhantomSaveHelper->SetStageId(m_pConfig->m_PlayerChoice.m_oTrackKey);
    return true;
}

// Prepares the pictures shown on the way back from a race that has another one after it. Without a
// roster in the database nothing is set up.
void CareerMacroController::SetFromRaceResources()
{
    const GameData::PlayerChoice& choice = m_pConfig->m_PlayerChoice;
    if (const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey))
        SetupFromRaceBackgroundForPlayer(*roster, choice.m_aoPilotKey[0], choice.m_oTrackKey, true);
}

namespace {

// The director makes the career's controller by its game-mode name once this library is in.
const bool s_careerModeRegistered = SetGameModeCreator(
    "CAREER", [](void* package) -> GameModeMacroController* { return CareerMacroController::Create(package).release(); });

} // namespace
