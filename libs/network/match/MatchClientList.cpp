// The match's client records: pool, lists and the join-order sort.
#include "libs/network/match/MatchClientList.h"

#include <algorithm>

#include "libs/network/match/GS_NetPlayer.h"

namespace NET {

// The capacity counts the local record too, so a capacity of 8 makes 7 pooled records. The
// connected and pending lists hold plain pointers to records owned here.
MatchClientList::MatchClientList(uint32_t capacity) : m_uiCapacity(capacity)
{
    for (uint32_t i = 0; i + 1 < capacity; ++i) m_aPool.push_back(std::make_unique<CGS_NetClient>());
    m_pLocal = std::make_unique<CGS_NetClient>();
    m_aConnected.reserve(capacity);
    m_aPending.reserve(capacity);
}

CGS_NetClient* MatchClientList::TakeFromPool()
{
    for (auto& c : m_aPool)
        if (!c->IsClaimed()) {
            c->SetClaimed(true);
            return c.get();
        }
    return nullptr;
}

// Leaves both lists untouched, so a listed client has to be removed as well, or the list would
// point at a reset record that TakeFromPool can hand out again.
void MatchClientList::Release(CGS_NetClient* client)
{
    if (!client) return;
    if (client == m_pLocal.get()) {
        // The local record keeps its id and player: they come from the profile.
        client->SetLocal(false);
        client->SetHost(false);
        client->SetSpectator(false);
        client->SetPrivateSlot(false);
        client->SetSlotIndex(-1);
        return;
    }
    client->Reset();
    client->SetClaimed(false);
}

int32_t MatchClientList::GetPoolIndex(const CGS_NetClient* client) const
{
    for (size_t i = 0; i < m_aPool.size(); ++i)
        if (m_aPool[i].get() == client) return int32_t(i);
    return -1;
}

// Both lists share the one capacity and an id may stand in only one of them, so the client's id
// must be set before it is inserted.
bool MatchClientList::CanInsert(const CGS_NetClient* client) const
{
    return client && GetTotal() < m_uiCapacity && !Find(client->GetClientId());
}

bool MatchClientList::InsertConnected(CGS_NetClient* client)
{
    if (!CanInsert(client)) return false;
    m_aConnected.push_back(client);
    SortConnected();
    return true;
}

bool MatchClientList::InsertPending(CGS_NetClient* client)
{
    if (!CanInsert(client)) return false;
    m_aPending.push_back(client);
    return true;
}

// Needs no CanInsert check: changing lists alters neither the total nor the ids listed.
bool MatchClientList::MoveToConnected(CGS_NetClient* client)
{
    auto it = std::find(m_aPending.begin(), m_aPending.end(), client);
    if (it == m_aPending.end()) return false;
    m_aPending.erase(it);
    m_aConnected.push_back(client);
    SortConnected();
    return true;
}

// Only unlists the client; giving the record back to the pool is a separate call to Release. The
// flag is also set to false when the client is in neither list.
bool MatchClientList::Remove(CGS_NetClient* client, bool& wasConnected)
{
    auto it = std::find(m_aConnected.begin(), m_aConnected.end(), client);
    if (it != m_aConnected.end()) {
        m_aConnected.erase(it);
        wasConnected = true;
        return true;
    }
    wasConnected = false;
    it = std::find(m_aPending.begin(), m_aPending.end(), client);
    if (it == m_aPending.end()) return false;
    m_aPending.erase(it);
    return true;
}

CGS_NetClient* MatchClientList::FindConnected(uint64_t id) const
{
    for (CGS_NetClient* c : m_aConnected)
        if (c->GetClientId() == id) return c;
    return nullptr;
}

CGS_NetClient* MatchClientList::Find(uint64_t id) const
{
    if (CGS_NetClient* c = FindConnected(id)) return c;
    for (CGS_NetClient* c : m_aPending)
        if (c->GetClientId() == id) return c;
    return nullptr;
}

void MatchClientList::Clear()
{
    // The records are released while the lists still name them; emptying the lists first would
    // leave pooled records claimed for good.
    for (CGS_NetClient* c : m_aConnected) Release(c);
    for (CGS_NetClient* c : m_aPending) Release(c);
    m_aConnected.clear();
    m_aPending.clear();
}

// Join orders 2, -1, 0 end up as 0, 2, -1, and equal orders keep their insertion order. A join
// order changed after the insert moves nothing until the next sort.
void MatchClientList::SortConnected()
{
    // An unset join order (-1) compares as the largest unsigned value and sorts last.
    std::stable_sort(m_aConnected.begin(), m_aConnected.end(), [](const CGS_NetClient* a, const CGS_NetClient* b) {
        const CGS_NetPlayer* pa = a->GetPlayer(0);
        const CGS_NetPlayer* pb = b->GetPlayer(0);
        const uint32_t oa = pa ? uint32_t(pa->GetJoinOrder()) : 0xFFFFFFFFu;
        const uint32_t ob = pb ? uint32_t(pb->GetJoinOrder()) : 0xFFFFFFFFu;
        return oa < ob;
    });
}

} // namespace NET
