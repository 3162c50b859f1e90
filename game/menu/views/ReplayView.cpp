/*
 * Finds the replay page's clips, keeps pointers to the controller's values and turns them into the
 * interface's look each frame. OnShow fills the clip pointers, ReceiveData the value pointers, and
 * Update reads through both, with a default for whatever has not been found yet. The two sides do
 * not wait for each other, so each use checks its own pointers.
 */
#include "game/menu/views/ReplayView.h"

#include "libs/genericlib/MetadataQuery.h"
#include "libs/widget/Widget.h"

namespace {

// The first value a path of the page data reaches, or null.
template <typename T>
const T* FindValue(ZUN::CXR_MetadataRegistryContext* context, const char* path)
{
    // The cast checks nothing: T has to be the type the page data holds at that path. The result
    // points at the found item, so it is good only as long as that item is.
    const MetadataQuery page(context);
    MetadataQuery found;
    if (!page.Select(path, found) || found.GetCount() == 0) return nullptr;
    return static_cast<const T*>(found.GetItem(0));
}

} // namespace

ReplayView::ReplayView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent)
{
    AddTextureLibrary(GetNavigationIconsLibraryName());
}

void ReplayView::OnShow()
{
    Widgets::View::OnShow();
    m_pFade = FindWidget("MOV_fade");
    m_pReplay = m_pFade ? m_pFade->FindChild("MOV_replay") : nullptr;
    m_pTimebar = m_pReplay ? m_pReplay->FindChild("MOV_timebar") : nullptr;
    if (!m_pTimebar) return;
    m_pStart = m_pTimebar->FindChild("MOV_start");
    m_pEnd = m_pTimebar->FindChild("MOV_end");
    m_pPointer = m_pTimebar->FindChild("IMG_pointer");
}

void ReplayView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (const bool* playing = FindValue<bool>(context, kPlayingQuery)) m_bPlaying = *playing;
    if (!m_pPercentage) m_pPercentage = FindValue<float>(context, kPercentageQuery);
    if (!m_pAlpha) m_pAlpha = FindValue<int32_t>(context, kAlphaQuery);
    if (!m_pVisible) m_pVisible = FindValue<bool>(context, kVisibleQuery);
    Widgets::View::ReceiveData(context);
}

void ReplayView::Update(float dt)
{
    Widgets::View::Update(dt);
    ApplyInterfaceVisibility();
    MovePointer(m_pPercentage ? *m_pPercentage : 0.0f);
}

void ReplayView::ApplyInterfaceVisibility()
{
    if (!m_pFade) return;
    // Until the controller's values are found the interface counts as visible and fully opaque.
    const bool visible = m_pVisible ? *m_pVisible : true;
    const int32_t alpha = m_pAlpha ? *m_pAlpha : 255;
    m_pFade->SetVisible(visible);
    // Limited before the narrowing, which would otherwise wrap: 300 would become 44 instead of
    // 255.
    if (visible && m_pFade->GetObject()) m_pFade->SetAlpha(uint8_t(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha));
}

bool ReplayView::IsInterfaceShown() const { return m_pFade && m_pFade->IsVisible(); }

void ReplayView::MovePointer(float fraction)
{
    if (!m_pStart || !m_pEnd) return;
    // Measured once, and only when both ends have their movie objects; until then each frame tries
    // again.
    if (!m_bMeasured && m_pStart->GetObject() && m_pEnd->GetObject()) {
        float startX = 0.0f, startY = 0.0f, endX = 0.0f, endY = 0.0f;
        m_pStart->GetPosition(&startX, &startY);
        m_pEnd->GetPosition(&endX, &endY);
        m_fBarX = endX - startX;
        m_fBarY = endY - startY;
        m_bMeasured = true;
    }
    if (!m_bMeasured || !m_pPointer) return;
    // An offset, not a position: with ends at (10, 5) and (210, 5), a fraction of 0.25 gives (50,
    // 0).
    const float x = m_fBarX * fraction, y = m_fBarY * fraction;
    m_pPointer->SetPosition(&x, &y);
}

bool ReplayView::OnInputRelease(const SInputMessage& message)
{
    // While the visibility value is still unknown, releases go to the base as usual.
    if (m_pVisible && !*m_pVisible) {
        SendEventToController("RESET_TIMER", ZUN::GVariant());
        ++m_iResetTimers;
        return false;
    }
    return Widgets::View::OnInputRelease(message);
}
