// The share button of the pages that offer one (hidden, with a change pending, at start).
#pragma once
#include "game/dataviews/GlobalDataView.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class SocialShareDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    SocialShareDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<bool> ShareThisVisible;
};

} // namespace DataView
