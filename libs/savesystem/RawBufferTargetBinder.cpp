// Memory blocks bound to save files.
#include "libs/savesystem/RawBufferTargetBinder.h"

#include "libs/savesystem/MemBufferElementTarget.h"

namespace SaveSystem {

bool RawBufferTargetBinder::Bind(BaseTarget* target)
{
    if (!target || !m_pBuffer || !target->IsA(MemBufferElementTarget::kType)) return false;
    return static_cast<MemBufferElementTarget*>(target)->SetBuffer(m_pBuffer, m_uiCapacity, m_pBytesUsed);
}

} // namespace SaveSystem
