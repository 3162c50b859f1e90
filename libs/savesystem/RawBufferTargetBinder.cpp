// Memory blocks bound to save files.
#include "libs/savesystem/RawBufferTargetBinder.h"

#include "libs/genericlib/Memory.h"
#include "libs/savesystem/MemBufferElementTarget.h"

namespace SaveSystem {

RawBufferTargetBinder* RawBufferTargetBinder::Create()
{
    return MemNew<RawBufferTargetBinder>();
}

bool RawBufferTargetBinder::Bind(BaseTarget* target)
{
    // The type test must precede the cast below, since only a memory target has SetBuffer. A
    // binder without a block from Init refuses, and otherwise SetBuffer's own answer decides.
    if (!target || !m_pBuffer || !target->IsA(MemBufferElementTarget::kType)) return false;
    return static_cast<MemBufferElementTarget*>(target)->SetBuffer(m_pBuffer, m_uiCapacity, m_pBytesUsed);
}

} // namespace SaveSystem
