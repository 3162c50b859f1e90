// A data view the menus share: created once by its class name, kept by the layer manager
// and handed out by its class id (the id of its class name) to the pages and controllers
// that show and write it.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "libs/widget/Model.h"

namespace DataView {

class GlobalDataView : public Widgets::DataView::IModel {
public:
    virtual const ZUN::CObjectId& GetClassId() const = 0;
};

} // namespace DataView
