// The current-objectives page's data view: the summary the rewards page shows too.
#include "game/dataviews/CareerCurrObjDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerCurrObjDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerCurrObjDataView");
    return kId;
}

} // namespace DataView
