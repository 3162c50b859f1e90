// The hot seat's split standings: every human row is a player's row, coloured by its
// player's colour, and no position statistics are kept. The splits and laps are the single
// stage's, race-over mark included: the finish replay after a turn shows neither the table
// nor the gap again.
#pragma once
#include "game/overprints/SingleStageStandingsController.h"

class HotSeatStandingsController : public SingleStageStandingsController {
protected:
    bool IsPlayerRow(const CVehicleCfg& entry) const override { return entry.IsHuman(); }
    void ColourRow(const CVehicleCfg& entry, Row& row) const override;
    void UpdatePositionStatistics() override {}
    int PreviousPositionFor(int) override { return lastPosition; }
};
