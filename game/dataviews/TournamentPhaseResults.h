// A slot of the first phase (and the winner): the driver, car brand, flag and alpha besides
// the slot's own flags. Brand and flag start null with a change pending.
#pragma once
#include "game/dataviews/TournamentBasePhaseResults.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class TournamentPhaseResults : public DataView::TournamentBasePhaseResults {
public:
    TournamentPhaseResults();

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Driver;
    Widgets::DataView::WrappedProperty<const char*> CarBrand;
    Widgets::DataView::WrappedProperty<const char*> Flag;
    Widgets::DataView::WrappedProperty<unsigned char> Alpha;
};

} // namespace DataView
