// The championship overview: the points of every driver in every rally (sixteen texts and
// fifteen images a row: number, driver, the thirteen rallies' points and the total; car,
// hot-seat mark and the thirteen power-stage medals), and over the columns the rallies'
// flags under "MOV_current"'s "MOV_rallyNN", each shown with the flag its column names.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/StandingsTableView.h"

class ChampionshipOverviewView : public StandingsTableView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kChampionshipOverviewViewType;
    static constexpr uint32_t kRallies = 13;

    ChampionshipOverviewView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // The rally flags from the first row's columns, then the child views.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    const std::vector<Widgets::Widget*>& GetFlags() const { return m_aFlags; }

protected:
    // The flags, hidden, in their rallies' order.
    void BindWidgets() override;

private:
    std::vector<Widgets::Widget*> m_aFlags;
};
