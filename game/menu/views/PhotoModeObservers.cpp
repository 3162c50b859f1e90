// The program-wide publisher of the photo mode.
#include "game/menu/views/PhotoModeObservers.h"

namespace FrontEnd {

PublisherHelper<IPhotoModeObserver>& GetPhotoModePublisher()
{
    static PublisherHelper<IPhotoModeObserver> s_publisher{kPhotoModeObserverRoom};
    return s_publisher;
}

} // namespace FrontEnd
