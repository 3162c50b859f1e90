#include "game3d/graphic_component/gclib/OwnedGraphicComponent.h"

#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
// Components of configuration files naming this id get the generic owned form; vehicle
// components make their own owner's form directly.
const ZUN::TRegistrar<GraphicComponentInterface, OwnedGraphicComponent<T>> s_registerOwned(
    OwnedGraphicComponent<T>::kClassId);
} // namespace

} // namespace GCLib
