// State names of multi-state objects.
#include "libs/widget/MultiStateObject.h"

#include <cstring>

int32_t CXR_ZOMultiStateObject::ParseState(const char* name)
{
    struct Row {
        const char* name;
        int32_t state;
    };
    static constexpr Row kRows[] = {{"DEFAULT", kDefault},         {"DISABLED", kDisabled}, {"NOT_SELECTED", kNotSelected},
                                    {"LOCKED", kLocked},           {"HIGHLIGHTED", kHighlighted}, {"HIDDEN", kHidden}};
    // Null must be caught before strcmp reads it. "SELECTED" has no row, so it falls through to
    // the default state like an unknown name.
    if (!name) return kDefault;
    for (const Row& r : kRows)
        if (std::strcmp(r.name, name) == 0) return r.state;
    return kDefault;
}
