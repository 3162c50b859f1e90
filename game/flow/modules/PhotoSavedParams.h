// What the game event "PHOTO_SAVED" carries: the number of photos the player has saved.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

struct PhotoSavedParams {
    int32_t m_iPhotoCount = 0;
    ZUN_METADATA_DECLARE(PhotoSavedParams);
};
