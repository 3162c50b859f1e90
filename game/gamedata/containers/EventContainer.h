// One event of a game mode (a stage, a rally, a championship ...) as the tree of event
// containers runs it. A composite container runs child events one after the other, each in
// a child container borrowed from the pool; a leaf container yields one race. The game mode
// drives the root with StartNextRace and EndRace; both travel down the chain of children in
// progress, and each level moves its own four-state machine.
#pragma once
#include <cstdint>

#include "game/gamedata/history/EventHistory.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/gamedata/results/Standings.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace GameData {

class EventConfig;
class EventPool;
class EventResult;
class Options;
class PlayerChoice;
class RaceEvent;
class RaceEventBehaviour;
class RaceOptions;

enum EventState : int32_t {
    FSM_NONE = -1,
    // Not started: freshly made or reset.
    FSM_IDLE = 0,
    // Started and between child events; a leaf's race is prepared or being played.
    FSM_MAIN = 1,
    // A child container is in progress.
    FSM_EVENT = 2,
    FSM_END = 3,
};
// The state names of saves and menu bindings.
const ZUN::Metadata::XmlEnum* GetXmlEnum(EventState);

// What a simulation of child events is run with.
struct PlayerChoiceInformations {
    const RaceOptions* m_pRaceOptions = nullptr;
    const Options* m_pOptions = nullptr;
    const PlayerChoice* m_pPlayerChoice = nullptr;
    const EventConfig* m_pEventConfig = nullptr;
};

// Fills the history items of the slots from `first` up to, not including, `end` with
// simulated results, without a container.
using EventListFunctor = void (*)(const PlayerChoiceInformations& info, ZUN::CGrowableArray<EventHistoryItem*>& items,
                                  int32_t first, int32_t end);

class EventContainer {
public:
    // Results of StartNextRace and GetRaceEvent.
    static constexpr int32_t kRaceReady = 0;
    static constexpr int32_t kRaceSimulated = 1;
    static constexpr int32_t kNoRace = -1;
    // Result of EndRace when the end of the race was processed.
    static constexpr int32_t kRaceEndProcessed = 2;

    // A history of that many child slots.
    explicit EventContainer(size_t slotCount = 0);
    // Resets first, so a child in progress goes back to its pool.
    virtual ~EventContainer();
    EventContainer(const EventContainer&) = delete;
    EventContainer& operator=(const EventContainer&) = delete;

    virtual const ZUN::TypeDescriptor& GetTypeDescriptor() const = 0;
    // The behaviour this container adds to a race; null when none.
    virtual RaceEventBehaviour* GetRaceBehaviour() { return nullptr; }
    // Called by the setters after the value is stored.
    virtual void OnOptionsSet(Options*) {}
    virtual void OnRaceOptionsSet(RaceOptions*) {}
    virtual void OnPlayerChoiceSet(PlayerChoice*) {}
    virtual void OnResultsSet(EventResult*) {}
    virtual void OnRandomSeedSet(int32_t) {}
    virtual void OnPoolSet(EventPool*) {}
    // Recomputes standings from history items without a container; null when the class
    // computes none.
    virtual StandingsCalculator GetStandingsFunctor() const { return nullptr; }
    virtual EventListFunctor GetEventListFunctor() const { return nullptr; }
    virtual bool ResetRaceSetup() = 0;
    // Back to the constructed state; a child in progress is reset and given back.
    virtual bool Reset();
    // Ends the container at once; children in progress go back to the pool.
    virtual void Abort();
    virtual uint32_t GetEventCount() const { return uint32_t(m_History.GetSlotCount()); }
    // After a load, once the links are set again.
    virtual void RestoreAfterLoad() {}
    // 0 and the race descriptor when a race is ready, 1 when it is to be simulated, -1
    // when this container has no race of its own.
    virtual int32_t GetRaceEvent(RaceEvent** out)
    {
        (void)out;
        return kNoRace;
    }
    // On every entry into FSM_MAIN.
    virtual void OnMainEntered() {}
    // Leaving FSM_IDLE, before OnMainEntered.
    virtual void OnBegin() {}
    virtual void OnEventStarted() {}
    // Back from FSM_EVENT, before the child is parked in "EventEnded".
    virtual void OnEventEnded() {}
    virtual void OnEnd() {}
    virtual bool IsLastEvent() = 0;
    // Appends every item of the history's slots, in order.
    virtual void GetHistoryItems(ZUN::CGrowableArray<EventHistoryItem*>& out) const;

    void SetOptions(Options* options);
    void SetRaceOptions(RaceOptions* raceOptions);
    void SetPlayerChoice(PlayerChoice* playerChoice);
    void SetResults(EventResult* results);
    void SetPool(EventPool* pool);
    void SetEventConfig(EventConfig* config) { m_pEventConfig = config; }
    void SetRandomSeed(int32_t seed);
    // Puts at the slot the next history item of the row kept for children of that class.
    EventHistoryItem* SetEvent(int32_t slot, const ZUN::TypeDescriptor& containerType);

    int32_t StartNextRace(RaceEvent** out);
    int32_t EndRace();

    bool ContainsEventOfType(const ZUN::TypeDescriptor& type) const;
    bool GetHistoryOfType(const ZUN::TypeDescriptor& type, ZUN::CGrowableArray<EventHistoryItem*>& out) const;
    void RebindAfterLoad(RaceOptions* raceOptions, Options* options);
    // Links the behaviours of the chain from the root down to the leaf; the first one.
    RaceEventBehaviour* BuildBehaviourChain();
    EventContainer* FindInChain(const ZUN::TypeDescriptor& type);
    int32_t GetCurrentEventOf(const ZUN::TypeDescriptor& type);
    EventResult* GetResultsOf(const ZUN::TypeDescriptor& type);
    // The first "EventEnded" child of that class (or a subclass) down the chain.
    EventContainer* FindEndedOf(const ZUN::TypeDescriptor& type);
    // Gives the first ended child down the chain back to its pool. A child parked there is
    // finished with (its results live in this container's history), so its owner may hand it
    // back before the next start, which would otherwise do it.
    void ReleaseEndedEvent();

    uint64_t GetClassId() const { return StructIdOf(GetTypeDescriptor()); }
    EventContainer* GetParentEvent() const { return m_pParentEvent; }
    EventContainer* GetEventInProgress() const { return m_pEventInProgress; }
    EventContainer* GetEventEnded() const { return m_pEventEnded; }
    EventResult* GetResults() const { return m_pResults; }
    EventPool* GetPool() const { return m_pPool; }
    EventConfig* GetEventConfig() const { return m_pEventConfig; }
    PlayerChoice* GetPlayerChoice() const { return m_pPlayerChoice; }
    RaceOptions* GetRaceOptions() const { return m_pRaceOptions; }
    Options* GetOptions() const { return m_pOptions; }
    int32_t GetRandomSeed() const { return m_iRandomSeed; }
    bool IsEnded() const { return m_bIsEnded; }
    int32_t GetCurrentEvent() const { return m_iCurrentEvent; }
    int32_t GetNextEvent() const { return m_iNextEvent; }
    EventState GetPreviousState() const { return m_ePreviousState; }
    EventState GetCurrentState() const { return m_eCurrentState; }
    EventState GetNextState() const { return m_eNextState; }
    EventHistory& GetHistory() { return m_History; }
    const EventHistory& GetHistory() const { return m_History; }

    ZUN_METADATA_DECLARE(EventContainer);

protected:
    // The base's own reset, which subclasses run after clearing their fields.
    bool ResetBase();
    void ApplyState();
    EventContainer* RootOfChain();
    const EventContainer* RootOfChain() const;

    EventContainer* m_pParentEvent = nullptr;
    EventContainer* m_pEventInProgress = nullptr;
    EventContainer* m_pEventEnded = nullptr;
    EventResult* m_pResults = nullptr;
    EventPool* m_pPool = nullptr;
    EventConfig* m_pEventConfig = nullptr;
    PlayerChoice* m_pPlayerChoice = nullptr;
    int32_t m_iRandomSeed = 0;
    bool m_bIsEnded = false;
    int32_t m_iCurrentEvent = -1;
    int32_t m_iNextEvent = -1;
    EventState m_ePreviousState = FSM_IDLE;
    EventState m_eCurrentState = FSM_IDLE;
    EventState m_eNextState = FSM_IDLE;
    EventHistory m_History;
    RaceOptions* m_pRaceOptions = nullptr;
    Options* m_pOptions = nullptr;
};

} // namespace GameData
