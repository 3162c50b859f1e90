/*
 * Gives the track map its opponent markers from the current race, leaving out participant 0:
 * opponent 0 reads participant 1, and four participants give three markers.
 */
#include "game/online/race/OLTrackMapDataProvider.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/OnlineParticipantRecord.h"

int OLTrackMapDataProvider::GetOpponentCount()
{
    const CAbsRace* race = CurrentRace.Get();
    const int n = race ? race->GetOnlineParticipantCount() - 1 : 0;
    return n > 0 ? n : 0;
}

ZUN::GVector3& OLTrackMapDataProvider::GetOpponentPosition(ZUN::GVector3& out, int index)
{
    // Zeroed first, so the early return and an empty slot both leave the origin.
    out = ZUN::GVector3{0.0f, 0.0f, 0.0f};
    CAbsRace* race = CurrentRace.Get();
    if (!race || index < 0 || index >= GetOpponentCount()) return out;
    if (const OnlineParticipantRecord* r = race->GetOnlineParticipant(index + 1)) out = r->position;
    return out;
}
