// Lazy building and deferred release of characters.
#include "libs/plixplayer/Character.h"

#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "ui/render/MT_Renderer.h"

void CXR_ZGarbage::JoinReleaseList(CXR_ZGarbage** head)
{
    if (m_iReleaseState == 0 || !head) return;
    m_ppHead = head;
    m_pNext = nullptr;
    m_pPrev = nullptr;
    if (!*head) {
        *head = this;
    } else {
        CXR_ZGarbage* last = *head;
        while (last->m_pNext) last = last->m_pNext;
        last->m_pNext = this;
        m_pPrev = last;
    }
    m_iReleaseState = 0;
}

void CXR_ZGarbage::LeaveReleaseList()
{
    if (m_iReleaseState != 0) return;
    if (m_pPrev) m_pPrev->m_pNext = m_pNext;
    else if (m_ppHead) *m_ppHead = m_pNext;
    if (m_pNext) m_pNext->m_pPrev = m_pPrev;
    m_pNext = m_pPrev = nullptr;
    m_ppHead = nullptr;
    m_iReleaseState = -1;
}

CXR_ZCharacter::~CXR_ZCharacter()
{
    // Classes free what they built in their own destructors; the base only leaves the list.
    m_bInitialised = false;
    LeaveReleaseList();
}

void CXR_ZCharacter::Uninit()
{
    m_bInitialised = false;
    LeaveReleaseList();
}

void CXR_ZCharacter::Init() { m_bInitialised = true; }

void CXR_ZCharacter::AddRef()
{
    if (!m_bInitialised) Init();
    ++m_iUseCount;
    LeaveReleaseList();
}

void CXR_ZCharacter::Release()
{
    if (m_iUseCount <= 0) return;
    if (--m_iUseCount == 0) JoinReleaseList(m_pManager->GetReleaseListHead());
}

CXR_ZFlashFile* CXR_ZCharacter::GetMovie() const { return m_pManager ? m_pManager->GetMovie() : nullptr; }

void CXR_ZCharacter::Draw(CXR_ZPlacedObj* placed)
{
    CXR_ZFlashFile* movie = GetMovie();
    UI::MT_Renderer* renderer = movie ? movie->GetRenderer() : nullptr;
    if (!renderer) return;
    const ZUN::GMatrix& w = placed->GetWorldMatrix();
    const float m[6] = {w.m[0][0], w.m[0][1], w.m[1][0], w.m[1][1], w.m[3][0], w.m[3][1]};
    const CXR_ZColorTransform& c = placed->GetEffectiveColorTransform();
    const int16_t t[8] = {c.mul[0], c.mul[1], c.mul[2], c.mul[3], c.add[0], c.add[1], c.add[2], c.add[3]};
    renderer->DrawCharacter(uint8_t(m_iType), m_uiId, m, t);
}
