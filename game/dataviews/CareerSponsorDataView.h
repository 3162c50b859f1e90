// A row of the sponsor selection page's sponsor lists: the sponsor's name.
#pragma once
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerSponsorDataView : public Widgets::DataView::IModel {
public:
    CareerSponsorDataView();
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Name;
};

} // namespace DataView
