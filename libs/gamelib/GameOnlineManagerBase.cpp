/*
 * Ties a race to its online session through a fixed table of participant slots, some of which may
 * be empty. Sends go down from participant index to peer id to session, and each level answers
 * false when its target is missing. Session events come in through OnSessionEvent, which updates
 * the state first and then notifies the race's observers. Once the session has closed its pointer
 * is null, so later sends fail quietly and the peer figure reads 0.
 */
#include "libs/gamelib/GameOnlineManagerBase.h"

#include <algorithm>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/genericlib/Memory.h"
#include "libs/onlinelib/OnlineSessionBase.h"

GameOnlineManagerBase::GameOnlineManagerBase(CRaceOnline* race, ONLINE::OnlineSessionBase* session,
                                             NET::MessageDispatcher& dispatcher)
    : NET::MessageListener(dispatcher), m_pRace(race), m_pSession(session)
{
}

GameOnlineManagerBase::~GameOnlineManagerBase() { FreeParticipantRecords(); }

void NetRaceParticipant::UpdateTimers(float dt)
{
    // The last subtraction is not clamped: 0.01 with a dt of 0.016 ends at -0.006 and stays there,
    // so a finished count-down may be slightly negative.
    if (countdown > 1e-6f) countdown -= dt;
    // A hold begun at 20 stands at 1 after 19 calls; the 20th brings it to 0 and clears both bits.
    // kHeld is untouched, so the participant stays held after the hold has run out.
    if ((flags & kHoldRunning) && pauseCounter > 0 && --pauseCounter == 0)
        flags &= ~uint32_t(kHoldRunning | kHoldExtra);
}

void NetRaceParticipant::BeginHold()
{
    flags |= kHoldRunning;
    pauseCounter = kHoldFrames;
}

// Calling this again while already held restarts the 20 frames.
void NetRaceParticipant::SetHeld()
{
    BeginHold();
    flags |= kHeld;
}

void NetRaceParticipant::ClearHeld()
{
    BeginHold();
    flags &= ~uint32_t(kHeld);
}

void GameOnlineManagerBase::FreeParticipantRecords()
{
    for (NetRaceParticipant*& p : m_apParticipants) {
        MemDeleteObject(p);
        p = nullptr;
    }
    // Only the records are freed; the results and data they point to are not deleted here.
    m_iParticipantCount = 0;
}

bool GameOnlineManagerBase::SendToAll(NET::BitStream& stream, int mode)
{
    return m_pSession && m_pSession->SendToAll(stream, mode);
}

bool GameOnlineManagerBase::SendToPeer(NET::BitStream& stream, uint64_t id, int mode)
{
    return m_pSession && m_pSession->SendToPeer(stream, id, mode);
}

bool GameOnlineManagerBase::SendToParticipant(NET::BitStream& stream, int index, int mode)
{
    const NetRaceParticipant* p = GetParticipant(index);
    // An index out of range or an empty slot gives null, so nothing is sent.
    return p && SendToPeer(stream, p->key.id, mode);
}

bool GameOnlineManagerBase::SendToHost(NET::BitStream& stream, int mode)
{
    return SendToParticipant(stream, m_iHostIndex, mode);
}

bool GameOnlineManagerBase::SendIdOnly(uint8_t id)
{
    NET::BitStream s;
    s.WriteByte(id);
    return SendToAll(s);
}

NetRaceParticipant* GameOnlineManagerBase::FindParticipant(const NetParticipantKey& key) const
{
    for (NetRaceParticipant* p : m_apParticipants)
        if (p && p->key.Matches(key)) return p;
    return nullptr;
}

NetRaceParticipant* GameOnlineManagerBase::FindParticipantById(uint64_t id) const
{
    for (NetRaceParticipant* p : m_apParticipants)
        if (p && p->key.id == id) return p;
    return nullptr;
}

bool GameOnlineManagerBase::IsParticipantPresent(int index) const
{
    const NetRaceParticipant* p = GetParticipant(index);
    return p && (p->flags & NetRaceParticipant::kPresent);
}

int GameOnlineManagerBase::CountPresentPlayers() const
{
    int n = 0;
    // With three present participants of flag byte 0 and markers 0, 0 and 1, the count is 2.
    for (const NetRaceParticipant* p : m_apParticipants)
        if (p && (p->flags & NetRaceParticipant::kPresent) && p->key.FlagByte() == 0 && p->marker == 0) ++n;
    return n;
}

uint32_t GameOnlineManagerBase::GetMaxPeerFigure() const
{
    const NET::INetMatchMaker* mm = m_pSession ? m_pSession->GetMatchMaker() : nullptr;
    if (!mm) return 0;
    uint32_t largest = 0;
    for (const NetRaceParticipant* p : m_apParticipants) {
        if (!p || !(p->flags & NetRaceParticipant::kPresent)) continue;
        if (p->flags & (NetRaceParticipant::kPaused | NetRaceParticipant::kInactive)) continue;
        // The marker test is the reverse of the one in CountPresentPlayers, so no participant
        // counts in both.
        if (p->key.FlagByte() != 0 || p->marker == 0) continue;
        largest = std::max(largest, mm->GetPlayerPing(p->key.id));
    }
    // Pings of 80 and 140 give 140; a single one of 7200 is cut to 5000.
    return std::min(largest, kMaxPeerFigure);
}

CAbsVehicleResults* GameOnlineManagerBase::GetParticipantResults(int index) const
{
    const NetRaceParticipant* p = GetParticipant(index);
    return p ? p->results : nullptr;
}

float GameOnlineManagerBase::GetParticipantDistanceFromEnd(int index) const
{
    const CAbsVehicleResults* r = GetParticipantResults(index);
    // A 0 can also mean that there are no results, so it does not by itself show a finished race.
    return r ? r->fDistanceFromEnd : 0.0f;
}

bool GameOnlineManagerBase::SendRespawnNotice() { return SendIdOnly(kMsgRespawnNotice); }

uint32_t GameOnlineManagerBase::GetRaceTick() const { return m_pRace ? uint32_t(m_pRace->GetStepCount()) : 0; }

void GameOnlineManagerBase::MarkRetired() { m_iState = kStateRetired; }

void GameOnlineManagerBase::OnSessionEvent(int type, uintptr_t data)
{
    switch (type) {
    case ONLINE::OnlineSessionBase::kEventPlayerLeft:
        // The event carries the address of the player's id, not the id itself; it is read during
        // this call and not kept.
        if (data) OnParticipantLeft(*reinterpret_cast<const uint64_t*>(data));
        break;
    case ONLINE::OnlineSessionBase::kEventMatchEnded:
        // The state is set before Notify, so an observer that asks IsSessionLost in its handler
        // gets true.
        m_iState = kStateLost;
        Notify(0, 0);
        break;
    case ONLINE::OnlineSessionBase::kEventSessionClosed:
        // The online manager frees its session right after: the race must not touch it again.
        if (m_pSession) m_pSession->RemoveObserver(this);
        // Cleared before the observers are told, so a send they try from their handler returns
        // false instead of reaching the closing session.
        m_pSession = nullptr;
        m_iState = kStateLost;
        Notify(0, 0);
        // This is the class's own constant, 253, not the session's event of the same name in the
        // case label. It follows event 0, so observers first learn of the loss and then of its
        // cause.
        Notify(kEventSessionClosed, 0);
        break;
    case ONLINE::OnlineSessionBase::kEventLocalLoaded:
        if (NetRaceParticipant* local = GetParticipant(m_iLocalIndex)) local->flags |= NetRaceParticipant::kLoaded;
        // MarkRetired is virtual, so a derived class's version runs here, before the others and
        // the observers are told.
        MarkRetired();
        SendIdOnly(129);
        Notify(252, 0);
        break;
    default: break;
    }
}
