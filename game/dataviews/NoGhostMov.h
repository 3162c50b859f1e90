// A time-attack result without a ghost: the player's car and time and five sector rows.
#pragma once
#include <cstddef>

#include "game/dataviews/NoGhostRowMov.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class NoGhostMov : public Widgets::DataView::IModel {
public:
    static constexpr size_t kSectorRows = 5;
    NoGhostMov();

    Widgets::DataView::WrappedProperty<const char*> CarlogoP1;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> PlayerTime;
    Widgets::DataView::WrappedDataViewArrayProperty<DataView::NoGhostRowMov> Sector;
    Widgets::DataView::WrappedProperty<const char*> CarBrandPlayer;
};

} // namespace DataView
