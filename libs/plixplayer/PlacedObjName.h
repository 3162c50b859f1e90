// The prefixes of an instance name that set how its object behaves: alignment ("lt_"),
// platform ("PC_", "PS3_" ...), shadow ("O_"), no restricted drawing ("NS_"), hidden
// ("HIDE_", "H_"), forced enabled ("n_", "i_") and skinned ("s_"), repeated until a pass
// strips nothing.
#pragma once
#include <cstdint>
#include <string_view>

struct CXR_ZPlacedObjName {
    bool hasVertical = false, hasHorizontal = false;
    uint8_t vertical = 0, horizontal = 0; // 1 top / left, 2 bottom / right
    bool hasPlatform = false;
    uint8_t platformMask = 255;
    bool shadowSet = false, shadow = false;
    bool excluded = false;
    bool hideSeen = false;
    bool visible = true;
    bool enableForced = false;
    bool skinned = false;
    std::string_view remaining; // a view into the parsed name

    static CXR_ZPlacedObjName Parse(const char* name);
};

// The platform this build is: PC.
constexpr uint8_t kPlixBuildPlatformMask = 0x01;
