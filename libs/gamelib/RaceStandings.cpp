/*
 * Ranks the participants of a race by time and by points, computing every answer afresh from the
 * public table, so a change to an entry shows at the next call. The public time queries choose a
 * measure and pass it to one shared count or one shared gap search, both of which read times
 * through the same helper. A file-wide pointer gives access to the newest table.
 */
#include "libs/gamelib/RaceStandings.h"

namespace {
RaceStandings* s_pCurrentStandings = nullptr;
}

RaceStandings::RaceStandings() { s_pCurrentStandings = this; }

RaceStandings::~RaceStandings()
{
    // An older table destroyed after a newer one was made must leave the newer one current.
    if (s_pCurrentStandings == this) s_pCurrentStandings = nullptr;
}

RaceStandings* RaceStandings::Current() { return s_pCurrentStandings; }

size_t RaceStandings::FindParticipant(const ParticipantId& participant) const
{
    for (size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].Participant == participant) return i;
    // Also the index of the first entry, so the result alone does not tell a match from none.
    return 0;
}

float RaceStandings::TimeOf(const Entry& e, Measure m, int split) const
{
    const float atSplit = split >= 0 && split < kMaxSplits ? e.SplitTimes[split] : 0.0f;
    switch (m) {
    case Measure::kSplit: return atSplit;
    // An unreached split gives 0, not the time before the stage, which would rank as a very fast
    // rally time.
    case Measure::kRally: return atSplit > 0.0f ? e.TimeBeforeStage + atSplit : 0.0f;
    default: return e.TimeBeforeStage;
    }
}

int RaceStandings::Ahead(size_t who, Measure m, int split) const
{
    if (who >= Entries.size()) return 0;
    const float mine = TimeOf(Entries[who], m, split);
    int ahead = 0;
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (i == who || Entries[i].OutOfRace) continue;
        const float t = TimeOf(Entries[i], m, split);
        // Zero means no time yet and is skipped: with 62 against 60, 61 and 0, two are ahead. The
        // result counts from 0, the leader's position.
        if (t != 0.0f && t < mine) ++ahead;
    }
    return ahead;
}

float RaceStandings::Gap(size_t who, Measure m, int split, bool ahead) const
{
    if (who >= Entries.size()) return 0.0f;
    const float mine = TimeOf(Entries[who], m, split);
    float best = 0.0f;
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (i == who || Entries[i].OutOfRace) continue;
        const float t = TimeOf(Entries[i], m, split);
        if (t == 0.0f) continue;
        const float d = mine - t;
        // Equal times count on neither side, so a best of 0 can only mean none found yet. With 62
        // against 60 and 61 the gap ahead is 1; against 63 and 65 the gap behind is -1.
        if (ahead ? (d > 0.0f && (best == 0.0f || d < best)) : (d < 0.0f && (best == 0.0f || d > best))) best = d;
    }
    return best;
}

int RaceStandings::PositionAtSplit(size_t who, int split) const { return Ahead(who, Measure::kSplit, split); }
float RaceStandings::GapAheadAtSplit(size_t who, int split) const { return Gap(who, Measure::kSplit, split, true); }
float RaceStandings::GapBehindAtSplit(size_t who, int split) const { return Gap(who, Measure::kSplit, split, false); }
int RaceStandings::RallyPositionAtSplit(size_t who, int split) const { return Ahead(who, Measure::kRally, split); }
float RaceStandings::RallyGapAheadAtSplit(size_t who, int split) const { return Gap(who, Measure::kRally, split, true); }
float RaceStandings::RallyGapBehindAtSplit(size_t who, int split) const { return Gap(who, Measure::kRally, split, false); }
int RaceStandings::RallyPositionBeforeStage(size_t who) const { return Ahead(who, Measure::kBefore, 0); }
float RaceStandings::RallyGapAheadBeforeStage(size_t who) const { return Gap(who, Measure::kBefore, 0, true); }
float RaceStandings::RallyGapBehindBeforeStage(size_t who) const { return Gap(who, Measure::kBefore, 0, false); }

int RaceStandings::ChampionshipPositionAtSplit(size_t who, int split) const
{
    if (who >= Entries.size()) return 0;
    auto pointsFor = [&](int position) {
        return position >= 0 && size_t(position) < PointsPerPosition.size() ? PointsPerPosition[size_t(position)] : 0;
    };
    const int32_t mine = Entries[who].ChampionshipPoints;
    int ahead = 0;
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (i == who) continue;
        // The zero-based rally position indexes the points table directly; positions beyond its
        // end earn nothing. With points 10 and 8, a rival on 20 in second place reaches 28 and
        // passes a participant on 25.
        if (Entries[i].ChampionshipPoints + pointsFor(RallyPositionAtSplit(i, split)) > mine) ++ahead;
    }
    return ahead;
}
