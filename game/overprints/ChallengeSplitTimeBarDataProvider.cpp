/*
 * Supplies the strip with the distance still to go to the target, for the player and for a single
 * ghost. Distances are worked out on each call, while the sector is kept from the last
 * RefreshSector.
 */
#include "game/overprints/ChallengeSplitTimeBarDataProvider.h"

#include "game/phantom/PhantomObject.h"
#include "game/phantom/PhantomsRegister.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PlayComponent.h"

ChallengeSplitTimeBarDataProvider::ChallengeSplitTimeBarDataProvider(bool withGhost, float targetDistance, float startOffset)
    : targetDistance(targetDistance), startOffset(startOffset), withGhost(withGhost)
{
    // Looked up once; without a race it stays null, and the player then counts as having covered 0
    // metres.
    if (const CAbsRace* race = CurrentRace.Get()) manager = race->GetVehicleManager();
}

float ChallengeSplitTimeBarDataProvider::GetDistance(int i)
{
    if (i == 0) {
        const CXR_BaseVehicle* human = manager ? manager->GetLocalHumanVehicle() : nullptr;
        const CXR_PlayComponent* play = human ? human->GetPlayComponent() : nullptr;
        return targetDistance - (play ? play->GetStageDistance() : 0.0f);
    }
    const PhantomsRegister* ghosts = PhantomsRegister::GetCurrent();
    // The ghost's distance is given only when exactly one is registered; none or several give 0,
    // as does any other bar.
    if (i != 1 || !ghosts || ghosts->GetCount() != 1) return 0.0f;
    const PhantomObject* ghost = ghosts->Get(0);
    const CXR_SampledSpline* spline = ghost->GetFollower().GetSpline();
    const float length = spline ? spline->GetLength() : 0.0f;
    // With a length of 5000, 3000 to the end and a reference of 200, covered is 5000 - 2800 =
    // 2200. For a target of 4000 the result is then 4000 - 2100 = 1900.
    const float covered = length - (ghost->GetFollower().GetDistanceToEnd() - ghost->GetReference());
    return targetDistance - (covered - 100.0f);
}

void ChallengeSplitTimeBarDataProvider::RefreshSector()
{
    const CXR_BaseVehicle* human = manager ? manager->GetLocalHumanVehicle() : nullptr;
    const CXR_PlayComponent* play = human ? human->GetPlayComponent() : nullptr;
    const CXR_SplineInfo* sample = play ? play->GetCurrentSample() : nullptr;
    // Sector 0 stands in while there is no vehicle, play component or sample.
    sector = sample ? sample->m_ucSector : 0;
}
