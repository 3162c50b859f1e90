/*
 * Finishes the race's graphics from its vehicles, then activates the race; only a missing race
 * makes the step fail.
 */
#include "libs/gamelib/TransferStep.h"

#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/RaceData.h"

namespace RaceConstruction {

bool TransferStep::Run(WorkSequence::SequenceData* base)
{
    auto& data = *static_cast<RaceData*>(base);
    if (!data.m_pRace) return data.Fail("there is no race to activate");
    if (CXR_BaseVehicleManager* vehicles = data.m_pRace->GetVehicleManager())
        if (RaceConstruction::RaceGraphics* graphics = vehicles->GetRaceGraphics()) {
            // Without a vehicle manager or graphics this part is skipped and the race is still
            // activated.
            graphics->InstallSkidManager();
            graphics->BuildClothGroups(vehicles->GetPhysicsSimulation());
        }
    data.m_pRace->Activate();
    return true;
}

} // namespace RaceConstruction
