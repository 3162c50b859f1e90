// A tournament's record counts the head-to-head races won and lost.
#include "game/gamedata/results/TournamentItemResults.h"

#include "game/gamedata/results/EventResult.h"

namespace GameData {

// Index 0 counts as the win, so the race must already be ranked. Indexes 0, 1, 0 over three races
// give two won and one lost.
void TournamentItemResults::Accumulate(const EventResult& race)
{
    if (race.FindResultIndex(GetParticipant()) == 0)
        ++StageWon;
    else
        ++StageLose;
}

ItemResults* TournamentItemResults::Clone() const { return MemNew<TournamentItemResults>(*this); }

bool TournamentItemResults::CopyFrom(const ItemResults& other)
{
    if (!CanCopyFrom(other)) return false;
    const auto& tournament = static_cast<const TournamentItemResults&>(other);
    StageWon = tournament.StageWon;
    StageLose = tournament.StageLose;
    return CopyBaseFrom(other);
}

ZUN_METADATA_DEFINE(TournamentItemResults, "GameData::TournamentItemResults")
{
    c.Parent<ItemResults>().StructId(StructIdOf(kTournamentItemResultsType));
    // Neither counter is saved; TournamentStandings works them out again from the event history,
    // up to the slot it is given.
    c.Member("StageWon", &TournamentItemResults::StageWon).NotSaved();
    c.Member("StageLose", &TournamentItemResults::StageLose).NotSaved();
}

} // namespace GameData
