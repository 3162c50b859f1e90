// The breaking windows ("CARWINDOW") and lights ("LIGHT") of a car: one sound per group, six
// items per group placed by their offsets from the car, a random gain and pitch per break.
#pragma once
#include <cstdint>
#include <string>

class CXR_Sound;

class GlassSet {
public:
    static constexpr int kGroups = 2;
    static constexpr int kItems = 6;

    struct Item {
        std::string name = "NULL";
        float moveZ = 0.0f; // metres along the car's forward axis
        float moveX = 0.0f; // metres along its side axis
    };
    struct Group {
        std::string name = "NULL";
        CXR_Sound* sound = nullptr;
        int soundIndex = -1;
        Item items[kItems];
        int hitItem = 0;
        bool hit = false;
    };

    GlassSet();

    // 0 "CARWINDOW", 1 "LIGHT", -1 any other name.
    static int GroupOfName(const char* name);
    // 0-5 for "GLASSITEM_0" … "GLASSITEM_5", -1 any other name.
    static int ItemOfName(const char* name);

    // Plays the breaks handed over (once when `pendingCount` is 1), then forgets them.
    void Process(const float* position, const float* forward, const float* side, const float* velocity,
                 int pendingCount, int ms);
    void Stop();

    float viewAttenuator = 1.0f;
    float limiterAttenuator = 1.0f;
    Group groups[kGroups];
    uint32_t seed;
};
