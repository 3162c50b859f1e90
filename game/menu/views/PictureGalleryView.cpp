/*
 * Mirrors the controller's photo list into the strip: each delivery refills the list, adds or
 * gives back preview sprites by the records' flags and moves the bar's selection. Zooming in and
 * deleting take two steps: ReceiveData starts a clip on the focused cell, and the clip's end label
 * reaches OnFrameLabel, which calls ShowPicture or RefreshDeleted. Where no clip starts, a pending
 * flag makes the next Update do the same call. While a big photo is viewed, input goes on to the
 * child picture view.
 */
#include "game/menu/views/PictureGalleryView.h"

#include <cstdio>

#include "platform/engine/String.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/DynamicMenuBar.h"
#include "ui/render/TextureManager.h"

namespace {

constexpr const char* kGallerySelectedPath = "Controller/SelectedItem";
constexpr const char* kGalleryLockPath = "Controller/LockInput";
constexpr const char* kGalleryViewingPath = "Controller/ViewingBigPhoto";
constexpr const char* kGalleryLoadingPath = "Controller/Loading";
constexpr const char* kGalleryUpdateCountPath = "Controller/UpdateCount";

bool GalleryLabelIs(const char* label, const char* name) { return label && ZUN::EqualsNoCaseAscii(label, name); }

void ShowGalleryWidget(Widgets::Widget* widget, bool shown)
{
    if (widget) widget->SetVisible(shown);
}

} // namespace

PictureGalleryView::PictureGalleryView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : DynamicMenuBarView(movie, name, parent)
{
    // ReceiveData clears and refills the list with every delivery; clearing keeps the capacity, so
    // lists of up to 128 photos need no further allocation.
    m_photos.reserve(128);
}

PictureGalleryView::~PictureGalleryView() = default;

void PictureGalleryView::OnShow()
{
    DynamicMenuBarView::OnShow();
    // Reset first, so that a show that finds no such child keeps no pointer from an earlier one.
    m_pPicture = nullptr;
    for (size_t i = 0; i < GetChildViewCount(); ++i)
        if (View* child = GetChildView(i); child && child->GetName() == kPictureViewName) m_pPicture = child;
    if (m_pPicture) {
        m_pPicture->SetVisibleTree(false);
        m_pPicture->SetNavigationEnabledTree(false);
    }
    if (Widgets::DynamicMenuBar* bar = GetMenuBar()) bar->SetHighlightedRow(kFocusRow);
    m_pLoadMain = FindWidget("MOV_load_main");
    m_pNoPhoto = FindWidget("TXT_no_photo");
}

Widgets::Widget* PictureGalleryView::FocusedCellClip() const
{
    // Two digits with a leading zero: row 3 gives "MOV_table/BTN_icon_03".
    char path[48];
    std::snprintf(path, sizeof path, "MOV_table/BTN_icon_%02d", int(kFocusRow));
    return FindWidgetByPath(path);
}

void PictureGalleryView::ShowPicture()
{
    // The strip stays under the full-size photo and keeps the page's input, which it hands
    // to the picture view while the photo shows (a hidden page's movie hears no input).
    if (m_pPicture) {
        m_pPicture->SetVisibleTree(true);
        m_pPicture->SetNavigationEnabledTree(true);
    }
    SendEventToController("GOTO_PHOTO", ValuelessVariant());
}

void PictureGalleryView::RefreshDeleted()
{
    // The selection comes from the page data and may be negative or past the end of a list that
    // has shrunk. Then no sprite is given back, but the delete event is still sent.
    if (m_iSelected >= 0 && size_t(m_iSelected) < m_photos.size() && m_photos[size_t(m_iSelected)])
        ReleaseTexture(m_photos[size_t(m_iSelected)]->Icon);
    SendEventToController("DO_DELETE_PHOTO", ValuelessVariant());
}

// False without a movie or texture manager, or when no sprite comes back, so that the caller
// counts only sprites that were made.
bool PictureGalleryView::AddPreview(DataView::Photo& photo)
{
    CXR_ZFlashFile* movie = GetMovie();
    UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr;
    if (!textures) return false;
    return textures->AddSprite(photo.Preview, ZUN::CObjectId(photo.Icon), ZUN::GVector2{0.0f, 0.0f},
                               ZUN::GVector2{1.0f, 1.0f}, false, false) != nullptr;
}

void PictureGalleryView::ReleaseTexture(const char* icon)
{
    CXR_ZFlashFile* movie = GetMovie();
    UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr;
    // The count drops only when the manager reports a release, and it stops at 0 because it is
    // unsigned: one step lower would wrap to a huge number.
    if (textures && textures->ReleaseTexture(ZUN::CObjectId(icon)) && m_uiSprites > 0) --m_uiSprites;
}

void PictureGalleryView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_read.GetContext() != context) m_read.SetContext(context);
    const char* query = m_read.ResolveRegistryPathString(kQueryPath);
    m_iSelected = m_read.ResolveRegistryPathInt(kGallerySelectedPath);
    m_bInputLocked = m_read.ResolveRegistryPathInt(kGalleryLockPath) != 0;
    const bool viewing = m_read.ResolveRegistryPathInt(kGalleryViewingPath) != 0;
    // m_bViewingBigPhoto still holds the previous delivery's value here and is updated after both
    // branches. Only a change acts, so a delivery that repeats the flag neither hides the picture
    // again nor restarts the zoom.
    if (m_bViewingBigPhoto && !viewing) {
        // Back from the full-size photo: the strip alone again.
        if (m_pPicture) {
            m_pPicture->SetVisibleTree(false);
            m_pPicture->SetNavigationEnabledTree(false);
        }
    } else if (!m_bViewingBigPhoto && viewing) {
        // The focused thumbnail zooms up to its "FRM_photo_stop"; without the clip at once.
        Widgets::Widget* cell = FocusedCellClip();
        m_bPicturePending = !cell || !cell->PlayLabel("FRM_photo_start");
    }
    m_bViewingBigPhoto = viewing;
    // Compared first, so that a delivery with an unchanged selection does not select the item
    // again.
    if (Widgets::DynamicMenuBar* bar = GetMenuBar(); bar && bar->GetSelectedIndex() != m_iSelected)
        bar->SelectItem(m_iSelected);
    ShowGalleryWidget(m_pLoadMain, m_read.ResolveRegistryPathInt(kGalleryLoadingPath) != 0);
    const bool updateCount = m_read.ResolveRegistryPathInt(kGalleryUpdateCountPath) != 0;
    // The records are the controller's and move when its list grows or loses one: the list
    // is taken again with every delivery, not only when the count changed.
    m_photos.clear();
    // A missing query counts as an empty list. Null records are left out below, so the loops over
    // m_photos can use each entry without a test.
    const size_t n = query ? m_read.CountRegistryPathResults(query) : 0;
    for (size_t i = 0; i < n; ++i)
        if (auto* photo = static_cast<DataView::Photo*>(m_read.ResolveRegistryPathItem(query, i))) m_photos.push_back(photo);
    bool deleted = false;
    for (DataView::Photo* photo : m_photos) {
        // One record takes one branch per delivery. A corrupted photo matches neither sprite
        // branch but can still count as deleted, and several deleted photos together start a
        // single refresh.
        if (photo->JustLoaded && !photo->Corrupted && photo->Preview) {
            if (AddPreview(*photo)) ++m_uiSprites;
        } else if (photo->JustUnloaded && !photo->Corrupted) {
            ReleaseTexture(photo->Icon);
        } else if (photo->JustDeleted) {
            deleted = true;
        }
    }
    DynamicMenuBarView::ReceiveData(context);
    if (updateCount) {
        ShowGalleryWidget(m_pNoPhoto, m_photos.empty());
        // Runs after the list is refilled, as it goes by the new size: 5 photos stop at the ends,
        // 6 wrap round.
        if (Widgets::DynamicMenuBar* bar = GetMenuBar()) bar->SetCircularNavigation(m_photos.size() >= kWrapFrom);
    }
    // The deleted photo's cell plays on to its "FRM_refresh"; without the clip the next frame
    // does what the label would.
    if (deleted) {
        Widgets::Widget* cell = FocusedCellClip();
        if (!cell || !cell->PlayLabel(nullptr)) m_bRefreshPending = true;
    }
}

void PictureGalleryView::Update(float dt)
{
    DynamicMenuBarView::Update(dt);
    if (m_bPicturePending) {
        // Cleared before the call, so that a request raised during it would be kept for the next
        // frame instead of wiped.
        m_bPicturePending = false;
        ShowPicture();
    }
    if (m_bRefreshPending) {
        m_bRefreshPending = false;
        RefreshDeleted();
    }
}

int32_t PictureGalleryView::OnFrameLabel(const char* label)
{
    if (GalleryLabelIs(label, "FRM_photo_stop")) ShowPicture();
    else if (GalleryLabelIs(label, "FRM_refresh")) RefreshDeleted();
    // The base hears every label, including the two handled above.
    return DynamicMenuBarView::OnFrameLabel(label);
}

bool PictureGalleryView::OnInputPress(const SInputMessage& message)
{
    // The lock is tested before the hand-over, so while it is set neither the picture view nor the
    // strip gets the press. If a photo is viewed but the movie has no picture view, the strip
    // takes the input itself.
    if (m_bInputLocked) return false;
    if (m_bViewingBigPhoto && m_pPicture) return m_pPicture->OnInputPress(message);
    return DynamicMenuBarView::OnInputPress(message);
}

bool PictureGalleryView::OnInputRelease(const SInputMessage& message)
{
    // The route is chosen by the flags as they are at the release, not as they were at the press.
    if (m_bInputLocked) return false;
    if (m_bViewingBigPhoto && m_pPicture) return m_pPicture->OnInputRelease(message);
    return DynamicMenuBarView::OnInputRelease(message);
}
