#include "game/menu/controllers/InChampRallyStandingsController.h"

#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ControllerFrame.h"

bool InChampRallyStandingsController::IsRallyOver() const
{
    if (m_bPlayerRetired) return true;
    static const ZUN::CObjectId s_rally("RallyContainer");
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    return results && results->IsFinished(s_rally);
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
