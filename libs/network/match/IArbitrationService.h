// The competition service arbitration registers a race with: a competition session made by
// the host (or taken from the host's id), and each machine's intention to take part, which
// gives it a connection id. Calls are made on the thread that steps the arbitration helper;
// answers come back through the helper's results.
#pragma once
#include <cstdint>

namespace NET {

class GS_AtlasArbitrationHelper;

class IArbitrationService {
public:
    virtual ~IArbitrationService() = default;
    // 0 when the request went out; the helper is told the 40-byte session id (or none).
    virtual int32_t CreateSession(GS_AtlasArbitrationHelper& helper) = 0;
    // 0 when the id is an existing session and now this machine's.
    virtual int32_t SetSessionId(const uint8_t* sessionId) = 0;
    // 0 when the request went out; the helper is told the 40-byte connection id (or none).
    virtual int32_t ReportIntention(GS_AtlasArbitrationHelper& helper, bool authoritative) = 0;
    // This machine's login certificate (896 bytes; its first word 1 when valid).
    virtual const uint8_t* GetCertificate() = 0;
};

} // namespace NET
