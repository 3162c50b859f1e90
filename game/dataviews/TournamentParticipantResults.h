// One of the two drivers of a tournament race: driver, pictures, flag, whether it is the
// player, time and gap.
#pragma once
#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class TournamentParticipantResults : public Widgets::DataView::IModel {
public:
    TournamentParticipantResults();

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Driver;
    Widgets::DataView::WrappedProperty<const char*> ImageLeft;
    Widgets::DataView::WrappedProperty<const char*> ImageRight;
    Widgets::DataView::WrappedProperty<const char*> Flag;
    Widgets::DataView::WrappedProperty<bool> IsPlayer;
    Widgets::DataView::WrappedProperty<bool> IsNotPlayer;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Time;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Gap;
};

} // namespace DataView
