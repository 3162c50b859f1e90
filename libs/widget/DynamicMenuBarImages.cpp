#include "libs/widget/DynamicMenuBarImages.h"

namespace Widgets::DataView {

DynamicMenuBarImages::DynamicMenuBarImages() { RegisterProperty("Images", &Images); }

} // namespace Widgets::DataView
