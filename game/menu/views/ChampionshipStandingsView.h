// The championship standings page between rallies: eight rows (number, driver, points and
// gained points, car, flag, rating, hot-seat mark), the championship's rallies marked under
// "MOV_current" by the one just run, the event's title with its category, the rally's name
// and logo, the power-stage title when the rally had one, and the restart ("PCBTN_extra1")
// and replay ("PCBTN_extra2") buttons as the controller allows them.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/StandingsTableView.h"

class ChampionshipStandingsView : public StandingsTableView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kChampionshipStandingsViewType;
    static constexpr uint32_t kRallyMarkers = 32;

    ChampionshipStandingsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // The buttons, titles and markers, then the child views.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

protected:
    void BindWidgets() override;
};
