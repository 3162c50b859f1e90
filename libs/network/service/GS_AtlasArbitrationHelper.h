// The arbitration's link to the competition service: requests asked on the main thread,
// made when the helper is stepped, and their answers (the competition session id and this
// machine's connection id) kept for the main thread, all under the helper's lock.
#pragma once
#include <cstdint>

#include "libs/network/match/MatchMessages.h"
#include "libs/network/service/IGS_Task.h"

namespace NET {

class IArbitrationService;

class GS_AtlasArbitrationHelper : public GameSpy::IGS_Task {
public:
    enum Request : int32_t { kNone = 0, kCreate = 1, kSetSessionId = 2, kReportAuthoritative = 3, kReport = 4, kWaiting = 5 };
    enum Status : int32_t { kDone = 0, kPending = 1, kFailed = 2 };

    explicit GS_AtlasArbitrationHelper(IArbitrationService* service) : m_pService(service) {}

    void ResetStatuses();
    void ExpectSessionId();
    void StartCreateSession();
    void StartSetSessionId();
    // The intention is always reported as not authoritative.
    void StartReportIntention(bool authoritative);
    // With an id (40 bytes): kept, done; without: zeroed, failed.
    void SetSessionIdResult(const uint8_t* id);
    void SetConnectionIdResult(const uint8_t* id);
    int32_t GetSessionStatus();
    int32_t GetConnectionStatus();
    void GetSessionId(uint8_t (&out)[kCompetitionIdSize]);
    void GetConnectionId(uint8_t (&out)[kCompetitionIdSize]);

    // IGS_Task: the service step makes the asked request; the helper stays listed.
    void Complete() override {}
    int32_t Update() override;

private:
    IArbitrationService* m_pService;
    int32_t m_iRequest = kNone;
    uint8_t m_aSessionId[kCompetitionIdSize] = {};
    uint8_t m_aConnectionId[kCompetitionIdSize] = {};
    int32_t m_iSessionStatus = kDone;
    int32_t m_iConnectionStatus = kDone;
};

} // namespace NET
