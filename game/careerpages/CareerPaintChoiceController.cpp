/*
 * Runs the live preview shared by the paint pages: it lists what is owned, puts each focused item
 * on the car, and keeps or undoes the change on leaving. Derived classes supply the bar, the items
 * and the reading and writing of the car. An item's place in m_aItems is also its row on the bar,
 * so one index serves both. m_oFocused is the item on preview and m_oLastAssigned the one "BACK"
 * restores; a stored value must be read from the package before OnActivate, which records the worn
 * item only when none is held.
 */
#include "game/careerpages/CareerPaintChoiceController.h"

#include <algorithm>

#include "fsm/DataPackage.h"
#include "game/career/ICareerCars.h"
#include "game/careerpages/CareerPaintRunReport.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"

// The derived part is already destroyed here, so the pure virtual methods such as GetWorn must not
// be called.
CareerPaintChoiceController::~CareerPaintChoiceController() { CareerPaintRunReport::Close(this); }

void CareerPaintChoiceController::OnActivate()
{
    CareerPaintRunReport::SetOpen(this);
    Widgets::DataView::DynamicMenuBarNewDataView* bar = GetMenuBar();
    // Collected anew at each activation, and even when there is no bar.
    m_aItems = CollectOwned();
    if (bar) {
        bar->Buttons.Resize(m_aItems.size());
        for (size_t i = 0; i < m_aItems.size(); ++i) {
            Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
            button.NewObjectVisible.Set(false);
            button.Visible.Set(true);
            button.State.Set(CXR_ZOMultiStateObject::kDefault);
            FillButton(button, m_aItems[i]);
            bar->Buttons[i].SetChanged(true);
        }
        FillImages(*bar, m_aItems);
        bar->InitialFocus.Set(0);
        bar->CurrentFocus.Set(0);
        bar->CommitChanges();
    }
    if (!FrontEnd::GetModule<ICareerCars>(*this)) return;
    m_oFocused = GetWorn();
    // The first entry remembers what the car wore; a later one wears it again until the
    // player chooses, so that "BACK" always restores the first entry's.
    if (m_oLastAssigned.IsEmpty()) m_oLastAssigned = m_oFocused;
    const auto at = std::find(m_aItems.begin(), m_aItems.end(), m_oFocused);
    // If the worn item is third in the list the index is 2. An item not found gives 0, as does an
    // empty list, which the test below keeps from being indexed.
    const int32_t index = at == m_aItems.end() ? 0 : int32_t(at - m_aItems.begin());
    if (bar) bar->InitialFocus.Set(index);
    if (!m_aItems.empty()) {
        // When the worn item is not listed, this moves the focus to item 0 and the preview puts
        // that on the car; m_oLastAssigned still holds what was worn.
        m_oFocused = m_aItems[size_t(index)];
        Preview(index);
    }
}

// Wears m_oFocused, not the item at the index, so callers must set both to the same item. An index
// past the bar's rows still moves the focus and commits, but wears nothing and sends no notice.
void CareerPaintChoiceController::Preview(int32_t index)
{
    Widgets::DataView::DynamicMenuBarNewDataView* bar = GetMenuBar();
    if (!bar || index < 0) return;
    bar->CurrentFocus.Set(index);
    if (size_t(index) < bar->Buttons.GetCount()) {
        TextLib::TextEntry description;
        description.Assign(bar->Buttons.Row(size_t(index)).Description.Get());
        FrontEnd::ChangeNavBarDescription(description);
        // Wear goes before the refresh, which takes no item and so can only show what the car
        // already has.
        Wear(m_oFocused);
        RefreshShowRoom();
    }
    bar->CommitChanges();
    if (size_t(index) >= bar->Buttons.GetCount()) return;
    // The other pages of the screen follow the item previewed.
    FrontEnd::PostLayerMessage(*this, "MENU_BAR_FOCUS_CHANGED", "*");
    ++m_uFocusNotices;
}

void CareerPaintChoiceController::RefreshShowRoom()
{
    if (ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this)) cars->ApplyProviderCar();
}

void CareerPaintChoiceController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    using FrontEnd::EventIs;
    if (!name) return;
    if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        const int32_t index = value.GetInt();
        // A row past the list previews nothing and keeps the focused item.
        if (index < 0 || size_t(index) >= m_aItems.size()) return;
        m_oFocused = m_aItems[size_t(index)];
        Preview(index);
    } else if (EventIs(name, "MenuBarItemSelected")) {
        // Keeps the item last previewed; the event's value is not read.
        if (FrontEnd::GetModule<ICareerCars>(*this)) Wear(m_oFocused);
        RefreshShowRoom();
        FrontEnd::FireLabel(*this, "BACK");
    } else if (EventIs(name, "BACK")) {
        // An empty id means nothing was recorded, so the car is left as it is.
        if (FrontEnd::GetModule<ICareerCars>(*this) && !m_oLastAssigned.IsEmpty()) Wear(m_oLastAssigned);
        RefreshShowRoom();
        FrontEnd::FireLabel(*this, "BACK");
    }
}

// Declaring, filling and reading all take the name from GetMemberName, so they agree for each
// derived page.
void CareerPaintChoiceController::DeclareInternalPackage(DataPackageBuilder& builder)
{
    builder.AddMember(ZUN::Metadata::Declare<ZUN::CObjectId>(GetMemberName()));
}

void CareerPaintChoiceController::FillInternalPackage(DataPackage& package)
{
    package.SetValue(GetMemberName(), &m_oLastAssigned);
}

void CareerPaintChoiceController::ReadInternalPackage(DataPackage& package)
{
    // A package without the member leaves the id as it was; if that is empty, OnActivate records
    // the worn item.
    if (!package.HasProperty(GetMemberName())) return;
    if (const auto* last = static_cast<const ZUN::CObjectId*>(package.GetProperty(GetMemberName())))
        m_oLastAssigned = *last;
}
