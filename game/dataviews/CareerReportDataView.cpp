// The properties of CareerReportDataView by name.
#include "game/dataviews/CareerReportDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerReportDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerReportDataView");
    return kId;
}

CareerReportDataView::CareerReportDataView()
{
    RegisterProperty("ShowMech", &ShowMech);
    RegisterProperty("NewItems", &NewItems);
    RegisterProperty("NewItemsT", &NewItemsT);
    RegisterProperty("NewItemsIcons", &NewItemsIcons);
    RegisterProperty("ShowItems", &ShowItems);
    // Four lines, none shown until a report fills them.
    NewItems.Resize(kLines);
    NewItemsT.Resize(kLines);
    NewItemsIcons.Resize(kLines);
    ShowItems.Resize(kLines);
}

} // namespace DataView
