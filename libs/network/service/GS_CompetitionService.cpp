// The competition service's calls, answered into the arbitration helper.
#include "libs/network/service/GS_CompetitionService.h"

#include <string>

#include "libs/network/service/GS_AtlasArbitrationHelper.h"
#include "libs/network/service/GS_System.h"

namespace NET {

namespace {

// The service's answer into the helper's result: an id of the right length, or none.
template <typename SetResult>
GameSpy::CGS_System::CompetitionAnswer DeliverCompetition(SetResult setResult)
{
    // The callable keeps its own copy of `setResult`, so it can be called after this function
    // returns. The pointer it passes on lies inside `id` and holds good only during that call.
    return [setResult](const std::string& id) {
        setResult(id.size() == kCompetitionIdSize ? reinterpret_cast<const uint8_t*>(id.data()) : nullptr);
    };
}

} // namespace

// An owner given at construction wins; otherwise the instance is looked up again on each call, so
// callers have to test for null every time.
GameSpy::CGS_System* GS_CompetitionService::Owner() const
{
    return m_pOwner ? m_pOwner : GameSpy::CGS_System::GetInstance();
}

// The callback holds the helper by reference, so the helper has to outlive the request.
int32_t GS_CompetitionService::CreateSession(GS_AtlasArbitrationHelper& helper)
{
    GameSpy::CGS_System* owner = Owner();
    if (!owner) return 1;
    return owner->CreateCompetitionSession(
        &helper, DeliverCompetition([&helper](const uint8_t* id) { helper.SetSessionIdResult(id); }));
}

// `sessionId` must point to at least kCompetitionIdSize bytes. The explicit length keeps zero
// bytes inside the id, where a plain C-string conversion would stop at the first.
int32_t GS_CompetitionService::SetSessionId(const uint8_t* sessionId)
{
    GameSpy::CGS_System* owner = Owner();
    if (!owner || !sessionId) return 1;
    return owner->SetCompetitionSessionId(std::string(reinterpret_cast<const char*>(sessionId), kCompetitionIdSize));
}

int32_t GS_CompetitionService::ReportIntention(GS_AtlasArbitrationHelper& helper, bool authoritative)
{
    GameSpy::CGS_System* owner = Owner();
    if (!owner) return 1;
    return owner->ReportCompetitionIntention(
        &helper, authoritative, DeliverCompetition([&helper](const uint8_t* id) { helper.SetConnectionIdResult(id); }));
}

const uint8_t* GS_CompetitionService::GetCertificate()
{
    GameSpy::CGS_System* owner = Owner();
    return owner ? owner->GetCertificate() : nullptr;
}

} // namespace NET
