/*
 * Registers the item's members under their property names, storing their addresses rather than
 * values.
 */
#include "libs/widget/DynamicMenuBarImages.h"

namespace Widgets::DataView {

DynamicMenuBarImages::DynamicMenuBarImages()
{
    RegisterProperty("Images", &Images);
    RegisterProperty("HasColor", &HasColor);
    RegisterProperty("Color", &Color);
}

} // namespace Widgets::DataView
