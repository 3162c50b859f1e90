/*
 * Keeps one list of shared objects and walks it in registration order for updating, sending and
 * receiving. SendUpdates works in two passes: local objects first queue requests per destination
 * with the scheduler, then the scheduler names destinations and each gets one message.
 * OnSyncMessage reads the same layout back and passes entries to the objects found by key. Without
 * a manager from Init, sending and receiving return at once. Clear deletes the objects and makes
 * the next send set up the scheduler afresh.
 */
#include "libs/gamelib/Synchronizer.h"

#include <algorithm>
#include <cstring>

#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/Synchronizable.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/messages/MessageDispatcher.h"

Synchronizer::Synchronizer(NET::MessageDispatcher& dispatcher) : NET::MessageListener(dispatcher) {}

Synchronizer::~Synchronizer() { Clear(); }

void Synchronizer::Init(NetRaceMng* manager)
{
    // A later Init may bind another manager; the check below keeps the message from being
    // registered a second time.
    m_pManager = manager;
    if (!GetDispatcher().IsRegistered(kMessageId))
        Listen(kMessageId, &Synchronizer::OnSyncMessage);
}

void Synchronizer::Register(Synchronizable* object)
{
    // A null is ignored. An object may be registered once only, since Clear deletes every entry of
    // the list.
    if (object) m_aObjects.push_back(object);
}

void Synchronizer::Clear()
{
    // The next SendUpdates then calls the scheduler's Init again, with the participant count of
    // that moment.
    m_bScheduling = false;
    for (Synchronizable* o : m_aObjects) MemDeleteObject(o);
    m_aObjects.clear();
}

void Synchronizer::PreUpdate(float dt)
{
    const uint32_t tick = m_pManager ? m_pManager->GetRaceTick() : 0;
    for (Synchronizable* o : m_aObjects) o->PreUpdate(tick, dt);
}

void Synchronizer::PostUpdate(float dt)
{
    const uint32_t tick = m_pManager ? m_pManager->GetRaceTick() : 0;
    for (Synchronizable* o : m_aObjects) o->PostUpdate(tick, dt);
}

Synchronizable* Synchronizer::Find(const uint8_t key[16]) const
{
    // The raw bytes go through the key's own Read, so the comparison uses the same form as the
    // keys written by SendUpdates.
    NET::BitStream s(key, 16);
    NetParticipantKey k;
    k.Read(s);
    for (Synchronizable* o : m_aObjects)
        if (o->GetKey().Matches(k)) return o;
    return nullptr;
}

void Synchronizer::SendUpdates(float dt)
{
    if (!m_pManager) return;
    if (!m_bScheduling) {
        m_scheduler.Init(m_pManager->GetParticipantCount());
        m_bScheduling = true;
    }
    const uint32_t now = m_pManager->GetRaceTick();
    // A long frame earns no more than 1/30 s of sending: at the default 32000 bytes a second, a dt
    // of 0.1 s grants 1066 bytes. A negative dt grants none.
    const float granted = std::clamp(dt, 0.0f, kLongestAllowedFrame);
    const int32_t allowance = m_pManager->GetSendAllowance(granted);
    // A negative allowance means that the session sets none, and the synchronizer's own rate
    // applies.
    m_scheduler.BeginFrame(now, allowance >= 0 ? allowance : int32_t(float(m_iSendRate) * granted));
    // A destination's number is the participant's index, so indices past the scheduler's 16 queues
    // are left out.
    const int count = std::min(m_pManager->GetParticipantCount(), int(SynchronizableScheduler::kDestinations));
    for (Synchronizable* o : m_aObjects) {
        if (!o->IsLocal()) continue;
        const NetRaceParticipant* owner = m_pManager->FindParticipantById(o->GetOwnerId());
        ZUN::GVector3 at{0.0f, 0.0f, 0.0f};
        const bool placed = owner && m_pManager->GetParticipantPosition(at, owner->raceIndex);
        for (int i = 0; i < count; ++i) {
            const NetRaceParticipant* p = m_pManager->GetParticipant(i);
            if (!p || p->local || !(p->flags & NetRaceParticipant::kPresent)) continue;
            // Without both cars' places the peer counts as near.
            ZUN::GVector3 peer{0.0f, 0.0f, 0.0f};
            float squared = 0.0f;
            if (placed && m_pManager->GetParticipantPosition(peer, i)) {
                const float dx = peer.x - at.x, dy = peer.y - at.y, dz = peer.z - at.z;
                squared = dx * dx + dy * dy + dz * dz;
            }
            o->SetPeerInterval(i, squared);
            o->UpdatePriority(dt, i, m_scheduler, now);
        }
    }
    // The budget is tested before a message, not against its size. With 1066 bytes and messages of
    // 250, each charged 286, four go out and the fourth overruns.
    while (m_scheduler.HasBandwidth()) {
        const int d = m_scheduler.NextDestination();
        if (d < 0) break;
        NET::BitStream s;
        s.WriteByte(kMessageId);
        // The step wraps after 1048576 steps. With the id byte it makes 28 bits, so the entries
        // that follow are not byte-aligned.
        s.WriteUInt32Bits(now & 0xFFFFF, 20);
        bool written = false;
        for (Synchronizable* o : m_aObjects) {
            if (!o->IsLocal()) continue;
            // The state is written apart first, so an object that declines leaves neither key nor
            // partial state in the message.
            NET::BitStream state;
            if (!o->WriteState(state, now)) continue;
            o->GetKey().Write(s);
            s.Append(state);
            o->OnSent(d, m_scheduler);
            written = true;
        }
        // An empty message is neither sent nor charged; the loop goes on to the next destination.
        if (!written) continue;
        const NetRaceParticipant* p = m_pManager->GetParticipant(d);
        if (p && m_pManager->SendToPeer(s, p->key.id, 3)) ++m_uiSent;
        // Bits are rounded up to whole bytes. The charge is made even when the send fails, while
        // m_uiSent counts successes only.
        m_scheduler.ConsumeBandwidth(d, int32_t((s.GetBitLength() + 7) / 8) + SynchronizableScheduler::kMessageOverhead);
    }
    m_scheduler.EndFrame();
}

void Synchronizer::OnSyncMessage(NET::BitStream& s, uint64_t sender)
{
    if (!m_pManager) return;
    const NetRaceParticipant* local = m_pManager->GetParticipant(m_pManager->GetLocalIndex());
    // Messages that come before the local participant has started are dropped without counting as
    // refused.
    if (!local || !local->started) return;
    const NetRaceParticipant* from = m_pManager->FindParticipantById(sender);
    if (!from || from->local) {
        ++m_uiRefused;
        return;
    }
    const uint32_t tick = m_pManager->GetRaceTick();
    const uint32_t sent = s.ReadUInt32Bits(20);
    if (s.ReadFailed()) {
        ++m_uiRefused;
        return;
    }
    // The host's steps set the clock's pace, half the round trip to the host ahead.
    if (m_pManager->GetParticipant(m_pManager->GetHostIndex()) == from)
        m_pManager->GetClockSync().OnHostTime(sent, tick, 0.5f * m_pManager->GetHostPing());
    // The loop stops once the cursor is in the last byte, which can hold only padding because a
    // key alone takes 16 bytes. In a 200-byte message, bit 1597 gives 199 + 1, and reading ends.
    while (!s.ReadFailed() && s.GetCursor() / 8 + 1 < s.GetByteLength()) {
        uint8_t key[16];
        s.ReadBytes(key, 16);
        if (s.ReadFailed()) break;
        Synchronizable* o = Find(key);
        // A peer reports only for its own car.
        if (!o || o->IsLocal() || o->GetOwnerId() != sender || !o->ReadState(s, tick)) {
            // The rest of the message is given up, because an entry carries no length by which to
            // skip it. Entries read before this one stay applied.
            ++m_uiRefused;
            return;
        }
    }
}
