// One research slot of the garage: whether it is empty, busy or locked (with what unlocks
// it), and for a busy slot the car and upgrade worked on and how far the work is.
#pragma once
#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedProperty.h"
#include "platform/engine/Math.h"

namespace DataView {

class CareerGarageResearch : public Widgets::DataView::IModel {
public:
    CareerGarageResearch();

    Widgets::DataView::WrappedProperty<bool> EmptySlotInfoVisible;
    Widgets::DataView::WrappedProperty<bool> FilledSlotInfoVisible;
    Widgets::DataView::WrappedProperty<bool> LockedSlotInfoVisible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> UnlockingCondition;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> CarName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> UpgradeName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ProgressStatus;
    Widgets::DataView::WrappedProperty<ZUN::GVector2> ProgressRange;
    Widgets::DataView::WrappedProperty<uint32_t> ProgressValue;
};

} // namespace DataView
