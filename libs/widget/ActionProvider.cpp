// The shared empty action.
#include "libs/widget/ActionProvider.h"

namespace Widgets {

const Action& IActionProvider::EmptyAction()
{
    static const Action kEmpty;
    return kEmpty;
}

} // namespace Widgets
