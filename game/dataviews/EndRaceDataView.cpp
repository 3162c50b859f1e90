// The properties of EndRaceDataView by name.
#include "game/dataviews/EndRaceDataView.h"

namespace DataView {

const ZUN::CObjectId& EndRaceDataView::ClassId()
{
    static const ZUN::CObjectId kId("EndRaceDataView");
    return kId;
}

EndRaceDataView::EndRaceDataView()
{
    RegisterProperty("IsPositionVisible", &IsPositionVisible);
    RegisterProperty("PositionNumber", &PositionNumber);
    RegisterProperty("PositionText", &PositionText);
    RegisterProperty("IsFirstPosition", &IsFirstPosition);
    RegisterProperty("IsObjectiveVisible", &IsObjectiveVisible);
    RegisterProperty("ObjectiveText", &ObjectiveText);
    RegisterProperty("IsSSS", &IsSSS);
    RegisterProperty("SSSText", &SSSText);
    RegisterProperty("IsTimeAttack", &IsTimeAttack);
    RegisterProperty("TimeAttackTime", &TimeAttackTime);
}

} // namespace DataView

namespace DataView {

// Finds the opponent's row, compares the player's row with it, then decides the objective line
// from the outcome and commits everything at the end.
void EndRaceDataView::ShowSuperSpecialResult(const EndRaceBannerInput& input, bool* beat)
{
    // Without a flag to read, the result starts as not beaten.
    bool beaten = beat && *beat;
    // Stays 0 when no opponent row matches; no index is below 0, so the player then counts as not
    // having beaten them.
    size_t opponent = 0;
    for (size_t i = 0; i < input.rows.size(); ++i)
        if (!input.rows[i].isPlayer && input.rows[i].participantId == input.opponentId) {
            opponent = i;
            break;
        }
    for (size_t i = 0; i < input.rows.size(); ++i) {
        if (!input.rows[i].isPlayer || input.rows[i].participantId != input.currentParticipantId) continue;
        // Rows are in finishing order, so a smaller index is the better place: player at 1 and
        // opponent at 2 gives true.
        beaten = i < opponent;
        IsSSS.Set(true);
        IsPositionVisible.Set(false);
        IsFirstPosition.Set(false);
        IsObjectiveVisible.Set(false);
        TextLib::TextEntry message;
        message.SetFromName(beaten ? "END_RACE_SSS_BEAT_MSG" : "END_RACE_SSS_OPPONENT_MSG", 0);
        SSSText.Set(message);
        break;
    }
    if (beat) *beat = beaten;
    const bool firstTutorial = input.firstTutorialEvent && *input.firstTutorialEvent;
    bool objective = false;
    // In a career event the objective shows only after a win outside the first tutorial; otherwise
    // the career program's own answer decides. Without that module it stays hidden.
    if (input.hasCareerProgram) objective = input.career ? beaten && !firstTutorial : input.careerObjectiveAnswer;
    // Replaces the false set in the loop, so this value is the one committed.
    IsObjectiveVisible.Set(objective);
    TextLib::TextEntry career;
    career.SetFromName("END_RACE_CAREER_MSG", 0);
    ObjectiveText.Set(career);
    IsTimeAttack.Set(false);
    CommitChanges();
}

} // namespace DataView
