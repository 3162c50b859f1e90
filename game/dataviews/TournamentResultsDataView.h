// The head-to-head result of one tournament race: the two participants, the rally and the
// stage.
#pragma once
#include <cstddef>

#include "game/dataviews/GlobalDataView.h"
#include "game/dataviews/TournamentParticipantResults.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

// Holds what the result of one race shows: two participant rows, and three values for the rally
// and the stage. The constructor sizes the rows, so they are reached by index 0 or 1.
class TournamentResultsDataView : public GlobalDataView {
public:
    static constexpr size_t kParticipantRows = 2;
    static const ZUN::CObjectId& ClassId();
    TournamentResultsDataView();
    // Returns the static id, so asking the class and asking an object give the same answer.
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedDataViewArrayProperty<DataView::TournamentParticipantResults> Participants;
    Widgets::DataView::WrappedProperty<const char*> RallyLogo;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> RallyName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> StageName;
};

} // namespace DataView
