/*
 * Turns the race macro controller's callbacks into calls on one overprint manager, looked up
 * through Manager() in each of them. Set-up gives the manager its controller first and then loads
 * piece by piece; tear-down unloads the pieces, detaches from the race and takes the controller
 * away last. Nothing about the race is kept here between calls.
 */
#include "game/flow/race/OverprintManagerHost.h"

#include "game/flow/modules/VehicleDamageModule.h"
#include "game/overprints/OverprintManager.h"
#include "game/overprints/RaceParticipants.h"

OverprintManager& OverprintManagerHost::Manager() const
{
    return m_pManager ? *m_pManager : *OverprintManager::GetInstance();
}

void OverprintManagerHost::OnRaceViewSetUp(RaceMacroController& controller, CAbsRace* /*race*/)
{
    OverprintManager& manager = Manager();
    manager.SetRaceMacroController(&controller);
    // The configuration is the controller's own copy: it lives as long as the race does.
    const GameData::OverprintConfig* config = &controller.GetOverprintConfig();
    OverprintManager::Participants participants;
    RaceParticipants::CollectCurrentRace(participants);
    manager.AttachToRace();
    manager.LoadBaseOverprint(config);
    // The HUD hears the mode's car damage record (the module the race view looked up).
    auto* damage = dynamic_cast<VehicleDamageModule*>(controller.GetViewDamageModule());
    // Without a damage module, or with one that has no observers, no publisher is set and the
    // loading goes on.
    if (damage && damage->GetObservers()) manager.SetDamagePublisher(damage->GetObservers());
    manager.LoadNavigatorMap(config);
    manager.LoadRaceOverprint(participants, config);
    manager.CreateRespawnPage();
    manager.LoadSemaphore(config);
}

void OverprintManagerHost::OnRaceStarted(RaceMacroController& /*controller*/)
{
    OverprintManager& manager = Manager();
    OverprintManager::Participants participants;
    // Collected anew rather than kept from set-up, so the manager gets the field as it is at the
    // start.
    RaceParticipants::CollectCurrentRace(participants);
    manager.OnRaceStarted(participants);
    manager.RebindDataProviders();
}

void OverprintManagerHost::OnRaceViewTornDown()
{
    OverprintManager& manager = Manager();
    manager.UnloadSemaphore();
    manager.UnloadBaseOverprint();
    manager.UnloadRaceOverprint();
    manager.UnloadNavigatorMap();
    manager.DestroyRespawnPage();
    manager.DetachFromRace();
    manager.SetRaceMacroController(nullptr);
}
