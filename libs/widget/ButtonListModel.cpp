/*
 * Walks the rows in order, skipping null names, and stops at the first exact match.
 */
#include "libs/widget/ButtonListModel.h"

namespace Widgets::DataView {

Button* ButtonList::FindButton(std::string_view name)
{
    for (size_t i = 0; i < GetCount(); ++i) {
        Button& button = Row(i);
        const char* own = button.Name.Get();
        if (own && name == own) return &button;
    }
    return nullptr;
}

} // namespace Widgets::DataView
