// What the game knows of the photo site: its home-page text and the names of saved photos
// the photo pages hand on (slot 1: the photo to put in place of one already on the site,
// chosen in the gallery when the site was full). The player's own photos are the online
// configuration's photo record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/String.h"

namespace DB {

class RemotePictureState {
public:
    // Back to "nothing known": after a disconnection everything is fetched again.
    void Reset();

    static constexpr size_t kNameSlots = 2;
    // A slot past the last is ignored (and reads empty).
    void SetName(size_t slot, const std::string& name);
    const std::string& GetName(size_t slot) const;

    // Empty until the service's "CommonData" gave "HOMEPAGE".
    ZUN::TWString m_wszHomePage;

private:
    std::string m_aNames[kNameSlots];
};

} // namespace DB
