// The career: the record a career save holds and the configuration the career mode runs
// on. The player's choices and state, the event pool with the two event evolutions that
// run the primary and secondary events, the calendar, the sponsors and race programme,
// the office and staff, the tables of what is unlocked, researched or new, the palmares
// and the tutorial's progress. Before a save the running tournaments' standings, which
// their containers do not save, and the last ended championship's standings are packed
// into the SafeBuffer; after a load they are put back and what is not saved is rebuilt.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "game/gamedata/career/CareerOffice.h"
#include "game/gamedata/career/CareerPalmares.h"
#include "game/gamedata/career/CareerPlayerState.h"
#include "game/gamedata/career/CareerStageStats.h"
#include "game/gamedata/career/CareerTournamentBlock.h"
#include "game/gamedata/career/CareerUnlockInfo.h"
#include "game/gamedata/career/PropertyTableDBExtension.h"
#include "game/gamedata/career/PropertyTableNewUpgrade.h"
#include "game/gamedata/career/TPropertyTableDBExtension.h"
#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/containers/CareerEventEvolution.h"
#include "game/gamedata/containers/EventPool.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "game/gamedata/playermade/DynamicDate.h"
#include "game/gamedata/playermade/DynamicPilotAddon.h"
#include "game/gamedata/playermade/DynamicTeamAddon.h"
#include "libs/db/Roster.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"

namespace DB {
class CareerBaseObjective;
class CareerEvent;
struct CareerReward;
struct CareerTutorialStep;
} // namespace DB

namespace GameData {

class Options;
class RaceEvent;
class RaceOptions;
struct PlayerCarSetup;
struct SingleCarState;

// Told each time the career's current date is set and each time a new season starts: what
// the calendar shows, its date and its season, has changed.
class ICareerDateListener {
public:
    virtual ~ICareerDateListener() = default;
    virtual void OnCareerDateChanged(const DynamicDate& date) = 0;
};

// Told when the career starts an event of an evolution and when one is finished.
class ICareerEventListener {
public:
    virtual ~ICareerEventListener() = default;
    // Answers what starting the event answers.
    virtual int32_t OnCareerEventStarted(int32_t evolution) = 0;
    virtual void OnCareerEventFinished(int32_t evolution) = 0;
};

// What checking a sponsor objective found: the objective (null when the event asks none),
// the rally it was asked for and the sponsor level it was chosen with.
struct CareerObjectiveCheck {
    const DB::CareerBaseObjective* Objective = nullptr;
    int32_t SubIndex = 0;
    int32_t Level = 0;
};

class CareerConfig {
public:
    static constexpr size_t kSafeBufferSize = CareerTournamentBlock::kSafeBufferSize;
    // The race programme and tutorial step a new career starts at.
    static constexpr ZUN::CObjectId kFirstProgram{"Race_Program_00"};
    static constexpr ZUN::CObjectId kFirstTutorialStep{"Step_00"};
    // Dialog slots beyond one per tutorial step.
    static constexpr size_t kExtraTutorialDialogs = 10;
    static constexpr size_t kUnlockInfoCapacity = 30;
    // Research slots of the office and of the garage.
    static constexpr size_t kResearchSlots = 4;
    // Member slots of the office and of the garage.
    static constexpr size_t kMemberSlots = 4;
    // Stages a rally runs in an official championship outside long rallies, and otherwise.
    static constexpr int32_t kShortRallyStages = 3;
    static constexpr int32_t kLongRallyStages = 6;

    // The player's driver and team as the database knows them while the career lives.
    static constexpr ZUN::CObjectId kCustomDriverId{"CUSTOM_DRIVER"};
    static constexpr ZUN::CObjectId kCustomTeamId{"CUSTOM_TEAM"};

    // A new career over the database's career lists (see the members for the values). Its
    // driver, team and roster entry join the database's look-ups until it goes.
    CareerConfig();
    // Withdraws the driver, team and roster entry, each only while it is still the one the
    // database holds (a career made later took their place otherwise).
    ~CareerConfig();
    CareerConfig(const CareerConfig&) = delete;
    CareerConfig& operator=(const CareerConfig&) = delete;

    // The saved form's two actions.
    void OnPreSave();
    void OnPostLoad();

    // The last ended championship's standings as the career's programme packed them (empty
    // for none): the SafeBuffer carries them after the tournament blocks, when they fit; a
    // load sets them from the SafeBuffer (none from a save that holds no such block).
    void SetEndedChampionship(std::span<const uint8_t> bytes) { m_EndedChampionship.assign(bytes.begin(), bytes.end()); }
    const std::vector<uint8_t>& GetEndedChampionship() const { return m_EndedChampionship; }
    // What packs the kept standings again within `room` bytes when the SafeBuffer's room left
    // after the tournament blocks cannot hold them whole: the most of them that fits, as a
    // load reads them (empty when nothing does). A save then carries that cut form; the
    // career keeps the whole. Without one (or with one that answers more than the room) such
    // a save carries none.
    using EndedChampionshipFitter = std::function<std::vector<uint8_t>(size_t room)>;
    void SetEndedChampionshipFitter(EndedChampionshipFitter fitter) { m_EndedChampionshipFitter = std::move(fitter); }

    // Whether the season end (the yearly contracts paid, the date put back) has run for the
    // programme the career stands at the end of, so that a way reached again (a load of a
    // career saved after it) does not run it twice. Choosing a programme or starting a new
    // season clears it; the SafeBuffer carries it after the tournament blocks.
    bool IsSeasonEndDone() const { return m_bSeasonEndDone; }
    void SetSeasonEndDone(bool done) { m_bSeasonEndDone = done; }

    // --- The event evolutions
    // 1 while the secondary evolution has a container, else 0 while the primary one has,
    // else -1.
    int32_t GetActiveEvolutionIndex() const;
    CareerEventEvolution& GetEventEvolution(bool secondary) { return secondary ? SecondaryEventEvolution : PrimaryEventEvolution; }
    const CareerEventEvolution& GetEventEvolution(bool secondary) const
    {
        return secondary ? SecondaryEventEvolution : PrimaryEventEvolution;
    }
    // The active evolution's car (the secondary one's when none is active).
    const ZUN::CObjectId& GetSelectedCar() const;
    void SetSelectedCar(const ZUN::CObjectId& car);

    // The class of the career event of evolution 0 or 1; the empty id for another number
    // or an unknown event.
    ZUN::CObjectId GetEventClass(int32_t evolution) const;
    // The entry of the evolution's "SponsorLevels" for the class: 0 for a championship, 1
    // for a rally or a tournament, 2 otherwise.
    int32_t GetSponsorLevelForKind(int32_t evolution, const ZUN::CObjectId& eventClass) const;
    static size_t SponsorLevelEntry(const ZUN::CObjectId& eventClass);

    // --- Evolutions by number (0 primary, 1 secondary)
    // False for another number.
    bool HasEventContainer(int32_t evolution) const;
    // 0 when the primary evolution plays the event, else 1 when the secondary one does,
    // else -1.
    int32_t FindEvolutionOfEvent(const ZUN::CObjectId& event) const;
    // The sponsor to the secondary evolution (`secondary` set) or the primary one; with
    // `select` also the career's selected sponsor. Answer that evolution.
    CareerEventEvolution& SetEvolutionPrimarySponsor(const ZUN::CObjectId& sponsor, bool secondary, bool select);
    CareerEventEvolution& SetEvolutionSecondarySponsor(const ZUN::CObjectId& sponsor, bool secondary, bool select);

    // --- Objective rewards: of the event's reward entries, the one of the level value the
    // sponsor level reaches, and of it the reward of the class (a championship's, a
    // tournament's, a rally's, else a stage's). Null for an unknown event or without an
    // entry of that level value.
    static const DB::CareerReward* GetObjectiveReward(const ZUN::CObjectId& event, const ZUN::CObjectId& eventClass,
                                                      int32_t sponsorLevel);
    // With the evolution's event and its sponsor level for the class (an entry past its
    // list reads level 0); null for another number.
    const DB::CareerReward* GetEvolutionObjectiveReward(int32_t evolution, const ZUN::CObjectId& eventClass) const;

    // --- Playing an evolution's event
    // The evolution's sponsors and car are set (a "QEL" event runs the player's team car
    // and its sponsor; any other the selected sponsors and the last allowed car bought),
    // the player listed in slot 0 with the career driver, a container taken from the pool
    // and given the event, the event index advanced, the event's first step taken. Answers
    // the listener's answer when one is set, else the step's; -1 for another number, -2
    // when the pool has no container free (nothing is changed then but the sponsors and
    // car).
    int32_t StartEvolutionEvent(int32_t evolution);
    // The rally length for the event, the player's roster entry on the event's selected
    // car, the event's difficulty for the opponents' times, then the next race of the
    // event; a race that starts gives its player car the car's upgrades
    // (`ApplyCareerCarSettings`) and the HUD its overview (`FillRaceOverprint`). Answers
    // the step's code (-1 for another number or without a container).
    int32_t StartEvolutionRace(int32_t evolution, RaceEvent** race);
    // The HUD's overview of the race the evolution starts: the stage within the rally
    // running down its chain (0 without one), the rally's flag, the track's map, laps and
    // super special mark, and the gauge of the selected car's vehicle.
    void FillRaceOverprint(const CareerEventEvolution& evolution);
    // After the event ended: the palmares takes the career driver's place, the listener is
    // told, a won official "QEL" championship is marked, and the evolution is cleared (its
    // container back to the pool). After the secondary one the player choice goes back to
    // the primary event's roster. Nothing for another number.
    void FinishEvolutionEvent(int32_t evolution);
    // The evolution's event given up before its end (skipped): the evolution is cleared as
    // after its end (its container back to the pool), with nothing in the palmares and the
    // listener told nothing; after the secondary one the player choice goes back to the
    // primary event's roster. Nothing for another number.
    void DropEvolutionEvent(int32_t evolution);
    // The finished child parked in the evolution's chain of containers (a stage or rally
    // that has ended) goes back to the pool; nothing without a container or for another
    // number.
    void ReleaseEvolutionEndedEvent(int32_t evolution);
    void SetEventListener(ICareerEventListener* listener) { m_pEventListener = listener; }

    // --- Booking a race of an evolution's event
    // The evolution's event told that its race is over: 2 once a level of the event (the
    // stage, then its rally or tournament, then a championship) has ended, so each further
    // call asks the next level up; another answer while that level goes on. -1 for another
    // number or without a container.
    int32_t UpdateEventStatus(int32_t evolution);
    // The evolution's next race (see `StartEvolutionRace`): 0 ready, 1 to be simulated,
    // -1 for none.
    int32_t PrepareNextRace(int32_t evolution);
    // Once the event's championship, rally or tournament has ended, the event itself ends
    // and the player's place enters the evolution's "CareerResults"; before that, and after
    // it was done, nothing changes. False when nothing was added.
    bool CollectRaceResults(int32_t evolution);
    // The hidden objectives of the evolution's secondary sponsor whose context is
    // `context`, counted in the sponsor's order (0 for another number or an unknown
    // sponsor); `PickSponsorObjective` takes them by that count.
    int32_t CountSponsorHiddenObjectives(int32_t evolution, const ZUN::CObjectId& context) const;
    // A position reward of a level: the sponsor objective of that kind is met. `earnedBy`
    // takes the objective's id, `count` the rally it was asked for and `value` the sponsor
    // level it was chosen at; untouched when false.
    bool GetStagePositionReward(int32_t evolution, ZUN::CObjectId& earnedBy, int32_t& count, int32_t& value) const;
    bool GetRallyPositionReward(int32_t evolution, ZUN::CObjectId& earnedBy, int32_t& count, int32_t& value) const;
    bool GetTournamentPositionReward(int32_t evolution, ZUN::CObjectId& earnedBy, int32_t& count, int32_t& value) const;
    bool GetChampionshipPositionReward(int32_t evolution, ZUN::CObjectId& earnedBy, int32_t& count, int32_t& value) const;
    // The player's place when the last rally or tournament ended, and when the last
    // championship ended; -1 before any. Kept while the career mode runs, never saved.
    int32_t GetLastEventPosition() const { return m_LastEventPosition; }
    int32_t GetLastChampionshipPosition() const { return m_LastChampionshipPosition; }
    void SetLastEventPosition(int32_t position) { m_LastEventPosition = position; }
    void SetLastChampionshipPosition(int32_t position) { m_LastChampionshipPosition = position; }

    // --- Sponsor objectives of the evolution's event for a kind ("Championship",
    // "Tournament", "Rally", "Stage"): true when the objective the event's seed and sponsor
    // level choose is met. A stage check in a tournament, or on a super special stage,
    // checks the career's fixed super-special-stage objective. False for an unknown event,
    // a number other than 0 and 1 or when no objective applies; `out` says what was checked.
    bool CheckEventObjective(int32_t evolution, const ZUN::CObjectId& kind, CareerObjectiveCheck& out) const;
    bool CheckStageObjective(int32_t evolution, CareerObjectiveCheck& out) const;
    bool CheckTournamentObjective(int32_t evolution, CareerObjectiveCheck& out) const;
    bool CheckRallyObjective(int32_t evolution, CareerObjectiveCheck& out) const;
    bool CheckChampionshipObjective(int32_t evolution, CareerObjectiveCheck& out) const;

    // --- What the pages show of those objectives before the race. One seed draws every
    // objective of an event, whatever the sponsor or stage, so the objective a page names is
    // the one the checks above test.
    // The seed of the evolution's event for an objective of the level ("Championship";
    // "Rally" or "Tournament"; "Stage"): 0 for any other level, another number or no event.
    // Pages also pick a rival with it, so it is the same for every sponsor and position.
    uint32_t GetObjectiveValue(int32_t evolution, const ZUN::CObjectId& level, int32_t sponsorIndex, int32_t rally,
                               int32_t stage) const;
    // The objective drawn for the level of the evolution's event at the rally position (the
    // championship's rally; 0 otherwise) and sponsor level; the empty id when none applies.
    ZUN::CObjectId GetObjectiveId(int32_t evolution, const ZUN::CObjectId& level, int32_t rally, int32_t stage,
                                  int32_t sponsorIndex, int32_t sponsorLevel) const;
    // The helper moves to the publisher of the evolution that runs an event (the secondary
    // one while it runs), leaving the one it followed; nothing when no event runs.
    void SubscribeToEventEvolution(SubscriberHelper<ICareerEventEvolutionSubscriber>& helper);

    // --- The player's car for a race: the livery (its paint count, 1 for a livery the
    // database does not know) and the colours the database knows from the car's state, the
    // player's driver and team, the championship team the car belongs to, and the sponsors
    // of the active evolution (the selected ones without one). Null, with the record
    // untouched, when the office has no such car.
    SingleCarState* FillPlayerCarSetup(const ZUN::CObjectId& car, PlayerCarSetup& out);

    // --- The upgrades of the player's car reach its set-up: the first driving human car of
    // the race gets the set-up sliders its career category names ("UpgradeSettings"), and
    // each slider named after an upgrade of the category stands at the car's level of that
    // upgrade (at most the slider's last position). Nothing without such a car, a career car
    // for it, its category or those sliders; the sliders alone without the car's state.
    void ApplyCareerCarSettings(RaceEvent* race);

    // --- The rallies the local player completed without retiring in the evolution's event,
    // appended as the available rallies that run their first stage.
    void CollectCompletedRallies(ZUN::CGrowableArray<ZUN::CObjectId>& out, int32_t evolution) const;

    // --- Sponsor levels: the level the sponsor's experience ("SponsorXP" of its row of
    // "SponsorProgressionTable") reaches.
    int32_t GetSponsorLevel(const ZUN::CObjectId& sponsor) const;
    // That entry of the evolution's "SponsorLevels" from its primary sponsor (its secondary
    // one for entry 2).
    void UpdateSponsorLevel(int32_t evolution, const ZUN::CObjectId& eventClass);

    // --- Player positions (0 for the winner, -1 when not found)
    // In the active evolution's current event: the tournament's or the rally's result (also
    // once it has just ended), or for a championship the result of its current rally.
    int32_t GetPlayerEventPosition() const;
    // In the active evolution's standings when it plays a championship.
    int32_t GetPlayerStandingPosition() const;
    // In the active evolution's championship standings (the running championship, or the
    // one that has just ended); -1 when its event is no championship.
    int32_t GetPlayerChampionshipPosition() const;
    // The place the evolution's event recorded for the player when it ended; -1 before.
    int32_t GetRecordedEventPlace(int32_t evolution) const;

    // --- Organisation rewards: the entry at the position of the event's first (or second)
    // list; none for an empty or unknown list or a position out of it.
    static const DB::CareerReward* GetRewardForPosition(const DB::CareerEvent& event, bool secondList, int32_t position);
    // The evolution's event reward by the player's place in its tournament or rally.
    const DB::CareerReward* GetEventReward(int32_t evolution) const;
    // The evolution's second list by the player's place in its standings.
    const DB::CareerReward* GetStandingReward(int32_t evolution) const;
    // The evolution's second list by the place its event recorded once it ended: the
    // event's own reward. None before the event ended.
    const DB::CareerReward* GetEventPlaceReward(int32_t evolution) const;

    // The player's roster entry: his driver with the car of the event he plays (the last
    // one started; the starting car before any).
    const DB::RosterEntry& GetRosterEntry() const { return m_RosterEntry; }
    // The office's PR: its staff's, its team manager's and its bonus.
    int32_t GetOfficePR() const;

    // The player's first driver and team; null when there is none.
    DynamicPilot* GetFirstCustomPilot();
    DynamicTeam* GetFirstCustomTeam();

    // --- Race programme: finished once no evolution runs an event and the current event
    // index reaches the programme's last event.
    bool IsProgramFinished() const;
    // Choosing a programme or starting a new season puts the event index before the first
    // event (-1); each advance moves it on to the event about to be played.
    void SelectProgram(const ZUN::CObjectId& program);
    // The season count wraps past 65535; the date listener is told of the new season.
    void StartNextSeason();
    void AdvanceEventIndex();
    uint32_t GetSeasonIndex() const { return uint16_t(SeasonIndex); }
    int32_t GetCurrentEventIndex() const { return CurrentEventIndex; }
    // The rallies of the active evolution's championship, up to its current one, whose
    // power stage the local player won; 0 when the active event is not a championship or
    // has not begun.
    int32_t CountPowerStageWins() const;

    // --- Tutorial
    bool IsTutorialDialogFired(const ZUN::CObjectId& dialog) const;
    // Into the first free slot; nothing when the dialog is there already or no slot is free.
    void MarkTutorialDialogFired(const ZUN::CObjectId& dialog);
    bool IsTutorialEnded() const;
    void SetTutorialEnded();
    // To the current step's next step; the new step's record, or null when the database has
    // none. Leaving "Step_01" completes the first event; a step followed by "TUTORIAL_END"
    // completes the first-steps programme.
    const DB::CareerTutorialStep* AdvanceTutorialStep();

    // --- Hidden objectives of the sponsors
    // The n-th of the hidden objectives of the slot's evolution's secondary sponsor (0
    // primary, 1 secondary) whose context is `context`, in the sponsor's order; its id goes
    // to `out` (each matching one is written while walking, so with fewer than n + 1 the
    // last one stays). True only when it was not reached yet and is met now: it is then
    // marked "Reached". An objective the database does not know is passed over.
    bool PickSponsorObjective(int32_t slot, const ZUN::CObjectId& context, int32_t n, ZUN::CObjectId& out);
    // What a hidden objective is tested against now: the programme, the slot's event, the
    // player's championship, rally and stage, their results and the stage statistics.
    CareerHiddenObjectiveContext MakeObjectiveContext(int32_t slot) const;
    // Starts measuring each "Stage" hidden objective of the sponsor not reached yet whose
    // keys match the chosen championship, rally and stage, the running event (of the active
    // evolution, else the secondary one) and the programme.
    void EvaluateStageHiddenObjectives(const ZUN::CObjectId& sponsor);
    // Stops measuring the stage's hidden objectives.
    void ClearStageStats() { m_StageStats.Clear(); }
    CareerStageStats& GetStageStats() { return m_StageStats; }

    // --- Calendar
    // The office moves on by the calendar steps ("UpdatesDaysStep" days each; 0 reads as 1)
    // passed between the last calculated day and the current date, counted from the career
    // year; a date before the last calculated day has passed into a new year. An unchanged
    // date moves nothing. Answers the new last calculated day (365 taken off past 365).
    int32_t AdvanceCalendar();
    // The current date to 1 January of the career year, the listener told, the calendar on.
    void ResetCalendarDate();
    // The current date from the first event of the selected programme (its championship's
    // first rally, its rally or its tournament), the listener told; the calendar on in
    // every case.
    void SetDateFromProgram();
    void SetCurrentDate(const DynamicDate& date);
    // The date of the active evolution's current event (the championship's current rally,
    // the rally, the tournament); nothing without an active evolution or for another kind.
    void SyncCurrentDate();
    void SetDateListener(ICareerDateListener* listener) { m_pDateListener = listener; }

    // --- Research the office finishes: a sponsor or an event becomes "Researched" in its
    // table; an upgrade raises the car named by the slot's extra parameter.
    void OnOfficeResearchFinished(const CareerResearchSlot& slot);
    void OnGarageResearchFinished(const CareerResearchSlot& slot);

    // --- Respect after a career event of the slot's evolution: the rows of the event's
    // respect table for the maker of the car driven and the player's place in the last
    // ended tournament or rally of the chain (not found: place 0), added up per maker.
    void EvaluateRespect(int32_t slot, SortedIdMap<int32_t>& respect) const;
    // Each row of the table whose used maker is `manufacturer` and whose places hold
    // position + 1 adds its respect to its target maker's entry.
    static void EvaluateRespectTable(const ZUN::CObjectId& table, int32_t position, const ZUN::CObjectId& manufacturer,
                                     SortedIdMap<int32_t>& respect);

    // --- Event length: an official championship outside long rallies runs 3 stages a
    // rally, everything else 6 (the evolution then marks its rallies long).
    void ApplyEventLength(CareerEventEvolution& evolution);
    bool IsLongRally() const { return LongRally; }
    void SetLongRally(bool on) { LongRally = on; }

    // --- The career's completion, in whole percent: what the palmares holds of every
    // event of the programmes the settings do not exclude, each weighed by its category.
    uint32_t GetCareerCompletion() const;

    // --- Season pools: two counter readings as the seeds, the pools generated from them.
    void ReseedSeasonLists();
    void RebuildSeasonLists();

    // The player's options (not owned): the overprint settings read them, and the
    // evolutions' containers get them again after a load.
    void SetOptions(Options* options, RaceOptions* raceOptions);

    uint8_t SafeBuffer[kSafeBufferSize] = {};
    int32_t MechanicsSeed = 0;
    int32_t StaffSeed = 0;
    ZUN::CGrowableArray<ZUN::CObjectId> m_SeasonMechanicsList;
    ZUN::CGrowableArray<ZUN::CObjectId> m_SeasonStaffList;
    PlayerChoice m_PlayerChoice;
    EventPool Pool;
    CareerEventEvolution PrimaryEventEvolution;
    CareerEventEvolution SecondaryEventEvolution;
    OverprintConfig m_OverprintConfig;
    Options* m_pOptions = nullptr;
    RaceOptions* m_pRaceOptions = nullptr;
    VehicleDamages m_VehicleDamages;
    DynamicPilotAddon m_DynamicPilotAddon;
    DynamicTeamAddon m_DynamicTeamAddon;
    int16_t SeasonIndex = 0;
    int32_t LastCalculatedDay = 0;
    DynamicDate LastCalculatedDate;
    DynamicDate CurrentDate;
    ZUN::CObjectId SelectedPrimarySponsor;
    ZUN::CObjectId SelectedSecondarySponsor;
    ZUN::CObjectId SelectedProgram;
    int32_t ProgramSeed = 0;
    CareerPalmares Palmares;
    int32_t CurrentEventIndex = -1;
    PropertyTableDBExtension HiddenObjectivesStatus;
    PropertyTableDBExtension UnlockableTokensStatus;
    PropertyTableDBExtension RaceProgramsStatus;
    PropertyTableDBExtension ColorsState;
    PropertyTableDBExtension LiveriesState;
    // The sponsors' table: saved under "LiveriesState" as well, its first name.
    PropertyTableDBExtension SponsorsState;
    PropertyTableDBExtension EventsState;
    PropertyTableDBExtension VehiclesState;
    PropertyTableDBExtension QELTeamsState;
    PropertyTableDBExtension OfficeEmployeesState;
    PropertyTableDBExtension GarageEmployeesState;
    CareerPlayerState PlayerState;
    bool LongRally = false;
    bool IsFirstQELProgram = true;
    bool IsFirstStepsProgramCompleted = false;
    bool IsFirstEventCompleted = false;
    ZUN::CObjectId CurrentTutorialStep;
    ZUN::CGrowableArray<ZUN::CObjectId> FiredTutorialDialogs;
    int32_t ApplyRespectCount = 0;
    bool HasQelChampionshipWin = false;
    TPropertyTableDBExtension SponsorProgressionTable;
    PropertyTableNewUpgrade NewUpgradeTable;
    CareerOffice m_CareerOffice;
    CareerUnlockInfo UnlockInfo{kUnlockInfoCapacity};

    ZUN_METADATA_DECLARE(CareerConfig);

private:
    // The hidden objectives measured on the stage being driven; not saved.
    CareerStageStats m_StageStats;
    int32_t m_LastEventPosition = -1;
    int32_t m_LastChampionshipPosition = -1;
    DB::RosterEntry m_RosterEntry;
    ICareerDateListener* m_pDateListener = nullptr;
    ICareerEventListener* m_pEventListener = nullptr;
    // The owners of the office's and the garage's research slots.
    struct ResearchHandler final : ICareerResearchOwner {
        ResearchHandler(CareerConfig& owner, void (CareerConfig::*finished)(const CareerResearchSlot&))
            : m_owner(owner), m_finished(finished)
        {
        }
        void OnResearchFinished(const CareerResearchSlot& slot) override { (m_owner.*m_finished)(slot); }
        CareerConfig& m_owner;
        void (CareerConfig::*m_finished)(const CareerResearchSlot&);
    };
    ResearchHandler m_OfficeResearch{*this, &CareerConfig::OnOfficeResearchFinished};
    ResearchHandler m_GarageResearch{*this, &CareerConfig::OnGarageResearchFinished};

    bool GetPositionReward(int32_t evolution, const ZUN::CObjectId& kind, ZUN::CObjectId& earnedBy, int32_t& count,
                           int32_t& value) const;
    void BuildStatusTables();
    void BuildOffice();
    // The driver, co-driver, team and the office's two heads from the career settings.
    void SetUpCustomCharacters();
    // Sponsors that need no research and ask less PR than the office has are researched.
    void MarkResearchedSponsors();
    // Every career event container of the pool runs the career's own driver; it keeps him
    // through its resets, so a save stores him once wherever he is met first.
    void LinkPoolPilot();
    // The roster entry's car: the vehicle of the career car (the id itself when it names
    // no career car).
    void SetRosterCar(const ZUN::CObjectId& car);
    // Each answers the offset right after the tournament blocks.
    size_t WriteTournamentBlocks();
    size_t ReadTournamentBlocks();

    // Not a saved member: it travels in the SafeBuffer.
    std::vector<uint8_t> m_EndedChampionship;
    EndedChampionshipFitter m_EndedChampionshipFitter;
    bool m_bSeasonEndDone = false;
};

} // namespace GameData
