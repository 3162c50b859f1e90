// The offer to upload the player's own ghost, as the ghost page and the time attack's race
// menu both make it: the own ghost (entry 1 of the ghost list) is offered when it beats the
// time the player holds for the stage by a thousandth of a second or more, and the upload
// asks the dialog of "UPLOAD_TOO_SLOW" for a run of eight minutes or more, else of
// "UPLOAD_CONFIRM".
#pragma once
#include "game/dataviews/PhotoRecords.h"

class IPlayerChoices;
class IPlayerCustomDataModule;

class GhostUploadOffer {
public:
    // A run of this many seconds or more is too slow to upload.
    static constexpr float kSlowestUpload = 480.0f;
    // The own ghost must beat the stored time by at least this much.
    static constexpr double kLeastGain = 0.001;

    // Whether the upload is offered; false, `show` unchanged, without the player's data, the
    // choices or an own-ghost entry.
    static bool Decide(const DataView::PhantomDataList& ghosts, const IPlayerCustomDataModule* custom,
                       const IPlayerChoices* choices, bool& show);
    // The dialog the upload asks for; null while the list has no own-ghost entry.
    static const char* DialogFor(const DataView::PhantomDataList& ghosts);
};
