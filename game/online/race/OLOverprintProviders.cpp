/*
 * Makes a new provider at each call and keeps no pointer to it, so two calls give two separate
 * objects.
 */
#include "game/online/race/OLOverprintProviders.h"

#include <new>

#include "game/online/race/OLSplitTimeBarDataProvider.h"
#include "game/online/race/OLStandingsDataProvider.h"
#include "game/online/race/OLTrackMapDataProvider.h"

CXR_ZOGOTrackMap::IDataProvider* OLOverprintProviders::MakeTrackMapProvider()
{
    // The non-throwing new gives null when memory runs out, here and in the two makers below, so a
    // caller has to expect null.
    return new (std::nothrow) OLTrackMapDataProvider();
}

SplitTimeBarController::IDataProvider* OLOverprintProviders::MakeSplitTimeProvider(bool superSpecialStage, int splitCount)
{
    return new (std::nothrow) OLSplitTimeBarDataProvider(superSpecialStage, splitCount);
}

SingleStageStandingsController::IDataProvider* OLOverprintProviders::MakeStandingsProvider(void* raceController,
                                                                                          bool superSpecialStage)
{
    return new (std::nothrow) OLStandingsDataProvider(raceController, superSpecialStage);
}
