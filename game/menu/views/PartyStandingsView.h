// The hot-seat party's standings: seven rows (number, driver, place title, car, medal,
// hot-seat mark, car icon) and, when the first human player finished on the podium, the
// congratulations panel with that place and name.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/StandingsTableView.h"

class PartyStandingsView : public StandingsTableView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kPartyStandingsViewType;

    PartyStandingsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The rows, then the congratulations panel.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;

protected:
    // The congratulations panel starts hidden.
    void BindWidgets() override;
};
