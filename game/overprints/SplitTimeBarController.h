// The split-time strip: the stage in sectors, the player's progress through the current
// sector, a marker per compared car or ghost, and after each split the sector coloured by
// whether the player was the fastest in it. A data provider gives all the numbers.
#pragma once
#include <cstdint>

#include "game/overprints/ControllerBase.h"
#include "libs/genericlib/IObject.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/racing/SplitTimeBar.h"

class CXR_RaceViewManger;

class SplitTimeBarController : public TVehicleTargetController<Widgets::Racing::SplitTimeBar>, public IObject {
public:
    // Where the numbers come from; i is a bar. Distances are what is still to go (to the
    // finish or to a challenge's target).
    class IDataProvider {
    public:
        virtual ~IDataProvider() = default;
        virtual bool IsBarActive(int i) = 0;
        virtual float GetDistance(int i) = 0;
        virtual float GetSectorStart(int i) = 0;
        virtual float GetSectorEnd(int i) = 0;
        virtual float GetProgress(int i) = 0;
        virtual int GetSector(int i) = 0;
        virtual bool IsPlayerFastest(int split, bool& valid) = 0;
        virtual bool GetName(int i, TextLib::TextEntry& text, bool flag) = 0;
        virtual bool GetColour(int i, uint32_t& colour) = 0;
        virtual int GetBarCount() = 0;
        virtual void RefreshSector() = 0;
        virtual void SetTarget(int index) = 0;
        virtual void RefreshResults() = 0;
        virtual void SortBySplit(int split) = 0;
        // The player's own bar: the one whose progress fills the strip and whose marker is
        // the player's. A provider numbers its bars its own way (the player first, or the
        // race's cars by index, or the online participants by slot), so the player's bar
        // is not always the player's place in the race; 0 when there is no player.
        virtual int GetPlayerBar() = 0;
    };

    // The split index of the finish.
    static constexpr int kFinishSplit = 4;

    SplitTimeBarController();
    ~SplitTimeBarController() override;

    void SetEnabled(bool on) override { SetEnabledShowingWidget(on); }
    void SetTarget(CXR_BaseVehicle* vehicle) override;
    void Update(float dt) override;
    void OnNotify(IObject* sender, int32_t event, uintptr_t argument) override;

    void SetDataProvider(IDataProvider* p);
    void SetFastestColour(uint32_t c) { fastestColour = c; }
    void SetNotFastestColour(uint32_t c) { notFastestColour = c; }
    void SetRunningColour(uint32_t c) { runningColour = c; }
    void SetBarColour(uint32_t c) { barColour = c; }
    void SetPerBarColours(bool on)
    {
        perBarColours = on;
        coloursPending = true;
    }
    // Where the rewind flag is read (the race's camera manager; none: never rewinding).
    void SetRaceViewManager(const CXR_RaceViewManger* views) { viewManager = views; }

    void ResetBar();
    void ShowSplitResult(int split);

    // Written by the hosts at set-up, before the first update.
    bool lapMode = false;
    int splitCount = 1;

    int GetCurrentSector() const { return currentSector; }
    int GetMaxSector() const { return maxSector; }
    int GetTargetIndex() const { return targetIndex; }
    float GetBestProgress() const { return bestProgress; }
    bool IsFrozen() const { return frozen; }
    int GetBarCount() const { return barCount; }

private:
    bool IsRewinding() const;
    int PlayerBar() const;

    int barCount = 1;
    int currentSector = -1;
    int targetIndex = -1;
    int maxSector = -1;
    float bestProgress = -1.0f;
    uint32_t fastestColour = 0;
    uint32_t notFastestColour = 0;
    uint32_t runningColour = 0;
    uint32_t barColour = 0;
    bool frozen = false;
    bool coloursPending = false;
    bool perBarColours = false;
    IDataProvider* provider = nullptr;
    const CXR_RaceViewManger* viewManager = nullptr;
};
