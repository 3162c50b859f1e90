/*
 * Copies the race's online participants into a list once, pairs each with the vehicle
 * configuration that carries the same player id, and keeps that list sorted for the standings
 * table. GetEntry sorts again for the split it is asked about, while GetPosition reads the place
 * straight from the list order, so its answer belongs to the split sorted last. Lookups by
 * configuration go through Find, whose pointer into the list must be used before the next sort
 * moves the entries.
 */
#include "game/online/race/OLStandingsDataProvider.h"

#include <algorithm>

#include "game/overprints/RaceParticipants.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/VehicleCfg.h"

OLStandingsDataProvider::OLStandingsDataProvider(void* source, bool sectorMode) : source(source), sectorMode(sectorMode)
{
    list.Reserve(16);
}

void OLStandingsDataProvider::Refresh()
{
    if (list.Count() != 0) return;
    CAbsRace* race = CurrentRace.Get();
    if (!race) return;
    ZUN::CGrowableArray<CVehicleCfg*> configs;
    RaceParticipants::CollectCurrentRace(configs);
    for (int i = 0; i < race->GetOnlineParticipantCount(); ++i) {
        const OnlineParticipantRecord* r = race->GetOnlineParticipant(i);
        if (!r) continue;
        Entry e;
        e.record = *r;
        e.index = i;
        for (CVehicleCfg* c : configs)
            if (c && c->ParticipantHash.HasCustomGuid() && c->ParticipantHash.GetCustomGuid() == r->playerId) {
                e.config = c;
                break;
            }
        list.PushBack(e);
    }
    Sort(0);
}

void OLStandingsDataProvider::Sort(int split)
{
    // The times as they stand now.
    if (CAbsRace* race = CurrentRace.Get())
        for (Entry& e : list)
            if (const OnlineParticipantRecord* r = e.index < race->GetOnlineParticipantCount() ? race->GetOnlineParticipant(e.index) : nullptr;
                r && r->playerId == e.record.playerId)
                e.record = *r;
    // The sort is stable, so entries that compare equal keep their earlier order and tied rows do
    // not swap from one refresh to the next.
    const bool sectors = sectorMode;
    std::stable_sort(list.begin(), list.end(), [split, sectors](const Entry& a, const Entry& b) {
        return OnlineParticipantRecord::IsBeforeAt(a.record, b.record, split, sectors);
    });
}

const OLStandingsDataProvider::Entry* OLStandingsDataProvider::Find(const CVehicleCfg* config) const
{
    if (!config) return nullptr;
    for (const Entry& e : list)
        if (e.config == config) return &e;
    return nullptr;
}

bool OLStandingsDataProvider::HasTime(const CVehicleCfg* entry, int split)
{
    const Entry* e = Find(entry);
    return e && e->record.HasTimeAt(split, sectorMode);
}

float OLStandingsDataProvider::GetTime(const CVehicleCfg* entry, int split)
{
    const Entry* e = Find(entry);
    return e ? e->record.GetTimeAt(split, sectorMode) : 0.0f;
}

int OLStandingsDataProvider::GetPosition(const CVehicleCfg* entry, int)
{
    const Entry* e = Find(entry);
    return e ? int(e - list.begin()) + 1 : 0;
}

int OLStandingsDataProvider::GetRosterIndex(const CVehicleCfg* entry)
{
    const Entry* e = Find(entry);
    return e ? e->index : -1;
}

CVehicleCfg* OLStandingsDataProvider::GetEntry(int row, int split, int rows)
{
    Sort(split);
    // With rows = 8 and the local player at index 11, row 7 gives 7 + 11 - 8 + 1 = 11, his own
    // entry, and row 1 gives 5, while row 0 still gives 0.
    int place = row;
    for (size_t p = 0; p < list.Count(); ++p)
        if (list[p].record.local) {
            // Row 0 stays the leader; the last row is the local player.
            if (int(p) >= rows && row != 0) place = row + int(p) - rows + 1;
            break;
        }
    return place >= 0 && size_t(place) < list.Count() ? list[size_t(place)].config : nullptr;
}
