// The statistics reads over the online service owner.
#include "libs/network/service/GS_StatsService.h"

#include "libs/network/service/GS_System.h"

namespace NET {

GameSpy::CGS_System* GS_StatsService::Owner() const
{
    return m_pOwner ? m_pOwner : GameSpy::CGS_System::GetInstance();
}

bool GS_StatsService::IsLoggedIn() const
{
    const GameSpy::CGS_System* owner = Owner();
    // No owner yet counts as not logged in, so the read fails.
    return owner && owner->IsLoggedIn();
}

OnlineKit::RecordStorage* GS_StatsService::GetRecordStorage()
{
    GameSpy::CGS_System* owner = Owner();
    // Null also when the owner has no full login or the kit is not connected; UpdateTask then ends
    // the read.
    return owner ? owner->GetRecordStorage() : nullptr;
}

} // namespace NET
