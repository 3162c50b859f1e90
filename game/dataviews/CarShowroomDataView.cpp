// The properties of CarShowroomDataView by name.
#include "game/dataviews/CarShowroomDataView.h"

namespace DataView {

const ZUN::CObjectId& CarShowroomDataView::ClassId()
{
    static const ZUN::CObjectId kId("CarShowroomDataView");
    return kId;
}

CarShowroomDataView::CarShowroomDataView()
{
    RegisterProperty("ZoomInBitmap", &ZoomInBitmap);
    RegisterProperty("ZoomOutBitmap", &ZoomOutBitmap);
}

} // namespace DataView
