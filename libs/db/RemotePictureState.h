// What the game knows of the player's online photo storage: whether its own "Photos"
// records were fetched, how many it may keep, and the photo site's home-page text.
#pragma once
#include <cstdint>

#include "platform/engine/String.h"

namespace DB {

class RemotePictureState {
public:
    // Back to "nothing known": after a disconnection everything is fetched again.
    void Reset();

    bool m_bPhotosLoaded = false;
    // The "Photos" records the player may keep; -1 until the service said.
    int32_t m_iRecordLimit = -1;
    // Empty until the service's "CommonData" gave "HOMEPAGE".
    ZUN::TWString m_wszHomePage;
};

} // namespace DB
