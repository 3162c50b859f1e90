// Texture references: acquiring, waiting and releasing a UI texture by id.
#include "libs/widget/TextureRef.h"

#include "ui/render/TextureEntry.h"
#include "ui/render/TextureManager.h"

void CXR_ZTextureRef::SetManager(UI::TextureManager* manager)
{
    if (manager == m_pManager) return;
    // Must run before the pointer changes: the entry goes back to the manager that gave it. The id
    // is kept, so Resolve can acquire it from the new one.
    Release();
    m_pManager = manager;
}

void CXR_ZTextureRef::SetId(const ZUN::CObjectId& id)
{
    m_oId = id;
    m_bWaiting = false;
    if (!m_pManager) return;
    // Keeps the existing hold, so setting the same id again does not acquire a second reference.
    if (m_pEntry && m_pEntry->GetId() == id) return;
    Release();
    if (!id.IsEmpty()) m_pEntry = m_pManager->AcquireTexture(id);
    if (!id.IsEmpty() && !m_pEntry) m_bWaiting = m_pManager->IsPending(id);
}

UI::TextureEntry* CXR_ZTextureRef::Resolve()
{
    // Tries again on each call until the manager delivers the entry.
    if (!m_pEntry && !m_oId.IsEmpty() && m_pManager) {
        m_pEntry = m_pManager->AcquireTexture(m_oId);
        if (m_pEntry) m_bWaiting = false;
    }
    return m_pEntry;
}

void CXR_ZTextureRef::Release()
{
    if (m_pEntry && m_pManager) m_pManager->ReleaseTexture(m_pEntry->GetId());
    m_pEntry = nullptr;
}
