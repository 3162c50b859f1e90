/*
 * Connects a list of picture names to a sliding window that decides which of them are loaded. The
 * window reports to a browser, and the browser works on the texture manager of the page's movie. A
 * new list enters through ShowPictures, and later moves arrive through the scroll action. Without
 * a movie there is neither texture manager nor browser, and the window runs with a null listener.
 */
#include "game/careerpages/CareerPictureStrip.h"

#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/View.h"
#include "ui/render/TextureManager.h"
#include "ui/render/TextureManagerBrowser.h"

CareerPictureStrip::CareerPictureStrip(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                       IFSMTransitionHandler* target, CMacroController* owner, const char* scrollAction)
    : ViewController(page, registry, target, owner), m_oScrollAction(scrollAction),
      m_pWindow(std::make_unique<SlidingWindow>())
{
    CXR_ZFlashFile* movie = page ? page->GetMovie() : nullptr;
    m_pTextures = movie ? movie->GetTextureManager() : nullptr;
    if (m_pTextures) {
        m_pBrowser = std::make_unique<UI::TextureManagerBrowser>(m_pTextures);
        // The browser gets the address of the member, so ShowPictures assigns into that same
        // vector rather than replacing the object.
        m_pBrowser->SetNames(&m_aPictures);
    }
    // One picture shown, one loaded on each side; a picture goes before the next comes.
    m_pWindow->InitWithListener(m_pBrowser.get());
    m_pWindow->SetGeometry(1, 1, 1, 1);
    m_pWindow->SetLoadBeforeRelease(false).SetLoadVisibleFirst(true);
    m_pWindow->SetWrap(false);
    // The action captures this and so must not outlive the strip. A call without arguments is
    // ignored.
    m_Scroll.run = [this](const Widgets::ActionArguments& values) {
        if (!values.empty()) m_pWindow->MoveTo(values[0].GetInt(), false);
    };
}

CareerPictureStrip::~CareerPictureStrip()
{
    // The window stops calling the browser before either goes.
    m_pWindow->SetListener(nullptr);
}

const Widgets::Action& CareerPictureStrip::GetParameterById(const ZUN::CObjectId& id) const
{
    return id.IsEqual(m_oScrollAction) ? m_Scroll : ViewController::GetParameterById(id);
}

bool CareerPictureStrip::IsPictureLoaded(size_t index) const
{
    // The checks run in this order so that the index is proven in range before the name is read.
    if (!m_pTextures || index >= m_aPictures.size() || m_aPictures[index].empty()) return false;
    return m_pTextures->IsLoaded(ZUN::CObjectId(m_aPictures[index]));
}

bool CareerPictureStrip::IsPicturePending(size_t index) const
{
    if (!m_pTextures || index >= m_aPictures.size() || m_aPictures[index].empty()) return false;
    return m_pTextures->IsPending(ZUN::CObjectId(m_aPictures[index]));
}

void CareerPictureStrip::ShowPictures(std::vector<std::string> pictures, int32_t at)
{
    // The names change before the count, so whatever the window requests from here on is looked up
    // in the new list.
    m_aPictures = std::move(pictures);
    m_pWindow->SetItemCount(uint32_t(m_aPictures.size()));
    // The position is passed on unclamped; callers choose an index within the list.
    if (!m_aPictures.empty()) m_pWindow->MoveTo(at, true);
}
