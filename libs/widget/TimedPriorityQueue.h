// The HUD's timed message queue: elements wait in the order they were pushed; each frame's
// update takes the first off and shows it, or expires it when it waited past its duration.
// The elements stay their owner's.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/widget/TimedPriorityQueueElement.h"

namespace Widgets {

class TimedPriorityQueue {
public:
    TimedPriorityQueue() = default;
    TimedPriorityQueue(const TimedPriorityQueue&) = delete;
    TimedPriorityQueue& operator=(const TimedPriorityQueue&) = delete;
    virtual ~TimedPriorityQueue() = default;

    // Queued at the queue's time; the element hears OnQueued.
    virtual void Push(TimedPriorityQueueElement* element);
    // Takes the first element off: expired when it has a limit and waited past it, else
    // shown. Nothing is queued again.
    virtual void RunNext();
    // The element that would come out next, or null.
    virtual TimedPriorityQueueElement* Top() const;

    // Advances the queue's clock, then runs the next element when one waits.
    void Update(float dt);
    bool IsEmpty() const { return m_aHeap.empty(); }
    size_t GetSize() const { return m_aHeap.size(); }
    float GetTime() const { return m_fTime; }
    // Room for that many waiting elements, so that pushing does not allocate.
    void Reserve(size_t count) { m_aHeap.reserve(count); }

private:
    struct Entry {
        uint64_t order;
        TimedPriorityQueueElement* element;
    };
    // The earliest push on top.
    static bool Later(const Entry& a, const Entry& b) { return a.order > b.order; }

    std::vector<Entry> m_aHeap;
    uint64_t m_uiPushes = 0;
    float m_fTime = 0.0f;
};

} // namespace Widgets
