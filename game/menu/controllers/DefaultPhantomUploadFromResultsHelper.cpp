/*
 * Decides from the stage's stored time and the race's ghost whether an upload is worthwhile; the
 * stored time is read before the ghost is committed to its slot.
 */
#include "game/menu/controllers/DefaultPhantomUploadFromResultsHelper.h"

#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "libs/iolib/DataIntegrity.h"

bool DefaultPhantomUploadFromResultsHelper::CanUpload()
{
    if (!m_pChoices || !m_pCustomData || !m_pGhosts || GetDataIntegrityMark()) return false;
    const float stored = m_pCustomData->GetTrackTime(m_pChoices->GetTrackKey());
    // The race's ghost goes to slot 0 whatever the answer.
    m_pGhosts->StoreRun(0);
    const GameData::PhantomDataSlots::Header* ghost = m_pGhosts->GetGhost(0);
    if (!ghost || !ghost->m_bUsed) return false;
    const float time = ghost->VehicleResults.fRaceTime;
    // A gain of exactly kMinGain still counts. Stored 92.5 against 92.25 gives 0.25 and passes;
    // equal times give 0 and fail.
    return double(time) < kMaxGhostTime && double(stored) - double(time) >= kMinGain;
}
