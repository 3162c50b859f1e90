// The order the HUD ranks participants in at a split or a lap: a time of 0 or -1 is no time
// and ranks after every time; smaller times first; equal times put a human first and keep
// the list order otherwise. The lists are a race's field (21 at most), so an insertion sort
// orders them in place, stable and without allocating.
#pragma once
#include <cstddef>

#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/GrowableArray.h"

namespace ParticipantOrder {

inline bool HasTime(float value) { return value != 0.0f && value != -1.0f; }

// `key` (participant) → the value compared; `hasTime` (participant) → whether it is a time.
template <typename Key, typename HasTimeFn>
bool Before(const CVehicleCfg& a, const CVehicleCfg& b, Key&& key, HasTimeFn&& hasTime)
{
    const bool ta = hasTime(a), tb = hasTime(b);
    if (ta != tb) return ta;
    if (!ta) return false;
    const float va = key(a), vb = key(b);
    if (va != vb) return va < vb;
    return a.IsHuman() && !b.IsHuman();
}

template <typename Key, typename HasTimeFn>
void Sort(ZUN::CGrowableArray<CVehicleCfg*>& list, Key&& key, HasTimeFn&& hasTime)
{
    for (size_t i = 1; i < list.Count(); ++i) {
        CVehicleCfg* moving = list[i];
        size_t j = i;
        while (j > 0 && Before(*moving, *list[j - 1], key, hasTime)) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = moving;
    }
}

// A PlayerConfig colour (0 to 1 floats) packed as bytes blue, green, red, alpha in memory.
inline uint32_t PackColour(float r, float g, float b, float a)
{
    auto byte = [](float v) { return uint32_t(uint8_t(v * 255.0f)); };
    return byte(b) | byte(g) << 8 | byte(r) << 16 | byte(a) << 24;
}

} // namespace ParticipantOrder
