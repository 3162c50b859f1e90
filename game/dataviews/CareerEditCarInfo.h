// The information sheet of a career car on the edit-car and research pages: its four
// difficulty bars, its name, its category's image and its maker's picture.
#pragma once
#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerEditCarInfo : public Widgets::DataView::IModel {
public:
    CareerEditCarInfo();

    Widgets::DataView::WrappedProperty<uint32_t> AccelerateDifficultyBar;
    Widgets::DataView::WrappedProperty<uint32_t> HandlingDifficultyBar;
    Widgets::DataView::WrappedProperty<uint32_t> MaxSpeedDifficultyBar;
    Widgets::DataView::WrappedProperty<uint32_t> OverallDifficultyBar;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> CarName;
    Widgets::DataView::WrappedProperty<const char*> Category;
    Widgets::DataView::WrappedProperty<const char*> CarBrandPic;
};

} // namespace DataView
