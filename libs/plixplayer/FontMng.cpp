// The font list of the player.
#include "libs/plixplayer/FontMng.h"

#include "libs/plixplayer/NameCompare.h"
#include "platform/engine/Log.h"

// Keeps the loaded fonts in a doubly linked list and hands them out counted. GetFont asks Find for
// the name's id, builds a font on a miss and turns to the default font when loading fails. Callers
// owe one Release for each font they get.
CXR_ZFontMng::~CXR_ZFontMng()
{
    // A font still held by a text outlives the list: it no longer knows the manager.
    while (CXR_ZFont* f = m_pHead) {
        // Unlinking moves the head on, which is what ends the loop; Release comes last because the
        // font may be gone after it.
        Remove(f);
        f->DetachManager();
        f->Release();
    }
}

std::string CXR_ZFontMng::LookupName(const char* name)
{
    static const char* const kSizes[] = {"18", "20", "24", "32", "40"};
    const std::string n = name ? name : "";
    // "edo24" becomes "Lead paint24", while "Edo28" is not in the table and stays as it is.
    for (const char* size : kSizes)
        if (PlixName::EqualNoCase(n, std::string("Edo") + size)) return std::string("Lead paint") + size;
    return n;
}

CXR_ZFont* CXR_ZFontMng::Find(const ZUN::CObjectId& id)
{
    for (CXR_ZFont* f = m_pHead; f; f = f->m_pNext)
        if (f->GetNameId() == id) {
            f->IncreaseReference();
            return f;
        }
    return nullptr;
}

CXR_ZFont* CXR_ZFontMng::GetFont(const char* name)
{
    if (!name) return nullptr;
    if (CXR_ZFont* found = Find(ZUN::CObjectId(LookupName(name)))) return found;
    auto* font = new CXR_ZFont(name, this);
    font->IncreaseReference();
    if (font->IsLoaded()) return font;
    m_sError = font->GetLastError();
    font->Release();
    if (m_sDefault == name) return nullptr; // "Cannot load even the default font!"
    // Goes one step down at most: the nested call's name equals m_sDefault, so a second failure
    // returns null above.
    return GetFont(m_sDefault.c_str());
}

void CXR_ZFontMng::Add(CXR_ZFont* font)
{
    if (!font) return;
    font->m_pNext = nullptr;
    font->m_pPrev = m_pTail;
    if (m_pTail)
        m_pTail->m_pNext = font;
    else
        m_pHead = font;
    m_pTail = font;
}

void CXR_ZFontMng::Remove(CXR_ZFont* font)
{
    ZUN_CHECK(m_pHead != nullptr, "CXR_ZFontMng::Remove", "Unable to remove an item from an empty list");
    // The font must be linked here: one with two null links is taken for the only entry and
    // empties both ends.
    if (!font || !m_pHead) return;
    (font->m_pPrev ? font->m_pPrev->m_pNext : m_pHead) = font->m_pNext;
    (font->m_pNext ? font->m_pNext->m_pPrev : m_pTail) = font->m_pPrev;
    font->m_pNext = font->m_pPrev = nullptr;
}

size_t CXR_ZFontMng::GetCount() const
{
    size_t n = 0;
    for (const CXR_ZFont* f = m_pHead; f; f = f->m_pNext) ++n;
    return n;
}
