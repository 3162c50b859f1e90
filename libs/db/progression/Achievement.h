// The one kind of unlockable: an achievement of the player profile, handed by number to
// the platform's achievement service when it unlocks.
#pragma once
#include <cstdint>

#include "libs/db/progression/Unlockable.h"

namespace dblib {

// Where unlocked achievements go. The profiles put the platform's achievement wrapper
// here; until they do, the achievements are recorded (RecordedAchievements).
class IAchievementSink {
public:
    virtual ~IAchievementSink() = default;
    virtual void AddAchievement(int32_t number) = 0;
    virtual void Commit() = 0;
};
// The sink in use (the recorder when none was set); null restores the recorder.
IAchievementSink* GetAchievementSink();
void SetAchievementSink(IAchievementSink* sink);

// The recorder's numbers, in the order they were committed.
class AchievementRecorder final : public IAchievementSink {
public:
    void AddAchievement(int32_t number) override { m_pending.PushBack(number); }
    void Commit() override;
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
