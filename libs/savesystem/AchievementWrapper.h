// The game's achievement service: started and brought up to date at start-up, told of the
// achievements unlocked, asked whether one is. A platform implements it; the game reads
// the one in use through GetInstance.
#pragma once
#include <cstdint>

class IAchievementWrapper {
public:
    // Readiness answers of GetStatus.
    static constexpr int kStatusFailed = -1;
    static constexpr int kStatusIdle = 0;
    static constexpr int kStatusReady = 1;
    // The service gave up the start-up: the start-up step that waits for it ends there.
    static constexpr int kStatusAbandon = 2;

    virtual bool Initialize() = 0;
    virtual bool Synchronize() = 0;
    virtual ~IAchievementWrapper() = default;
    virtual void AddUnlocked(int32_t achievement) = 0;
    virtual bool Commit() = 0;
    virtual bool IsUnlocked(int32_t achievement) const = 0;
    virtual int GetStatus() const = 0;

    // The wrapper in use (not owned); null until one is set.
    static IAchievementWrapper* GetInstance();
    static void SetInstance(IAchievementWrapper* wrapper);
};
