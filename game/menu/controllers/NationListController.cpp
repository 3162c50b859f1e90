/*
 * Copies the nation list into the shared menu bar's buttons when the page opens, commits the bar
 * once after the last button and both focus values are set, and otherwise only passes BACK on to
 * the flow.
 */
#include "game/menu/controllers/NationListController.h"

#include "game/dataviews/RecordFillers.h"
#include "game/dataviews/VehicleRecords.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"

void NationListController::OnActivate()
{
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
    if (!bar) return;
    ZUN::CGrowableArray<DataView::Nation> nations;
    // A list that cannot be held shows no nation rather than part of one.
    if (!DataView::FillNationList(nations, ZUN::CObjectId())) nations.Clear();
    bar->Buttons.Resize(nations.Count());
    // The second bound covers a bar that holds fewer rows than asked for after the resize: the
    // nations beyond its last row are left out.
    for (size_t i = 0; i < nations.Count() && i < bar->Buttons.GetCount(); ++i) {
        Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
        button.Image.Set(nations[i].BigLogo);
        button.NewObjectVisible.Set(false);
        button.State.Set(CXR_ZOMultiStateObject::kDefault);
    }
    bar->InitialFocus.Set(0);
    bar->CurrentFocus.Set(0);
    bar->CommitChanges();
}

void NationListController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (FrontEnd::EventIs(name, "BACK")) FrontEnd::FireLabel(*this, "BACK");
}
