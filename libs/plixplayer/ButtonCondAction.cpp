// Button condition actions: which state changes fire them.
#include "libs/plixplayer/ButtonCondAction.h"

// Unpacks the two flag bytes of a condition record into one byte per condition and answers whether
// a change of navigation state fires the record. Fires goes through those bytes and leaves the
// meaning of each to ConditionFires, which holds no state.
void CXR_ZButtonCondAction::SetFlags(uint8_t first, uint8_t second)
{
    // Bit 7 lands in slot 0 and bit 0 in slot 7: a first byte of 0x14 sets slots 3 and 5.
    for (int i = 0; i < 8; ++i) m_aConditions[i] = uint8_t((first >> (7 - i)) & 1);
    m_aConditions[kOverDownToIdle] = uint8_t(second & 1);
    m_uiKeyCode = uint8_t(second >> 1);
}

bool CXR_ZButtonCondAction::ConditionFires(int index, int32_t from, int32_t to)
{
    switch (index) {
    case kIdleToOverDown: return from == 1 && to == 4;
    case kOutDownToIdle: return from == 2 && to == 1;
    case kOutDownToOverDown: return from == 2 && to == 4;
    case kOverDownToOutDown: return from == 4 && to == 2;
    case kOverDownToOverUp: return from == 4 && to == 2;
    // A press straight from normal, 1 to 4, matches this condition as well as kIdleToOverDown.
    case kOverUpToOverDown: return (from == 2 || from == 1) && to == 4;
    case kOverUpToIdle: return from == 2 && to == 1;
    case kIdleToOverUp: return from == 1 && to == 2;
    case kOverDownToIdle: return from == 4 && to == 1;
    default: return false;
    }
}

bool CXR_ZButtonCondAction::Fires(int32_t from, int32_t to) const
{
    for (int i = 0; i < kConditionCount; ++i)
        if (m_aConditions[i] && ConditionFires(i, from, to)) return true;
    return false;
}

bool CXR_ZButtonCondAction::SetNext(CXR_ZButtonCondAction* next)
{
    if (m_pNext) return false;
    m_pNext = next;
    return true;
}
