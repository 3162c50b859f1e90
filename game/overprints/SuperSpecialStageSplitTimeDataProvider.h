// The split-time strip's numbers in a lap race (a super special stage): each lap is a
// sector; the bars are the race's cars by index, then the active ghosts.
#pragma once
#include "game/overprints/SplitTimeBarController.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/GrowableArray.h"

class CXR_BaseVehicleManager;
class PhantomObject;

class SuperSpecialStageSplitTimeDataProvider : public SplitTimeBarController::IDataProvider {
public:
    static constexpr int kMaxLaps = 16;

    explicit SuperSpecialStageSplitTimeDataProvider(void* owner = nullptr);

    bool IsBarActive(int i) override;
    float GetDistance(int i) override;
    float GetSectorStart(int i) override { return Boundary(GetSector(i)); }
    float GetSectorEnd(int i) override { return Boundary(GetSector(i) + 1); }
    float GetProgress(int i) override;
    int GetSector(int i) override;
    bool IsPlayerFastest(int lap, bool& valid) override;
    bool GetName(int, TextLib::TextEntry&, bool) override { return false; }
    bool GetColour(int i, uint32_t& colour) override;
    int GetBarCount() override { return 2; }
    void RefreshSector() override {}
    void SetTarget(int index) override { targetBar = index; }
    void RefreshResults() override;
    void SortBySplit(int lap) override;
    // The target's car, its bar being its index in the race.
    int GetPlayerBar() override { return targetBar < 0 ? 0 : targetBar; }

    // The distance still to go at the start of lap n (0 past the race's laps).
    float Boundary(int n) const;

private:
    int VehicleCount() const;
    PhantomObject* Ghost(int i) const;
    float LapLength() const;
    int Laps() const;

    CXR_BaseVehicleManager* manager = nullptr;
    void* owner;
    ZUN::CGrowableArray<CVehicleCfg*> sorted;
    int targetBar = -1;
};
