// A knock-out tournament of super special stages: the entrants are paired, each pair meets
// head to head in a stage container of its own, each winner moves on, and the phases
// halve until the final. A match between two computer drivers is simulated.
#pragma once
#include <cstdint>

#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/SuperSingleStageContainer.h"
#include "game/gamedata/events/EventConfig.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

class TournamentContainer : public EventContainer {
public:
    // A bracket of 32 entrants has 31 matches.
    static constexpr int32_t kMaxMatches = 32;
    // The entrants of one match.
    static constexpr uint32_t kMatchEntrants = 2;

    class Config : public EventConfig {
    public:
        struct ParticipantPair {
            ParticipantId PartecipandId;
            ZUN::CObjectId DriverId;
            ZUN_METADATA_DECLARE(ParticipantPair);
        };
        const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kTournamentEventConfigType; }
        void AddParticipant(const ParticipantId& participant, const ZUN::CObjectId& driver);
        void ClearParticipants();
        // Null past the last entrant.
        const ParticipantPair* GetParticipant(int32_t index) const;
        void SetTrack(const ZUN::CObjectId& track) { Track = track; }
        void SwapParticipants(int32_t a, int32_t b);

        // In bracket order: entries 2k and 2k + 1 meet in the first phase's match k.
        ZUN::CGrowableArray<ParticipantPair> Participants;
        int32_t NumPartecipants = 0;
        ZUN::CObjectId Track;

        ZUN_METADATA_DECLARE(Config);
    };

    TournamentContainer();

    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kTournamentContainerType; }
    StandingsCalculator GetStandingsFunctor() const override { return &TournamentStandings; }
    EventListFunctor GetEventListFunctor() const override;
    bool ResetRaceSetup() override { return true; }
    bool Reset() override;
    uint32_t GetEventCount() const override;
    // Draws (without a configuration) and lays out the bracket.
    void OnBegin() override;
    // Names the match's track and tells the stage who meets whom.
    void OnEventStarted() override;
    // Counts the match and sends its winner on.
    void OnEventEnded() override;
    bool IsLastEvent() override { return m_iCurrentEvent + 1 == int32_t(GetEventCount()); }

    // The number of phases; the bracket is sized to the largest power of two not above the
    // entrants, at least 2.
    int32_t GetPhaseCount() const;
    // The entrants the bracket holds.
    int32_t GetBracketSize() const { return BracketSizeOf(*GetConfig()); }
    // The entrants in the order drawn: the first level's pairs one after the other, each
    // pair's two sides as drawn (a match once counted holds its two ranked, the winner first).
    void GetDrawnEntrants(ZUN::CGrowableArray<ParticipantId>& out) const;
    static int32_t BracketSizeOf(const Config& config);
    // The match the winner of `match` goes on to, and on which side; -1 after the final.
    int32_t GetNextMatch(int32_t match, int32_t* side) const;

    SuperSingleStageContainer::Config SuperSpecialStageConfig;
    Config TournamentDefaultConfig;
    int32_t currentPhaseNumEvents = 0;
    int32_t currentPhaseFirstEvent = 0;

    ZUN_METADATA_DECLARE(TournamentContainer);

private:
    const Config* GetConfig() const;
    // Players first, then roster drivers, drawn past the first half of the field.
    void FillDefaultConfig(uint32_t& generator);
    void ShuffleIntoBracket(uint32_t& generator);
};

// A match's results kept to its two entrants, those of the tournament's field (its
// standings): any other entry (the player's run entered again as a ghost's while the race
// was up) is removed, and the entrants are ranked as on a super special stage, the winner
// first.
void KeepMatchEntrants(EventResult& match, const EventResult& field);
// Whether the match has been raced: it holds two entrants of the field and each has his
// result in (a time, a wreck or a retirement), booked or not.
bool IsMatchRun(const EventResult& match, const EventResult& field);

// Simulates the matches from `first` up to, not including, `end` without a container: a
// match still missing an entrant takes the winners of the matches that feed it.
void SimulateTournamentMatches(const PlayerChoiceInformations& info, HistoryItems& items, int32_t first, int32_t end);

} // namespace GameData
