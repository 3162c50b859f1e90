// The match maker's operations: create, join, start, end, leave and the per-frame game
// step. Each is started by the match maker and ticked while the match maker is in its state.
#pragma once
#include "libs/genericlib/RangeTimer.h"
#include <cstdint>

#include "libs/genericlib/WallTimer.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/match/GS_SessionSearch.h"
#include "libs/network/match/MatchMessages.h"
#include "libs/network/match/NetMatchMakerBase.h"
#include "libs/network/match/NetSessionOperation.h"
#include "libs/network/transport/UGNetAddress.h"

namespace NET {

class NetMatchMakerBase::GameTask : public NetSessionOperation {
public:
    explicit GameTask(NetMatchMakerBase* m) : NetSessionOperation(m) {}
    void UpdateStep(float) override {}
};

class NetMatchMakerBase::CreateTask : public NetSessionOperation {
public:
    explicit CreateTask(NetMatchMakerBase* m) : NetSessionOperation(m, "CreateTask") {}
    void Init(CGS_NetSessionCreateFormat* format);
    void OnStart() override;
    void OnStop() override;
    void UpdateStep(float dt) override;
    // For tests: the 15-second wait ends now.
    void ExpireTimer() { m_oTimer.StartMilliseconds(0); }

private:
    CGS_NetSessionCreateFormat* m_pFormat = nullptr;
    WallTimer m_oTimer;
};

class NetMatchMakerBase::JoinTask : public NetSessionOperation {
public:
    explicit JoinTask(NetMatchMakerBase* m) : NetSessionOperation(m, "JoinTask") {}
    void Init(CGS_NetHost* host, bool quick);
    // A join without a target (by reference): fails at once.
    void InitByReference();
    void OnStart() override;
    void OnStop() override;
    void OnAbort() override;
    void OnFailed() override;
    void UpdateStep(float dt) override;
    // The host's answer to the connection (peer event 0 in states 3 and 4).
    void OnJoinResult(BitStream* reply, uint8_t transportResult);
    // Message 3: the host's join data.
    void OnJoinData(BitStream& stream);
    bool CanAbort();
    bool IsQuick() const { return m_bQuick; }

private:
    void Accept(const JoinReply& reply, BitStream& rest);

    bool m_bByReference = false;
    CGS_NetHost* m_pHost = nullptr;
    UGNetAddress m_oAddress;
    WallTimer m_oTimer;
    bool m_bQuick = false;
    BitStream m_oJoinData{kJoinDataCapacity};
};

class NetMatchMakerBase::StartTask : public NetSessionOperation {
public:
    explicit StartTask(NetMatchMakerBase* m) : NetSessionOperation(m, "StartTask") {}
    void OnStart() override;
    void OnStop() override { m_iStep = kIdle; }
    void UpdateStep(float dt) override;
};

class NetMatchMakerBase::EndTask : public NetSessionOperation {
public:
    explicit EndTask(NetMatchMakerBase* m) : NetSessionOperation(m, "EndTask") {}
    void OnStart() override;
    void OnStop() override { m_iStep = kIdle; }
    void UpdateStep(float dt) override;
};

class NetMatchMakerBase::LeaveTask : public NetSessionOperation {
public:
    explicit LeaveTask(NetMatchMakerBase* m) : NetSessionOperation(m, "LeaveTask") {}
    void Init(int32_t state);
    void OnStart() override;
    void OnStop() override { m_iStep = kIdle; }
    void OnFailed() override { m_iStep = 7; }
    void UpdateStep(float dt) override;

private:
    int32_t m_iLeaveState = 0;
};

class NetMatchMakerBase::SearchTask : public NetSessionOperation {
public:
    explicit SearchTask(NetMatchMakerBase* m) : NetSessionOperation(m, "SearchTask") {}
    ~SearchTask() override;
    void Init(CGS_NetSessionQueryFormat* query, int32_t maxResults, CNetSearchCompleteCallback* callback,
              HostOrder order);
    void OnStart() override;
    void OnStop() override;
    void OnAbort() override;
    void OnFailed() override;
    void UpdateStep(float dt) override;
    void SetCancel() { m_bCancel = true; }
    CGS_SessionSearch& GetSearch() { return m_oSearch; }

private:
    // The search's time-out, in seconds of update steps.
    RangeTimer m_oTimeout{0.0f, 30.0f};
    CGS_SessionSearch m_oSearch;
    CNetHostListBase* m_pHosts = nullptr;
    CNetSearchCompleteCallback* m_pCallback = nullptr;
    CGS_NetSessionQueryFormat* m_pQuery = nullptr;
    HostOrder m_pOrder = nullptr;
    int32_t m_iMaxResults = 0;
    bool m_bCancel = false;
};

class NetMatchMakerBase::QuickJoinTask : public NetSessionOperation {
public:
    explicit QuickJoinTask(NetMatchMakerBase* m) : NetSessionOperation(m, "QuickJoinTask") {}
    ~QuickJoinTask() override;
    void Init(CGS_NetSessionQueryFormat* query, HostOrder order);
    void OnStart() override;
    void OnStop() override;
    void OnFailed() override;
    void UpdateStep(float dt) override;
    void SetCancel() { m_bCancel = true; }
    CGS_SessionSearch& GetSearch() { return m_oSearch; }
    // For tests: the hosts a search would have found, tried from the next step on.
    void TakeHosts(CNetHostListBase* hosts);

private:
    void FailSearch(int32_t code);

    uint32_t m_uiIndex = 0;
    bool m_bDirect = false;
    bool m_bCancel = false;
    // The search's time-out, in seconds of update steps.
    RangeTimer m_oTimeout{0.0f, 10.0f};
    CGS_NetSessionQueryFormat* m_pQuery = nullptr;
    HostOrder m_pOrder = nullptr;
    CGS_SessionSearch m_oSearch;
    CNetHostListBase* m_pHosts = nullptr;
};

} // namespace NET
