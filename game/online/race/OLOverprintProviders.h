// What an online race's HUD reads: the online participants' split times, standings and
// places on the track map. The program installs one of these in the overprint manager,
// which sits below the online library and asks it when it shows an online race.
#pragma once
#include "game/overprints/OverprintManager.h"

class OLOverprintProviders : public OverprintManager::IOnlineProviders {
public:
    CXR_ZOGOTrackMap::IDataProvider* MakeTrackMapProvider() override;
    // `superSpecialStage`: the stretches are laps, `splitCount` of them.
    SplitTimeBarController::IDataProvider* MakeSplitTimeProvider(bool superSpecialStage, int splitCount) override;
    // Ranked by lap times on a super special stage.
    SingleStageStandingsController::IDataProvider* MakeStandingsProvider(void* raceController,
                                                                         bool superSpecialStage) override;
};
