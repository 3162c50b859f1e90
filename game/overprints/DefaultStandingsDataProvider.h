// The split standings the HUD shows: the race's participants ranked by their time at a
// split (or a lap in a super special stage), the leader first and the player's row kept in
// the last row when the player ranks below the table.
#pragma once
#include "game/gamedata/results/ParticipantId.h"
#include "game/overprints/SingleStageStandingsController.h"

class DefaultStandingsDataProvider : public SingleStageStandingsController::IDataProvider {
public:
    static constexpr int kSplitPoints = 4;
    static constexpr int kMaxLaps = 16;

    // The controller of the mode it serves is kept, not used.
    explicit DefaultStandingsDataProvider(void* mode = nullptr);

    bool HasTime(const CVehicleCfg* entry, int split) override;
    int GetPosition(const CVehicleCfg* entry, int split) override;
    CVehicleCfg* GetEntry(int row, int split, int rows) override;
    float GetTime(const CVehicleCfg* entry, int split) override;
    int GetRosterIndex(const CVehicleCfg* entry) override;
    int GetShowDelay() override { return 0; }
    void Refresh() override;
    void Sort(int split) override;
    void SetParticipants(const ZUN::CGrowableArray<CVehicleCfg*>& participants) override;
    void SetSuperSpecialStage(bool on) override
    {
        superSpecialSort = on;
        superSpecialTime = on;
    }

    const ZUN::CGrowableArray<CVehicleCfg*>& GetSorted() const { return sorted; }

private:
    float SortValue(const CVehicleCfg& entry, int split) const;

    void* mode;
    ZUN::CGrowableArray<CVehicleCfg*> sorted;
    ZUN::CGrowableArray<ParticipantId> roster;
    int sortKey = 0;
    bool superSpecialSort = false;
    bool superSpecialTime = false;
};
