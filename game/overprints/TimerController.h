// A count-down shown in whole seconds: the result screens, votes, lobbies and challenges
// run it; it blinks near its end and notifies its observers once when it reaches zero.
#pragma once
#include <cstdint>

#include "game/overprints/ControllerBase.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/Time.h"

class TimerController : public TControllerBase<Widgets::Time>, public IObject {
public:
    void SetEnabled(bool on) override { SetEnabledShowingWidget(on); }
    void Update(float dt) override;
    // Passes the visibility straight to the widget.
    void SetWidgetVisible(bool visible);

    void Set(uint32_t seconds, bool visible);
    void Start(uint32_t seconds, bool visible, int32_t blinkThreshold);
    // Notifies (event 0, the argument) at zero, then stops hiding the widget or not.
    void StartWithEvent(uint32_t seconds, int32_t eventArgument, bool visible, int32_t blinkThreshold, bool hideAtZero);
    void Stop(bool hide);
    void Pause() { running = false; }
    void Resume() { running = true; }
    bool IsPaused() const { return !running; }

    uint32_t GetRemaining() const { return remaining; }
    float GetFraction() const { return fraction; }
    bool IsRunning() const { return running; }

private:
    void Show(uint32_t seconds, const char* label);

    float fraction = 1.0f;
    uint32_t remaining = 0;
    int32_t blinkFrom = 5;
    int32_t zeroEvent = -1;
    bool running = false;
    bool hideAtZero = true;
};
