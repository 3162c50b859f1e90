// The 3D service-box page beside the event set-up pages: a box ("MOV_3D_01") that turns when
// the box data view asks ("PlayBoxAnimation"), and the picture of the coming stage on it
// ("IMG_stage", the data view's "StageImg"). The stage picture is loaded into the page's own
// movie when it is named and let go when another takes its place or the page goes, so that
// the page holds one stage picture at a time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/MovieClipAnimator.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/View.h"

namespace Widgets {
class Bitmap;
}

class BoxRally3dView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kBoxRally3dViewType;

    BoxRally3dView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~BoxRally3dView() override = default;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds "IMG_stage" and "MOV_3D_01", whose clip the animator turns.
    void OnShow() override;
    // The page leaves its movie: the stage picture on show is released from the movie's
    // textures while they are still there.
    void OnDetach() override;
    // The box data view: "PlayBoxAnimation" and "StageImg" are followed from now on.
    void OnModelAttached(Widgets::DataView::IModel* model) override;
    void OnModelDetached(Widgets::DataView::IModel* model) override;
    // The base, then the animator.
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

    Widgets::Bitmap* GetStageImage() const { return m_pStage; }
    Widgets::Widget* GetBox() const { return m_pBox; }
    // The stage picture on show ("" none), and every one the page showed, in turn.
    const std::string& GetStageShown() const { return m_sStageShown; }
    const std::vector<std::string>& GetStagesShown() const { return m_aStagesShown; }
    // How often the box was asked to turn.
    uint32_t GetBoxTurns() const { return m_uiTurns; }
    const FrontEnd::MovieClipAnimator& GetAnimator() const { return m_oAnimator; }

private:
    void ReleaseStage();

    Widgets::Bitmap* m_pStage = nullptr;
    Widgets::Widget* m_pBox = nullptr;
    FrontEnd::MovieClipAnimator m_oAnimator;
    std::string m_sStageShown;
    std::vector<std::string> m_aStagesShown;
    uint32_t m_uiTurns = 0;
    Widgets::DataView::DataRequesterFunctor<BoxRally3dView> m_oPlayBox{this, &BoxRally3dView::OnPlayBoxAnimation};
    Widgets::DataView::DataRequesterFunctor<BoxRally3dView> m_oStageImg{this, &BoxRally3dView::OnStageImage};
};
