// Race arbitration's competition service over the online service owner: the host's session
// is made by the service, the other machines take its id, and every machine's reported
// intention gets a connection id bound to its account. Called from the arbitration
// helper's step on the service thread.
#pragma once
#include <cstdint>

#include "libs/network/match/IArbitrationService.h"

namespace GameSpy {
class CGS_System;
}

namespace NET {

class GS_CompetitionService : public IArbitrationService {
public:
    // The process's service owner when none is given.
    explicit GS_CompetitionService(GameSpy::CGS_System* owner = nullptr) : m_pOwner(owner) {}

    int32_t CreateSession(GS_AtlasArbitrationHelper& helper) override;
    int32_t SetSessionId(const uint8_t* sessionId) override;
    int32_t ReportIntention(GS_AtlasArbitrationHelper& helper, bool authoritative) override;
    const uint8_t* GetCertificate() override;

private:
    GameSpy::CGS_System* Owner() const;

    GameSpy::CGS_System* m_pOwner;
};

} // namespace NET
