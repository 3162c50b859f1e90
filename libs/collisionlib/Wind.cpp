// The world's wind record.
#include "libs/collisionlib/Wind.h"

#include "platform/engine/Threads.h"

namespace Physics {

Wind::Wind()
{
    int64_t count = 0, frequency = 0;
    if (ZUN::QueryPerformanceCounter(&count) && ZUN::QueryPerformanceFrequency(&frequency) && frequency > 0)
        m_uiRandomState = uint32_t(uint64_t(double(count) * (1000000.0 / double(frequency))));
}

} // namespace Physics
