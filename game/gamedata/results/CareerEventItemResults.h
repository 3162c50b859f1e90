// A participant's place in the event a career event wraps; a tournament places those who
// went out by the round they went out in.
#pragma once

#include "game/gamedata/results/ItemResults.h"

namespace GameData {

class CareerEventItemResults : public ItemResults {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kCareerEventItemResultsType; }
    // Takes the participant's place in the wrapped event's final result.
    void Accumulate(const EventResult& event) override;
    void WriteVehicleResults(CAbsVehicleResults&) const override {}
    void Clear() override
    {
        Position = 0;
        HasPosition = false;
    }
    void Reset() override;
    ItemResults* Clone() const override;
    // Takes the place only: whether this record has one stays its own.
    bool CopyFrom(const ItemResults& other) override;
    bool CanCopyFrom(const ItemResults& other) const override
    {
        return IsExactly(other, kCareerEventItemResultsType);
    }

    int32_t GetPosition() const { return Position; }
    bool GetHasPosition() const { return HasPosition; }
    void SetPosition(int32_t position) { Position = position; }

    // The round a tournament participant went out in, from his final place: the final's
    // two keep 0 and 1, semi-finalists 2, quarter-finalists 3, then 4, and 5 from 16 on.
    static int32_t TournamentRoundOf(int32_t position);

    ZUN_METADATA_DECLARE(CareerEventItemResults);

private:
    int32_t Position = 0;
    bool HasPosition = false;
};

} // namespace GameData
