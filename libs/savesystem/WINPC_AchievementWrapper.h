// The PC's achievement service: always ready, nothing unlocked on the platform's side; the
// achievements unlocked since the last commit are kept until it.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/savesystem/AchievementWrapper.h"

class WINPC_AchievementWrapper : public IAchievementWrapper {
public:
    static constexpr size_t kInitialRoom = 128;

    WINPC_AchievementWrapper() { m_unlocked.Reserve(kInitialRoom); }
    bool Initialize() override { return true; }
    bool Synchronize() override { return true; }
    void AddUnlocked(int32_t achievement) override { m_unlocked.PushBack(achievement); }
    // Empties the list.
    bool Commit() override;
    bool IsUnlocked(int32_t) const override { return false; }
    int GetStatus() const override { return kStatusReady; }

    const ZUN::CGrowableArray<int32_t>& GetPending() const { return m_unlocked; }

private:
    ZUN::CGrowableArray<int32_t> m_unlocked;
};
