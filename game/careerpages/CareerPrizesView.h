// The prizes page's view: the prize animations of the table "MOV_table" started by the
// data view's "TypeOfAnim", "Quick" and "Last" (CareerPrizesTable), and the arrows
// "BTN_prev" and "BTN_next" pressed by the menu's left and right, which then wait for the
// movie's "FRM_start". What the table is asked to play before the movie has placed it
// waits for it. The table's frame labels "FRM_slow_end", "FRM_ffw_end",
// "FRM_last_end" and "FRM_switch" go on to the controller.
#pragma once
#include "game/careerpages/CareerPageTypes.h"
#include "game/careerpages/CareerPrizesTable.h"
#include "libs/widget/View.h"

namespace DataView {
class CareerPrizesDataView;
}

class CareerPrizesView : public Widgets::View, private CareerPrizesTable::Host {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerPages::kPrizesViewType;
    CareerPrizesView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    static Widgets::View* Create(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);

    int32_t OnFrameLabel(const char* label) override;
    void NotifyObjectObservers(CXR_ZPlacedObj* object) override;
    bool OnInputRelease(const SInputMessage& message) override;
    void OnModelAttached(Widgets::DataView::IModel* model) override;
    bool OnModelChanged(Widgets::DataView::IModel* model) override;

    const CareerPrizesTable& GetTable() const { return m_table; }

private:
    bool PlayOnTable(const char* label) override;
    bool PressArrow(bool left) override;
    void SendArrow(bool left) override;
    void ReadValues(bool always);

    CareerPrizesTable m_table;
    DataView::CareerPrizesDataView* m_pData = nullptr;
    // Set once the movie has placed "MOV_table": a jump asked before would be undone there.
    bool m_bTablePlaced = false;
};
