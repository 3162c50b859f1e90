/*
 * Gives sync objects their manager's identity words and their way of destroying themselves.
 */
#include "platform/engine/ThreadSync.h"

#include "platform/engine/Allocator.h"
#include "platform/engine/ThreadManager.h"

namespace ZUN {

void ThreadSync::CopyIdentityFrom(const CThreadManager& manager)
{
    m_identity[0] = manager.GetIdentityWord(0);
    m_identity[1] = manager.GetIdentityWord(1);
}

void ThreadSync::Free()
{
    // Taken before the destructor runs: the cast finds the start of the most derived object.
    void* block = dynamic_cast<void*>(this);
    this->~ThreadSync();
    IAllocator::Instance()->Free(block, __FILE__, __LINE__, "ThreadSync", kAllocObject);
}

} // namespace ZUN
