// How hard the player pushes a replay or rewind page's scrub: the keyboard key and the
// action map's own device read side by side, the stronger one counting.
#pragma once
#include <cstdint>

// The larger of: numbered input `keyInput` read as a key (ZUN::kInputDataKeys, device 0),
// and numbered input `deviceInput` read from the device "GameActionMap" reads now, as that
// device's kind. 0 to 127; an input the device kind does not have, a missing map or no
// input manager counts as 0.
int32_t ReadScrubStrength(int32_t keyInput, int32_t deviceInput);

// The numbered inputs of the two scrub directions: a function key, and the pad's trigger
// (or the keyboard's Q and W when the map reads the keyboard).
inline constexpr int32_t kScrubBackwardKey = 63;
inline constexpr int32_t kScrubBackwardDeviceInput = 16;
inline constexpr int32_t kScrubForwardKey = 64;
inline constexpr int32_t kScrubForwardDeviceInput = 17;
