// A HUD view's timed queue that shows one message at a time: the next element comes out
// only once the one shown says it has finished.
#pragma once
#include "libs/plixplayer/MovieInterface.h"
#include "libs/widget/TimedPriorityQueue.h"

namespace Widgets {

class QueueMovie : public TimedPriorityQueue, public CXR_ZMovieInterface {
public:
    QueueMovie() = default;
    explicit QueueMovie(const char* name) : CXR_ZMovieInterface(name) {}

    // Waits while the current element is unfinished; otherwise the next element becomes
    // current and comes out.
    void RunNext() override;
    // The view calls it every frame with the race-time step.
    void Update(float dt) override { TimedPriorityQueue::Update(dt); }
    TimedPriorityQueueElement* GetCurrent() const { return m_pCurrent; }
    // The owner drops an element it is about to destroy.
    void ForgetCurrent() { m_pCurrent = nullptr; }

private:
    TimedPriorityQueueElement* m_pCurrent = nullptr;
};

} // namespace Widgets
