// One timed message at a time.
#include "libs/widget/QueueMovie.h"

namespace Widgets {

void QueueMovie::RunNext()
{
    if (m_pCurrent && !m_pCurrent->IsFinished()) return;
    m_pCurrent = Top();
    TimedPriorityQueue::RunNext();
}

} // namespace Widgets
