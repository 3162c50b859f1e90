// One sector row of a time-attack result without a ghost.
#pragma once
#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class NoGhostRowMov : public Widgets::DataView::IModel {
public:
    NoGhostRowMov();

    Widgets::DataView::WrappedProperty<bool> Visible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Title;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SectorTime;
};

} // namespace DataView
