/*
 * Ranks the race's participants by a split or lap time and picks the rows a standings table shows.
 * GetPosition and GetEntry re-sort the shared list for the split they are given, so its order is
 * that of the last call. The roster is a separate list of participant hashes that sorting never
 * touches.
 */
#include "game/overprints/DefaultStandingsDataProvider.h"

#include "game/overprints/ParticipantOrder.h"
#include "game/overprints/RaceParticipants.h"

DefaultStandingsDataProvider::DefaultStandingsDataProvider(void* mode) : mode(mode)
{
    sorted.Reserve(kMaxRaceVehicles);
    roster.Reserve(kMaxRaceVehicles);
}

bool DefaultStandingsDataProvider::HasTime(const CVehicleCfg* entry, int split)
{
    // Zero means no time was set. GetTime returns such a zero as it is and keeps -1 for a null
    // entry or a split out of range, so HasTime is the test to use first.
    if (!entry || split < 0) return false;
    if (superSpecialTime) return split < kMaxLaps && entry->Results.fLapTimeHistory[split] > 0.0f;
    return split < kSplitPoints && entry->Results.fPartialLapTime[split] > 0.0f;
}

float DefaultStandingsDataProvider::GetTime(const CVehicleCfg* entry, int split)
{
    if (!entry || split < 0) return -1.0f;
    if (superSpecialTime) return split < kMaxLaps ? entry->Results.fLapTimeHistory[split] : -1.0f;
    return split < kSplitPoints ? entry->Results.fPartialLapTime[split] : -1.0f;
}

// In the ordinary sort, a split outside the split points ranks by the current lap time; in the
// other, a lap outside the history counts as 0.
float DefaultStandingsDataProvider::SortValue(const CVehicleCfg& entry, int split) const
{
    if (superSpecialSort) return split >= 0 && split < kMaxLaps ? entry.Results.fLapTimeHistory[split] : 0.0f;
    if (split >= 0 && split < kSplitPoints) return entry.Results.fPartialLapTime[split];
    return entry.Results.fLapTime;
}

void DefaultStandingsDataProvider::Sort(int split)
{
    sortKey = split;
    auto value = [this, split](const CVehicleCfg& c) { return SortValue(c, split); };
    ParticipantOrder::Sort(sorted, value, [value](const CVehicleCfg& c) { return ParticipantOrder::HasTime(value(c)); });
}

int DefaultStandingsDataProvider::GetPosition(const CVehicleCfg* entry, int split)
{
    Sort(split);
    // Positions count from 1, leaving 0 for an entry that isn't in the list.
    for (size_t i = 0; i < sorted.Count(); ++i)
        if (sorted[i] == entry) return int(i) + 1;
    return 0;
}

CVehicleCfg* DefaultStandingsDataProvider::GetEntry(int row, int split, int rows)
{
    Sort(split);
    // If the first human is beyond the visible rows, all rows but the leader's shift down to end
    // on him. With 5 rows and the player at index 7, row 1 becomes 1 + 7 - 5 + 1 = 4 and row 4
    // becomes 7, so the table shows places 1, 5, 6, 7 and 8.
    int place = row;
    for (size_t c = 0; c < sorted.Count(); ++c)
        if (sorted[c]->IsHuman()) {
            // Row 0 stays the leader; the last row is the player.
            if (int(c) >= rows && row != 0) place = row + int(c) - rows + 1;
            break;
        }
    return place >= 0 && size_t(place) < sorted.Count() ? sorted[size_t(place)] : nullptr;
}

int DefaultStandingsDataProvider::GetRosterIndex(const CVehicleCfg* entry)
{
    if (!entry) return 0;
    for (size_t i = 0; i < roster.Count(); ++i)
        if (roster[i] == entry->ParticipantHash) return int(i);
    // An unknown entry gets the same index as the first in the roster.
    return 0;
}

void DefaultStandingsDataProvider::Refresh()
{
    sorted.Clear();
    RaceParticipants::CollectCurrentRace(sorted);
    Sort(0);
}

void DefaultStandingsDataProvider::SetParticipants(const ZUN::CGrowableArray<CVehicleCfg*>& participants)
{
    roster.Clear();
    for (size_t i = 0; i < participants.Count(); ++i)
        if (participants[i]) roster.PushBack(participants[i]->ParticipantHash);
    // The given participants fill only the roster; the sorted list is collected from the current
    // race.
    Refresh();
}
