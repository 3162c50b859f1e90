// Who hears the photo mode: the photo-mode page and its views subscribe to one program-wide
// publisher with room for eight, and the photo mode tells them what changed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/Publisher.h"

namespace ZUN {
class ITexture;
}

namespace FrontEnd {

class IPhotoModeObserver {
public:
    virtual ~IPhotoModeObserver() = default;
    // One change of the photo mode (its code and value are the photo-mode page's).
    virtual void OnPhotoModeChanged(int32_t what, int32_t value) {}
    // The snapshot just taken, as a texture of the engine's.
    virtual void OnPhotoTaken(ZUN::ITexture* texture) {}
};

inline constexpr size_t kPhotoModeObserverRoom = 8;

// Made on first use, with room for kPhotoModeObserverRoom subscribers.
PublisherHelper<IPhotoModeObserver>& GetPhotoModePublisher();

} // namespace FrontEnd
