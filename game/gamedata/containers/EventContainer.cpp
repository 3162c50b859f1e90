// The event containers' shared protocol: the four-state machine, the two driving
// operations and the walks along the chain of children in progress.
#include "game/gamedata/containers/EventContainer.h"

#include "game/gamedata/containers/EventPool.h"
#include "game/gamedata/containers/RaceEventBehaviour.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/events/EventConfig.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/genericlib/MetadataMarks.h"

namespace GameData {

EventContainer::EventContainer(size_t slotCount) : m_History(slotCount) {}

// Calls the non-virtual part directly, since a virtual call made here would no longer reach a
// subclass's Reset.
EventContainer::~EventContainer() { ResetBase(); }

bool EventContainer::Reset() { return ResetBase(); }

// Both children are given back before the links are cleared, because giving them back needs
// m_pPool.
bool EventContainer::ResetBase()
{
    if (m_pEventInProgress) {
        // The child goes back to the pool it came from (which resets it); left lent, it
        // could never be borrowed again.
        EventContainer* child = m_pEventInProgress;
        // Cleared first, so this container no longer refers to the child while it is being reset,
        // and the walk in ReleaseEndedEvent below stops at this container.
        m_pEventInProgress = nullptr;
        if (!m_pPool || !m_pPool->Release(child)) child->Reset();
    }
    ReleaseEndedEvent();
    m_pParentEvent = nullptr;
    m_pResults = nullptr;
    m_pPlayerChoice = nullptr;
    m_pPool = nullptr;
    m_pEventConfig = nullptr;
    m_pOptions = nullptr;
    m_pRaceOptions = nullptr;
    m_bIsEnded = false;
    m_iCurrentEvent = -1;
    m_iNextEvent = -1;
    m_ePreviousState = m_eCurrentState = m_eNextState = FSM_IDLE;
    m_History.Reset();
    return true;
}

// Works from the deepest child upwards. The state is set directly rather than through ApplyState,
// so OnEnd is not called; from then on StartNextRace answers kNoRace.
void EventContainer::Abort()
{
    if (m_pEventInProgress) {
        m_pEventInProgress->Abort();
        if (m_pPool) m_pPool->Release(m_pEventInProgress);
        m_pEventInProgress = nullptr;
    }
    m_eCurrentState = FSM_END;
}

void EventContainer::GetHistoryItems(ZUN::CGrowableArray<EventHistoryItem*>& out) const
{
    // Items are appended, so the room asked for includes what the caller already has in the array.
    out.Reserve(out.Count() + m_History.GetSlotCount());
    m_History.GetHistoryItems(out);
}

void EventContainer::SetOptions(Options* options)
{
    m_pOptions = options;
    OnOptionsSet(options);
}

void EventContainer::SetRaceOptions(RaceOptions* raceOptions)
{
    m_pRaceOptions = raceOptions;
    OnRaceOptionsSet(raceOptions);
}

void EventContainer::SetPlayerChoice(PlayerChoice* playerChoice)
{
    m_pPlayerChoice = playerChoice;
    OnPlayerChoiceSet(playerChoice);
}

void EventContainer::SetResults(EventResult* results)
{
    m_pResults = results;
    OnResultsSet(results);
}

void EventContainer::SetPool(EventPool* pool)
{
    m_pPool = pool;
    OnPoolSet(pool);
}

void EventContainer::SetRandomSeed(int32_t seed)
{
    m_iRandomSeed = seed;
    OnRandomSeedSet(seed);
}

EventHistoryItem* EventContainer::SetEvent(int32_t slot, const ZUN::TypeDescriptor& containerType)
{
    return m_History.SetHistoryItem(slot, containerType.GetId());
}

// Moves to m_eNextState and picks the hook from the pair of previous and new state. Applying an
// unchanged FSM_EVENT or FSM_END therefore calls no hook, while FSM_MAIN calls OnMainEntered each
// time.
void EventContainer::ApplyState()
{
    m_eCurrentState = m_eNextState;
    switch (m_eCurrentState) {
    case FSM_MAIN:
        if (m_ePreviousState == FSM_IDLE) {
            OnBegin();
        } else if (m_ePreviousState == FSM_EVENT) {
            // The hook runs while the child is still in m_pEventInProgress, so a subclass can read
            // it there. Only afterwards is it parked as ended.
            OnEventEnded();
            m_pEventEnded = m_pEventInProgress;
            m_pEventInProgress = nullptr;
        }
        OnMainEntered();
        break;
    case FSM_EVENT:
        if (m_ePreviousState == FSM_MAIN) OnEventStarted();
        break;
    case FSM_END:
        if (m_ePreviousState == FSM_MAIN) OnEnd();
        break;
    default:
        break;
    }
    // Updated last, so the hooks above still see the state being left.
    m_ePreviousState = m_eCurrentState;
}

// Starting an idle container only brings it to FSM_MAIN. A leaf can yield its race at once, but a
// container with the default GetRaceEvent returns kNoRace on that first call and starts its first
// child on the next one.
int32_t EventContainer::StartNextRace(RaceEvent** out)
{
    switch (m_eCurrentState) {
    case FSM_IDLE:
        m_eNextState = FSM_MAIN;
        ApplyState();
        return GetRaceEvent(out);
    case FSM_MAIN: {
        // The finished child goes back before another is borrowed, so the pool can lend the same
        // one again.
        ReleaseEndedEvent();
        if (m_iNextEvent == -1) return kNoRace;
        // The child's class: the kind of its history item, through the history's map from
        // item classes to the rows kept for each child container class.
        const ZUN::TypeDescriptor& itemType = m_History.GetItemTypeDescriptor(m_iNextEvent);
        const ZUN::CObjectId* containerClass = m_History.FindRowOfItemClass(itemType.GetId());
        EventHistoryItem* item = m_History.GetSlot(m_iNextEvent);
        EventContainer* child = containerClass && item && m_pPool ? m_pPool->Acquire(*containerClass) : nullptr;
        // A child the pool cannot lend cannot run: nothing moves, and the game mode hears
        // that there is nothing to start.
        if (!child) return kNoRace;
        m_iCurrentEvent = m_iNextEvent;
        m_pEventInProgress = child;
        child->m_pParentEvent = this;
        // The child writes into results owned by this container's history item, which is why they
        // outlast the child's return to the pool.
        child->SetResults(&item->GetResults());
        child->SetRandomSeed(item->GetRandomSeed());
        child->SetPlayerChoice(m_pPlayerChoice);
        child->SetOptions(m_pOptions);
        child->SetRaceOptions(m_pRaceOptions);
        child->SetPool(m_pPool);
        m_eNextState = FSM_EVENT;
        // OnEventStarted runs here, with the child fully linked but not yet started, so a subclass
        // can still configure it.
        ApplyState();
        return child->StartNextRace(out);
    }
    case FSM_EVENT:
        ApplyState();
        return m_pEventInProgress ? m_pEventInProgress->StartNextRace(out) : kNoRace;
    default:
        return kNoRace;
    }
}

// A race's end climbs one level per call. When a leaf ends, its parent returns to FSM_MAIN and the
// leaf's value 2 is passed up; if that was the parent's last event, a further call is needed to
// move the parent to FSM_END, again returning 2. The result is -1 when no level processed an end.
int32_t EventContainer::EndRace()
{
    int32_t result = -1;
    switch (m_eCurrentState) {
    case FSM_MAIN:
        if (IsLastEvent()) {
            // Set before ApplyState, so OnEnd already finds the container marked as ended.
            m_bIsEnded = true;
            m_eNextState = FSM_END;
            result = kRaceEndProcessed;
        }
        break;
    case FSM_EVENT:
        if (m_pEventInProgress) {
            result = m_pEventInProgress->EndRace();
            // The child applied its own state inside its EndRace, so this reads where it stands
            // now.
            if (m_pEventInProgress->GetCurrentState() == FSM_END) m_eNextState = FSM_MAIN;
        }
        break;
    case FSM_END:
        ReleaseEndedEvent();
        result = kRaceEndProcessed;
        break;
    default:
        break;
    }
    // Runs in every case, so a container that stays in FSM_MAIN because more events follow goes
    // through OnMainEntered again.
    ApplyState();
    return result;
}

// Releases at most one child per call, the one nearest to this container. The pointer is cleared
// before the release so that it cannot be given back twice.
void EventContainer::ReleaseEndedEvent()
{
    for (EventContainer* c = this; c; c = c->m_pEventInProgress) {
        if (!c->m_pEventEnded) continue;
        EventContainer* ended = c->m_pEventEnded;
        c->m_pEventEnded = nullptr;
        if (c->m_pPool) c->m_pPool->Release(ended);
        return;
    }
}

bool EventContainer::ContainsEventOfType(const ZUN::TypeDescriptor& type) const
{
    for (const EventContainer* c = this; c; c = c->m_pEventInProgress)
        if (c->GetTypeDescriptor().IsA(type)) return true;
    return false;
}

bool EventContainer::GetHistoryOfType(const ZUN::TypeDescriptor& type, ZUN::CGrowableArray<EventHistoryItem*>& out) const
{
    // Keeps the last match, unlike FindInChain, which stops at the first. If the first and third
    // containers of a chain match, the third one's history is returned. With no match the output
    // array is left untouched.
    const EventContainer* deepest = nullptr;
    for (const EventContainer* c = this; c; c = c->m_pEventInProgress)
        if (c->GetTypeDescriptor().IsA(type)) deepest = c;
    if (!deepest) return false;
    deepest->GetHistoryItems(out);
    return true;
}

// Options and race options are not saved, so the caller supplies them. The other links come from
// the save, and only their hooks are run again. Each container is restored before its child, with
// RestoreAfterLoad last because it may rely on all the links.
void EventContainer::RebindAfterLoad(RaceOptions* raceOptions, Options* options)
{
    for (EventContainer* c = this; c; c = c->m_pEventInProgress) {
        c->SetOptions(options);
        c->SetRaceOptions(raceOptions);
        c->OnPoolSet(c->m_pPool);
        c->OnPlayerChoiceSet(c->m_pPlayerChoice);
        c->OnResultsSet(c->m_pResults);
        c->OnRandomSeedSet(c->m_iRandomSeed);
        c->RestoreAfterLoad();
    }
}

EventContainer* EventContainer::RootOfChain()
{
    EventContainer* c = this;
    while (c->m_pParentEvent) c = c->m_pParentEvent;
    return c;
}

const EventContainer* EventContainer::RootOfChain() const
{
    const EventContainer* c = this;
    while (c->m_pParentEvent) c = c->m_pParentEvent;
    return c;
}

// Starts at the root whichever container is asked, and relinks everything on each call. Containers
// without a behaviour are passed over: a root with one, a middle without and a leaf with one give
// two behaviours linked directly to each other. Null when there are none.
RaceEventBehaviour* EventContainer::BuildBehaviourChain()
{
    RaceEventBehaviour* first = nullptr;
    RaceEventBehaviour* previous = nullptr;
    for (EventContainer* c = RootOfChain(); c; c = c->m_pEventInProgress) {
        RaceEventBehaviour* behaviour = c->GetRaceBehaviour();
        if (!behaviour) continue;
        behaviour->m_pPrevious = previous;
        // Drops any link from an earlier chain; the next behaviour found, if there is one, sets it
        // again.
        behaviour->m_pNext = nullptr;
        if (previous) previous->m_pNext = behaviour;
        if (!first) first = behaviour;
        previous = behaviour;
    }
    return first;
}

EventContainer* EventContainer::FindInChain(const ZUN::TypeDescriptor& type)
{
    for (EventContainer* c = this; c; c = c->m_pEventInProgress)
        if (c->GetTypeDescriptor().IsA(type)) return c;
    return nullptr;
}

int32_t EventContainer::GetCurrentEventOf(const ZUN::TypeDescriptor& type)
{
    EventContainer* c = FindInChain(type);
    // -1 means either that no such container is in the chain or that it has not started a child
    // yet.
    return c ? c->m_iCurrentEvent : -1;
}

EventResult* EventContainer::GetResultsOf(const ZUN::TypeDescriptor& type)
{
    EventContainer* c = FindInChain(type);
    return c ? c->m_pResults : nullptr;
}

// Examines the parked children, not the containers of the chain themselves. The result is on loan
// only until ReleaseEndedEvent hands it back.
EventContainer* EventContainer::FindEndedOf(const ZUN::TypeDescriptor& type)
{
    for (EventContainer* c = this; c; c = c->m_pEventInProgress)
        if (c->m_pEventEnded && c->m_pEventEnded->GetTypeDescriptor().IsA(type)) return c->m_pEventEnded;
    return nullptr;
}

// The argument's value is ignored; its type alone selects this overload.
const ZUN::Metadata::XmlEnum* GetXmlEnum(EventState)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"FSM_NONE", FSM_NONE}, {"FSM_IDLE", FSM_IDLE}, {"FSM_MAIN", FSM_MAIN}, {"FSM_EVENT", FSM_EVENT}, {"FSM_END", FSM_END}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

// Only the pool makes containers; the class names the concrete one by "ClassID".
ZUN_METADATA_DEFINE(EventContainer, "GameData::EventContainer")
{
    c.NoInstancer();
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &EventContainer::GetClassId);
    c.Member("ParentEvent", &EventContainer::m_pParentEvent).Mark(ZUN::Metadata::kMarkReference);
    c.Member("EventInProgress", &EventContainer::m_pEventInProgress).Mark(ZUN::Metadata::kMarkReference);
    c.Member("EventEnded", &EventContainer::m_pEventEnded).Mark(ZUN::Metadata::kMarkReference);
    c.Member("Results", &EventContainer::m_pResults).Mark(ZUN::Metadata::kMarkReference);
    c.Member("Pool", &EventContainer::m_pPool).Mark(ZUN::Metadata::kMarkReference);
    c.Member("PlayerChoice", &EventContainer::m_pPlayerChoice).Mark(ZUN::Metadata::kMarkReference);
    c.Member("EventConfig", &EventContainer::m_pEventConfig).Mark(ZUN::Metadata::kMarkReference);
    c.Member("RandomSeed", &EventContainer::m_iRandomSeed);
    c.Member("IsEnded", &EventContainer::m_bIsEnded);
    c.Member("CurrentEvent", &EventContainer::m_iCurrentEvent);
    c.Member("NextEvent", &EventContainer::m_iNextEvent);
    c.Member("PreviousState", &EventContainer::m_ePreviousState);
    c.Member("CurrentState", &EventContainer::m_eCurrentState);
    c.Member("NextState", &EventContainer::m_eNextState);
    c.Member("History", &EventContainer::m_History);
    // These two belong to the running game rather than the save, and RebindAfterLoad sets them
    // again.
    c.Member("Options", &EventContainer::m_pOptions).NotSaved();
    c.Member("RaceOptions", &EventContainer::m_pRaceOptions).NotSaved();
}

} // namespace GameData
