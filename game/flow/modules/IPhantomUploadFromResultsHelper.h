// The result pages' judge of whether the player's ghost of the stage just driven is worth
// uploading to the online leaderboards.
#pragma once

class IPhantomUploadFromResultsHelper {
public:
    virtual ~IPhantomUploadFromResultsHelper() = default;
    virtual bool CanUpload() = 0;
};
