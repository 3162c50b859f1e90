// A participant's tournament: the head-to-head races won and lost.
#pragma once

#include "game/gamedata/results/ItemResults.h"

namespace GameData {

class TournamentItemResults : public ItemResults {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kTournamentItemResultsType; }
    // A first place is a race won; any other outcome a race lost.
    void Accumulate(const EventResult& race) override;
    void WriteVehicleResults(CAbsVehicleResults&) const override {}
    void Clear() override
    {
        StageWon = 0;
        StageLose = 0;
    }
    // The counters stay: a participant keeps his record when he leaves the bracket.
    void Reset() override { ItemResults::Reset(); }
    ItemResults* Clone() const override;
    bool CopyFrom(const ItemResults& other) override;
    bool CanCopyFrom(const ItemResults& other) const override
    {
        return IsExactly(other, kTournamentItemResultsType);
    }

    int32_t GetStageWon() const { return StageWon; }
    int32_t GetStageLose() const { return StageLose; }
    void SetStageWon(int32_t n) { StageWon = n; }
    void SetStageLose(int32_t n) { StageLose = n; }

    ZUN_METADATA_DECLARE(TournamentItemResults);

private:
    int32_t StageWon = 0;
    int32_t StageLose = 0;
};

} // namespace GameData
