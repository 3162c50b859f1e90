// The rally overview: the standings after any stage of the rally, the stage chosen with
// left and right ("SELECT_STAGE_LEFT", "SELECT_STAGE_RIGHT" to the controller). The stage
// buttons under "MOV_current" stand for the rally's stages (all hidden for a one-stage
// rally), the chosen one takes the focus, and "MOV_no_players" covers a stage not run yet.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/StandingsTableView.h"

class RallyOverviewView : public StandingsTableView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRallyOverviewViewType;
    static constexpr uint32_t kStageButtons = 13;
    // The pad's left and right buttons (each twice: the pad and the stick).
    static constexpr int8_t kLeftCodes[2] = {2, 8};
    static constexpr int8_t kRightCodes[2] = {3, 9};

    RallyOverviewView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // The child views, then the chosen stage's rows, the buttons, titles and logos.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // Left and right choose the stage (the navigation does not move); others go on.
    bool OnInputPress(const SInputMessage& message) override;

protected:
    void BindWidgets() override;

private:
    void FillSelectedStage(ZUN::CXR_MetadataRegistryContext* context);
};
