#include "game/overprints/RaceParticipants.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"

void RaceParticipants::CollectAll(ZUN::CGrowableArray<CVehicleCfg*>& out)
{
    const CAbsRace* race = CurrentRace.Get();
    const CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    if (!settings) return;
    for (size_t i = 0; i < settings->Partecipant.Count(); ++i)
        if (settings->Partecipant[i]) out.PushBack(settings->Partecipant[i]);
}
