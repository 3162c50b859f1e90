// One message a HUD view shows through a timed queue: how long it may stand and when it
// was queued; the queue shows it, or expires it when its time ran out while it waited.
#pragma once

namespace Widgets {

class TimedPriorityQueueElement {
public:
    virtual ~TimedPriorityQueueElement() = default;
    // The start time has just been set.
    virtual void OnQueued() {}
    virtual void Show() = 0;
    virtual void Expire() = 0;
    // Whether the element shown has ended (the queue movie waits for it).
    virtual bool IsFinished() = 0;

    // Seconds; negative: no time limit.
    float duration = -1.0f;
    // Queue time at which it was pushed.
    float startTime = 0.0f;
};

} // namespace Widgets
