// The 3D rally box: its information switch, the pictures of its slide show (empty at start),
// the box animation and the stage and rally pictures.
#pragma once
#include "game/dataviews/GlobalDataView.h"
#include "libs/widget/WrappedArrayProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class BoxRally3dDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    BoxRally3dDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<bool> ShowInfo;
    Widgets::DataView::WrappedArrayProperty<const char*, Widgets::DataView::WrappedProperty<const char*>> Images;
    Widgets::DataView::WrappedProperty<bool> PlayBoxAnimation;
    Widgets::DataView::WrappedProperty<const char*> StageImg;
    Widgets::DataView::WrappedProperty<const char*> RallyLogoBig;
};

} // namespace DataView
