// The season: the race programme chosen, the events of it that run (a primary and a
// secondary one at once), their starts and races, their sponsors and car, the career's
// date and the date of what comes next. Everything lives in the career record.
#pragma once
#include <cstdint>

#include "game/career/CareerModuleTypes.h"
#include "game/flow/machine/Module.h"
#include "game/gamedata/playermade/DynamicDate.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"

class IInRaceResults;

namespace GameData {
class ICareerEventEvolutionSubscriber;
} // namespace GameData

// Told when the programme module starts something of an event slot (0 primary, 1
// secondary).
class ICareerProgramListener {
public:
    virtual ~ICareerProgramListener() = default;
    virtual void OnChampionshipStarted(int32_t /*slot*/) {}
    virtual void OnRallyStarted(int32_t /*slot*/) {}
    virtual void OnTournamentStarted(int32_t /*slot*/) {}
    virtual void OnRacePrepared(int32_t /*slot*/) {}
};

class ICareerProgram : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerTypes::kICareerProgram;

    // In the primary slot when none runs, in the secondary one while only the primary runs;
    // while the secondary runs nothing starts and 1 is answered. Otherwise the career's
    // event start answers.
    virtual int32_t StartEvent(const ZUN::CObjectId& event) = 0;
    // -1 for an event in neither slot; else the status of the race prepared.
    virtual int32_t StartNextRace(const ZUN::CObjectId& event) = 0;
    virtual bool IsEventRunning(const ZUN::CObjectId& event) const = 0;
    // Kinds: "CareerEventContainer", "ChampionshipContainer", "RallyContainer",
    // "TournamentContainer", looked for in the current slot's chain of containers.
    virtual bool IsCurrentContainerOfKind(const ZUN::CObjectId& kind) const = 0;
    virtual int32_t GetIndexInContainer(const ZUN::CObjectId& kind) const = 0;
    // The next event given up: a running one leaves its slot, one not yet started moves the
    // programme one event further; the next event's date then becomes the career's date
    // when there is one (answered).
    virtual bool AdvanceToNextEvent() = 0;
    virtual ZUN::CObjectId GetCurrentEventId() const = 0;
    virtual ZUN::CObjectId GetSelectedProgram() const = 0;
    // Before the programme's first event, its start reward granted; the staff's yearly
    // contracts paid first when the season left behind is over and its end has not run.
    virtual void SelectProgram(const ZUN::CObjectId& program) = 0;
    // The event, and its first race, that comes next in the calendar; empty ids for none.
    virtual void GetNextEvent(ZUN::CObjectId& event, ZUN::CObjectId& race) const = 0;
    virtual bool GetNextEventDate(GameData::DynamicDate& date) const = 0;
    virtual bool IsNextEventQel() const = 0;
    virtual bool IsSeasonOver() const = 0;
    virtual bool GetPalmaresResult(const ZUN::CObjectId& event, int32_t& position) const = 0;
    virtual void SetLongRally(bool on) = 0;
    virtual bool IsLongRally() const = 0;
    // The current slot's sponsors (the primary slot's when none runs); with `select` also
    // the career's selected sponsor.
    virtual void SetPrimarySponsor(const ZUN::CObjectId& sponsor, bool select) = 0;
    virtual void SetSecondarySponsor(const ZUN::CObjectId& sponsor, bool select) = 0;
    virtual ZUN::CObjectId GetPrimarySponsor() const = 0;
    virtual ZUN::CObjectId GetSecondarySponsor() const = 0;
    virtual int32_t GetSponsorLevel(const ZUN::CObjectId& sponsor) const = 0;
    virtual bool IsFirstQelProgram() const = 0;
    virtual void SetFirstQelProgram(bool first) = 0;
    virtual int32_t GetSeasonIndex() const = 0;
    virtual GameData::DynamicDate GetCurrentDate() const = 0;
    // The car (or championship team's car) the player enters the current event with, the
    // one the event's races are driven in; kept with the running slot (the secondary one
    // when none runs).
    virtual void SetEventEntry(const ZUN::CObjectId& car) = 0;
    virtual ZUN::CObjectId GetEventEntry() const = 0;
    // The player's place kept at the last rally or tournament end, and at the last
    // championship end; -1 before any.
    virtual int32_t GetLastEventPosition() const = 0;
    virtual int32_t GetLastChampionshipPosition() const = 0;
    // Whether the player's place on the current slot's stage earns the stage's reward.
    virtual bool HasStagePositionReward() const = 0;
    // The sponsor level the objectives of a level group ("Championship"; "Rally" or
    // "Tournament"; any other) are drawn at in the current slot (the primary one when none
    // runs).
    virtual int32_t GetObjectiveCount(const ZUN::CObjectId& level) const = 0;
    // The seed the current slot's event (the primary slot's when none runs) draws its
    // objectives of the level with ("Championship"; "Rally" or "Tournament"; "Stage"), the
    // same for every sponsor and position; 0 for another level or no event.
    virtual uint32_t GetObjectiveValue(const ZUN::CObjectId& level, int32_t sponsorIndex, int32_t rally,
                                       int32_t stage) const = 0;
    // The objective drawn for the level in the current slot (the primary one when none
    // runs) at the championship's rally position and the sponsor level; the empty id for none.
    virtual ZUN::CObjectId GetObjectiveId(const ZUN::CObjectId& level, int32_t rally, int32_t stage,
                                          int32_t sponsorIndex, int32_t sponsorLevel) const = 0;
    // What the event pays for an objective of the class ("Championship", "Tournament",
    // "Rally", any other a stage's) at the sponsor level: the reward of the event's entry
    // of the level value the sponsor level reaches. False, both 0, without such a reward.
    virtual bool GetObjectiveRewards(const ZUN::CObjectId& event, const ZUN::CObjectId& eventClass, int32_t sponsorLevel,
                                     int32_t& reputation, int32_t& credits) const = 0;
    // The helper follows the changes of the slot that runs an event; nothing when none does.
    virtual void SubscribeToEventEvolution(SubscriberHelper<GameData::ICareerEventEvolutionSubscriber>& helper) = 0;
    // The in-race results module is pointed at the current slot's event and builds its
    // standings; nothing for none.
    virtual void SetUpInRaceResults(IInRaceResults* results) = 0;
    // The final standings of the championship the career ended last, with its career event
    // and the car it was raced in; null when none ended since the career was started or
    // loaded (the standings are not saved).
    virtual const IInRaceResults* GetEndedChampionship(ZUN::CObjectId& event, ZUN::CObjectId& car) const = 0;
};
