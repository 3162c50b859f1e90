#include "game/menu/controllers/InChampRallyStandingsController.h"

#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ControllerFrame.h"

bool InChampRallyStandingsController::IsRallyOver() const
{
    if (m_bPlayerRetired) return true;
    static const ZUN::CObjectId s_rally("RallyContainer");
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    if (!results) return false;
    if (results->IsFinished(s_rally)) return true;
    // The page shows before the mode has taken the stage just run into the rally: the rally
    // is over when that stage is its last one.
    const int32_t stages = results->GetRaceCount(s_rally);
    return stages > 0 && results->GetCompletedRaceCount(s_rally) + 1 >= stages;
}

void InChampRallyStandingsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (FrontEnd::EventIs(name, "CONFIRM")) {
        // The championship's flow takes the rally's outcome instead of the plain way on.
        FrontEnd::FireLabel(*this, IsRallyOver() ? "RALLY_ENDED" : "RALLY_IN_PROGRESS");
        return;
    }
    RallyStandingsController::HandleEvent(name, value);
}
