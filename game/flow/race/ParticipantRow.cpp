#include "game/flow/race/ParticipantRow.h"

#include <algorithm>

#include "libs/gamelib/AbsRace.h"

void CollectRaceParticipantRows(ZUN::CGrowableArray<ParticipantRow>& rows, const CAbsRace* race)
{
    const CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    if (!settings) return;
    const size_t total = settings->Partecipant.Count();
    const size_t vehicles = size_t(std::max(0, settings->NumVehicles));
    const size_t ghosts = size_t(std::max(0, settings->NumGhosts));
    rows.Clear();
    if (!rows.Resize(total)) return;
    // Settings that count more vehicles than they list stop at the list's end.
    const size_t copied = std::min(vehicles, total);
    for (size_t i = 0; i < copied; ++i) {
        if (const VData* v = race->GetVData(int(i))) rows[i] = ParticipantRow(*v);
    }
    // The ghosts' entries follow the vehicles' in the list and make no rows.
    size_t row = copied;
    for (size_t i = vehicles + ghosts; i < total && row < total; ++i, ++row) {
        CVehicleCfg* cfg = settings->Partecipant[i];
        ParticipantRow& r = rows[row];
        r = ParticipantRow();
        if (!cfg) continue;
        r.id = *cfg->GetPilot();
        r.participant = cfg->ParticipantHash;
        r.controller = -1;
        r.vehicle = nullptr;
        r.results = &cfg->Results;
        r.flags = cfg->Flags;
        r.index = int32_t(row);
        r.started = false;
        r.noBestLap = false;
        r.configuration = cfg;
    }
}
