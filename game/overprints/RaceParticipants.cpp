/*
 * Keeps participants in two tables sorted by key and searched by halving, while a separate roster
 * fixes the output order. SetActive and Withdraw move a key between the tables, so it sits in at
 * most one of them. Neither touches the roster, so a key missing there is not collected.
 */
#include "game/overprints/RaceParticipants.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"

size_t RaceParticipants::LowerBound(const ZUN::CGrowableArray<Keyed>& table, const ParticipantId& key)
{
    // The answer stays within low to high. With keys 10, 20, 30 and a search for 25, mid 1 moves
    // low to 2, then mid 2 moves high to 2, and 2 is returned. A key above all others gives
    // Count(), so callers check the bound before reading.
    size_t low = 0, high = table.Count();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (table[mid].key.IsLess(key)) low = mid + 1;
        else high = mid;
    }
    return low;
}

const RaceParticipants::Keyed* RaceParticipants::Find(const ZUN::CGrowableArray<Keyed>& table, const ParticipantId& key)
{
    const size_t at = LowerBound(table, key);
    return at < table.Count() && table[at].key.IsEqual(key) ? &table[at] : nullptr;
}

bool RaceParticipants::Insert(ZUN::CGrowableArray<Keyed>& table, const ParticipantId& key, CVehicleCfg* participant)
{
    const size_t at = LowerBound(table, key);
    // A known key has its participant replaced, which keeps keys unique in the table.
    if (at < table.Count() && table[at].key.IsEqual(key)) {
        table[at].participant = participant;
        return true;
    }
    return table.InsertAt(at, Keyed{key, participant}) != nullptr;
}

bool RaceParticipants::Remove(ZUN::CGrowableArray<Keyed>& table, const ParticipantId& key, CVehicleCfg** o_participant)
{
    const size_t at = LowerBound(table, key);
    if (at >= table.Count() || !table[at].key.IsEqual(key)) return false;
    if (o_participant) *o_participant = table[at].participant;
    table.RemoveAt(at);
    return true;
}

void RaceParticipants::AddToRoster(const ParticipantId& key)
{
    // The roster is in order of arrival, not sorted, so the search is linear.
    for (size_t i = 0; i < m_roster.Count(); ++i)
        if (m_roster[i].IsEqual(key)) return;
    m_roster.PushBack(key);
}

bool RaceParticipants::SetActive(const ParticipantId& key, CVehicleCfg* participant)
{
    if (!participant) return false;
    // Null was refused above, so a failed call leaves the withdrawn entry in place.
    Remove(m_withdrawn, key, nullptr);
    return Insert(m_active, key, participant);
}

bool RaceParticipants::Withdraw(const ParticipantId& key)
{
    CVehicleCfg* participant = nullptr;
    if (!Remove(m_active, key, &participant)) return false;
    return Insert(m_withdrawn, key, participant);
}

void RaceParticipants::AddExtra(CVehicleCfg* participant)
{
    if (participant) m_extras.PushBack(participant);
}

void RaceParticipants::CollectAll(ZUN::CGrowableArray<CVehicleCfg*>& out) const
{
    for (size_t i = 0; i < m_roster.Count(); ++i) {
        const Keyed* found = Find(m_active, m_roster[i]);
        if (!found) found = Find(m_withdrawn, m_roster[i]);
        if (found) out.PushBack(found->participant);
    }
    // Extras skip the roster's duplicate check: one added twice is listed twice.
    for (size_t i = 0; i < m_extras.Count(); ++i) out.PushBack(m_extras[i]);
}

void RaceParticipants::CollectCurrentRace(ZUN::CGrowableArray<CVehicleCfg*>& out)
{
    const CAbsRace* race = CurrentRace.Get();
    const CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    if (!settings) return;
    for (size_t i = 0; i < settings->Partecipant.Count(); ++i)
        if (settings->Partecipant[i]) out.PushBack(settings->Partecipant[i]);
}
