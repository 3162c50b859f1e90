// The one kind of unlockable: an achievement of the player profile, handed by number to
// the platform's achievement service when it unlocks.
#pragma once
#include <cstdint>

#include "libs/db/progression/Unlockable.h"
#include "libs/savesystem/AchievementWrapper.h"

namespace dblib {

// Where unlocked achievements go: the platform's achievement wrapper in use; until one is
// set, the recorder (RecordedAchievements).
IAchievementWrapper* GetAchievementSink();

// Keeps the numbers committed, in order: the stand-in wrapper of programs without a platform
// service (tools, tests).
class AchievementRecorder final : public IAchievementWrapper {
public:
    bool Initialize() override { return true; }
    bool Synchronize() override { return true; }
    void AddUnlocked(int32_t number) override { m_pending.PushBack(number); }
    bool Commit() override;
    bool IsUnlocked(int32_t) const override { return false; }
    int GetStatus() const override { return kStatusReady; }
    const ZUN::CGrowableArray<int32_t>& GetCommitted() const { return m_committed; }
    void Clear() { m_pending.Clear(); m_committed.Clear(); }

private:
    ZUN::CGrowableArray<int32_t> m_pending;
    ZUN::CGrowableArray<int32_t> m_committed;
};
AchievementRecorder& RecordedAchievements();

class Achievement : public Unlockable {
public:
    // The number the platform knows the achievement by; this when the file gives none.
    static constexpr int32_t kNoNumber = -1;

    static const ZUN::TypeDescriptor s_typeDescriptor;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &s_typeDescriptor; }
    // Also reads the number from the child "X360_Achievement_ID".
    void LoadFromXml(const CXR_XmlElement* element, LoadContext& context) override;
    void OnUnlocked() override;

    int32_t GetNumber() const { return m_iNumber; }

private:
    int32_t m_iNumber = kNoNumber;
};

} // namespace dblib
