// One slot of a tournament bracket phase: whether it is the player's and whether it won the
// phase ("!" names hold the negations, for clips bound to either).
#pragma once
#include "libs/widget/Model.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class TournamentBasePhaseResults : public Widgets::DataView::IModel {
public:
    TournamentBasePhaseResults();

    Widgets::DataView::WrappedProperty<bool> IsPlayer;
    Widgets::DataView::WrappedProperty<bool> NotIsPlayer;
    Widgets::DataView::WrappedProperty<bool> IsPhaseWinner;
    Widgets::DataView::WrappedProperty<bool> NotIsPhaseWinner;
};

} // namespace DataView
