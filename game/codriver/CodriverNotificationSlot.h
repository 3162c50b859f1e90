// The one pending notice of a controller that speaks of one thing at a time (pace notes,
// split times, the rally): a notice offered while the previous one waits is dropped.
#pragma once

#include "game/codriver/CodriverNotification.h"

template <typename N>
class CodriverNotificationSlot {
public:
    bool IsEmpty() const { return m_empty; }
    // The held notice, the slot then empty; null when nothing waits.
    CodriverNotification* Take()
    {
        if (m_empty) return nullptr;
        m_empty = true;
        return &m_held;
    }
    // Copied in only when the slot is empty and the notice is of this kind.
    void Post(const CodriverNotification& notification)
    {
        if (!m_empty) return;
        const N* same = dynamic_cast<const N*>(&notification);
        if (!same || same->GetKind() != m_held.GetKind()) return;
        m_held = *same;
        m_empty = false;
    }
    void Clear() { m_empty = true; }

private:
    N m_held;
    bool m_empty = true;
};
