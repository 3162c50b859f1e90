/*
 * Each error that concerns a running race goes through the same pair of steps: a Show method
 * pauses the race and returns true, and the matching Fire method lifts the pause through
 * ResumeRace(). The race is looked up afresh in every helper, so without an online race the
 * pausing and resuming do nothing, while the Show methods still return true.
 */
#include "game/flow/modules/OnlineRaceErrorModule.h"

#include "game/audio/SoundManager.h"
#include "game/flow/machine/IRaceErrorHost.h"
#include "game/flow/machine/MacroController.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/RaceOnline.h"

CRaceOnline* OnlineRaceErrorModule::Race() const
{
    // The cast gives null for a race of another kind just as for no race, so callers need a single
    // null test.
    return m_pRace ? m_pRace : dynamic_cast<CRaceOnline*>(CurrentRace.Get());
}

void OnlineRaceErrorModule::EndWaitingNotice()
{
    if (CRaceOnline* race = Race()) race->StopExtraTime();
}

void OnlineRaceErrorModule::PauseRace()
{
    CRaceOnline* race = Race();
    if (!race) return;
    if (CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance()) sounds->EnableGameSounds(false);
    race->SetPausedOnline(true);
}

void OnlineRaceErrorModule::ResumeRace(bool withSound)
{
    CRaceOnline* race = Race();
    if (!race) return;
    // After a kick the sounds stay off, as PauseRace() left them, though the pause itself is
    // lifted.
    if (withSound)
        if (CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance()) sounds->EnableGameSounds(true);
    race->SetPausedOnline(false);
    race->ResetPhaseFlags();
    if (withSound) race->StopExtraTime();
}

bool OnlineRaceErrorModule::ShowHostErrors()
{
    EndWaitingNotice();
    PauseRace();
    return true;
}

bool OnlineRaceErrorModule::ShowConnectionErrors()
{
    EndWaitingNotice();
    PauseRace();
    return true;
}

bool OnlineRaceErrorModule::ShowNetworkErrors()
{
    PauseRace();
    return true;
}

bool OnlineRaceErrorModule::ShowKickErrors()
{
    PauseRace();
    return true;
}

void OnlineRaceErrorModule::FireNetworkErrorLabel()
{
    ResumeRace(true);
    Fire(kExitLabel);
    // An exit for a profile change or an invitation stays what it is.
    if (auto* controller = dynamic_cast<IRaceErrorHost*>(GetHandler())) controller->SetExitError();
}
