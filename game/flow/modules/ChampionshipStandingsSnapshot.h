// The standings of a championship that has ended, kept after its containers went back to the
// pool: the championship's standings, the standings after each rally and each rally's results,
// copied from the results module while they were still there. The championship overview of the
// career's hub reads it as it reads a running championship's results; it answers for the
// championship container alone and has no stages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "game/flow/modules/InRaceResultsModule.h"

class ChampionshipStandingsSnapshot : public IInRaceResults {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"ChampionshipStandingsSnapshot", &IInRaceResults::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // Copies the championship container's figures out of `source`, `fieldSize` items each;
    // false, with nothing kept, when the source holds no championship container or a copy
    // fails.
    bool Take(const IInRaceResults& source, uint32_t fieldSize);
    bool IsTaken() const { return m_bTaken; }
    // Nothing kept.
    void Clear();

    // What is kept, with the championship's career event and the car it was driven in, as a
    // career save carries it: a format byte, the two ids, the counts and the finish, then the
    // standings and, per rally, the standings after it and its results, each a saved object
    // image behind its byte count (0 for one the source had none of). Empty when nothing is
    // kept or an image cannot be made.
    // With a `limit` the whole does not fit in, the most of it that does, in the same form:
    // the rallies' own results go first (the last rally's first), then the standings after
    // each rally (the same way), each packed as one the source had none of; then the final
    // standings lose their rows from the last place up. Empty when not even the final
    // standings' leader fits.
    std::vector<uint8_t> Pack(const ZUN::CObjectId& event, const ZUN::CObjectId& car,
                              size_t limit = SIZE_MAX) const;
    // Keeps what `bytes` hold, `fieldSize` items a table, and answers the two ids; false, with
    // nothing kept and the ids empty, for bytes of another format, cut short, with more
    // rallies than kMaxRallies or an image the save format refuses.
    bool Unpack(std::span<const uint8_t> bytes, uint32_t fieldSize, ZUN::CObjectId& event, ZUN::CObjectId& car);
    static constexpr uint8_t kFormat = 1;
    static constexpr int32_t kMaxRallies = 64;

    // Nothing to build, release, commit or point at: the figures are fixed.
    bool BuildResults() override { return m_bTaken; }
    void ReleaseResults() override {}
    void UseAlternativeView() override {}
    bool GetCurrentResults() override { return false; }
    bool IsStageCommitted(const ZUN::CObjectId&) const override { return false; }
    bool HasStage(const ZUN::CObjectId&) const override { return false; }
    int32_t GetStageCounter(const ZUN::CObjectId&) const override { return 0; }
    int32_t GetCommittedIndex(const ZUN::CObjectId&) const override { return -1; }
    int32_t GetStagedIndex(const ZUN::CObjectId&) const override { return -1; }
    int32_t GetParticipantPosition(const ZUN::CObjectId&, const ParticipantId&) const override { return 0; }
    int32_t GetParticipantPositionAt(const ZUN::CObjectId&, const ParticipantId&, int32_t) const override { return 0; }
    bool CopyEntry(const ZUN::CObjectId&, GameData::EventResult&, int32_t, bool) const override { return false; }
    const GameData::EventResult* GetEntry(const ZUN::CObjectId&, int32_t, bool) const override { return nullptr; }
    bool CopyStageTotal(const ZUN::CObjectId&, GameData::EventResult&) const override { return false; }
    void SetCurrentEvent(GameData::EventContainer*) override {}
    void CommitStagedResults() override {}

    bool HasContainer(const ZUN::CObjectId& container) const override;
    int32_t GetCompletedRaceCount(const ZUN::CObjectId& container) const override;
    int32_t GetRaceCount(const ZUN::CObjectId& container) const override;
    int32_t GetPendingRaceCount(const ZUN::CObjectId& container) const override;
    bool IsFinished(const ZUN::CObjectId& container) const override;
    bool GetStandings(const ZUN::CObjectId& container, GameData::EventResult& out) const override;
    // Rally `race`'s results; the range is that of the rallies taken, whatever `ignoreRange`.
    bool GetRaceResults(const ZUN::CObjectId& container, GameData::EventResult& out, int32_t race,
                        bool ignoreRange) const override;
    // The standings after rally `race` as they were taken; `races` other than the
    // championship's own are not kept, so a list given answers false.
    bool ComputeStandingsAfter(const ZUN::CObjectId& container, GameData::EventResult& out, int32_t race,
                               const GameData::HistoryItems* races) const override;

private:
    bool IsChampionship(const ZUN::CObjectId& container) const;

    bool m_bTaken = false;
    int32_t m_iCompleted = 0;
    int32_t m_iRaces = 0;
    bool m_bFinished = false;
    std::unique_ptr<GameData::EventResult> m_pStandings;
    // Per rally: the standings after it and its own results (null when the source had none).
    std::vector<std::unique_ptr<GameData::EventResult>> m_aAfter;
    std::vector<std::unique_ptr<GameData::EventResult>> m_aRally;
};
