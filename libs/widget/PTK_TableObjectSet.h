// One look of a table row: an object set bound to the row's movie object of that look,
// which can take the pads' focus when its table is highlightable.
#pragma once

#include "libs/widget/PTK_AbstractObjectSet.h"

class PTK_TableObjectSet : public PTK_AbstractObjectSet {
public:
    PTK_TableObjectSet() = default;

    // Moves the pads' focus to its movie object when highlightable and bound.
    bool Highlight();
    bool RequestFocus() override { return Highlight(); }
    // A highlightable set's object takes the set's navigable flag.
    void OnAttached() override;
};
