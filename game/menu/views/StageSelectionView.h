// The stage page's information panel: a view under the page whose menu bar lists the
// stages. It shows the stage the page data points at ("Controller/CurrentStage" among the
// results of "Controller/MenuBarQuery"): its name, its length in metres or yards
// ("Controller/IsKm"), its difficulty and surfaces, and the big logo of the rally that runs
// it unless the page's "HideRallyIcon" is on; then it asks the controller to turn the 3D
// box ("UPDATE_BOX3D"). Each step of the parent's "MenuBar" swaps the panel: the animator
// lets it leave and fills it while it is hidden; while the panel animates, new page data
// waits for that fill.
#pragma once
#include <cstdint>
#include <string>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/MovieClipAnimator.h"
#include "game/menu/views/RegistryPathReader.h"
#include "game/menu/views/StagePanel.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/View.h"

namespace DataView {
struct Stage;
}

class StageSelectionView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kStageSelectionViewType;
    static constexpr const char* kPanelClip = "MOV_stage_sel";
    // The parent's menu bar whose steps swap the panel.
    static constexpr const char* kMenuBarName = "MenuBar";

    StageSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~StageSelectionView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The panel's parts, the parent's menu bar observed, the animator on the panel's clip.
    void OnShow() override;
    // The stage's picture let go from the movie.
    void OnDetach() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    void Update(float dt) override;
    int32_t OnFrameLabel(const char* label) override;
    // A step of the parent's menu bar: the panel swaps.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    const FrontEnd::StagePanel& GetPanel() const { return m_oPanel; }
    FrontEnd::MovieClipAnimator& GetAnimator() { return m_oAnimator; }
    // The stage of the last page data (null before it, or past the list).
    const DataView::Stage* GetStage() const { return m_pStage; }
    // How often the panel was filled.
    uint32_t GetFillCount() const { return m_uiFills; }

private:
    void FillPanel();
    void ForgetMenuBar();

    FrontEnd::StagePanel m_oPanel;
    FrontEnd::MovieClipAnimator m_oAnimator;
    FrontEnd::RegistryPathReader m_reader;
    IObject* m_pMenuBar = nullptr;
    const DataView::Stage* m_pStage = nullptr;
    std::string m_stagesQuery; // the page data's query of the stages, read each time
    bool m_bMetric = true;
    uint32_t m_uiFills = 0;
};
