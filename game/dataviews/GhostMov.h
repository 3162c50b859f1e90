// A time-attack result against a ghost car: both cars, the gap and five sector rows
// ("Sector/0" to "Sector/4").
#pragma once
#include <cstddef>

#include "game/dataviews/GhostRowMov.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class GhostMov : public Widgets::DataView::IModel {
public:
    static constexpr size_t kSectorRows = 5;
    GhostMov();

    Widgets::DataView::WrappedProperty<const char*> CarlogoP1;
    Widgets::DataView::WrappedProperty<const char*> CarlogoP2;
    Widgets::DataView::WrappedProperty<bool> Won;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> GapTime;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> GhostTime;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> PlayerTime;
    Widgets::DataView::WrappedDataViewArrayProperty<DataView::GhostRowMov> Sector;
    Widgets::DataView::WrappedProperty<const char*> CarBrandPlayer;
    Widgets::DataView::WrappedProperty<const char*> CarBrandGhost;
};

} // namespace DataView
