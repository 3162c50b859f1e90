// Where the pages' shared data views come from: the layer manager creates each once and
// keeps it; tests install a table. The page factory binds a page's properties to the one
// its descriptor names.
#pragma once
#include "libs/genericlib/ObjectId.h"

namespace Widgets::DataView {
class IModel;
}

namespace Widgets::Descriptors {

class IDataViewSource {
public:
    virtual ~IDataViewSource() = default;
    // The shared data view of the class, or null.
    virtual DataView::IModel* GetDataView(const ZUN::CObjectId& classId) = 0;
};

} // namespace Widgets::Descriptors
