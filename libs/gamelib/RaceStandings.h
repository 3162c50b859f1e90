// The current race's standings as the co-driver comments them: every participant's time
// before this stage, its times at the stage's split points and its championship points. One
// table per race; the game mode fills it, the co-driver reads it through Current().
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/gamedata/results/ParticipantId.h"

class RaceStandings {
public:
    static constexpr int kMaxSplits = 4;
    struct Entry {
        ParticipantId Participant;
        float TimeBeforeStage = 0.0f;
        float SplitTimes[kMaxSplits] = {}; // 0 until the split is reached
        bool OutOfRace = false;
        int32_t ChampionshipPoints = 0;
    };

    // The table made last is the current one until it goes.
    RaceStandings();
    ~RaceStandings();
    RaceStandings(const RaceStandings&) = delete;
    RaceStandings& operator=(const RaceStandings&) = delete;
    static RaceStandings* Current();

    std::vector<Entry> Entries;
    bool LastStageOfRally = false;
    // Points given for each rally position (entry 0: first).
    std::vector<int32_t> PointsPerPosition;

    size_t GetParticipantCount() const { return Entries.size(); }
    // The first entry of that participant; 0 when none matches.
    size_t FindParticipant(const ParticipantId& participant) const;

    // Others still in the race with a non-zero time lower than this participant's.
    int PositionAtSplit(size_t who, int split) const;
    // The smallest positive difference to another's time (0 when none).
    float GapAheadAtSplit(size_t who, int split) const;
    // The negative difference closest to zero (0 when none).
    float GapBehindAtSplit(size_t who, int split) const;
    // The same with the rally time: time before this stage plus the split time.
    int RallyPositionAtSplit(size_t who, int split) const;
    float RallyGapAheadAtSplit(size_t who, int split) const;
    float RallyGapBehindAtSplit(size_t who, int split) const;
    // The same with the time before this stage.
    int RallyPositionBeforeStage(size_t who) const;
    float RallyGapAheadBeforeStage(size_t who) const;
    float RallyGapBehindBeforeStage(size_t who) const;
    // Others whose points plus the points of their rally position at the split exceed this
    // participant's points.
    int ChampionshipPositionAtSplit(size_t who, int split) const;

private:
    enum class Measure { kSplit, kRally, kBefore };
    float TimeOf(const Entry& e, Measure m, int split) const;
    int Ahead(size_t who, Measure m, int split) const;
    float Gap(size_t who, Measure m, int split, bool ahead) const;
};
