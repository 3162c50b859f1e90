// One timed message at a time.
#include "libs/widget/QueueMovie.h"

namespace Widgets {

void QueueMovie::RunNext()
{
    if (m_pCurrent && !m_pCurrent->IsFinished()) return;
    m_pCurrent = Top();
    TimedPriorityQueue::RunNext();
}

void QueueMovie::Update(float dt)
{
    TimedPriorityQueue::Update(dt);
    const bool showing = m_pCurrent && !m_pCurrent->IsFinished();
    if (showing != IsVisible()) SetVisible(showing);
}

void QueueMovie::ForgetCurrent()
{
    m_pCurrent = nullptr;
    SetVisible(false);
}

} // namespace Widgets
