// The online races whose result is still pending for the local player, counted per key
// (category, kind, super special stage): at most 10 keys of at most 10 races each.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

class PendingResultsList {
public:
    static constexpr uint32_t kMaxEntries = 10;
    static constexpr uint8_t kMaxCount = 10;

    struct Entry {
        ZUN::CObjectId m_oCategory;
        uint8_t m_uiKind = 0;
        bool m_bSuperSpecialStage = false;
        uint8_t m_uiCount = 0;
    };

    // One more pending race of the key: a new entry (while fewer than 10), or its count up
    // to 10.
    void Add(const ZUN::CObjectId& category, uint8_t kind, bool superSpecialStage);
    // One race of the key resolved: the count down, the entry gone at 0.
    void Resolve(const ZUN::CObjectId& category, uint8_t kind, bool superSpecialStage);
    // Inactive and empty.
    void Reset();
    bool IsActive() const { return m_bActive; }
    void SetActive(bool active) { m_bActive = active; }

    uint32_t GetCount() const { return uint32_t(m_aEntries.Count()); }
    const Entry& GetEntry(uint32_t index) const { return m_aEntries[index]; }

private:
    Entry* Find(const ZUN::CObjectId& category, uint8_t kind, bool superSpecialStage);

    bool m_bActive = false;
    ZUN::CGrowableArray<Entry> m_aEntries;
};

} // namespace GameData
