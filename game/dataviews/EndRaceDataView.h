// The end-race banner shown right after a stage: the position, the objective, the super
// special stage message and the time-attack time.
#pragma once
#include <cstdint>
#include <span>

#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

// One row of the end-race controller's ordered results, as the banner reads it.
struct EndRaceResultRow {
    uint32_t participantId = 0;
    bool isPlayer = false; // the result reports the row as the player's
};

// What the end-race page knows when it shows a super special stage or career event.
struct EndRaceBannerInput {
    std::span<const EndRaceResultRow> rows;
    uint32_t opponentId = 0;
    uint32_t currentParticipantId = 0;
    bool career = false;
    // The page parameter "IsFirstTutorialEvent" when the state gives it as a flag; null
    // otherwise.
    const bool* firstTutorialEvent = nullptr;
    // Whether the macro controller has a career-program module, and its answer to the
    // end-race objective query.
    bool hasCareerProgram = false;
    bool careerObjectiveAnswer = false;
};

class EndRaceDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    EndRaceDataView();

    // The banner of a super special stage or career event, then one commit. `beat` is the
    // controller's flag (whether the player's row precedes the opponent's), kept when no
    // row of the player's current participant is found.
    void ShowSuperSpecialResult(const EndRaceBannerInput& input, bool* beat);
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<bool> IsPositionVisible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> PositionNumber;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> PositionText;
    Widgets::DataView::WrappedProperty<bool> IsFirstPosition;
    Widgets::DataView::WrappedProperty<bool> IsObjectiveVisible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ObjectiveText;
    Widgets::DataView::WrappedProperty<bool> IsSSS;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SSSText;
    Widgets::DataView::WrappedProperty<bool> IsTimeAttack;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> TimeAttackTime;
};

} // namespace DataView
