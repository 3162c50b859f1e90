// The 3D service-box page beside the event set-up pages: a box ("MOV_3D_01") that turns when
// the box data view asks ("PlayBoxAnimation"), and the picture of the coming stage on it
// ("IMG_stage", the data view's "StageImg"). The stage picture is loaded into the page's own
// movie when it is named and let go when another takes its place or the page goes, so that
// the page holds one stage picture at a time. The event's pictures (the data view's
// "Images") go round the slide show "MOV_track": the page loads them into its movie through
// a sliding window and hands the slide show the next one whenever it is loaded and the
// slide show takes it. A state that turns the slide show off ("SlideShowEnabled" false in
// its view parameters) shows only the first picture in the slide clip's image.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/MovieClipAnimator.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/widget/View.h"

namespace Widgets {
class Bitmap;
class SlideShow;
} // namespace Widgets
namespace UI {
class TextureManagerBrowser;
}

class BoxRally3dView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kBoxRally3dViewType;

    // The pictures the window keeps loaded round the one on show.
    static constexpr int32_t kSlideWindow = 10;

    BoxRally3dView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~BoxRally3dView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds "IMG_stage", "MOV_3D_01", whose clip the animator turns, and the slide show
    // "MOV_track", which starts with no pictures.
    void OnShow() override;
    // The page leaves its movie: the stage picture, the picture shown without the slide
    // show and the slide pictures are released from the movie's textures while they are
    // still there.
    void OnDetach() override;
    // The box data view: "PlayBoxAnimation", "Images" and "StageImg" are followed from now
    // on.
    void OnModelAttached(Widgets::DataView::IModel* model) override;
    void OnModelDetached(Widgets::DataView::IModel* model) override;
    // The base, then the slide-show player, then the animator.
    void Update(float dt) override;
    // The animator, then the base.
    int32_t OnFrameLabel(const char* label) override;

    // A true "PlayBoxAnimation" turns the box (the animator swaps the clip); false does
    // nothing. Always true: the change is the page's.
    bool OnPlayBoxAnimation(Widgets::DataView::IModel* model);
    // A new stage picture name: the movie loads it, "IMG_stage" shows it, the one shown
    // before is released. The same name again, an empty one or a page without "IMG_stage"
    // change nothing. Always true.
    bool OnStageImage(Widgets::DataView::IModel* model);
    // The event's pictures: with the slide show on, its new list (a name without ".dds"
    // is an empty slide); with it off, the first picture in the slide clip's image, loaded
    // once per new name and the one before released. Always true.
    bool OnImages(Widgets::DataView::IModel* model);

    Widgets::Bitmap* GetStageImage() const { return m_pStage; }
    Widgets::Widget* GetBox() const { return m_pBox; }
    // The stage picture on show ("" none), and every one the page showed, in turn.
    const std::string& GetStageShown() const { return m_sStageShown; }
    const std::vector<std::string>& GetStagesShown() const { return m_aStagesShown; }
    // How often the box was asked to turn.
    uint32_t GetBoxTurns() const { return m_uiTurns; }
    const FrontEnd::MovieClipAnimator& GetAnimator() const { return m_oAnimator; }

    Widgets::SlideShow* GetSlideShow() const { return m_pSlides; }
    const std::vector<std::string>& GetSlides() const { return m_aSlides; }
    const SlidingWindow& GetSlideWindow() const { return m_oWindow; }
    // Every picture handed to the slide show, and every one it put on show with the slot
    // that shows it ("<picture> in <slot>", "no slot" when none does), in turn.
    const std::vector<std::string>& GetSlidesQueued() const { return m_aQueued; }
    const std::vector<std::string>& GetSlidesShown() const { return m_aShown; }
    // The picture shown while the slide show is off ("" none).
    const std::string& GetPictureShown() const { return m_sPictureShown; }

private:
    void ReleaseStage();
    void ReleasePicture();
    // Stops the slide show and lets its pictures go, then starts it on the new list.
    void SetSlides(std::vector<std::string> slides);
    // Hands the slide show the next picture once it is loaded and taken.
    void UpdateSlides();

    Widgets::Bitmap* m_pStage = nullptr;
    Widgets::Widget* m_pBox = nullptr;
    FrontEnd::MovieClipAnimator m_oAnimator;
    std::string m_sStageShown;
    std::vector<std::string> m_aStagesShown;
    uint32_t m_uiTurns = 0;
    Widgets::SlideShow* m_pSlides = nullptr;
    std::vector<std::string> m_aSlides;
    std::string m_sPictureShown;
    std::unique_ptr<UI::TextureManagerBrowser> m_pBrowser;
    SlidingWindow m_oWindow;
    int32_t m_iSlideShown = 0;
    int32_t m_iSlideNext = 0;
    bool m_bSlidePending = true;
    bool m_bQueuedShown = true;
    std::vector<std::string> m_aQueued;
    std::vector<std::string> m_aShown;
    Widgets::DataView::DataRequesterFunctor<BoxRally3dView> m_oPlayBox{this, &BoxRally3dView::OnPlayBoxAnimation};
    Widgets::DataView::DataRequesterFunctor<BoxRally3dView> m_oImages{this, &BoxRally3dView::OnImages};
    Widgets::DataView::DataRequesterFunctor<BoxRally3dView> m_oStageImg{this, &BoxRally3dView::OnStageImage};
};
