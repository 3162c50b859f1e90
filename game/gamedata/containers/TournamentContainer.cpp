// The bracket of a knock-out tournament and its matches.
#include "game/gamedata/containers/TournamentContainer.h"

#include <algorithm>
#include <utility>

#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/containers/CounterSeed.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/StageRanking.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/Opponents.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "platform/engine/Threads.h"

namespace GameData {

namespace {

// The conventions' linear step; its own state, so a loaded tournament draws the same bracket.
uint32_t Draw(uint32_t& state)
{
    // The state wraps at 32 bits and the result is its bits 16 to 30, so a draw lies in 0 to
    // 32767. A state of 0 becomes 2531011 and yields 38.
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFFu;
}

// The count is held to the number of player slots because callers index the pilot keys with it. No
// choice counts as no players.
int32_t PlayerCount(const PlayerChoice* choice)
{
    return choice ? std::clamp(choice->GetNumPlayers(), 0, int32_t(PlayerChoice::kPlayerSlots)) : 0;
}

// The player number of a participant in play; -1 for a computer driver.
int32_t PlayerOf(const PlayerChoice* choice, const ParticipantId& participant)
{
    for (int32_t i = 0; i < PlayerCount(choice); ++i)
        if (participant.IsEqual(ParticipantId(DB::GetPlayerConfigByNumber(i)))) return i;
    return -1;
}

} // namespace

// The count is taken from the list after each append, so the two agree. Duplicates are not looked
// for here; FillDefaultConfig filters them beforehand.
void TournamentContainer::Config::AddParticipant(const ParticipantId& participant, const ZUN::CObjectId& driver)
{
    Participants.PushBack(ParticipantPair{participant, driver});
    NumPartecipants = int32_t(Participants.Count());
}

void TournamentContainer::Config::ClearParticipants()
{
    Participants.Clear();
    NumPartecipants = 0;
}

const TournamentContainer::Config::ParticipantPair* TournamentContainer::Config::GetParticipant(int32_t index) const
{
    return index >= 0 && size_t(index) < Participants.Count() ? &Participants[index] : nullptr;
}

void TournamentContainer::Config::SwapParticipants(int32_t a, int32_t b)
{
    // One index out of range leaves the whole list as it was.
    if (!GetParticipant(a) || !GetParticipant(b)) return;
    std::swap(Participants[a], Participants[b]);
}

TournamentContainer::TournamentContainer() : EventContainer(kMaxMatches)
{
    // Every match is a head-to-head: its starting list holds the two entrants.
    m_History.AddSuperSingleStageRowWithParticipants(kSuperSingleStageContainerType.GetId(), kMatchEntrants,
                                                     kMaxMatches);
    // A match is between its two entrants, so the roster's other drivers must not join it.
    SuperSpecialStageConfig.UseRosterForVirtualParticipants = false;
}

bool TournamentContainer::Reset()
{
    currentPhaseFirstEvent = 0;
    currentPhaseNumEvents = 0;
    TournamentDefaultConfig.ClearParticipants();
    return ResetBase();
}

// Never null: an event config that is absent or of another type gives way to the container's own
// default config.
const TournamentContainer::Config* TournamentContainer::GetConfig() const
{
    if (m_pEventConfig && m_pEventConfig->GetTypeDescriptor().IsA(kTournamentEventConfigType))
        return static_cast<const Config*>(m_pEventConfig);
    return &TournamentDefaultConfig;
}

void TournamentContainer::GetDrawnEntrants(ZUN::CGrowableArray<ParticipantId>& out) const
{
    out.Clear();
    for (const Config::ParticipantPair& p : GetConfig()->Participants) out.PushBack(p.PartecipandId);
}

// The largest power of two that the entrants fill, capped by the match limit: 13 entrants make a
// bracket of 8 if the limit allows. It never falls below 2, even for an empty list, so callers
// must check for too few entrants themselves.
int32_t TournamentContainer::BracketSizeOf(const Config& config)
{
    // The count and the list are separate public members and can differ; the smaller one keeps the
    // bracket within entrants that exist.
    const int32_t entrants = std::min(config.NumPartecipants, int32_t(config.Participants.Count()));
    int32_t size = 2;
    while (size * 2 <= entrants && size * 2 <= kMaxMatches) size *= 2;
    return size;
}

// Counts the halvings down to one winner: 8 gives 4, 2, 1 and so three phases.
int32_t TournamentContainer::GetPhaseCount() const
{
    int32_t phases = 0;
    for (int32_t n = GetBracketSize(); n > 1; n /= 2) ++phases;
    return phases;
}

uint32_t TournamentContainer::GetEventCount() const
{
    if (GetConfig()->NumPartecipants < 2) return 0;
    // Each match knocks out one entrant and one remains, so a bracket of 8 has 7 matches.
    return uint32_t(GetBracketSize() - 1);
}

// Matches are numbered in one row, phase after phase. With a bracket of 8, matches 0 to 3 feed 4
// and 5, which feed 6. Match 3 leads to 0 + 4 + 3 / 2 = 5 on side 1. The final and any index past
// it give -1 and leave the side unwritten.
int32_t TournamentContainer::GetNextMatch(int32_t match, int32_t* side) const
{
    const int32_t n = GetBracketSize();
    int32_t first = 0;
    // Each phase's matches, first phase first: n/2, n/4, ... down to the final.
    for (int32_t count = n / 2; count >= 1; count /= 2) {
        if (match < first + count) {
            if (count == 1) return -1;
            if (side) *side = match % 2;
            return first + count + (match - first) / 2;
        }
        first += count;
    }
    return -1;
}

// Players come first in slot order, then roster drivers up to the limit. The order matters:
// ShuffleIntoBracket treats the first and second half of the list differently.
void TournamentContainer::FillDefaultConfig(uint32_t& generator)
{
    Config& config = TournamentDefaultConfig;
    const int32_t players = PlayerCount(m_pPlayerChoice);
    for (int32_t i = 0; i < players; ++i)
        config.AddParticipant(ParticipantId(DB::GetPlayerConfigByNumber(i)), m_pPlayerChoice->m_aoPilotKey[i]);
    const DB::Roster* roster = m_pPlayerChoice ? DB::FindRoster(m_pPlayerChoice->m_oCurrentRosterKey) : nullptr;
    if (!roster) return;
    ZUN::CGrowableArray<ZUN::CObjectId> candidates;
    candidates.Reserve(roster->GetCount(true));
    for (size_t i = 0; i < roster->GetCount(true); ++i) {
        const ZUN::CObjectId& driver = roster->GetAt(i).m_oDriver;
        bool entered = false;
        // A driver already taken by a player must not enter again as a computer driver.
        for (const Config::ParticipantPair& p : config.Participants) entered = entered || p.DriverId.IsEqual(driver);
        if (!entered) candidates.PushBack(driver);
    }
    int32_t limit = std::min(int32_t(roster->GetCount(true)), m_pPlayerChoice->GetMaxNumParticipants());
    // The field is drawn to a bracket's size: an entrant past it would have no duel, yet
    // stand in the standings, whose count then is no bracket's.
    if (limit > 2) {
        // A limit of 21 is cut to 16 here.
        int32_t bracket = 2;
        while (bracket * 2 <= limit) bracket *= 2;
        limit = bracket;
    }
    // The first half is filled in roster order, not by lot. With a limit of 16 and one player, the
    // first seven free drivers follow him, and the other eight places are drawn from the remaining
    // candidates.
    while (config.NumPartecipants < limit / 2 && !candidates.Empty()) {
        // A computer driver has no player config, so his driver id also serves as his participant
        // id.
        config.AddParticipant(ParticipantId(candidates[0]), candidates[0]);
        candidates.RemoveAt(0);
    }
    // The draw stops when the candidates run out.
    while (config.NumPartecipants < limit && !candidates.Empty()) {
        // The loop condition keeps the divisor above zero, and removing the pick below prevents a
        // driver from being drawn twice.
        const size_t pick = Draw(generator) % candidates.Count();
        config.AddParticipant(ParticipantId(candidates[pick]), candidates[pick]);
        candidates.RemoveAt(pick);
    }
}

// Mixes the entrants within each quarter of the list, then pairs the first quarter with the fourth
// and the second with the third. In a full field, first-round opponents thus come from different
// halves of the list, so two drivers of the first half cannot meet at once.
void TournamentContainer::ShuffleIntoBracket(uint32_t& generator)
{
    Config& config = TournamentDefaultConfig;
    const int32_t n = int32_t(config.Participants.Count());
    const int32_t quarter = n / 4;
    if (quarter < 1) {
        // Two entrants have one possible match, so only their sides are drawn. A list of three
        // stays as it is.
        if (n == 2 && (Draw(generator) & 1)) config.SwapParticipants(0, 1);
        return;
    }
    // Each quarter is shuffled from its end: a random one of its first k places is swapped into
    // place k - 1. The last pass, k = 1, moves nothing but still uses up a draw, which shifts all
    // later draws.
    for (int32_t q = 0; q < 4; ++q)
        for (int32_t k = quarter; k >= 1; --k)
            config.SwapParticipants(q * quarter + int32_t(Draw(generator) % uint32_t(k)), q * quarter + k - 1);
    ZUN::CGrowableArray<Config::ParticipantPair> order;
    order.Reserve(size_t(n));
    // A coin decides the sides. The pairs are copied into a separate list because later pairs
    // still read the unaltered one.
    auto pair = [&](int32_t a, int32_t b) {
        if (Draw(generator) & 1) std::swap(a, b);
        order.PushBack(config.Participants[a]);
        order.PushBack(config.Participants[b]);
    };
    for (int32_t k = 0; k < quarter; ++k) {
        // The two matches written in one pass are neighbours, so their winners meet in the next
        // phase; this coin only decides which match is played first. With 8 entrants, the first
        // pass pairs places 0 with 6 and 2 with 4.
        const bool outerFirst = (Draw(generator) & 1) != 0;
        const int32_t q0 = k, q1 = quarter + k, q2 = 2 * quarter + k, q3 = 3 * quarter + k;
        if (outerFirst) {
            pair(q0, q3);
            pair(q1, q2);
        } else {
            pair(q1, q2);
            pair(q0, q3);
        }
    }
    // Entrants past the four quarters stay where they were written.
    for (int32_t i = 4 * quarter; i < n; ++i) order.PushBack(config.Participants[i]);
    for (int32_t i = 0; i < n; ++i) config.Participants[i] = order[i];
}

// Draws a bracket if no event config was given, then creates all matches and fills those of the
// first phase. Later matches start without entrants and receive them from OnEventEnded.
void TournamentContainer::OnBegin()
{
    TournamentDefaultConfig.ClearParticipants();
    if (!m_pEventConfig) {
        // One generator runs through both steps, so the order and number of draws in each shape
        // the bracket. The same seed with the same players, roster and limit repeats it.
        uint32_t generator = uint32_t(m_iRandomSeed);
        FillDefaultConfig(generator);
        ShuffleIntoBracket(generator);
        if (m_pPlayerChoice) TournamentDefaultConfig.SetTrack(m_pPlayerChoice->m_oTrackKey);
        m_pEventConfig = &TournamentDefaultConfig;
    }
    const Config* config = GetConfig();
    currentPhaseNumEvents = GetBracketSize() / 2;
    currentPhaseFirstEvent = 0;
    const int32_t matches = int32_t(GetEventCount());
    // The factor i + 1 gives different multiples even if the counter has not moved: 1000 would
    // give 1000, 2000, 3000. The product is formed in 64 bits and only its low 32 bits are kept.
    for (int32_t i = 0; i < matches; ++i)
        if (EventHistoryItem* item = SetEvent(i, kSuperSingleStageContainerType))
            item->SetRandomSeed(int32_t(uint32_t(uint64_t(i + 1) * uint64_t(CounterMicroseconds()))));
    // Match k takes entrants 2k and 2k + 1, so match 1 gets the third and fourth in the list.
    for (int32_t k = 0; k < currentPhaseNumEvents && matches > 0; ++k) {
        EventHistoryItem* item = m_History.GetSlot(k);
        if (!item) continue;
        for (int32_t side = 0; side < 2; ++side)
            if (const Config::ParticipantPair* p = config->GetParticipant(2 * k + side))
                item->GetResults().AddResult(p->PartecipandId, p->DriverId);
    }
    // The tournament's results list the whole field from the start. KeepMatchEntrants later relies
    // on this to tell entrants from other entries.
    if (m_pResults)
        for (const Config::ParticipantPair& p : config->Participants) m_pResults->AddResult(p.PartecipandId, p.DriverId);
    m_iNextEvent = matches > 0 ? 0 : -1;
}

// Prepares the stage for the current match: driven if a player is in it, simulated otherwise. The
// match must already hold its entrants, from OnBegin or from the winners OnEventEnded carried
// forward.
void TournamentContainer::OnEventStarted()
{
    const Config* config = GetConfig();
    if (m_pPlayerChoice) m_pPlayerChoice->m_oTrackKey = config->Track;
    // One config is reused for every match, so the previous match's pair has to go first.
    SuperSpecialStageConfig.ClearParticipants();
    SuperSpecialStageConfig.UseRosterForVirtualParticipants = false;
    EventHistoryItem* item = m_History.GetSlot(m_iCurrentEvent);
    const EventResult* match = item ? &item->GetResults() : nullptr;
    const ItemResults* a = match ? match->GetResult(0) : nullptr;
    const ItemResults* b = match ? match->GetResult(1) : nullptr;
    const int32_t playerA = a ? PlayerOf(m_pPlayerChoice, a->GetParticipant()) : -1;
    const int32_t playerB = b ? PlayerOf(m_pPlayerChoice, b->GetParticipant()) : -1;
    if (a && b && (playerA >= 0 || playerB >= 0)) {
        // If both entrants are players, the first is given the second's driver as his opponent. A
        // player index of 0 or more also proves that the player choice is not null.
        const int32_t player = playerA >= 0 ? playerA : playerB;
        m_pPlayerChoice->SetOpponent(player, (playerA >= 0 ? b : a)->GetGameObjHash());
        SuperSpecialStageConfig.SimulateRace = false;
    } else {
        // A match lacking an entrant also ends up here, simulated with whoever is present.
        if (a) SuperSpecialStageConfig.AddParticipant(a->GetParticipant(), a->GetGameObjHash());
        if (b) SuperSpecialStageConfig.AddParticipant(b->GetParticipant(), b->GetGameObjHash());
        SuperSpecialStageConfig.SimulateRace = true;
    }
    if (EventContainer* stage = FindInChain(kSuperSingleStageContainerType)) stage->SetEventConfig(&SuperSpecialStageConfig);
}

void TournamentContainer::OnEventEnded()
{
    // The match holds its two entrants alone before it counts: a ghost's entry of the
    // player's run, made while the race was up, would stand beside them and take a place.
    EventHistoryItem* ended = m_History.GetSlot(m_iCurrentEvent);
    if (ended && m_pResults) KeepMatchEntrants(ended->GetResults(), *m_pResults);
    HistoryItems items;
    GetHistoryItems(items);
    // Rebuilt over every match so far: a match counts once however often the standings are made.
    if (m_pResults) TournamentStandings(items, m_iCurrentEvent, *m_pResults);
    // The final has no match to feed, but its result is already in the standings by this point.
    if (IsLastEvent()) {
        m_iNextEvent = -1;
        return;
    }
    int32_t side = 0;
    const int32_t next = GetNextMatch(m_iCurrentEvent, &side);
    EventHistoryItem* current = m_History.GetSlot(m_iCurrentEvent);
    EventHistoryItem* target = next >= 0 ? m_History.GetSlot(next) : nullptr;
    const ItemResults* winner = current ? current->GetResults().GetResult(0) : nullptr;
    // The winner is read as result 0, which relies on the ranking done above. He is appended, and
    // since matches are played in ascending order, the winner of the lower-numbered feeder comes
    // first.
    if (winner && target) target->GetResults().AddResult(winner->GetParticipant(), winner->GetGameObjHash());
    m_iNextEvent = m_iCurrentEvent + 1;
    // With a bracket of 8 the phase starts at 0 with 4 matches, moves to 4 with 2, then to 6 with
    // 1.
    if (m_iNextEvent == currentPhaseFirstEvent + currentPhaseNumEvents) {
        currentPhaseFirstEvent = m_iNextEvent;
        currentPhaseNumEvents /= 2;
    }
}

void KeepMatchEntrants(EventResult& match, const EventResult& field)
{
    // Walking backwards keeps a removal from shifting entries not yet visited. The participant is
    // copied before the call because the item holding it is about to be removed.
    for (uint32_t i = match.GetCount(); i-- > 0;) {
        const ItemResults* item = match.GetResult(i);
        if (item && !field.FindResult(item->GetParticipant())) match.RemoveResult(ParticipantId(item->GetParticipant()));
    }
    RankSuperSpecialStageResults(match);
}

// True once both entrants have a total time, retired or wrecked. Entries of participants outside
// the field are passed over, and a match with a single entrant does not count as run.
bool IsMatchRun(const EventResult& match, const EventResult& field)
{
    uint32_t entrants = 0;
    for (uint32_t i = 0; i < match.GetCount(); ++i) {
        const ItemResults* item = match.GetResult(i);
        if (!item || !field.FindResult(item->GetParticipant())) continue;
        // The type is checked before the cast below; a result of another kind carries no laps to
        // judge, so the match counts as not run.
        if (!item->GetTypeDescriptor()->IsA(kSingleStageItemResultsType)) return false;
        const auto& run = static_cast<const SingleStageItemResults&>(*item);
        if (!run.GetLapResults().HasTotal() && !run.IsRetired() && !run.IsWrecked()) return false;
        ++entrants;
    }
    return entrants == TournamentContainer::kMatchEntrants;
}

EventListFunctor TournamentContainer::GetEventListFunctor() const { return &SimulateTournamentMatches; }

// Simulates a range of matches in ascending order, which lets a later match take winners decided
// earlier in the same pass. It works only from a tournament event config and has no default to
// fall back on.
void SimulateTournamentMatches(const PlayerChoiceInformations& info, HistoryItems& items, int32_t first, int32_t end)
{
    Opponents* opponents = Opponents::GetInstance();
    const EventConfig* base = info.m_pEventConfig;
    if (!opponents || !base || !base->GetTypeDescriptor().IsA(kTournamentEventConfigType)) return;
    const int32_t n = TournamentContainer::BracketSizeOf(*static_cast<const TournamentContainer::Config*>(base));
    const ZUN::CObjectId track = info.m_pPlayerChoice ? info.m_pPlayerChoice->m_oTrackKey : ZUN::CObjectId();
    const ZUN::CObjectId category = info.m_pPlayerChoice ? info.m_pPlayerChoice->m_oTeamCategoryKey : ZUN::CObjectId();
    const int32_t difficulty = info.m_pRaceOptions ? info.m_pRaceOptions->m_iOpponentsLevel : 0;
    for (int32_t i = std::max(first, 0); i < end && size_t(i) < items.Count(); ++i) {
        if (!items[i]) continue;
        EventResult& match = items[i]->GetResults();
        // The phase of the match: its first index and the first index of the phase before.
        int32_t phaseFirst = 0, feederFirst = -1;
        // With a bracket of 8, match 5 passes the first phase's 4 matches, so its phase starts at
        // 4 and its feeders' phase at 0.
        for (int32_t count = n / 2; count >= 1 && i >= phaseFirst + count; count /= 2) {
            feederFirst = phaseFirst;
            phaseFirst += count;
        }
        // Starts at the number of entrants present, so only missing places are filled. Match 5
        // draws on matches 2 and 3, the reverse of GetNextMatch. First-phase matches have no
        // feeders and skip this.
        for (int32_t k = int32_t(match.GetCount()); k < 2 && feederFirst >= 0; ++k) {
            const int32_t feeder = feederFirst + 2 * (i - phaseFirst) + k;
            const EventResult* fed = feeder >= 0 && size_t(feeder) < items.Count() && items[feeder]
                                         ? &items[feeder]->GetResults()
                                         : nullptr;
            const ItemResults* winner = fed ? fed->GetResult(0) : nullptr;
            if (winner) match.AddResult(winner->GetParticipant(), winner->GetGameObjHash());
        }
        // Without two entrants there is no duel. The match stays as it is, and the loop goes on.
        if (match.GetCount() < 2) continue;
        const ZUN::CObjectId drivers[2] = {match.GetResult(0)->GetGameObjHash(), match.GetResult(1)->GetGameObjHash()};
        opponents->Simulate(items[i]->GetRandomSeed(), track, category, difficulty, 2, drivers);
        for (uint32_t j = 0; j < 2; ++j) {
            const ParticipantId participant = match.GetResult(j)->GetParticipant();
            // The call takes this copy, so the entry in the array stays unchanged for storing the
            // result.
            ZUN::CObjectId driver = drivers[j];
            CAbsVehicleResults drive;
            // False and 0 are what the stage's race behaviour passes for a track that does not run
            // laps.
            opponents->ApplySimulatedResult(driver, drive, false, 0);
            match.SetResult(participant, drivers[j], drive, false);
        }
        // Ranking waits until both results are stored: a change of order in between would break
        // the match between index j and its driver.
        RankSuperSpecialStageResults(match);
    }
}

ZUN_METADATA_DEFINE(TournamentContainer::Config::ParticipantPair,
                    "GameData::TournamentContainer::Config::ParticipantPair")
{
    c.Member("PartecipandId", &TournamentContainer::Config::ParticipantPair::PartecipandId);
    c.Member("DriverId", &TournamentContainer::Config::ParticipantPair::DriverId);
}

ZUN_METADATA_DEFINE(TournamentContainer::Config, "GameData::TournamentContainer::Config")
{
    c.Parent<EventConfig>().StructId(StructIdOf(kTournamentEventConfigType));
    c.Member("Participants", &TournamentContainer::Config::Participants);
    c.Member("NumPartecipants", &TournamentContainer::Config::NumPartecipants);
    c.Member("Track", &TournamentContainer::Config::Track);
}

// The phase position is registered beside the configs because OnEventEnded advances it from its
// previous value and does not work it out from the current match.
ZUN_METADATA_DEFINE(TournamentContainer, "GameData::TournamentContainer")
{
    c.Parent<EventContainer>().StructId(StructIdOf(kTournamentContainerType));
    c.Member("SuperSpecialStageConfig", &TournamentContainer::SuperSpecialStageConfig);
    c.Member("TournamentDefaultConfig", &TournamentContainer::TournamentDefaultConfig);
    c.Member("currentPhaseNumEvents", &TournamentContainer::currentPhaseNumEvents);
    c.Member("currentPhaseFirstEvent", &TournamentContainer::currentPhaseFirstEvent);
}

} // namespace GameData
