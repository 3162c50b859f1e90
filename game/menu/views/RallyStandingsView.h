// The rally standings page between and after a rally's stages: eight rows (the penalty
// clip, number, driver, total time and penalty, car, flag, rating, hot-seat mark), the
// rally's stages marked under "MOV_current" by the stage just run, the rally and stage
// names with the rally's logo, and the restart ("PCBTN_extra1") and replay
// ("PCBTN_extra2") buttons as the controller allows them.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/StandingsTableView.h"

class RallyStandingsView : public StandingsTableView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRallyStandingsViewType;
    static constexpr uint32_t kStageMarkers = 24;

    RallyStandingsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // The buttons, titles and markers; the page's child views get no page data.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

protected:
    void BindWidgets() override;
    bool ShowsBaseFirst() const override { return true; }
};
