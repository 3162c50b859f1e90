// The ghost upload decision of the result pages: the race's ghost is committed to ghost
// slot 0 (the ghost store decides what it keeps), and it is worth uploading when it is
// valid, under eight minutes and at least a thousandth of a second faster than the time
// the player last uploaded for the stage. Never with the game data modified.
#pragma once
#include "game/flow/modules/IPhantomUploadFromResultsHelper.h"

class IPlayerChoices;
class IPlayerCustomDataModule;
class IPhantomModule;

class DefaultPhantomUploadFromResultsHelper : public IPhantomUploadFromResultsHelper {
public:
    // A ghost of this time or more is never uploaded.
    static constexpr double kMaxGhostTime = 480.0;
    // The least gain over the stored time: the float nearest a thousandth.
    static constexpr double kMinGain = double(0.001f);

    // None owned; null until the page sets them.
    void SetModules(IPlayerChoices* choices, IPlayerCustomDataModule* customData, IPhantomModule* ghosts)
    {
        m_pChoices = choices;
        m_pCustomData = customData;
        m_pGhosts = ghosts;
    }

    bool CanUpload() override;

private:
    IPlayerChoices* m_pChoices = nullptr;
    IPlayerCustomDataModule* m_pCustomData = nullptr;
    IPhantomModule* m_pGhosts = nullptr;
};
