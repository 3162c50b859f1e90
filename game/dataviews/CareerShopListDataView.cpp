// The properties of CareerShopListDataView by name.
#include "game/dataviews/CareerShopListDataView.h"

namespace DataView {

CareerShopListDataView::Row::Row()
{
    RegisterProperty("Name", &Name);
    RegisterProperty("Label", &Label);
    RegisterProperty("Image", &Image);
    RegisterProperty("StatusImage", &StatusImage);
    RegisterProperty("IsNew", &IsNew);
    RegisterProperty("Action", &Action);
    RegisterProperty("State", &State);
    RegisterProperty("UnlockCondition", &UnlockCondition);
}

const ZUN::CObjectId& CareerShopListDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerShopListDataView");
    return kId;
}

// Pending and Shown are not registered, so they cannot be reached by name; the selected row gets
// out through SelectedRow.
CareerShopListDataView::CareerShopListDataView()
{
    RegisterProperty("Rows", &Rows);
    RegisterProperty("Colors", &Colors);
    RegisterProperty("SelectedRow", &SelectedRow);
}

void CareerShopListDataView::ClearRows()
{
    Rows.Clear();
    // Goes together with the rows, as each colour belongs to the row at the same index.
    Colors.Clear();
    SetChanged(true);
}

void CareerShopListDataView::ShowPending()
{
    // A full copy, texts and values included: Pending keeps its contents, and later edits to it do
    // not touch Shown. It must come before the next line, which reads the new row from Shown.
    Shown = Pending;
    SelectedRow.Set(Shown.selectedRow);
}

} // namespace DataView
