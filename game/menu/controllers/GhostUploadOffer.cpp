/*
 * Both functions judge entry 1 of the ghost list and keep no state of their own.
 */
#include "game/menu/controllers/GhostUploadOffer.h"

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"

bool GhostUploadOffer::Decide(const DataView::PhantomDataList& ghosts, const IPlayerCustomDataModule* custom,
                              const IPlayerChoices* choices, bool& show)
{
    // The stage is the chosen one: without the choices there is nothing to compare.
    if (!custom || !choices || ghosts.Phantoms.Count() < 2) return false;
    const DataView::PhantomData& own = ghosts.Phantoms[1];
    const double stored = custom->GetTrackTime(choices->GetTrackKey());
    // With 95.5 stored, a run of 95.25 gains 0.25 and is offered; an equal time gains 0 and is
    // not.
    show = own.ContainsData && stored - double(own.RaceTime) >= kLeastGain;
    return true;
}

const char* GhostUploadOffer::DialogFor(const DataView::PhantomDataList& ghosts)
{
    if (ghosts.Phantoms.Count() < 2) return nullptr;
    // A run of exactly 480 seconds already counts as too slow.
    return ghosts.Phantoms[1].RaceTime >= kSlowestUpload ? "UPLOAD_TOO_SLOW" : "UPLOAD_CONFIRM";
}
