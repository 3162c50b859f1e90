// The special stage results page: the stage's standings in eight rows ("MOV_power_stage",
// number, driver, time and gap, the power-stage medal, car, flag, hot-seat mark), the
// rally's stages marked under "MOV_current", the way to restart ("PCBTN_extra2"), watch the
// replay ("PCBTN_extra1") and upload the ghost ("PCBTN_extra3"), and the rows whose driver
// the super-rally rule brought back, their time in "RED".
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/StandingsTableView.h"

class SpecialStageResultsView : public StandingsTableView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kSpecialStageResultsViewType;
    static constexpr uint32_t kStageMarkers = 24;
    static constexpr uint32_t kSuperRallyRows = 4;
    // The named converter that shows a place's medal (the first three).
    static constexpr const char* kMedalConverter = "PowerStageMedalVisibility";

    SpecialStageResultsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The rows; on power-stage results the current title names them, and on the final ones
    // each row's clip 0 shows the medal of its place.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // The child views, then the buttons, titles, stage markers and the super-rally rows.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    // The time label (text item 2) of a table row's normal look; null when it has none.
    Widgets::Label* GetRowTimeLabel(uint32_t row);

protected:
    void BindWidgets() override;
};
