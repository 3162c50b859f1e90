// Texts bound to save files and to the instance's display texts.
#include "libs/savesystem/TextTargetBinder.h"

#include "libs/genericlib/Memory.h"
#include "libs/savesystem/MemBufferElementTarget.h"
#include "libs/savesystem/TextDeviceTarget.h"

namespace SaveSystem {

TextTargetBinder* TextTargetBinder::Create()
{
    return MemNew<TextTargetBinder>();
}

bool TextTargetBinder::HandlesTextId(const ZUN::CObjectId& id) const
{
    // A raw buffer alone does not qualify, because the device branch of Bind can only hand over a
    // wide or a narrow text.
    return (id == CustomNameId() || id == CustomDescriptionId()) && (m_pNarrow || m_pWide);
}

bool TextTargetBinder::Bind(BaseTarget* target)
{
    if (!target) return false;
    if (target->IsA(MemBufferElementTarget::kType)) {
        auto* memory = static_cast<MemBufferElementTarget*>(target);
        // The raw buffer wins when both it and a wide one are set.
        if (m_pRaw) return memory->SetBuffer(m_pRaw, m_uiLength, m_pBytesUsed);
        // The length counts characters here while the target takes bytes: 20 characters make 40
        // bytes.
        if (m_pWide) return memory->SetBuffer(m_pWide, 2 * m_uiLength, m_pBytesUsed);
        return false;
    }
    if (target->IsA(DeviceTarget::kType)) {
        // Only the two display-text targets are device targets.
        auto* text = static_cast<TextDeviceTarget*>(target);
        // A wide buffer of length zero is passed over in favour of the narrow text.
        if (m_pWide && m_uiLength) {
            text->BindWide(m_pWide, m_uiLength);
            return true;
        }
        if (m_pNarrow) {
            text->BindNarrow(m_pNarrow);
            return true;
        }
    }
    return false;
}

} // namespace SaveSystem
