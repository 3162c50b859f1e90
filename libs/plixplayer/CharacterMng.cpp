// The character table of a movie.
#include "libs/plixplayer/CharacterMng.h"

#include <algorithm>

#include "libs/plixplayer/Character.h"

// Keeps characters in one vector with two parts: index id - 1 for ids up to the declared count,
// then extra entries filled from the front without gaps and searched by id. The count comes first,
// since the first store sizes the vector from it; after that a new count is refused until
// ReleaseAll empties the vector. Imported ids are also listed, so that ReleaseAll deletes just the
// movie's own characters.
bool CXR_ZCharacterMng::SetNFlashDefinedChars(uint16_t count)
{
    if (!m_aTable.empty()) return false;
    m_uiCount = count;
    return true;
}

void CXR_ZCharacterMng::EnsureTable()
{
    // With 20 declared and 100 extra there are 120 entries: id 20 sits at index 19, and the first
    // higher id stored, say 500, at index 20.
    if (m_aTable.empty()) m_aTable.assign(size_t(m_uiCount) + s_uiExtra, nullptr);
}

bool CXR_ZCharacterMng::AddCharacter(CXR_ZCharacter* c)
{
    const uint16_t id = c ? c->GetId() : 0;
    if (id == 0) return false;
    EnsureTable();
    if (id <= m_uiCount) {
        if (m_aTable[id - 1]) return false;
        m_aTable[id - 1] = c;
        return true;
    }
    for (size_t i = m_uiCount; i < m_aTable.size(); ++i)
        if (!m_aTable[i]) {
            m_aTable[i] = c;
            return true;
        }
    return false;
}

CXR_ZCharacter* CXR_ZCharacterMng::GetCharacter(uint16_t id) const
{
    // The count may be set before the vector exists, so indexing by id needs this check.
    if (m_aTable.empty() || id == 0) return nullptr;
    if (id <= m_uiCount) return m_aTable[id - 1];
    for (size_t i = m_uiCount; i < m_aTable.size() && m_aTable[i]; ++i)
        if (m_aTable[i]->GetId() == id) return m_aTable[i];
    return nullptr;
}

bool CXR_ZCharacterMng::AddImported(uint16_t id, CXR_ZCharacter* c)
{
    if (!c || id == 0 || id > m_uiCount) return false;
    EnsureTable();
    if (m_aTable[id - 1]) return false;
    m_aTable[id - 1] = c;
    m_aImported.push_back(id);
    return true;
}

bool CXR_ZCharacterMng::IsImported(uint16_t id) const
{
    return std::find(m_aImported.begin(), m_aImported.end(), id) != m_aImported.end();
}

void CXR_ZCharacterMng::ReleaseAll()
{
    // Parked characters give up what they built first.
    for (CXR_ZGarbage* g = m_pReleaseList; g;) {
        CXR_ZGarbage* next = g->GetNextGarbage();
        static_cast<CXR_ZCharacter*>(g)->Uninit();
        g = next;
    }
    for (size_t i = 0; i < m_aTable.size(); ++i) {
        if (!m_aTable[i]) {
            // A gap among declared ids is normal, but the extra block has none, so its first null
            // ends the walk.
            if (i >= m_uiCount) break;
            continue;
        }
        if (!IsImported(uint16_t(i + 1))) delete m_aTable[i];
        m_aTable[i] = nullptr;
    }
    m_aTable.clear();
    m_aTable.shrink_to_fit();
    m_aImported.clear();
    m_pReleaseList = nullptr;
}
