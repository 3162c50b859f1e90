// The loading page of a special stage: the loading page with the stage's panel (name,
// length, difficulty, picture and map, surfaces, rally logo) and the player's statistics
// of the stage, read from the page data: the stage at "Controller/CurrentStage" among the
// results of the query at "Controller/MenuBarQuery", the statistics at
// "Controller/SpecialStageStats", "Controller/IsKm" and the rally's big logo under the
// query at "Controller/RallyQuery" (unless the state's "HideRallyIcon" is on).
//
// While the panel's clip animates (ended, shown, starting or exiting) the panel is left
// as it is and filled by the animator once the clip has left; the stage's name is shown
// either way unless the page keeps its own. Without the statistics nothing is filled. When the information pages turn they play on
// the panel's clip.
#pragma once
#include "game/menu/views/LoadingBaseView.h"
#include "game/menu/views/MovieClipAnimator.h"
#include "game/menu/views/RegistryPathReader.h"
#include "game/menu/views/StagePanel.h"

namespace DataView {
struct GameSpecialStageStats;
struct Stage;
} // namespace DataView

class LoadingSpecialStageView : public LoadingBaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kLoadingSpecialStageViewType;
    static constexpr const char* kPanelClip = "MOV_stage_sel";

    LoadingSpecialStageView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The loading page's parts, then the panel's; the animator plays the panel's clip.
    void OnShow() override;
    // The stage's picture let go from the movie.
    void OnDetach() override;
    // The panel from the page data, then the loading page's settings.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    void Update(float dt) override;
    int32_t OnFrameLabel(const char* label) override;

    // New page data leaves the stage-name label alone (a fill of the panel still names
    // the stage).
    void SetKeepName(bool keep) { m_bKeepName = keep; }
    const FrontEnd::StagePanel& GetPanel() const { return m_oPanel; }
    FrontEnd::MovieClipAnimator& GetAnimator() { return m_oAnimator; }
    // The stage and statistics of the last page data (null before, or when missing).
    const DataView::Stage* GetStage() const { return m_pStage; }
    const DataView::GameSpecialStageStats* GetStatistics() const { return m_pStats; }

private:
    // Fills the panel from the stage and statistics kept; nothing without both.
    void FillPanel();

    FrontEnd::StagePanel m_oPanel;
    FrontEnd::MovieClipAnimator m_oAnimator;
    FrontEnd::RegistryPathReader m_reader;
    const DataView::Stage* m_pStage = nullptr;
    const DataView::GameSpecialStageStats* m_pStats = nullptr;
    bool m_bMetric = true;
    bool m_bKeepName = false;
};
