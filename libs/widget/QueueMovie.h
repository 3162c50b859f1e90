// A HUD view's timed queue that shows one message at a time: the next element comes out
// only once the one shown says it has finished. Its box is drawn only while a message is on
// it: an empty news box shows no empty panel over the race.
#pragma once
#include "libs/plixplayer/MovieInterface.h"
#include "libs/widget/TimedPriorityQueue.h"

namespace Widgets {

class QueueMovie : public TimedPriorityQueue, public CXR_ZMovieInterface {
public:
    QueueMovie() { SetVisible(false); }
    explicit QueueMovie(const char* name) : CXR_ZMovieInterface(name) { SetVisible(false); }

    // Renames the box before it binds (the HUD's layout picks its news box).
    void SetName(const char* name) { SetBindingName(name); }
    // Waits while the current element is unfinished; otherwise the next element becomes
    // current and comes out.
    void RunNext() override;
    // The view calls it every frame with the race-time step; the box shows while the current
    // element is unfinished.
    void Update(float dt) override;
    TimedPriorityQueueElement* GetCurrent() const { return m_pCurrent; }
    // The owner drops an element it is about to destroy.
    void ForgetCurrent();

private:
    TimedPriorityQueueElement* m_pCurrent = nullptr;
};

} // namespace Widgets
