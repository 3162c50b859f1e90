// The running lap time of the HUD, or a time just set (a lap, a partial time) held for 4
// seconds; frozen from the race's end until the race is set back to its start, on the
// participant's final time when he finished.
#pragma once
#include "game/overprints/ControllerBase.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/Time.h"

class CAbsVehicleResults;
struct VData;

class CurrentLapTimeController : public TVehicleTargetController<Widgets::Time>, public IObject {
public:
    static constexpr float kHoldSeconds = 4.0f;
    // The race type that keeps showing the time while the race holds the participant:
    // exactly the online post-race and online bits.
    static constexpr int32_t kShowWhileHeldRaceType = 0x12;
    enum Mode { kRunning = 1, kHolding = 2 };

    CurrentLapTimeController();
    ~CurrentLapTimeController() override;

    void SetEnabled(bool on) override { SetEnabledShowingWidget(on); }
    void SetTarget(CXR_BaseVehicle* vehicle) override;
    void Update(float dt) override;
    void OnNotify(IObject* sender, int32_t event, uintptr_t argument) override;
    void SetShowRaceTime(bool on) { showRaceTime = on; }
    bool IsShowingRaceTime() const { return showRaceTime; }

    int GetMode() const { return mode; }
    bool IsFrozen() const { return frozen; }
    float GetHoldLeft() const { return holdLeft; }

private:
    VData* FindEntry() const;
    void Hold(float time);

    float holdLeft = -1.0f;
    bool frozen = false;
    float heldTime = 0.0f;
    bool showing = false;
    bool raceEnded = false;
    bool showRaceTime = false;
    int mode = kRunning;
    CAbsVehicleResults* results = nullptr;
};
