// The tournament bracket: four phases of fixed sizes (16, 16, 8, 4), the winner, and the
// page's switches.
#pragma once
#include <cstddef>

#include "game/dataviews/GlobalDataView.h"
#include "game/dataviews/TournamentBasePhaseResults.h"
#include "game/dataviews/TournamentPhaseResults.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "libs/widget/WrappedDataViewProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

// Holds the bracket as one array of slots for each phase, 44 in all, with a separate slot for the
// winner. The row counts are the constants the constructor sizes the arrays with, so an index must
// stay below the count of its own phase. The switches are plain properties, and those with a Not
// name have to be set along with their opposites.
class TournamentStandingsDataView : public GlobalDataView {
public:
    static constexpr size_t kPhase1Rows = 16;
    static constexpr size_t kPhase2Rows = 16;
    static constexpr size_t kPhase3Rows = 8;
    static constexpr size_t kPhase4Rows = 4;
    static const ZUN::CObjectId& ClassId();
    TournamentStandingsDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    // Phase1 and Winner use the fuller slot with driver, brand, flag and alpha; Phase2 to Phase4
    // carry only the player and phase-winner flags.
    Widgets::DataView::WrappedDataViewArrayProperty<DataView::TournamentPhaseResults> Phase1;
    Widgets::DataView::WrappedDataViewArrayProperty<DataView::TournamentBasePhaseResults> Phase2;
    Widgets::DataView::WrappedDataViewArrayProperty<DataView::TournamentBasePhaseResults> Phase3;
    Widgets::DataView::WrappedDataViewArrayProperty<DataView::TournamentBasePhaseResults> Phase4;
    Widgets::DataView::WrappedDataViewProperty<DataView::TournamentPhaseResults> Winner;
    Widgets::DataView::WrappedProperty<bool> IsFinished;
    Widgets::DataView::WrappedProperty<bool> NotIsFinished;
    Widgets::DataView::WrappedProperty<bool> NavBarVisible;
    Widgets::DataView::WrappedProperty<bool> NotNavBarVisible;
    Widgets::DataView::WrappedProperty<bool> IsTableSmallEnabled;
    Widgets::DataView::WrappedProperty<bool> IsTableBigEnabled;
};

} // namespace DataView
