#include "game/careerpages/CareerOfficeNegotiationStrip.h"

#include "game/career/ICareerOffice.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerNegotiationList.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/View.h"
#include "ui/render/TextureManagerBrowser.h"

CareerOfficeNegotiationStrip::CareerOfficeNegotiationStrip(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                           IFSMTransitionHandler* target, CMacroController* owner,
                                                           const char* scrollAction)
    : ViewController(page, registry, target, owner), m_oScrollAction(scrollAction),
      m_pWindow(std::make_unique<SlidingWindow>())
{
    CXR_ZFlashFile* movie = page ? page->GetMovie() : nullptr;
    if (UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr) {
        m_pBrowser = std::make_unique<UI::TextureManagerBrowser>(textures);
        m_pBrowser->SetNames(&m_aPictures);
    }
    // One picture shown, one loaded on each side; a picture goes before the next comes.
    m_pWindow->InitWithListener(m_pBrowser.get());
    m_pWindow->SetGeometry(1, 1, 1, 1);
    m_pWindow->SetLoadBeforeRelease(false).SetLoadVisibleFirst(true);
    m_pWindow->SetWrap(false);
    m_Scroll.run = [this](const Widgets::ActionArguments& values) {
        if (!values.empty()) m_pWindow->MoveTo(values[0].GetInt(), false);
    };
}

CareerOfficeNegotiationStrip::~CareerOfficeNegotiationStrip()
{
    // The window stops calling the browser before either goes.
    m_pWindow->SetListener(nullptr);
}

const Widgets::Action& CareerOfficeNegotiationStrip::GetParameterById(const ZUN::CObjectId& id) const
{
    return id.IsEqual(m_oScrollAction) ? m_Scroll : ViewController::GetParameterById(id);
}

void CareerOfficeNegotiationStrip::OnActivate()
{
    m_aPictures.clear();
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    if (!office || !unlocks) return;
    const std::vector<CareerNegotiationList::Item> items =
        CareerNegotiationList::Build(*office, *unlocks, GetKind(), GetNewKind(), GetCandidates());
    for (const CareerNegotiationList::Item& item : items) {
        const char* picture = GetPicture(item.id);
        m_aPictures.push_back(picture ? picture : "");
    }
    m_pWindow->SetItemCount(uint32_t(m_aPictures.size()));
    m_pWindow->MoveTo(CareerNegotiationList::InitialCursor(items), true);
}
