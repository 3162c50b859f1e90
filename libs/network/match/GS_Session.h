// The online service's view of the match: on the host it reports the match's keys to the
// master server and keeps the player count and mode up to date; on a joiner it takes the
// same values from the listed host. It keeps the session id, the arbitration list and the
// join-time address resolution, and turns errors of the running online session into the
// error code the match maker reports.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/IObject.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/network/match/MatchMessages.h"
#include "libs/network/service/GS_NatNegotiator.h"
#include "libs/network/service/IGS_Task.h"
#include "libs/network/transport/UGNetAddress.h"

namespace NET {

class CGS_NetClient;
class CGS_NetHost;
class CGS_NetMatchMaker;
class CGS_NetSessionCreateFormat;
class CNetProperty;
class StatsWriteRequest;
class NetAttribute;
struct SessionReference;

// Registers the fifteen keys of a reported match, in their order; the online layer calls
// it before registering its own.
void RegisterSessionReportKeys();

class CGS_Session : public IObject {
public:
    enum ReportingStepValue : int32_t { kIdle = 0, kStartRequested = 1, kReporting = 2, kStopRequested = 3, kStopping = 4 };
    // The error codes of the running online session: the account logged in elsewhere, the
    // service's code 2, and any other (the line to the service lost).
    enum SessionErrorCode : int32_t { kErrorLoggedInElsewhere = 18, kErrorSessionCode2 = 14, kErrorLineLost = 11 };
    struct ArbitrationEntry {
        uint64_t m_uiPlayerId = 0;
        uint8_t m_aCertificate[kCertificateBytes] = {};
        uint8_t m_aConnectionId[kCompetitionIdSize] = {};
    };

    CGS_Session() = default;
    ~CGS_Session() override;

    int32_t GetErrorCode() const { return m_iErrorCode; }
    int32_t GetMaxPlayers() const { return m_iMaxPlayers; }
    int32_t GetPlayerCount() const { return m_iPlayerCount; }
    int32_t GetPrivateSlotCount() const { return 0; }
    int32_t GetMode() const { return m_iMode; }
    bool AllowsJoinInProgress() const { return m_bJoinInProgress; }
    bool UsesStats() const { return m_bUseStats; }
    uint64_t GetSessionId() const { return m_uiSessionId; }
    uint64_t GetHostUid() const { return m_uiHostUid; }
    int32_t GetReportingStep() const { return m_iReportingStep; }
    bool IsCurrentSession(const SessionReference& reference) const;

    void Reset();
    void Create(const CGS_NetSessionCreateFormat& format);
    void ReportKeys(const CGS_NetSessionCreateFormat& format);
    void SetFromHost(const CGS_NetHost& host);
    void Close();
    void SetPlaying();
    void SetWaiting();
    void OnLocalClientAdded(const CGS_NetClient& client);
    void OnClientJoined(const CGS_NetClient& client);
    void OnClientRemoved(const CGS_NetClient& client);
    void ReportValue(const char* name, const NetAttribute& value);
    void ReportProperty(const CNetProperty& property);
    // Queues the statistics write of the race with the service owner; the returned task
    // reports to the match maker (empty when the online pool has no room: then the match
    // maker is told the write failed).
    SharedHandle<GameSpy::IGS_Task> WriteStats(const StatsWriteRequest& request, CGS_NetMatchMaker& matchMaker);
    // One reporting step a frame: -1 when it failed or an error is held, else 0.
    int32_t UpdateReporting();
    bool ReportingStep();
    bool IsReportingBusy() const { return m_iReportingStep != kIdle && m_iReportingStep != kReporting; }
    bool IsReporting() const { return m_iReportingStep == kReporting; }

    void SetSocket(int32_t socket, const UGNetAddress& bound);
    // A datagram the transport did not take: the kit's query-and-reporting and NAT packets
    // are counted (the local service reaches the kit over its own connection) and taken;
    // anything else is left to the transport to drop.
    bool OnRawPacket(const uint8_t* bytes, uint32_t length, const UGNetAddress& sender);
    uint32_t GetKitPacketCount() const { return m_uiKitPackets; }

    // Errors of the running online session (event 6 of the service owner).
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    std::vector<ArbitrationEntry>& GetArbitrationList() { return m_aArbitrationList; }
    CGS_NatNegotiator& GetNatNegotiator() { return m_oNegotiator; }

private:
    int32_t m_iSocket = -1;
    UGNetAddress m_oBoundAddress;
    int32_t m_iReportingStep = kIdle;
    int32_t m_iMode = 2;
    bool m_bJoinInProgress = false;
    bool m_bUseStats = false;
    uint64_t m_uiSessionId = 0;
    uint64_t m_uiHostUid = 0;
    int32_t m_iMaxPlayers = 0;
    int32_t m_iPlayerCount = 0;
    int32_t m_iErrorCode = 0;
    int32_t m_iCloseCountdown = 0;
    uint32_t m_uiKitPackets = 0;
    std::vector<ArbitrationEntry> m_aArbitrationList;
    CGS_NatNegotiator m_oNegotiator;
};

} // namespace NET
