// The arbitration helper's requests and results.
#include "libs/network/service/GS_AtlasArbitrationHelper.h"

#include <cstring>

#include "libs/network/match/IArbitrationService.h"

namespace NET {

void GS_AtlasArbitrationHelper::ResetStatuses()
{
    GameSpy::GS_TaskLock hold(*this);
    m_iSessionStatus = m_iConnectionStatus = kDone;
}

// Marks the session pending without asking for anything: the id has to come through a
// SetSessionIdResult made elsewhere.
void GS_AtlasArbitrationHelper::ExpectSessionId()
{
    GameSpy::GS_TaskLock hold(*this);
    m_iSessionStatus = kPending;
}

// m_iRequest is a single slot, so a request asked before Update has picked up the last one
// replaces it.
void GS_AtlasArbitrationHelper::StartCreateSession()
{
    GameSpy::GS_TaskLock hold(*this);
    m_iRequest = kCreate;
    m_iSessionStatus = kPending;
}

void GS_AtlasArbitrationHelper::StartSetSessionId()
{
    GameSpy::GS_TaskLock hold(*this);
    m_iRequest = kSetSessionId;
    m_iSessionStatus = kPending;
}

void GS_AtlasArbitrationHelper::StartReportIntention(bool)
{
    GameSpy::GS_TaskLock hold(*this);
    m_iConnectionStatus = kPending;
    m_iRequest = kReport;
}

void GS_AtlasArbitrationHelper::SetSessionIdResult(const uint8_t* id)
{
    GameSpy::GS_TaskLock hold(*this);
    // Only the waiting mark is cleared; a request asked since Update sent this one stays for the
    // next step.
    if (m_iRequest == kWaiting) m_iRequest = kNone;
    if (id) {
        std::memcpy(m_aSessionId, id, kCompetitionIdSize);
        m_iSessionStatus = kDone;
    } else {
        // The old id is wiped, so after a failure GetSessionId gives zeros and not a former
        // session's id.
        std::memset(m_aSessionId, 0, kCompetitionIdSize);
        m_iSessionStatus = kFailed;
    }
}

void GS_AtlasArbitrationHelper::SetConnectionIdResult(const uint8_t* id)
{
    GameSpy::GS_TaskLock hold(*this);
    if (m_iRequest == kWaiting) m_iRequest = kNone;
    if (id) {
        std::memcpy(m_aConnectionId, id, kCompetitionIdSize);
        m_iConnectionStatus = kDone;
    } else {
        std::memset(m_aConnectionId, 0, kCompetitionIdSize);
        m_iConnectionStatus = kFailed;
    }
}

int32_t GS_AtlasArbitrationHelper::GetSessionStatus()
{
    GameSpy::GS_TaskLock hold(*this);
    return m_iSessionStatus;
}

int32_t GS_AtlasArbitrationHelper::GetConnectionStatus()
{
    GameSpy::GS_TaskLock hold(*this);
    return m_iConnectionStatus;
}

void GS_AtlasArbitrationHelper::GetSessionId(uint8_t (&out)[kCompetitionIdSize])
{
    GameSpy::GS_TaskLock hold(*this);
    std::memcpy(out, m_aSessionId, kCompetitionIdSize);
}

void GS_AtlasArbitrationHelper::GetConnectionId(uint8_t (&out)[kCompetitionIdSize])
{
    GameSpy::GS_TaskLock hold(*this);
    std::memcpy(out, m_aConnectionId, kCompetitionIdSize);
}

// Takes the request out of its slot under the lock but calls the service without it, so the
// getters need not wait for the service. A create or report leaves kWaiting until its result
// comes; setting the session id is settled by the call's own return, so its slot is freed at once.
int32_t GS_AtlasArbitrationHelper::Update()
{
    int32_t request;
    {
        GameSpy::GS_TaskLock hold(*this);
        request = m_iRequest;
        if (request == kCreate || request == kReportAuthoritative || request == kReport) m_iRequest = kWaiting;
        if (request == kSetSessionId) m_iRequest = kNone;
    }
    // The service answers through the results, which take the lock themselves.
    switch (request) {
    case kCreate:
        // A missing service or a nonzero return is recorded as a failed answer, so the status does
        // not stay pending.
        if (!m_pService || m_pService->CreateSession(*this) != 0) SetSessionIdResult(nullptr);
        break;
    case kSetSessionId: {
        uint8_t id[kCompetitionIdSize];
        // A copy made under the lock, so the service never reads the member while a result may be
        // writing it.
        GetSessionId(id);
        const bool accepted = m_pService && m_pService->SetSessionId(id) == 0;
        GameSpy::GS_TaskLock hold(*this);
        m_iSessionStatus = accepted ? kDone : kFailed;
        break;
    }
    case kReportAuthoritative:
    case kReport:
        // Refusals are handled as for kCreate, but they fail the connection status and leave the
        // session's alone.
        if (!m_pService || m_pService->ReportIntention(*this, request == kReportAuthoritative) != 0)
            SetConnectionIdResult(nullptr);
        break;
    default: break;
    }
    return 2;
}

} // namespace NET
