// The online races a player left unfinished, per category and kind, that cost him points at
// every race end while the records are active (the malus of the experience gains).
#pragma once
#include <cstdint>

namespace ONLINE {

class UnfinishedRaceRecords {
public:
    static constexpr uint32_t kMaxRecords = 10;
    static constexpr uint8_t kMaxCount = 10;

    struct Record {
        uint64_t m_uiCategoryId = 0; // the database category's id; 0 for none
        uint8_t m_uiFirst = 0;
        uint8_t m_uiSuperSpecialStage = 0;
        uint8_t m_uiCount = 0;
    };

    // The record of the same three keys gains one (up to 10); a new one is made while fewer
    // than ten exist.
    void CountUp(uint64_t categoryId, bool first, bool superSpecialStage);
    // The matching record loses one and goes when it reaches 0.
    void CountDown(uint64_t categoryId, bool first, bool superSpecialStage);
    void Clear() { m_uiRecordCount = 0; }

    bool IsActive() const { return m_bActive; }
    void SetActive(bool active) { m_bActive = active; }
    uint32_t GetRecordCount() const { return m_uiRecordCount; }
    // Callers stay below the record count.
    const Record& GetRecord(uint32_t index) const { return m_aRecords[index]; }

private:
    int32_t Find(uint64_t categoryId, bool first, bool superSpecialStage) const;

    bool m_bActive = false;
    Record m_aRecords[kMaxRecords];
    uint32_t m_uiRecordCount = 0;
};

} // namespace ONLINE
