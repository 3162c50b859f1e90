/*
 * Keeps the page's box, stage picture and slides in step with the box data view. OnModelAttached
 * subscribes three observers, whose handlers turn the box, change the stage picture or start a new
 * slide list; Update then moves the slides on a step at a time. The textures held are known by
 * name, in m_sStageShown, m_sPictureShown and m_aSlides, and the releases work from those names. A
 * name may therefore be replaced only after its texture has been let go.
 */
#include "game/menu/views/BoxRally3dView.h"

#include <cstring>

#include "game/dataviews/BoxRally3dDataView.h"
#include "game/menu/views/SlideShow.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/WrappedProperty.h"
#include "ui/render/TextureManager.h"
#include "ui/render/TextureManagerBrowser.h"

namespace {

constexpr const char* kSlideShowEnabled = "SlideShowEnabled";

// Null without a movie as well, so callers have just the one result to test.
UI::TextureManager* TexturesOf(CXR_ZFlashFile* movie) { return movie ? movie->GetTextureManager() : nullptr; }

} // namespace

BoxRally3dView::BoxRally3dView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
    if (UI::TextureManager* textures = TexturesOf(movie)) {
        m_pBrowser = std::make_unique<UI::TextureManagerBrowser>(textures);
        // The browser gets the address of the list, so a new list is assigned to this same vector.
        m_pBrowser->SetNames(&m_aSlides);
    }
    m_oWindow.InitWithListener(m_pBrowser.get());
    // A window of one item until OnShow sets the real size.
    m_oWindow.SetGeometry(1, 1, 0, 0);
    m_oWindow.SetWrap(false);
    m_oAnimator.Init();
}

BoxRally3dView::~BoxRally3dView()
{
    // After OnDetach both names are empty and these two calls do nothing; they count for a page
    // destroyed without it.
    ReleasePicture();
    ReleaseStage();
    // The window stops calling the browser before either goes.
    m_oWindow.SetListener(nullptr);
}

void BoxRally3dView::OnDetach()
{
    ReleaseStage();
    ReleasePicture();
    // The range is the whole list, whichever part of it the window had loaded.
    if (m_pBrowser && !m_aSlides.empty()) m_pBrowser->ReleaseItems(0, int32_t(m_aSlides.size()));
    View::OnDetach();
}

// A name that is not empty is the mark of a texture held. It is cleared at the end, so a second
// call does nothing.
void BoxRally3dView::ReleasePicture()
{
    if (m_sPictureShown.empty()) return;
    if (UI::TextureManager* textures = TexturesOf(GetMovie()))
        textures->ReleaseTexture(ZUN::CObjectId(m_sPictureShown.c_str()));
    m_sPictureShown.clear();
}

void BoxRally3dView::ReleaseStage()
{
    if (m_sStageShown.empty()) return;
    CXR_ZFlashFile* movie = GetMovie();
    if (UI::TextureManager* textures = TexturesOf(movie))
        textures->ReleaseTexture(ZUN::CObjectId(m_sStageShown.c_str()));
    m_sStageShown.clear();
}

void BoxRally3dView::OnShow()
{
    View::OnShow();
    m_oWindow.SetGeometry(kSlideWindow, 1, 0, 0);
    m_pSlides = dynamic_cast<Widgets::SlideShow*>(FindWidget("MOV_track"));
    m_pStage = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_stage"));
    m_pBox = FindWidget("MOV_3D_01");
    m_oAnimator.SetMovie(GetMovie());
    m_oAnimator.SetClip(m_pBox);
    m_oAnimator.SetDuration(FrontEnd::MovieClipAnimator::kDefaultDuration);
    // Comes after the lookup of "MOV_track", so that the reset inside reaches the slide show just
    // found.
    SetSlides({});
    // The box hidden before the page went waits its whole while again.
    m_oAnimator.ClearElapsed();
}

void BoxRally3dView::SetSlides(std::vector<std::string> slides)
{
    m_oWindow.RecomputeRange();
    m_iSlideShown = 0;
    m_iSlideNext = 0;
    if (m_pSlides) m_pSlides->Reset();
    // The old names must still be in the list here, since the browser releases by position in it;
    // the new list goes in afterwards.
    if (m_pBrowser && !m_aSlides.empty()) m_pBrowser->ReleaseItems(0, int32_t(m_aSlides.size()));
    m_aSlides = std::move(slides);
    m_oWindow.SetItemCount(uint32_t(m_aSlides.size()));
    if (!m_aSlides.empty()) m_oWindow.MoveTo(0, true);
}

bool BoxRally3dView::OnImages(Widgets::DataView::IModel* model)
{
    using Names = Widgets::DataView::WrappedArrayProperty<const char*, Widgets::DataView::WrappedProperty<const char*>>;
    const auto* images = dynamic_cast<const Names*>(model);
    if (!images) return true;
    const Widgets::NamedParameters* params = GetViewParameters();
    const ZUN::GVariant* enabled = params ? params->Find(kSlideShowEnabled) : nullptr;
    // A state without the parameter counts as on; it takes an explicit false to turn the slide
    // show off.
    if (!enabled || enabled->GetBool()) {
        std::vector<std::string> slides;
        slides.reserve(images->GetCount());
        for (size_t i = 0; i < images->GetCount(); ++i) {
            const char* name = (*images)[i].Get();
            // An unusable name becomes an empty string instead of being left out, so the slides
            // keep their positions: "a.dds", "b", "c.dds" gives "a.dds", "", "c.dds".
            slides.emplace_back(name && std::strstr(name, ".dds") ? name : "");
        }
        SetSlides(std::move(slides));
        return true;
    }
    // The slide show off: the first picture in the slide clip's own image.
    const char* first = images->GetCount() ? (*images)[0].Get() : nullptr;
    if (!first || !*first || m_sPictureShown == first) return true;
    CXR_ZFlashFile* movie = GetMovie();
    // The new picture is loaded and put in the slot before the old one is released, so the slot
    // has moved on by the time its former texture goes.
    if (movie) movie->LoadTextureSet(first, false);
    if (Widgets::Bitmap* picture = m_pSlides ? m_pSlides->GetSlot(0) : nullptr) picture->SetTextureByName(first);
    ReleasePicture();
    m_sPictureShown = first;
    return true;
}

// One call notes a picture that has come on show, offers the next one and lets the window follow.
// m_bSlidePending stays set from an accepted offer until the slide show reports a pending slot,
// and no further picture is offered meanwhile.
void BoxRally3dView::UpdateSlides()
{
    if (!m_pSlides || m_aSlides.empty()) return;
    UI::TextureManager* textures = TexturesOf(GetMovie());
    // What the slide show took at its last update is on show now.
    if (!m_bQueuedShown && m_pSlides->GetPendingSlot() == Widgets::SlideShow::kNoSlot && m_pSlides->HasWaitingImage()) {
        // m_bQueuedShown turns false only where a name is added to m_aQueued, so the list has a
        // last entry here.
        const ZUN::CObjectId id(m_aQueued.back().c_str());
        std::string in = "no slot";
        for (size_t i = 0; i < m_pSlides->GetSlotCount(); ++i)
            if (m_pSlides->GetSlot(i)->GetTextureId() == id) in = m_pSlides->GetSlot(i)->GetName();
        m_aShown.push_back(m_aQueued.back() + " in " + in);
        m_bQueuedShown = true;
    }
    if (!m_bSlidePending) {
        const std::string& next = m_aSlides[size_t(m_iSlideNext)];
        // If the picture is not loaded yet or the slide show refuses it, nothing changes and the
        // same one is tried at the next update.
        if (textures && textures->IsLoaded(ZUN::CObjectId(next.c_str())) && m_pSlides->PushName(next.c_str())) {
            m_bSlidePending = true;
            m_iSlideShown = m_iSlideNext;
            // Goes round: with 3 slides the order is 0, 1, 2, 0.
            m_iSlideNext = int32_t((size_t(m_iSlideNext) + 1) % m_aSlides.size());
            m_aQueued.push_back(next);
            m_bQueuedShown = false;
        }
    }
    // Taken: the window follows the picture handed over.
    if (m_bSlidePending && m_pSlides->GetPendingSlot() != Widgets::SlideShow::kNoSlot) {
        // Moves to the slide handed over; m_iSlideNext is already one further on.
        m_oWindow.MoveTo(m_iSlideShown, false);
        m_bSlidePending = false;
    }
}

void BoxRally3dView::OnModelAttached(Widgets::DataView::IModel* model)
{
    auto* box = dynamic_cast<DataView::BoxRally3dDataView*>(model);
    if (!box) return;
    // Attached again: still one subscription each.
    OnModelDetached(box);
    box->PlayBoxAnimation.AddObserver(&m_oPlayBox);
    box->Images.AddObserver(&m_oImages);
    box->StageImg.AddObserver(&m_oStageImg);
}

void BoxRally3dView::OnModelDetached(Widgets::DataView::IModel* model)
{
    auto* box = dynamic_cast<DataView::BoxRally3dDataView*>(model);
    if (!box) return;
    box->PlayBoxAnimation.RemoveObserver(&m_oPlayBox);
    box->Images.RemoveObserver(&m_oImages);
    box->StageImg.RemoveObserver(&m_oStageImg);
}

bool BoxRally3dView::OnPlayBoxAnimation(Widgets::DataView::IModel* model)
{
    const auto* play = dynamic_cast<Widgets::DataView::WrappedProperty<bool>*>(model);
    if (play && play->Get()) {
        ++m_uiTurns;
        m_oAnimator.Resync();
    }
    return true;
}

bool BoxRally3dView::OnStageImage(Widgets::DataView::IModel* model)
{
    const auto* name = dynamic_cast<Widgets::DataView::WrappedProperty<const char*>*>(model);
    const char* text = name ? name->Get() : nullptr;
    // Without "IMG_stage" the name is not kept either, so it still counts as new when it comes
    // again and the image is there.
    if (!text || !*text || m_sStageShown == text || !m_pStage) return true;
    CXR_ZFlashFile* movie = GetMovie();
    // Loaded before the old one goes: a texture both names share is never dropped between.
    if (movie) movie->LoadTextureSet(text, false);
    m_pStage->SetTextureByName(text);
    ReleaseStage();
    m_sStageShown = text;
    m_aStagesShown.push_back(m_sStageShown);
    return true;
}

void BoxRally3dView::Update(float dt)
{
    View::Update(dt);
    UpdateSlides();
    m_oAnimator.Update(dt);
}

int32_t BoxRally3dView::OnFrameLabel(const char* label)
{
    m_oAnimator.OnFrameLabel(label);
    return View::OnFrameLabel(label);
}
