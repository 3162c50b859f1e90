// The HUD's timed message queue.
#include "libs/widget/TimedPriorityQueue.h"

#include <algorithm>

namespace Widgets {

void TimedPriorityQueue::Push(TimedPriorityQueueElement* element)
{
    if (!element) return;
    m_aHeap.push_back(Entry{m_uiPushes++, element});
    std::push_heap(m_aHeap.begin(), m_aHeap.end(), Later);
    element->startTime = m_fTime;
    element->OnQueued();
}

TimedPriorityQueueElement* TimedPriorityQueue::Top() const { return m_aHeap.empty() ? nullptr : m_aHeap.front().element; }

void TimedPriorityQueue::RunNext()
{
    if (m_aHeap.empty()) return;
    std::pop_heap(m_aHeap.begin(), m_aHeap.end(), Later);
    TimedPriorityQueueElement* element = m_aHeap.back().element;
    // Removed before the element is called, so a Push from inside Show or Expire finds an intact
    // heap.
    m_aHeap.pop_back();
    // A limit of 2 queued at time 10 is shown at 11.5 but expired from 12 on; a limit of 0 expires
    // as soon as its turn comes.
    if (element->duration >= 0.0f && m_fTime >= element->startTime + element->duration) element->Expire();
    else element->Show();
}

void TimedPriorityQueue::Update(float dt)
{
    m_fTime += dt;
    if (!m_aHeap.empty()) RunNext();
}

} // namespace Widgets
