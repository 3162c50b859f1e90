// The machines of a match as the match maker keeps them: a pool of client records, the
// local record, the connected list (sorted by join order) and the pending list.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/network/match/GS_NetClient.h"

namespace NET {

class MatchClientList {
public:
    explicit MatchClientList(uint32_t capacity);

    CGS_NetClient& GetLocal() { return *m_pLocal; }
    // The first unclaimed pooled record, now claimed; null when none is free.
    CGS_NetClient* TakeFromPool();
    // The record back in the pool (reset, unclaimed); the local record is only reset.
    void Release(CGS_NetClient* client);
    int32_t GetPoolIndex(const CGS_NetClient* client) const;

    // Refused when full or when the id is already listed.
    bool InsertConnected(CGS_NetClient* client);
    bool InsertPending(CGS_NetClient* client);
    bool MoveToConnected(CGS_NetClient* client);
    // False when the client was in neither list; `wasConnected` says which.
    bool Remove(CGS_NetClient* client, bool& wasConnected);
    CGS_NetClient* Find(uint64_t id) const;
    CGS_NetClient* FindConnected(uint64_t id) const;
    void Clear();
    void SortConnected();

    const std::vector<CGS_NetClient*>& Connected() const { return m_aConnected; }
    const std::vector<CGS_NetClient*>& Pending() const { return m_aPending; }
    uint32_t GetTotal() const { return uint32_t(m_aConnected.size() + m_aPending.size()); }
    uint32_t GetCapacity() const { return m_uiCapacity; }

private:
    bool CanInsert(const CGS_NetClient* client) const;

    uint32_t m_uiCapacity;
    std::vector<std::unique_ptr<CGS_NetClient>> m_aPool;
    std::unique_ptr<CGS_NetClient> m_pLocal;
    std::vector<CGS_NetClient*> m_aConnected;
    std::vector<CGS_NetClient*> m_aPending;
};

} // namespace NET
