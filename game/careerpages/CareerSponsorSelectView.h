// The sponsor selection page's content: the two switches "MainSwitch" and "SideSwitch",
// each stepping through its sponsor list of the page's data view ("MainSponsors",
// "SideSponsors", their names shown) at the entry the data view names ("SetMainIdx",
// "SetSideIdx"); a step of either is sent to the controller ("CHANGE_MAIN",
// "CHANGE_SIDE" with the switch's value).
#pragma once
#include "game/careerpages/CareerPageTypes.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/DynamicModelDescription.h"
#include "libs/widget/View.h"

namespace DataView {
class CareerSponsorSelectDataView;
}
namespace Widgets {
class Switch;
}

class CareerSponsorSelectView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerPages::kSponsorSelectViewType;
    CareerSponsorSelectView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    // Leaves the switches' observers and takes its models off them.
    ~CareerSponsorSelectView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    static Widgets::View* Create(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);

    // Finds both switches, observes them and binds them to the lists it holds.
    void OnShow() override;
    void OnModelAttached(Widgets::DataView::IModel* model) override;
    // The data view's lists and entries read again; a switch the controller moved into
    // ("B1Focus", "B2Focus" set) takes the focus.
    bool OnModelChanged(Widgets::DataView::IModel* model) override;
    // A switch's value change (event 0): "CHANGE_MAIN" or "CHANGE_SIDE" with its value.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    Widgets::Switch* GetMainSwitch() const { return m_pMain; }
    Widgets::Switch* GetSideSwitch() const { return m_pSide; }

private:
    void Bind();

    DataView::CareerSponsorSelectDataView* m_pData = nullptr;
    Widgets::Switch* m_pMain = nullptr;
    Widgets::Switch* m_pSide = nullptr;
    Widgets::DynamicModelDescription m_description;
    Widgets::DynamicMetadataModel m_mainModel;
    Widgets::DynamicMetadataModel m_sideModel;
    bool m_bBinding = false;
    // The switch the data view last gave the focus to.
    bool m_bMainFocused = false;
    bool m_bSideFocused = false;
};
