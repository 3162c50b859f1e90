/*
 * Shows one big photo out of the list that each delivery refills: the selected photo's newly
 * loaded texture becomes a sprite, and one loaded for another photo is dropped. Update runs two
 * clocks, the idle time behind the nav bar's fade and the wait for the exit clip. Back in
 * OnInputPress locks the input and starts that clip; Leave then ends the exit from OnFrameLabel or
 * from Update, whichever comes first, and m_bLeavePending keeps the other from sending the event
 * again.
 */
#include "game/menu/views/PictureView.h"

#include <cmath>
#include <cstdio>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/Label.h"
#include "libs/widget/Plugin.h"
#include "platform/engine/String.h"
#include "platform/render/RenderObject.h"
#include "platform/render/Texture.h"
#include "ui/render/TextureManager.h"

namespace {

constexpr const char* kPictureSelectedPath = "Controller/SelectedItem";
constexpr const char* kPictureViewingPath = "Controller/ViewingBigPhoto";
constexpr const char* kPictureLoadingPath = "Controller/Loading";

std::u16string PageNumber(int32_t value)
{
    // Sixteen bytes hold any 32-bit number: the longest, -2147483648, takes 11 characters and the
    // ending zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(value));
    return ZUN::Utf8ToUtf16(text);
}

} // namespace

PictureView::PictureView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : DynamicMenuBarView(movie, name, parent)
{
    m_photos.reserve(128);
}

PictureView::~PictureView() = default;

void PictureView::OnShow()
{
    DynamicMenuBarView::OnShow();
    if (Widgets::DynamicMenuBar* bar = GetMenuBar()) bar->SetHighlightedRow(kFocusRow);
    m_pPageCount = dynamic_cast<Widgets::Label*>(FindWidget("TXT_pagecount"));
    m_pTableBox = FindWidget("MOV_table_box");
    // Cleared first, because the lookup below sets it only when the plug-in is there.
    m_pNavButtons = nullptr;
    if (Widgets::Plugin* bar = FindPlugin("NavBar")) m_pNavButtons = bar->FindChildByName("MOV_BTN_NAV");
    if (CXR_ZFlashFile* movie = GetMovie()) movie->LoadTextureSet(kCorruptTexture, false);
}

void PictureView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_read.GetContext() != context) m_read.SetContext(context);
    const char* query = m_read.ResolveRegistryPathString(kQueryPath);
    m_bInputLocked = m_read.ResolveRegistryPathInt(kPictureViewingPath) == 0;
    m_iSelected = m_read.ResolveRegistryPathInt(kPictureSelectedPath);
    if (Widgets::DynamicMenuBar* bar = GetMenuBar(); bar && bar->GetSelectedIndex() != m_iSelected)
        bar->SelectItem(m_iSelected);
    m_photos.clear();
    const size_t n = query ? m_read.CountRegistryPathResults(query) : 0;
    for (size_t i = 0; i < n; ++i)
        if (auto* photo = static_cast<DataView::Photo*>(m_read.ResolveRegistryPathItem(query, i))) m_photos.push_back(photo);
    m_bLoading = m_read.ResolveRegistryPathInt(kPictureLoadingPath) != 0;
    CXR_ZFlashFile* movie = GetMovie();
    UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr;
    for (size_t i = 0; i < m_photos.size(); ++i) {
        DataView::Photo& photo = *m_photos[i];
        if (photo.BigJustLoaded) {
            // The list index is compared with the selection, so at most one photo in a delivery
            // gets its sprite here; the texture of any other goes back in the branch below.
            if (int32_t(i) == m_iSelected && photo.BigTexture) {
                if (textures && textures->AddSprite(photo.BigTexture, ZUN::CObjectId(photo.BigIcon),
                                                    ZUN::GVector2{0.0f, 0.0f}, ZUN::GVector2{1.0f, 1.0f}, false, false))
                    ++m_uiSprites;
            } else {
                // Not the photo shown: it is not taken, and not asked for again.
                photo.BigJustLoaded = false;
                // BigLoaded ends up true for a corrupted photo and false for any other.
                photo.BigLoaded = photo.Corrupted;
                ZUN::ObjectRef::Release(photo.BigTexture);
                // Cleared after the release, so that the record keeps no pointer to a texture
                // whose reference it has given up.
                photo.BigTexture = nullptr;
            }
        } else if (photo.BigJustUnloaded) {
            // Counted down only when the manager reports a release, and never below 0, where the
            // unsigned count would wrap.
            if (textures && textures->ReleaseTexture(ZUN::CObjectId(photo.BigIcon)) && m_uiSprites > 0) --m_uiSprites;
        }
    }
    if (m_pPageCount) {
        // The selection counts from 0 and the label from 1: index 4 in a list of 12 reads 5 of 12.
        m_pPageCount->SetTextParameter(u"num", PageNumber(m_iSelected + 1).c_str());
        m_pPageCount->SetTextParameter(u"max", PageNumber(int32_t(m_photos.size())).c_str());
    }
    DynamicMenuBarView::ReceiveData(context);
}

int32_t PictureView::NavBarAlpha(float idle)
{
    // Past the end of the fade the bar is hidden outright. This test also bounds the formula
    // below: idle - kFadeAfter is at most 1 there, so the alpha cannot go below 0.
    if (idle > kHideAfter) return -1;
    if (idle <= kFadeAfter) return 255;
    // An idle time of 2.5 gives 255 - floor(127.5) = 128. At exactly 3.0 the result is 0: fully
    // clear, yet still counted as visible.
    return 255 - int32_t(std::floor((idle - kFadeAfter) * 255.0f));
}

void PictureView::ApplyFade()
{
    if (!m_pNavButtons) return;
    const int32_t alpha = NavBarAlpha(m_fIdle);
    m_pNavButtons->SetVisible(alpha >= 0);
    // The alpha fills the top byte over white, so 128 gives 0x80FFFFFF and the buttons keep their
    // own colours.
    if (alpha >= 0) m_pNavButtons->SetColor((uint32_t(alpha) << 24) | 0x00FFFFFFu);
}

void PictureView::Update(float dt)
{
    // Not the menu bar view's: it would take the navigation from the gallery at its first
    // frame. The gallery hands it its input while a photo is shown full size.
    DynamicModelView::Update(dt);
    m_fIdle += dt;
    ApplyFade();
    if (m_bLeavePending) {
        // The box's exit ends in "FRM_exit_end"; a movie whose box has no such clip never
        // reaches it, and the view leaves after kExitTimeout all the same.
        m_fLeaveTime += dt;
        if (!m_bExitPlaying || m_fLeaveTime > kExitTimeout) Leave();
    }
}

bool PictureView::OnInputPress(const SInputMessage& message)
{
    if (m_bInputLocked || m_bLoading) return false;
    // The idle time restarts only for input that passed the lock, and the fade is applied at once
    // so that the bar is back without waiting for the next Update.
    m_fIdle = 0.0f;
    ApplyFade();
    if (message.code == CXR_ZInputMng::kButtonBack) {
        // Locked so that a second back cannot restart the exit and its clock while the first is
        // still running.
        m_bInputLocked = true;
        m_bLeavePending = true;
        m_fLeaveTime = 0.0f;
        // The result decides how the exit ends: true waits for the clip's end label or the
        // timeout, false, also without the box, lets the next Update leave.
        m_bExitPlaying = m_pTableBox && m_pTableBox->PlayLabel("FRM_exit_start");
        return false;
    }
    return DynamicMenuBarView::OnInputPress(message);
}

bool PictureView::OnInputRelease(const SInputMessage& message)
{
    // Unlike a press, a release does not touch the idle time.
    if (m_bInputLocked || m_bLoading) return false;
    return DynamicMenuBarView::OnInputRelease(message);
}

void PictureView::Leave()
{
    // Cleared before the event goes out, so that an end label or an Update during it cannot leave
    // a second time. Without a controller nothing is sent, but the input is unlocked all the same.
    m_bLeavePending = false;
    if (GetController()) SendEventToController("GO_BACK_FROM_VIEW", ValuelessVariant());
    m_bInputLocked = false;
}

int32_t PictureView::OnFrameLabel(const char* label)
{
    // The base handles the label first, and its result is returned whether or not the view leaves.
    const int32_t result = DynamicMenuBarView::OnFrameLabel(label);
    if (label && ZUN::EqualsNoCaseAscii(label, "FRM_exit_end") && m_bLeavePending) Leave();
    return result;
}
