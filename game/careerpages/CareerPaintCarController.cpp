/*
 * Fills the paint hub's menu bar when the page is activated and answers the events that follow.
 * OnActivate sizes the shared bar from the current car's livery; HandleAction and ShowFocused then
 * pick rows of that same bar by index, so they rely on this earlier fill. Cursor moves go into the
 * bar's CurrentFocus, from which ShowFocused sets the bottom bar. A press fires the row's own
 * response as a label, so the list's data decide which page comes next.
 */
#include "game/careerpages/CareerPaintCarController.h"

#include "game/career/ICareerCars.h"
#include "game/career/ICareerTutorial.h"
#include "game/careerpages/CareerPaintRunReport.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicMenuBarDataView.h"

namespace {

using Widgets::DataView::DynamicMenuBarDataView;

} // namespace

// A livery with 3 paints gives 3 + 1 = 4. The sign is tested before the cast, since a negative
// count would otherwise turn into a huge size_t; the result is therefore at least 1.
size_t CareerPaintCarController::CountEntries(const ZUN::CObjectId& livery)
{
    const DB::CareerLivery* record = DB::FindCareerLivery(livery);
    return (record && record->m_iNumberOfPaints > 0 ? size_t(record->m_iNumberOfPaints) : 0) + 1;
}

// Pairs with SetHubOpen in OnActivate, which gave the report this object's address; the close must
// come before that address goes stale.
CareerPaintCarController::~CareerPaintCarController() { CareerPaintRunReport::CloseHub(this); }

void CareerPaintCarController::OnActivate()
{
    CareerPaintRunReport::SetHubOpen(this);
    const ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarDataView>();
    if (!cars || !bar) return;
    const size_t entries = CountEntries(cars->GetLivery());
    if (!FrontEnd::FillButtonList(bar->Buttons, ZUN::CObjectId(kButtonList))) return;
    // Too short a list leaves every entry empty rather than some of them.
    if (bar->Buttons.GetCount() < entries) bar->Buttons.Resize(0);
    // With 4 entries wanted, a list of 6 is cut to its first 4, while a list of 3 was cleared just
    // above and grows from 0 to 4 rows.
    bar->Buttons.Resize(entries);
    bar->InitialFocus.Set(0);
    bar->CurrentFocus.Set(0);
    bar->CommitChanges();
}

// Takes the row from CurrentFocus, not from an argument, so callers set the focus first. With no
// bar or a focus outside the rows, the bottom bar keeps its text.
void CareerPaintCarController::ShowFocused() const
{
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarDataView>();
    if (!bar) return;
    const int32_t focus = bar->CurrentFocus.Get();
    if (focus < 0 || size_t(focus) >= bar->Buttons.GetCount()) return;
    TextLib::TextEntry description;
    description.Assign(bar->Buttons.Row(size_t(focus)).Description.Get());
    FrontEnd::ChangeNavBarDescription(description);
}

void CareerPaintCarController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    using FrontEnd::EventIs;
    if (!name) return;
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarDataView>();
    if (EventIs(name, "VIEW_DISPLAYED")) {
        // OnActivate sets the focus but not the bottom bar; without this call the first
        // description would wait for a cursor move.
        ShowFocused();
        ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
        const ZUN::CObjectId hint("FirstTimePaintCar");
        if (tutorial && tutorial->IsFirstTime(hint)) TriggerDialog(hint);
    } else if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        const int32_t index = value.GetInt();
        // An index outside the rows leaves the focus alone, and ShowFocused then repeats the old
        // row's description.
        if (bar && index >= 0 && size_t(index) < bar->Buttons.GetCount()) bar->CurrentFocus.Set(index);
        ShowFocused();
    } else if (EventIs(name, "MenuBarItemSelected")) {
        const int32_t index = value.GetInt();
        if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
        // The pressed row comes from the event's value, not from CurrentFocus. A row without a
        // response fires nothing, so the player stays on the hub.
        const char* response = bar->Buttons.Row(size_t(index)).Response.Get();
        if (response && *response) FrontEnd::FireLabel(*this, response);
    } else if (EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
    }
}
