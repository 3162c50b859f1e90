/*
 * Shows photos in a menu bar with a panel for the selected one, and asks the controller to delete
 * them. ReceiveData takes the list, the selection and the flags anew, brings the movie's textures
 * in step and then refreshes the counter and the panel. Deleting goes in stages: OnInputPress
 * sends ASK_DELETE_PHOTO, a later record marked JustDeleted starts the slot's clip, and
 * RefreshDeleted, reached through a frame label or the next Update, releases the picture and sends
 * DO_DELETE_PHOTO. Input focus is borrowed from another movie and handed back.
 */
#include "game/menu/views/ManagePhotoView.h"

#include <cstdio>
#include <string>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/Label.h"
#include "libs/widget/Plugin.h"
#include "platform/engine/String.h"
#include "ui/render/TextureManager.h"

namespace {

constexpr const char* kManageSelectedPath = "Controller/SelectedItem";
constexpr const char* kManageLockPath = "Controller/LockInput";
constexpr const char* kManageLoadingPath = "Controller/Loading";
constexpr const char* kManageUpdateCountPath = "Controller/UpdateCount";
constexpr const char* kManageVisiblePath = "Controller/Visible";
constexpr const char* kManageEnabledPath = "Controller/Enabled";

// A negative number becomes 0. The longest text, 2147483647, has ten digits and fits the buffer
// with its end mark.
std::u16string CounterText(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", unsigned(value < 0 ? 0 : value));
    return ZUN::Utf8ToUtf16(text);
}

} // namespace

ManagePhotoView::ManagePhotoView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : DynamicMenuBarView(movie, name, parent)
{
    m_photos.reserve(128);
}

// A panel destroyed while it holds the input hands it back, or the movie below would stay without
// it.
ManagePhotoView::~ManagePhotoView() { TakeInputFocus(false); }

void ManagePhotoView::TakeInputFocus(bool take)
{
    CXR_ZPlayer* player = GetPlayer() ? GetPlayer() : CXR_ZPlayer::GetInstance();
    CXR_ZFlashFile* movie = GetMovie();
    // The held movie doubles as the state: asking twice for the same thing does nothing, so
    // ReceiveData can call this each time data comes in.
    if (!player || !movie || take == (m_pHeldFocus != nullptr)) return;
    if (take) {
        // The page the panel lies over keeps the player's focus: it is held while the panel
        // takes the input, and given the input back when the panel lets it go.
        CXR_ZFlashFile* focus = player->GetFocusMovie();
        if (!focus || focus == movie) return;
        m_pHeldFocus = focus;
        player->PassInput(focus, movie);
    } else {
        player->PassInput(movie, m_pHeldFocus);
        m_pHeldFocus = nullptr;
    }
}

void ManagePhotoView::ShowWidget(Widgets::Widget* widget, bool shown)
{
    if (widget) widget->SetVisible(shown);
}

void ManagePhotoView::OnShow()
{
    DynamicMenuBarView::OnShow();
    // The nav bar's buttons, else the page's own.
    Widgets::Plugin* navBar = FindPlugin("NavBar");
    auto button = [&](const char* name) {
        Widgets::Widget* found = navBar ? navBar->FindChildByName(name) : nullptr;
        return dynamic_cast<Widgets::Button*>(found ? found : FindWidget(name));
    };
    m_pConfirm = button("PCBTN_confirm");
    m_pBack = button("PCBTN_back");
    m_pLoadMain = FindWidget("MOV_load_main");
    m_pPageCount = dynamic_cast<Widgets::Label*>(FindWidget("TXT_pagecount"));
    m_pInfo = FindWidget("MOV_info");
    m_pTrack = dynamic_cast<Widgets::Label*>(FindWidgetByPath("MOV_info/TXT_track"));
    m_pDriver = dynamic_cast<Widgets::Label*>(FindWidgetByPath("MOV_info/TXT_driver_name"));
    m_pDate = dynamic_cast<Widgets::Label*>(FindWidgetByPath("MOV_info/TXT_data"));
    m_pCar = dynamic_cast<Widgets::Label*>(FindWidgetByPath("MOV_info/TXT_car"));
    m_pCorrupt = FindWidgetByPath("MOV_info/TXT_corrupt_photo");
    m_pPicture = FindWidgetByPath("MOV_info/IMG_picture");
    m_pLoad = FindWidgetByPath("MOV_info/MOV_load");
    // The button stays hidden until ShowSelected finds at least one photo, and OnInputPress takes
    // its visibility as leave to ask for a deletion.
    ShowWidget(m_pConfirm, false);
    SetCounter(0, 0);
    HidePanelTexts();
}

void ManagePhotoView::SetCounter(int32_t number, int32_t count)
{
    if (!m_pPageCount) return;
    m_pPageCount->SetTextParameter(u"num", CounterText(number).c_str());
    m_pPageCount->SetTextParameter(u"max", CounterText(count).c_str());
}

void ManagePhotoView::HidePanelTexts()
{
    for (Widgets::Widget* w : {static_cast<Widgets::Widget*>(m_pTrack), static_cast<Widgets::Widget*>(m_pDriver),
                               static_cast<Widgets::Widget*>(m_pDate), static_cast<Widgets::Widget*>(m_pCar), m_pCorrupt,
                               m_pLoad})
        ShowWidget(w, false);
}

Widgets::Widget* ManagePhotoView::SelectedSlotClip() const
{
    Widgets::DynamicMenuBar* bar = GetMenuBar();
    if (!bar) return nullptr;
    // The bar's clips are numbered by the row on show, not by photo: with item 7 selected and item
    // 5 first, the row is 2 and the path ends in 02/MOV_delete. A selection above the first row
    // has no clip.
    const int32_t row = m_iSelected - bar->GetTable().GetFirstItem();
    if (row < 0) return nullptr;
    char path[48];
    std::snprintf(path, sizeof path, "MOV_table/%s%02d/MOV_delete", bar->GetRowPrefix().c_str(), int(row));
    return FindWidgetByPath(path);
}

void ManagePhotoView::ShowSelected()
{
    const bool any = !m_photos.empty();
    ShowWidget(m_pInfo, any);
    ShowWidget(m_pConfirm, any);
    const DataView::Photo* photo =
        m_iSelected >= 0 && size_t(m_iSelected) < m_photos.size() ? m_photos[size_t(m_iSelected)] : nullptr;
    if (!photo) {
        HidePanelTexts();
        if (auto* picture = dynamic_cast<Widgets::Bitmap*>(m_pPicture)) picture->ClearTexture();
        return;
    }
    const bool corrupted = photo->Corrupted;
    // Corrupted wins over Loaded, so one of three states shows: the corrupt notice, the photo with
    // its texts, or the loading clip with no picture.
    const bool loaded = photo->Loaded && !corrupted;
    ShowWidget(m_pLoad, !photo->Loaded && !corrupted);
    for (Widgets::Label* label : {m_pTrack, m_pDriver, m_pDate, m_pCar}) ShowWidget(label, loaded);
    ShowWidget(m_pCorrupt, corrupted);
    auto* picture = dynamic_cast<Widgets::Bitmap*>(m_pPicture);
    if (corrupted) {
        if (picture) picture->SetTextureByName(kCorruptTexture);
    } else if (loaded) {
        if (picture) picture->SetTextureByName(photo->Icon);
        if (m_pTrack) m_pTrack->SetText(photo->RallyName);
        if (m_pDriver) m_pDriver->SetText(photo->DriverName);
        if (m_pDate) m_pDate->SetText(photo->Date);
        if (m_pCar) m_pCar->SetText(photo->CarName);
    } else if (picture) {
        picture->ClearTexture();
    }
}

void ManagePhotoView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_read.GetContext() != context) m_read.SetContext(context);
    const char* query = m_read.ResolveRegistryPathString(kQueryPath);
    m_iSelected = m_read.ResolveRegistryPathInt(kManageSelectedPath);
    m_bInputLocked = m_read.ResolveRegistryPathInt(kManageLockPath) != 0;
    ShowWidget(m_pLoadMain, m_read.ResolveRegistryPathInt(kManageLoadingPath) != 0);
    // The records are the controller's and move when its list changes: taken again each time.
    m_photos.clear();
    const size_t n = query ? m_read.CountRegistryPathResults(query) : 0;
    for (size_t i = 0; i < n; ++i)
        if (auto* photo = static_cast<DataView::Photo*>(m_read.ResolveRegistryPathItem(query, i))) m_photos.push_back(photo);
    // A selection outside the list falls back to 0, also when the list is empty, so code that
    // reads the record checks the size as well.
    if (m_iSelected < 0 || size_t(m_iSelected) >= m_photos.size()) m_iSelected = 0;
    CXR_ZFlashFile* movie = GetMovie();
    UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr;
    bool deleted = false;
    for (DataView::Photo* photo : m_photos) {
        // The sprite is registered under the photo's Icon, the name ShowSelected later gives to
        // the image, so this loop has to run before it. Each record takes one branch at most, and
        // m_uiSprites goes up just for additions that succeeded.
        if (photo->JustLoaded && !photo->Corrupted && photo->Preview) {
            if (textures && textures->AddSprite(photo->Preview, ZUN::CObjectId(photo->Icon), ZUN::GVector2{0.0f, 0.0f},
                                                ZUN::GVector2{1.0f, 1.0f}, false, false))
                ++m_uiSprites;
        } else if (photo->JustUnloaded && !photo->Corrupted) {
            // The test for more than zero keeps the count from wrapping when a texture is released
            // that was not counted.
            if (textures && textures->ReleaseTexture(ZUN::CObjectId(photo->Icon)) && m_uiSprites > 0) --m_uiSprites;
        } else if (photo->JustDeleted) {
            deleted = true;
        }
    }
    DynamicMenuBarView::ReceiveData(context);
    if (Widgets::DynamicMenuBar* bar = GetMenuBar(); bar && !m_photos.empty() && bar->GetSelectedIndex() != m_iSelected)
        bar->SelectItem(m_iSelected);
    // The selection counts from 0 and the counter from 1: selection 4 among 12 photos shows 5 and
    // 12, an empty list 0 and 0.
    SetCounter(m_photos.empty() ? 0 : m_iSelected + 1, int32_t(m_photos.size()));
    ShowSelected();
    // The panel shows and listens as the controller says, when it says anything of it.
    if (m_read.CountRegistryPathResults(kManageVisiblePath) > 0)
        SetVisibleTree(m_read.ResolveRegistryPathInt(kManageVisiblePath) != 0);
    if (m_read.CountRegistryPathResults(kManageEnabledPath) > 0) {
        const bool enabled = m_read.ResolveRegistryPathInt(kManageEnabledPath) != 0;
        SetNavigationEnabledTree(enabled);
        TakeInputFocus(enabled);
    }
    if (deleted) {
        Widgets::Widget* clip = SelectedSlotClip();
        // Without a clip that plays, no FRM_refresh label would come from it, so the next Update
        // finishes the deletion instead.
        if (!clip || !clip->PlayLabel(nullptr)) m_bRefreshPending = true;
    }
}

bool ManagePhotoView::OnInputPress(const SInputMessage& message)
{
    // The lock swallows the back button too; it is read anew from the page data.
    if (m_bInputLocked) return false;
    if (message.code == CXR_ZInputMng::kButtonOk) {
        if (m_pConfirm && m_pConfirm->IsVisible()) {
            m_pConfirm->Press(true);
            SendEventToController("ASK_DELETE_PHOTO", ValuelessVariant());
        }
        return false;
    }
    if (message.code == CXR_ZInputMng::kButtonBack) {
        if (m_pBack) m_pBack->Press(true);
        SendEventToController("GO_BACK", ValuelessVariant());
        // The page is left: nothing more is taken, nothing of the photos shows.
        if (Widgets::DynamicMenuBar* bar = GetMenuBar()) bar->SelectItem(0);
        m_iSelected = 0;
        // This lock lasts until the next ReceiveData, which overwrites it with the controller's
        // value. Until then further presses, a second back included, are dropped.
        m_bInputLocked = true;
        m_photos.clear();
        ShowWidget(m_pConfirm, false);
        SetCounter(0, 0);
        HidePanelTexts();
        return false;
    }
    return DynamicMenuBarView::OnInputPress(message);
}

void ManagePhotoView::RefreshDeleted()
{
    // The Icon is read and the texture released before the controller is told, because the record
    // is the controller's and may move once its list changes. With no valid selection the
    // controller is still told.
    if (m_iSelected >= 0 && size_t(m_iSelected) < m_photos.size() && m_photos[size_t(m_iSelected)]) {
        CXR_ZFlashFile* movie = GetMovie();
        UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr;
        if (textures && textures->ReleaseTexture(ZUN::CObjectId(m_photos[size_t(m_iSelected)]->Icon)) && m_uiSprites > 0)
            --m_uiSprites;
    }
    SendEventToController("DO_DELETE_PHOTO", ValuelessVariant());
}

int32_t ManagePhotoView::OnFrameLabel(const char* label)
{
    if (label && ZUN::EqualsNoCaseAscii(label, "FRM_refresh")) RefreshDeleted();
    return DynamicMenuBarView::OnFrameLabel(label);
}

void ManagePhotoView::Update(float dt)
{
    DynamicMenuBarView::Update(dt);
    if (m_bRefreshPending) {
        // Cleared before the call, so that a request raised while the controller handles the event
        // is kept for the next update.
        m_bRefreshPending = false;
        RefreshDeleted();
    }
}
