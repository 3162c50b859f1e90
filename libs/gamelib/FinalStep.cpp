#include "libs/gamelib/FinalStep.h"

#include "game3d/graphic_component/gclib/GraphicModuleInterface.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/VehicleCfg.h"

CXR_BaseVehicle* QEL_FinalStep::FindHumanVehicle(const RaceConstruction::RaceData& data)
{
    const CAbsRaceSettings* settings = data.m_pSettings;
    if (!settings || !data.m_pRace || !data.m_pRace->GetVehicleManager()) return nullptr;
    const int racing = static_cast<int>(settings->Partecipant.Count());
    for (int i = 0; i < settings->NumVehicles && i < racing; ++i) {
        const CVehicleCfg* cfg = settings->Partecipant[static_cast<size_t>(i)];
        if (cfg && cfg->IsHuman()) return data.m_pRace->GetVehicleManager()->GetVehicle(i);
    }
    return nullptr;
}

bool QEL_FinalStep::Run(WorkSequence::SequenceData* sequenceData)
{
    auto* data = static_cast<RaceConstruction::RaceData*>(sequenceData);
    m_pWindscreenVehicle = nullptr;
    if (!data) return true;
    // The windscreen: the local human's cockpit, when it has one. The race world keeps no
    // windscreen of its own yet; the set-up step binds the wiper module to that car.
    CXR_BaseVehicle* human = FindHumanVehicle(*data);
    if (human && human->GetCockpitGraphicComponent()) m_pWindscreenVehicle = human;
    // The graphics the factory was given, else those the race's vehicle manager owns.
    RaceConstruction::RaceGraphics* graphics = data->m_pRaceGraphics;
    if (!graphics && data->m_pRace && data->m_pRace->GetVehicleManager())
        graphics = data->m_pRace->GetVehicleManager()->GetRaceGraphics();
    if (graphics) {
        GraphicModule::IGraphicModule* wiper = graphics->FindModule(kWiperModuleClassId);
        if (wiper && !wiper->IsReady()) graphics->DeleteModule(kWiperModuleClassId);
    }
    if (data->m_pGraphics) data->m_pGraphics->GetResourcesManager().Collect();
    if (graphics) graphics->CompleteConstruction();
    // Everything the world draws is in: it is ready, and from now on the engine runs its
    // syncs every frame.
    if (data->m_pRace) data->m_pRace->PrepareWorld();
    return true;
}
