/*
 * Shows one photo and fades its navigation hints while no input comes. ReceiveData registers the
 * photo's texture with the movie's texture manager under an id, and m_oRegistered remembers that
 * id until ReleasePicture gives it back. Update and the input handlers share m_fIdle, which
 * ApplyFade turns into the hints' visibility and colour. Both ways out, the back press and the
 * exit label, end in GoBack.
 */
#include "game/online/views/OL_PictureView.h"

#include "game/dataviews/PhotoRecords.h"
#include "game/menu/views/PictureView.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Plugin.h"
#include "platform/engine/String.h"
#include "ui/render/TextureManager.h"

const OL_PictureView* OL_PictureView::s_pShown = nullptr;
int32_t OL_PictureView::s_iShown = 0;
int32_t OL_PictureView::s_iBacks = 0;

OL_PictureView::OL_PictureView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : Widgets::View(movie, name, parent)
{
}

OL_PictureView::~OL_PictureView()
{
    // Cleared only when it points to this view, so another view shown since then stays recorded.
    if (s_pShown == this) s_pShown = nullptr;
}

void OL_PictureView::OnShow()
{
    Widgets::View::OnShow();
    m_pNavButtons = nullptr;
    if (Widgets::Plugin* bar = FindPlugin("NavBar")) m_pNavButtons = bar->FindChildByName("MOV_BTN_NAV");
    m_pPicture = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_photo"));
    m_fIdle = 0.0f;
    ApplyFade();
    s_pShown = this;
    ++s_iShown;
}

void OL_PictureView::OnDetach()
{
    ReleasePicture();
    Widgets::View::OnDetach();
    if (s_pShown == this) s_pShown = nullptr;
}

void OL_PictureView::ReleasePicture()
{
    // The empty id means nothing is registered, so a repeated call does nothing.
    if (m_oRegistered == ZUN::CObjectId()) return;
    CXR_ZFlashFile* movie = GetMovie();
    if (UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr)
        textures->ReleaseTexture(m_oRegistered);
    m_oRegistered = ZUN::CObjectId();
}

void OL_PictureView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    const MetadataQuery page(context);
    MetadataQuery controller;
    const DataView::Photo* photo = nullptr;
    if (page.Select("Controller", controller))
        photo = static_cast<const DataView::Photo*>(controller.GetItemValue("Photo", 0));
    if (photo && photo->BigLoaded && photo->BigTexture) {
        const ZUN::CObjectId name(photo->BigIcon);
        // Data may arrive again for the same photo; its registration is then kept and only the
        // bitmap is set again.
        if (name != m_oRegistered) {
            // The old picture goes first, which empties the id. If AddSprite then fails the id
            // stays empty, the bitmap is not touched, and the next data tries again.
            ReleasePicture();
            CXR_ZFlashFile* movie = GetMovie();
            UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr;
            if (textures && textures->AddSprite(photo->BigTexture, name, ZUN::GVector2{0.0f, 0.0f},
                                                ZUN::GVector2{1.0f, 1.0f}, false, false)) {
                m_oRegistered = name;
                ++m_iRegistered;
            }
        }
        if (m_pPicture && m_oRegistered == name) m_pPicture->SetTexture(name);
    }
    Widgets::View::ReceiveData(context);
}

void OL_PictureView::ApplyFade()
{
    m_iAlpha = PictureView::NavBarAlpha(m_fIdle);
    if (!m_pNavButtons) return;
    m_pNavButtons->SetVisible(m_iAlpha >= 0);
    // The alpha goes into the top byte above white: 128 gives 0x80FFFFFF.
    if (m_iAlpha >= 0) m_pNavButtons->SetColor((uint32_t(m_iAlpha) << 24) | 0x00FFFFFFu);
}

void OL_PictureView::Update(float dt)
{
    Widgets::View::Update(dt);
    m_fIdle += dt;
    ApplyFade();
}

void OL_PictureView::GoBack()
{
    // Counted even when there is no controller to send the event to.
    ++s_iBacks;
    if (GetController()) SendEventToController("GO_BACK_FROM_VIEW", ValuelessVariant());
}

bool OL_PictureView::OnInputPress(const SInputMessage& message)
{
    // The fade is applied at once, so the hints return without waiting for the next Update.
    m_fIdle = 0.0f;
    ApplyFade();
    // Back goes on its press: the list takes the input again at once, and the release that
    // follows is no input of the picture's.
    if (message.code == CXR_ZInputMng::kButtonBack) {
        GoBack();
        return false;
    }
    return Widgets::View::OnInputPress(message);
}

bool OL_PictureView::OnInputRelease(const SInputMessage& message)
{
    m_fIdle = 0.0f;
    ApplyFade();
    // The press has already asked to go back, so the release ends here and the base does not see
    // it.
    if (message.code == CXR_ZInputMng::kButtonBack) return false;
    return Widgets::View::OnInputRelease(message);
}

int32_t OL_PictureView::OnFrameLabel(const char* label)
{
    const int32_t result = Widgets::View::OnFrameLabel(label);
    if (label && ZUN::EqualsNoCaseAscii(label, "FRM_exit_end")) GoBack();
    return result;
}
