// The PC's achievement service: always ready, nothing unlocked on the platform's side; the
// achievements unlocked since the last commit are kept until it. The PC has no service to
// hand them to, so the numbers committed are kept in order for the run's report.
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
    // Moves the list to the committed numbers, emptying it.
    bool Commit() override;
    bool IsUnlocked(int32_t) const override { return false; }
    int GetStatus() const override { return kStatusReady; }

    const ZUN::CGrowableArray<int32_t>& GetPending() const { return m_unlocked; }
    // Every number committed so far, in the order committed.
    const ZUN::CGrowableArray<int32_t>& GetCommitted() const { return m_committed; }

private:
    ZUN::CGrowableArray<int32_t> m_unlocked;
    ZUN::CGrowableArray<int32_t> m_committed;
};
