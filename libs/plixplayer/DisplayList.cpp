// The movie's stage.
#include "libs/plixplayer/DisplayList.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/Z2dManager.h"
#include "ui/render/MT_Renderer.h"

// Holds the top of a movie's tree of placed objects and the root state they are drawn under.
// Setters for origin, alignment and colour store their value and mark the top-level objects dirty,
// so that these take up the change later. FrameStep advances the enabled top-level objects; Draw
// then sets up the target and background and hands the list to DrawSiblings, which relies on it
// being sorted by depth. Placed objects go back to the movie on removal, so the movie must still
// be usable when the list is destroyed.
CXR_ZDisplayList::CXR_ZDisplayList(CXR_ZFlashFile* movie, CXR_ZCharacterMng* characters)
    : m_pCharacters(characters), m_pMovie(movie)
{
    m_oStageMatrix.SetIdentity();
    m_oMovieTransform.SetIdentity();
}

CXR_ZDisplayList::~CXR_ZDisplayList()
{
    RemoveAllObjects();
    ReleaseRenderTargets();
}

IXR_ZActionScriptInterface* CXR_ZDisplayList::FindObjectByName(const char* name) { return FindPlacedByName(name); }

CXR_ZPlacedObj* CXR_ZDisplayList::FindPlacedByName(const char* name)
{
    if (!name) return nullptr;
    std::vector<CXR_ZPlacedObj*> queue;
    queue.reserve(20);
    for (CXR_ZPlacedObj* o = m_pFirst; o; o = o->GetNext()) queue.push_back(o);
    // The vector is both queue and visit record: children are appended while it is walked, so a
    // level is finished before the next begins. Indexing stays valid when push_back reallocates,
    // where an iterator would not.
    for (size_t i = 0; i < queue.size(); ++i) {
        CXR_ZPlacedObj* o = queue[i];
        if (std::strcmp(o->GetInstanceName(), name) == 0) return o;
        for (CXR_ZPlacedObj* c = o->GetFirstChild(); c; c = c->GetNext()) queue.push_back(c);
    }
    return nullptr;
}

IXR_ZActionScriptInterface* CXR_ZDisplayList::ResolveTarget(const char* name)
{
    if (name && std::strcmp(name, "_root") == 0) return this;
    return FindObjectByName(name);
}

void CXR_ZDisplayList::SetStageSize(float width, float height)
{
    m_fWidth = std::floor(width);
    m_fHeight = std::floor(height);
}

void CXR_ZDisplayList::SetBackgroundColor(uint32_t argb) { m_uiBackground = argb; }

void CXR_ZDisplayList::UpdateStageMatrix()
{
    m_oStageMatrix.SetIdentity();
    // Translation sits in row 3 (row vectors). Origin and alignment are kept apart and summed
    // here, so changing one keeps the other.
    m_oStageMatrix.m[3][0] = m_fOriginX + m_fAlignX;
    m_oStageMatrix.m[3][1] = m_fOriginY + m_fAlignY;
    for (CXR_ZPlacedObj* o = m_pFirst; o; o = o->GetNext()) o->MarkMatrixDirty();
}

void CXR_ZDisplayList::SetStageOrigin(float x, float y)
{
    m_fOriginX = x;
    m_fOriginY = y;
    UpdateStageMatrix();
}

void CXR_ZDisplayList::AlignStage(float fx, float fy)
{
    const float ox = m_fWidth - kScreenWidth, oy = m_fHeight - kScreenHeight;
    // Only a stage larger than the screen is shifted: 1600 wide with fx 0.5 leaves 320 over and
    // moves it by -160. The result is not recomputed by SetStageSize, so the size has to be set
    // before aligning.
    m_fAlignX = ox > 0 ? -ox * fx : 0.0f;
    m_fAlignY = oy > 0 ? -oy * fy : 0.0f;
    UpdateStageMatrix();
}

void CXR_ZDisplayList::MoveStageTo(float x, float y) { SetStageOrigin(x, y); }

void CXR_ZDisplayList::SetAlpha(int16_t alpha)
{
    // Starts from the identity, so this replaces the whole root colour, including a tint set
    // earlier. The scale is 8.8: 128 is half opacity.
    CXR_ZColorTransform t;
    t.mul[3] = alpha;
    SetRootColorTransform(t);
}

void CXR_ZDisplayList::SetRootColorTransform(const CXR_ZColorTransform& t)
{
    m_oRootColour = t;
    m_bRootColourSet = true;
    for (CXR_ZPlacedObj* o = m_pFirst; o; o = o->GetNext()) o->MarkColourDirty();
}

void CXR_ZDisplayList::SetRenderTarget(int slot, const void* texture)
{
    if (slot >= 0 && slot < kRenderTargetSlots) m_apRenderTargets[slot] = texture;
}

void CXR_ZDisplayList::Set3DTransform(const ZUN::GMatrix& a, const ZUN::GMatrix& b, const ZUN::GMatrix& c)
{
    ZUN::GMatrix s, u, m;
    s.SetIdentity();
    // Divides by half the screen, without moving the centre: x 640 becomes 1 and y 360 becomes -1.
    s.m[0][0] = 1.0f / (kScreenWidth * 0.5f);
    s.m[1][1] = -1.0f / (kScreenHeight * 0.5f);
    u.SetIdentity();
    u.m[0][0] = kScreenWidth * 0.5f;
    u.m[1][1] = -kScreenHeight * 0.5f;
    // Maps (-1, 1) back to the screen's top left corner (0, 0), and (1, -1) to (1280, 720).
    u.m[3][0] = kScreenWidth * 0.5f;
    u.m[3][1] = kScreenHeight * 0.5f;
    ZUN::GMatrix::Multiply(m, s, c);
    ZUN::GMatrix::Multiply(m, m, a);
    ZUN::GMatrix::Multiply(m, m, b);
    ZUN::GMatrix::Multiply(m_oMovieTransform, m, u);
}

void CXR_ZDisplayList::FrameStep(float dt)
{
    for (CXR_ZPlacedObj* o = m_pFirst; o;) {
        // Read before Frame runs, so the walk does not depend on o's link afterwards.
        CXR_ZPlacedObj* next = o->GetNext();
        if (o->IsEnabled()) o->Frame(dt);
        o = next;
    }
}

void CXR_ZDisplayList::DrawSiblings(CXR_ZPlacedObj* first, float dt, bool skipMarked, UI::MT_Renderer* renderer)
{
    CXR_ZPlacedObj* mask = nullptr;
    for (CXR_ZPlacedObj* p = first; p; p = p->GetNext()) {
        if (p->IsEnabled() && p->IsVisible() && !(skipMarked && (p->GetMoreFlags() & CXR_ZPlacedObj::kExcluded))) {
            if (!p->IsMask()) p->Draw(dt, skipMarked);
            else if (!mask) {
                mask = p;
                p->Draw(dt, skipMarked);
            }
            // a second mask while one is open is not drawn
        }
        CXR_ZPlacedObj* n = p->GetNext();
        // Runs for hidden and skipped siblings too, so a mask is closed on time whatever follows
        // it. With a mask at depth 5 and clip depth 10, siblings at 6 and 9 are clipped, and the
        // mask ends before the one at 10.
        if (mask && (!n || n->GetDepth() >= mask->GetClipDepth())) {
            if (renderer) renderer->EndMask();
            mask = nullptr;
        }
    }
}

void CXR_ZDisplayList::Draw(float dt)
{
    // Returns before m_bDrawnOnce is set, so a list switched off does not count as drawn.
    if (!m_bDrawn) return;
    UI::MT_Renderer* renderer = m_pMovie ? m_pMovie->GetRenderer() : nullptr;
    // Slot 0 alone redirects the drawing; the flag is kept so that the pop below matches this
    // decision.
    const bool pushed = m_apRenderTargets[0] && renderer;
    if (pushed) {
        renderer->PushRenderTarget(m_apRenderTargets[0]);
        // A texture of the player's render targets is drawn into, through the camera the
        // pool keeps over it; any other target is only noted.
        const auto* target = static_cast<const ZUN::ITexture*>(m_apRenderTargets[0]);
        CXR_ZPlayer* player = m_pMovie->GetPlayer();
        CXR_Z2dManager* pool = player ? player->Get2dManager() : nullptr;
        if (ZUN::CCamera* camera = pool ? pool->GetRenderTextureCamera(target) : nullptr)
            renderer->PushRenderTarget(const_cast<ZUN::ITexture*>(target), camera);
    }
    if (m_bBackground && (m_uiBackground >> 24) != 0 && renderer) {
        // Taken from the stage matrix, so the background moves with both origin and alignment.
        const float x = m_oStageMatrix.m[3][0], y = m_oStageMatrix.m[3][1];
        const float corners[8] = {x, y, x, y + m_fHeight, x + m_fWidth, y, x + m_fWidth, y + m_fHeight};
        renderer->DrawQuad(corners, m_uiBackground);
    }
    DrawSiblings(m_pFirst, dt, false, renderer);
    m_bDrawnOnce = true;
    if (pushed) renderer->PopRenderTarget();
}

void CXR_ZDisplayList::RemoveAllObjects()
{
    while (CXR_ZPlacedObj* o = m_pFirst) {
        o->Uninit();
        // Steps past o if Uninit left it at the head; this must come before the release, after
        // which o is no longer ours to read.
        if (m_pFirst == o) m_pFirst = o->GetNext(); // never loop on a stale link
        m_pMovie->ReleasePlacedObject(o);
    }
}

void CXR_ZDisplayList::ReleaseRenderTargets()
{
    // Forgets the pointers only; the textures are not destroyed here.
    for (const void*& t : m_apRenderTargets) t = nullptr;
}
