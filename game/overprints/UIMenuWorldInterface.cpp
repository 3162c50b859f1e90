// The menu world's camera for movies.
#include "game/overprints/UIMenuWorldInterface.h"

namespace {
ZUN::GMatrix Identity()
{
    ZUN::GMatrix m;
    m.SetIdentity();
    return m;
}
} // namespace

// No menu world is loaded in this program yet: the answer for a missing world or camera.
ZUN::GMatrix UIMenuWorldInterface::GetViewMatrix() { return Identity(); }
ZUN::GMatrix UIMenuWorldInterface::GetProjectionMatrix() { return Identity(); }
