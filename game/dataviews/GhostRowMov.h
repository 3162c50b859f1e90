// One sector row of a time-attack result against a ghost car.
#pragma once
#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

// Row type of GhostMov's Sector array, which is given five of them. A property added here can be
// found by name only once the constructor registers it too.
class GhostRowMov : public Widgets::DataView::IModel {
public:
    GhostRowMov();

    Widgets::DataView::WrappedProperty<bool> Visible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Title;
    Widgets::DataView::WrappedProperty<const char*> PlayerImage;
    Widgets::DataView::WrappedProperty<const char*> GhostImage;
    // A text of its own: the row does not work it out from the two times below.
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> GapTime;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> GhostTime;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> PlayerTime;
};

} // namespace DataView
