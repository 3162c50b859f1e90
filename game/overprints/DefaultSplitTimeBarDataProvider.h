// The split-time strip's numbers on a stage with split points: bar 0 is the race's first
// human car, the bars after it the active ghosts in the ghost register's order.
#pragma once
#include "game/overprints/SplitTimeBarController.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/GrowableArray.h"

class CXR_BaseVehicle;
class CXR_BaseVehicleManager;
class PhantomObject;

class DefaultSplitTimeBarDataProvider : public SplitTimeBarController::IDataProvider {
public:
    static constexpr int kSplitPoints = 4;
    static constexpr int kMaxSplitMarkers = 10;

    // Reads the current race's vehicle manager and the split points of its track line; the
    // owner is kept, not used.
    explicit DefaultSplitTimeBarDataProvider(void* owner = nullptr);

    bool IsBarActive(int i) override;
    float GetDistance(int i) override;
    float GetSectorStart(int i) override;
    float GetSectorEnd(int i) override;
    float GetProgress(int i) override { return GetDistance(i) - GetSectorEnd(i); }
    int GetSector(int i) override;
    bool IsPlayerFastest(int split, bool& valid) override;
    bool GetName(int, TextLib::TextEntry&, bool) override { return false; }
    bool GetColour(int i, uint32_t& colour) override;
    int GetBarCount() override;
    void RefreshSector() override {}
    void SetTarget(int) override {}
    void RefreshResults() override;
    void SortBySplit(int split) override;
    // Bar 0, the human car, wherever it stands in the race.
    int GetPlayerBar() override { return 0; }

    // The split markers by their track distances, in place of the race's (up to 10; each
    // counts as its distance to the finish line, and a missing one counts 0).
    void SetSplitMarkers(const float* trackDistances, int count);

    const ZUN::CGrowableArray<CVehicleCfg*>& GetSorted() const { return sorted; }

private:
    CXR_BaseVehicle* Human() const;
    PhantomObject* Ghost(int i) const;
    float SectorStartOf(int sector) const;
    float SectorEndOf(int sector) const;
    float SplitMarker(int index) const;

    CXR_BaseVehicleManager* manager = nullptr;
    void* owner;
    ZUN::CGrowableArray<CVehicleCfg*> sorted;
    int splitKey = 0;
    float splitMarkers[kMaxSplitMarkers] = {};
    int splitMarkerCount = 0;
    // The finish line's track distance (the race's; 100 m from the line's end without one).
    float finishDistance = 100.0f;
};
