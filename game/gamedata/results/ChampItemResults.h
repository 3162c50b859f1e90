// A participant's championship: the points of the rallies so far, the points table's
// for each finish plus the power stage's.
#pragma once

#include "game/gamedata/results/ItemResults.h"

namespace GameData {

class ChampItemResults : public ItemResults {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kChampItemResultsType; }
    // Adds one finished rally, ranked.
    void Accumulate(const EventResult& rally) override;
    void WriteVehicleResults(CAbsVehicleResults&) const override {}
    void Clear() override { Points = 0; }
    void Reset() override;
    ItemResults* Clone() const override;
    bool CopyFrom(const ItemResults& other) override;
    bool CanCopyFrom(const ItemResults& other) const override { return IsExactly(other, kChampItemResultsType); }

    int32_t GetPoints() const { return Points; }
    void SetPoints(int32_t points) { Points = points; }

    ZUN_METADATA_DECLARE(ChampItemResults);

private:
    int32_t Points = 0;
};

// The points a table gives a 0-based position: the table's item when there is one and it
// is not -1, otherwise the table's default.
int32_t PointsForPosition(const ZUN::CObjectId& tableId, int32_t position);

} // namespace GameData
