// The split standings of a single stage (and time attack): after the player passes a split
// point (or completes a lap in a super special stage) the table shows the leader, the rows
// before the player and the player, with gaps to the leader, and the gap widget tells the
// player's position, the gap and whether places were gained.
#pragma once
#include <cstdint>

#include "game/overprints/StandingsController.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/QpcTimer.h"

class CXR_RaceViewManger;
class GapWidget;

class SingleStageStandingsController : public StandingsController {
public:
    // The standings a split shows; an entry is a participant configuration with its results.
    class IDataProvider {
    public:
        virtual ~IDataProvider() = default;
        virtual bool HasTime(const CVehicleCfg* entry, int split) = 0;
        virtual int GetPosition(const CVehicleCfg* entry, int split) = 0;
        virtual CVehicleCfg* GetEntry(int row, int split, int rows) = 0;
        virtual float GetTime(const CVehicleCfg* entry, int split) = 0;
        virtual int GetRosterIndex(const CVehicleCfg* entry) = 0;
        virtual int GetShowDelay() = 0;
        virtual void Refresh() = 0;
        virtual void Sort(int split) = 0;
        virtual void SetParticipants(const ZUN::CGrowableArray<CVehicleCfg*>& participants) = 0;
        virtual void SetSuperSpecialStage(bool on) = 0;
    };

    // A position before any split: last of a full field.
    static constexpr int kNoPosition = 21;

    void SetProvider(IDataProvider* p) { provider = p; }
    void SetGapWidget(GapWidget* gap) { gapWidget = gap; }
    void SetRaceViewManager(const CXR_RaceViewManger* views) { viewManager = views; }
    virtual void SetSuperSpecialStage(bool on) { superSpecialStage = on; }

    void Update(float dt) override;
    void Hide() override;
    void Reset() override;
    void OnParticipantPassed(VData* entry, bool restore) override;
    void OnSplit(VData* entry, int split, bool restore) override;
    void RefreshProvider() override;

    int GetCurrentSplit() const { return currentSplit; }
    int GetLastPosition() const { return lastPosition; }
    bool IsPending() const { return pending; }

protected:
    // Shows the rows of split currentSplit.
    virtual void ShowTable();
    // The player's place at the split; raises the stage's best places gained at once.
    virtual void UpdatePositionStatistics();
    virtual void RecomputeLastPosition();
    // Whether this row feeds the gap widget, and its colour.
    virtual bool IsPlayerRow(const CVehicleCfg& entry) const { return entry.IsHuman() && !entry.IsRemote(); }
    virtual void ColourRow(const CVehicleCfg&, Row&) const {}
    virtual int PreviousPositionFor(int split);
    void StartSplit(int split, bool restore);
    bool IsTarget(const VData* entry) const { return entry && entry == targetEntry; }
    bool IsRewinding() const;

    IDataProvider* provider = nullptr;
    int currentSplit = -1;
    int lastSplit = -1;
    QpcTimer stopwatch;
    bool pending = false;
    int lastPosition = kNoPosition;
    int previousPosition = kNoPosition;
    GapWidget* gapWidget = nullptr;
    bool superSpecialStage = false;
    const CXR_RaceViewManger* viewManager = nullptr;
};
