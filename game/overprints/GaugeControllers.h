// The HUD's gauge read-outs fed from the target vehicle each frame: the rev needle, the speed,
// the gear, the autodrive count-down, the start lights, the driving-aid lights and the
// wrong-way warning. Each is a few lines over the controller family.
#pragma once
#include <cstdint>

#include "game/overprints/ControllerBase.h"
#include "libs/genericlib/IObject.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Image.h"
#include "libs/widget/racing/Autodrive.h"
#include "libs/widget/racing/Gear.h"
#include "libs/widget/racing/Needle.h"
#include "libs/widget/racing/Semaphore.h"
#include "libs/widget/racing/Speed.h"
#include "libs/widget/racing/WrongWay.h"

// The rev needle: source 0 the engine against the car's gauge record, source 1 the game
// configuration's second gauge; the ratio is not clamped.
class NeedleController : public TVehicleTargetController<Widgets::Racing::Needle> {
public:
    void SetTarget(CXR_BaseVehicle* vehicle) override;
    // Runs even while disabled.
    void Update(float dt) override;
    void SetSource(int32_t s) { source = s; }
    int32_t GetSource() const { return source; }

private:
    int32_t source = 0;
};

// Whole km/h (units 0) or mph (units 1); the widget is touched only on a change.
class SpeedController : public TVehicleTargetController<Widgets::Racing::Speed> {
public:
    static constexpr float kKmhPerMs = 3.6f;
    static constexpr float kMphPerMs = 2.2374146f;
    void SetEnabled(bool on) override { SetEnabledShowingWidget(on); }
    void SetUnits(int32_t u);
    void Update(float dt) override;

private:
    int32_t units = 0;
    int32_t shown = 0;
};

// "R", "N" or the gear number; reverse reads "N" unless reverse display is on.
class GearController : public TVehicleTargetController<Widgets::Racing::Gear> {
public:
    void Update(float dt) override;
    void SetShowReverse(bool on) { showReverse = on; }

private:
    bool showReverse = false;
};

// The autodrive notice: counts 5 to 1 while the computer drives the player's car.
class AutodriveController : public TVehicleTargetController<Widgets::Racing::Autodrive> {
public:
    static constexpr float kAutodriveSeconds = 5.0f;
    void Update(float dt) override;
    void SetNormalText(const TextLib::TextEntry& text) { normalText.Assign(text); }
    void SetEndText(const TextLib::TextEntry& text) { endText.Assign(text); }
    void SetBlinkAtEnd(bool on) { blinkAtEnd = on; }

private:
    float blinkAccumulator = 0.0f;
    TextLib::TextEntry normalText;
    TextLib::TextEntry endText;
    bool blinkAtEnd = false;
};

// The start lights step on the count-down, play the finish and reset on a restart.
class SemaphoreController : public TControllerBase<Widgets::Racing::Semaphore>, public IObject {
public:
    SemaphoreController();
    ~SemaphoreController() override;
    void OnNotify(IObject* sender, int32_t event, uintptr_t argument) override;
};

// A driving aid's light: visible while the vehicle's aid element intervenes.
class AidLightController : public TVehicleTargetController<Widgets::Image> {
public:
    explicit AidLightController(const char* element) : element(element) {}
    void Update(float dt) override;

private:
    const char* element;
};

class AbsLightController : public AidLightController {
public:
    AbsLightController() : AidLightController("ABS") {}
};
class TcsLightController : public AidLightController {
public:
    TcsLightController() : AidLightController("TCS") {}
};
class EscLightController : public AidLightController {
public:
    EscLightController() : AidLightController("ESC") {}
};

// The wrong-way warning from level 4.
class WrongWayController : public TVehicleTargetController<Widgets::Racing::WrongWay> {
public:
    static constexpr int kWarnFrom = 4;
    void Update(float dt) override;
};
