// The properties of BoxRally3dDataView by name.
#include "game/dataviews/BoxRally3dDataView.h"

namespace DataView {

const ZUN::CObjectId& BoxRally3dDataView::ClassId()
{
    // A function-local static is built on the first call, so the id is ready whenever it is asked
    // for, and later calls return the same object.
    static const ZUN::CObjectId kId("BoxRally3dDataView");
    return kId;
}

BoxRally3dDataView::BoxRally3dDataView()
{
    RegisterProperty("ShowInfo", &ShowInfo);
    RegisterProperty("Images", &Images);
    RegisterProperty("PlayBoxAnimation", &PlayBoxAnimation);
    RegisterProperty("StageImg", &StageImg);
    RegisterProperty("RallyLogoBig", &RallyLogoBig);
}

} // namespace DataView
