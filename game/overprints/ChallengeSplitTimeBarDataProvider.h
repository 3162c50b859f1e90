// The split-time strip's numbers in a challenge run against a target distance: bar 0 the
// player, bar 1 the one registered ghost when the challenge runs with it. No sector is ever
// coloured.
#pragma once
#include "game/overprints/SplitTimeBarController.h"

class CXR_BaseVehicleManager;

class ChallengeSplitTimeBarDataProvider : public SplitTimeBarController::IDataProvider {
public:
    // The challenge's target distance and start offset (metres) come with it.
    ChallengeSplitTimeBarDataProvider(bool withGhost, float targetDistance, float startOffset);

    bool IsBarActive(int i) override { return i == 0 || (i == 1 && withGhost); }
    float GetDistance(int i) override;
    float GetSectorStart(int) override { return targetDistance - startOffset; }
    float GetSectorEnd(int) override { return 0.0f; }
    float GetProgress(int i) override { return GetDistance(i); }
    int GetSector(int) override { return sector; }
    bool IsPlayerFastest(int, bool& valid) override
    {
        valid = false;
        return false;
    }
    bool GetName(int, TextLib::TextEntry&, bool) override { return false; }
    bool GetColour(int, uint32_t&) override { return false; }
    int GetBarCount() override { return 2; }
    void RefreshSector() override;
    void SetTarget(int) override {}
    void RefreshResults() override {}
    void SortBySplit(int) override {}
    // Bar 0, the player's car; bar 1 the ghost.
    int GetPlayerBar() override { return 0; }

private:
    CXR_BaseVehicleManager* manager = nullptr;
    float targetDistance;
    float startOffset;
    int sector = 0;
    bool withGhost;
};
