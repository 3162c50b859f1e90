// Championship and tournament standings over an event's history.
#include "game/gamedata/results/Standings.h"

#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/TournamentItemResults.h"
#include "libs/db/Queries.h"

namespace GameData {

namespace {

// The finished event's result at that slot; null for a slot the history does not have or
// that holds no item yet.
const EventResult* EventAt(const HistoryItems& history, int32_t slot)
{
    if (slot < 0 || size_t(slot) >= history.Count() || !history[size_t(slot)]) return nullptr;
    return &history[size_t(slot)]->GetResults();
}

// Steps shared by both: seed the participants from the first event when the standings are
// empty, clear everyone, then add every finished event up to `last` again. False when
// there is nothing to rank.
bool Rebuild(const HistoryItems& history, int32_t last, EventResult& standings)
{
    if (standings.GetCount() == 0)
        if (const EventResult* first = EventAt(history, 0))
            for (uint32_t i = 0; i < first->GetCount(); ++i) {
                const ItemResults* item = first->GetResult(i);
                standings.AddResult(item->GetParticipant(), item->GetGameObjHash());
            }
    standings.ResetItems(true);
    if (last < 0) return false;
    for (int32_t slot = 0; slot <= last; ++slot)
        if (const EventResult* event = EventAt(history, slot)) standings.AccumulateFrom(*event);
    return true;
}

// Exchange sort: each place in turn takes the best of those behind it.
template <typename RanksBefore>
void ExchangeSort(EventResult& standings, RanksBefore ranksBefore)
{
    const uint32_t n = standings.GetCount();
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            if (ranksBefore(*standings.GetResult(j), *standings.GetResult(i))) standings.SwapResults(i, j);
}

// Where one participant finished in each event of the history, looked up once per
// comparison. Long histories past the kept events are looked up as asked.
class EventPlaces {
public:
    static constexpr int32_t kKept = 32;

    EventPlaces(const HistoryItems& history, int32_t last, const ParticipantId& participant)
        : m_history(history), m_last(last), m_participant(participant)
    {
        for (int32_t slot = 0; slot <= last && slot < kKept; ++slot) m_places[slot] = Lookup(slot);
    }
    int32_t At(int32_t slot) const { return slot < kKept ? m_places[slot] : Lookup(slot); }
    int32_t Count(int32_t place) const
    {
        int32_t count = 0;
        for (int32_t slot = 0; slot <= m_last; ++slot) count += At(slot) == place;
        return count;
    }
    // The first slot at which the place was reached; the history's event count when never.
    int32_t First(int32_t place) const
    {
        for (int32_t slot = 0; slot <= m_last; ++slot)
            if (At(slot) == place) return slot;
        return int32_t(m_history.Count());
    }

private:
    int32_t Lookup(int32_t slot) const
    {
        const EventResult* event = EventAt(m_history, slot);
        return event ? event->FindResultIndex(m_participant) : -1;
    }

    const HistoryItems& m_history;
    int32_t m_last;
    const ParticipantId& m_participant;
    int32_t m_places[kKept];
};

// Points compare unsigned; a record of another class has none.
uint32_t PointsOf(const ItemResults& item)
{
    return item.GetTypeDescriptor()->IsA(kChampItemResultsType)
               ? uint32_t(static_cast<const ChampItemResults&>(item).GetPoints())
               : 0u;
}

} // namespace

bool ChampionshipStandings(const HistoryItems& history, int32_t last, EventResult& standings)
{
    if (!Rebuild(history, last, standings)) return true;
    // Positions past the history's end have no event to count.
    const int32_t lastEvent = last < int32_t(history.Count()) ? last : int32_t(history.Count()) - 1;
    const int32_t places = int32_t(standings.GetCount());
    ExchangeSort(standings, [&](const ItemResults& b, const ItemResults& a) {
        const uint32_t pointsA = PointsOf(a), pointsB = PointsOf(b);
        if (pointsA != pointsB) return pointsB > pointsA;
        const EventPlaces placesA(history, lastEvent, a.GetParticipant());
        const EventPlaces placesB(history, lastEvent, b.GetParticipant());
        for (int32_t place = 0; place < places; ++place)
            if (int32_t countA = placesA.Count(place), countB = placesB.Count(place); countA != countB)
                return countB > countA;
        for (int32_t place = 0; place < places; ++place)
            if (int32_t firstA = placesA.First(place), firstB = placesB.First(place); firstA != firstB)
                return firstB < firstA;
        return false;
    });
    return true;
}

bool TournamentStandings(const HistoryItems& history, int32_t last, EventResult& standings)
{
    if (!Rebuild(history, last, standings)) return true;
    if (standings.GetItemClassId() != kTournamentItemResultsType.GetId()) return true;
    const ParticipantId localPlayer(DB::GetPlayerConfigByNumber(0));
    ExchangeSort(standings, [&](const ItemResults& b, const ItemResults& a) {
        const int32_t wonA = static_cast<const TournamentItemResults&>(a).GetStageWon();
        const int32_t wonB = static_cast<const TournamentItemResults&>(b).GetStageWon();
        if (wonA != wonB) return wonB > wonA;
        return b.GetParticipant().IsEqual(localPlayer);
    });
    return true;
}

} // namespace GameData
