// The pad's up and down on the online pages' lists: which codes they are, and a scrolled
// list following them (held on press, let go on release).
#pragma once
#include <cstdint>

#include "libs/plixplayer/InputMng.h"
#include "libs/widget/SmoothScroller.h"

namespace OL_ListKeys {

inline bool IsUpCode(int32_t code) { return code == CXR_ZInputMng::kPovUp || code == CXR_ZInputMng::kJoy1Up; }
inline bool IsDownCode(int32_t code) { return code == CXR_ZInputMng::kPovDown || code == CXR_ZInputMng::kJoy1Down; }

// Hands an up or down to the list (held: pressed) and says whether it was one.
inline bool Scroll(Widgets::SmoothScroller& list, int32_t code, bool held)
{
    if (IsUpCode(code)) {
        list.RequestPrevious(held);
        return true;
    }
    if (IsDownCode(code)) {
        list.RequestNext(held);
        return true;
    }
    return false;
}

} // namespace OL_ListKeys
