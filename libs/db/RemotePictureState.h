// What the game knows of the photo site: its home-page text (the player's own photos are
// the online configuration's photo record).
#pragma once
#include <cstdint>

#include "platform/engine/String.h"

namespace DB {

class RemotePictureState {
public:
    // Back to "nothing known": after a disconnection everything is fetched again.
    void Reset();

    // Empty until the service's "CommonData" gave "HOMEPAGE".
    ZUN::TWString m_wszHomePage;
};

} // namespace DB
