// The zoom button icons of the car showroom.
#pragma once
#include "game/dataviews/GlobalDataView.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CarShowroomDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CarShowroomDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<const char*> ZoomInBitmap;
    Widgets::DataView::WrappedProperty<const char*> ZoomOutBitmap;
};

} // namespace DataView
