// Pending online results.
#include "game/gamedata/online/PendingResultsList.h"

namespace GameData {

PendingResultsList::Entry* PendingResultsList::Find(const ZUN::CObjectId& category, uint8_t kind,
                                                    bool superSpecialStage)
{
    for (Entry& e : m_aEntries)
        if (e.m_oCategory.IsEqual(category) && e.m_uiKind == kind && e.m_bSuperSpecialStage == superSpecialStage)
            return &e;
    return nullptr;
}

void PendingResultsList::Add(const ZUN::CObjectId& category, uint8_t kind, bool superSpecialStage)
{
    if (Entry* e = Find(category, kind, superSpecialStage)) {
        // Races beyond the tenth are not counted: after eleven adds, ten resolves remove the
        // entry.
        if (e->m_uiCount < kMaxCount) ++e->m_uiCount;
        return;
    }
    // With 10 keys held, a new key is not stored, and a later Resolve for it finds nothing and
    // returns.
    if (m_aEntries.Count() < kMaxEntries) m_aEntries.PushBack(Entry{category, kind, superSpecialStage, 1});
}

void PendingResultsList::Resolve(const ZUN::CObjectId& category, uint8_t kind, bool superSpecialStage)
{
    Entry* e = Find(category, kind, superSpecialStage);
    if (!e) return;
    if (e->m_uiCount > 0) --e->m_uiCount;
    // Find returns a pointer into the array, so subtracting begin() gives the index. The pointer
    // must not be used after the removal.
    if (e->m_uiCount == 0) m_aEntries.RemoveAt(size_t(e - m_aEntries.begin()));
}

void PendingResultsList::Reset()
{
    m_bActive = false;
    m_aEntries.Clear();
}

} // namespace GameData
